#pragma once
// Templates by resource path: synchronous and background loading (parsing, nested-template
// expansion and asset preparation off the main thread) with a progress value, and instantiation
// into the live scene. A missing or broken template logs a message naming its path and yields null.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/types.h"
#include "platform/resources/template.h"

namespace plat {

class GameObject;

// A background load. In deterministic (headless) runs it completes after a fixed number of
// frames whatever the machine's speed, so runs repeat exactly.
class LoadRequest {
 public:
  float progress() const;
  bool isDone() const { return done_; }
  TemplatePtr result() const { return result_; }
  const std::string& path() const { return path_; }

 private:
  friend class Resources;
  std::string path_;
  std::atomic<float> workerProgress_{0};
  std::atomic<bool> workerDone_{false};
  TemplatePtr workerResult_;
  TemplatePtr result_;
  int framesWaited_ = 0;
  bool done_ = false;
  std::shared_ptr<void> thread_;
};

class Resources {
 public:
  static void SetContentDir(std::string dir);
  static const std::string& ContentDir();
  // The file a resource path reads, for messages.
  static std::string FileOf(std::string_view path);
  // Headless runs: background loads finish in exactly this many frames.
  static void SetDeterministic(bool deterministic, int framesPerLoad = 6);
  // Headless runs: a frame more or less changes how the run goes, so no work is spread over
  // extra frames either.
  static bool IsDeterministic();

  static TemplatePtr Load(std::string_view path);
  // `prepareAssets` false: the template is only looked at, its meshes and sounds are left to be
  // made when they are used.
  static std::shared_ptr<LoadRequest> LoadAsync(std::string_view path, bool prepareAssets = true);
  // Advances background loads; call once per frame (the resource system does).
  static void Update();
  static void ClearCache();
  // Drops the cached templates nothing else holds any more (the next Load reads them again);
  // returns how many were dropped.
  static int UnloadUnused();

  // Work done for every component of a template as it loads in the background, off the main
  // thread in a window (meshes are generated from their parameters here). Must be thread-safe.
  using Preparer = std::function<void(const nlohmann::json& component)>;
  static void AddPreparer(Preparer preparer);
  // Maps layer names in templates to numbers.
  static void SetLayerResolver(std::function<int(std::string_view)> resolver);

  // Builds the template's tree in the scene under parent (null: at the top level).
  static GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
  static GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                 GameObject* parent = nullptr);
  // Builds a JSON node (already expanded) — for tests and scene data made in code.
  static GameObject* InstantiateNode(const nlohmann::json& node, const std::string& where, GameObject* parent);
  // Builds a scene's top-level objects (the root node's children) in order. References in their
  // fields are paths from the scene's root, so they may name any top-level object's tree.
  static std::vector<GameObject*> InstantiateScene(const nlohmann::json& sceneRoot, const std::string& where);

  // Expands nested templates of a node; false (logged) on a missing nested template or a cycle.
  static bool Expand(nlohmann::json& node, const std::string& where, int depth = 0);
};

// Runs the background loads each frame.
class ResourceSystem : public EngineSystem {
 public:
  void BeginFrame() override { Resources::Update(); }
};

}  // namespace plat
