/*
 * Looks for the level at the tree's root, then through M_Level.
 */
#include "flow/level_of_part.h"

#include "flow/m_level.h"
#include "flow/pieces/level.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

plat::Transform* LevelOfPart(plat::GameObject& part) {
  plat::GameObject* top = part.root();
  // A part that is its own root must not become its own parent.
  if (top != &part && top->GetComponent<Level>()) return &top->transform();
  M_Level* level = M_Level::I();
  Level* current = level ? level->CurrentLevel.get() : nullptr;
  return current ? &current->transform() : nullptr;
}
