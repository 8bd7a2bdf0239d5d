/*
 * Turns argv into an Options value with CLI11 and decides whether the process goes on. Flags,
 * ranges and dependencies are declared first, with two callbacks that take apart the compound
 * values, then one parse fills the caller's struct. CheckOptions runs after the parse, because it
 * needs the stored values and the count of each flag. An empty optional means carry on; a value is
 * the exit code to leave with.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace app {
namespace {
// What the flag checks cannot see: values that parse but cannot work.
std::string CheckOptions(const CLI::App& cli, const Options& o) {
  // NaN passes "positive number" and would never compare as reached.
  if (o.maxSeconds && !std::isfinite(*o.maxSeconds)) return "--max-seconds needs a finite number of seconds";
  // An empty string is also the field's default, so only the count tells an option given as ""
  // from one left out.
  if (cli.count("--dump-state") && o.dumpState.empty()) return "--dump-state needs a file name";
  if (cli.count("--script") && o.script.empty()) return "--script needs a file name";
  if (cli.count("--content-dir")) {
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as no folder instead of
    // throwing.
    if (!std::filesystem::is_directory(std::filesystem::path(o.contentDir) / "scenes", ec)) {
      return "--content-dir \"" + o.contentDir + "\" is not a content folder (it has no scenes/)";
    }
  }
  return "";
}
}  // namespace

// Fields whose flag is absent keep the defaults of Options. When a code is returned, the struct
// may be partly filled and should not be used.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Plimtor! - hold to drive"};
  cli.add_flag("--headless", o.headless, "Run without a window (tests, bots, benchmarks)");
  cli.add_option("--data-dir", o.dataDir, "Where the preference store and logs live");
  cli.add_option("--content-dir", o.contentDir, "Folder of the game's templates");
  cli.add_option("--seed", o.seed, "Seed of the random source");
  cli.add_option("--frame-rate", o.frameRate, "Frames per second of a headless run")->check(CLI::Range(1, 10000));
  cli.add_option("--script", o.script, "Scenario to run step by step");
  cli.add_option("--dump-state", o.dumpState, "Write the game's state as JSON at exit");
  auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "Let the bot play");
  // Giving --levels without --autoplay is a parse error.
  cli.add_option("--levels", o.levels, "Levels the bot plays")->needs(autoplay)->check(CLI::Range(1, 100000));
  cli.add_option("--max-seconds", o.maxSeconds, "Stop after this many game seconds")->check(CLI::PositiveNumber);
  cli.add_option("--language", o.language, "Device language by its English name");
  cli.add_option("--memory-mb", o.memoryMb, "Device memory the quality settings see")->check(CLI::Range(1, 1 << 22));
  cli.add_option("--now", o.now, "Local date and time at start, e.g. 2026-12-23T12:00:00");
  auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window and exit");
  cli.add_option("--screenshot-at", o.screenshotAt, "Game time of the screenshot")->needs(shot);
  cli.add_option("--frame-log", o.frameLog, "Write each window frame's time to this file");
  cli.add_flag("--verbose", o.verbose, "Print info lines of the engine log");
  cli.add_option_function<std::string>(
         "--window-size",
         [&o](const std::string& size) {
           int w = 0, h = 0;
           char x = 0, rest = 0;
           // Exactly three matches are wanted, the fourth being a trap for trailing text:
           // "700x500" gives 3, "700x" gives 2 and "700x500p" gives 4.
           if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
               h < 64 || w > 16384 || h > 16384) {
             throw CLI::ValidationError("--window-size", "takes WIDTHxHEIGHT in pixels, 64 to 16384, e.g. 700x500");
           }
           o.windowWidth = w;
           o.windowHeight = h;
         },
         "Window size in pixels, WIDTHxHEIGHT (headless: the screen laid out for)");
  cli.add_option_function<std::string>(
         "--safe-insets",
         [&o](const std::string& insets) {
           float t = -1, r = -1, b = -1, l = -1;
           char rest = 0;
           // The comparisons are negated so that NaN, which %f accepts, fails them too. As above,
           // a fifth match means trailing text.
           if (std::sscanf(insets.c_str(), "%f,%f,%f,%f%c", &t, &r, &b, &l, &rest) != 4 || !(t >= 0 && t <= 4096) ||
               !(r >= 0 && r <= 4096) || !(b >= 0 && b <= 4096) || !(l >= 0 && l <= 4096)) {
             throw CLI::ValidationError("--safe-insets", "takes TOP,RIGHT,BOTTOM,LEFT in pixels, 0 to 4096, e.g. 90,0,60,0");
           }
           o.safeTop = t;
           o.safeRight = r;
           o.safeBottom = b;
           o.safeLeft = l;
         },
         "Screen edges a notch or gesture bar covers, TOP,RIGHT,BOTTOM,LEFT pixels");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and gives 0 for help. Every other code becomes 2, the same
    // as a failed CheckOptions.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (std::string error = CheckOptions(cli, o); !error.empty()) {
    std::fprintf(stderr, "plimtor: %s\n", error.c_str());
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
