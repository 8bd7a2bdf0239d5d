/*
 * Keeps the chosen index within the options and builds the list of choices anew each time it
 * opens. A click on the control toggles Show and Hide; a click on an item hides the list, then
 * sets the value, which rewrites the caption before listeners hear of it. The open list hangs
 * under the root canvas, not under the control, so the dropdown has to take it down itself when
 * disabled or destroyed.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/handlers.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"

namespace plat {
PLAT_REGISTER_COMPONENT(Dropdown);

// With three options, 7 becomes 2 and -1 becomes 0. With none the result is 0, which is then not a
// usable index, so callers check for empty options before reading one.
int Dropdown::Clamp(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, int(options.size()) - 1);
}

void Dropdown::Set(int v, bool notify) {
  int c = Clamp(v);
  // The comparison uses the clamped value, so asking for 7 while the last of three options is
  // chosen raises no event.
  bool changed = c != value_;
  value_ = c;
  RefreshShownValue();
  if (!changed || !notify) return;
  RaiseValueChanged(onValueChangedHandlers, onValueChanged, c);
}

void Dropdown::RefreshShownValue() {
  // The options are public and may have shrunk since the last call: a choice of 4 with two options
  // left becomes 1, without notice to listeners.
  value_ = Clamp(value_);
  if (Text* caption = captionText.get()) caption->SetText(options.empty() ? std::string() : options[value_]);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Awake() {
  Selectable::Awake();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded()) Hide();
  else Show();
}

namespace {
GameObject* MakePanel(Scene& scene, const std::string& name, GameObject* parent, Color color) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<RectTransform>();
  o->AddComponent<UiImage>()->color = color;
  return o;
}
}  // namespace

void Dropdown::Show() {
  RectTransform* own = GetComponent<RectTransform>();
  Canvas* canvas = own ? own->rootCanvas() : nullptr;
  Scene* scene = gameObject()->scene();
  if (!canvas || !scene || isExpanded()) return;

  // Over everything else on the canvas: a clear blocker that closes the list, then the items.
  GameObject* root = MakePanel(*scene, "Dropdown List", canvas->gameObject(), Color::Clear());
  root->GetComponent<RectTransform>()->Stretch();
  // The callbacks hold a Ref and check it on each click, so they do nothing once the dropdown is
  // gone.
  Ref<Dropdown> self(this);
  root->AddComponent<Button>()->onClick.Add([self] {
    if (Dropdown* d = self.get()) d->Hide();
  });
  list_ = Ref<GameObject>(root);

  // Place the items under the control, in canvas units relative to the canvas centre.
  UiRect screen = own->screenRect();
  // Screen y runs down, so y + height is the control's bottom edge, where the first item's top
  // left corner goes. Canvas y runs up, so later items subtract: at height 60, item 2 sits 120
  // units lower.
  Vec2 topLeft = canvas->ScreenToCanvasPoint({screen.x, screen.y + screen.height});
  float width = screen.width / canvas->scaleFactor();
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = MakePanel(*scene, "Item " + std::to_string(i) + ": " + options[i], root,
                                 int(i) == value_ ? Color(0.85f, 0.9f, 1, 1) : Color::White());
    auto* rt = item->GetComponent<RectTransform>();
    rt->pivot = {0, 1};
    rt->sizeDelta = {width, itemHeight};
    rt->SetAnchoredPosition(topLeft - Vec2(0, itemHeight * float(i)));
    auto* button = item->AddComponent<Button>();
    int index = int(i);
    button->onClick.Add([self, index] {
      if (Dropdown* d = self.get()) {
        // Hiding first means that listeners of the new value see the dropdown closed and may open
        // it again.
        d->Hide();
        d->SetValue(index);
      }
    });
    GameObject* label = scene->CreateObject("Item Label", item);
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetText(options[i]);
    text->fontSize = itemFontSize;
    text->color = Color::Black();
    text->alignment = TextAnchor::MiddleLeft;
    // The label covers the whole item; as a raycast target it would take the press in place of the
    // item's button.
    text->raycastTarget = false;
  }
}

void Dropdown::Hide() {
  GameObject* list = list_.get();
  // Cleared before the list is switched off, so a Hide reached from within that call finds nothing
  // left to do.
  list_.reset();
  if (!list) return;
  list->SetActive(false);  // gone for this frame's presses and drawing; destroyed at its end
  if (Scene* scene = list->scene()) scene->Destroy(list);
}

void Dropdown::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("options", options);
  f("value", value_);
  f("captionText", captionText);
  f("itemHeight", itemHeight);
  f("itemFontSize", itemFontSize);
  f("onValueChanged", onValueChangedHandlers);
}

}  // namespace plat
