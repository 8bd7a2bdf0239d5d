#pragma once
// The debug panel of the developer overlay (F1 in windowed runs), present while the variant
// manager or the debug manager is in debug mode: the variant list, the level type input, the
// next-level and reset controls, and the loaded level's name and the driving readouts.
//
// What the panel asks for runs in the next Update, outside the overlay's frame: choosing a
// variant and resetting reload the scene, which must not happen while the panels are drawn.
#include <array>
#include <string_view>

#include "platform/core/component.h"

class DebugPanel : public plat::Component {
  PLAT_COMPONENT(DebugPanel)
 public:
  static constexpr const char* kTitle = "Debug";

  // M_AB.IsDebug or M_Debug.IsDebug.
  static bool DebugModeOn();
  bool registered() const { return panelId_ != 0; }

  // The panel's controls; each is carried out in the next Update.
  void ChooseVariant(int index);
  void RequestNextLevel();
  void RequestReset();
  // Writes the level type the next level creation reads (through the debug input field when
  // there is one, so it shows the same text).
  static void SetLevelTypeText(std::string_view text);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Pending { None, Variant, NextLevel, Reset };
  void Register();
  void Unregister();
  void Draw();
  void DrawVariantList();
  void DrawLevelTypeInput();
  void DrawReadouts();

  int panelId_ = 0;
  Pending pending_ = Pending::None;
  int pendingVariant_ = 0;
  std::array<char, 16> levelTypeBuffer_{};
  bool editingLevelType_ = false;
};
