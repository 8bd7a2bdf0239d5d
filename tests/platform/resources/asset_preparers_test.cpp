#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_clips.h"
#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_generators.h"
#include "platform/resources/asset_preparers.h"
#include "platform/resources/resources.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {
class AssetPreparersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearEntries();
    Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("plimtor-prep-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Resources::SetContentDir(dir.string());
    Resources::SetDeterministic(false);  // the window's way: parsed on a loader thread
    InstallAssetPreparers();
  }
  void TearDown() override {
    Resources::ClearCache();
    Resources::SetDeterministic(true);
    Log::SetEcho(true);
    fs::remove_all(dir);
  }
  void Write(const std::string& path, const nlohmann::json& root) { std::ofstream(dir / (path + ".json")) << root.dump(); }
  TemplatePtr LoadInBackground(const std::string& path) {
    auto request = Resources::LoadAsync(path);
    for (int i = 0; i < 5000 && !request->isDone(); ++i) {
      Resources::Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->isDone());
    return request->result();
  }
  // A clip of the synthesiser's that nothing asked for yet in this process.
  static std::string UnmadeClip() {
    for (const auto& recipe : synth::Recipes()) {
      if (!AudioClips::Ready(recipe.name)) return recipe.name;
    }
    return {};
  }
  // Made before `marker` (ids rise with every mesh made).
  static bool MadeBefore(const nlohmann::json& shape, const Mesh& marker) {
    MeshPtr mesh = meshgen::FromShape(shape);
    return mesh && mesh->id() < marker.id();
  }
  fs::path dir;
};

nlohmann::json Car(const nlohmann::json& bodyShape, const std::string& clip) {
  return {{"name", "car"},
          {"components", {{{"type", "AudioSource"}, {"clip", clip}}}},
          {"children", {{{"name", "Body"}, {"components", {{{"type", "MeshFilter"}, {"mesh", bodyShape}}}}}}}};
}
}  // namespace

// The frame that builds a loaded template only looks its meshes and sounds up: a background load
// made them, nested deep in the tree as they are. A synchronous load (code that wants to look at a
// template now) leaves them to be made when they are used.
TEST_F(AssetPreparersTest, BackgroundLoadsMakeTheMeshesAndClipsATemplateNames) {
  const std::string clip = UnmadeClip();
  ASSERT_FALSE(clip.empty());
  const nlohmann::json body = {{"shape", "rounded_box"}, {"size", {1.618, 0.6, 4.2}}, {"segments", 6}};
  Write("car", Car(body, clip));
  ASSERT_TRUE(LoadInBackground("car"));
  const Mesh marker;
  EXPECT_TRUE(MadeBefore(body, marker)) << "the body mesh was made when it was first used, not while loading";
  EXPECT_TRUE(AudioClips::Ready(clip));

  const nlohmann::json lookedAt = {{"shape", "box"}, {"size", {2.718, 1, 1}}};
  Write("looked_at", Car(lookedAt, "engine_loop"));
  ASSERT_TRUE(Resources::Load("looked_at"));
  const Mesh later;
  EXPECT_FALSE(MadeBefore(lookedAt, later));
}

// Preparing is only a head start: descriptions it cannot use load as they are, without a word,
// and are reported when the object is built, as before.
TEST_F(AssetPreparersTest, WhatCannotBePreparedLoadsSilentlyAndIsReportedWhenBuilt) {
  const nlohmann::json unknown = {{"shape", "blob"}, {"size", 3}};
  nlohmann::json root = Car(unknown, "no_such_clip");
  root["children"].push_back({{"name", "Odd"},
                              {"components", {{{"type", "MeshFilter"}, {"mesh", {{"shape", 7}}}},
                                              {{"type", "MeshFilter"}, {"mesh", {{"shape", "box"}, {"size", "big"}}}}}}});
  Write("odd", root);
  EXPECT_TRUE(LoadInBackground("odd"));
  EXPECT_TRUE(Log::Entries().empty()) << Log::Entries().front().message;
  EXPECT_FALSE(AudioClips::Ready("no_such_clip"));
  EXPECT_EQ(meshgen::FromShape(unknown), nullptr);
  EXPECT_FALSE(Log::Entries().empty());
}
