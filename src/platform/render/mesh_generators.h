#pragma once
// Meshes built from a few parameters, as templates describe them. Every generator centres the
// shape's bounds on the origin, gives each flat face its own vertices (hard edges) and winds
// triangles so that cross(b - a, c - a) points out of the solid.
#include <nlohmann/json.hpp>

#include "platform/render/mesh.h"

namespace plat::meshgen {

MeshPtr Box(const Vec3& size = Vec3(1));
// A box whose every face is a grid of segments x segments quads (for deformable bodies).
MeshPtr SubdividedBox(const Vec3& size, int segments);
// A dense box with rounded edges (`bevel` grid lines in each rounded band, `segments` across
// each flat face) whose top narrows: taper (x, front, back) is the share taken off the top's
// half width and its front (+z) and back (-z) half lengths, growing linearly from the widest ring above the lower bevel to the top.
// Normals are smooth over the bevels. Car bodies use it: dense enough to dent.
MeshPtr RoundedBox(const Vec3& size, int segments, float radius, int bevel, const Vec3& taper = Vec3(0));
// A car body panel: a box whose faces are grids of square-ish cells about `cell` units wide, so
// a dent anywhere on it moves enough vertices to read as a dent.
MeshPtr BodyPanel(const Vec3& size, float cell);
// Axis along y.
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// In the xz plane, facing +y.
MeshPtr Plane(const Vec2& size = Vec2(10), int segmentsX = 1, int segmentsZ = 1);
// A wedge: flat bottom, vertical back face at +z, the slope rising from the front-bottom edge
// (-z) to the back-top edge (+z).
MeshPtr Ramp(const Vec3& size = Vec3(1));
// A band bent round a circle, for the road through a turn: `inner` and `outer` radii about the
// origin (the turn's centre, not the bounds' centre), swept from +x towards +z by `angle`
// degrees in `segments` steps. Flat and facing +y when `height` is 0; otherwise a solid band from
// -height/2 to height/2 (a kerb). The top's u runs 0 at `inner` to 1 at `outer` (across the road,
// as the lane texture expects), v from 0 to 1 along the sweep; the walls keep v along the sweep.
MeshPtr Arc(float inner, float outer, float angle, int segments, float height = 0.0f);
// A unit quad in the xy plane facing -z (towards a camera looking along +z); sprites use it.
MeshPtr Quad(const Vec2& size = Vec2(1));

// From a template's description, e.g. {"shape": "box", "size": [2, 1, 4]} or
// {"shape": "cylinder", "radius": 0.4, "height": 0.3, "segments": 20} or
// {"shape": "arc", "inner": 6, "outer": 12, "angle": 90, "segments": 16, "height": 0}. Identical descriptions
// share one mesh (so they batch); null with a warning for an unknown shape.
MeshPtr FromShape(const nlohmann::json& shape);
// Generates the mesh of a description into FromShape's cache ahead of its first use, so the
// frame that builds an object does not pay for it. Safe on any thread; a description of no
// known shape is left alone (FromShape reports it when the object is built).
void Prepare(const nlohmann::json& shape);

}  // namespace plat::meshgen
