#pragma once
// The meshes and sounds a template names are made while the template loads (on the loader's
// thread when loading in the background), so the frame that builds its objects only looks them
// up. What they are made of does not depend on when they are made, so this changes no run.
namespace plat {

// Adds the preparers to the template loader; once is enough, more calls do nothing.
void InstallAssetPreparers();

}  // namespace plat
