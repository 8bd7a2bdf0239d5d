/*
 * Keeps the scene list, the active index and the pending switches in one shared state, and carries
 * the switches out from Update. A direct switch and a finished background load both end in
 * ActivateNow, which clears the old scene's objects, instantiates the template and then runs the
 * builder. SetScenes has to come first, since indices are checked against that list.
 */
#include "platform/resources/scene_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace plat {
namespace {
struct SceneState {
  std::vector<SceneManager::SceneEntry> scenes;
  int active = -1;
  std::vector<std::shared_ptr<SceneLoad>> loads;
  int switchTo = -1;
};
SceneState& S() {
  static SceneState state;
  return state;
}
}  // namespace

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  // A scene without a template has no request, so it reports 0.9 until Update activates it.
  return request ? request->progress() : 0.9f;
}

void SceneManager::SetScenes(std::vector<SceneEntry> scenes) { S().scenes = std::move(scenes); }
int SceneManager::sceneCount() { return int(S().scenes.size()); }
int SceneManager::activeSceneIndex() { return S().active; }

int SceneManager::SceneIndexByName(std::string_view name) {
  // Scenes made only by a builder have an empty path, which an empty name would otherwise match.
  if (name.empty()) return -1;
  const auto& scenes = S().scenes;
  for (int i = 0; i < int(scenes.size()); ++i) {
    std::string_view path = scenes[i].templatePath;
    size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (path == name || last == name) return i;
  }
  return -1;
}

void SceneManager::Reset() { S() = SceneState{}; }

bool SceneManager::ActivateNow(int index, TemplatePtr t) {
  if (index < 0 || index >= sceneCount()) {
    Log::Error("No scene with index " + std::to_string(index));
    return false;
  }
  const SceneEntry& entry = S().scenes[index];
  if (!t && !entry.templatePath.empty()) t = Resources::Load(entry.templatePath);
  // Checked before anything is destroyed, so a failed load leaves the current scene and active
  // index as they were.
  if (!entry.templatePath.empty() && !t) {
    Log::Error("Scene " + std::to_string(index) + " could not be loaded (" + entry.templatePath + ")");
    return false;
  }
  Scene* scene = Scene::Current();
  scene->DestroySceneObjects();
  S().active = index;
  if (t) {
    // The template root is the scene itself: its children become top-level objects.
    Resources::InstantiateScene(t->root, t->path);
  }
  if (entry.build) entry.build(*scene);
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
  auto load = std::make_shared<SceneLoad>();
  load->index_ = index;
  if (index < 0 || index >= sceneCount()) {
    Log::Error("No scene with index " + std::to_string(index));
    // Finished at once and never queued, so a caller polling isDone does not wait forever.
    load->done_ = true;
    return load;
  }
  const SceneEntry& entry = S().scenes[index];
  if (!entry.templatePath.empty()) load->request = Resources::LoadAsync(entry.templatePath);
  S().loads.push_back(load);
  return load;
}

// A second call before the next Update replaces the first; a negative index is ignored there.
void SceneManager::LoadScene(int index) { S().switchTo = index; }

void SceneManager::Update() {
  if (S().switchTo >= 0) {
    int index = S().switchTo;
    // Cleared before activating, so a LoadScene made during activation survives until the next
    // Update.
    S().switchTo = -1;
    ActivateNow(index);
  }
  auto loads = S().loads;  // activation may start new loads
  for (auto& load : loads) {
    if (load->done_) continue;
    bool ready = !load->request || load->request->isDone();
    if (!ready || !load->allowSceneActivation) continue;
    load->done_ = true;
    ActivateNow(load->index_, load->request ? load->request->result() : nullptr);
  }
  std::erase_if(S().loads, [](const auto& l) { return l->done_; });
}

}  // namespace plat
