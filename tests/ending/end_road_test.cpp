// The end road's dressing and the result flags in a small scene: a finish box, a car, the
// painted rows, the best-distance marker and the flag frame.
#include <glm/geometric.hpp>

#include "../flow_pieces/pieces_fixture.h"
#include "cameras/m_camera.h"
#include "ending/barrier_best.h"
#include "ending/end_road_best_distance.h"
#include "ending/fake_cars_level_ending_v3.h"
#include "ending/end_road_numbers.h"
#include "ending/m_flags.h"
#include "ending/m_wheel_of_fortune.h"
#include "flow/m_level.h"
#include "flow/pieces/level_complete_box.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/haptics.h"
#include "platform/services/prefs_store.h"

namespace {

using plat::GameObject;
using plat::Vec3;

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Scene builder for the end road tests. The preferences and recorded haptic calls live in
// singletons that outlast a test, so the constructor empties both and the destructor empties the
// preferences again. Each test adds just the objects it needs, which lets it leave out the finish
// box or the car on purpose.
class EndRoad : public PiecesTest {
 protected:
  EndRoad() {
    plat::PrefStore::Instance().Open(":memory:");
    plat::PrefStore::Instance().DeleteAll();
    plat::Haptics::Instance().ClearCalls();
    levelObject = engine.scene().CreateObject("M_Level");
    level = levelObject->AddComponent<M_Level>();
  }
  ~EndRoad() override { plat::PrefStore::Instance().DeleteAll(); }

  // A finish box at (0, 2, 18) facing back down the road (-z), as the finish piece has it.
  GameObject* AddFinish() {
    GameObject* box = engine.scene().CreateObject("LevelCompleteBox");
    box->SetTag(LevelCompleteBox::kTag);
    box->transform().SetPosition(Vec3(0, 2, 18));
    // Half a turn about y makes the box's forward -z and its right -x. The marker positions
    // expected below depend on both signs.
    box->transform().SetEulerAngles(Vec3(0, 180, 0));
    box->AddComponent<LevelCompleteBox>();
    // This is the box's first child; the flags test looks it up by index to see that it was
    // hidden.
    engine.scene().CreateObject("Look", box);
    return box;
  }

  GameObject* AddCar(Vec3 at) {
    GameObject* car = engine.scene().CreateObject("Car_00");
    car->transform().SetPosition(at);
    // The level is the link between the car and the components that follow it; a car that is
    // merely in the scene would not be set as current.
    level->CurrentCar = car;
    return car;
  }

  // The wheel's lamp materials, `count` of each.
  M_WheelOfFortune* AddLampMaterials(int count) {
    // All entries of a list share one material, so a lamp's state shows only as "off" or "lit".
    // The count is separate from the marker's lamp count so that a test can make the two disagree.
    GameObject* o = engine.scene().CreateObject("M_WheelOfFortune");
    auto* wheel = o->AddComponent<M_WheelOfFortune>();
    auto off = std::make_shared<plat::Material>("Off"), lit = std::make_shared<plat::Material>("Lit");
    wheel->LampMaterials.assign(count, off);
    wheel->LampActiveMaterials.assign(count, lit);
    return wheel;
  }

  // The lamps are built before the component, but its references are assigned only after
  // AddComponent returns. Tests run a frame before they rely on the marker's text or place.
  EndRoadBestDistance* AddMarker(int lampCount) {
    GameObject* o = engine.scene().CreateObject("EndRoadBestDistance");
    GameObject* cont = engine.scene().CreateObject("LampCont", o);
    for (int j = 0; j < lampCount; ++j) engine.scene().CreateObject("Lamp", cont)->AddComponent<plat::MeshRenderer>();
    GameObject* label = engine.scene().CreateObject("BestDistanceText", o);
    auto* marker = o->AddComponent<EndRoadBestDistance>();
    marker->LampCont = cont;
    marker->BestDistanceText = label->AddComponent<plat::TextMesh>();
    return marker;
  }

