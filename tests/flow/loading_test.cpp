// The boot loader and the loading overlay on small scenes of their own.
#include <gtest/gtest.h>

#include "flow/m_loading.h"
#include "flow/scene_loading.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_manager.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace {
// Steps the boot loader and the loading overlay through time and checks them at chosen moments.
// Both parts use RunFor to advance the engine in steps of 1/120 second and MakeBar to build the
// progress bar they fill. The boot test gives the scene manager a game scene that never becomes
// active and watches the loader's count of started loads. The overlay tests wire an M_Loading to a
// camera, a bar, a background and two texts, then follow its fill, its fade and its switching off.
// Their times add up within a test, so changing one RunFor shifts each later check.
void RunFor(plat::Engine& engine, float seconds) {
  // Adding a half rounds to the nearest frame, so a product that lands just under a whole number
  // loses none: 0.45 seconds gives 54 frames.
  int frames = int(seconds * 120 + 0.5f);
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 120);
}

// A bar: a 800-wide background with a stretched fill.
plat::RectTransform* MakeBar(plat::Scene& scene, plat::GameObject* canvas) {
  // The fill is stretched over this parent, so its right inset tells the progress: 0 is a full bar
  // and -800 an empty one.
  plat::GameObject* back = scene.CreateDetached("SliderBackground", canvas);
  auto* rt = back->AddComponent<plat::RectTransform>();
  rt->sizeDelta = {800, 40};
  plat::GameObject* fill = scene.CreateDetached("SliderImage", back);
  auto* fillRect = fill->AddComponent<plat::RectTransform>();
  fillRect->Stretch();
  fill->AddComponent<plat::UiImage>();
  return fillRect;
}
}  // namespace

TEST(SceneLoadingTest, RestartsTheLoadOnceWhenTheGameSceneIsNotActiveAfterTenSeconds) {
  plat::Time::Reset();
  plat::Engine engine;
  plat::ResourceSystem resources;
  plat::SceneSystem scenes;
  engine.AddSystem(&resources, -100);
  engine.AddSystem(&scenes, -90);
  plat::Resources::SetDeterministic(true);
  SceneLoading* loader = nullptr;
  // The scene list is static and outlives the test, so it is cleared here before use and again at
  // the end.
  plat::SceneManager::Reset();
  // The builder runs when scene 0 is activated, and only then does loader point at anything. The
  // second entry has no builder, and the active index stays at 0, which is the condition the
  // restart waits for.
  plat::SceneManager::SetScenes({{"", [&](plat::Scene& s) {
                                    plat::GameObject* canvas = s.CreateDetached("Canvas");
                                    canvas->AddComponent<plat::RectTransform>();
                                    canvas->AddComponent<plat::Canvas>();
                                    plat::RectTransform* fill = MakeBar(s, canvas);
                                    plat::GameObject* o = s.CreateDetached("SceneLoading");
                                    loader = o->AddComponent<SceneLoading>();
                                    loader->SliderImageRectTransform = fill;
                                    s.Attach(canvas);
                                    s.Attach(o);
                                  }},
                                 {"missing/GameScene", nullptr}});
  ASSERT_TRUE(plat::SceneManager::ActivateNow(0));
  // The loader takes its width from the bar: the stretched fill is as wide as its 800-wide
  // background.
  EXPECT_FLOAT_EQ(loader->sliderImageRectTransformWidht, 800);
  RunFor(engine, 9.9f);
  EXPECT_EQ(loader->loadsStarted(), 1);
  EXPECT_EQ(plat::SceneManager::activeSceneIndex(), 0);
  // 9.9 and 0.2 seconds make 10.1, just past the ten-second limit, so the two counts bracket the
  // moment of the restart.
  RunFor(engine, 0.2f);
  EXPECT_EQ(loader->loadsStarted(), 2);
  // This brings the total to 25.1 seconds, long enough for a second ten-second wait to run out if
  // the restart could repeat.
  RunFor(engine, 15);
  EXPECT_EQ(loader->loadsStarted(), 2);  // only once
  plat::SceneManager::Reset();
  plat::Resources::SetDeterministic(false);
}

