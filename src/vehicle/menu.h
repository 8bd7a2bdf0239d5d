#pragma once
// A small scene menu for scenes with a vehicle registry: buttons that load scenes by name, and
// debug keys: F1 help, F2 reset the car, F3 reload the scene, N next car, Escape the menu panel.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "vehicle/scene_field.h"

namespace plat {
class Button;
}

struct ButtonScene {
  plat::Ref<plat::Button> Btn;
  SceneField Scene;

  void Fields(plat::FieldVisitor& f);
};

class Menu : public plat::Component {
  PLAT_COMPONENT(Menu)
 public:
  std::vector<ButtonScene> ButtonScenes;
  bool CanHideMainMenu = false;
  plat::Ref<plat::GameObject> MainParent;
  plat::Ref<plat::GameObject> HelpUIParent;

  // Loads the scene of that name (as the scene list names its templates); logged when unknown.
  static void LoadScene(const std::string& sceneName);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static void Toggle(const plat::Ref<plat::GameObject>& panel);
  struct Subscription {
    plat::Ref<plat::Button> button;
    plat::ListenerId id;
  };
  std::vector<Subscription> subscriptions_;
};
