#!/usr/bin/env python3
"""Writes the road piece templates, the level catalogue and the placeholder car templates.

Every road piece is laid out in its own frame: the origin is the middle of the road where the
piece begins, on the driving surface (y = 0), and the road runs along +z. A "Connector" child
marks where the next piece begins (position and heading). Levels chain pieces connector to
connector, so the generator keeps each piece's connector here and places the next piece on it.

Conventions the game code relies on:
- A piece's root carries the Road component and its road colliders (layer "Road"), so the
  driver's ground ray finds the Road on the object it hits. Children: "Surface" (drawing),
  "Connector", optional "FakeConnector" (where a continued car stands), "WayPoints" with
  "WayPoint_NN" markers (WayPoint component) along the centre line, half a unit above the
  surface, "CameraTarget" trigger volumes (tag "CameraTarget", layer "Trigger"), and on
  obstacle pieces an "ObstacleCont" whose children are the obstacles.
- A level's root has the Level component; its child "Roads" carries the WaypointCircuit
  (open, points given by the level: every WayPoint under it in hierarchy order) and holds the
  pieces "Road_NN" in driving order. The last piece is "EndRoadSlot", an empty marker where
  level creation puts the end road ("pieces/EndRoad_00") on the finish piece's connector.
- The finish piece carries "LevelCompleteBox" (tag of the same name, trigger, facing back
  down the road). Optional "Water" (LevelWater, layer "Water") lies 1.6 below the road.
- Trigger volumes are on layer "Trigger"; the car is on "Vehicle".

Run from anywhere:  python3 scripts/make_levels.py [--content DIR]   (DIR defaults to content/)
"""
import json
import math
import os
import random
import sys

import obstacles

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
if "--content" in sys.argv:
    # The content test writes into a temporary folder and compares it with the committed one.
    CONTENT = sys.argv[sys.argv.index("--content") + 1]

ROAD_WIDTH = 6.0
SLAB_THICKNESS = 1.0
TURN_RADIUS = 9.0       # of the centre line
WAYPOINT_HEIGHT = 0.5   # above the driving surface
WAYPOINT_SPACING = 5.0
CAR_COUNT = 22
END_ROAD_LENGTH = 300.0
END_ROAD_WIDTH = 10.0

MATERIALS = {
    "Road": {"name": "Road", "color": "#5a5f66"},
    "RoadTurn": {"name": "RoadTurn", "color": "#62676e"},
    "RoadObstacle": {"name": "RoadObstacle", "color": "#6e5f5a"},
    "Kerb": {"name": "Kerb", "color": "#d8d8d8"},
    "Ramp": {"name": "Ramp", "color": "#ffffff",
             "texture": {"pattern": "stripes", "color": "#ffc93c", "line": "#2b2d42", "cells": 2, "size": 16},
             "textureScale": [1, 3]},
    "Finish": {"name": "Finish", "color": [1.0, 1.0, 1.0, 0.12], "transparent": True},
    "FinishPost": {"name": "FinishPost", "color": "#f2f2f2"},
    "Water": {"name": "Water", "color": [1, 1, 1, 0.9], "transparent": True,
              "texture": {"pattern": "water", "color": "#1f78c8", "line": "#5fb4ec", "size": 128},
              "textureScale": [30, 60]},
    "Marker": {"name": "Marker", "color": "#ffd21e"},
    "Decoration": {"name": "Decoration", "color": "#3c8a3c"},
    "Grass": {"name": "Grass", "color": "#79c95b"},
    "DistanceRow": {"name": "DistanceRow", "color": "#ffb703"},
    "BestMarker": {"name": "BestMarker", "color": "#f4f4f4"},
    "LampOff": {"name": "LampOff", "color": "#5a4a1a"},
    "Earth": {"name": "Earth", "color": "#7a5a3e"},
}

# --- the look of the road -----------------------------------------------------------------------
ASPHALT = "#4b505c"
LANE_TILE = 6.0   # metres of road per repeat of the lane texture (one dash and one gap)
KERB_WIDTH = 0.45
KERB_HEIGHT = 0.05
KERB_BLOCK = 1.0  # metres per red or white block
KERB_STRIPES = {"pattern": "stripes", "color": "#e84545", "line": "#ffffff", "cells": 2, "size": 16}


def road_material(name, pattern, length, width=ROAD_WIDTH, colour=ASPHALT, tile=LANE_TILE):
    """A textured surface whose texture repeats every `tile` metres along the road."""
    texture = {"pattern": pattern, "color": colour, "grain": 0.07 if pattern != "gravel" else 0.12}
    if pattern == "lanes":
        texture["line"] = "#f4f4f4"
    scale = [1, r4(length / tile)] if pattern == "lanes" else [r4(width / tile), r4(length / tile)]
    return {"name": "%s_%g" % (name, length), "color": "#ffffff", "texture": texture, "textureScale": scale}


def top_surface(name, width, length, z_mid, material, x_mid=0.0):
    """The drawn driving surface: a plane just above the slab, so the slab's sides stay earth.
    It casts no shadow: the slab's top under it casts the same one, and in the shadow map each
    would cover the piece's whole area."""
    return {"name": name, "position": vec(x_mid, 0.005, z_mid),
            "components": [{"type": "MeshFilter", "mesh": {"shape": "plane", "size": vec(width, length)}},
                           {"type": "MeshRenderer", "castShadows": False, "materials": [material]}]}


def kerbs(z_from, z_to, width=ROAD_WIDTH):
    """Red and white kerb strips along both edges (drawn only: the car never feels them)."""
    length = z_to - z_from
    material = {"name": "Kerb_%g" % length, "color": "#ffffff", "texture": KERB_STRIPES,
                "textureScale": [1, r4(length / (2 * KERB_BLOCK))]}
    out = []
    for side, label in ((-1, "L"), (1, "R")):
        out.append({"name": "Kerb" + label,
                    "position": vec(side * (width / 2 - KERB_WIDTH / 2), KERB_HEIGHT / 2, z_from + length / 2),
                    "components": [{"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(KERB_WIDTH, KERB_HEIGHT, length)}},
                                   {"type": "MeshRenderer", "materials": [material]}]})
    return out


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r4(x) for x in xs]


def visual(name, size, position, material, rotation=None):
    node = {
        "name": name,
        "position": vec(*position),
        "components": [
            {"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(*size)}},
            {"type": "MeshRenderer", "materials": [MATERIALS[material]]},
        ],
    }
    if rotation is not None:
        node["rotation"] = vec(*rotation)
    return node


def slab_collider(center, size):
    return {"type": "BoxCollider", "center": vec(*center), "size": vec(*size)}


def trigger_volume(name, tag, position, size, extra_components=(), rotation=None):
    node = {
        "name": name,
        "tag": tag,
        "layer": "Trigger",
        "position": vec(*position),
        "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, r4(size[1] / 2), 0],
                        "size": vec(*size)}] + list(extra_components),
    }
    if rotation is not None:
        node["rotation"] = vec(*rotation)
    return node


