/*
 * Answers questions about the device from the environment, /proc/meminfo and a small file in the
 * data directory. Overrides, where set, win over what the system reports. Locale strings are cut
 * into language, script and region and mapped to English language names through one table, with
 * Chinese handled apart. The identifier is read or made on first request and then cached, so the
 * data directory has to be set before that for the identifier to persist.
 */
#include "platform/services/device_info.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace plat {
namespace {

// Codes are compared with lower-case input, so they must be lower case. Several codes may share a
// name, as "he" and "iw" do.
struct LanguageCode {
  const char* code;
  const char* name;
};

// ISO 639-1 codes (and a few older aliases) of the languages a device may report.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},
};
// These two are not in the table because a language code alone cannot select them; the "zh" row
// there only makes plain "Chinese" a known name.
constexpr const char* kSimplifiedChinese = "Chinese (Simplified)";
constexpr const char* kTraditionalChinese = "Chinese (Traditional)";
constexpr const char* kEnglish = "English";
// 16 random bytes give the 32 hex digits that IsIdentifier() expects.
constexpr size_t kIdBytes = 16;
constexpr const char* kIdFileName = "device-id";

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values,
  // which non-ASCII bytes can produce.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Both arguments must be lower case and may be empty. "zh-Hant-CN" is Traditional because the
// script is tested before the region.
std::string ChineseVariant(const std::string& script, const std::string& region) {
  // A written script decides; without one, the region's usual script does.
  if (script == "hans") return kSimplifiedChinese;
  if (script == "hant") return kTraditionalChinese;
  if (region == "cn" || region == "sg") return kSimplifiedChinese;
  if (region == "tw" || region == "hk" || region == "mo") return kTraditionalChinese;
  return "Chinese";
}

// Upper-case digits are refused too, since RandomHex() never writes them.
bool IsIdentifier(const std::string& text) {
  return text.size() == 2 * kIdBytes &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ||
                                         (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  std::ifstream source("/dev/urandom", std::ios::binary);
  // A source that is missing or gives too few bytes fails the read, and std::random_device then
  // refills the whole buffer.
  if (!source.read(raw.data(), static_cast<std::streamsize>(bytes))) {
    std::random_device device;
    for (char& c : raw) c = static_cast<char>(device() & 0xff);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  // Each byte yields its high digit first: 0xAF gives 'a' (10) and then 'f' (15). The unsigned
  // type keeps the shifted index within 0 to 15.
  for (unsigned char c : raw) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0xf]);
  }
  return hex;
}

DeviceInfo& DeviceInfo::Instance() {
  static DeviceInfo info;
  return info;
}

int DeviceInfo::SystemMemoryMB() const {
  if (memoryOverrideMB_) return *memoryOverrideMB_;
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    long long kilobytes = 0;
    // The blank in the format matches any run of spaces. The division rounds down: 8052504 kB
    // gives 7863 MB.
    if (std::sscanf(line.c_str(), "MemTotal: %lld kB", &kilobytes) == 1 && kilobytes > 0) {
      return static_cast<int>(kilobytes / 1024);
    }
  }
  Log::Warning("Cannot read the system memory size; assuming 1024 MB");
  return 1024;
}

void DeviceInfo::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// Both sides are lowered for the comparison, but the table's own spelling is returned, so "GERMAN"
// gives "German".
std::string DeviceInfo::CanonicalLanguageName(std::string_view name) {
  const std::string wanted = Lower(name);
  for (const char* special : {kSimplifiedChinese, kTraditionalChinese}) {
    if (Lower(special) == wanted) return special;
  }
  for (const LanguageCode& language : kLanguages) {
    if (Lower(language.name) == wanted) return language.name;
  }
  return {};
}

std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 tags ("zh-Hant-TW") are read as well.
  const size_t end = locale.find_first_of(".@");
  const std::string_view tag = locale.substr(0, end);
  std::string language, script, region;
  size_t start = 0;
  // Traced for "zh-Hant-TW": part 0 is the language "zh", "hant" has four letters and becomes the
  // script, and "tw" becomes the region. Only the first region is kept. An empty tag passes once
  // with an empty language and ends as English.
  for (int part = 0; start <= tag.size(); ++part) {
    // Without a further separator find_first_of gives npos; the minimum turns that into the tag's
    // end, so start becomes size + 1 and the loop stops.
    const size_t next = std::min(tag.find_first_of("_-", start), tag.size());
    const std::string piece = Lower(tag.substr(start, next - start));
    if (part == 0) language = piece;
    else if (piece.size() == 4) script = piece;
    else if (region.empty()) region = piece;
    start = next + 1;
  }
  // Has to come before the table search, whose "zh" row would lose the variant.
  if (language == "zh") return ChineseVariant(script, region);
  for (const LanguageCode& entry : kLanguages) {
    if (language == entry.code) return entry.name;
  }
  return kEnglish;  // also "C", "POSIX" and anything unknown
}

std::string DeviceInfo::Language() const {
  if (languageOverride_) return *languageOverride_;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is not empty decides, even if its language is unknown: LC_ALL=C with
    // LANG=de_DE gives English.
    if (value && *value) return LanguageFromLocale(value);
  }
  return kEnglish;
}

void DeviceInfo::SetLanguageOverride(std::optional<std::string> name) {
  // No name removes the override, and Language() reads the environment again.
  if (!name) {
    languageOverride_.reset();
    return;
  }
  std::string canonical = CanonicalLanguageName(*name);
  if (canonical.empty()) {
    Log::Warning("Unknown language \"" + *name + "\"; using English");
    canonical = kEnglish;
  }
  languageOverride_ = canonical;
}

void DeviceInfo::SetDataDir(const std::string& dir) {
  // The cached identifier belongs to the old directory; dropping it makes the next
  // UniqueIdentifier() call look in the new one.
  if (dir != dataDir_) uniqueId_.clear();
  dataDir_ = dir;
}

// The returned reference is to the cached member, whose text SetDataDir() clears when the
// directory changes.
const std::string& DeviceInfo::UniqueIdentifier() {
  if (!uniqueId_.empty()) return uniqueId_;
  if (dataDir_.empty()) {
    uniqueId_ = RandomHex(kIdBytes);
    return uniqueId_;
  }
  const std::filesystem::path file = std::filesystem::path(dataDir_) / kIdFileName;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    if (IsIdentifier(stored)) {
      uniqueId_ = stored;
      return uniqueId_;
    }
    Log::Warning("Device identifier file " + file.string() + " is damaged; making a new one");
  }
  // Cached before it is saved, so a failed write still leaves one stable identifier for this
  // process.
  uniqueId_ = RandomHex(kIdBytes);
  // Written beside and renamed over, so a crash never leaves half an identifier.
  std::filesystem::create_directories(dataDir_, ec);
  // The temporary file sits in the same folder, because a rename cannot cross file systems.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::trunc);
    out << uniqueId_ << '\n';
  }
  std::filesystem::rename(temp, file, ec);
  // A folder that could not be created is reported here as well, since the rename then fails.
  if (ec) {
    Log::Warning("Cannot keep the device identifier in " + file.string() + ": " + ec.message());
  }
  return uniqueId_;
}

}  // namespace plat