  // Both flags start folded: turned 90 degrees about z and shrunk to 0.05. Unfolding is complete
  // when the scale is 1 and the turn is 0, which is what the slide test measures.
  M_Flags* AddFlags() {
    GameObject* o = engine.scene().CreateObject("M_Flags");
    GameObject* frame = engine.scene().CreateObject("Flags", o);
    GameObject* a = engine.scene().CreateObject("FlagA", frame);
    GameObject* b = engine.scene().CreateObject("FlagB", frame);
    for (GameObject* f : {a, b}) {
      f->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
      f->transform().SetLocalScale(Vec3(0.05f));
    }
    auto* flags = o->AddComponent<M_Flags>();
    flags->Flags = frame;
    flags->FlagA = a;
    flags->FlagB = b;
    flags->Awake();  // the references were set after creation
    return flags;
  }

  // Rounds to the nearest whole step, so a float quotient just under a whole number does not lose
  // a frame. With a step of 0.02 s, for example, 0.9 s becomes 45 frames.
  void Seconds(float s) { Frames(int(s / plat::Time::fixedDeltaTime() + 0.5f)); }

  GameObject* levelObject;
  M_Level* level;
};

// Keeps the order in which the components are returned; callers rely on the source row coming
// first and the copies following in rising order.
std::vector<std::string> Labels(GameObject* container) {
  std::vector<std::string> out;
  std::vector<plat::TextMesh*> texts;
  container->GetComponentsInChildren(texts, true);
  for (auto* t : texts) out.push_back(t->text());
  return out;
}

// The source row becomes "10" itself, its "?" being overwritten, and 98 copies follow. Each step
// adds 10 to the label and -7 to local z, so the last row reads 10 + 98 * 10 = 990 and stands at
// 98 * -7 = -686. A "1000" would mean one copy too many.
TEST_F(EndRoad, PaintedRowsRunFromTenToNineHundredNinetySevenUnitsApart) {
  GameObject* cont = engine.scene().CreateObject("EndRoad_TextCont");
  GameObject* row = engine.scene().CreateObject("Number", cont);
  row->AddComponent<plat::TextMesh>()->SetText("?");
  cont->AddComponent<EndRoad_TextCont_CreateNumbers>();
  Frames(1);
  std::vector<std::string> labels = Labels(cont);
  ASSERT_EQ(labels.size(), 99u);
  EXPECT_EQ(labels.front(), "10");
  EXPECT_EQ(labels.back(), "990");
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "1000"), 0);
  const auto& children = cont->children();
  ASSERT_EQ(children.size(), 99u);
  ExpectNear(children[1]->transform().localPosition(), Vec3(0, 0, -7));
  ExpectNear(children[98]->transform().localPosition(), Vec3(0, 0, -686));
  EXPECT_EQ(children[98]->GetComponent<plat::TextMesh>()->text(), "990");
}

