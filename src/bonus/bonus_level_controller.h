#pragma once
// The bonus level: a short timing game. The car races down a straight road toward a line of
// enemy cars while the boost gauge's needle swings; each tap is judged by where the needle is.
// A tap inside the green band speeds the car up (to a cap), flashes the caption, shakes the
// camera, vibrates, praises and fires the nitro flames; a tap outside it halves the car's speed
// and shakes the gauge. When an enemy car is hit the crash speed is kept, the level completes
// four seconds later and the result screen grades the crash speed. After the first tap the
// controller frames the car itself (opening up with speed) and circles the wreck after the
// crash.
//
// One per bonus level template, on the scene object named "BonusLevelController".
#include <functional>

#include "bonus/boost_gauge.h"
#include "ending/bonus_grade.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"
#include "platform/tween/tween.h"

namespace plat {
class Rigidbody;
class RectTransform;
class Text;
}  // namespace plat

class BonusLevelController : public plat::Component {
  PLAT_COMPONENT(BonusLevelController)
 public:
  static constexpr const char* kObjectName = "BonusLevelController";
  // The gauge lives in this screen: its first child holds the needle (child 0) and the caption
  // (child 1).
  static constexpr int kGaugeScreen = 16;
  // Above this speed a good tap no longer speeds the car up.
  static constexpr float kSpeedCap = 100;
  static constexpr float kStartPush = 10;
  static constexpr float kGoodTapFactor = 1.9f;
  static constexpr float kBadTapFactor = 0.5f;
  static constexpr float kFinishDelay = 4;
  // A run that never meets an enemy still ends, this long (unscaled) after it began.
  static constexpr float kLongestRun = 45;
  // With no enemy car to meet, the run is over sooner.
  static constexpr float kRunWithoutEnemies = 8;

  // Camera direction and paddings at full speed (after the crash they become the wreck's).
  float Pitch = 160;
  float Yaw = 0;
  float PaddingLeft = 3.6f;
  float PaddingRight = 3.2f;
  float PaddingUp = 5.3f;
  float PaddingDown = 5.6f;
  plat::Ref<plat::Rigidbody> PlayerCarRigidbody;
  plat::Ref<plat::RectTransform> BoostIndicator;
  plat::Ref<plat::Text> BoostText;
  // The needle position, 0..100, swung back and forth endlessly.
  float BoostRange = 0;
  // The car's speed when it hit an enemy car; 0 until then.
  float CrashSpeed = 0;
  plat::Color PositiveColor{0.32f, 0.9f, 0.35f, 1};
  plat::Color RegularColor{1, 1, 1, 1};
  bool _controlCamera = false;
  bool _touched = false;
  bool _gameFinished = false;
  bool _gameStarted = false;
  plat::CoroutineHandle _nitroEnumerator;
  plat::Vec3 _targetVelocity{0};
  plat::Vec3 _refVector{0};
  plat::Tween _yawTween;

  // What the praise of a good tap shows; empty means the praise handler of the floating texts
  // when it exists.
  static inline std::function<void()> CreatePraise;

  // The controller of the level in play, or null.
  static BonusLevelController* Find();
  // The grade of the crash, empty before a crash of more than 1 unit/s.
  std::string Grade() const { return BonusGrade(CrashSpeed).value_or(""); }
  int GoodTaps() const { return goodTaps_; }
  int BadTaps() const { return badTaps_; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void Fields(plat::FieldVisitor& f) override;

  // One frame with explicit frame times and fingers (Update passes the real ones).
  void Step(float unscaledDt, int fingers);
  // A tap on the screen, judged by the needle.
  void OnBonusLevelFingerDown();
  // The velocity control of one physics step.
  void ControlVelocity(float dt);
  // The bonus camera target of one frame.
  void ControlCamera(float unscaledDt);

 private:
  void StartNeedle();
  void FindGauge();
  void ShowGauge(bool shown);
  // The level caption reads "Bonus Level" while this level is in play, not a regular level's number.
  static void ShowBonusCaption(bool shown);
  static bool LevelOver();
  void StartRun();
  void GoodTap(const plat::Vec3& velocity);
  void BadTap(const plat::Vec3& velocity);
  void FlashCaption(const plat::Color& color);
  void SetNitroEmission(bool on);
  plat::Coroutine FireNitros();
  plat::Coroutine FinishLevel(float seconds);
  plat::Tween boostTween_;
  plat::Tween captionTween_;
  float runTime_ = 0;
  bool started_ = false;
  bool hasEnemies_ = true;
  int goodTaps_ = 0;
  int badTaps_ = 0;
};
