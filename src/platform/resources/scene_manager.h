#pragma once
// Scenes by index. Each scene is a template (its root's children become the scene's top-level
// objects) or a builder function. Loading one in the background destroys the objects of the
// previous scene (except those kept across loads) and instantiates the new one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/resources.h"

namespace plat {

class SceneLoad {
 public:
  float progress() const;
  bool isDone() const { return done_; }
  int sceneIndex() const { return index_; }
  // When false, the load stops at 0.9 progress and waits (as a boot screen may want).
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  int index_ = -1;
  std::shared_ptr<LoadRequest> request;
  bool done_ = false;
};

class SceneManager {
 public:
  struct SceneEntry {
    std::string templatePath;                 // may be empty when build is set
    std::function<void(Scene&)> build;        // runs after the template (if any) is instantiated
  };
  static void SetScenes(std::vector<SceneEntry> scenes);
  static int sceneCount();
  static int activeSceneIndex();
  // The index of the scene whose template is named `name` (its path, or the path's last part:
  // "Game" for "scenes/Game"); -1 when there is none.
  static int SceneIndexByName(std::string_view name);

  static std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  // Switches at the start of the next frame.
  static void LoadScene(int index);
  // Called once per frame before the updates.
  static void Update();
  static void Reset();
  // Activates a scene now (tests, start-up).
  static bool ActivateNow(int index, TemplatePtr t = nullptr);
};

class SceneSystem : public EngineSystem {
 public:
  void BeginFrame() override { SceneManager::Update(); }
};

}  // namespace plat
