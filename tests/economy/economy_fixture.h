/*
 * Puts the shared services in a known state, then builds the coin scene when a test asks for it.
 * MakeCoin must run before the labels or iconParent are used. After that a test calls the manager,
 * moves time on with Frames or Seconds, and reads back the store, the labels and the icon count.
 * Game time passes only in those helpers, so results do not depend on the speed of the machine.
 */
#pragma once
// A small game scene for the economy: an engine with the tweening service, an in-memory
// preference store, the coin manager with two total labels, its interface nodes and the icon
// templates from the game's content.
#include <gtest/gtest.h>

#include <string>

#include "economy/m_coin.h"
#include "flow/m_prefabs.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/services/prefs_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

class EconomyTest : public ::testing::Test {
 protected:
  EconomyTest() {
    plat::Time::Reset();
    plat::Log::SetEcho(false);
    plat::Log::ClearEntries();
    // A fixed seed makes random choices the same in each run.
    plat::Random::InitState(7);
    plat::PrefStore::Instance().Open(":memory:");
    plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
    // The tween manager outlives a test, so tweens of an earlier one are dropped before this
    // engine starts to run it.
    plat::TweenManager::Instance().Clear();
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
  }
  ~EconomyTest() override {
    // The destructor's body runs before the engine member is destroyed, so the tweens go while the
    // engine still exists.
    plat::TweenManager::Instance().Clear();
    plat::Log::SetEcho(true);
  }

  plat::GameObject* Object(const std::string& name, plat::GameObject* parent = nullptr) {
    return engine.scene().CreateObject(name, parent);
  }
  plat::Text* Label(const std::string& name, plat::GameObject* parent = nullptr) {
    return Object(name, parent)->AddComponent<plat::Text>();
  }

  // The coin manager as the game scene wires it; created on the next frame's Awake.
  M_Coin* MakeCoin() {
    auto* prefabs = Object("M_Prefabs")->AddComponent<M_Prefabs>();
    prefabs->CoinCanvasPrefab = "ui/CoinCanvas";
    prefabs->Coin_AB_Shop = "ui/Coin_AB_Shop";
    plat::GameObject* screens = Object("Screens");
    plat::GameObject* counterScreen = Object("Scene_13", screens);
    totalA = Label("TotalCoinText", counterScreen);
    // This label stands outside Scene_13, so it stays active when a test hides iconParent.
    totalB = Label("TotalCoinTextLevelEnd", screens);
    collect = Label("CollectCoinText", counterScreen);
    plat::GameObject* holder = Object("CoinTargetHolder", counterScreen);
    // Fields first, then Awake, as scene loading does.
    plat::GameObject* object = Object("M_Coin");
    // While the object is inactive Awake does not run, so the references below are in place by the
    // time it does.
    object->SetActive(false);
    M_Coin* coin = object->AddComponent<M_Coin>();
    coin->TotalCoinTexts = {plat::Ref<plat::Text>(totalA), plat::Ref<plat::Text>(totalB)};
    coin->CollectCoinText = collect;
    coin->ScatterCoinTarget = Object("ScatterCoinTarget", counterScreen);
    coin->ComboTextTarget = Object("ComboTextTarget", counterScreen);
    coin->Scene_13_CoinTarget_AB_Shop = Object("Scene_13_CoinTarget_AB_Shop", holder);
    coin->HitCoinAnimationTarget = Object("HitCoinAnimationTarget");
    iconParent = counterScreen;
    object->SetActive(true);
    Frames(1);
    return coin;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 120);
  }
  // Frames last 1/120 s, so 0.55 s makes 66. Adding 0.5 rounds to the nearest frame, where plain
  // truncation could lose one to float error.
  void Seconds(float s) { Frames(int(s * 120 + 0.5f)); }

  // A missing key reads as 0 by default; pass another value where the two must be told apart.
  int Stored(const char* key, int def = 0) { return plat::PrefStore::Instance().GetInt(key, def); }
  int IconsUnder(plat::GameObject* parent) {
    int n = 0;
    // Counts direct children by name, so a renamed icon template or an icon nested deeper would
    // not be counted.
    for (plat::GameObject* c : parent->children()) n += c->name() == "CoinCanvas" || c->name() == "Coin_AB_Shop";
    return n;
  }

  // The pointers below refer to objects in this engine's scene and stay null until MakeCoin sets
  // them.
  plat::Engine engine;
  plat::Text* totalA = nullptr;
  plat::Text* totalB = nullptr;
  plat::Text* collect = nullptr;
  plat::GameObject* iconParent = nullptr;
};
