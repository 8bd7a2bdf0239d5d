#pragma once
// What the software rasteriser (Mesa's llvmpipe) compiles while this test binary runs: it builds
// each vertex, fragment and triangle-setup program as one LLVM module.
#include <string>
#include <vector>

namespace plat::test {

// Names of the modules made so far, oldest first ("fs12_variant3", "draw_llvm_vs_variant1", ...).
// Empty under any other driver.
std::vector<std::string> DriverProgramsMade();

}  // namespace plat::test
