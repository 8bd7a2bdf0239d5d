#pragma once
// Where in a camera's viewport the sky looks up. The sky program colours a pixel by its view
// direction, and every direction level or pointing down gets the horizon colour; so a camera
// with a sky clears to that colour and draws the sky program only over the part of its view
// that looks up: none of it when the camera looks down on the road, as the game's does most of
// the time (on software GL the sky triangle cost its full screen of pixels even where the world
// hid it all). GL-free.
#include "platform/math/types.h"
#include "platform/render/screen_presentation.h"

namespace plat {

// `inverseViewProjection`: the inverse of the camera's projection times its view without the
// translation, as the sky program gets it; `viewport` in framebuffer pixels. False when no pixel
// of the viewport looks up; otherwise `rect` holds every one that does (a pixel to spare round
// it), inside the viewport. A matrix that gives no finite direction gets the whole viewport.
bool SkyAboveHorizon(const Mat4& inverseViewProjection, const PixelRect& viewport, PixelRect& rect);

// How far up the view direction through a point of the viewport looks (normalised device
// coordinates, -1 to 1): the sky program's direction before it is normalised, so only the sign
// and the ratio to the other components mean anything.
float SkyUpAt(const Mat4& inverseViewProjection, Vec2 ndc);

}  // namespace plat
