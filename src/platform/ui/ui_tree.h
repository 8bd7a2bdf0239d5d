#pragma once
// Walks every active interface object in draw order: root canvases by sorting order (then scene
// order), each tree depth first with children in sibling order. Laying out happens on the way
// down, so the visitor sees every rectangle already resolved against its parent.
#include <functional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace plat {

class Canvas;
class Scene;

class UiTree {
 public:
  using Visitor = std::function<void(GameObject*, const UiDrawContext&)>;
  // The root canvases to draw, in order.
  static void RootCanvases(const Scene& scene, std::vector<Canvas*>& out);
  static void Walk(const Scene& scene, const Visitor& visit);

 private:
  static void Visit(GameObject* o, const UiDrawContext& parent, const LocalRect& parentRect, const Visitor& visit);
};

}  // namespace plat
