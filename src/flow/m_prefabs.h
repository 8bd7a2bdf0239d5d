#pragma once
// The templates the game code instantiates by reference, named by resource path in the scene.
#include <string>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/resources/template.h"

class M_Prefabs : public plat::Component, public ManagerSlot<M_Prefabs> {
  PLAT_COMPONENT(M_Prefabs)
 public:
  std::string CoinRigidbodyPrefab;
  std::string CoinCanvasPrefab;
  std::string Coin_AB_Shop;
  std::string EndRoad_00_Prefab = "pieces/EndRoad_00";
  std::string RealisticWaterSplashPrefab;
  std::string TextFeedbackPrefab;
  std::string CameraTarget00_BeginRoad;

  // The loaded template at that path (cached by the resource layer); null, logged, when the
  // path is empty or the template is missing.
  static plat::TemplatePtr Get(const std::string& path);

  void Awake() override { II = this; }
  void Fields(plat::FieldVisitor& f) override;
};