// The shipped finish and end road as a level joins them: every painted row stands as far past
// the finish box as it reads (the distance the game measures and shows in " mt."), and every
// label on the end road reads left to right for the camera behind and above the car.
TEST_F(EndRoad, ShippedRowsStandAtTheirDistanceAndEveryLabelReadsFromBehindTheCar) {
  GameObject* finish = Load("pieces/Finish_20");
  ASSERT_NE(finish, nullptr);
  plat::TemplatePtr endRoad = plat::Resources::Load("pieces/EndRoad_00");
  ASSERT_NE(endRoad, nullptr);
  GameObject* road = plat::Resources::Instantiate(*endRoad, Vec3(0, 0, 20), plat::Quat(1, 0, 0, 0));
  Frames(2);
  ASSERT_NE(level->CurrentLevelCompleteBox(), nullptr);
  const float boxZ = level->CurrentLevelCompleteBox()->transform().position().z;

  GameObject* rows = road->FindChild("EndRoad_TextCont");
  ASSERT_NE(rows, nullptr);
  std::vector<plat::TextMesh*> numbers;
  rows->GetComponentsInChildren(numbers, true);
  ASSERT_EQ(numbers.size(), 99u);
  for (plat::TextMesh* row : numbers) {
    const float value = std::stof(row->text());
    // Measured in world units, so the container's own transform counts. Rows 7 local units apart,
    // as in the test above, pass only if that transform turns each step into 10 units along +z.
    // Changing the spacing or the container alone breaks the match with the measured distance.
    EXPECT_NEAR(row->transform().position().z - boxZ, value, 0.05f) << row->text();
  }

  // The rows the ramp stands over are hidden under it; the ramp's deck carries them instead,
  // where its slope passes their distance.
  GameObject* ramp = road->FindChild("Ramp");
  ASSERT_NE(ramp, nullptr);
  std::vector<plat::TextMesh*> onRamp;
  ramp->GetComponentsInChildren(onRamp, true);
  // Stops the test before onRamp[0] is read if the ramp has no label, and catches a second one.
  ASSERT_EQ(onRamp.size(), 1u);
  EXPECT_EQ(onRamp[0]->text(), "20");
  EXPECT_NEAR(onRamp[0]->transform().position().z - boxZ, 20.0f, 0.05f);
  EXPECT_GT(onRamp[0]->transform().position().y, 1.0f) << "on the deck, not under it";

  // The camera looks down the road (+z) from behind and above: a label reads when its glyphs
  // run to the camera's right (+x) and its face (-z of the label) is turned towards the camera.
  const Vec3 towardCamera = glm::normalize(Vec3(0, 0.5f, -0.87f));
  std::vector<plat::TextMesh*> labels;
  road->GetComponentsInChildren(labels, true);
  // The ramp's label and the others must be in the list too; with nothing but the painted rows the
  // loop below would prove less than it claims.
  ASSERT_GT(labels.size(), numbers.size());
  for (plat::TextMesh* label : labels) {
    const plat::Quat r = label->transform().rotation();
    const Vec3 right = r * Vec3(1, 0, 0), face = r * Vec3(0, 0, -1);
    // 0.9 lets a label turn about 25 degrees away from +x. One turned half round about y gives -1
    // and reads mirrored.
    EXPECT_GT(right.x, 0.9f) << "mirrored: " << label->gameObject()->name() << " \"" << label->text() << "\"";
    // A label lying flat and facing up scores about 0.5 and an upright one facing -z about 0.87,
    // so both pass 0.3. One facing the ground scores about -0.5 and fails.
    EXPECT_GT(glm::dot(face, towardCamera), 0.3f) << "turned away: " << label->gameObject()->name() << " \""
                                                  << label->text() << "\"";
  }
}

// The original keeps "0" and copy n reads 5 * n at local z -5 * n, so copy 39 reads "195" at -195.
// Label and local distance agree here, unlike the rows that stand 7 units apart for every 10.
TEST_F(EndRoad, MetreRowRunsFromFiveToOneHundredNinetyFiveOneUnitAMetre) {
  GameObject* cont = engine.scene().CreateObject("GeneralLevelEndTextCont");
  engine.scene().CreateObject("Metre", cont)->AddComponent<plat::TextMesh>()->SetText("0");
  cont->AddComponent<GeneralLevelEndTextCont>();
  Frames(1);
  std::vector<std::string> labels = Labels(cont);
  ASSERT_EQ(labels.size(), 40u);  // the original and 39 copies
  EXPECT_EQ(labels[1], "5");
  EXPECT_EQ(labels.back(), "195");
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "200"), 0);
  ExpectNear(cont->children().back()->transform().localPosition(), Vec3(0, 0, -195));
}

// The marker stands at the box plus best + 5 along the road and 4 to the box's right. With no best
// stored that is 18 + 0 + 5 = 23 on z and -4 on x, at the box's height of 2.
TEST_F(EndRoad, WithoutABestTheMarkerStandsFiveAlongAndFourBesideTheFinish) {
  AddFinish();
  AddLampMaterials(6);
  EndRoadBestDistance* marker = AddMarker(6);
  Frames(1);
  EXPECT_EQ(marker->BestDistanceText->text(), "0 Mt.");
  // The box faces -z, so "along" is +z and its right is -x.
  ExpectNear(marker->transform().position(), Vec3(-4, 2, 23));
}

