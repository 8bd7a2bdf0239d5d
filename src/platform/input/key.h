#pragma once
// The keys the game and its debug tools read. The device back key arrives as Escape.
#include <string_view>

namespace plat {

enum class Key : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl,
  Count
};

// "F1", "Escape", "N": the names scripts and logs use; Key::None when unknown.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

}  // namespace plat
