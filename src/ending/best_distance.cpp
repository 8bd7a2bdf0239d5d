/*
 * Formats distance labels and reads the stored best distance, replacing an implausible value with
 * 0 in the store itself.
 */
#include "ending/best_distance.h"

#include <climits>

#include "flow/player_record.h"
#include "platform/core/log.h"
#include "platform/services/prefs_store.h"

namespace best_distance {

std::string MarkerLabel(int best) { return std::to_string(best) + " Mt."; }
std::string RollOutLabel(int distance) { return std::to_string(distance) + " mt."; }

int Checked() {
  plat::PrefStore& store = plat::PrefStore::Instance();
  // A player without a record gets 0 with no warning and no write.
  if (!store.HasKey(record::kLevelEndBestDistance)) return 0;
  // INT_MIN as the fallback tells text that is no integer apart from a genuine 0.
  const int value = store.GetInt(record::kLevelEndBestDistance, INT_MIN);
  if (value != INT_MIN && value >= 0 && value <= kMaxPlausible) return value;
  const std::string shown =
      value == INT_MIN ? "\"" + store.GetString(record::kLevelEndBestDistance) + "\"" : std::to_string(value);
  plat::Log::Warning(std::string(record::kLevelEndBestDistance) + " held " + shown +
                     ", not a distance; the best distance starts again at 0");
  // Written back so that the next read finds a valid value and does not warn again.
  record::SetLevelEndBestDistance(0);
  return 0;
}

}  // namespace best_distance
