/*
 * Keeps a selection of up to five screen indexes and makes the screen objects match it. Every
 * change of screen goes through ChooseScene, which saves the old selection, stores the new one,
 * hides the unselected screens and then orders and activates the chosen ones. The add, back and
 * previous operations only compute a new selection and pass it on. The selection is static and so
 * shared by all instances, while the previous selection belongs to the instance. The rate and mail
 * buttons are separate and just build an address to open.
 */
#include "flow/m_menu.h"

#include <algorithm>

#include "flow/handler_binding.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/device_info.h"
#include "platform/services/url_opener.h"

PLAT_REGISTER_COMPONENT(M_Menu);

namespace {
const bool kBound = [] {
  BindManagerCall<M_Menu>("ChooseScene", [](M_Menu& m, const plat::HandlerCall& c) {
    m.ChooseScene(c.IntArg(0, -1), c.IntArg(1, -1), c.IntArg(2, -1), c.IntArg(3, -1), c.IntArg(4, -1));
  });
  BindManagerCall<M_Menu>("ChooseSceneMultiple",
                          [](M_Menu& m, const plat::HandlerCall& c) { m.ChooseSceneMultiple(c.IntArg(0, -1)); });
  BindManagerOperation<M_Menu>("GoToBackScene", &M_Menu::GoToBackScene);
  BindManagerOperation<M_Menu>("GoToPreviousScene", &M_Menu::GoToPreviousScene);
  BindManagerOperation<M_Menu>("RateButtonClick", &M_Menu::RateButtonClick);
  BindManagerOperation<M_Menu>("SendMailClick", &M_Menu::SendMailClick);
  return true;
}();
}  // namespace

std::array<int, M_Menu::kSlots> M_Menu::Selection() {
  return {SelectedSN00, SelectedSN01, SelectedSN02, SelectedSN03, SelectedSN04};
}

void M_Menu::SetSelection(const std::array<int, kSlots>& s) {
  SelectedSN00 = s[0];
  SelectedSN01 = s[1];
  SelectedSN02 = s[2];
  SelectedSN03 = s[3];
  SelectedSN04 = s[4];
}

// {4, 2, -1, -1, -1} gives 2, while {4, -1, 2, -1, -1} stops counting at 1, then meets the 2
// behind the gap and gives -1. An empty selection gives 0.
int M_Menu::ContiguousCount(const std::array<int, kSlots>& s) {
  int count = 0;
  while (count < kSlots && s[count] != -1) ++count;
  for (int k = count; k < kSlots; ++k) {
    if (s[k] != -1) return -1;
  }
  return count;
}

// The static selection outlives a destroyed instance, so it is cleared here. This changes no
// object's active flag.
void M_Menu::Awake() {
  II = this;
  // A freshly opened game scene shows none of its screens until the flow chooses them.
  SetSelection({-1, -1, -1, -1, -1});
}

void M_Menu::Update() { ScreenDuration += plat::Time::deltaTime(); }

plat::GameObject* M_Menu::Screen(int index) const {
  if (index < 0 || index >= int(Scenes_00.size())) return nullptr;
  return Scenes_00[index].get();
}

bool M_Menu::IsShown(int index) const {
  auto s = Selection();
  // Negative indexes are rejected first, since -1 would otherwise match an empty slot.
  if (index < 0 || std::find(s.begin(), s.end(), index) == s.end()) return false;
  plat::GameObject* screen = Screen(index);
  return screen && screen->activeSelf();
}

std::vector<int> M_Menu::ShownScreens() const {
  std::vector<int> shown;
  for (int index : Selection()) {
    if (index != -1 && IsShown(index)) shown.push_back(index);
  }
  return shown;
}

void M_Menu::ChooseScene(int ssn0, int ssn1, int ssn2, int ssn3, int ssn4) {
  const std::array<int, kSlots> chosen{ssn0, ssn1, ssn2, ssn3, ssn4};
  // Must come before SetSelection, which overwrites the values being saved.
  PreviousSceneIndexes = Selection();
  SetSelection(chosen);

  if (animationTime != 0) {
    // Goes through all the screens, not just the previous selection, so one that was activated
    // elsewhere is hidden too.
    for (int i = 0; i < int(Scenes_00.size()); ++i) {
      if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
      if (plat::GameObject* screen = Scenes_00[i].get()) screen->SetActive(false);
    }
  }
  for (int k = 0; k < kSlots; ++k) {
    if (chosen[k] == -1) continue;
    plat::GameObject* screen = Screen(chosen[k]);
    // The bad index stays in the selection, but IsShown reports false for it because Screen
    // returns null.
    if (!screen) {
      plat::Log::Warning(name(), "No screen with index " + std::to_string(chosen[k]));
      continue;
    }
    // The sibling index is the slot number, so later slots are drawn further forward: (3, 7, -1,
    // -1, -1) puts screen 3 at 0 and screen 7 at 1.
    screen->scene()->SetSiblingIndex(screen, k);
    if (!screen->activeSelf()) screen->SetActive(true);
  }
  ScreenDuration = 0;
}

// Adds a screen in front of those selected: {4, 2, -1, -1, -1} with 9 becomes {4, 2, 9, -1, -1}.
void M_Menu::ChooseSceneMultiple(int ssn) {
  auto s = Selection();
  int count = ContiguousCount(s);
  if (count < 1 || count >= kSlots) return;  // nothing shown, all five shown, or a gap
  s[count] = ssn;
  ChooseScene(s[0], s[1], s[2], s[3], s[4]);
}

void M_Menu::GoToBackScene() {
  auto s = Selection();
  int count = ContiguousCount(s);
  // The last remaining screen is never removed, so going back cannot leave the selection empty.
  if (count < 2) return;
  s[count - 1] = -1;
  ChooseScene(s[0], s[1], s[2], s[3], s[4]);
}

// ChooseScene saves the current selection in turn, so calling this twice returns to where it
// began. Before any earlier choice the saved slots are all -1 and nothing is selected.
void M_Menu::GoToPreviousScene() {
  auto p = PreviousSceneIndexes;
  ChooseScene(p[0], p[1], p[2], p[3], p[4]);
}

void M_Menu::RateButtonClick() {
  plat::UrlOpener::Instance().Open(StorePageAddress + plat::DeviceInfo::Instance().ApplicationIdentifier());
}

std::string M_Menu::EscapeForMail(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text, which is
  // escaped byte by byte. "!" is 0x21 and becomes "%21".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || c == '.' || c == '*';
    if (plain) {
      out += char(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  // Mail programs read "+" literally; the escaped spaces become "%20".
  std::string result;
  // A literal "+" has already become "%2B", so each "+" found here stands for a space.
  for (char c : out) {
    if (c == '+') {
      result += "%20";
    } else {
      result += c;
    }
  }
  return result;
}

std::string M_Menu::BuildMailLink(const std::string& address, const std::string& deviceId) {
  const std::string subject = "Plimtor! Support";
  const std::string body = "User ID : " + deviceId + "\n\n\n Type your message here: ";
  // Only the subject and body are escaped; the address goes in as given.
  return "mailto:" + address + "?subject=" + EscapeForMail(subject) + "&body=" + EscapeForMail(body);
}

void M_Menu::SendMailClick() {
  plat::UrlOpener::Instance().Open(BuildMailLink(SupportMailAddress, plat::DeviceInfo::Instance().UniqueIdentifier()));
}

void M_Menu::Fields(plat::FieldVisitor& f) {
  f("Scenes_00", Scenes_00);
  f("animationTime", animationTime);
  f("StorePageAddress", StorePageAddress);
  f("SupportMailAddress", SupportMailAddress);
}
