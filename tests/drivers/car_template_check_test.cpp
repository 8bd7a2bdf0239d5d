// Car templates that cannot be driven are named and refused; every shipped car passes.
#include <gtest/gtest.h>

#include <cstdio>

#include "drivers/car_template_check.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"

namespace {
using Json = nlohmann::json;

// A small car that passes the check, with its renderer two levels down. Order matters, because the
// bad cases remove things by index: component 0 is the body, component 1 the controller, and child
// 1 the COM marker.
Json GoodCar() {
  return Json::parse(R"({
    "name": "Car_T",
    "components": [{"type": "Rigidbody", "mass": 1000}, {"type": "CarController", "COM": "COM"}],
    "children": [
      {"name": "Body", "children": [{"name": "Lower", "components": [{"type": "MeshRenderer"}]}]},
      {"name": "COM"}
    ]})");
}

// One way to spoil a good car. The function is a plain pointer, so the lambdas given for it can't
// capture anything.
struct BadCase {
  const char* name;
  void (*spoil)(Json&);
  const char* expected;  // part of the message
};

class CarTemplateCheck : public ::testing::TestWithParam<BadCase> {};

TEST_P(CarTemplateCheck, NamesTheTemplateAndTheProblem) {
  // GoodCar() parses a new tree for each case, so one case's damage never reaches another.
  plat::Template t{"cars/Car_T", GoodCar()};
  GetParam().spoil(t.root);
  std::string problem = CarTemplateProblem(t);
  EXPECT_NE(problem.find("cars/Car_T"), std::string::npos) << problem;
  EXPECT_NE(problem.find(GetParam().expected), std::string::npos) << problem;
  // Emptied first, so the error found at the end of the log comes from this check.
  plat::Log::ClearEntries();
  EXPECT_FALSE(CheckCarTemplate(t));
  ASSERT_FALSE(plat::Log::Entries().empty());
  EXPECT_EQ(plat::Log::Entries().back().level, plat::LogLevel::Error);
}

// COM is covered twice: once with the field gone from the controller, once with the field kept but
// no child at the path it names. The last line names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Spoiled, CarTemplateCheck,
    ::testing::Values(
        BadCase{"NoBody", [](Json& r) { r["components"].erase(0); }, "physics body"},
        BadCase{"NoCar", [](Json& r) { r["components"].erase(1); }, "CarController"},
        BadCase{"NoRenderer", [](Json& r) { r["children"][0]["children"][0]["components"] = Json::array(); },
                "renderer"},
        BadCase{"NoComField", [](Json& r) { r["components"][1].erase("COM"); }, "COM"},
        BadCase{"NoComMarker", [](Json& r) { r["children"].erase(1); }, "COM marker at \"COM\""},
        BadCase{"NotAnObject", [](Json& r) { r = Json::array(); }, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarTemplateCheck, AcceptsAUsableCar) {
  plat::Template t{"cars/Car_T", GoodCar()};
  // An empty string is how CarTemplateProblem() reports that nothing is wrong.
  EXPECT_EQ(CarTemplateProblem(t), "");
  EXPECT_TRUE(CheckCarTemplate(t));
}

TEST(CarTemplateCheck, EveryShippedCarPasses) {
  plat::Resources::SetContentDir(PLIMTOR_CONTENT_DIR);
  // Covers Car_00 to Car_21, the number padded to two digits as in the template paths.
  for (int i = 0; i < 22; ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "cars/Car_%02d", i);
    plat::TemplatePtr t = plat::Resources::Load(path);
    // Stops the test if a template is missing, since the next line dereferences it.
    ASSERT_TRUE(t) << path;
    EXPECT_EQ(CarTemplateProblem(*t), "") << path;
  }
}

}  // namespace
