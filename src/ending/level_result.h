#pragma once
// The result screens of a won level and the car collection's refresh behind them. A level can
// reach its result two ways (its car comes to rest on the end road, or a ramp run ends in the
// coin scatter), often both: the screens are chosen and the collection refreshed once per level,
// so an offer the collection put up is not taken down by the later arrival.
namespace level_result {

// Shows the result for the level in play; false when it was already shown for that level.
bool Show();

}  // namespace level_result
