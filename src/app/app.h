#pragma once
// The whole program: sets up the engine layer and the game from the command line, then runs the
// windowed or headless frame loop until the script, the bot or the player ends it.
#include "app/options.h"

namespace app {

int Run(const Options& options);

}  // namespace app
