"""The road's obstacles and traps, the end road's barrier line and spectators, and the force
zones, for scripts/make_levels.py.

Every obstacle template (content/obstacles/NAME.json) is built in the frame of the obstacle slot
it fills: the origin on the driving surface in the middle of the road, the road running along +z,
6 units wide. Moving parts are kinematic bodies posed by their animation clips (content/anim);
breakable parts stand kinematic (or hidden) until the obstacle breaks.

  PressRow     PressCont: two pairs of presses (left and right) over the road, pairs staggered.
  PressDikRow  PressDikCont: three tall presses across the road, each behind the one before.
  HammerRow    press_multiple_00: a fast row of narrow hammers, a wave across the road.
  CylinderRow  DikSilindirCont: cylinders rolling across the road, sweeping what stands there.
  LogLauncher  roll_trap: fires a log down the road at the car every few seconds (Log template).
  BlockWall    ObstacleWall: a wall of loose blocks that scatter once the car reaches it.
  BallWall     ObstacleRollBallWall: a wall that breaks on impact, dropping its balls.
  GlassPane    ObstacleGlassHammer: a pane that shatters into flying pieces.
  GravityZone  ExtraGravityBox: presses the car onto the road and pulls it down the middle.
  Shuttle      MoveRB: a block sliding across the road and back.

Difficulty: each level type's levels draw from a pool that grows with the level's index (the
first levels only break things; later ones add presses, hammers, cylinders and logs, then faster
and longer rows), so every kind appears and each car's levels get harder. Press and hammer heads
come down to a depth measured on the car the level is made for (between its roof and its
bonnet), so a low sports car is caught as surely as a truck; deeper with difficulty.
"""
import math
import os
import sys

ROAD_HALF = 3.0
# Bonnet and roof heights of a car when nothing tells otherwise (a saloon's).
DEFAULT_PROFILE = (0.9, 1.45)

MAT = {
    "Steel": {"name": "ObstacleSteel", "color": "#8d99ae"},
    "Hazard": {"name": "ObstacleHazard", "color": "#ffffff",
               "texture": {"pattern": "stripes", "color": "#ffc93c", "line": "#2b2d42", "cells": 2, "size": 16},
               "textureScale": [2, 1]},
    "Head": {"name": "PressHead", "color": "#d64545"},
    "Hammer": {"name": "HammerHead", "color": "#e07a1f"},
    "Cylinder": {"name": "RollCylinder", "color": "#3a86ff"},
    "Log": {"name": "Log", "color": "#8b5a2b"},
    "Block": {"name": "WallBlock", "color": "#e9c46a"},
    "BlockAlt": {"name": "WallBlockAlt", "color": "#f4a261"},
    "Ball": {"name": "WallBall", "color": "#e63946"},
    "BallWall": {"name": "BallWall", "color": "#a8dadc"},
    "Glass": {"name": "ObstacleGlass", "color": [0.7, 0.9, 1.0, 0.45], "transparent": True},
    "Shard": {"name": "ObstacleShard", "color": [0.8, 0.95, 1.0, 0.7], "transparent": True},
    "Barrier": {"name": "Barrier", "color": "#ffffff",
                "texture": {"pattern": "stripes", "color": "#e63946", "line": "#ffffff", "cells": 2, "size": 16},
                "textureScale": [3, 1]},
    "BarrierPiece": {"name": "BarrierPiece", "color": "#e63946"},
    "Skin": {"name": "SpectatorSkin", "color": "#f1c27d"},
    "Shirt": {"name": "SpectatorShirt", "color": "#2a9d8f"},
    "ShirtAlt": {"name": "SpectatorShirtAlt", "color": "#9b5de5"},
    "Trousers": {"name": "SpectatorTrousers", "color": "#264653"},
    "Zone": {"name": "GravityZone", "color": [0.4, 0.6, 1.0, 0.2], "transparent": True},
    "Shuttle": {"name": "Shuttle", "color": "#ef476f"},
}


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r4(x) for x in xs]


def mesh(shape, material):
    return [{"type": "MeshFilter", "mesh": shape}, {"type": "MeshRenderer", "materials": [MAT[material]]}]


def box_mesh(size, material):
    return mesh({"shape": "box", "size": vec(*size)}, material)


