/*
 * Decides which lamps of a row are lit and swaps their materials to match. The two pattern
 * functions are pure; Apply asks one for each lamp and passes the answer to SetLamp, whose false
 * result leads to the single warning.
 */
#include "ending/lamp_row.h"

#include <set>

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace lamps {

bool LitInBlink(int updateCount, int lamp) {
  // Updates 0 to 3 light the odd lamps, 4 to 7 the even ones, and 8 starts over.
  const bool oddPhase = (updateCount % 8) < 4;
  return oddPhase == (lamp % 2 == 1);
}

bool LitOnSegment(int segment, int lamp) {
  const bool evenSegment = segment % 2 == 0;
  return evenSegment == (lamp % 2 == 1);
}

bool SetLamp(plat::Renderer* lamp, int j, bool lit, const Materials& m) {
  const std::vector<plat::MaterialPtr>* list = lit ? m.lit : m.off;
  // The list is checked before the lamp, so an unset lamp within range still counts as fitting.
  if (!list || j >= int(list->size())) return false;
  if (lamp) lamp->SetSharedMaterial((*list)[j]);
  return true;
}

void SetAll(const std::vector<plat::Renderer*>& row, const Materials& m, bool lit, const std::string& owner) {
  Apply(row, m, [lit](int) { return lit; }, owner);
}

void WarnRowTooLong(const std::string& owner, int lamps, const Materials& m) {
  // Once per owner: a blink relights the row many times a second.
  static std::set<std::string> warned;
  if (!warned.insert(owner).second) return;
  const int off = m.off ? int(m.off->size()) : 0;
  const int lit = m.lit ? int(m.lit->size()) : 0;
  plat::Log::Warning(owner, "Lamp row of " + std::to_string(lamps) + " lamps has only " + std::to_string(off) +
                                " off and " + std::to_string(lit) + " lit materials; the other lamps keep their look");
}

}  // namespace lamps
