#pragma once
// Indexes of the screens other subsystems look for (M_Menu shows screens by index).
namespace screens {
inline constexpr int MainMenu = 0;
inline constexpr int Driving = 1;
inline constexpr int Fail = 3;
inline constexpr int LevelComplete = 7;
inline constexpr int HoldToDrive = 14;
}  // namespace screens