def node(name, position=(0, 0, 0), components=(), children=(), rotation=None, **extra):
    n = {"name": name, "position": vec(*position), "components": list(components), "children": list(children)}
    if rotation is not None:
        n["rotation"] = vec(*rotation)
    n.update(extra)
    return n


def kinematic_box(name, size, position, material, mass=50.0, rotation=None, kinematic=True):
    return node(name, position, [{"type": "Rigidbody", "mass": mass, "isKinematic": kinematic},
                                 {"type": "BoxCollider", "size": vec(*size)}] + box_mesh(size, material),
                rotation=rotation)


def rails(length, height=0.7):
    """Low walls along both kerbs of an obstacle, so a pushed car is pinned, not thrown off."""
    return [node("Rail%s" % ("L" if side < 0 else "R"), (side * (ROAD_HALF + 0.2), height / 2, 0),
                 [{"type": "BoxCollider", "size": vec(0.4, height, length)}] + box_mesh((0.4, height, length), "Hazard"))
            for side in (-1, 1)]


# --- animated traps -------------------------------------------------------------------------------

def gantry(z, height, width=2 * ROAD_HALF + 0.8):
    """Two posts beside the road and a beam over it: what the heads hang from."""
    half = width / 2
    return [node("PostL_%d" % int(z * 10), (-half, height / 2, z), box_mesh((0.3, height, 0.3), "Hazard")),
            node("PostR_%d" % int(z * 10), (half, height / 2, z), box_mesh((0.3, height, 0.3), "Hazard")),
            node("Beam_%d" % int(z * 10), (0, height, z), box_mesh((width + 0.3, 0.3, 0.4), "Steel"))]


def press(name, x, z, clip, head_size, lift, material="Head"):
    """One press: its animator poses the Head child (a kinematic body) on the clip. `lift` raises
    the whole press so the head stops just low enough to crush a car's roof."""
    head = kinematic_box("Head", head_size, (0, 3, 0), material, mass=400)
    rod = node("Rod", (0, 1.6, 0), box_mesh((0.2, 2.4, 0.2), "Steel"))
    head["children"] = [rod]
    return node(name, (x, lift, z), [{"type": "Animator", "controller": clip}], [head])


def press_row(k, lift=1.15, pair_gap=8.0):
    presses, frame = [], []
    for pair in range(2):
        z = (pair - 0.5) * pair_gap
        for side in (-1, 1):
            presses.append(press("Press_%d%s" % (pair, "L" if side < 0 else "R"), side * 1.5, z, "anim/Press",
                                 (2.8, 0.8, 2.2), lift))
        frame += gantry(z, 5.0)
    return node("PressRow", components=[{"type": "PressCont", "K": r4(k)}],
                children=[node("Presses", children=presses)] + frame)


def press_dik_row(count=3, lift=1.3, spacing=4.0):
    presses, frame = [], []
    for i in range(count):
        z = (i - (count - 1) / 2) * spacing
        presses.append(press("PressDik_%d" % i, 0, z, "anim/PressDik", (5.6, 0.6, 1.6), lift))
        frame += gantry(z, 4.6)
    return node("PressDikRow", components=[{"type": "PressDikCont"}],
                children=[node("Presses", children=presses)] + frame)


def hammer_row(count, speed, frames, lift=1.2, rows=1, row_gap=4.0):
    """Narrow hammers across the road falling one after the other, a wave; a second row behind
    the first carries the wave on, so a car caught by it is beaten all the way through."""
    hammers, frame = [], []
    width = 2 * ROAD_HALF / count
    for row in range(rows):
        z = (row - (rows - 1) / 2) * row_gap
        for i in range(count):
            x = -ROAD_HALF + width * (i + 0.5)
            name = "Hammer_%d" % i if rows == 1 else "Hammer_%d_%d" % (row, i)
            hammers.append(press(name, x, z, "anim/PressMultiple", (width * 0.9, 0.6, 1.4), lift, "Hammer"))
        frame += gantry(z, 4.4)
    return node("HammerRow", components=[{"type": "press_multiple_00", "AnimationSpeed": r4(speed),
                                          "frameCount": r4(frames)}],
                children=[node("Hammers", children=hammers)] + frame + rails(6 + row_gap * (rows - 1)))


