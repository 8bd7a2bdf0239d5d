#!/usr/bin/env python3
"""Writes the 22 car templates content/cars/Car_00.json ... Car_21.json.

Every car is built in its own frame: x right, y up, z forward, the origin on the ground midway
between the axles when the car stands at rest. The root carries the physics body, the body's
box colliders, the drivetrain (CarController, or TruckController for trucks), the tuning preset
(CarSettings), the waypoint tracker and the player's driver (UserInput). Children:

- "Body": the drawn body, one subdivided mesh per panel (dense grids, so dents look round).
- "Glass": panes with GlassDO; "Lamps": head and tail lamps with meshparticle; each damageable
  part has a hidden "Shards" particle effect that plays when it breaks.
- "Wheels": one object per wheel (WheelCollider + Wheel), listed front left, front right, rear
  left, rear right (then further axles), the order the presets' wheel settings use. Each wheel's
  "WheelView" holds the tyre and rim models; a disabled mesh collider on the tyre lets a wheel
  that falls off tumble.
- "COM": the centre-of-mass marker, low between the axles (also where the driver's ground ray
  starts). "WaypointTargetObject": the aim marker the tracker moves and the driver aims at.
- "CheckVolume": the trigger the level pieces react to (finish box, coins, camera targets, the
  follow-disable box): layer "Vehicle", with LevelCompleteCheck and CameraTargetCheck (the
  scene camera frames the car through this object).
- "Smoke_L", "Smoke_R": tyre smoke behind the rear wheels.
- "Nos_L", "Nos_R": the nitro jets at the tail (hidden; the CarController's NosPSList).
- Trucks with a trailer: "TrailerConnector" (the coupling point) and "Trailer" (its own body,
  wheels marked IsTrailWheel, Trailer and TruckTrail, which moves it to the level and couples
  it on the first frame).

Run from anywhere:  python3 scripts/make_cars.py [--content DIR]   (DIR defaults to content/)
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def content_dir():
    """Where the templates go: content/, or the folder after --content (the content test
    writes into a temporary one and compares)."""
    if "--content" in sys.argv:
        return sys.argv[sys.argv.index("--content") + 1]
    return os.path.join(ROOT, "content")


LAYERS = {"Default": 0, "Road": 10, "Ground": 15}
GROUND_MASK = sum(1 << b for b in LAYERS.values())
GRAVITY = 9.81
BODY_SEGMENTS = 6


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r4(x) for x in xs]


# --- the kinds of car ---------------------------------------------------------------------------
# Dimensions in metres, mass in kg, torque in N*m at the engine.
KINDS = {
    "saloon": dict(preset="Balanced", length=4.3, width=1.85, body_h=0.62, clearance=0.28, cabin=(1.62, 0.55, 2.1, -0.2),
                   wheel_r=0.36, wheel_w=0.26, wheelbase=2.65, track=1.58, mass=1250, torque=205, drive="rear",
                   gears=[3.4, 2.2, 1.6, 1.25, 1.0], main=3.7),
    "hatch": dict(preset="Light", length=3.8, width=1.75, body_h=0.6, clearance=0.26, cabin=(1.56, 0.6, 1.9, -0.35),
                  wheel_r=0.33, wheel_w=0.22, wheelbase=2.45, track=1.5, mass=1000, torque=175, drive="front",
                  gears=[3.5, 2.1, 1.5, 1.15, 0.95], main=3.9),
    "sport": dict(preset="Sport", length=4.4, width=1.95, body_h=0.5, clearance=0.22, cabin=(1.5, 0.45, 1.7, -0.4),
                  wheel_r=0.35, wheel_w=0.3, wheelbase=2.6, track=1.66, mass=1200, torque=260, drive="rear",
                  gears=[3.2, 2.1, 1.55, 1.2, 1.0, 0.85], main=3.6, spoiler=True),
    "muscle": dict(preset="Muscle", length=4.7, width=1.95, body_h=0.62, clearance=0.27, cabin=(1.6, 0.5, 1.9, -0.5),
                   wheel_r=0.37, wheel_w=0.3, wheelbase=2.8, track=1.64, mass=1450, torque=300, drive="rear",
                   gears=[3.0, 1.9, 1.4, 1.0], main=3.5, scoop=True),
    "utility": dict(preset="Utility", length=4.6, width=1.95, body_h=0.85, clearance=0.34, cabin=(1.8, 0.75, 2.6, -0.3),
                    wheel_r=0.4, wheel_w=0.28, wheelbase=2.85, track=1.66, mass=1800, torque=320, drive="all",
                    gears=[3.6, 2.3, 1.6, 1.2, 1.0], main=3.8),
    "truck": dict(preset="Heavy", length=6.2, width=2.3, body_h=1.0, clearance=0.42, cabin=(2.2, 1.1, 1.7, 1.9),
                  wheel_r=0.5, wheel_w=0.36, wheelbase=3.9, track=1.9, mass=4200, torque=900, drive="all",
                  gears=[4.2, 2.6, 1.7, 1.25, 1.0], main=4.2, bed=True, truck=True),
}

# Car index -> kind, following the preset table of docs/vehicle_presets.md.
CAR_KIND = {
    0: "saloon", 6: "saloon", 12: "saloon", 18: "saloon",
    2: "hatch", 8: "hatch", 14: "hatch", 20: "hatch",
    3: "sport", 9: "sport", 15: "sport", 21: "sport",
    4: "muscle", 7: "muscle", 13: "muscle", 19: "muscle",
    5: "utility", 11: "utility", 17: "utility",
    1: "truck", 10: "truck", 16: "truck",
}
# Trucks with a third axle.
SIX_WHEELERS = {10}
# Trucks that pull a trailer.
WITH_TRAILER = {16}


# The ten body colours of the art direction; cars past the tenth take a lighter or deeper shade
# of one, so every car has its own colour.
PALETTE = ["#e63946", "#ffb703", "#219ebc", "#8ac926", "#ff7f11", "#9b5de5", "#f15bb5", "#f1faee", "#2b2d42",
           "#06d6a0"]


def shade(hex_colour, amount):
    """Towards white (amount > 0) or black (amount < 0) by |amount|."""
    rgb = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    target = 255 if amount > 0 else 0
    return "#%02x%02x%02x" % tuple(round(c + (target - c) * abs(amount)) for c in rgb)


# --- the tuning ladder ------------------------------------------------------------------------------
# The collection opens in car order, so the ladder climbs with the car index: every car is a
# little faster (the driver's top speed on a straight), heavier and tougher than the one before,
# and grips a little better. The kind gives the character around the ladder: how the power goes
# down, how many gears, how the tyres behave. docs/car-ladder.md has the figures measured from
# headless runs.
LADDER_TOP_SPEED = (17.0, 0.25)     # units per second: car 0, then per car
LADDER_MASS_STEP = 0.012            # share of the kind's mass added per car
LADDER_GRIP_STEP = (0.025, 0.01)    # forward and sideways tyre peaks added per car
LADDER_TOUGHNESS = 0.972            # damage taken, times this per car
# The first gear tops out at this share of the top speed, the top gear at this multiple of it:
# a long straight runs through the gearbox.
FIRST_GEAR_TOP, TOP_GEAR_TOP = 0.7, 1.25
# Share of the tyres' peak the first gear asks for, and the share of the car's weight on the
# driven wheels.
TORQUE_ASK = 0.88
DRIVEN_SHARE = {"front": 0.52, "rear": 0.55, "all": 1.0}
# Per kind: gear count, revs at which the gearbox shifts up, seconds without drive per shift,
# forward and sideways tyre peaks (front, rear), throttle per unit/s below the wanted speed,
# and how deep a hit dents the body (a crash at full speed into a wall dents a saloon by about 6 cm,
# and a car held against a press is crushed further with every blow).
CHARACTER = {
    "saloon": dict(gears=5, shift=6300, shift_time=0.1, grip=((1.8, 1.45), (1.85, 1.45)), accel=0.5, deform=0.6),
    "hatch": dict(gears=5, shift=7000, shift_time=0.08, grip=((1.95, 1.4), (1.75, 1.4)), accel=0.55, deform=0.8),
    "sport": dict(gears=6, shift=7500, shift_time=0.07, grip=((1.8, 1.6), (1.9, 1.6)), accel=0.55, deform=0.7),
    "muscle": dict(gears=4, shift=5900, shift_time=0.12, grip=((1.75, 1.55), (1.85, 1.5)), accel=0.5, deform=0.6),
    "utility": dict(gears=5, shift=5400, shift_time=0.12, grip=((1.45, 1.35), (1.45, 1.35)), accel=0.5, deform=0.5),
    "truck": dict(gears=5, shift=4000, shift_time=0.15, grip=((1.4, 1.3), (1.4, 1.3)), accel=0.5, deform=0.4),
}


def ladder_top_speed(car):
    base, step = LADDER_TOP_SPEED
    return base + step * car


def ladder_gears(spec, kind, top_speed, shift_rpm):
    """Overall ratios spaced evenly (in proportion) from the first gear, which reaches the shift
    revs at FIRST_GEAR_TOP of the top speed, to the top gear, which reaches them beyond it.
    Written as gear ratios over the kind's final drive."""
    n = CHARACTER[kind]["gears"]
    wheel_rpm_per_speed = 60.0 / (2 * math.pi * spec["wheel_r"])
    first = shift_rpm / (wheel_rpm_per_speed * top_speed * FIRST_GEAR_TOP)
    top = shift_rpm / (wheel_rpm_per_speed * top_speed * TOP_GEAR_TOP)
    step = (top / first) ** (1.0 / (n - 1))
    return [r4(first * step ** g / spec["main"]) for g in range(n)]


