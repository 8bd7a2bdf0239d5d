/*
 * Polls the current car's speed and switches the label only when the wanted state differs from its
 * enabled flag, which also serves as the memory for the hysteresis.
 */
#include "flow/moving_car_label.h"

#include "flow/m_level.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(MovingCarLabel);

void MovingCarLabel::Awake() {
  if (!Label) Label = plat::Ref<plat::Text>(GetComponent<plat::Text>());
}

// A screen shown anew starts from the car as it is now.
void MovingCarLabel::OnEnable() { Show(ShowsAt(CarSpeed(), false)); }

void MovingCarLabel::Update() {
  plat::Text* label = Label.get();
  if (!label) return;
  const bool shown = label->enabled();
  // With the default thresholds, at speed 0.7 a visible label stays and a hidden one stays hidden.
  const bool wanted = ShowsAt(CarSpeed(), shown);
  if (wanted != shown) Show(wanted);
}

float MovingCarLabel::CarSpeed() {
  M_Level* level = M_Level::I();
  plat::GameObject* car = level ? level->CurrentCar.get() : nullptr;
  const CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
  // A missing level, car or controller counts as standing still, which hides the label.
  return controller ? controller->CurrentSpeed() : 0.0f;
}

void MovingCarLabel::Show(bool on) {
  if (plat::Text* label = Label.get()) label->SetEnabled(on);
}

void MovingCarLabel::Fields(plat::FieldVisitor& f) {
  f("Label", Label);
  f("ShowSpeed", ShowSpeed);
  f("HideSpeed", HideSpeed);
}
