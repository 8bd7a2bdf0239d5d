/*
 * Translates between Key values and text through one table indexed by the enum's integer value.
 * Both directions read that table, so the text KeyName gives for a key leads KeyFromName back to
 * it. The table is built on first use and then kept.
 */
#include "platform/input/key.h"

#include <array>
#include <string>

namespace plat {
namespace {
const std::array<std::string, int(Key::Count)>& Names() {
  static const std::array<std::string, int(Key::Count)> names = [] {
    std::array<std::string, int(Key::Count)> n{};
    n[0] = "None";
    // These three loops need the enum to keep letters, digits and function keys in unbroken runs:
    // A + 2 must be C.
    for (int i = 0; i < 26; ++i) n[int(Key::A) + i] = std::string(1, char('A' + i));
    for (int i = 0; i < 10; ++i) n[int(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
    for (int i = 0; i < 12; ++i) n[int(Key::F1) + i] = "F" + std::to_string(i + 1);
    n[int(Key::Escape)] = "Escape";
    n[int(Key::Space)] = "Space";
    n[int(Key::Return)] = "Return";
    n[int(Key::Backspace)] = "Backspace";
    n[int(Key::Tab)] = "Tab";
    n[int(Key::Delete)] = "Delete";
    n[int(Key::LeftArrow)] = "LeftArrow";
    n[int(Key::RightArrow)] = "RightArrow";
    n[int(Key::UpArrow)] = "UpArrow";
    n[int(Key::DownArrow)] = "DownArrow";
    n[int(Key::LeftShift)] = "LeftShift";
    n[int(Key::RightShift)] = "RightShift";
    n[int(Key::LeftControl)] = "LeftControl";
    n[int(Key::RightControl)] = "RightControl";
    return n;
  }();
  return names;
}
}  // namespace

Key KeyFromName(std::string_view name) {
  const auto& n = Names();
  for (int i = 1; i < int(Key::Count); ++i) {
    if (n[i] == name) return Key(i);
  }
  return Key::None;
}

// The pointer stays valid after the call, because the table is static and constant.
const char* KeyName(Key key) {
  int i = int(key);
  if (i < 0 || i >= int(Key::Count)) return "None";
  return Names()[i].c_str();
}

}  // namespace plat