def apply_ladder(spec, kind, car):
    """The car's own mass, top speed, gearbox and tyres, from its place on the ladder."""
    ch = CHARACTER[kind]
    spec["mass"] = round(spec["mass"] * (1 + LADDER_MASS_STEP * car))
    spec["top_speed"] = round(ladder_top_speed(car), 2)
    spec["shift_rpm"] = ch["shift"]
    spec["gears"] = ladder_gears(spec, kind, spec["top_speed"], ch["shift"])
    forward_step, side_step = LADDER_GRIP_STEP
    spec["grip"] = tuple((f + forward_step * car, side + side_step * car) for f, side in ch["grip"])


def ladder_torque(spec):
    """Engine torque at which the first gear asks for TORQUE_ASK of what the driven tyres grip:
    the car leaps off the line without spinning its wheels past the gearbox's shift block."""
    front_grip, rear_grip = spec["grip"]
    peak = max(front_grip[0], rear_grip[0])
    first = spec["gears"][0] * spec["main"]
    load = spec["mass"] * GRAVITY * DRIVEN_SHARE[spec["drive"]]
    return round(TORQUE_ASK * peak * load * spec["wheel_r"] / first)


def wheel_setting(label, grip):
    forward, sideways = grip
    return {"WheelName": label,
            "ExtremumSlip_Forward": 0.4, "ExtremumValue_Forward": r4(forward),
            "AsymptoteSlip_Forward": 0.8, "AsymptoteValue_Forward": r4(forward * 0.6),
            "Stiffness_Forward": 1.0,
            "ExtremumSlip_Sideways": 0.25, "ExtremumValue_Sideways": r4(sideways),
            "AsymptoteSlip_Sideways": 0.5, "AsymptoteValue_Sideways": r4(sideways * 0.8),
            "Stiffness_Sideways": 1.0}


# A middle axle grips less than the others: with all three axles at full grip the truck cannot
# turn without scrubbing its tyres sideways, and its wheels lock and slide under engine braking.
MIDDLE_AXLE_GRIP = 0.7


def axle_grip(wheel_name, front_grip, rear_grip):
    if wheel_name.startswith("Front"):
        return front_grip
    if wheel_name.startswith("Middle"):
        return tuple(g * MIDDLE_AXLE_GRIP for g in rear_grip)
    return rear_grip


def ladder_preset(spec, kind, car, wheel_names):
    """The CSList entry: the kind's preset with this car's own numbers laid over it, and one tyre
    setting for every wheel (in the Wheels order), so no axle keeps the template's default grip."""
    ch = CHARACTER[kind]
    front_grip, rear_grip = spec["grip"]
    wheels = [wheel_setting(n, axle_grip(n, front_grip, rear_grip)) for n in wheel_names]
    return {"preset": "settings/presets/" + spec["preset"],
            "maxSpeedUserInput": spec["top_speed"],
            # The dashboard's scale, km/h, a little beyond the top speed.
            "MaxSpeedCarController": round(spec["top_speed"] * 3.6 * 1.6),
            "MaxMotorTorque": spec["torque"],
            "MainRatio": spec["main"],
            "RPMToNextGear": ch["shift"],
            "RPMToPrevGear": round(ch["shift"] * 0.45),
            "CutOffRPM": ch["shift"] + 400,
            "TargetCutOffRPM": ch["shift"] + 100,
            "MaxRPM": ch["shift"] + 700,
            "ChangeUpGearTime": ch["shift_time"],
            "ChangeDownGearTime": ch["shift_time"],
            "MaxForwardSlipToBlockChangeGear": 0.7,
            "m_AccelSensitivity": ch["accel"],
            "DamageFactor": r4(LADDER_TOUGHNESS ** car),
            "DeformMultiplier": ch["deform"],
            "wheelSettings": wheels}


def car_colour(car):
    base = PALETTE[(car * 3) % len(PALETTE)]
    amount = [0.0, -0.28, 0.22][car // len(PALETTE)]
    if base == "#2b2d42":
        amount = abs(amount) + 0.12  # the dark base only ever gets lighter: a car must not vanish
    return shade(base, amount)


def roof_colour(car):
    """Every third car wears a contrasting roof, so neighbours in the collection differ at a glance."""
    if car % 3 != 1:
        return None
    return "#2b2d42" if car_colour(car) in ("#f1faee",) or car % 2 else "#f1faee"


def varied(kind, car):
    """Each car of a kind gets its own proportions (a few per cent either way)."""
    spec = dict(KINDS[kind])
    k = (car * 7919) % 11 / 10.0 - 0.5  # -0.5 .. 0.5, fixed per car
    spec["length"] *= 1 + 0.06 * k
    spec["width"] *= 1 - 0.03 * k
    spec["body_h"] *= 1 + 0.08 * k
    cw, ch, cl, cz = spec["cabin"]
    spec["cabin"] = (cw, ch * (1 - 0.1 * k), cl * (1 + 0.08 * k), cz + 0.15 * k)
    spec["wheelbase"] = min(spec["wheelbase"] * (1 + 0.05 * k), spec["length"] - 2 * spec["wheel_r"] - 0.5)
    return spec


# --- building blocks ------------------------------------------------------------------------------

def mesh_node(name, shape, position, material, rotation=None, extra=()):
    node = {"name": name, "layer": "Vehicle", "position": vec(*position),
            "components": [{"type": "MeshFilter", "mesh": shape},
                           {"type": "MeshRenderer", "materials": [material]}] + list(extra)}
    if rotation:
        node["rotation"] = vec(*rotation)
    return node


def panel(name, size, position, material, segments=BODY_SEGMENTS, radius=None, taper=None, bevel=2):
    """A body panel: a dense box with rounded edges (dense, so dents look round)."""
    if radius is None:
        radius = min(0.1, 0.3 * min(size))
    shape = {"shape": "rounded_box", "size": vec(*size), "segments": segments, "radius": r4(radius), "bevel": bevel}
    if taper:
        shape["taper"] = vec(*taper)
    return mesh_node(name, shape, position, material)


def detail(name, shape, size, position, material, rotation=None):
    """A small part that only dresses the body (grille, mirror, exhaust): drawn, never damaged."""
    mesh = {"shape": shape, "size": vec(*size)}
    if shape == "rounded_box":
        mesh.update({"segments": 1, "radius": r4(min(0.04, 0.3 * min(size))), "bevel": 1})
    return mesh_node(name, mesh, position, material, rotation)


def shards(colour):
    return {"name": "Shards", "layer": "Vehicle", "active": False, "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.2, "emissionRate": 80,
         "startLifetime": 0.7, "startSpeed": 3, "startSize": 0.08, "startColor": colour, "gravityModifier": 1,
         "maxParticles": 16, "worldSpace": True, "shapeAngle": 60}]}