def waypoints(points):
    return {
        "name": "WayPoints",
        "children": [{"name": "WayPoint_%02d" % i, "position": vec(x, WAYPOINT_HEIGHT, z),
                      "components": [{"type": "WayPoint"}]} for i, (x, z) in enumerate(points)],
    }


def straight_points(z_from, z_to):
    # Mid-interval points: none sits on a joint between two pieces.
    count = max(1, int(math.ceil((z_to - z_from) / WAYPOINT_SPACING)))
    return [(0.0, z_from + (z_to - z_from) * (i + 0.5) / count) for i in range(count)]


# The screen the framings are tuned for: portrait phone, vertical field of view in degrees.
SCREEN_ASPECT = 1080.0 / 1920.0


def framing(pitch, yaw, depth, screen_y, fov=60.0, time=0.5):
    """CameraTarget fields that frame the car from `depth` units along the view, with the car at
    height `screen_y` (0 bottom, 1 top) in the middle of a portrait screen.

    The framing camera backs away from a single target by (left + right) / 2 / tan(half
    horizontal fov) and shifts the view centre by (up - down) / 2, so the side paddings set the
    distance and the difference of up and down the car's height on screen. Up plus down stays
    below what the horizontal extent already needs, so the sides decide the distance."""
    tan_v = math.tan(math.radians(fov) / 2)
    tan_h = tan_v * SCREEN_ASPECT
    side = depth * tan_h
    difference = (0.5 - screen_y) * 4 * depth * tan_v
    total = max(abs(difference), 2 * depth * tan_v * 0.6)
    return {"Pitch": r4(pitch), "Yaw": r4(yaw), "Roll": 0.0,
            "PaddingLeft": r4(side), "PaddingRight": r4(side),
            "PaddingUp": r4((total + difference) / 2), "PaddingDown": r4((total - difference) / 2),
            "fieldOfVieww": r4(fov), "AnimationTime": r4(time)}


# The framing of each kind of stretch, yaw relative to the piece.
VIEW_BEGIN = framing(pitch=35, yaw=0, depth=13, screen_y=0.35)
VIEW_STRAIGHT = framing(pitch=40, yaw=0, depth=14, screen_y=0.35)
VIEW_OBSTACLE = framing(pitch=45, yaw=15, depth=15, screen_y=0.38)
VIEW_RAMP = framing(pitch=32, yaw=25, depth=16, screen_y=0.4)
VIEW_FINISH = framing(pitch=35, yaw=0, depth=14, screen_y=0.35)
VIEW_END_ROAD = framing(pitch=30, yaw=0, depth=15, screen_y=0.35, time=0.8)


def view_turn(direction):
    # Look toward where the turn leads.
    return framing(pitch=45, yaw=35 * direction, depth=14, screen_y=0.42)


def camera_target(z, view, width=ROAD_WIDTH):
    # Where the car enters a stretch the framing changes for.
    return trigger_volume("CameraTarget", "CameraTarget", (0, 0, z), (width, 4, 1),
                          [dict({"type": "CameraTarget"}, **view)])


def begin_road_camera_target():
    # Level creation puts this where a continued or repaired car starts, under that road piece:
    # the car stands inside it, so the first physics step frames it along the piece.
    return trigger_volume("CameraTarget00_BeginRoad", "CameraTarget", (0, 0, 0), (ROAD_WIDTH, 4, 6),
                          [dict({"type": "CameraTarget"}, **VIEW_BEGIN)])


def connector(x, z, yaw):
    return {"name": "Connector", "position": vec(x, 0, z), "rotation": vec(0, yaw, 0)}


# The default surface (the ground detection's record) is asphalt; obstacle pieces are gravel,
# with a little less grip and their own tyre sounds.
GRAVEL = {"type": "ObjectGroundEntity",
          "GroundConfig": {"Caption": "Gravel", "WheelStiffness": 0.85, "SpeedDependent": True,
                           "IdleAudioClip": "tyre_roll_dirt", "SlipAudioClip": "tyre_skid_dirt"}}


def road_root(name, colliders, is_turn=False, is_obstacle=False, children=()):
    surface = [GRAVEL] if is_obstacle else []
    return {
        "name": name,
        "layer": "Road",
        "components": [{"type": "Road", "isTurn": is_turn, "isObstacleRoad": is_obstacle}] + colliders + surface,
        "children": list(children),
    }


SLAB_SEGMENT = 25.0  # ray casts stay exact on boxes of moderate proportions


def straight_slab(z_from, z_to, material, width=ROAD_WIDTH):
    """Colliders for a straight run (long runs in segments) and one surface to draw."""
    length = z_to - z_from
    center = (0, -SLAB_THICKNESS / 2, z_from + length / 2)
    size = (width, SLAB_THICKNESS, length)
    count = max(1, int(math.ceil(length / SLAB_SEGMENT - 1e-9)))
    step = length / count
    colliders = [slab_collider((0, -SLAB_THICKNESS / 2, z_from + step * (i + 0.5)), (width, SLAB_THICKNESS, step))
                 for i in range(count)]
    return colliders, visual("Surface", size, center, "Earth")


RAMP_EDGE = 0.35  # of the plank's hazard stripes left showing round its asphalt deck


def ramp_deck(width, thickness, slope_length):
    """The plank's driving face in asphalt with its lane lines, framed by the hazard stripes of
    the plank's edges: a car about to jump sees the road go on up, and a car resting on the
    ramp is not lost in a screen of stripes."""
    w, l = width - 2 * RAMP_EDGE, slope_length - 2 * RAMP_EDGE
    return {"name": "Deck", "position": vec(0, thickness / 2 + 0.01, 0),
            "components": [{"type": "MeshFilter", "mesh": {"shape": "plane", "size": vec(w, l)}},
                           {"type": "MeshRenderer", "materials": [road_material("RampDeck", "lanes", l, width=w)]}]}