// Holds a complete overlay whose parts are wired by hand. M_Loading is attached last, when its
// references are set and the camera's tree is in the scene, and the overlay is active from then on
// without any call to On.
class LoadingOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::Time::Reset();
    // The tween manager is shared by the whole process. It is registered with this engine so that
    // frames advance the fill and the fade, and TearDown kills what still runs before the objects
    // it works on are destroyed with the engine.
    engine.AddSystem(&plat::TweenManager::Instance(), 0);
    plat::Scene& s = engine.scene();
    plat::GameObject* cameraObject = s.CreateDetached("LoadingCamera");
    camera = cameraObject->AddComponent<plat::Camera>();
    plat::GameObject* canvas = s.CreateDetached("LoadingCanvas", cameraObject);
    canvas->AddComponent<plat::RectTransform>();
    canvas->AddComponent<plat::Canvas>();
    fill = MakeBar(s, canvas);
    background = s.CreateDetached("BackgroundImage", canvas)->AddComponent<plat::UiImage>();
    text = s.CreateDetached("LoadingText", canvas)->AddComponent<plat::Text>();
    title = s.CreateDetached("LoadingTitle", canvas)->AddComponent<plat::Text>();
    plat::GameObject* m = s.CreateDetached("M_Loading");
    loading = m->AddComponent<M_Loading>();
    loading->Camera = camera;
    loading->SliderImageRectTransform = fill;
    loading->SliderImage = fill->gameObject()->GetComponent<plat::UiImage>();
    loading->BackgroundImage = background;
    loading->LoadingText = text;
    loading->TitleText = title;
    // The canvas, bar, background and texts hang below the camera object, so this one call brings
    // them in too.
    s.Attach(cameraObject);
    s.Attach(m);
  }
  void TearDown() override { plat::TweenManager::Instance().KillAll(); }
  plat::Engine engine;
  plat::Camera* camera = nullptr;
  plat::RectTransform* fill = nullptr;
  plat::UiImage* background = nullptr;
  plat::Text* text = nullptr;
  plat::Text* title = nullptr;
  M_Loading* loading = nullptr;
};

// While its background is opaque the overlay's camera covers the screen (nothing under it is
// drawn); from the moment the background fades the world shows through again, with the texts
// on the overlay already gone.
TEST_F(LoadingOverlayTest, TheOpeningOverlayFillsThenFadesAndSwitchesItsCameraOff) {
  EXPECT_TRUE(loading->IsLoadingActive());
  // After 0.45 seconds the bar is full, but the background has not begun to fade, so the camera
  // still covers the screen.
  RunFor(engine, 0.45f);
  EXPECT_NEAR(loading->percent, 1.0f, 1e-4);
  EXPECT_NEAR(fill->offsetMax().x, 0.0f, 1e-3);
  EXPECT_FLOAT_EQ(background->color.a, 1);
  EXPECT_TRUE(camera->coversScreen);
  RunFor(engine, 0.55f);
  EXPECT_TRUE(loading->IsLoadingActive());  // the background is still fading
  EXPECT_FALSE(camera->coversScreen);
  EXPECT_NEAR(text->color.a, 0, 1e-4);
  EXPECT_NEAR(title->color.a, 0, 1e-4);
  // At 1.3 seconds in total the fade is over and the overlay has gone inactive by itself, with no
  // call to Off.
  RunFor(engine, 0.3f);
  EXPECT_FALSE(loading->IsLoadingActive());
  EXPECT_NEAR(background->color.a, 0, 1e-4);
  EXPECT_NEAR(text->color.a, 0, 1e-4);
}

TEST_F(LoadingOverlayTest, OnShowsAnEmptyOpaqueOverlayAndPercentSetsTheInset) {
  // The opening run is over by 1.3 seconds, so On starts here from an overlay that is already off
  // and faded.
  RunFor(engine, 1.5f);
  loading->On();
  EXPECT_TRUE(loading->IsLoadingActive());
  EXPECT_FLOAT_EQ(background->color.a, 1);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  EXPECT_FLOAT_EQ(title->color.a, 1);
  EXPECT_NEAR(fill->offsetMax().x, -800, 1e-3);
  loading->SetPercent(0.25f);
  // The inset is the missing share of the width: (1 - 0.25) * 800 = 600, counted negative from the
  // right edge.
  EXPECT_NEAR(fill->offsetMax().x, -600, 1e-3);
}

TEST_F(LoadingOverlayTest, OnDuringTheFadeMakesItOpaqueAndTheFadeStillRunsToItsEnd) {
  RunFor(engine, 0.6f);  // fading has begun
  // On restores the alpha at once but does not cancel the tween in progress, whose next steps
  // write the alpha again. By 1.6 seconds in total that same fade has ended and switched the
  // overlay off.
  loading->On();
  EXPECT_FLOAT_EQ(background->color.a, 1);
  RunFor(engine, 0.3f);
  EXPECT_FALSE(camera->coversScreen);  // the running fade makes it see-through again
  RunFor(engine, 0.7f);
  EXPECT_FALSE(loading->IsLoadingActive());
}
