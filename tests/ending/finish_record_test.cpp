// A won level is recorded all at once: a game killed at any write of the store during the
// finish restarts with every level counter moved on or none of them, and the analytics log never
// reports the win while a restart would still read the old counters.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../flow_pieces/pieces_fixture.h"
#include "../support/write_watch_vfs.h"
#include "flow/m_analytics.h"
#include "flow/m_game.h"
#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/services/analytics.h"
#include "platform/services/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using Counters = std::map<std::string, int>;

const char* const kCounterKeys[] = {"LevelNumber", "LevelFakeNumber", "BonusLevelNumber", "LevelTeypeNumber_0",
                                    "CurrentlevelType"};

// What a game restarted from the files as they are now would find.
struct Restart {
  Counters counters;
  bool winLogged = false;
};

class FinishRecord : public PiecesTest {
 protected:
  FinishRecord() : dir(fs::temp_directory_path() / ("plimtor-finish-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat::PrefStore& store = plat::PrefStore::Instance();
    store.Open((dir / "prefs.db").string());
    store.DeleteAll();
    // A player some levels in, on the first car.
    store.SetInt("LevelNumber", 6);
    store.SetInt("LevelFakeNumber", 6);
    store.SetInt("BonusLevelNumber", 7);
    store.SetInt("CurrentlevelType", 0);
    store.SetInt("LevelTeypeNumber_0", 6);
    plat::Analytics::Instance().Open((dir / "analytics.jsonl").string());

    plat::Scene& s = engine.scene();
    m = s.CreateObject("M_Level")->AddComponent<M_Level>();
    m->CarPrefabsStrings = {"Car_00", "Car_01"};
    m->IsWorkingCreateLevel = true;  // the game's first frame would build a level over this one
    plat::GameObject* levelObject = s.CreateObject("Level");
    m->CurrentLevel = levelObject->AddComponent<Level>();
    plat::GameObject* car = s.CreateObject("Car_00", levelObject);
    car->AddComponent<plat::SphereCollider>();
    car->AddComponent<plat::Rigidbody>()->SetUseGravity(false);  // at rest: no roll-out
    m->CurrentCar = car;
    game = s.CreateObject("M_Game")->AddComponent<M_Game>();
    s.CreateObject("M_Analytics")->AddComponent<M_Analytics>();
    Frames(1);
  }
  ~FinishRecord() override {
    plat::Analytics::Instance().Close();
    plat::PrefStore::Instance().Open(":memory:");
    fs::remove_all(dir);
  }

  // Copies the store's files as they are (a kill leaves nothing else) and reads them back.
  Restart WhatARestartReads() {
    const fs::path copy = dir / "copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
      if (fs::exists(dir / name)) fs::copy_file(dir / name, copy / name);
    }
    Restart r;
    sqlite3* db = nullptr;
    // The system's own layer: the copy is not watched.
    EXPECT_EQ(sqlite3_open_v2((copy / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
    sqlite3_stmt* get = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &get, nullptr);
    for (const char* key : kCounterKeys) {
      sqlite3_bind_text(get, 1, key, -1, SQLITE_STATIC);
      r.counters[key] = sqlite3_step(get) == SQLITE_ROW ? sqlite3_column_int(get, 0) : -999;
      sqlite3_reset(get);
    }
    sqlite3_finalize(get);
    sqlite3_close(db);
    std::ifstream log(dir / "analytics.jsonl");
    std::stringstream text;
    text << log.rdbuf();
    r.winLogged = text.str().find("\"status\":\"Complete\"") != std::string::npos;
    return r;
  }

  static std::string Show(const Counters& c) {
    std::string out;
    for (const auto& [key, value] : c) out += key + "=" + std::to_string(value) + " ";
    return out;
  }

  fs::path dir;
  M_Level* m = nullptr;
  M_Game* game = nullptr;
};

TEST_F(FinishRecord, AKillAtAnyWriteKeepsTheLevelWonWhollyOrNotAtAllAndTheWinIsLoggedAfter) {
  struct Case {
    const char* ending;
    bool bonus;
  } cases[] = {{"road finish", false}, {"bonus ending", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    plat::PrefStore& store = plat::PrefStore::Instance();
    store.Close();
    fs::remove(dir / "analytics.jsonl");
    plat::Analytics::Instance().Open((dir / "analytics.jsonl").string());
    m->CurrentLevel->IsLevelComplete = false;
    std::vector<Restart> restarts;
    {
      // Opened through the watching layer, so every write of the finish is seen.
      testsupport::WriteWatchVfs watch([&] { restarts.push_back(WhatARestartReads()); });
      store.Open((dir / "prefs.db").string());
      const Restart before = WhatARestartReads();
      ASSERT_FALSE(before.winLogged);
      if (c.bonus) {
        game->BonusLevelEnding();
      } else {
        game->GameComplete();
      }
      Frames(int(3 / plat::Time::fixedDeltaTime()));
      store.Close();
      const Restart after = WhatARestartReads();
      ASSERT_TRUE(after.winLogged);
      EXPECT_EQ(after.counters.at("LevelNumber"), before.counters.at("LevelNumber") + 1);
      EXPECT_EQ(after.counters.at("LevelFakeNumber"), before.counters.at("LevelFakeNumber") + 1);
      EXPECT_EQ(after.counters.at("BonusLevelNumber"), before.counters.at("BonusLevelNumber") + 1);
      EXPECT_EQ(after.counters.at("LevelTeypeNumber_0"), before.counters.at("LevelTeypeNumber_0") + 1);

      ASSERT_GE(restarts.size(), 2u) << "the finish wrote too little to be watched";
      int old = 0, won = 0;
      for (size_t i = 0; i < restarts.size(); ++i) {
        const Restart& r = restarts[i];
        const bool isOld = r.counters == before.counters, isWon = r.counters == after.counters;
        EXPECT_TRUE(isOld || isWon) << "a kill at write " << i << " leaves half a win: " << Show(r.counters)
                                    << "(before: " << Show(before.counters) << ", after: " << Show(after.counters) << ")";
        EXPECT_FALSE(r.winLogged && !isWon) << "the win is logged at write " << i << " but not yet stored";
        old += isOld;
        won += isWon;
      }
      // The watch saw the moment the win became stored, not only one side of it.
      EXPECT_GT(old, 0);
      EXPECT_GT(won, 0);
    }
    m->CurrentLevel->IsLevelComplete = false;
  }
}

}  // namespace
