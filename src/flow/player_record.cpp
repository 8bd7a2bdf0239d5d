/*
 * Reads and writes the game flow's progress through one preference store. Getters pass a default
 * for an absent key, so a fresh store needs no set-up, and values kept per level type get a key
 * built from the type number. Setters store what they are given without a range check.
 */
#include "flow/player_record.h"

#include "platform/services/prefs_store.h"

namespace record {
namespace {
plat::PrefStore& Store() { return plat::PrefStore::Instance(); }
int GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
}  // namespace

// Type 2 gives "LevelTeypeNumber_2". The prefix's spelling is part of the saved key, so changing
// it would lose stored values.
std::string LevelTypeNumberKey(int levelType) {
  return std::string(kLevelTypeNumberPrefix) + std::to_string(levelType);
}
// Type 1 and a button "Speed" give "1_Speed_LevelNumber", so each type counts its own upgrades.
std::string CarUpgradeKey(int levelType, std::string_view buttonName) {
  return std::to_string(levelType) + "_" + std::string(buttonName) + "_LevelNumber";
}
// No type number here: one count serves every level type.
std::string EarningUpgradeKey(std::string_view buttonName) { return std::string(buttonName) + "_LevelNumber"; }

int LevelNumber() { return GetInt(kLevelNumber, 0); }
void SetLevelNumber(int value) { SetInt(kLevelNumber, value); }
int LevelFakeNumber() { return GetInt(kLevelFakeNumber, 0); }
void SetLevelFakeNumber(int value) { SetInt(kLevelFakeNumber, value); }
int BonusLevelNumber() { return GetInt(kBonusLevelNumber, 1); }
void SetBonusLevelNumber(int value) { SetInt(kBonusLevelNumber, value); }
// The default is -1 because 0 could not be told apart from a stored type 0.
int CurrentlevelType() { return GetInt(kCurrentlevelType, -1); }
void SetCurrentlevelType(int value) { SetInt(kCurrentlevelType, value); }
int LevelTypeNumber(int levelType) { return GetInt(LevelTypeNumberKey(levelType), 0); }
void SetLevelTypeNumber(int levelType, int value) { SetInt(LevelTypeNumberKey(levelType), value); }
int LevelEndBestDistance() { return GetInt(kLevelEndBestDistance, 0); }
void SetLevelEndBestDistance(int value) { SetInt(kLevelEndBestDistance, value); }
std::string LastCarString() { return Store().GetString(kLastCarString, "Car_00"); }
void SetLastCarString(std::string_view value) { Store().SetString(kLastCarString, value); }
int DebugAB() { return GetInt(kDebugAB, 0); }
void SetDebugAB(int value) { SetInt(kDebugAB, value); }
// UserAB reads 0 both for an absent key and for a stored 0; only this tells them apart.
bool HasUserAB() { return Store().HasKey(kUserAB); }
int UserAB() { return GetInt(kUserAB, 0); }
void SetUserAB(int value) { SetInt(kUserAB, value); }

void Wipe() { Store().DeleteAll(); }

}  // namespace record