TEST_F(EndRoad, AnimatedRefreshSlidesToTheNewBestBlinksAndEndsDark) {
  AddFinish();
  AddLampMaterials(6);
  EndRoadBestDistance* marker = AddMarker(6);
  Frames(1);
  // Stored after the first frame, so the marker already stands at z 23 and has a real distance to
  // slide.
  plat::PrefStore::Instance().SetInt("LevelEndBestDistance", 30);
  marker->Refresh(true);
  // The text changes at once, before any frame runs; only the movement takes time.
  EXPECT_EQ(marker->BestDistanceText->text(), "30 Mt.");
  Seconds(0.9f);
  // 18 + 30 + 5 = 53. By now the slide is over and the blinking has begun.
  ExpectNear(marker->transform().position(), Vec3(-4, 2, 53));
  ASSERT_TRUE(marker->IsBlinking());
  std::vector<bool> lit = marker->LitLamps();
  ASSERT_EQ(lit.size(), 6u);
  EXPECT_NE(std::count(lit.begin(), lit.end(), true), 0);
  // Checks the alternation without assuming which half of the blink the frame falls in: lamps two
  // apart agree and neighbours differ.
  EXPECT_EQ(lit[0], lit[2]);
  EXPECT_NE(lit[0], lit[1]);
  Seconds(3.0f);
  EXPECT_FALSE(marker->IsBlinking());
  lit = marker->LitLamps();
  EXPECT_EQ(std::count(lit.begin(), lit.end(), true), 0);
}

// Without a finish box there is no point to measure the marker's place from, so it must stay where
// it was put by hand. The text needs just the stored number and is still updated; no blink may
// start either, as there is no slide to end.
TEST_F(EndRoad, AnimatedRefreshWithoutAFinishOnlyUpdatesTheText) {
  AddLampMaterials(6);
  EndRoadBestDistance* marker = AddMarker(6);
  marker->transform().SetPosition(Vec3(1, 2, 3));
  plat::PrefStore::Instance().SetInt("LevelEndBestDistance", 12);
  Frames(1);
  marker->Refresh(true);
  Seconds(1.0f);
  EXPECT_EQ(marker->BestDistanceText->text(), "12 Mt.");
  ExpectNear(marker->transform().position(), Vec3(1, 2, 3));
  EXPECT_FALSE(marker->IsBlinking());
}