def cylinder_row(count, left_right, reach, spacing=4.0, speed=0.5, railed=True):
    """Cylinders rolling out from beyond a kerb towards the middle of the road and back (the
    clip's sweep of 5 units), stopping `reach` short of the centre line: they shove a car aside
    rather than block it. Alone they alternate sides; in left-right pairs both kerbs roll at once."""
    cylinders = []
    for i in range(count):
        pair, second = (i // 2, i % 2) if left_right else (i, i % 2)
        rows = (count + 1) // 2 if left_right else count
        z = (pair - (rows - 1) / 2) * spacing
        body = node("Cylinder", (-2.5, 0.75, 0), [
            {"type": "Rigidbody", "mass": 300, "isKinematic": True},
            {"type": "CapsuleCollider", "radius": 0.6, "height": 1.6, "direction": 2}],
            [node("Drum", rotation=(90, 0, 0), components=mesh(
                {"shape": "cylinder", "radius": 0.6, "height": 1.6, "segments": 20}, "Cylinder"))])
        # The right-hand one is turned round, so it rolls in from the right kerb.
        side = 1 if second else -1
        cylinders.append(node("Silindir_%d" % i, (side * (2.5 + reach), 0, z), [{"type": "Animator", "controller": "anim/DiskSilindir"}],
                              [body], rotation=(0, 180, 0) if second else None))
    return node("CylinderRow", components=[{"type": "DikSilindirCont", "isLeftRight": left_right, "Speed": r4(speed)}],
                children=[node("Cylinders", children=cylinders)] + (rails(16) if railed else []))


# --- logs ------------------------------------------------------------------------------------------

def log_template():
    return node("Log", components=[
        {"type": "Rigidbody", "mass": 120, "angularDrag": 0.2},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 4.4, "direction": 0},
        {"type": "Roll", "Body": ""}],
        children=[node("Wood", rotation=(0, 0, 90), components=mesh(
            {"shape": "cylinder", "radius": 0.45, "height": 4.4, "segments": 16}, "Log"))])


def log_launcher(frequency, force):
    # At the far end of the slot, facing up the road: logs roll back at the car.
    chute = node("Chute", (0, 0.3, 0.8), box_mesh((5.4, 0.6, 1.2), "Hazard"))
    return node("LogLauncher", components=[], children=[
        node("Launcher", (0, 0.9, 7.0), [{"type": "roll_trap", "RollTemplate": "obstacles/Log",
                                          "LaunchFrequency": r4(frequency), "Force": r4(force)}]),
        chute] + rails(16))


# --- breakable walls -------------------------------------------------------------------------------

def block_wall(rows=3, columns=6, block=0.95):
    blocks = []
    for row in range(rows):
        for col in range(columns):
            x = -ROAD_HALF + block * (col + 0.5) + (block / 2 if row % 2 else 0) - 0.25
            if abs(x) > ROAD_HALF:
                continue
            blocks.append(kinematic_box("Block_%d_%d" % (row, col), (block * 0.98, block * 0.98, block * 0.98),
                                        (x, block * (row + 0.5), 0), "Block" if (row + col) % 2 else "BlockAlt",
                                        mass=25))
    return node("BlockWall", layer="Trigger",
                components=[{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, -1.2],
                             "size": [2 * ROAD_HALF, 3, 1.0]},
                            {"type": "ObstacleWall"}],
                children=[node("Blocks", layer="Default", children=blocks)])


def ball_wall(base, balls=4, pieces=(3, 3)):
    """The wall stands 3 units before its parent's origin, so the broken pieces, pushed towards
    the parent, fly on down the road."""
    cols, rows = pieces
    width, height = 2 * ROAD_HALF, 2.0
    ball_nodes = [node("Ball_%d" % i, (-ROAD_HALF + width * (i + 0.5) / balls, height + 0.45, -3), [
        {"type": "Rigidbody", "mass": 40, "isKinematic": True},
        {"type": "SphereCollider", "radius": 0.45}] + mesh({"shape": "sphere", "radius": 0.45}, "Ball"))
        for i in range(balls)]
    broken = [kinematic_box("Piece_%d_%d" % (c, r), (width / cols * 0.96, height / rows * 0.96, 0.4),
                            (-ROAD_HALF + width / cols * (c + 0.5), height / rows * (r + 0.5), -3),
                            "BallWall", mass=15, kinematic=False)
              for c in range(cols) for r in range(rows)]
    wall = node("Wall", (0, height / 2, -3), [
        {"type": "BoxCollider", "size": [width, height, 0.4]},
        {"type": "ObstacleRollBallWall",
         "BrokenRigidBodies": [base + "Broken/" + p["name"] for p in broken],
         "BallRigidbodies": [base + "Balls/" + b["name"] for b in ball_nodes],
         "roll_ball_wall_broken": base + "Broken"}] + box_mesh((width, height, 0.4), "BallWall"))
    return node("BallWall", (0, 0, 3), children=[
        wall, node("Balls", children=ball_nodes), node("Broken", active=False, children=broken)])


