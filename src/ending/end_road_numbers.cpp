/*
 * Fills a container with copies of its first text label when the component starts, one copy for
 * each distance. Both components get the label from FirstLabel and pass it to PlaceCopy, differing
 * in the values and the spacing.
 */
#include "ending/end_road_numbers.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/text_mesh.h"

PLAT_REGISTER_COMPONENT(EndRoad_TextCont_CreateNumbers);
PLAT_REGISTER_COMPONENT(GeneralLevelEndTextCont);

namespace {
plat::TextMesh* FirstLabel(plat::Component& owner) {
  plat::TextMesh* label = owner.GetComponentInChildren<plat::TextMesh>(true);
  if (!label) plat::Log::Warning(owner.name(), "No text label to copy the end-road numbers from");
  return label;
}

// A copy of the label's object under the container, at (0, 0, z), reading `text`.
void PlaceCopy(plat::GameObject& container, plat::TextMesh& label, int value, float z) {
  plat::GameObject* copy = container.scene()->Clone(label.gameObject(), &container);
  if (!copy) return;
  copy->transform().SetLocalPosition({0, 0, z});
  copy->SetName(label.gameObject()->name() + "_" + std::to_string(value));
  if (auto* text = copy->GetComponent<plat::TextMesh>()) text->SetText(std::to_string(value));
}
}  // namespace

void EndRoad_TextCont_CreateNumbers::Start() {
  plat::TextMesh* label = FirstLabel(*this);
  if (!label) return;
  label->SetText("10");
  // The label itself reads 10, so the copies begin at 20: k = 1 gives 20 at z = -7, k = 98 gives
  // 990 at z = -686.
  for (int k = 1; k <= kCopies; ++k) PlaceCopy(*gameObject(), *label, 10 * (k + 1), -kSpacing * float(k));
}

void GeneralLevelEndTextCont::Start() {
  plat::TextMesh* label = FirstLabel(*this);
  if (!label) return;
  // The label keeps its own text here; value and distance match, so 5 lands at z = -5.
  for (int v = kStep; v <= kLast; v += kStep) PlaceCopy(*gameObject(), *label, v, -float(v));
}