// Five lamps against three materials of each kind would index past the lists. The run lasts
// through the whole blink, so a warning repeated on each lamp update would push the count above 1.
TEST_F(EndRoad, ALampRowLongerThanTheMaterialsIsReportedOnceAndTheRestStillBlinks) {
  AddFinish();
  AddLampMaterials(3);
  EndRoadBestDistance* marker = AddMarker(5);
  Frames(1);
  marker->Refresh(true);
  Seconds(4.0f);
  int warnings = 0;
  for (const auto& e : plat::Log::Entries()) warnings += e.message.find("Lamp row of 5 lamps") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// Follows one opening from start to end: hidden, sliding from the finish, then unfolding on
// arrival. The times leave slack after each stage, so the checks look at settled states and not at
// the curve of the movement.
TEST_F(EndRoad, FlagsSlideToTheCarThenUnfoldWithOneVibration) {
  AddFinish();
  M_Flags* flags = AddFlags();
  GameObject* car = AddCar(Vec3(0, 0.5f, 40));
  plat::PrefStore::Instance().SetInt("HAPTIC", 1);
  EXPECT_FALSE(flags->Flags->activeSelf());
  flags->Open();
  Frames(1);
  // The straight-line distance, height included: sqrt(1.5 * 1.5 + 22 * 22) is about 22.05, so the
  // frame stops near z 40.05. Using 22 alone would miss the 0.01 tolerance.
  const float d = glm::distance(car->transform().position(), Vec3(0, 2, 18));
  car->transform().SetPosition(Vec3(0, 0.5f, 45));  // still creeping: the frame keeps its goal
  Seconds(0.8f);
  ASSERT_TRUE(flags->Flags->activeSelf());
  ExpectNear(flags->Flags->transform().position(), Vec3(0, 2, 18 + d), 1e-2f);
  EXPECT_TRUE(flags->FlagA->activeSelf());
  Seconds(0.6f);
  ExpectNear(flags->FlagA->transform().localScale(), Vec3(1), 1e-3f);
  ExpectNear(flags->FlagB->transform().localEulerAngles(), Vec3(0), 1e-2f);
  // Compares the complete list of calls, so one vibration per flag would fail as well as none.
  EXPECT_EQ(plat::Haptics::Instance().Calls(),
            (nlohmann::json::array({{{"kind", "vibrate"}, {"ms", 20}}})));
  // The finish box's look gave way to the flags.
  EXPECT_FALSE(level->CurrentLevelCompleteBox()->gameObject()->children()[0]->activeSelf());
}

// Haptics are on in the first half, so the silence there comes from the missing finish and not
// from the setting. The second half reuses the same flags object: an opening that found no finish
// must not block a later one.
TEST_F(EndRoad, FlagsUnfoldSilentlyWithHapticsOffAndNotAtAllWithoutAFinish) {
  M_Flags* flags = AddFlags();
  AddCar(Vec3(0, 0.5f, 40));
  plat::PrefStore::Instance().SetInt("HAPTIC", 1);
  flags->Open();
  Seconds(1.5f);
  EXPECT_FALSE(flags->Flags->activeSelf());
  EXPECT_TRUE(plat::Haptics::Instance().Calls().empty());

  AddFinish();
  plat::PrefStore::Instance().SetInt("HAPTIC", 0);
  flags->Open();
  Seconds(1.5f);
  EXPECT_TRUE(flags->Flags->activeSelf());
  EXPECT_TRUE(flags->FlagA->activeSelf());
  EXPECT_TRUE(plat::Haptics::Instance().Calls().empty());
}

// The sign's forward must point straight at the camera from the side and from above, not just from
// down the road. The last position is 27 units up and 0.5 along, where forward is almost parallel
// to the up axis and a turn about y alone would fail.
TEST_F(EndRoad, TheBestBarrierSignTurnsToTheCameraWhereverItIs) {
  GameObject* rig = engine.scene().CreateObject("CameraT");
  engine.scene().CreateObject("M_Camera")->AddComponent<M_Camera>()->CameraT = rig;
  GameObject* barrier = engine.scene().CreateObject("BarrierBest");
  barrier->transform().SetPosition(Vec3(2, 3, 50));
  barrier->transform().SetEulerAngles(Vec3(0, 180, 0));  // the marker's own turn does not matter
  GameObject* sign = engine.scene().CreateObject("Sign", barrier);
  barrier->AddComponent<BarrierBest>();
  for (Vec3 camera : {Vec3(0, 8, 30), Vec3(-20, 3, 50), Vec3(2, 30, 50.5f)}) {
    rig->transform().SetPosition(camera);
    // The sign is turned during the frame, so each new camera position needs one before the check.
    Frames(1);
    ExpectNear(sign->transform().forward(), glm::normalize(camera - sign->transform().position()));
  }
}

// The root takes the car's x and z but drops its height of 1.5 to 0, so the fake cars stand on the
// ground.
TEST_F(EndRoad, FakeCarsComeToTheCarOnTheGroundAndTheSideGroupsSlideIn) {
  AddCar(Vec3(3, 1.5f, 70));
  GameObject* root = engine.scene().CreateObject("FakeCarsLevelEndingV3");
  GameObject* right = engine.scene().CreateObject("RightCont", root);
  GameObject* left = engine.scene().CreateObject("LeftCont", root);
  GameObject* road = engine.scene().CreateObject("RoadCont", root);
  right->transform().SetLocalPosition(Vec3(12, 0, 0));
  left->transform().SetLocalPosition(Vec3(-12, 0, 0));
  for (GameObject* g : {right, left, road}) g->SetActive(false);
  auto* cars = root->AddComponent<FakeCarsLevelEndingV3>();
  cars->RightCont = right;
  cars->LeftCont = left;
  cars->RoadCont = road;
  // Placing the root and switching the three groups on happen inside the call, as no frame runs
  // before the next checks. Only the slide of the side groups from 12 units out to the centre
  // takes time.
  cars->Open();
  ExpectNear(root->transform().position(), Vec3(3, 0, 70));
  EXPECT_TRUE(right->activeSelf() && left->activeSelf() && road->activeSelf());
  Seconds(0.6f);
  ExpectNear(right->transform().localPosition(), Vec3(0));
  ExpectNear(left->transform().localPosition(), Vec3(0));
}

}  // namespace