def glass_pane(base, columns=4, rows=3):
    width, height = 2 * ROAD_HALF, 2.6
    shards = []
    for c in range(columns):
        for r in range(rows):
            size = (width / columns * 0.95, height / rows * 0.95, 0.08)
            shards.append(kinematic_box("Shard_%d_%d" % (c, r), size,
                                        (-ROAD_HALF + width / columns * (c + 0.5), height / rows * (r + 0.5), 0),
                                        "Shard", mass=3))
    return node("GlassPane", layer="Trigger", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, height / 2, -0.6], "size": [width, height, 1.0]},
        {"type": "ObstacleGlassHammer", "Rigidbodies": [base + "BrokenGlassCont/" + s["name"] for s in shards],
         "BrokenGlassCont": base + "BrokenGlassCont", "Glass": base + "Glass"}],
        children=[node("Glass", (0, height / 2, 0), box_mesh((width, height, 0.06), "Glass"), layer="Default"),
                  node("BrokenGlassCont", active=False, layer="Default", children=shards),
                  node("FrameL", (-ROAD_HALF - 0.15, height / 2, 0), box_mesh((0.3, height, 0.3), "Steel"),
                       layer="Default"),
                  node("FrameR", (ROAD_HALF + 0.15, height / 2, 0), box_mesh((0.3, height, 0.3), "Steel"),
                       layer="Default"),
                  node("HitCheck", (0, 0.1, 0), [{"type": "ObstacleHitCheck"}] + box_mesh((0.5, 0.1, 0.5), "Hazard"),
                       layer="Default")])


# --- force zones -------------------------------------------------------------------------------------

def gravity_zone(length=16.0):
    return node("GravityZone", (0, 0, 0), tag="ExtraGravity", layer="Trigger", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [2 * ROAD_HALF, 3, length]},
        {"type": "ExtraGravityBox"}] + mesh({"shape": "box", "size": [2 * ROAD_HALF, 3, length]}, "Zone"))


def shuttle(speed, count):
    """Blocks sliding in from beyond the kerbs, just far enough to clip a car on the centre line
    (they shove it aside rather than stop it). Alternate sides, a few units apart."""
    sliders = []
    for i in range(count):
        side = -1 if i % 2 == 0 else 1
        z = (i - (count - 1) / 2) * 4.0
        start, end = vec(side * 4.0, 0.5, z), vec(side * 1.6, 0.5, z)
        sliders.append(node("Slider_%d" % i, start, [
            {"type": "Rigidbody", "mass": 500, "isKinematic": True},
            {"type": "BoxCollider", "size": [1.6, 1.0, 1.6]},
            {"type": "MoveRB", "StartPosition": start, "EndPosition": end, "Speed": r4(speed), "UseRBMovePosition": True}]
            + box_mesh((1.6, 1.0, 1.6), "Shuttle")))
    return node("Shuttle", children=sliders)


# --- the end road ------------------------------------------------------------------------------------

BARRIER_COUNT = 10
BARRIER_FIRST_Z = 40.0
BARRIER_SPACING = 12.0


