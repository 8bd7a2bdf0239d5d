#pragma once
// The grade of a bonus run from the speed of the final crash: "A+" above 30, then "B", "C", "D"
// and "F" above 20, 10, 5 and 1. At 1 or below there is no grade and the labels keep their text.
#include <optional>
#include <string>

namespace plat {
class Component;
}

std::optional<std::string> BonusGrade(float crashSpeed);

// The bonus level controller's declared field "CrashSpeed" (0 when it declares none), read
// through the field declarations so this ending needs nothing else of the bonus level.
float BonusCrashSpeed(plat::Component& bonusLevelController);
