#pragma once
// Reports the start, completion and failure of every level to the progression analytics
// service and, as game started / finished notices, to the advertising service. Each call reads
// "LevelNumber" and the current level object's name at the moment of the call.
#include <string>

#include "flow/manager.h"
#include "platform/core/component.h"

class M_Analytics : public plat::Component, public ManagerSlot<M_Analytics> {
  PLAT_COMPONENT(M_Analytics)
 public:
  void LevelBegin();
  void LevelComplete();
  // The completion of the level that was number `levelNumber` (the counters may have moved on).
  void LevelComplete(int levelNumber);
  void LevelFail();

 private:
  // The current level object's name ("" when no level exists).
  static std::string CurrentLevelName();
};