def barrier(i, width):
    size = (width, 1.2, 0.4)
    pieces = [kinematic_box("Piece_%d" % k, (width / 4 * 0.95, 1.2, 0.4), (-width / 2 + width / 4 * (k + 0.5), 0.6, 0),
                            "BarrierPiece", mass=5, kinematic=False) for k in range(4)]
    # On the trigger layer: the wheels' ground rays must not stand on its volume.
    return node("Barrier_%02d" % i, (0, 0, BARRIER_FIRST_Z + BARRIER_SPACING * i), tag="Barrier", layer="Trigger", components=[
        {"type": "Rigidbody", "mass": 50, "isKinematic": True},
        # The hit box is the trigger volume: deep and tall enough that a fast or flying car is
        # seen before it reaches the barrier; the barrier never stops a car. A little narrower than
        # the road, clear of the edge rails: touching them, every barrier broke (and owed its
        # payout) the moment the level was built.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.6, -1.5], "size": vec(width - 0.5, 4.8, 5.0)},
        {"type": "Barrier_01", "ComboNumberText": "Barrier_%02d/Label" % i, "OrjMesh": "Barrier_%02d/Whole" % i,
         "PartsCont": "Barrier_%02d/Parts" % i, "Body": "Barrier_%02d" % i, "HitBox": ""}],
        children=[node("Whole", (0, 0.6, 0), box_mesh(size, "Barrier"), layer="Default"),
                  node("Parts", active=False, layer="Default", children=pieces),
                  # Faces back down the road, towards the coming car.
                  node("Label", (0, 2.0, -0.3), [{"type": "TextMesh", "text": "%dx" % (i + 2), "characterSize": 0.6},
                                                 {"type": "WorldLabelRank"}])])


def barrier_line(width):
    line = node("BarrierCont", children=[barrier(i, width) for i in range(BARRIER_COUNT)])
    # References inside the nested nodes are paths from the end road's root.
    for b in line["children"]:
        comp = b["components"][2]
        for key in ("ComboNumberText", "OrjMesh", "PartsCont", "Body"):
            comp[key] = "BarrierCont/" + comp[key]
        comp["HitBox"] = "BarrierCont/" + b["name"]
    return line


def figure_parts(shirt, body_path, kinematic=True, layer=None):
    """The six bodies of a standing figure, the limbs joined to the torso (at `body_path`, the
    reference to it from the template's root) by hinges."""
    parts = [kinematic_box("Body", (0.5, 0.7, 0.3), (0, 1.0, 0), shirt, mass=20, kinematic=kinematic)]
    for name, pos, size, mat, anchor in [("Head", (0, 1.55, 0), (0.35, 0.35, 0.35), "Skin", (0, -0.2, 0)),
                                         ("ArmL", (-0.4, 1.05, 0), (0.18, 0.7, 0.18), shirt, (0, 0.3, 0)),
                                         ("ArmR", (0.4, 1.05, 0), (0.18, 0.7, 0.18), shirt, (0, 0.3, 0)),
                                         ("LegL", (-0.15, 0.4, 0), (0.2, 0.75, 0.2), "Trousers", (0, 0.36, 0)),
                                         ("LegR", (0.15, 0.4, 0), (0.2, 0.75, 0.2), "Trousers", (0, 0.36, 0))]:
        limb = kinematic_box(name, size, pos, mat, mass=6, kinematic=kinematic)
        limb["components"].append({"type": "HingeJoint", "connectedBody": body_path,
                                   "anchor": vec(*anchor), "axis": [1, 0, 0], "useLimits": True,
                                   "limitMin": -70, "limitMax": 70})
        parts.append(limb)
    if layer:
        for part in parts:
            part["layer"] = layer
    return parts


def figure_pose(shirt, layer=None):
    """The same figure standing, drawn only: no bodies."""
    pose = []
    for part in figure_parts(shirt, ""):
        part["components"] = [c for c in part["components"] if c["type"] in ("MeshFilter", "MeshRenderer")]
        if layer:
            part["layer"] = layer
        pose.append(part)
    return pose


def spectator(i, x, z, shirt):
    """A figure of six kinematic bodies, the limbs joined to the torso by hinges: it stands
    animated (the clip moves Body, ArmL and ArmR) and falls as a ragdoll once knocked over."""
    parts = figure_parts(shirt, "Characters/Spectator_%d/Rig/Body" % i)
    return node("Spectator_%d" % i, (x, 0, z), tag="RagDoll", layer="Trigger", rotation=(0, 90 if x > 0 else -90, 0),
                components=[{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0], "size": [1.2, 1.8, 1.2]},
                            {"type": "Character"}],
                children=[node("Rig", layer="Default", components=[{"type": "Animator", "controller": "anim/Character"}],
                               children=parts)])


def spectators(width):
    people = []
    # Beside the road, midway between barriers, clear of their trigger volumes.
    for k in range(6):
        side = -1 if k % 2 == 0 else 1
        z = BARRIER_FIRST_Z + BARRIER_SPACING * (2 * k + 0.5)
        people.append(spectator(k, side * (width / 2 + 1.0), z, "Shirt" if k % 3 else "ShirtAlt"))
    return node("Characters", components=[{"type": "Characters",
                                           "CharacterArray": ["Characters/" + p["name"] for p in people]}],
                children=people)


