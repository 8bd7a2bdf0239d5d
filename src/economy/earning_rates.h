#pragma once
// Coins per hour of absence, as the two upgrade panels set them (0 when a panel is missing).
// The rate of the car-upgrade panel's offline-earnings button at its level.
float CarUpgradeEarningRate();
// The rate of the ramp-ending panel's earning upgrade at its level.
float EarningUpgradeRate();
// Coins for `hours` at `rate`, truncated toward zero; never negative, never beyond the wallet.
int OfflineEarningCoins(float rate, int hours);