# A pane cracks at the second or third hard blow close to it.
GLASS_HEALTH = 12


def glass_pane(name, size, position, rotation=None):
    node = mesh_node(name, {"shape": "subdivided_box", "size": vec(*size), "segments": 3}, position,
                     {"name": "CarGlass", "color": [0.74, 0.9, 1.0, 0.4], "transparent": True}, rotation)
    node["components"].append({"type": "GlassDO", "Health": GLASS_HEALTH,
                               "BrokenGlassMaterial": {"name": "CarGlassBroken", "color": [0.8, 0.85, 0.9, 0.85],
                                                       "transparent": True},
                               "GlassMaterialIndex": 0, "ShardsParticles": "%s/Shards" % path_of(name)})
    node["children"] = [shards([0.8, 0.9, 1.0, 1.0])]
    return node


def lamp(name, size, position, colour):
    shape = {"shape": "rounded_box", "size": vec(*size), "segments": 1, "radius": 0.03, "bevel": 1}
    node = mesh_node(name, shape, position, {"name": "Lamp_" + colour, "color": colour, "unlit": True})
    node["components"].append({"type": "meshparticle", "Health": 15, "ShardsParticles": "%s/Shards" % path_of(name)})
    node["children"] = [shards(colour)]
    return node


PATHS = {}


def path_of(name):
    return PATHS[name]


def wheel(name, x, z, spec, steer, drive, brake):
    r, w = spec["wheel_r"], spec["wheel_w"]
    mount = r + spec["rest_travel"]
    load = spec["mass"] * GRAVITY / spec["wheel_count"]
    spring = load / spec["rest_compression"]
    damper = 0.7 * 2 * math.sqrt(spring * spec["mass"] / spec["wheel_count"])
    tyre = mesh_node("Tyre", {"shape": "cylinder", "radius": r4(r), "height": r4(w), "segments": 20}, (0, 0, 0),
                     {"name": "Tyre", "color": "#1e1f22"}, rotation=(0, 0, 90),
                     extra=[{"type": "MeshCollider", "convex": True, "enabled": False}])
    rim = mesh_node("Rim", {"shape": "cylinder", "radius": r4(r * 0.62), "height": r4(w + 0.02), "segments": 12},
                    (0, 0, 0), {"name": "Rim", "color": "#c9ccd1"}, rotation=(0, 0, 90))
    # Spokes across the rim's faces: they show the wheel turning.
    rim["children"] = [mesh_node("Spoke%d" % k, {"shape": "box", "size": vec(r * 1.15, w + 0.05, 0.09)}, (0, 0, 0),
                                 {"name": "Spoke", "color": "#8e9aaf"}, rotation=(0, 60 * k, 0)) for k in range(3)]
    return {"name": name, "layer": "Wheel", "position": vec(x, mount, z), "components": [
        {"type": "WheelCollider", "mass": r4(20 * spec["mass"] / 1200), "radius": r4(r), "wheelDampingRate": 0.25,
         "suspensionDistance": r4(spec["suspension"]), "spring": round(spring), "damper": round(damper),
         "targetPosition": 0, "raycastMask": GROUND_MASK},
        {"type": "Wheel", "SteerPercent": steer, "DriveWheel": drive, "MaxBrakeTorque": brake,
         "HandBrakeWheel": True, "WheelView": "Wheels/%s/WheelView" % name, "MaxVisualDamageAngle": 5,
         "MaxDrawnSteerAngle": MAX_DRAWN_STEER,
         "Health": WHEEL_HEALTH, "MaxDamage": WHEEL_MAX_DAMAGE}],
        "children": [{"name": "WheelView", "layer": "Vehicle", "children": [tyre, rim]}]}


# Cars of one kind share their shape but for a few per cent, so in the collection's silhouettes
# they would be twins: each later car of a kind carries something of its own on top.
ACCESSORY = {6: "roof_box", 12: "lip_spoiler", 18: "light_bar",
             8: "roof_box", 14: "light_bar", 20: "lip_spoiler",
             7: "light_bar", 13: "roof_box", 19: "lip_spoiler",
             11: "light_bar", 17: "roof_box",
             15: "lip_spoiler", 21: "light_bar"}


def accessories(car, spec, look, body_width, paint, trim):
    """The car's own accessory (ACCESSORY): a roof box, a light bar on the roof or a lip spoiler
    on the tail. Drawn only."""
    kind = ACCESSORY.get(car)
    if not kind or spec.get("truck"):
        return []
    c, H, L = spec["clearance"], spec["body_h"], spec["length"]
    cw, ch, cl, cz = spec["cabin"]
    tx, tf, tb = look["cabin_taper"]
    roof_top = c + H + ch + 0.07
    roof_z = cz + cl / 4 * (tb - tf)
    roof_w, roof_l = cw * (1 - tx), cl * (1 - (tf + tb) / 2)
    if kind == "roof_box":
        return [detail("RoofBox", "rounded_box", (roof_w * 0.7, 0.22, roof_l * 0.8), (0, roof_top + 0.13, roof_z), trim),
                detail("RoofBarF", "box", (roof_w * 0.9, 0.04, 0.06), (0, roof_top + 0.02, roof_z + roof_l * 0.3), trim),
                detail("RoofBarR", "box", (roof_w * 0.9, 0.04, 0.06), (0, roof_top + 0.02, roof_z - roof_l * 0.3), trim)]
    if kind == "light_bar":
        lamp_colour = {"name": "Lamp_#fff6d5", "color": "#fff6d5", "unlit": True}
        bar_y, bar_z = roof_top + 0.2, roof_z + roof_l * 0.3
        out = [detail("LightBar", "rounded_box", (roof_w * 0.95, 0.14, 0.18), (0, bar_y, bar_z), trim)]
        for side, label in ((-1, "L"), (1, "R")):
            out.append(detail("LightBarPost" + label, "box", (0.05, 0.14, 0.05), (side * roof_w * 0.4, roof_top + 0.07, bar_z),
                              trim))
        for k in range(4):
            x = (k - 1.5) * roof_w * 0.22
            out.append(detail("BarLamp%d" % k, "box", (0.14, 0.09, 0.03), (x, bar_y, bar_z + 0.09), lamp_colour))
        return out
    # A lip spoiler on the tail, in the paint.
    return [detail("LipSpoiler", "rounded_box", (body_width * 0.86, 0.06, 0.26), (0, c + H + 0.08, -L / 2 + 0.2), paint),
            detail("LipPostL", "box", (0.06, 0.08, 0.08), (-body_width * 0.3, c + H + 0.03, -L / 2 + 0.2), trim),
            detail("LipPostR", "box", (0.06, 0.08, 0.08), (body_width * 0.3, c + H + 0.03, -L / 2 + 0.2), trim)]


