#pragma once
// Tells the player once per run, on screen, that progress cannot be saved right now (a read-only
// or full store). The game plays on: the store keeps the values in memory and saves them when it
// can, so the notice only asks for patience, not for action.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace plat {
class Text;
}

class StoreNotice : public plat::Component {
  PLAT_COMPONENT(StoreNotice)
 public:
  plat::Ref<plat::Text> NoticeText;  // inactive until shown
  float ShowSeconds = 5;

  void Update() override;
  void Fields(plat::FieldVisitor& f) override {
    f("NoticeText", NoticeText);
    f("ShowSeconds", ShowSeconds);
  }

 private:
  bool shown_ = false;
  float shownFor_ = 0;
};
