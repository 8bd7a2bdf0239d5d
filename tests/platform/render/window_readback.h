#pragma once
#include <string>

namespace plat::test {

// Writes a PNG of the window the current GL context draws into, as the X server shows it;
// false when there is no such X window (or the tests were built without Xlib).
bool SaveWindowAsShown(const std::string& path);

}  // namespace plat::test
