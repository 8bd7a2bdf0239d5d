/*
 * Loads the localization settings from a JSON file under the content directory on first use and
 * keeps them for later calls. A missing file, bad JSON or a field of the wrong type is raised as a
 * LocalizationError naming the file. The language list stays one comma-separated string and is
 * split anew at each query.
 */
#include "settings/velko_localization_settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/resources/resources.h"
#include "settings/localization_error.h"

namespace {

// A function-local static is built on first call, so it does not depend on the initialization
// order of other files.
std::unique_ptr<VelkoLocalizationSettings>& Kept() {
  static std::unique_ptr<VelkoLocalizationSettings> kept;
  return kept;
}

std::string FileUnderContent(std::string_view resourcePath) {
  return (std::filesystem::path(plat::Resources::ContentDir()) / (std::string(resourcePath) + ".json"))
      .string();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text, so that text must outlive it or the result be
// copied at once.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

// A field that is absent or null leaves `out` at the default it came with; only a value that
// cannot be converted is an error.
template <class T>
void ReadField(const nlohmann::json& asset, const char* name, T& out, const std::string& file) {
  const auto it = asset.find(name);
  if (it == asset.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw LocalizationError("Velko Localization settings " + file + ": \"" + name + "\" has the wrong type");
  }
}

}  // namespace

std::vector<std::string> SplitLanguageList(std::string_view list) {
  std::vector<std::string> codes;
  size_t start = 0;
  // Start may equal the size: "en," makes a last pass over an empty piece, which is dropped below,
  // and then start passes the end. An empty list gives no codes in the same way.
  while (start <= list.size()) {
    // Without a further comma find returns npos, which min turns into the end of the list.
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view piece = list.substr(start, comma - start);
    // Lower-case first, trim after, as the rule is written; for ASCII codes the order is moot.
    const std::string code(Trim(LowerAscii(piece)));
    if (!code.empty()) codes.push_back(code);
    start = comma + 1;
  }
  return codes;
}

VelkoLocalizationSettings& VelkoLocalizationSettings::Instance() {
  auto& kept = Kept();
  if (kept) return *kept;
  const std::string file = FileUnderContent(kResourcePath);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LocalizationError("Velko Localization settings not found: " + file);
  nlohmann::json asset;
  try {
    asset = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw LocalizationError("Velko Localization settings " + file + " is not valid JSON: " + e.what());
  }
  if (!asset.is_object()) throw LocalizationError("Velko Localization settings " + file + " must be a JSON object");
  // Kept is set only once everything has been read, so after a failed load the next call tries the
  // file again.
  kept = std::make_unique<VelkoLocalizationSettings>(FromJson(asset, file));
  return *kept;
}

// References handed out by Instance dangle after this; the next Instance call reads the file
// afresh.
void VelkoLocalizationSettings::Reset() { Kept().reset(); }

VelkoLocalizationSettings VelkoLocalizationSettings::FromJson(const nlohmann::json& asset, const std::string& file) {
  VelkoLocalizationSettings s;
  s.assetFile = file;
  if (!asset.is_object()) throw LocalizationError("Velko Localization settings " + file + " must be a JSON object");
  ReadField(asset, "Localize", s.Localize, file);
  ReadField(asset, "PrimaryLanguage", s.PrimaryLanguage, file);
  ReadField(asset, "SupportedLanguages", s.SupportedLanguages, file);
  ReadField(asset, "Dictionary", s.Dictionary, file);
  return s;
}

std::vector<std::string> VelkoLocalizationSettings::GetSupportedLanguages() const {
  return SplitLanguageList(SupportedLanguages);
}

// The list is lower-cased but `code` is not: with "EN, fr" the code "en" is found and "EN" is not.
bool VelkoLocalizationSettings::IsSupported(std::string_view code) const {
  const auto codes = GetSupportedLanguages();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A blank setting gives an empty path rather than the content directory with ".json" added.
// Otherwise the setting is a path without its extension, which is appended here.
std::string VelkoLocalizationSettings::DictionaryFile() const {
  if (Trim(Dictionary).empty()) return {};
  return FileUnderContent(Trim(Dictionary));
}
