#pragma once
// The praise words that pop up over the play area, bounce into place, drift outward and fade:
// one kind rises from the car's place on the screen when it has passed an obstacle cleanly,
// the other shows in the upper middle of the screen for a good tap of the bonus level and keeps
// its pace while the game's time is slowed. The word is drawn at random from a fixed list.
// The manager of the scene object "M_TextFeedback".
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/random_stream.h"
#include "platform/math/types.h"

namespace plat {
class RectTransform;
class Text;
}  // namespace plat

class M_TextFeedback : public plat::Component, public ManagerSlot<M_TextFeedback> {
  PLAT_COMPONENT(M_TextFeedback)
 public:
  // Parent of the created texts.
  plat::Ref<plat::GameObject> TextFeedbackCont;
  // The screen-sized canvas: half its size turns screen points into positions from its centre.
  plat::Ref<plat::RectTransform> CanvasRectTransform;
  // Where a praise may show: the safe part of the screen below the top bar of buttons and
  // captions. A word is fitted into it and never moves out of it (unset: no bounds).
  plat::Ref<plat::RectTransform> PraiseArea;

  static const std::vector<std::string> kBonusLevelWords;
  static const std::vector<std::string> kRoadWords;

  // A road praise at the car's place on the screen. Returns the text made (null when the
  // template or the container is missing).
  plat::Text* Create();
  // A bonus-level praise in the upper middle of the screen, on unscaled time.
  plat::Text* CreateBonusLevelFeedback();

  const std::vector<std::string>& positiveText() const { return positiveText_; }
  const std::vector<std::string>& positiveBonusLevelText() const { return positiveBonusLevelText_; }

  // The pop, rise, drift and fade of a text placed there (canvas units from the centre). A
  // faded word is destroyed kFadedWordSeconds after its fade.
  void Animate(plat::Text& text, plat::Vec2 placed, bool unscaled);
  static constexpr float kFadedWordSeconds = 0.5f;

  // Praise words made since the game scene started (the words themselves go once faded).
  int praisesShown() const { return praisesShown_; }

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  // Where the centre of a text may go: PraiseArea in the container's units from its centre,
  // less half the text's size.
  struct Room {
    plat::Vec2 min{-1e9f, -1e9f}, max{1e9f, 1e9f};
    plat::Vec2 Clamp(plat::Vec2 p) const;
  };
  // Fits the text into PraiseArea (one line, shrunk when the word is wider than the area) and
  // returns the room its centre has there.
  Room FitIntoArea(plat::Text& text) const;
  plat::Text* MakeText(const std::vector<std::string>& words);
  // Where the car is, from the canvas centre, in canvas units.
  plat::Vec2 CarPlace() const;
  plat::Vec2 BonusPlace() const;
  // The object made for this word: its ancestor right under the container (or its own).
  plat::GameObject* MadeObject(plat::Text& text) const;

  std::vector<std::string> positiveBonusLevelText_;
  std::vector<std::string> positiveText_;
  plat::RandomStream dice_;
  // The word shown last: a new praise takes its place.
  plat::Ref<plat::GameObject> lastWord_;
  int praisesShown_ = 0;
};