def kicker(name, z_start, slope_length, angle_deg, width, thickness=0.4):
    """A tilted plank rising along +z from the surface at z_start."""
    a = math.radians(angle_deg)
    top_mid_z = z_start + slope_length / 2 * math.cos(a)
    top_mid_y = slope_length / 2 * math.sin(a)
    cz = top_mid_z + thickness / 2 * math.sin(a)
    cy = top_mid_y - thickness / 2 * math.cos(a)
    size = (width, thickness, slope_length)
    node = {
        "name": name,
        "layer": "Road",
        "position": vec(0, cy, cz),
        # A negative pitch lifts the plank's front (+z) end.
        "rotation": vec(-angle_deg, 0, 0),
        "components": [
            {"type": "BoxCollider", "size": vec(*size)},
            {"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(*size)}},
            {"type": "MeshRenderer", "materials": [MATERIALS["Ramp"]]},
        ],
        "children": [ramp_deck(width, thickness, slope_length)],
    }
    top_end = (z_start + slope_length * math.cos(a), slope_length * math.sin(a))
    return node, top_end


# ---------------------------------------------------------------------------------------------
# Piece definitions: each returns (template node, connector (x, z, yaw)).

# The entry and exit markers of an obstacle piece: a car that passes from one to the other
# without touching anything has passed it cleanly (and is praised for it).
def obstacle_markers(length):
    return [trigger_volume("ObstacleHitCheckA", "ObstacleHitCheckA", (0, 0, 1.0), (ROAD_WIDTH + 2, 5, 1.0)),
            trigger_volume("ObstacleHitCheckB", "ObstacleHitCheckB", (0, 0, length - 1.0), (ROAD_WIDTH + 2, 5, 1.0))]


def piece_straight(name, length, material="Road", is_obstacle=False, start_back=0.0):
    collider, surface = straight_slab(-start_back, length, material)
    points = straight_points(0.0, length)
    if start_back > 0:
        points = [(0.0, -start_back / 2)] + points
    view = VIEW_OBSTACLE if is_obstacle else VIEW_BEGIN if start_back > 0 else VIEW_STRAIGHT
    total = length + start_back
    look = road_material("Gravel", "gravel", total, colour="#b68d5f", tile=3.0) if is_obstacle \
        else road_material("Road", "lanes", total)
    children = [surface, top_surface("Asphalt", ROAD_WIDTH, total, (length - start_back) / 2, look),
                *kerbs(-start_back, length), waypoints(points), camera_target(1.0, view), connector(0, length, 0)]
    if is_obstacle:
        # The obstacles themselves arrive with the obstacle pieces; these are their places.
        children.append({"name": "ObstacleCont", "position": [0, 0, r4(length / 2)],
                         "children": [{"name": "ObstacleSlot_0"}]})
        children += obstacle_markers(length)
    node = road_root(name, collider, is_obstacle=is_obstacle, children=children)
    return node, (0.0, length, 0.0)


VERGE = "#8fc46a"
ARC_SEGMENTS = 18  # 5 degrees a step: the kerbs' edges read as a curve


def arc_node(name, direction, inner, outer, y, material, height=0.0):
    """A band of the quarter ring that a turn drives through, around the turn's centre. The
    generated arc sweeps from +x towards +z; a left turn uses it as it is, a right turn turned
    a quarter back so it runs from the start (at the origin) to the connector."""
    mesh = {"shape": "arc", "inner": r4(inner), "outer": r4(outer), "angle": 90, "segments": ARC_SEGMENTS}
    if height > 0:
        mesh["height"] = r4(height)
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if height <= 0:
        renderer["castShadows"] = False  # flat on the slab, whose top casts the same shadow
    node = {"name": name, "position": vec(direction * TURN_RADIUS, y, 0),
            "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}
    if direction > 0:
        node["rotation"] = vec(0, -90, 0)
    return node


def turn_road(direction):
    """The driven quarter ring of a turn: asphalt with its lane lines, and kerbs on both edges."""
    inner, outer = TURN_RADIUS - ROAD_WIDTH / 2, TURN_RADIUS + ROAD_WIDTH / 2
    centre_line = TURN_RADIUS * math.pi / 2
    # A whole number of dashes, so the centre line meets the next piece with a gap.
    lanes = road_material("RoadTurn", "lanes", LANE_TILE * max(1, round(centre_line / LANE_TILE)))
    out = [arc_node("Asphalt", direction, inner, outer, 0.01, lanes)]
    for label, r_in in (("KerbIn", inner), ("KerbOut", outer - KERB_WIDTH)):
        length = (r_in + KERB_WIDTH / 2) * math.pi / 2
        blocks = max(1, round(length / (2 * KERB_BLOCK)))
        material = {"name": "KerbArc_%g" % r4(r_in), "color": "#ffffff", "texture": KERB_STRIPES,
                    "textureScale": [1, blocks]}
        out.append(arc_node(label, direction, r_in, r_in + KERB_WIDTH, KERB_HEIGHT / 2, material, KERB_HEIGHT))
    return out


def piece_turn(name, direction):
    """A quarter turn; direction +1 turns right (towards +x), -1 left."""
    r = TURN_RADIUS
    half = ROAD_WIDTH / 2
    s = direction
    # The slab covers the quarter ring's bounding square.
    x_min, x_max = (-half, r) if s > 0 else (-r, half)
    size = (x_max - x_min, SLAB_THICKNESS, r + half)
    center = ((x_min + x_max) / 2, -SLAB_THICKNESS / 2, (r + half) / 2)
    collider = slab_collider(center, size)
    surface = visual("Surface", size, center, "Earth")
    # The slab is square, the road through it a quarter ring: the corners it leaves are verge.
    verge = top_surface("Verge", size[0], size[2], center[2],
                        road_material("Verge", "grain", size[2], width=size[0], colour=VERGE, tile=4.0), x_mid=center[0])
    steps = 6
    points = []
    for i in range(steps):
        t = math.radians(90.0 * (i + 0.5) / steps)
        points.append((s * (r - r * math.cos(t)), r * math.sin(t)))
    children = [surface, verge, *turn_road(s), waypoints(points), camera_target(1.0, view_turn(s)),
                connector(s * r, r, s * 90.0)]
    node = road_root(name, [collider], is_turn=True, children=children)
    return node, (s * r, r, s * 90.0)


def piece_ramp(name, length=24.0):
    collider, surface = straight_slab(0.0, length, "Road")
    plank, _ = kicker("Kicker", 6.0, 6.0, 12.0, ROAD_WIDTH - 1.0)
    children = [surface, top_surface("Asphalt", ROAD_WIDTH, length, length / 2, road_material("Road", "lanes", length)),
                *kerbs(0.0, length), plank, waypoints(straight_points(0.0, length)), camera_target(1.0, VIEW_RAMP),
                # A car continued on this piece stands before the kicker.
                {"name": "FakeConnector", "position": [0, 0, 8.0]},
                connector(0, length, 0)]
    node = road_root(name, collider, children=children)
    return node, (0.0, length, 0.0)


CHEQUER = {"pattern": "checker", "color": "#1b1b1b", "line": "#ffffff", "cells": 2, "size": 16}
CHEQUER_BANNER = {"name": "FinishBanner", "color": "#ffffff", "texture": CHEQUER, "textureScale": [9, 1.5]}
CHEQUER_LINE = {"name": "FinishLine", "color": "#ffffff", "unlit": False, "texture": CHEQUER,
                "textureScale": [7.5, 1.5]}


CONFETTI_COLOURS = ["#e63946", "#ffb703", "#219ebc", "#8ac926", "#ff7f11", "#9b5de5", "#f15bb5", "#ffffff"]


def confetti_cannons():
    """Two cannons at the gate's feet that shoot paper squares up and over the road. They sit in
    the finish box's frame, which faces back down the road."""
    cannons = []
    for side, label in ((-1, "L"), (1, "R")):
        cannons.append({"name": "Confetti" + label, "position": vec(side * (ROAD_WIDTH / 2 + 0.2), -1.5, 0),
                        # Up (-90 pitch) and leaning in over the road.
                        "rotation": vec(-70, 0, 0), "components": [
            {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "emissionRate": 0,
             "startLifetime": 2.6, "startSpeed": 11, "speedVariation": 0.35, "startSize": 0.15,
             "gravityModifier": 0.35, "maxParticles": 120, "worldSpace": True, "shapeAngle": 22,
             "endAlpha": 0.6, "endSizeFactor": 0.8, "startColors": CONFETTI_COLOURS,
             "material": {"name": "Confetti", "unlit": True,
                          "texture": {"pattern": "grain", "color": "#ffffff", "grain": 0, "size": 4}}}]})
        cannons[-1]["rotation"] = vec(-70, side * -18, 0)
    return cannons


def piece_finish(name, length=20.0):
    collider, surface = straight_slab(0.0, length, "Road")
    box_z = length - 2.0
    # The box faces back along the road: the best-distance marker is measured out along -forward.
    finish = trigger_volume("LevelCompleteBox", "LevelCompleteBox", (0, 0, box_z), (ROAD_WIDTH, 4, 2),
                            [{"type": "LevelCompleteBox"},
                             {"type": "MeshFilter", "mesh": {"shape": "box", "size": [ROAD_WIDTH, 4, 2]}},
                             {"type": "MeshRenderer", "materials": [MATERIALS["Finish"]]}],
                            rotation=(0, 180, 0))
    # The box mesh is centred on the object: lift the object's drawing to match the volume.
    finish["components"][0]["center"] = [0, 0, 0]
    finish["position"] = vec(0, 2, box_z)
    finish["components"].append({"type": "FinishCelebration"})
    finish["children"] = confetti_cannons()
    posts = {"name": "Gate", "position": vec(0, 0, box_z), "children": [
        visual("PostLeft", (0.4, 5, 0.4), (-ROAD_WIDTH / 2 - 0.4, 2.5, 0), "FinishPost"),
        visual("PostRight", (0.4, 5, 0.4), (ROAD_WIDTH / 2 + 0.4, 2.5, 0), "FinishPost"),
        dict(visual("Banner", (ROAD_WIDTH + 1.2, 1.0, 0.2), (0, 5, 0), "FinishPost"),
             components=[{"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(ROAD_WIDTH + 1.2, 1.0, 0.2)}},
                         {"type": "MeshRenderer", "materials": [CHEQUER_BANNER]}]),
    ]}
    line = {"name": "FinishLine", "position": vec(0, 0.012, box_z),
            "components": [{"type": "MeshFilter", "mesh": {"shape": "plane", "size": vec(ROAD_WIDTH, 1.2)}},
                           {"type": "MeshRenderer", "materials": [CHEQUER_LINE]}]}
    children = [surface, top_surface("Asphalt", ROAD_WIDTH, length, length / 2, road_material("Road", "lanes", length)),
                *kerbs(0.0, length), line,
                waypoints(straight_points(0.0, length)), camera_target(1.0, VIEW_FINISH), finish, posts,
                connector(0, length, 0)]
    node = road_root(name, collider, children=children)
    return node, (0.0, length, 0.0)


def piece_end_road_slot(name):
    # The last entry of a level's Roads: where level creation puts the end road.
    return road_root(name, [], children=[connector(0, 0, 0)]), (0.0, 0.0, 0.0)


# Where the finish box's centre stands above the road: the best-distance marker is placed at
# the box's height, so its parts hang this much lower.
FINISH_BOX_HEIGHT = 2.0
END_ROAD_ROW_SPACING = 7.0   # between two copies of the row, in the container's units
ROW_DISTANCE_STEP = 10.0     # between the values of two rows
BEST_MARKER_LAMPS = 6
# The end road's words (rows, multipliers, the best distance) are ranked: where two would cross
# on the screen only one is drawn, the higher rank or the nearer. The player's best outranks the
# rest.
BEST_LABEL_RANK = 1


def end_road_distance_rows():
    """The painted rows across the end road: one label (with its stripe) that the game copies
    for 20, 30, ... every END_ROAD_ROW_SPACING units. The container is turned round so the copies
    advance along the road; each label lies flat, its top toward the far end, so it reads
    unmirrored from the camera behind the car."""
    row = {"name": "Number", "rotation": [90, 180, 0],
           "components": [{"type": "TextMesh", "text": "10", "characterSize": 1.6, "color": "#ffffff"},
                          {"type": "WorldLabelRank"}],
           "children": [visual("Stripe", (END_ROAD_WIDTH - 1.0, 0.25, 0.02), (0, -1.2, 0.01), "DistanceRow")]}
    # "10" stands ten units past the finish box (two units before the end road begins). The game
    # spaces its copies END_ROAD_ROW_SPACING apart; stretched along the road, the container puts
    # them ten apart, so every row stands at the distance it reads, the one the game measures
    # and shows in " mt." (the glyphs grow along the road too, which a flat marking wants).
    stretch = ROW_DISTANCE_STEP / END_ROAD_ROW_SPACING
    return {"name": "EndRoad_TextCont", "position": vec(0, 0.03, 8.0), "rotation": [0, 180, 0],
            "scale": vec(1, 1, stretch),
            "components": [{"type": "EndRoad_TextCont_CreateNumbers"}], "children": [row]}


def end_road_best_marker():
    """The best-distance marker: a post with a lamp row and the best distance, a line across the
    road and the "best" sign that turns to the camera. The game puts the marker beside the road
    at the best distance, turned like the finish box (which faces back down the road), so its
    local -z is the driving direction and its local -x points across the road."""
    drop = -FINISH_BOX_HEIGHT
    lamps = {"name": "LampCont", "position": vec(0, drop + 2.6, 0), "children": [
        visual("Lamp_%d" % i, (0.35, 0.35, 0.35), (-0.45 * (i + 1), 0, 0), "LampOff")
        for i in range(BEST_MARKER_LAMPS)]}
    text = {"name": "BestDistanceText", "position": vec(-1.6, drop + 3.4, 0), "rotation": [0, 180, 0],
            "components": [{"type": "TextMesh", "text": "0 Mt.", "characterSize": 0.9, "color": "#ffffff"},
                           {"type": "WorldLabelRank", "rank": BEST_LABEL_RANK}]}
    sign = {"name": "BarrierBest", "position": vec(0, drop + 4.6, 0), "components": [{"type": "BarrierBest"}],
            "children": [{"name": "Sign", "children": [
                visual("Board", (1.8, 0.7, 0.08), (0, 0, 0), "DistanceRow"),
                {"name": "BestText", "position": vec(0, 0, 0.06), "rotation": [0, 180, 0],
                 "components": [{"type": "TextMesh", "text": "BEST", "characterSize": 0.5, "color": "#2b2d42"},
                                {"type": "WorldLabelRank", "rank": BEST_LABEL_RANK}]},
            ]}]}
    return {"name": "EndRoadBestDistance", "position": vec(4, FINISH_BOX_HEIGHT, 20),
            "components": [{"type": "EndRoadBestDistance", "LampCont": "EndRoadBestDistance/LampCont",
                            "BestDistanceText": "EndRoadBestDistance/BestDistanceText"}],
            "children": [
                visual("Post", (0.25, 4.2, 0.25), (0, drop + 2.1, 0), "BestMarker"),
                visual("Line", (END_ROAD_WIDTH, 0.02, 0.35), (-4, drop + 0.03, 0), "BestMarker"),
                lamps, text, sign]}


# Where the end road begins past the finish box's centre (the box stands 2 units before the end
# of the finish piece, where the end road joins).
END_ROAD_FROM_BOX = 2.0


def paint_row_on_ramp(plank, ramp_start, ramp_length, angle_deg):
    """The painted rows lie flat on the road, so the ones the ramp stands over are hidden under
    it: paint each of those on the ramp's deck instead, where the slope passes its distance,
    lying on the deck and stretched along it like the rows."""
    deck = plank["children"][0]
    a = math.radians(angle_deg)
    start = ramp_start + END_ROAD_FROM_BOX
    end = start + ramp_length * math.cos(a)
    value = int(math.ceil(start / ROW_DISTANCE_STEP)) * int(ROW_DISTANCE_STEP)
    while value < end:
        along = (value - start) / math.cos(a) - ramp_length / 2  # from the deck's middle, up the slope
        deck.setdefault("children", []).append({
            "name": "Number_%d" % value, "position": vec(0, 0.005, along), "rotation": [90, 0, 0],
            "scale": vec(1, ROW_DISTANCE_STEP / END_ROAD_ROW_SPACING, 1),
            "components": [{"type": "TextMesh", "text": str(value), "characterSize": 1.6, "color": "#ffffff"},
                           {"type": "WorldLabelRank"}]})
        value += int(ROW_DISTANCE_STEP)


def piece_end_road(name):
    length = END_ROAD_LENGTH
    collider, surface = straight_slab(0.0, length, "Road", width=END_ROAD_WIDTH)
    ramp_start, ramp_length, ramp_angle = 12.0, 12.0, 14.0
    plank, (top_z, top_y) = kicker("Ramp", ramp_start, ramp_length, ramp_angle, END_ROAD_WIDTH - 2.0)
    paint_row_on_ramp(plank, ramp_start, ramp_length, ramp_angle)
    hit_box = trigger_volume("RampEndHitBox", "RampEndHitBox", (0, top_y - 0.5, top_z + 0.5),
                             (END_ROAD_WIDTH, 4, 1))
    best, numbers = end_road_best_marker(), end_road_distance_rows()
    children = [
        surface, top_surface("Asphalt", END_ROAD_WIDTH, length, length / 2,
                             road_material("EndRoad", "lanes", length, width=END_ROAD_WIDTH)),
        *kerbs(0.0, length, END_ROAD_WIDTH), plank,
        {"name": "EndrRoadRampBegin", "position": vec(0, 0, ramp_start), "components": [{"type": "EndrRoadRampBegin"}]},
        hit_box,
        {"name": "EndRoadTarget", "position": vec(0, 0, length - 10), "components": [{"type": "EndRoadTarget"}]},
        waypoints(straight_points(0.0, length)),
        camera_target(1.0, VIEW_END_ROAD, END_ROAD_WIDTH),
        # Once off the ramp the chase camera hangs closer behind the tumbling car.
        trigger_volume("VelocityCameraTarget", "VelocityCameraTarget", (0, 0, top_z + 2), (END_ROAD_WIDTH, 6, 1),
                       [{"type": "VelocityCameraTarget", "TargetDistance": 8, "TargetHeight": 4, "AniTime": 0.25}]),
        best, numbers,
        *obstacles.end_road_extras(END_ROAD_WIDTH),
        connector(0, length, 0),
    ]
    node = road_root(name, collider, children=children)
    return node, (0.0, length, 0.0)


def water_piece():
    # A unit slab scaled by the level to cover its road; a fall into it ends with a splash.
    return {
        "name": "Water",
        "layer": "Water",
        "components": [
            {"type": "LevelWater"},
            {"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
            {"type": "MeshFilter", "mesh": {"shape": "box", "size": [1, 1, 1]}},
            {"type": "MeshRenderer", "materials": [MATERIALS["Water"]]},
        ],
    }


def with_nitro_on_box(piece):
    """The end road switches the nitro on as the car rolls onto it, before its ramp."""
    node, end = piece
    node["children"].append(trigger_volume("NitroOnBox", "Untagged", (0, 0, 1.5), (END_ROAD_WIDTH, 4, 1),
                                           [{"type": "NitroOnBox"}]))
    return node, end


PIECES = {
    "Start_20": lambda n: piece_straight(n, 20.0, start_back=8.0),
    "Straight_10": lambda n: piece_straight(n, 10.0),
    "Straight_20": lambda n: piece_straight(n, 20.0),
    "Straight_30": lambda n: piece_straight(n, 30.0),
    "TurnLeft_90": lambda n: piece_turn(n, -1),
    "TurnRight_90": lambda n: piece_turn(n, +1),
    "Obstacle_20": lambda n: piece_straight(n, 20.0, material="RoadObstacle", is_obstacle=True),
    "Obstacle_30": lambda n: piece_straight(n, 30.0, material="RoadObstacle", is_obstacle=True),
    "Ramp_24": lambda n: piece_ramp(n),
    "Finish_20": lambda n: piece_finish(n),
    "EndRoadSlot": lambda n: piece_end_road_slot(n),
    "EndRoad_00": lambda n: with_nitro_on_box(piece_end_road(n)),
}

CONNECTORS = {name: make(name)[1] for name, make in PIECES.items()}
TURN_DELTA = {"TurnLeft_90": -90.0, "TurnRight_90": 90.0}


# ---------------------------------------------------------------------------------------------
# Levels

def rotate(x, z, yaw_deg):
    a = math.radians(yaw_deg)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def choose_sequence(rng, car, index):
    """Piece names in driving order: straight start, a mixed middle, the finish and the slot."""
    middle_count = 5 + index + car // 5
    obstacles_wanted = 2 + (index + car) % 3
    seq = ["Start_20"]
    heading = 0.0
    obstacles = 0
    while len(seq) - 1 < middle_count:
        remaining = middle_count - (len(seq) - 1)
        options = ["Straight_10", "Straight_20", "Straight_30", "Ramp_24", "TurnLeft_90", "TurnRight_90",
                   "Obstacle_20", "Obstacle_30"]
        weights = [1, 2, 1, 1, 2, 2, 3, 2]
        if obstacles < obstacles_wanted and remaining <= obstacles_wanted - obstacles:
            options, weights = ["Obstacle_20", "Obstacle_30"], [1, 1]
        pick = rng.choices(options, weights)[0]
        if pick in TURN_DELTA:
            new_heading = heading + TURN_DELTA[pick]
            # Never face back down the road: the road then never crosses itself.
            if abs(new_heading) > 90.0:
                continue
            heading = new_heading
        seq.append(pick)
        if pick.startswith("Obstacle"):
            obstacles += 1
        if pick == "Ramp_24":
            seq.append("Straight_30")  # room to land
    # Face the original direction again, so the long end road runs clear of the level.
    if heading > 0:
        seq += ["Straight_10", "TurnLeft_90"]
    elif heading < 0:
        seq += ["Straight_10", "TurnRight_90"]
    seq += ["Straight_10", "Finish_20", "EndRoadSlot"]
    return seq


# A word on the road a little ahead of the start that fades away once the car has driven
# through it: upright, facing the camera behind the car, in the device language.
def start_label():
    return {"name": "StartLabel", "layer": "Trigger", "position": vec(0, 2.2, 12), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": vec(ROAD_WIDTH, 5, 1.5)},
        {"type": "DisappearingText", "Text": "StartLabel/Words", "DisappearTime": 1.2, "Action": 1}],
        "children": [{"name": "Words", "components": [
            {"type": "TextMesh", "text": "go!", "characterSize": 1.4, "color": "#ffffff"},
            {"type": "LocalizedLabel", "Key": "go!"}]}]}


def level_node(name, seq, with_water, rng, picks=()):
    x, z, yaw = 0.0, 0.0, 0.0
    children = []
    road_paths = []
    road_points = []  # along the road, to keep the scenery off it
    min_x = max_x = min_z = max_z = 0.0
    for i, piece in enumerate(seq):
        child_name = "Road_%02d" % i
        children.append({"template": "pieces/" + piece, "name": child_name,
                         "position": vec(x, 0, z), "rotation": vec(0, yaw, 0)})
        road_paths.append("Roads/" + child_name)
        if piece.startswith("Obstacle") and picks:
            kind, difficulty, profile = picks[sum(1 for p in seq[:i] if p.startswith("Obstacle")) % len(picks)]
            obstacles.fill_slot(children[-1], "Roads/" + child_name, kind, difficulty, CONNECTORS[piece][1],
                                profile=profile)
        cx, cz, cyaw = CONNECTORS[piece]
        dx, dz = rotate(cx, cz, yaw)
        road_points += path_points(x, z, dx, dz, piece in TURN_DELTA, yaw)
        x, z, yaw = x + dx, z + dz, yaw + cyaw
        min_x, max_x = min(min_x, x), max(max_x, x)
        min_z, max_z = min(min_z, z), max(max_z, z)
    level_children = [{
        "name": "Roads",
        "components": [{"type": "WaypointCircuit", "closed": False, "pointsFromChildren": False}],
        "children": children,
    }]
    # The end road joins at the last connector and runs straight on (the level ends facing +z).
    assert abs(yaw) < 1e-6, "%s ends facing %s degrees" % (name, yaw)
    max_z = max(max_z, z + END_ROAD_LENGTH)
    if with_water:
        margin = 40.0
        level_children.append({
            "template": "pieces/Water", "name": "Water",
            "position": vec((min_x + max_x) / 2, -1.6, (min_z + max_z) / 2),
            "scale": vec(max_x - min_x + 2 * margin, 0.2, max_z - min_z + 2 * margin),
        })
    else:
        level_children.append(ground_plane(min_x, max_x, min_z, max_z))
    decorations = []
    for k in range(4):
        side = -1 if k % 2 == 0 else 1
        decorations.append(visual("Tree_%d" % k, (1.5, 4, 1.5), (side * 14, 2, 10 + 25 * k), "Decoration"))
    level_children.append({"name": "Environment", "components": [{"type": "LevelEnvironment"}],
                           "children": decorations})
    road_points += path_points(x, z, 0.0, END_ROAD_LENGTH, False)
    level_children.append(scenery(name, road_points, with_water))
    level_children.append(start_label())
    level_children.append(road_coins(children))
    return {
        "name": name,
        "components": [{"type": "Level", "WaypointCircuit": "Roads", "Roads": road_paths}],
        "children": level_children,
    }


# Road coins: a short row down the middle of every plain straight. Each one the car picks up
# raises the run's multiplier of the end road's barrier payout. A coin stands on its edge,
# facing the car, at the height of the car's check volume.
COIN_HEIGHT = 0.8
COINS_PER_STRAIGHT = 3
COIN_SPACING = 2.5


def coin_piece():
    return {
        "name": "Coin",
        "tag": "Coin",
        "layer": "Trigger",
        "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}, {"type": "Coin"}],
        # A darker rim round a bright face that stands a little proud of it on both sides.
        "children": [{
            "name": "Rim",
            "rotation": [90, 0, 0],
            "components": [
                {"type": "MeshFilter", "mesh": {"shape": "cylinder", "radius": 0.42, "height": 0.1, "segments": 20}},
                {"type": "MeshRenderer", "materials": [{"name": "CoinRim", "color": "#c98a00"}]},
            ],
        }, {
            "name": "Face",
            "rotation": [90, 0, 0],
            "components": [
                {"type": "MeshFilter", "mesh": {"shape": "cylinder", "radius": 0.34, "height": 0.13, "segments": 20}},
                # Unlit: the reward shines whichever way the sun falls on it.
                {"type": "MeshRenderer", "castShadows": False,
                 "materials": [{"name": "Coin", "color": "#ffc300", "unlit": True}]},
            ],
        }],
    }


def road_coins(road_children):
    """Coins on the plain straights of a level, from the placed pieces ("Roads/Road_NN")."""
    coins = []
    for child in road_children:
        piece = child["template"][len("pieces/"):]
        if not piece.startswith("Straight_"):
            continue
        length = CONNECTORS[piece][1]
        x0, _, z0 = child["position"]
        yaw = child["rotation"][1]
        first = (length - COIN_SPACING * (COINS_PER_STRAIGHT - 1)) / 2
        for k in range(COINS_PER_STRAIGHT):
            dx, dz = rotate(0.0, first + COIN_SPACING * k, yaw)
            coins.append({"template": "pieces/Coin", "name": "Coin_%02d" % len(coins),
                          "position": vec(x0 + dx, COIN_HEIGHT, z0 + dz), "rotation": vec(0, yaw, 0)})
    return {"name": "Coins", "children": coins}


GROUND_DEPTH = 6.0     # below the road: far enough that a car has failed before it gets there
GROUND_MARGIN = 200.0  # the fog has swallowed the ground well before its edge


def ground_plane(min_x, max_x, min_z, max_z):
    """A grass field under a level without water: drawn only, so a fall still ends the level."""
    size = (max_x - min_x + 2 * GROUND_MARGIN, max_z - min_z + 2 * GROUND_MARGIN)
    return {"name": "Ground", "position": vec((min_x + max_x) / 2, -GROUND_DEPTH, (min_z + max_z) / 2),
            "components": [{"type": "MeshFilter", "mesh": {"shape": "plane", "size": vec(*size)}},
                           {"type": "MeshRenderer", "castShadows": False, "materials": [MATERIALS["Grass"]]}]}
# ---------------------------------------------------------------------------------------------
# Bonus levels: a straight road running toward -z from the start, and a line of enemy cars
# facing the player that come at it once the run starts (they drive along +z on x = 0).

BONUS_LEVEL_COUNT = 2
BONUS_ENEMY_MATERIALS = ["#c92a2a", "#1864ab", "#e67700", "#5f3dc4", "#2b8a3e", "#862e9c"]


def enemy_car():
    """A plain car body with no driver or drivetrain: the enemy component moves its body. Drawn
    like the player's cars at a glance (bevelled body, sloped cabin with dark windows, white
    roof, lamps, tyres with light rims); the bonus level recolours its "Lower"."""
    body_mat = {"name": "EnemyBody", "color": "#c92a2a"}
    band = {"name": "EnemyWindows", "color": "#24303f"}
    roof = {"name": "EnemyRoof", "color": "#f1faee"}
    tyre = {"name": "Tyre", "color": "#1e1f22"}
    rim = {"name": "Rim", "color": "#c9ccd1"}

    def part(name, mesh, position, material, rotation=None):
        node = {"name": name, "layer": "Vehicle", "position": vec(*position), "components": [
            {"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}]}
        if rotation:
            node["rotation"] = vec(*rotation)
        return node

    def rounded(size, segments, radius, taper=None):
        mesh = {"shape": "rounded_box", "size": vec(*size), "segments": segments, "radius": radius, "bevel": 2}
        if taper:
            mesh["taper"] = vec(*taper)
        return mesh

    wheels = []
    for x in (-0.85, 0.85):
        for z in (-1.35, 1.35):
            name = "Wheel_%s%s" % ("L" if x < 0 else "R", "F" if z > 0 else "B")
            wheels.append(part(name, {"shape": "cylinder", "radius": 0.34, "height": 0.26, "segments": 16},
                               (x, 0.34, z), tyre, rotation=(0, 0, 90)))
            wheels.append(part(name + "_Rim", {"shape": "cylinder", "radius": 0.2, "height": 0.28, "segments": 10},
                               (x, 0.34, z), rim, rotation=(0, 0, 90)))
    lamps = []
    for x in (-0.55, 0.55):
        lamps.append(part("HeadLamp%s" % ("L" if x < 0 else "R"), rounded((0.34, 0.14, 0.06), 1, 0.03),
                          (x, 0.8, 2.1), {"name": "EnemyLamp", "color": "#fff3bf", "unlit": True}))
        lamps.append(part("TailLamp%s" % ("L" if x < 0 else "R"), rounded((0.34, 0.14, 0.06), 1, 0.03),
                          (x, 0.8, -2.1), {"name": "EnemyTailLamp", "color": "#ff3b3b", "unlit": True}))
    return {
        "name": "EnemyCar",
        "layer": "Vehicle",
        "components": [
            {"type": "Rigidbody", "mass": 1100, "drag": 0.05, "angularDrag": 0.5, "maxAngularVelocity": 7},
            {"type": "BoxCollider", "center": [0, 0.62, 0], "size": [1.8, 1.1, 4.2]},
            {"type": "BoxCollider", "center": [0, 1.35, -0.2], "size": [1.5, 0.6, 2.0]},
            {"type": "EnemyCarBehaviour"},
            {"type": "ContactShadow", "Size": [2.8, 5.4]},
        ],
        "children": [
            part("Lower", rounded((1.8, 0.7, 4.2), 4, 0.15, (0.05, 0.12, 0.06)), (0, 0.62, 0), body_mat),
            part("Cabin", rounded((1.5, 0.6, 2.0), 3, 0.1, (0.18, 0.4, 0.3)), (0, 1.27, -0.2), band),
            part("Roof", rounded((1.26, 0.08, 1.32), 2, 0.03), (0, 1.6, -0.25), roof),
            part("BumperFront", rounded((1.84, 0.22, 0.2), 2, 0.06), (0, 0.4, 2.16), tyre),
            part("BumperRear", rounded((1.84, 0.22, 0.2), 2, 0.06), (0, 0.4, -2.16), tyre),
            *lamps,
            *wheels,
        ],
    }


def bonus_level_node(index):
    name = "Bonus_Level_%d" % index
    straights = 4 + index
    seq = ["Start_20"] + ["Straight_30"] * straights + ["EndRoadSlot"]
    children = []
    road_paths = []
    z = 0.0
    for i, piece in enumerate(seq):
        child_name = "Road_%02d" % i
        child = {"template": "pieces/" + piece, "name": child_name, "position": vec(0, 0, z),
                 "rotation": [0, 180, 0]}
        if piece == "Straight_30":
            # Only the start piece switches the camera; from the first tap on the bonus camera
            # frames the car.
            child["components"] = [{"type": "BonusLevelRoad", "WithCameraTarget": False,
                                    "CameraTarget": "Roads/%s/CameraTarget" % child_name}]
        children.append(child)
        road_paths.append("Roads/" + child_name)
        if piece.startswith("Obstacle") and picks:
            kind, difficulty, profile = picks[sum(1 for p in seq[:i] if p.startswith("Obstacle")) % len(picks)]
            obstacles.fill_slot(children[-1], "Roads/" + child_name, kind, difficulty, CONNECTORS[piece][1],
                                profile=profile)
        z -= CONNECTORS[piece][1]
    enemies = []
    line_start = -70.0 - 10.0 * index
    for k in range(5 + index):
        colour = BONUS_ENEMY_MATERIALS[k % len(BONUS_ENEMY_MATERIALS)]
        enemies.append({"template": "pieces/EnemyCar", "name": "EnemyCar_%d" % k,
                        "position": vec(0, 0.02, line_start - 6.5 * k),
                        "overrides": {"Lower": {"MeshRenderer": {"materials": [{"name": "Enemy_" + colour,
                                                                                "color": colour}]}}}})
    controller = {"name": "BonusLevelController", "components": [
        {"type": "BonusLevelController", "Pitch": 163, "Yaw": 28, "PaddingLeft": 5.5, "PaddingRight": 5.0,
         "PaddingUp": 3.5, "PaddingDown": 8.0, "BoostRange": 0,
         "PositiveColor": [0.32, 0.9, 0.35, 1], "RegularColor": [1, 1, 1, 1]}]}
    # The same grass field and low-poly trees and rocks as the other levels, so the run does not
    # hang in the sky: along the road and on past its end, where the wrecks fly.
    far_end = z - 60.0
    road_points = [(0.0, zz) for zz in frange(20.0, far_end, -4.0)]
    return name, {
        "name": name,
        "components": [{"type": "Level", "WaypointCircuit": "Roads", "Roads": road_paths}],
        "children": [
            {"name": "Roads",
             "components": [{"type": "WaypointCircuit", "closed": False, "pointsFromChildren": False}],
             "children": children},
            {"name": "EnemyCars", "children": enemies},
            controller,
            ground_plane(-ROAD_WIDTH / 2, ROAD_WIDTH / 2, far_end, 20.0),
            scenery(name, road_points, False),
        ],
    }


def frange(start, stop, step):
    out = []
    v = start
    while (step > 0 and v < stop) or (step < 0 and v > stop):
        out.append(v)
        v += step
    return out


def write_bonus_levels():
    write("pieces/EnemyCar", enemy_car())
    paths = []
    for index in range(BONUS_LEVEL_COUNT):
        name, node = bonus_level_node(index)
        write("levels/" + name, node)
        paths.append("levels/" + name)
    return paths


# Some levels send a car after the player's: it starts right behind it and drives while the
# player holds the screen, as the player's car does.
CHASERS = ["chasers/Chaser_06", "chasers/Chaser_13", "chasers/Chaser_19"]


def has_chasing_car(car, index):
    return car % 3 == 0 and index == 2


def add_chasing_car(node, car, index):
    if not has_chasing_car(car, index):
        return
    node["children"].append({"name": "ChasingCar", "position": vec(0, 0.125, -5.5), "components": [
        {"type": "ChasingCarSpawn", "Template": CHASERS[(car // 3) % len(CHASERS)]}]})


# --- scenery -----------------------------------------------------------------------------------
# Sparse and cheap: a few shared low-poly meshes (so they draw in a handful of instanced runs),
# no shadows cast, never on or next to the road.
SCENERY_CLEARANCE = 9.0   # from any point of the road's centre line
TREE_TRUNK = {"shape": "cylinder", "radius": 0.28, "height": 1.6, "segments": 6}
TREE_CROWN = {"shape": "sphere", "radius": 1.6, "segments": 7, "rings": 4}
ROCK = {"shape": "sphere", "radius": 1.0, "segments": 6, "rings": 3}
BUOY = {"shape": "cylinder", "radius": 0.45, "height": 0.9, "segments": 8}
BUOY_TOP = {"shape": "sphere", "radius": 0.3, "segments": 6, "rings": 3}
SCENERY_COLOURS = {"Leaves": "#4caf50", "LeavesLight": "#8ac926", "Trunk": "#8d5a3b", "Rock": "#a9a9b3",
                   "Buoy": "#e84545", "BuoyTop": "#ffffff"}


def path_points(x, z, dx, dz, is_turn, yaw=0.0):
    """Points every few metres from a piece's start towards its connector; a turn adds the
    corner its slab covers (where the tangents at its ends meet)."""
    length = math.hypot(dx, dz)
    count = max(1, int(length / 4))
    points = [(x + dx * k / count, z + dz * k / count) for k in range(count + 1)]
    if is_turn:
        fx, fz = rotate(0.0, TURN_RADIUS, yaw)
        corner = (x + fx, z + fz)
        chord_mid = (x + dx / 2, z + dz / 2)
        points += [corner, ((corner[0] + chord_mid[0]) / 2, (corner[1] + chord_mid[1]) / 2)]
    return points


def shape_node(name, mesh, position, colour, scale=None, rotation=None):
    node = {"name": name, "position": vec(*position),
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "castShadows": False,
                            "materials": [{"name": "Scenery_" + colour, "color": SCENERY_COLOURS[colour]}]}]}
    if scale:
        node["scale"] = vec(*scale)
    if rotation:
        node["rotation"] = vec(*rotation)
    return node


def scenery(level_name, road_points, with_water):
    """Trees and rocks on the grass far below the road, or buoys on the water."""
    rng = random.Random("scenery " + level_name)
    xs = [p[0] for p in road_points]
    zs = [p[1] for p in road_points]
    items = []
    attempts = 0
    wanted = 26 if with_water else 34
    while len(items) < wanted and attempts < 600:
        attempts += 1
        base = road_points[rng.randrange(len(road_points))]
        angle = rng.uniform(0, 2 * math.pi)
        reach = rng.uniform(10, 26 if with_water else 40)
        px, pz = base[0] + math.cos(angle) * reach, base[1] + math.sin(angle) * reach
        if min(math.hypot(px - a, pz - b) for a, b in road_points) < SCENERY_CLEARANCE:
            continue
        k = len(items)
        if with_water:
            y = -1.6 + 0.1
            items.append({"name": "Buoy_%02d" % k, "position": vec(px, y, pz), "children": [
                shape_node("Float", BUOY, (0, 0.35, 0), "Buoy"), shape_node("Top", BUOY_TOP, (0, 0.95, 0), "BuoyTop")]})
        elif rng.random() < 0.7:
            size = rng.uniform(0.8, 1.5)
            ground = -GROUND_DEPTH
            crown = "Leaves" if rng.random() < 0.6 else "LeavesLight"
            items.append({"name": "Tree_%02d" % k, "position": vec(px, ground, pz), "scale": vec(size, size, size),
                          "rotation": vec(0, rng.uniform(0, 360), 0), "children": [
                shape_node("Trunk", TREE_TRUNK, (0, 0.8, 0), "Trunk"),
                shape_node("Crown", TREE_CROWN, (0, 2.8, 0), crown, scale=(1, 1.25, 1))]})
        else:
            size = rng.uniform(0.7, 1.8)
            items.append(shape_node("Rock_%02d" % k, ROCK, (px, -GROUND_DEPTH + 0.3 * size, pz), "Rock",
                                    scale=(size * 1.3, size * 0.7, size), rotation=(0, rng.uniform(0, 360), 0)))
    return {"name": "Scenery", "children": items}


def write_every_obstacle_level():
    """levels/Every_Obstacle: the first car's road with one obstacle of every kind, a straight
    between each two. No car's list names it; bench_sim plays it in the first level's place."""
    picks = obstacles.every_kind(0)
    seq = ["Start_20"]
    for _ in picks:
        seq += ["Obstacle_30", "Straight_10"]
    seq += ["Finish_20", "EndRoadSlot"]
    name = "Every_Obstacle"
    node = level_node(name, seq, with_water=False, rng=random.Random(5), picks=picks)
    write("levels/" + name, node)


def level_count(car):
    # The first car plays the opening levels, so it has a longer list.
    return 5 if car == 0 else 3


def write(path, node):
    full = os.path.join(CONTENT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def main():
    for name, make in PIECES.items():
        write("pieces/" + name, make(name)[0])
    write("pieces/Water", water_piece())
    write("pieces/CameraTarget00_BeginRoad", begin_road_camera_target())
    write("pieces/Coin", coin_piece())
    obstacles.write_templates(write)

    catalogue = {}
    for car in range(CAR_COUNT):
        key = "Car_%02d" % car
        catalogue[key] = []
        for index in range(level_count(car)):
            rng = random.Random(1000 * car + index)
            name = "%s_Level_%d" % (key, index)
            seq = choose_sequence(rng, car, index)
            picks = obstacles.choose_obstacles(random.Random(7 + 1000 * car + index), car, index,
                                               sum(1 for p in seq if p.startswith("Obstacle")))
            node = level_node(name, seq, with_water=(index % 2 == 1), rng=rng, picks=picks)
            add_chasing_car(node, car, index)
            write("levels/" + name, node)
            catalogue[key].append("levels/" + name)
    # Bonus levels are listed by the game scene's M_BonusLevel, apart from the cars' lists.
    write_bonus_levels()
    write_every_obstacle_level()
    with open(os.path.join(CONTENT, "levels", "catalogue.json"), "w") as f:
        json.dump(catalogue, f, indent=1)
        f.write("\n")
    # The cars themselves come from scripts/make_cars.py.
    print("wrote %d levels for %d cars" % (sum(len(v) for v in catalogue.values()), CAR_COUNT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
