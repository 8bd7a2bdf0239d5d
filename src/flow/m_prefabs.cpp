/*
 * Resolves a template path through the resource layer and exposes the configurable paths to the
 * field visitor.
 */
#include "flow/m_prefabs.h"

#include "platform/core/log.h"
#include "platform/resources/resources.h"

PLAT_REGISTER_COMPONENT(M_Prefabs);

plat::TemplatePtr M_Prefabs::Get(const std::string& path) {
  // An unset path is logged here and never reaches the loader, so callers must be ready for null.
  if (path.empty()) {
    plat::Log::Warning("M_Prefabs", "No template set for this prefab");
    return nullptr;
  }
  return plat::Resources::Load(path);
}

void M_Prefabs::Fields(plat::FieldVisitor& f) {
  f("CoinRigidbodyPrefab", CoinRigidbodyPrefab);
  f("CoinCanvasPrefab", CoinCanvasPrefab);
  f("Coin_AB_Shop", Coin_AB_Shop);
  f("EndRoad_00_Prefab", EndRoad_00_Prefab);
  f("RealisticWaterSplashPrefab", RealisticWaterSplashPrefab);
  f("TextFeedbackPrefab", TextFeedbackPrefab);
  f("CameraTarget00_BeginRoad", CameraTarget00_BeginRoad);
}