CAB_DOOR_SHARE = 0.45  # of a truck cab's height in paint, below its windows


def cab_doors(cw, ch, cl, cabin_y, cz, taper, paint):
    """The painted lower part of a truck's cab (its doors), round the dark glass of the cab, so
    the cab reads as a cab with windows rather than a box of glass. Narrowed like the cab up to
    its own top, and a little larger, so it stays outside the cab's faces."""
    h = ch * CAB_DOOR_SHARE
    share = CAB_DOOR_SHARE
    return panel("CabDoors", (cw * 1.02, h, cl * 1.02), (0, cabin_y - ch / 2 + h / 2, cz), paint, 6, 0.1,
                 (taper[0] * share, taper[1] * share, taper[2] * share))


ARCH_GAP = 0.05        # between the swept tyre and the arch's inside, for the springs' play
ARCH_THICKNESS = 0.07
ARCH_SIDE_GAP = 0.02   # beyond the swept tyre's faces along the axle


def max_steer_angle(truck):
    return 32 if truck else 30


# The drawn front tyres turn at most this far (the wheels themselves steer the full angle, which
# they reach only when slow: the steer limit holds them to 18 degrees from 20 m/s): the
# arches over them stay slim enough to leave the tyres in view.
MAX_DRAWN_STEER = 18


def steered_tyre_reach(r, w, steer_deg):
    """How far a tyre of radius r and width w, turned by steer_deg about the upright, reaches
    from its centre: (round the axle, i.e. in the wheel's plane before the turn; along the axle).
    The turned tyre's corners swing out by r * sin: that is what an arch must cover."""
    a = math.radians(steer_deg)
    return max(r, r * math.cos(a) + w / 2 * math.sin(a)), w / 2 * math.cos(a) + r * math.sin(a)


def arch_shape(spec, steer_deg):
    """The arc of every arch of a car: it clears the front tyre at full lock (and the rear ones,
    which are no wider), so a steered tyre stays under its arch instead of cutting through it."""
    around, along = steered_tyre_reach(spec["wheel_r"], spec["wheel_w"], steer_deg)
    inner = around + ARCH_GAP
    return {"shape": "arc", "inner": r4(inner), "outer": r4(inner + ARCH_THICKNESS), "angle": 180,
            "segments": 10, "height": r4(2 * (along + ARCH_SIDE_GAP))}


def wheel_arches(spec, look, paint, axle_z, steer_deg):
    """Flared arches over every wheel. The turned front tyres swing their corners out of the
    body's sides and, on the low bodies, up through the rounded shoulder: the arches cover that
    sweep. Drawn only; the body under them is what dents."""
    # A half ring round the wheel's axle, from behind it over the top to in front of it: the arc
    # turned (roll, then pitch) so that its sweep runs from -z through +y to +z and its
    # thickness lies along the axle.
    shape = arch_shape(spec, steer_deg)
    arches = []
    for index, z in enumerate(axle_z):
        for side, label in ((-1, "L"), (1, "R")):
            arches.append(mesh_node("Arch%d%s" % (index, label), shape, (side * spec["track"] / 2, spec["wheel_r"], z),
                                    paint, rotation=(-90, 0, 90)))
    return arches


def contact_shadow(width, length):
    """The soft dark patch on the ground under a body, a little wider than its footprint so it
    shows round the wheels from the camera above and behind."""
    return {"type": "ContactShadow", "Size": vec(width + 1.0, length + 1.2)}


def trailer(spec, paint, trim, truck_length):
    """A one-axle trailer hanging behind the truck on a vertical hinge at its coupling point. It
    starts as a child of the truck (so it is placed with it); TruckTrail moves it to the level."""
    W, r = spec["width"], spec["wheel_r"]
    length, height, clearance = 5.0, 1.6, spec["clearance"] + 0.1
    mass = spec["mass"] * 0.45
    gap = 0.7  # between the truck's tail and the trailer's nose: the drawbar
    z = -truck_length / 2 - gap - length / 2
    tspec = dict(spec, mass=mass, wheel_count=2)
    load = mass * GRAVITY / 2
    tspec["rest_compression"] = 0.12
    tspec["suspension"] = 0.26
    tspec["rest_travel"] = tspec["suspension"] - tspec["rest_compression"]
    wheels = []
    for side, label in ((-1, "L"), (1, "R")):
        w = wheel("Trailer" + label, side * spec["track"] / 2, -0.6, tspec, 0, False, round(mass * 0.8))
        w["components"][1]["IsTrailWheel"] = True
        w["components"][1]["HandBrakeWheel"] = False
        w["components"][1]["WheelView"] = "Trailer/Wheels/%s/WheelView" % w["name"]
        wheels.append(w)
    cargo = {"name": "TrailerCargo", "color": "#e9ecef"}  # a light box reads as cargo behind any cab
    body = [panel("Box", (W, height, length), (0, clearance + height / 2, 0), cargo),
            # A band of the truck's paint along the box: the trailer is that truck's.
            detail("Livery", "box", (W + 0.03, height * 0.22, length - 0.4), (0, clearance + height * 0.45, 0), paint),
            panel("Chassis", (W * 0.9, 0.2, length), (0, clearance - 0.1, 0), trim, 4),
            panel("Drawbar", (0.2, 0.15, gap + 0.4), (0, clearance, length / 2 + gap / 2), trim, 2)]
    return {"name": "Trailer", "layer": "Vehicle", "position": vec(0, 0, z), "components": [
        {"type": "Rigidbody", "mass": round(mass), "drag": 0.02, "angularDrag": 0.5},
        {"type": "BoxCollider", "center": vec(0, clearance + height / 2, 0), "size": vec(W, height, length)},
        {"type": "Trailer"},
        {"type": "TruckTrail"},
        contact_shadow(W, length)],
        "children": [{"name": "Body", "layer": "Vehicle", "children": body},
                     {"name": "Wheels", "layer": "Vehicle", "children": wheels}]}


def curve(points):
    return [[r4(a), r4(b)] for a, b in points]


# --- body shapes ----------------------------------------------------------------------------------
# Per kind: the bevel of the lower body, how much its top narrows (x, front, back) and how the
# cabin narrows towards the roof (sloped windscreen and rear window).
LOOKS = {
    "saloon": dict(radius=0.16, lower_taper=(0.06, 0.12, 0.06), cabin_taper=(0.2, 0.45, 0.35)),
    "hatch": dict(radius=0.18, lower_taper=(0.06, 0.14, 0.04), cabin_taper=(0.18, 0.4, 0.1)),
    "sport": dict(radius=0.2, lower_taper=(0.1, 0.3, 0.1), cabin_taper=(0.26, 0.6, 0.45)),
    "muscle": dict(radius=0.1, lower_taper=(0.04, 0.06, 0.04), cabin_taper=(0.16, 0.42, 0.5)),
    "utility": dict(radius=0.14, lower_taper=(0.04, 0.08, 0.02), cabin_taper=(0.1, 0.22, 0.06)),
    "truck": dict(radius=0.12, lower_taper=(0.02, 0.02, 0.0), cabin_taper=(0.06, 0.14, 0.0)),
}


