#pragma once
// A horizontal row of pages seen through this object's rectangle, one page at a time. The
// player drags the row; on release it snaps to the nearest page, or to the next page in the
// direction of a quick swipe. Each page may have a small page toggle: the toggle of the target
// page is on (set silently), and turning a toggle on sends the view to its page. GoToPage sends
// it from code. Every choice of target page raises onPageSelected (and calls the named
// handlers with the page index).
//
// The pages are the active children of `content`; the view lays them out side by side, each
// as wide and tall as the view. Snapping runs on unscaled time.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace plat {

class ScrollSnap : public Component, public UiPointerHandler, public UiDragHandler {
  PLAT_COMPONENT(ScrollSnap)
 public:
  Ref<RectTransform> content;
  std::vector<Ref<Toggle>> pageToggles;
  int startingPage = 0;
  float snapSpeed = 12;           // 1/s: how fast the row closes on its target
  float swipeVelocity = 800;      // canvas units per second that count as a swipe
  float edgeResistance = 0.35f;   // fraction of a drag past the first or last page that shows
  std::vector<std::string> onPageSelectedHandlers;
  Event<int> onPageSelected;

  int pageCount() const;
  int targetPage() const { return target_; }
  // The page nearest to where the row is now.
  int currentPage() const;
  float pageWidth() const;
  bool isDragging() const { return dragging_; }
  // The row's offset: 0 shows page 0, -pageWidth page 1, ...
  float position() const;

  // Scrolls to a page (clamped into range) and raises onPageSelected.
  void GoToPage(int page);
  // Jumps there at once.
  void JumpToPage(int page);
  // The page a release at this offset and velocity (canvas units, units per second) picks.
  int PageForRelease(float offset, float velocity, int pageAtDragStart) const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& f) override;

 private:
  void Select(int page);
  void LayoutPages();
  void SetPosition(float x);
  float Clamp(float x) const;
  float canvasScale() const;
  void BindToggles();
  void UnbindToggles();

  int target_ = 0;
  bool dragging_ = false;
  float dragStartPosition_ = 0;
  int dragStartPage_ = 0;
  float velocity_ = 0;
  float lastPosition_ = 0;
  std::vector<std::pair<Ref<Toggle>, ListenerId>> toggleListeners_;
};

}  // namespace plat
