/*
 * Keeps one shared list of panels and runs them through the overlay's own ImGui context. Frame
 * copies the game's input into ImGui, calls the panels' callbacks, then appends the resulting
 * triangles to the interface draw list. An ImGui context that was current before is put back
 * afterwards. Whether ImGui wants the mouse is remembered from the latest frame, and the pointer
 * blocker answers with that.
 */
#include "platform/ui/debug_overlay.h"

#include <map>

#include <imgui.h>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace plat {
namespace {
struct Panel {
  std::string title;
  DebugPanels::Draw draw;
};
std::map<int, Panel>& Panels() {
  static std::map<int, Panel> panels;
  return panels;
}
int g_nextPanel = 0;

struct KeyPair {
  int imgui;
  Key key;
};
const KeyPair kImGuiKeys[] = {
    {ImGuiKey_Tab, Key::Tab},           {ImGuiKey_LeftArrow, Key::LeftArrow},
    {ImGuiKey_RightArrow, Key::RightArrow}, {ImGuiKey_UpArrow, Key::UpArrow},
    {ImGuiKey_DownArrow, Key::DownArrow},   {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Backspace, Key::Backspace},   {ImGuiKey_Enter, Key::Return},
    {ImGuiKey_Escape, Key::Escape},         {ImGuiKey_Space, Key::Space},
};
}  // namespace

int DebugPanels::Register(std::string title, Draw draw) {
  // Ids start at 1 and are not reused. The map is ordered by id, so panels draw in the order they
  // were registered.
  int id = ++g_nextPanel;
  Panels()[id] = {std::move(title), std::move(draw)};
  return id;
}

void DebugPanels::Unregister(int id) { Panels().erase(id); }

int DebugPanels::count() { return int(Panels().size()); }

void DebugPanels::DrawAll() {
  auto copy = Panels();  // a panel may register or remove panels
  // A panel that an earlier callback removed is still drawn this once, and one added meanwhile
  // waits for the next frame.
  for (auto& [id, panel] : copy) {
    if (ImGui::Begin(panel.title.c_str())) {
      if (panel.draw) panel.draw();
    }
    // ImGui needs End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
  }
}

DebugOverlay::DebugOverlay() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no files written behind the game's back
  io.LogFilename = nullptr;
  // ImGui finds these keys by looking up KeyMap and using the result as an index into KeysDown, so
  // Frame must fill KeysDown by the same plat::Key value.
  for (const auto& k : kImGuiKeys) io.KeyMap[k.imgui] = int(k.key);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  fontAtlas_.Resize(w, h);
  std::copy(pixels, pixels + size_t(w) * h * 4, fontAtlas_.pixels.begin());
  fontAtlas_.MarkChanged();
  // The texture id is the address of fontAtlas_, which AppendDrawData casts back to an Image. It
  // holds for the overlay's whole life because the overlay can be neither copied nor assigned.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(&fontAtlas_));
  ImGui::SetCurrentContext(previous ? previous : context_);
}

DebugOverlay::~DebugOverlay() {
  if (UiEventSystem::Instance().pointerBlocker) UiEventSystem::Instance().pointerBlocker = nullptr;
  ImGui::DestroyContext(context_);
}

void DebugOverlay::InstallPointerBlocker() {
  UiEventSystem::Instance().pointerBlocker = [this](Vec2) { return WantsPointer(); };
}

void DebugOverlay::Frame(float dt, UiDrawList& list) {
  if (!visible || DebugPanels::count() == 0) {
    // If the last panel goes while the overlay stays visible, a stale true here would keep presses
    // from the game.
    wantsPointer_ = false;
    return;
  }
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(Screen::width()), float(Screen::height()));
  // ImGui requires a time step above zero, so a zero or negative one becomes 1/60 s.
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60;
  Vec2 mouse = Input::mousePosition();
  io.MousePos = ImVec2(mouse.x, mouse.y);
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = Input::GetMouseButton(b);
  io.MouseWheel = Input::mouseScrollDelta().y;
  for (const auto& k : kImGuiKeys) io.KeysDown[int(k.key)] = Input::GetKey(k.key);
  io.KeyCtrl = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
  io.KeyShift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());

  ImGui::NewFrame();
  DebugPanels::DrawAll();
  ImGui::Render();
  wantsPointer_ = io.WantCaptureMouse;
  AppendDrawData(list);
  ImGui::SetCurrentContext(previous && previous != context_ ? previous : context_);
}

void DebugOverlay::AppendDrawData(UiDrawList& list) {
  ImDrawData* data = ImGui::GetDrawData();
  if (!data) return;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* cmds = data->CmdLists[n];
    // ImGui numbers the vertices of each command list from 0, while the draw list shares one
    // vertex array. With 100 vertices already there, index 3 must become 103.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    for (const ImDrawVert& v : cmds->VtxBuffer) {
      ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
      list.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, {c.x, c.y, c.z, c.w}});
    }
    for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      // ImGui's clip rectangle holds two corners, the scissor a corner and a size: (10, 20, 110,
      // 70) becomes x 10, y 20, width 100, height 50.
      UiRect scissor{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y};
      const Image* texture = reinterpret_cast<const Image*>(cmd.TextureId);
      UiBatch& batch = list.BatchFor(texture, true, scissor);
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        list.indices.push_back(base + cmd.VtxOffset + cmds->IdxBuffer[int(cmd.IdxOffset + i)]);
      }
      batch.indexCount += cmd.ElemCount;
    }
  }
}

}  // namespace plat