def body_look(kind, car):
    """The kind's shape with a per-car twist, so no two cars of a kind share a silhouette."""
    look = dict(LOOKS[kind])
    k = ((car * 5) % 7) / 6.0 - 0.5  # -0.5 .. 0.5, fixed per car
    tx, tf, tb = look["cabin_taper"]
    look["cabin_taper"] = (tx, min(0.8, tf * (1 + 0.4 * k)), min(0.8, tb * (1 - 0.5 * k)))
    look["radius"] = look["radius"] * (1 + 0.3 * k)
    return look


def glass_panes(cabin, cabin_y, taper):
    """Windscreen, rear window and side windows lying on the cabin's sloped faces."""
    cw, ch, cl, cz = cabin
    tx, tf, tb = taper
    panes = []
    for name, lean, sign in (("Windscreen", tf, 1), ("RearWindow", tb, -1)):
        run = cl / 2 * lean  # how far the top sits back from the bottom
        angle = math.degrees(math.atan2(run, ch))
        height = math.hypot(run, ch)
        z = cz + sign * (cl / 2 - run / 2 + 0.025)
        panes.append((name, (cw * (1 - tx / 2) * 0.86, height * 0.72, 0.04), (0, cabin_y, z),
                      (-sign * angle, 0, 0)))
    run = cw / 2 * tx
    angle = math.degrees(math.atan2(run, ch))
    length = cl * (1 - (tf + tb) / 4) * 0.78
    for name, sign in (("SideWindowL", -1), ("SideWindowR", 1)):
        x = sign * (cw / 2 - run / 2 + 0.025)
        panes.append((name, (0.04, math.hypot(run, ch) * 0.66, length), (x, cabin_y, cz + cl / 8 * (tb - tf)),
                      (0, 0, sign * angle)))
    return panes


# --- damage: deformable panels and the damage controller ----------------------------------------
# Panels a crash dents, and the size of their grid cells: dense enough that a dent reads as a
# round hollow (a few thousand vertices per car), coarse enough to dent within a frame.
DEFORMABLE_PANELS = {"Lower", "Cabin", "Cab", "Roof", "BedSide", "BedSideL", "BedSideR", "BedGate"}
PANEL_CELL = 0.1


def make_deformable(body):
    """Gives the panels a crash dents the dense body-panel mesh of the same size."""
    for node in body:
        if node["name"] not in DEFORMABLE_PANELS:
            continue
        mesh = node["components"][0]["mesh"]
        if mesh.get("shape") not in ("box", "subdivided_box"):
            continue  # already a dense shaped body
        node["components"][0]["mesh"] = {"shape": "body_panel", "size": mesh["size"], "cell": PANEL_CELL}


# A wheel's health. A hard crash close to a wheel deals 5 to 20 (the controller's hit strength
# times its falloff), capped per collision below; so a wheel survives a knock or two, and a car
# beaten all the way through a row of hammers loses its wheels. The tougher cars of the ladder
# take less from each hit (their DamageFactor).
WHEEL_HEALTH = 15
# The most one collision takes from a wheel: no single crash (a wall met at full speed, the
# landing of the finish ramp) loses a wheel; being beaten again and again does.
WHEEL_MAX_DAMAGE = 10


def damage_controller():
    # Falloff over the squared distance to the contact (normalised): full at the contact, half
    # way down at 0.6, nothing at the rim.
    return {"type": "VehicleDamageController", "MaxCollisionMagnitude": 50, "MaxDeformRadiusInMaxMag": 3,
            "MaxContactPoints": 2, "MinTimeBetweenCollisions": 0.1,
            "DamageDistanceCurve": curve([(0, 1), (0.6, 0.5), (1, 0)]),
            "UseNoise": True, "NoiseSize": 10, "CalculateNormals": True}


def hit_effects(paint):
    """Hot sparks and bits of paint that fly from a hard hit (HitSparks moves them to the contact)."""
    def burst(name, **settings):
        base = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "emissionRate": 0,
                "maxParticles": 40, "worldSpace": True, "endAlpha": 0}
        return {"name": name, "layer": "Vehicle", "components": [dict(base, **settings)]}
    return [burst("Sparks", startLifetime=0.35, startSpeed=7, speedVariation=0.5, startSize=0.09, shapeAngle=70,
                  gravityModifier=0.6, startColors=["#fff3b0", "#ffc93c", "#ff9f1c"], endSizeFactor=0.3,
                  material={"name": "Sparks", "unlit": True}),
            burst("Debris", startLifetime=0.9, startSpeed=4, speedVariation=0.5, startSize=0.14, shapeAngle=60,
                  gravityModifier=1.2, startColors=[paint, "#2a2d33"], endAlpha=0.8,
                  material={"name": "Debris", "unlit": True,
                            "texture": {"pattern": "grain", "color": "#ffffff", "grain": 0, "size": 4}})]


# --- detachable parts: bumpers, hood and doors that hits knock loose -----------------------------
# LooseForce is a budget in hit strength (a hard hit near a check point takes 10 to 30 of it).
# Once loose a part swings on one of its hinges until the hinge breaks (BreakForce, newtons) or
# it swings half a unit off its hinge point; then it falls off for good. Lamps and windows move
# onto the part that carries them and die when it comes loose.

def child(node, name):
    return next((c for c in node.get("children", []) if c["name"] == name), None)


def hinge(anchor, axis, low, high):
    return {"hingeAnchor": vec(*anchor), "hingeAxis": vec(*axis), "useLimits": True, "minLimit": low,
            "maxLimit": high, "bounciness": 0.2}


# The air and scrape drag of a part once it has its own body. A bumper knocked off at speed
# otherwise slides on down the road under the car for seconds, as if the car dragged it along;
# with this it skids to a stop within a few metres and the car leaves it behind.
DETACHED_DRAG = 2.5


def detachable(part, mass, loose_force, joints, points, break_force=300):
    """Makes a body node detachable: the component, and a switched-off collider for when it hangs."""
    size = part["components"][0]["mesh"]["size"]
    part["components"] += [
        {"type": "BoxCollider", "size": size, "enabled": False},
        {"type": "DetachableObject", "Mass": mass, "LooseForce": loose_force, "BreakForce": break_force,
         "Joints": joints, "DamageCheckPoints": [vec(*p) for p in points], "Drag": DETACHED_DRAG,
         "AngularDrag": 0.5}]


def move_onto(car, item_group, names, part, part_path):
    """Moves lamps or panes from their group onto a detachable part (positions and references)."""
    group = child(car, item_group)
    if not group:
        return
    origin = part["position"]
    for name in names:
        item = child(group, name)
        if not item:
            continue
        group["children"].remove(item)
        item["position"] = vec(*(a - b for a, b in zip(item["position"], origin)))
        for comp in item["components"]:
            if "ShardsParticles" in comp:
                comp["ShardsParticles"] = "%s/%s/Shards" % (part_path, name)
        part.setdefault("children", []).append(item)


