#pragma once
// The check level creation runs on a car template before it builds a level with it: a car needs
// a physics body and a vehicle component on its root, something drawn in its tree and a "COM"
// marker. A template that fails cannot be driven, so the level is not started.
#include <string>

namespace plat {
struct Template;
}

// Empty when the template is a usable car; otherwise what is wrong, naming the template.
std::string CarTemplateProblem(const plat::Template& carTemplate);
// The same test, logging the problem as an error; true for a usable car.
bool CheckCarTemplate(const plat::Template& carTemplate);
