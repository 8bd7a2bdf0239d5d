#!/usr/bin/env python3
"""Writes content/ui/icons.json: the interface's icons, button and panel shapes as vector shapes.

The game rasterises them at start (src/platform/ui/vector_icons.h lists the shapes) and
registers each as a sprite under its name, so a scene names "Icon_Gear" like any sprite.
Icons are white on transparent, with a dark outline so they read over the scene; a UiImage's
colour tints them. Coordinates are pixels of a square of SIZE, top-left origin, y down.

Run from anywhere:  python3 scripts/make_icons.py [--content DIR]   (DIR defaults to content/)
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 128
WHITE, INK = "#ffffff", "#2b2d42"
OUTLINE = 6


def circle(c, r, colour=WHITE, **kw):
    return dict({"circle": list(c), "r": r, "color": colour}, **kw)


def rect(x, y, w, h, radius=0, colour=WHITE, angle=0, **kw):
    shape = {"rect": [x, y, w, h], "radius": radius, "color": colour}
    if angle:
        shape["angle"] = angle
    return dict(shape, **kw)


def ring(c, r, width, colour=WHITE, arc=None):
    shape = {"ring": list(c), "r": r, "width": width, "color": colour}
    if arc:
        shape["from"], shape["to"] = arc
    return shape


def line(a, b, width, colour=WHITE):
    return {"line": [list(a), list(b)], "width": width, "color": colour}


def polygon(points, colour=WHITE):
    return {"polygon": [list(p) for p in points], "color": colour}


def grown(shape, by):
    """The same shape `by` pixels larger all round, in the outline colour."""
    s = dict(shape, color=INK)
    if "circle" in s:
        s["r"] = s["r"] + by
    elif "ring" in s or "line" in s:
        s["width"] = s["width"] + 2 * by
    elif "rect" in s:
        x, y, w, h = s["rect"]
        s["rect"] = [x - by, y - by, w + 2 * by, h + 2 * by]
        s["radius"] = s["radius"] + by
    elif "polygon" in s:
        cx = sum(p[0] for p in s["polygon"]) / len(s["polygon"])
        cy = sum(p[1] for p in s["polygon"]) / len(s["polygon"])
        out = []
        for x, y in s["polygon"]:
            d = math.hypot(x - cx, y - cy) or 1
            out.append([round(x + (x - cx) / d * by * 1.6, 2), round(y + (y - cy) / d * by * 1.6, 2)])
        s["polygon"] = out
    return s


def outlined(shapes):
    """Every painted shape first drawn larger in ink, then the shapes themselves."""
    return [grown(s, OUTLINE) for s in shapes if not s.get("cut")] + shapes


def gear():
    placed = []
    for k in range(8):
        a = math.radians(k * 45)
        cx, cy = 64 + math.sin(a) * 44, 64 - math.cos(a) * 44
        placed.append(rect(round(cx - 9, 2), round(cy - 12, 2), 18, 24, 4, angle=k * 45))
    body = [circle((64, 64), 40)] + placed
    return outlined(body) + [circle((64, 64), 16, cut=True)]


def hand():
    finger = rect(50, 10, 22, 62, 11)
    palm = rect(34, 58, 62, 54, 18)
    knuckles = [rect(68, 50, 18, 30, 9), rect(84, 56, 16, 28, 8)]
    thumb = rect(22, 66, 18, 40, 9, angle=-35)
    cuff = rect(40, 108, 50, 16, 4, colour="#3a86ff")
    return outlined([thumb, finger, *knuckles, palm, cuff])


def speaker(waves=True):
    shapes = [rect(18, 48, 24, 32, 4), polygon([(40, 48), (68, 24), (68, 104), (40, 80)])]
    if waves:
        shapes += [ring((68, 64), 20, 9, arc=(-50, 50)), ring((68, 64), 38, 9, arc=(-50, 50))]
    else:
        shapes += [line((84, 48), (112, 80), 10), line((112, 48), (84, 80), 10)]
    return outlined(shapes)


def vibration(buzzing=True):
    body = [rect(42, 18, 44, 92, 10)]
    buzz = []
    if buzzing:
        for side in (-1, 1):
            x0 = 64 + side * 32
            pts = [(x0, 36), (x0 + side * 10, 50), (x0, 64), (x0 + side * 10, 78), (x0, 92)]
            buzz += [line(pts[i], pts[i + 1], 7) for i in range(len(pts) - 1)]
    screen = [rect(49, 28, 30, 66, 4, cut=True)]
    if buzzing:
        return outlined(body + buzz) + screen
    # Still and struck through: the switch is off.
    return outlined(body) + screen + outlined([line((24, 104), (104, 24), 10)])


def close():
    return outlined([line((34, 34), (94, 94), 18), line((94, 34), (34, 94), 18)])


def open_hand():
    """A raised open palm: lift the finger to slow down."""
    fingers = [rect(x, y, 17, h, 8.5) for x, y, h in ((33, 30, 52), (52, 16, 62), (71, 20, 58), (90, 34, 46))]
    thumb = rect(12, 62, 18, 40, 9, angle=-35)
    palm = rect(32, 62, 76, 50, 20)
    cuff = rect(40, 108, 58, 16, 4, colour="#3a86ff")
    return outlined([thumb, *fingers, palm, cuff])


def wheel():
    """The wheel of fortune: a rim, spokes and the pointer on top."""
    spokes = [line((64, 68), (64 + 40 * math.cos(math.radians(a)), 68 + 40 * math.sin(math.radians(a))), 7)
              for a in range(0, 360, 45)]
    rim = ring((64, 68), 44, 12)
    pointer = polygon([(50, 6), (78, 6), (64, 30)], "#e63946")
    return outlined([rim, *spokes, circle((64, 68), 10)]) + outlined([pointer])


def lock():
    shackle = [ring((64, 54), 24, 12, arc=(180, 360)), rect(34, 52, 12, 12), rect(82, 52, 12, 12)]
    body = rect(26, 58, 76, 56, 12)
    return outlined(shackle + [body]) + [circle((64, 80), 9, INK), rect(60, 82, 8, 18, 3, INK)]


def play():
    return outlined([polygon([(42, 26), (104, 64), (42, 102)])])


def button():
    """A rounded key with a darker bottom edge; tinted by the image colour, sliced to any size."""
    return [rect(0, 0, 96, 96, 30, "#b9b9b9"), rect(0, 0, 96, 88, 30, WHITE), rect(10, 8, 76, 14, 7, "#ffffff40")]


def panel():
    return [rect(0, 0, 96, 96, 34, "#00000030"), rect(0, 0, 96, 92, 34, WHITE)]


def pill():
    return [rect(0, 0, 64, 64, 32, WHITE)]


def logo():
    """The badge behind the title: a toy car on a sunny disc."""
    car = [rect(18, 62, 92, 28, 12, "#e63946"), polygon([(38, 62), (50, 40), (82, 40), (96, 62)], "#e63946"),
           polygon([(46, 60), (54, 46), (64, 46), (64, 60)], "#bde6ff"),
           polygon([(68, 60), (68, 46), (80, 46), (90, 60)], "#bde6ff"),
           circle((40, 92), 13, "#2b2d42"), circle((40, 92), 6, "#c9ccd1"),
           circle((88, 92), 13, "#2b2d42"), circle((88, 92), 6, "#c9ccd1")]
    return [circle((64, 64), 62, INK), circle((64, 64), 56, "#ffb703"), circle((64, 64), 44, "#ffd166")] + car


ICONS = {
    "Icon_Gear": dict(shapes=gear()),
    "Icon_Hand": dict(shapes=hand()),
    "Icon_Speaker": dict(shapes=speaker()),
    "Icon_SpeakerOff": dict(shapes=speaker(waves=False)),
    "Icon_Vibration": dict(shapes=vibration()),
    "Icon_VibrationOff": dict(shapes=vibration(buzzing=False)),
    "Icon_Close": dict(shapes=close()),
    "Icon_HandOpen": dict(shapes=open_hand()),
    "Icon_Wheel": dict(shapes=wheel()),
    "Icon_Lock": dict(shapes=lock()),
    "Icon_Play": dict(shapes=play()),
    "Logo": dict(shapes=logo()),
    "Button": dict(size=96, border=[32, 32, 32, 38], shapes=button()),
    "Panel": dict(size=96, border=[36, 36, 36, 40], shapes=panel()),
    "Pill": dict(size=64, border=[32, 32, 32, 32], shapes=pill()),
}


def main():
    content = sys.argv[sys.argv.index("--content") + 1] if "--content" in sys.argv else os.path.join(ROOT, "content")
    os.makedirs(os.path.join(content, "ui"), exist_ok=True)
    icons = {name: dict({"size": SIZE}, **spec) for name, spec in ICONS.items()}
    with open(os.path.join(content, "ui", "icons.json"), "w") as f:
        json.dump({"icons": icons}, f, indent=1)
        f.write("\n")
    print("wrote %d icons" % len(icons))
    return 0


if __name__ == "__main__":
    sys.exit(main())