def panel_like(name, size, position, template):
    """A thin dense panel in the material of the body panel it lies on."""
    material = template["components"][1]["materials"][0]
    return {"name": name, "layer": "Vehicle", "position": vec(*position),
            "components": [{"type": "MeshFilter", "mesh": {"shape": "body_panel", "size": vec(*size), "cell": 0.1}},
                           {"type": "MeshRenderer", "materials": [material]}]}


def add_detachables(car):
    body = child(car, "Body")
    lower = child(body, "Lower") if body else None
    if not lower:
        return
    W, H, L = lower["components"][0]["mesh"]["size"]
    ly = lower["position"][1]
    for name, lamps, sign in (("BumperFront", ("HeadLampL", "HeadLampR"), 1),
                              ("BumperRear", ("TailLampL", "TailLampR"), -1)):
        bumper = child(body, name)
        if not bumper:
            continue
        bw = bumper["components"][0]["mesh"]["size"][0]
        # Hangs from either end, swinging down and out.
        joints = [hinge((side * bw / 2, 0, 0), (0, 1, 0), -60 if side > 0 else 0, 0 if side > 0 else 60)
                  for side in (-1, 1)]
        detachable(bumper, 12, 14, joints, [(0, 0, 0), (-bw / 2.5, 0, 0), (bw / 2.5, 0, 0)])
        move_onto(car, "Lamps", lamps, bumper, "Body/" + name)
    hood_len = L * 0.3
    hood = panel_like("Hood", (W * 0.86, 0.04, hood_len), (0, ly + H / 2 + 0.02, L / 2 - hood_len / 2 - 0.08), lower)
    detachable(hood, 14, 22, [hinge((0, 0, -hood_len / 2), (1, 0, 0), -75, 0)],
               [(0, 0, 0), (0, 0, hood_len / 2.5)])
    body["children"].append(hood)
    door_len = L * 0.28
    for side, label in ((-1, "L"), (1, "R")):
        door = panel_like("Door" + label, (0.04, H * 0.75, door_len), (side * (W / 2 + 0.02), ly, -0.05 * L), lower)
        # Hinged at its front edge; it swings open outwards.
        limits = (-70, 0) if side < 0 else (0, 70)
        detachable(door, 18, 24, [hinge((0, 0, door_len / 2), (0, 1, 0), *limits)],
                   [(0, 0, 0), (0, 0, -door_len / 3), (0, 0, door_len / 3)])
        body["children"].append(door)
        move_onto(car, "Glass", ["SideWindow" + label], door, "Body/Door" + label)


def add_passenger(car):
    """A rider standing in a truck's bed. A hard hit close to her throws her off: the part comes
    loose with no hinge, is detached into the level the next frame, and there her standing pose
    gives way to a ragdoll (womanThrow)."""
    body = child(car, "Body")
    floor = child(body, "BedFloor") if body else None
    if not floor:
        return
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import obstacles
    x, y, z = floor["position"]
    top = y + floor["components"][0]["mesh"]["size"][1] / 2
    path = "Body/Passenger/"
    body["children"].append({
        "name": "Passenger", "layer": "Vehicle", "position": vec(0, top, z), "rotation": [0, 180, 0],
        "components": [
            # Her own body once thrown: a box round her feet, switched off while she rides.
            {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [0.5, 0.2, 0.4], "enabled": False},
            # Hits at her, and at the underside of the bed (a hard landing), throw her.
            {"type": "DetachableObject", "Mass": 60, "LooseForce": 4, "Joints": [],
             "DamageCheckPoints": [[0, 1, 0]] + [vec(sx, 0.3 - top, sz) for sx in (-0.8, 0.8) for sz in (-1.0, 1.0)]},
            {"type": "womanThrow", "animation": path + "Pose", "ragdoll": path + "Ragdoll"}],
        "children": [
            {"name": "Pose", "layer": "Vehicle", "children": obstacles.figure_pose("ShirtAlt", "Vehicle")},
            {"name": "Ragdoll", "layer": "Default", "active": False,
             "children": obstacles.figure_parts("ShirtAlt", path + "Ragdoll/Body", kinematic=False)}]})


def gravity_check():
    # Gravity zones act on the car through its check volume; the ray looks for the road.
    return {"type": "ExtraGravityCheck", "COMLayerMask": GROUND_MASK}


