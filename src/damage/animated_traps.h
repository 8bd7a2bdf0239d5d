#pragma once
// Moving traps driven by looping animation clips on their children: rows of presses, dropping
// hammers and rolling cylinders. When enabled, each starts every child's clip at a phase of its
// own so the row moves as a wave (pairs of a left and a right piece move together where the
// trap is built in pairs).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Animator;
}

// The animators of a trap's children in hierarchy order (the trap's own object left out).
std::vector<plat::Animator*> ChildAnimators(plat::GameObject& trap);

// Presses in left-right pairs, "Press", pair k starting at 2k x K.
class PressCont : public plat::Component {
  PLAT_COMPONENT(PressCont)
 public:
  float K = -0.05f;
  static float Phase(int i, float k) { return 2.0f * float(i / 2) * k; }
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override { f("K", K); }
};

// Tall presses, "press_dik", each a tenth of a cycle behind the one before, at half speed.
class PressDikCont : public plat::Component {
  PLAT_COMPONENT(PressDikCont)
 public:
  static float Phase(int i) { return -0.1f * float(i); }
  void OnEnable() override;
};

// A row of fast hammers, "press_dik_00", frameCount apart, at AnimationSpeed.
class press_multiple_00 : public plat::Component {
  PLAT_COMPONENT(press_multiple_00)
 public:
  float AnimationSpeed = 1;
  float frameCount = 0.1f;
  static float Phase(int i, float frames) { return -(frames * float(i)); }
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;
};

// Rolling cylinders, in pairs (isLeftRight) or one after another.
class DikSilindirCont : public plat::Component {
  PLAT_COMPONENT(DikSilindirCont)
 public:
  bool isLeftRight = true;
  float K = 0.05f;
  float Speed = 0.5f;
  std::string AnimationName = "DiskSilindir";
  static float Phase(int i, float k, bool leftRight) {
    return leftRight ? -(k * 2.0f * float(i / 2)) : -(k * float(i));
  }
  void OnEnable() override;
  void Fields(plat::FieldVisitor& f) override;
};
