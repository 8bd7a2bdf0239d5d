#pragma once
// The player's coin total in the preference store ("TotalCoin"). Every read repairs a value that
// cannot be a real balance (negative, or beyond what play could ever earn), so a damaged record
// never shows a negative balance or lets a purchase overflow it. Payments and purchases write the
// final total at once, in one store transaction with whatever else they change, so a kill at any
// moment leaves the whole payment or none of it.
#include <functional>

namespace wallet {

// Far above anything play can earn, far below the int range, so sums never overflow.
inline constexpr int kMaxTotalCoin = 1'000'000'000;

// The stored total, 0 ... kMaxTotalCoin; a value out of range is logged and read as the nearest
// bound (not written back: the caller decides when to store).
int Total();
// Stores the value clamped to 0 ... kMaxTotalCoin.
void SetTotal(int value);
// Adds `amount` (a negative amount takes coins, never below 0), together with `alsoWrite` in the
// same transaction. Returns the new total.
int Add(int amount, const std::function<void()>& alsoWrite = {});
// Takes `price` when the total covers it, together with `alsoWrite` in the same transaction;
// false, and nothing written, when it does not (or the price is negative).
bool Spend(int price, const std::function<void()>& alsoWrite = {});

}  // namespace wallet