def car_node(car):
    name = "Car_%02d" % car
    kind = CAR_KIND[car]
    spec = varied(kind, car)
    apply_ladder(spec, kind, car)
    truck = spec.get("truck", False)
    L, W, H, c = spec["length"], spec["width"], spec["body_h"], spec["clearance"]
    paint = {"name": name + "_Paint", "color": car_colour(car)}
    trim = {"name": "CarTrim", "color": "#2a2d33"}
    axles = 3 if car in SIX_WHEELERS else 2
    spec["wheel_count"] = 2 * axles
    spec["suspension"] = 0.26 if not truck else 0.32
    spec["rest_compression"] = 0.12 if not truck else 0.15
    spec["rest_travel"] = spec["suspension"] - spec["rest_compression"]

    # Body panels.
    PATHS.clear()
    body_y = c + H / 2
    look = body_look(kind, car)
    # The drawn body stays inside the tyres' outer faces, so the wheels show from behind.
    BW = min(W, spec["track"] + spec["wheel_w"] * 0.35)
    body = [panel("Lower", (BW, H, L), (0, body_y, 0), paint, 10, look["radius"], look["lower_taper"]),
            panel("BumperFront", (BW * 1.02, 0.24, 0.22), (0, c + 0.12, L / 2 + 0.06), trim, 3, 0.08),
            panel("BumperRear", (BW * 1.02, 0.24, 0.22), (0, c + 0.12, -L / 2 - 0.06), trim, 3, 0.08)]
    cw, ch, cl, cz = spec["cabin"]
    cabin_y = c + H + ch / 2
    band = {"name": "CarWindowBand", "color": "#24303f"}
    roof = {"name": name + "_Roof", "color": roof_colour(car)} if roof_colour(car) and not truck else paint
    if truck:
        # A tall cab in front and a cargo bed behind it.
        cz = L / 2 - cl / 2 - 0.05
        body.append(panel("Cab", (cw, ch, cl), (0, cabin_y, cz), band, 8, 0.12, look["cabin_taper"]))
        body.append(cab_doors(cw, ch, cl, cabin_y, cz, look["cabin_taper"], paint))
        body.append(panel("Roof", (cw * (1 - look["cabin_taper"][0]) * 0.98, 0.14, cl * 0.9),
                          (0, c + H + ch + 0.05, cz - 0.05), roof, 4, 0.06))
        bed_len = L - cl - 0.4
        body.append(panel("BedFloor", (BW, 0.1, bed_len), (0, c + H + 0.05, -L / 2 + bed_len / 2), trim, 4))
        for side in (-1, 1):
            body.append(panel("BedSide" + ("L" if side < 0 else "R"), (0.1, 0.5, bed_len),
                              (side * (BW / 2 - 0.05), c + H + 0.3, -L / 2 + bed_len / 2), paint, 4))
        body.append(panel("BedGate", (BW, 0.5, 0.1), (0, c + H + 0.3, -L / 2 + 0.05), paint, 4))
    else:
        tx, tf, tb = look["cabin_taper"]
        body.append(panel("Cabin", (cw, ch, cl), (0, cabin_y, cz), band, 8, 0.1, look["cabin_taper"]))
        roof_l = cl * (1 - (tf + tb) / 2)
        body.append(panel("Roof", (cw * (1 - tx) * 1.02, 0.1, roof_l * 1.02),
                          (0, c + H + ch + 0.02, cz + cl / 4 * (tb - tf)), roof, 4, 0.05))
    body += accessories(car, spec, look, BW, paint, trim)
    if spec.get("spoiler") and ACCESSORY.get(car) != "lip_spoiler":
        body.append(panel("Spoiler", (BW * 0.9, 0.06, 0.35), (0, c + H + 0.28, -L / 2 + 0.2), trim, 4))
        for side in (-1, 1):
            body.append(panel("SpoilerPost" + ("L" if side < 0 else "R"), (0.06, 0.25, 0.1),
                              (side * BW * 0.35, c + H + 0.13, -L / 2 + 0.2), trim, 2))
    if spec.get("scoop"):
        body.append(panel("Scoop", (0.6, 0.14, 0.8), (0, c + H + 0.07, L / 2 - 0.9), trim, 4))
    for p in body:
        PATHS[p["name"]] = "Body/" + p["name"]
    make_deformable(body)

    # Glass: windscreen, rear window and the side windows of the cabin.
    front_z = cz + cl / 2
    rear_z = cz - cl / 2
    glass = []
    for pane in glass_panes(spec["cabin"] if not truck else (cw, ch, cl, cz), cabin_y, look["cabin_taper"]):
        if truck and pane[0] == "RearWindow":
            continue
        PATHS[pane[0]] = "Glass/" + pane[0]
        glass.append(glass_pane(*pane))

    lamps = []
    lamp_y = c + H * 0.7
    for lname, x, z, colour in [("HeadLampL", -BW * 0.34, L / 2 + 0.01, "#fff6d5"),
                                ("HeadLampR", BW * 0.34, L / 2 + 0.01, "#fff6d5"),
                                ("TailLampL", -BW * 0.36, -L / 2 - 0.01, "#ff3b3b"),
                                ("TailLampR", BW * 0.36, -L / 2 - 0.01, "#ff3b3b")]:
        PATHS[lname] = "Lamps/" + lname
        lamps.append(lamp(lname, (0.32, 0.14, 0.06), (x, lamp_y, z), colour))

    # Wheels: front left, front right, rear left, rear right, then a third axle.
    half_track = spec["track"] / 2
    wb = spec["wheelbase"]
    drive = spec["drive"]
    front_z_axle, rear_z_axle = wb / 2, -wb / 2
    axle_z = [front_z_axle, rear_z_axle] + ([rear_z_axle + 1.35] if axles == 3 else [])
    if axles == 3:
        axle_z[1] = rear_z_axle - 0.1
        axle_z[2] = rear_z_axle + 1.3
    front_brake = round(spec["mass"] * 1.1)
    rear_brake = round(spec["mass"] * 0.8)
    wheels = []
    for index, z in enumerate(axle_z):
        front = index == 0
        driven = drive == "all" or (drive == "front" and front) or (drive == "rear" and not front)
        for side, label in ((-1, "L"), (1, "R")):
            wname = ("Front" if front else "Rear" if index == 1 else "Middle") + label
            wheels.append(wheel(wname, side * half_track, z, spec, 1 if front else 0, driven,
                                front_brake if front else rear_brake))
    body += wheel_arches(spec, look, paint, axle_z, min(max_steer_angle(truck), MAX_DRAWN_STEER))
    for p in body:
        PATHS.setdefault(p["name"], "Body/" + p["name"])
    drive_count = sum(1 for w in wheels if w["components"][1]["DriveWheel"])
    spec["torque"] = ladder_torque(spec)

    com = {"name": "COM", "layer": "Vehicle", "position": vec(0, spec["wheel_r"] * 0.9, 0.05 * wb)}
    marker = {"name": "WaypointTargetObject", "layer": "Vehicle"}
    check = {"name": "CheckVolume", "layer": "Vehicle", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": vec(0, c + H / 2 + 0.2, 0),
         "size": vec(W + 0.3, H + 0.8, L + 0.4)},
        {"type": "LevelCompleteCheck"}, {"type": "CameraTargetCheck"}, gravity_check()]}
    smoke = []
    for side, label in ((-1, "L"), (1, "R")):
        smoke.append({"name": "Smoke_" + label, "layer": "Vehicle",
                      "position": vec(side * half_track, 0.15, rear_z_axle - spec["wheel_r"]), "components": [
                          {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "emissionRate": 0,
                           "startLifetime": 0.5, "startSpeed": 1, "startSize": 0.45, "startColor": [0.85, 0.85, 0.85, 0.5],
                           "maxParticles": 24, "worldSpace": True, "shapeAngle": 25, "endAlpha": 0,
                           "endSizeFactor": 2.5}]})

    gears = spec["gears"]
    controller = {
        "type": "TruckController" if truck else "CarController",
        "Wheels": ["Wheels/" + w["name"] for w in wheels],
        "COM": "COM",
        "IsTruck": truck,
        "CarToTargetDistance": 5,
        "CarCameraScriptDistance": 11 if truck else 8,
        "CarCameraScriptHeight": 1.8 if truck else 1,
        "MaxSpeed": 100,
        "Engine": {
            "MaxMotorTorque": spec["torque"],
            "MotorTorqueFromRpmCurve": curve([(0, 0.9), (1, 0.95), (3, 1.0), (5.5, 1.0), (7, 0.85)]),
            "MaxRPM": spec["shift_rpm"] + 700, "MinRPM": 800,
        },
        "Steer": {
            "MaxSteerAngle": max_steer_angle(truck),
            "EnableSteerLimit": True,
            "SteerLimitCurve": curve([(0, 1), (10, 0.85), (20, 0.6), (40, 0.35)]),
            "SteerChangeSpeedToVelocity": curve([(-90, 260), (0, 160), (90, 260)]),
            "SteerChangeSpeedFromVelocity": curve([(-90, 120), (0, 90), (90, 120)]),
            "AngularHelperCurve": curve([(0, 0), (20, 0.4), (90, 0.6)]),
            "PositiveChangeIntensity": curve([(0, 0.4), (3, 0.15)]),
            "OppositeChangeIntensity": curve([(0, 1.0), (3, 0.5)]),
        },
        "Gearbox": {"GearsRatio": gears, "MainRatio": spec["main"], "ReversGearRatio": 3.3, "AutomaticGearBox": True},
    }
    extra = []
    if car in WITH_TRAILER:
        controller["TrailerConnectorPosition"] = "TrailerConnector"
        extra.append({"name": "TrailerConnector", "layer": "Vehicle", "position": vec(0, c + 0.1, -L / 2 - 0.35)})
        extra.append(trailer(spec, paint, trim, L))
    root_colliders = [
        {"type": "BoxCollider", "center": vec(0, body_y, 0), "size": vec(W, H, L)},
        {"type": "BoxCollider", "center": vec(0, cabin_y, cz), "size": vec(cw, ch, cl)},
    ]
    node = {
        "name": name,
        "tag": "Player",
        "layer": "Vehicle",
        "components": [
            {"type": "Rigidbody", "mass": spec["mass"], "drag": 0.02, "angularDrag": 0.5, "maxAngularVelocity": 7},
            *root_colliders,
            controller,
            damage_controller(),
            {"type": "CarSettings", "CSList": [ladder_preset(spec, kind, car, [w["name"] for w in wheels])]},
            # The marker's heading looks far down the road, so the driver slows before a turn.
            {"type": "WaypointProgressTracker", "target": "WaypointTargetObject",
             "lookAheadForTargetOffset": 6, "lookAheadForTargetFactor": 0.15,
             "lookAheadForSpeedOffset": 14, "lookAheadForSpeedFactor": 0.9},
            # The driver binds to the car it sits on ("" is the template's root).
            {"type": "UserInput", "TargetVehicle": "", "m_Target": "WaypointTargetObject",
             "CarSmoke": "Smoke_L", "CarSmoke1": "Smoke_R", "COMLayerMask": GROUND_MASK,
             "m_BrakeCondition": 1, "m_CautiousAngularVelocityFactor": 30, "m_CautiousMaxAngle": 75,
             "m_CautiousSpeedFactor": 0.4, "m_SteerSensitivity": 0.06, "m_LateralWanderDistance": 0.3},
            {"type": "HitSparks", "Sparks": "Sparks", "Debris": "Debris"},
            contact_shadow(W, L),
        ],
        "children": [
            {"name": "Body", "layer": "Vehicle", "children": body},
            {"name": "Glass", "layer": "Vehicle", "children": glass},
            {"name": "Lamps", "layer": "Vehicle", "children": lamps},
            {"name": "Wheels", "layer": "Vehicle", "children": wheels},
            com, marker, check, *smoke, *extra, *hit_effects(car_colour(car)),
        ],
    }
    assert drive_count > 0
    return node


