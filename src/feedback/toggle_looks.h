#pragma once
// The two looks of a switch button: child 0 is shown while the switch is on, child 1 while off.
namespace plat {
class GameObject;
}

void ShowToggleLook(plat::GameObject& button, bool on);
