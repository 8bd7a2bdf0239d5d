/*
 * Reads a JSON style file into two process-wide tables: colours go to NamedColors, text sizes to a
 * map private to this code. Load parses the file and checks its outline before it clears anything,
 * so a rejected file leaves the earlier style in place. After that it fills the tables entry by
 * entry, and a bad entry costs only itself and a warning.
 */
#include "platform/ui/ui_style.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/named_colors.h"

namespace plat {
namespace {
std::map<std::string, int>& Sizes() {
  static std::map<std::string, int> sizes;
  return sizes;
}

class StyleContext : public FieldContext {
 public:
  explicit StyleContext(std::string where) : where_(std::move(where)) {}
  std::string Where() const override { return where_; }

 private:
  std::string where_;
};
}  // namespace

bool UiStyle::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Warning("style: " + path + " could not be opened; named colours and text styles stay unset");
    return false;
  }
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    Log::Error("style: " + path + " is not valid JSON (" + e.what() + ")");
    return false;
  }
  // A missing section reads as null, which is no object, so it is refused like one of the wrong
  // type. The test of the file itself comes first because value() throws on anything but an
  // object.
  if (!file.is_object() || !file.value("palette", nlohmann::json()).is_object() ||
      !file.value("type", nlohmann::json()).is_object()) {
    Log::Error("style: " + path + " needs a \"palette\" object and a \"type\" object");
    return false;
  }
  Clear();
  for (const auto& [name, value] : file["palette"].items()) {
    StyleContext ctx(path + " palette." + name);
    Color c;
    if (!value.is_string() || value.get<std::string>().rfind('@', 0) == 0) {
      Log::Warning(ctx.Where(), "A palette colour is written \"#rrggbb\" or \"#rrggbbaa\"");
      continue;
    }
    // A marker outside the 0 to 1 range of a colour: if c still equals it after the codec ran, the
    // name is not registered.
    const Color unset(-1, -1, -1, -1);
    c = unset;
    FieldCodec<Color>::Load(c, value, ctx);
    if (!(c == unset)) NamedColors::Set(name, c);
  }
  for (const auto& [name, value] : file["type"].items()) {
    if (!value.is_number_integer() || value.get<int>() < 4 || value.get<int>() > 512) {
      Log::Warning(path + " type." + name, "A type size is a whole number of units from 4 to 512");
      continue;
    }
    Sizes()[name] = value.get<int>();
  }
  return true;
}

std::optional<int> UiStyle::FontSize(const std::string& style) {
  const auto it = Sizes().find(style);
  if (it == Sizes().end()) return std::nullopt;
  return it->second;
}

void UiStyle::Clear() {
  Sizes().clear();
  NamedColors::Clear();
}

}  // namespace plat