def end_road_rails(width, z_from=30.0, z_to=300.0, height=0.6):
    """Low walls along both edges past the ramp: a car that lands crooked slides along them
    instead of off the road into the spectators."""
    length = z_to - z_from
    return node("EndRoadRails", children=[
        node("Rail%s" % ("L" if side < 0 else "R"), (side * (width / 2 + 0.2), height / 2, z_from + length / 2),
             [{"type": "BoxCollider", "size": vec(0.4, height, length)}] + box_mesh((0.4, height, length), "Hazard"))
        for side in (-1, 1)])


def end_road_extras(width):
    """The end road's barrier line, spectators and edge rails, as children of its root."""
    return [barrier_line(width), spectators(width), end_road_rails(width)]


# --- filling the slots ----------------------------------------------------------------------------------

TEMPLATES = {
    "Log": log_template,
}

# The kinds in the order they join a level type's pool: a car's first level only breaks things,
# the next adds the slow traps, and so on.
TIERS = [
    ["BlockWall", "GlassPane", "BallWall"],
    ["PressRow", "CylinderRow", "GravityZone"],
    ["HammerRow", "LogLauncher", "Shuttle"],
    ["PressDikRow"],
]


def car_profile(car):
    """(bonnet, roof): heights above the road of the top of a car's lower body and of its roof,
    from the car generator's own proportions, to the nearest 5 cm (small reshapes of a body leave
    the levels as they are)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_cars
    spec = make_cars.varied(make_cars.CAR_KIND[car], car)
    bonnet = spec["clearance"] + spec["body_h"]
    return round(bonnet * 20) / 20, round((bonnet + spec["cabin"][1]) * 20) / 20


def head_lift(profile, crush, rest_bottom, deepest=None):
    """How high a press stands so that its head, down, stops `crush` of the way from the roof of
    the car its level is made for down to its bonnet (but no more than `deepest` below the roof):
    every car is caught, a tall one as hard as a low one. `rest_bottom` is the head's underside
    above the press's own origin when down (the clip's low key less half the head)."""
    bonnet, roof = profile
    depth = crush * (roof - bonnet)
    if deepest is not None:
        depth = min(depth, deepest)
    return roof - depth - rest_bottom


def obstacle_node(kind, difficulty, base, profile=DEFAULT_PROFILE):
    """One obstacle of a kind at a difficulty from 0 (gentle) up; `base` is its path from the
    root of the template it is written into (references inside it start there); `profile` is the
    (bonnet, roof) heights of the car the level is made for."""
    d = min(difficulty, 4)
    if kind == "PressRow":
        return press_row(k=-0.05 - 0.02 * d, lift=head_lift(profile, 0.5 + 0.12 * d, 0.2))
    if kind == "PressDikRow":
        # Lower with difficulty: the heads pin a car that comes in at the wrong moment.
        return press_dik_row(count=2 + min(d, 2), lift=head_lift(profile, 0.55 + 0.12 * d, 0.1))
    if kind == "HammerRow":
        return hammer_row(count=4 + min(d, 2), speed=0.8 + 0.1 * d, frames=0.12,
                          lift=head_lift(profile, min(0.7 + 0.1 * d, 0.8), 0.2, deepest=0.55),
                          rows=2 if d >= 5 else 1,
                          row_gap=7.0)
    if kind == "CylinderRow":
        # The first rows have no rails: a car shoved by a cylinder may go over the edge.
        return cylinder_row(count=1 + min(d, 3), left_right=d >= 3, reach=1.1 - 0.3 * d, speed=0.4 + 0.05 * d,
                            railed=d >= 2)
    if kind == "LogLauncher":
        return log_launcher(frequency=3.0 - 0.3 * d, force=6 + d)
    if kind == "BlockWall":
        return block_wall(rows=2 + min(d, 2))
    if kind == "BallWall":
        return ball_wall(base)
    if kind == "GlassPane":
        return glass_pane(base)
    if kind == "GravityZone":
        return gravity_zone()
    if kind == "Shuttle":
        return shuttle(speed=2.0 + 0.5 * d, count=1 + min(d, 2))
    raise ValueError(kind)


def pool(index):
    kinds = []
    for tier in TIERS[:index + 1]:
        kinds += tier
    return kinds


def choose_obstacles(rng, car, index, slots):
    """(kind, difficulty, the car's bonnet and roof heights) for each of a level's slots. Later tiers' kinds come
    first in a level so each new kind is met; difficulty grows with the level's index."""
    kinds = pool(index)
    newest = TIERS[min(index, len(TIERS) - 1)]
    picks = []
    profile = car_profile(car)
    for s in range(slots):
        kind = newest[(car + s) % len(newest)] if s < len(newest) else rng.choice(kinds)
        picks.append((kind, difficulty(car, index), profile))
    return picks


def every_kind(car, level_difficulty=0):
    """Picks for a level that meets every kind of obstacle once, in the order the kinds join the
    pools (the benchmark's level)."""
    profile = car_profile(car)
    return [(kind, level_difficulty, profile) for tier in TIERS for kind in tier]


def difficulty(car, index):
    """How hard a level's obstacles are: up with the level's index and every eighth car. The
    first car's levels open the game, so they start two steps gentler: a new player meets each
    kind of trap before it bites."""
    if car == 0:
        return max(0, index - 2)
    return index + car // 8


def fill_slot(piece_node, piece_path, kind, difficulty, length, slot=0, profile=DEFAULT_PROFILE):
    """Puts the obstacle into the piece's slot: a child of the piece, where ObstacleSlot_N marks."""
    name = "Obstacle_%d_%s" % (slot, kind)
    obstacle = obstacle_node(kind, difficulty, "%s/%s/" % (piece_path, name), profile)
    obstacle["name"] = name
    obstacle["position"] = vec(0, 0, length / 2)
    piece_node.setdefault("children", []).append(obstacle)
    return obstacle


def write_templates(write):
    for name, make in TEMPLATES.items():
        write("obstacles/" + name, make())


def replace_first_obstacle(source, target, trap):
    """A copy of a level file whose first obstacle slot holds `trap` instead."""
    import json
    with open(source) as f:
        level = json.load(f)
    for piece in level["children"][0]["children"]:
        slot = next((c for c in piece.get("children", []) if c["name"].startswith("Obstacle_")), None)
        if slot is None:
            continue
        trap["position"] = slot["position"]
        piece["children"][piece["children"].index(slot)] = trap
        break
    with open(target, "w") as f:
        json.dump(level, f, indent=1)


def crushing_level(source, target):
    """A level whose first obstacle slot holds a row of cylinders that shoves a car off the road:
    the scenario tests' sure crash."""
    # Cylinders from both kerbs sweeping past the middle, with no rails: a car is shoved off.
    trap = cylinder_row(count=8, left_right=True, reach=-1.0, spacing=2.5, speed=0.7)
    trap["children"] = [c for c in trap["children"] if not c["name"].startswith("Rail")]
    trap["name"] = "Obstacle_0_CylinderRow"
    replace_first_obstacle(source, target, trap)


def press_level(source, target):
    """A level whose start holds a tall press right over the car, coming down to the first
    car's bonnet, and a steel block across the road just ahead of the car: a car that stands
    there is crushed again and again, and one held on against the block goes nowhere (the crash
    screenshot's and the press scenario's level)."""
    import json
    with open(source) as f:
        level = json.load(f)
    start = level["children"][0]["children"][0]
    # The car stands at the start piece's origin, its cabin a little behind the middle.
    press_row_node = press_dik_row(count=1, lift=head_lift(car_profile(0), 0.7, 0.1))
    press_row_node["name"], press_row_node["position"] = "StartPress", vec(0, 0, -0.2)
    press_row_node["children"].append(kinematic_box("Stop", (2 * ROAD_HALF, 1.2, 0.6), (0, 0.6, 2.9), "Steel",
                                                    mass=1000))
    start.setdefault("children", []).append(press_row_node)
    with open(target, "w") as f:
        json.dump(level, f, indent=1)


LEVEL_MAKERS = {"--crushing-level": crushing_level, "--press-level": press_level}

if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] in LEVEL_MAKERS:
        LEVEL_MAKERS[sys.argv[1]](sys.argv[2], sys.argv[3])
    else:
        sys.exit("usage: obstacles.py --crushing-level|--press-level SOURCE TARGET")
