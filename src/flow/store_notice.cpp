/*
 * Polls the store each frame for failed saves, shows a localised text at the first one and hides
 * it after ShowSeconds.
 */
#include "flow/store_notice.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/services/prefs_store.h"
#include "platform/ui/text.h"
#include "settings/velko_localizer.h"

PLAT_REGISTER_COMPONENT(StoreNotice);

namespace {
constexpr const char* kNoticeKey = "progress cannot be saved now; it is kept and saved later";
}  // namespace

void StoreNotice::Update() {
  plat::Text* text = NoticeText.get();
  if (!text) return;
  if (!shown_) {
    if (plat::PrefStore::Instance().FailureSpells() == 0) return;
    // Stays set, so later failures bring up no second notice.
    shown_ = true;
    text->SetText(VelkoLocalizer::Localize(kNoticeKey));
    text->gameObject()->SetActive(true);
    return;
  }
  if (!text->gameObject()->activeSelf()) return;
  // Unscaled time keeps a paused or slowed game from prolonging the notice.
  shownFor_ += plat::Time::unscaledDeltaTime();
  if (shownFor_ >= ShowSeconds) text->gameObject()->SetActive(false);
}
