/*
 * Connects scene buttons and debug keys to scene loading, the vehicle registry and two panels.
 * Awake adds a click listener for each listed button and keeps its id, and OnDestroy uses those
 * ids to remove them. Update polls the keys each frame.
 */
#include "vehicle/menu.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/resources/scene_manager.h"
#include "platform/ui/button.h"
#include "vehicle/game_controller.h"
#include "vehicle/record_fields.h"

PLAT_REGISTER_COMPONENT(Menu);

namespace plat {
// Lets the ButtonScenes list be read and written record by record; it must be declared before
// Menu::Fields uses it.
template <>
struct FieldCodec<ButtonScene> : RecordFields<ButtonScene> {};
}  // namespace plat

void ButtonScene::Fields(plat::FieldVisitor& f) {
  f("Btn", Btn);
  f("Scene", Scene);
}

void Menu::LoadScene(const std::string& sceneName) {
  int index = plat::SceneManager::SceneIndexByName(sceneName);
  if (index < 0) {
    plat::Log::Warning("Menu", "No scene named \"" + sceneName + "\"");
    return;
  }
  plat::SceneManager::LoadScene(index);
}

void Menu::Awake() {
  // The panel starts hidden only when Escape may bring it back; otherwise it stays as authored.
  if (CanHideMainMenu && MainParent) MainParent->SetActive(false);
  for (const ButtonScene& entry : ButtonScenes) {
    plat::Button* button = entry.Btn.get();
    if (!button) continue;
    // The listener captures its own copy of the name, so it depends on neither the entry nor this
    // menu.
    std::string sceneName = entry.Scene;
    plat::ListenerId id = button->onClick.Add([sceneName] { LoadScene(sceneName); });
    subscriptions_.push_back({button, id});
  }
}

void Menu::OnDestroy() {
  for (auto& s : subscriptions_) {
    // A button may be destroyed before the menu; its reference then gives null and there is
    // nothing to remove.
    if (plat::Button* button = s.button.get()) button->onClick.Remove(s.id);
  }
  subscriptions_.clear();
}

void Menu::Toggle(const plat::Ref<plat::GameObject>& panel) {
  if (plat::GameObject* o = panel.get()) o->SetActive(!o->activeSelf());
}

void Menu::Update() {
  using plat::Input;
  using plat::Key;
  if (Input::GetKeyDown(Key::F1)) Toggle(HelpUIParent);
  if (Input::GetKeyDown(Key::F2)) {
    if (GameController* registry = GameController::Instance()) registry->TryResetCar();
  }
  if (Input::GetKeyDown(Key::F3)) plat::SceneManager::LoadScene(plat::SceneManager::activeSceneIndex());
  if (Input::GetKeyDown(Key::N)) {
    if (GameController* registry = GameController::Instance()) registry->SetNextCar();
  }
  if (Input::GetKeyDown(Key::Escape) && CanHideMainMenu) Toggle(MainParent);
}

void Menu::Fields(plat::FieldVisitor& f) {
  f("ButtonScenes", ButtonScenes);
  f("CanHideMainMenu", CanHideMainMenu);
  f("MainParent", MainParent);
  f("HelpUIParent", HelpUIParent);
}
