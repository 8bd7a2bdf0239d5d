#pragma once
// The command line of plimtor.
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::string dataDir;
  std::string contentDir;
  std::optional<unsigned long long> seed;
  int frameRate = 120;
  std::string script;
  std::string dumpState;
  bool autoplay = false;
  int levels = 10;
  std::optional<double> maxSeconds;
  std::string language;
  std::optional<int> memoryMb;
  std::string now;
  std::string screenshot;
  std::optional<double> screenshotAt;
  std::string frameLog;
  bool verbose = false;
  // "--window-size 700x500": the window's size, or the screen a headless run lays out for
  // (1080 x 1920 without it).
  int windowWidth = 0;
  int windowHeight = 0;
  // "--safe-insets 90,0,60,0": pixels at the top, right, bottom and left edges that a phone's
  // notch or gesture bar covers (none without it).
  float safeTop = 0, safeRight = 0, safeBottom = 0, safeLeft = 0;
};

// Parses argv. Returns an exit code when the process should stop (help, bad flags), else nullopt.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
