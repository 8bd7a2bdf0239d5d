#pragma once
// The lamp rows of the wheel and of the best-distance marker: which lamps a blink lights, and
// putting the lit or the off material on each lamp. Lamp j always takes entry j of the chosen
// material list, so the lists must be at least as long as the row.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/material.h"

namespace plat {
class Renderer;
}

namespace lamps {

// The marker's blink after update c: lamps 1, 3, 5 ... lit for four updates, then 0, 2, 4 ...
bool LitInBlink(int updateCount, int lamp);
// The wheel's pattern while passing segment s: odd lamps on even segments, even lamps on odd ones.
bool LitOnSegment(int segment, int lamp);

struct Materials {
  const std::vector<plat::MaterialPtr>* off = nullptr;
  const std::vector<plat::MaterialPtr>* lit = nullptr;
};

// Gives lamp j the lit material where lit(j) holds, else the off one. A lamp beyond either list
// keeps its look; the first time a row is found too long, one warning names `owner`.
template <class LitFn>
void Apply(const std::vector<plat::Renderer*>& row, const Materials& m, LitFn lit, const std::string& owner);
void SetAll(const std::vector<plat::Renderer*>& row, const Materials& m, bool lit, const std::string& owner);

// Internal: one lamp.
bool SetLamp(plat::Renderer* lamp, int j, bool lit, const Materials& m);
void WarnRowTooLong(const std::string& owner, int lamps, const Materials& m);

template <class LitFn>
void Apply(const std::vector<plat::Renderer*>& row, const Materials& m, LitFn lit, const std::string& owner) {
  bool fits = true;
  for (int j = 0; j < int(row.size()); ++j) fits &= SetLamp(row[j], j, lit(j), m);
  if (!fits) WarnRowTooLong(owner, int(row.size()), m);
}

}  // namespace lamps