# The car's sound (engine, tyres, scrapes, impacts) and effects (skid marks, exhaust). The
# sources are positional and full within 12 units, the camera's distance, so silencing the world
# (the listener 9999 units away) takes them out of hearing.
OBSTACLE_MASK = (1 << 0) | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11)


def car_source(name, clip=None, play=False, volume=1.0):
    source = {"type": "AudioSource", "loop": True, "playOnAwake": play, "volume": volume,
              "spatialBlend": 1, "minDistance": 12, "maxDistance": 500}
    if clip:
        source["clip"] = clip
    return {"name": name, "layer": "Vehicle", "components": [source]}


def add_sound_and_effects(node):
    body = next(c for c in node["components"] if c["type"] == "BoxCollider")
    length, height = body["size"][2], body["size"][1]
    low = round(body["center"][1] - height * 0.35, 4)
    impacts = [
        {"AudioClip": "impact_light", "CollisionMask": OBSTACLE_MASK, "MinMagnitudeCollision": 0,
         "MaxMagnitudeCollision": 8},
        {"AudioClip": "impact_medium", "CollisionMask": OBSTACLE_MASK, "MinMagnitudeCollision": 8,
         "MaxMagnitudeCollision": 20},
        {"AudioClip": "impact_heavy", "CollisionMask": OBSTACLE_MASK, "MinMagnitudeCollision": 20},
    ]
    sounds = {"name": "Sounds", "layer": "Vehicle", "components": [
        {"type": "CarSFX", "EngineSource": "Sounds/Engine", "WheelsEffectSourceRef": "Sounds/Wheels",
         "FrictionEffectSourceRef": "Sounds/Friction", "DefaultCollisionClip": "impact_medium",
         "CollisionEvents": impacts, "DefaultFrictionClip": "friction_scrape", "MinPitch": 0.5, "MaxPitch": 1.5}],
        "children": [car_source("Engine", "engine_loop", True, 0.45), car_source("Wheels"),
                     car_source("Friction", "friction_scrape")]}
    exhaust = {"name": "Exhaust", "layer": "Vehicle", "position": vec(0.3, low, -length / 2 - 0.05),
               "rotation": vec(0, 180, 0), "components": [
                   {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "emissionRate": 0,
                    "startLifetime": 0.45, "startSpeed": 1.2, "startSize": 0.16,
                    "startColor": [0.55, 0.55, 0.58, 0.45], "maxParticles": 40, "worldSpace": True,
                    "shapeAngle": 15, "endAlpha": 0, "endSizeFactor": 3}]}
    effects = {"name": "Effects", "layer": "Vehicle", "components": [
        {"type": "CarVFX", "ExhaustParticles": ["Effects/Exhaust"]}], "children": [exhaust]}
    node["children"] += [sounds, effects]
    # Praise for each obstacle passed without touching anything.
    node["components"].append({"type": "TextFeedbackCheck"})


def add_nitro_flames(node):
    """Two nitro jets at the tail, hidden until the nitro lights them (the controller's NosPSList)."""
    body = next(c for c in node["components"] if c["type"] == "BoxCollider")
    rear_z = body["center"][2] - body["size"][2] / 2 - 0.15
    y = body["center"][1] - body["size"][1] / 2 + 0.25
    half = body["size"][0] * 0.28
    names = []
    for side, label in ((-1, "L"), (1, "R")):
        name = "Nos_" + label
        names.append(name)
        node["children"].append({
            "name": name, "layer": "Vehicle", "active": False,
            "position": vec(side * half, y, rear_z), "rotation": [0, 180, 0],
            "components": [{"type": "ParticleSystem", "playOnAwake": True, "loop": True, "emissionRate": 200,
                            "startLifetime": 0.3, "startSpeed": 6, "startSize": 0.8,
                            "startColor": [1.0, 0.5, 0.1, 0.95], "maxParticles": 64, "worldSpace": False,
                            "shapeAngle": 8, "shapeRadius": 0.06, "endAlpha": 0, "endSizeFactor": 0.2}],
            "children": [{"name": "Core", "layer": "Vehicle", "components": [
                {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "emissionRate": 140,
                 "startLifetime": 0.15, "startSpeed": 5, "startSize": 0.45, "startColor": [0.6, 0.8, 1.0, 1.0],
                 "maxParticles": 32, "worldSpace": False, "shapeAngle": 3, "endAlpha": 0, "endSizeFactor": 0.4}]}],
        })
    controller = next(c for c in node["components"] if c["type"] in ("CarController", "TruckController"))
    controller["NosPSList"] = names


# Cars that chase the player's car in some levels: the same cars, driven by CarFollow. They lose
# what only the car in play has: its driver, its route tracker and the check volume that meets
# the finish and the camera switches.
CHASER_CARS = (6, 13, 19)


def chaser_node(node):
    chaser = json.loads(json.dumps(node))
    chaser["name"] = node["name"].replace("Car_", "Chaser_")
    chaser["tag"] = "Untagged"
    player_only = ("UserInput", "WaypointProgressTracker")
    chaser["components"] = [c for c in chaser["components"] if c["type"] not in player_only]
    chaser["children"] = [c for c in chaser["children"] if c["name"] != "CheckVolume"]
    chaser["components"].append({"type": "CarFollow", "m_Target": "WaypointTargetObject",
                                 "m_SteerSensitivity": 0.06, "m_LateralWanderDistance": 0.3})
    return chaser


def write_chasers(nodes):
    folder = os.path.join(content_dir(), "chasers")
    os.makedirs(folder, exist_ok=True)
    for car in CHASER_CARS:
        chaser = chaser_node(nodes[car])
        with open(os.path.join(folder, chaser["name"] + ".json"), "w") as f:
            json.dump(chaser, f, indent=1)
            f.write("\n")


def main():
    cars = os.path.join(content_dir(), "cars")
    os.makedirs(cars, exist_ok=True)
    nodes = []
    for car in range(22):
        node = car_node(car)
        add_detachables(node)
        add_passenger(node)
        add_sound_and_effects(node)
        add_nitro_flames(node)
        nodes.append(node)
        with open(os.path.join(cars, node["name"] + ".json"), "w") as f:
            json.dump(node, f, indent=1)
            f.write("\n")
    write_chasers(nodes)
    print("wrote 22 cars")
    return 0


if __name__ == "__main__":
    sys.exit(main())
