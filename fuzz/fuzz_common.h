#pragma once
// What the fuzz targets share: a scratch folder for inputs that the code under test reads from
// files, and a quiet log (the targets feed it broken input on purpose).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace fuzzing {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("plimtor-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    plat::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

inline std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
  const std::filesystem::path file = Scratch() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return file.string();
}

// The log keeps a bounded history, but each run starts clean so a crash report stays short.
inline void ResetLog() { plat::Log::ClearEntries(); }

}  // namespace fuzzing
