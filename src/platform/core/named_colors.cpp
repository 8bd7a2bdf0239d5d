/*
 * Keeps one process-wide table of colours by name and resolves references against it. Resolve
 * copies the colour out, so a later Set reaches only references that are resolved again.
 */
#include "platform/core/named_colors.h"

#include <charconv>
#include <map>

namespace plat {
namespace {
// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, Color, std::less<>>& Table() {
  static std::map<std::string, Color, std::less<>> table;
  return table;
}
}  // namespace

void NamedColors::Set(const std::string& name, const Color& color) { Table()[name] = color; }

void NamedColors::Clear() { Table().clear(); }

bool NamedColors::Has(const std::string& name) { return Table().count(name) > 0; }

bool NamedColors::Resolve(std::string_view reference, Color& out) {
  if (reference.size() < 2 || reference[0] != '@') return false;
  std::string_view name = reference.substr(1);
  // Minus one means no opacity was given, and the colour keeps its own alpha.
  float opacity = -1;
  if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
    const std::string_view digits = name.substr(slash + 1);
    int percent = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    // The number must fill the rest: "80" gives 0.8, while "80x" and "101" are refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || percent < 0 || percent > 100)
      return false;
    opacity = percent / 100.0f;
    name = name.substr(0, slash);
  }
  const auto it = Table().find(name);
  if (it == Table().end()) return false;
  out = it->second;
  if (opacity >= 0) out.a = opacity;
  return true;
}

}  // namespace plat
