/*
 * Offers debug controls in an ImGui panel: variant choice, level type, next level, reset and three
 * readouts. The panel is registered while the component is enabled, provided debug mode was on at
 * that moment. Buttons and the variant list only note a request, which the next Update carries
 * out, so scene changes do not happen in the middle of drawing; the level type text is written
 * straight to the scene's field and label.
 */
#include "flow/debug_panel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <imgui.h>

#include "flow/ab.h"
#include "flow/m_ab.h"
#include "flow/m_debug.h"
#include "flow/reset_button.h"
#include "platform/ui/debug_overlay.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

PLAT_REGISTER_COMPONENT(DebugPanel);

namespace {
const std::string& TextOf(const plat::Ref<plat::Text>& text) {
  // Must be static, as the function returns a reference to it when the text is missing.
  static const std::string empty;
  const plat::Text* t = text.get();
  return t ? t->text() : empty;
}
}  // namespace

bool DebugPanel::DebugModeOn() {
  M_AB* ab = M_AB::I();
  M_Debug* debug = M_Debug::I();
  return (ab && ab->IsDebug) || (debug && debug->IsDebug);
}

void DebugPanel::Start() {
  if (isActiveAndEnabled()) Register();
}

void DebugPanel::OnEnable() {
  // The first enable comes before Start, which then registers; later enables register here.
  if (started()) Register();
}

void DebugPanel::OnDisable() { Unregister(); }

void DebugPanel::OnDestroy() { Unregister(); }

void DebugPanel::Register() {
  if (panelId_ != 0 || !DebugModeOn()) return;
  // The callback holds this, so OnDisable and OnDestroy both unregister.
  panelId_ = plat::DebugPanels::Register(kTitle, [this] { Draw(); });
}

void DebugPanel::Unregister() {
  if (panelId_ == 0) return;
  plat::DebugPanels::Unregister(panelId_);
  panelId_ = 0;
}

void DebugPanel::ChooseVariant(int index) {
  // One request is held at a time; a later one before the next Update replaces it.
  pending_ = Pending::Variant;
  pendingVariant_ = index;
}

void DebugPanel::RequestNextLevel() { pending_ = Pending::NextLevel; }

void DebugPanel::RequestReset() { pending_ = Pending::Reset; }

void DebugPanel::SetLevelTypeText(std::string_view text) {
  M_Debug* debug = M_Debug::I();
  if (!debug) return;
  plat::GameObject* fieldObject = debug->DebugInputField.get();
  if (plat::InputField* field = fieldObject ? fieldObject->GetComponent<plat::InputField>() : nullptr) {
    field->SetText(text);
  }
  // The label may not be the field's own (or there may be no field at all).
  plat::Text* label = debug->CurrentlevelTypeDebugText.get();
  if (label && label->text() != text) label->SetText(std::string(text));
}

void DebugPanel::Update() {
  // Cleared before the action runs, so a request is carried out once even if the action starts the
  // scene over.
  Pending action = std::exchange(pending_, Pending::None);
  switch (action) {
    case Pending::Variant:
      // The same path as the in-game variant list: wipe, store the choice, start over.
      if (M_AB* ab = M_AB::I()) ab->ChangeABTo(pendingVariant_);
      break;
    case Pending::NextLevel:
      if (M_AB* ab = M_AB::I()) ab->DebugNextLevel();
      break;
    case Pending::Reset:
      ResetButton::ResetScene();
      break;
    case Pending::None:
      break;
  }
}

void DebugPanel::Draw() {
  DrawVariantList();
  ImGui::Separator();
  DrawLevelTypeInput();
  ImGui::Separator();
  if (ImGui::Button("Next level")) RequestNextLevel();
  ImGui::SameLine();
  if (ImGui::Button("Reset record")) RequestReset();
  ImGui::Separator();
  DrawReadouts();
}

void DebugPanel::DrawVariantList() {
  M_AB* ab = M_AB::I();
  // Kept inside the table even if the stored variant is ChildCount or out of range, because it
  // indexes names below.
  const int current = ab ? std::clamp(static_cast<int>(ab->CurrentAB), 0, kABCount - 1) : 0;
  const auto& names = ABNames();
  const std::string preview(names[current]);
  // EndCombo may only be called when BeginCombo returned true, hence the early return.
  if (!ImGui::BeginCombo("Variant", preview.c_str())) return;
  for (int i = 0; i < kABCount; ++i) {
    const std::string label(names[i]);
    const bool selected = i == current;
    // Like the in-game list, picking the variant already in force changes nothing.
    if (ImGui::Selectable(label.c_str(), selected) && !selected) ChooseVariant(i);
    if (selected) ImGui::SetItemDefaultFocus();
  }
  ImGui::EndCombo();
}

void DebugPanel::DrawLevelTypeInput() {
  M_Debug* debug = M_Debug::I();
  // While ImGui edits the text it owns the buffer; otherwise it mirrors the scene's label.
  if (!editingLevelType_) {
    const std::string shown = debug ? TextOf(debug->CurrentlevelTypeDebugText) : std::string();
    // Longer text is cut to leave room for the closing zero.
    const size_t n = std::min(shown.size(), levelTypeBuffer_.size() - 1);
    std::memcpy(levelTypeBuffer_.data(), shown.data(), n);
    levelTypeBuffer_[n] = '\0';
  }
  if (ImGui::InputText("Level type", levelTypeBuffer_.data(), levelTypeBuffer_.size(),
                       ImGuiInputTextFlags_CharsDecimal)) {
    SetLevelTypeText(levelTypeBuffer_.data());
  }
  // IsItemActive refers to the item just submitted, so this must directly follow the input; the
  // result guards the buffer in the next frame.
  editingLevelType_ = ImGui::IsItemActive();
  const int type = debug ? debug->DebugLevelType() : -1;
  if (type >= 0) {
    ImGui::Text("Next level uses type %d", type);
  } else {
    ImGui::TextDisabled("Not 0 to 9: the level type is kept");
  }
}

void DebugPanel::DrawReadouts() {
  M_Debug* debug = M_Debug::I();
  if (!debug) return;
  ImGui::Text("Level: %s", TextOf(debug->DebugLevelText).c_str());
  ImGui::Text("Acceleration: %s", TextOf(debug->DebugAccelerationText).c_str());
  ImGui::Text("Hand brake: %s", TextOf(debug->DebugHandBrakeText).c_str());
}
