/*
 * Switches the renderers of the object's tree with the cover state in each late update.
 */
#include "flow/hide_under_cover.h"

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

PLAT_REGISTER_COMPONENT(HideUnderCover);

void HideUnderCover::LateUpdate() {
  const bool covered = plat::TextMesh::Covered();
  // hidden_ is still true just after uncovering, so one last pass re-enables them.
  if (!covered && !hidden_) return;
  renderers_.clear();
  gameObject()->GetComponentsInChildren(renderers_, true);
  for (plat::Renderer* r : renderers_) r->SetEnabled(!covered);
  hidden_ = covered;
}
