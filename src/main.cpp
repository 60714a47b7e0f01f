/*
 * Parses the command line and runs the game with the GL hooks; a parse failure returns 2.
 */
#include <cstdio>
#include <string>

#include "core/gl.h"
#include "platform/engine.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = platform::ParseCommandLine(argc, argv, &error);
  if (!opts) {
    std::fprintf(stderr, "zanterova: %s\n", error.c_str());
    return 2;
  }
  return platform::RunGame(*opts, gl::MakeHooks());
}
