/*
 * Builds a fixed sample scene and can run it in a window for a set number of frames to produce a
 * PNG. BuildDemoScene adds the objects to the scene it is given and also overwrites the global
 * ambient light and atmosphere in RenderSettings. RunDemoScreenshot opens the window, creates the
 * engine and renderer, builds the scene, requests the picture and then steps the frames. The
 * renderer and engine live in an inner block so that they are gone before the window closes.
 */
#include "platform/render/demo_scene.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_generators.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/text_mesh.h"
#include "platform/render/window.h"

namespace plat {

namespace {

// Takes over the caller's mesh and material pointers; pass copies to share one mesh or material
// between several shapes. The object is returned so that the caller can adjust its components.
GameObject* Shape(Scene& scene, const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position,
                  Vec3 euler = Vec3(0)) {
  GameObject* o = scene.CreateObject(name);
  o->transform().SetPosition(position);
  o->transform().SetEulerAngles(euler);
  o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

}  // namespace

void BuildDemoScene(Scene& scene, const DemoSceneOptions& options) {
  RenderSettings::ambientLight() = Color(0.35f, 0.38f, 0.45f, 1);

  GameObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->backgroundColor = Color(0.55f, 0.72f, 0.92f, 1);
  cam->transform().SetPosition({0, 6, -12});
  // LookAt turns the camera from where it stands, so the position has to be set first.
  cam->transform().LookAt({0, 1, 2});

  GameObject* sun = scene.CreateObject("Sun");
  Light* light = sun->AddComponent<Light>();
  light->intensity = 1.0f;
  light->color = Color(1.0f, 0.96f, 0.88f, 1);
  sun->transform().SetEulerAngles({50, -30, 0});

  auto ground = std::make_shared<Material>("Ground", Color(0.55f, 0.75f, 0.45f, 1));
  auto red = std::make_shared<Material>("Red", Color(0.9f, 0.2f, 0.15f, 1));
  auto blue = std::make_shared<Material>("Blue", Color(0.2f, 0.4f, 0.95f, 1));
  auto yellow = std::make_shared<Material>("Yellow", Color(0.95f, 0.8f, 0.2f, 1));
  auto grey = std::make_shared<Material>("Grey", Color(0.7f, 0.7f, 0.72f, 1));

  // The ground only receives: a plane under everything never shades anything.
  Shape(scene, "Ground", meshgen::Plane({60, 60}), ground, {0, 0, 0})->GetComponent<MeshRenderer>()->castShadows = false;
  if (options.denseBox) {
    MeshPtr dense = meshgen::RoundedBox(Vec3(2), 12, 0.05f, 2);  // its own mesh: generators share none
    // This has to come before the next statement, which moves the mesh pointer away.
    if (options.denseBoxCastsEveryCell) dense->SetShadowTriangles({});
    Shape(scene, "Box", std::move(dense), red, {2.0f, 1, -5}, {0, 25, 0});
  } else {
    Shape(scene, "Box", meshgen::Box(Vec3(2)), red, {-3, 1, 0}, {0, 25, 0});
  }
  Shape(scene, "Cylinder", meshgen::Cylinder(0.8f, 2.5f, 32), blue, {0.5f, 1.25f, 1.5f});
  Shape(scene, "Sphere", meshgen::Sphere(1.1f, 32, 20), yellow, {3.5f, 1.1f, -0.5f});
  Shape(scene, "Ramp", meshgen::Ramp({3, 1.2f, 4}), grey, {-1.0f, 0.6f, 5.5f});

  if (options.extraObjects > 0) {
    // The extras share these three meshes and the scene's materials, so that the draw queue can
    // gather equal ones into instanced runs.
    const MeshPtr shapes[3] = {meshgen::Box(Vec3(0.8f)), meshgen::Cylinder(0.4f, 1.0f, 16),
                               meshgen::Sphere(0.45f, 16, 12)};
    const MaterialPtr paints[3] = {red, blue, yellow};
    const int side = 20;
    for (int i = 0; i < options.extraObjects; ++i) {
      // Rows of 20, two units apart. The shape changes with each step and the paint after every
      // three, giving nine combinations. For i = 45: gx = 5 and gz = 2, so x = -9 and z = 12, a
      // red box turned by 765 % 360 = 45 degrees.
      const int gx = i % side, gz = i / side;
      const Vec3 p(-19.0f + gx * 2.0f, 0.5f, 8.0f + gz * 2.0f);
      Shape(scene, "Extra", shapes[i % 3], paints[(i / 3) % 3], p, {0, float(i * 17 % 360), 0});
    }
  }

  if (options.text) {
    GameObject* label = scene.CreateObject("Label");
    TextMesh* text = label->AddComponent<TextMesh>();
    text->SetText("Plimtor! 日本語");
    text->characterSize = 0.8f;
    text->color = Color(1, 1, 1, 1);
    label->transform().SetPosition({0, 4.3f, 2});
    label->transform().SetEulerAngles({20, 0, 0});
  }

  AtmosphereSettings& a = RenderSettings::atmosphere();
  // The atmosphere is global, so it is reset even when the option is off; otherwise settings from
  // an earlier scene would stay in force.
  a = AtmosphereSettings{};
  if (options.atmosphere) {
    a.sky = true;
    a.fog = true;
    a.fogStart = 45;
    a.fogEnd = 170;
    a.skyLight = Color(0.86f, 0.96f, 1.12f, 1);
    a.groundLight = Color(0.78f, 0.84f, 0.66f, 1);
    a.saturation = 1.12f;
    a.contrast = 1.04f;
    a.tint = Color(1.02f, 1.0f, 0.97f, 1);
  }

  if (options.particles) {
    GameObject* fx = scene.CreateObject("Sparks");
    fx->transform().SetPosition({3.5f, 2.4f, -0.5f});
    fx->transform().SetEulerAngles({-90, 0, 0});  // forward points up
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->startSpeed = 2.5f;
    ps->startLifetime = 1.2f;
    ps->startSize = 0.35f;
    ps->startColor = Color(1, 0.6f, 0.2f, 1);
    ps->emissionRate = 40;
    ps->gravityModifier = 0.2f;
    // A starting burst, because 40 particles a second is less than one per 1/60 s frame and a run
    // of a few frames would show hardly any.
    ps->Emit(30);
  }
}

int RunDemoScreenshot(const std::string& pngPath, int width, int height, int frames, float resolutionScale,
                      const DemoSceneOptions& options) {
  Window window;
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  if (!window.Open(settings)) return 1;
  // The drawable size is read from the open window, so this follows Open. A scale of 0.5 on a
  // drawable 1280 wide sets the screen width to 640.
  if (resolutionScale != 1.0f)
    Screen::SetSize(int(window.drawableWidth() * resolutionScale), int(window.drawableHeight() * resolutionScale));
  int result = 0;
  {
    Time::Reset();
    Engine engine;
    RenderSystem renderer(&window);
    if (!renderer.drawing()) return 1;
    engine.AddSystem(&renderer, RenderSystem::kSystemOrder);
    BuildDemoScene(engine.scene(), options);
    // Turns a frame number into seconds at the same 1/60 step the loop uses: 3 frames with no
    // screenshotFrame set gives 2 / 60, about 0.033 s.
    renderer.RequestScreenshot(pngPath, (options.screenshotFrame >= 0 ? options.screenshotFrame : frames - 1) / 60.0);
    std::error_code ec;
    // An old picture at this path would satisfy the exists check after the loop and hide a failed
    // write. The error code overload keeps a failed removal from throwing.
    std::filesystem::remove(pngPath, ec);
    for (int i = 0; i < frames; ++i) {
      if (options.beforeFrame) options.beforeFrame(i);
      // The fixed step makes simulated time depend on the frame count, not on how long drawing
      // takes.
      engine.Frame(1.0f / 60.0f);
    }
    if (options.afterFrames) options.afterFrames();
    if (!std::filesystem::exists(pngPath)) result = 2;
    // Read before Shutdown, while the renderer is still running.
    if (options.unwarmedDraws) *options.unwarmedDraws = renderer.UnwarmedDraws();
    renderer.Shutdown();
  }
  window.Close();
  return result;
}

}  // namespace plat
