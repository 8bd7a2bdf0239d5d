#pragma once
// Where a part that comes off a car (a wheel, a door, a bumper) goes: it stays in the level it
// came from, so it goes when that level goes.
namespace plat {
class GameObject;
class Transform;
}  // namespace plat

// The level at the top of the part's tree, else the level M_Level holds, else null (the scene's
// root). The tree comes first: a retry clears M_Level's level before the old one is destroyed,
// and a part let go in between would leave the old level for the root and outlive it for the
// rest of the game.
plat::Transform* LevelOfPart(plat::GameObject& part);
