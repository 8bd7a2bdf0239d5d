/*
 * Adds a text cover when enabled and removes one when disabled, keeping the calls paired.
 */
#include "flow/world_label_cover.h"

#include "platform/render/text_mesh.h"

PLAT_REGISTER_COMPONENT(WorldLabelCover);

void WorldLabelCover::OnEnable() { plat::TextMesh::AddCover(); }

void WorldLabelCover::OnDisable() { plat::TextMesh::RemoveCover(); }
