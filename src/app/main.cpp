/*
 * Parses the command line, then runs the program unless parsing already decided the exit code.
 */
#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;
  return app::Run(options);
}
