#pragma once
// The picture of a coin in the interface (burst icons, the counter's icon): drawn once, shared
// through the sprite library as "Coin".
inline constexpr const char* kCoinSpriteName = "Coin";
void EnsureCoinSprite();
