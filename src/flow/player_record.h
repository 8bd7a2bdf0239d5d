#pragma once
// The player's persisted record: the key strings of every value the game keeps in the
// preference store, and thin accessors for the keys of the game flow. Nothing is cached: every
// read and every write goes to the store, so a value changed elsewhere (a debug tool, a script)
// is what the next read sees.
#include <string>
#include <string_view>

namespace record {

inline constexpr std::string_view kLevelNumber = "LevelNumber";
inline constexpr std::string_view kLevelFakeNumber = "LevelFakeNumber";
inline constexpr std::string_view kBonusLevelNumber = "BonusLevelNumber";
inline constexpr std::string_view kCurrentlevelType = "CurrentlevelType";
inline constexpr std::string_view kLevelTypeNumberPrefix = "LevelTeypeNumber_";
inline constexpr std::string_view kLevelEndBestDistance = "LevelEndBestDistance";
inline constexpr std::string_view kLastCarString = "LastCarString";
inline constexpr std::string_view kUserAB = "UserAB";
inline constexpr std::string_view kDebugAB = "Debug_AB";
inline constexpr std::string_view kTotalCoin = "TotalCoin";
inline constexpr std::string_view kBestBarrierNumber = "BestBarrierNumber";
inline constexpr std::string_view kNitroLevel = "NitroLevel";
inline constexpr std::string_view kEarningLevel = "EarningLevel";
inline constexpr std::string_view kLastOpenDate = "LastOpenDate";
inline constexpr std::string_view kAudio = "AUDIO";
inline constexpr std::string_view kHaptic = "HAPTIC";
inline constexpr std::string_view kCameraIndex = "CameraIndex";

// "LevelTeypeNumber_" + t, t in decimal.
std::string LevelTypeNumberKey(int levelType);
// t + "_" + name + "_LevelNumber": a car upgrade bought on the button called name, per type.
std::string CarUpgradeKey(int levelType, std::string_view buttonName);
// name + "_LevelNumber": an earning upgrade bought on the button called name.
std::string EarningUpgradeKey(std::string_view buttonName);

int LevelNumber();                     // default 0
void SetLevelNumber(int value);
int LevelFakeNumber();                 // default 0
void SetLevelFakeNumber(int value);
int BonusLevelNumber();                // default 1
void SetBonusLevelNumber(int value);
int CurrentlevelType();                // default -1: not chosen yet
void SetCurrentlevelType(int value);
int LevelTypeNumber(int levelType);    // default 0
void SetLevelTypeNumber(int levelType, int value);
int LevelEndBestDistance();            // default 0
void SetLevelEndBestDistance(int value);
std::string LastCarString();           // default "Car_00"
void SetLastCarString(std::string_view value);
int DebugAB();                         // default 0
void SetDebugAB(int value);
bool HasUserAB();
int UserAB();                          // default 0, read only when present
void SetUserAB(int value);

// Deletes every key: each reads its default again.
void Wipe();

}  // namespace record
