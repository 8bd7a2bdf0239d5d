#pragma once
// The screen navigator. Every interface screen is an entry of Scenes_00, addressed by index;
// up to five are shown at once, back to front, -1 marking an empty slot.
#include <array>
#include <string>
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

class M_Menu : public plat::Component, public ManagerSlot<M_Menu> {
  PLAT_COMPONENT(M_Menu)
 public:
  static constexpr int kSlots = 5;

  std::vector<plat::Ref<plat::GameObject>> Scenes_00;
  // A screen that is to be hidden is hidden only when this is non-zero.
  float animationTime = 0.1f;
  // Seconds since the last ChooseScene.
  float ScreenDuration = 0;
  static inline int SelectedSN00 = -1;
  static inline int SelectedSN01 = -1;
  static inline int SelectedSN02 = -1;
  static inline int SelectedSN03 = -1;
  static inline int SelectedSN04 = -1;
  std::array<int, kSlots> PreviousSceneIndexes{-1, -1, -1, -1, -1};

  // Settings of the rate and mail buttons.
  std::string StorePageAddress = "https://store.plimtor.example/app/";
  std::string SupportMailAddress = "support@plimtor.example";

  void ChooseScene(int ssn0, int ssn1, int ssn2, int ssn3, int ssn4);
  void ChooseSceneMultiple(int ssn);
  void GoToBackScene();
  void GoToPreviousScene();
  void RateButtonClick();
  void SendMailClick();

  static std::array<int, kSlots> Selection();
  // The screen at that index, or null.
  plat::GameObject* Screen(int index) const;
  // Shown: in the selection and its object active.
  bool IsShown(int index) const;
  // The shown screens back to front, without empty slots.
  std::vector<int> ShownScreens() const;

  // The mail link: "mailto:" + address + "?subject=" + subject + "&body=" + body.
  static std::string BuildMailLink(const std::string& address, const std::string& deviceId);
  // URL escaping of a form value, with every "+" (an escaped space) then written "%20".
  static std::string EscapeForMail(const std::string& text);

  void Awake() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static void SetSelection(const std::array<int, kSlots>& s);
  // The number of leading filled slots when the selection has no gaps, else -1.
  static int ContiguousCount(const std::array<int, kSlots>& s);
};
