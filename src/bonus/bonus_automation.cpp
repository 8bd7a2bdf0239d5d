// What scripts and state dumps see of the bonus level (the gauge, the run, the crash and the
// enemy cars, with conditions that let a script time its taps on the needle) and of the nitro.
#include <vector>

#include "bonus/bonus_level_controller.h"
#include "bonus/m_nitro.h"
#include "drivers/enemy_car_behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/automation.h"

namespace {
using Json = nlohmann::json;

// A script taps when the needle is well inside (or well outside) the green band, so the tap,
// judged a frame later, lands where it was meant to.
constexpr float kSafelyGoodLow = 44, kSafelyGoodHigh = 56;
// Readings from 15 to 44 and from 56 to 85 satisfy neither word, which leaves room for the frame
// of delay: at 60 frames a second a 0.75 s sweep moves the needle about 2.2 units per frame.
constexpr float kSafelyBadLow = 15, kSafelyBadHigh = 85;

Json Vec(const plat::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Without a current scene the list is empty, so the dump holds an array here in either case.
Json Enemies() {
  Json list = Json::array();
  plat::Scene* scene = plat::Scene::Current();
  if (!scene) return list;
  std::vector<EnemyCarBehaviour*> enemies;
  scene->FindObjectsOfType(enemies);
  for (EnemyCarBehaviour* e : enemies) {
    // An enemy without a rigidbody is still listed, with zero velocity and kinematic false.
    plat::Rigidbody* body = e->_rigidbody.get();
    list.push_back({{"name", e->gameObject()->name()},
                    {"position", Vec(e->transform().position())},
                    {"velocity", Vec(body ? body->velocity() : plat::Vec3(0))},
                    {"kinematic", body && body->isKinematic()},
                    {"launched", e->_gameStarted},
                    {"slow_motion", e->_slowMotionStarted},
                    {"crashed", e->_crashed}});
  }
  return list;
}

// The bounds are strict, so 44 itself is not good while 44.1 is, and a word other than good or bad
// never holds. Without a needle the answer is false, since BoostRange swings even when no gauge
// was found.
bool NeedleAt(std::string_view where) {
  BonusLevelController* c = BonusLevelController::Find();
  if (!c || !c->BoostIndicator) return false;
  const float r = c->BoostRange;
  if (where == "good") return r > kSafelyGoodLow && r < kSafelyGoodHigh;
  if (where == "bad") return r < kSafelyBadLow || r > kSafelyBadHigh;
  return false;
}

// The lambda runs during static initialization, when no level need exist yet, so the callbacks
// look up their object on each call and handle null themselves.
const bool kRegistered = [] {
  using plat::Automation;
  Automation::SetCondition("bonus_needle", NeedleAt);
  Automation::SetCondition("bonus_crash", [](std::string_view) {
    BonusLevelController* c = BonusLevelController::Find();
    return c && c->CrashSpeed != 0;
  });
  Automation::SetCondition("bonus_started", [](std::string_view) {
    BonusLevelController* c = BonusLevelController::Find();
    return c && c->_gameStarted;
  });
  Automation::SetCondition("nitro_on", [](std::string_view) {
    M_Nitro* n = M_Nitro::I();
    return n && n->IsWorkingNitroOn;
  });
  Automation::SetCondition("nitro_fired", [](std::string_view) {
    M_Nitro* n = M_Nitro::I();
    return n && n->IsNitroActive;
  });
  // The stated return type lets nullptr and the braced list both become Json; without it the two
  // returns would not agree on a type.
  Automation::SetDumpSection("nitro", []() -> Json {
    M_Nitro* n = M_Nitro::I();
    if (!n) return nullptr;
    return {{"on", n->IsWorkingNitroOn},
            {"fired", n->IsNitroActive},
            {"flames", M_Nitro::FlamesShown()},
            {"charge", n->nitroSliderValue},
            {"bar", n->BarValue()},
            {"taps", n->Taps()},
            {"pushed_speed", n->PushedSpeed()}};
  });
  // The camera values are the controller's own fields. Before the crash they hold the full-speed
  // framing, not the one in use at the current speed; after it they move with the circling.
  Automation::SetDumpSection("bonus", []() -> Json {
    BonusLevelController* c = BonusLevelController::Find();
    if (!c) return nullptr;
    return {{"boost_range", c->BoostRange},
            {"needle", bool(c->BoostIndicator)},
            {"started", c->_gameStarted},
            {"finished", c->_gameFinished},
            {"crash_speed", c->CrashSpeed},
            {"grade", c->Grade()},
            {"good_taps", c->GoodTaps()},
            {"bad_taps", c->BadTaps()},
            {"target_speed", glm::length(c->_targetVelocity)},
            {"camera_pitch", c->Pitch},
            {"camera_yaw", c->Yaw},
            {"enemies", Enemies()}};
  });
  return true;
}();
}  // namespace
