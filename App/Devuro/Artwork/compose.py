#!/usr/bin/env python3
"""Writes the drawn artwork's SVG sources, svg/<area>/<name>.svg, one per line
of the manifests (*.artwork) beside this script, from the shared glyphs
(glyphs.py) and the bodies below, so that every image follows the rules of
README.md.  Run it after changing a manifest, a glyph or a body, and commit
what it writes; the build renders the committed SVGs.

  compose.py [--check]     --check: only report SVGs that would change
"""
import colorsys
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyphs import GLYPHS  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Tools", "Guides"))
import template_spline  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# The palette: a light body with a darker rim, a dark glyph, one accent.
BODY, RIM, GLYPH = "#E9ECF0", "#858C96", "#2A2E35"
WHITE, ACCENT, ACCENT_RIM, DIM, DIM_RIM = "#FFFFFF", "#E8772E", "#B45A1F", "#A9AFB7", "#B7BCC4"
PLATE, FIELD = "#CDD2D8", "#FFFFFF"


class State:
    """How a control looks in a state: the over and pressed forms follow from
    the plain one by the rules, never by hand."""

    def __init__(self, body, rim, rim_width, glyph):
        self.body, self.rim, self.rim_width, self.glyph = body, rim, rim_width, glyph


STATES = {
    "plain": State(BODY, RIM, 1.0, GLYPH),
    "over": State(WHITE, ACCENT, 1.5, GLYPH),
    "pressed": State(ACCENT, ACCENT_RIM, 1.0, WHITE),
    "dim": State(BODY, DIM_RIM, 1.0, DIM),
}
SUFFIXES = [("_pressed", "pressed"), ("_press", "pressed"), ("_onclick", "pressed"), ("_over", "over"),
            ("_hover", "over"), ("_active", "over"), ("_dim", "dim"), ("_disabled", "dim"),
            ("_normal", "plain"), ("_default", "plain")]


def state_of(trunk):
    for suffix, state in SUFFIXES:
        if trunk.endswith(suffix):
            return trunk[: -len(suffix)], state
    return trunk, "plain"


# ---------------------------------------------------------------- manifests

def read_manifests():
    entries = []
    for manifest in sorted(f for f in os.listdir(HERE) if f.endswith(".artwork")):
        area = manifest[: -len(".artwork")]
        with open(os.path.join(HERE, manifest)) as f:
            for line in f:
                words = line.split("#")[0].split()
                if not words:
                    continue
                e = {"name": words[0], "area": area, "w": int(words[1]), "h": int(words[2]), "shapes": []}
                rest = words[3:]
                if rest and rest[0] == "pad":
                    e["pad"] = [int(v) for v in rest[1:]]
                elif rest and rest[0][0].isdigit():
                    e["insets"] = [int(v) for v in rest]
                else:
                    i = 0
                    while i < len(rest):
                        if rest[i] in ("disc", "hole"):
                            e["shapes"].append((rest[i], float(rest[i + 1]), float(rest[i + 2]), float(rest[i + 3])))
                            i += 4
                        else:
                            e["shapes"].append((rest[i], rest[i + 1], float(rest[i + 2])))
                            i += 3
                entries.append(e)
    return entries


# ---------------------------------------------------------------- drawing

def fmt(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def glyph(name, cx, cy, size, colour=GLYPH, width=2.0, body=BODY, mirror=False, halo=False):
    """The glyph centred at (cx, cy), size points across, strokes width points
    wide; with a halo, a white edge first, so that it reads on any canvas."""
    k = size / 24.0
    flip = " translate(24 0) scale(-1 1)" if mirror else ""
    parts = []
    for colour_, extra in ([(WHITE, 2.0), (colour, 0.0)] if halo else [(colour, 0.0)]):
        for element in GLYPHS[name]:
            text = element.replace("{g}", colour_).replace("{b}", body).replace("{w}", fmt((width + extra) / k))
            if extra and 'stroke="none"' in text:
                text = text.replace('stroke="none"', f'stroke="{WHITE}" stroke-width="{fmt(extra / k)}" '
                                                     'stroke-linejoin="round"')
            parts.append(text)
    transform = f"translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(k)}){flip}"
    return f'<g transform="{transform}">' + "".join(parts) + "</g>"


def paint(stroke, width, opacity):
    """The stroke and fill opacity attributes of a body."""
    extra = f' stroke="{stroke}" stroke-width="{fmt(width)}"' if stroke else ""
    if opacity is not None:
        extra += f' fill-opacity="{fmt(opacity)}"'
    return extra


def disc(cx, cy, r, fill, stroke=None, width=1.0, opacity=None):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{paint(stroke, width, opacity)}/>'


def ring(cx, cy, r1, r2, fill, stroke=None, width=1.0, opacity=None, inner=None):
    """The band between r1 and r2 about (cx, cy), or about inner = (x, y) for
    the inner edge."""
    ix, iy = inner or (cx, cy)
    d = (f"M{fmt(cx + r2)} {fmt(cy)} A{fmt(r2)} {fmt(r2)} 0 1 0 {fmt(cx - r2)} {fmt(cy)} "
         f"A{fmt(r2)} {fmt(r2)} 0 1 0 {fmt(cx + r2)} {fmt(cy)} Z "
         f"M{fmt(ix + r1)} {fmt(iy)} A{fmt(r1)} {fmt(r1)} 0 1 1 {fmt(ix - r1)} {fmt(iy)} "
         f"A{fmt(r1)} {fmt(r1)} 0 1 1 {fmt(ix + r1)} {fmt(iy)} Z")
    return f'<path d="{d}" fill="{fill}" fill-rule="evenodd"{paint(stroke, width, opacity)}/>'


def sector(cx, cy, r1, r2, a1, a2, fill, stroke=None, width=1.0, opacity=None):
    """The part of the band between r1 and r2 from angle a1 to a2 (degrees,
    counter-clockwise from the right, y up as the pucks measure)."""
    def at(r, a):
        return fmt(cx + r * math.cos(math.radians(a))), fmt(cy - r * math.sin(math.radians(a)))
    large = 1 if (a2 - a1) % 360 > 180 else 0
    (x1, y1), (x2, y2), (x3, y3), (x4, y4) = at(r2, a1), at(r2, a2), at(r1, a2), at(r1, a1)
    d = (f"M{x1} {y1} A{fmt(r2)} {fmt(r2)} 0 {large} 0 {x2} {y2} L{x3} {y3} "
         f"A{fmt(r1)} {fmt(r1)} 0 {large} 1 {x4} {y4} Z")
    return f'<path d="{d}" fill="{fill}"{paint(stroke, width, opacity)}/>'


def rect(x, y, w, h, fill, stroke=None, width=1.0, rx=0):
    r = f' rx="{fmt(rx)}"' if rx else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} fill="{fill}"'
            f'{paint(stroke, width, None)}/>')


def path(d, fill="none", stroke=None, width=1.0, extra=""):
    return f'<path d="{d}" fill="{fill}"{paint(stroke, width, None)}{extra}/>'


def toward(px, py, qx, qy):
    """The unit step from a corner toward a neighbouring corner."""
    return (qx > px) - (qx < px), (qy > py) - (qy < py)


def rounded(x0, y0, x1, y1, r, corners="tl tr br bl"):
    """A closed rectangle path with the named corners rounded by r."""
    points = [(x1, y0, "tr"), (x1, y1, "br"), (x0, y1, "bl"), (x0, y0, "tl")]
    d = f"M{fmt((x0 + x1) / 2)} {fmt(y0)} "
    for i, (px, py, name) in enumerate(points):
        if name not in corners.split():
            d += f"L{fmt(px)} {fmt(py)} "
            continue
        (ax, ay, _), (bx, by, _) = points[i - 1], points[(i + 1) % 4]
        (ix, iy), (ox, oy) = toward(px, py, ax, ay), toward(px, py, bx, by)
        d += f"L{fmt(px + r * ix)} {fmt(py + r * iy)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(px + r * ox)} {fmt(py + r * oy)} "
    return d + "Z"


def defs(colour):
    """The gradients the gradient and radial glyphs fill with."""
    return ('<defs><linearGradient id="ramp" x1="0" y1="0" x2="1" y2="0">'
            f'<stop offset="0" stop-color="{colour}"/><stop offset="1" stop-color="{colour}" stop-opacity="0"/>'
            '</linearGradient><radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="0"/><stop offset="1" stop-color="{colour}"/>'
            '</radialGradient></defs>')


def svg(e, body):
    w, h = e["w"], e["h"]
    ramp = defs(GLYPH) if "url(#" in body else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<title>{e["name"]}</title>\n{ramp}{body}\n</svg>\n')


def up(e, y):
    """A manifest's y (upward from the lower edge) as the SVG's (downward)."""
    return e["h"] - y


# ---------------------------------------------------------------- glyph per command

# The command each image stands for, by the image's name without its state.
COMMANDS = {
    # the tool ring's menus
    "ToolsMM": "setsquare", "BrushesMM": "brush", "ColoursMM": "swatches", "EditMM": "cut", "FileMM": "sheet",
    "Generic1MM": "dots1", "Generic2MM": "dots2", "Generic3MM": "dots3", "Generic4MM": "dots4", "Generic5MM": "dots5",
    "NubMM": "interface", "NubMMRight": ("interface", True),
    "undo_button": "undo", "redo_button": ("undo", True), "Notification": "bell",
    # the factory menus' commands
    "tool_actualSize": "actualsize", "tool_panzoom": "panzoom", "tool_fitToView": "fit",
    "tool_ysymmetry": "symmetryy", "tool_ruler": "ruler", "tool_xsymmetry": "symmetryx",
    "tool_layerEditor": "layers", "tool_ellipse": "ellipse", "tool_last_tool": "swap",
    "tool_brushEditor": "brusheditor", "tool_erase": "eraser", "tool_transformlayer": "transform",
    "select_rectangle": "selectrect", "tool_lasso": "lasso", "tool_transformcrop": "crop", "tool_clear": "clear",
    "tool_cut": "cut", "tool_paste": "paste", "tool_copy": "copy", "tool_open": "open", "tool_save": "save",
    "tool_new": "new", "tool_prev": "prev", "tool_next": "next", "tool_rotateImageCCW": "rotateccw",
    "tool_addImage": "addimage", "tool_rotateImageCW": "rotatecw", "tool_mirror_canvas": "mirrorcanvas",
    "zaveduTitles": "ui_titles_ring_left", "zaveduFull": "ui_full_ring_left", "tool_mirror_layer": "mirrorlayer",
    "leftHanded": ("ringleft", True), "tool_flip_layer_vert": "flipvertical", "nubTitles": "ui_titles_nub_left",
    "nubFull": "ui_full_nub_left", "zaveduLeftFull": ("ui_full_ring_left", True),
    "zaveduLeftTitles": ("ui_titles_ring_left", True), "rightHanded": "ringleft",
    "nubLeftFull": ("ui_full_nub_left", True), "nubLeftTitles": ("ui_titles_nub_left", True),
    "palette_customBrush": "brush",
    # the current tool's icons
    "modeIndicator_pencil": "pencil", "modeIndicator_pen": "pen", "modeIndicator_brush": "brush",
    "modeIndicator_airbrush": "airbrush", "modeIndicator_marker": "marker", "modeIndicator_smear": "smear",
    "modeIndicator_chisel": "chisel", "modeIndicator_felt": "felt", "modeIndicator_panZoom": "panzoom",
    "modeIndicator_layer_transform": "transform", "modeIndicator_select": "selectrect", "modeIndicator_lasso": "lasso",
    "modeIndicator_floodFill": "bucket",
    # handles over the canvas
    "tool_Ellipse_Drag_Handle": "pan", "tool_Ellipse_Rotate_Handle": "rotate", "tool_rotate": "rotate",
    "tool_Ellipse_Handle": "dot", "tool_Ruler_Handle": "rotate", "tool_Ellipse_NP_Handle": "scaleh",
    "tool_CloseTool": "close", "tool_French_Curve_Flip": "flip", "tool_French_Curve_Handle1": "curve2",
    "tool_French_Curve_Handle2": "curve1", "tool_French_Curve_Handle3": "curve3",
    "tool_Transform_Crop_Handle": "crop",
    "banner_close": "close", "pane_close": "close",
    # the tool bar's buttons
    "tool_undo": "undo", "tool_redo": ("undo", True), "tool_select": "selectrect", "select_deselect": "deselect",
    "tool_layer_text_new": "textlayer", "tool_quick_transformlayer": "quicktransform", "tool_warp": "warp",
    "tool_french_curve": "curve1", "tool_vanishing_point": "perspective", "tool_symmetry": "symmetryx",
    "tool_no_shapes": "free", "tool_smooth": "steady", "tool_line": "line", "tool_rectangle": "rectshape",
    "tool_polyline": "polyline", "tool_oval": "oval", "tool_styles": "styles", "tool_floodFill": "bucket",
    "tool_colorEditor": "swatches", "tool_tavixLibrary": "library",
}

COLOURS = {"tool_red": "#D8453A", "tool_black": "#16181B", "tool_gray60": "#999999", "tool_green": "#3E9F4A",
           "tool_gray20": "#333333", "tool_blue": "#3F7FD4", "tool_white": "#FFFFFF"}


def command(trunk):
    g = COMMANDS[trunk]
    return g if isinstance(g, tuple) else (g, False)


# ---------------------------------------------------------------- bodies

def draw_button(e, base, st):
    """A round button: the manifest's disc, the body by state, the command's glyph."""
    _, x, y, r = e["shapes"][0]
    cy = up(e, y)
    name, mirror = command(base)
    width = 2.0 if r >= 15 else 1.5
    return (disc(x, cy, r - 0.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) +
            glyph(name, x, cy, r * 1.15, st.glyph, width, st.body, mirror))


def draw_plates(e):
    """The ring's or the nub's plates: one behind each button, transparent between."""
    return "".join(disc(x, up(e, y), r - 1, PLATE, RIM, 1.0) for _, x, y, r in e["shapes"])


def draw_zavedu(e):
    trunk = e["name"][:-4]
    base, state = state_of(trunk)
    st = STATES[state]
    if base in ("DevuroZavedu", "DevuroZavedu_L", "Nub", "Nub_L"):
        return draw_plates(e)
    if base in ("CurrentColour", "currentTool"):
        _, x, y, r = e["shapes"][0]
        return disc(x, up(e, y), r - 0.5 - st.rim_width / 2, st.body, st.rim, st.rim_width)
    if base == "CurrentColourMask":
        _, x, y, r = e["shapes"][0]
        return disc(x, up(e, y), r, WHITE)
    if base == "CurrentColourTransparency":
        # Transparent black: a checkered disc in the frame.
        _, x, y, r = e["shapes"][0]
        cy = up(e, y)
        cells = []
        inner, step = 11.0, 3.0
        for j in range(-4, 4):
            for i in range(-4, 4):
                if (i + j) % 2 == 0:
                    continue
                x0, y0 = x + i * step, cy + j * step
                corners = [(x0, y0), (x0 + step, y0), (x0, y0 + step), (x0 + step, y0 + step)]
                if all(math.hypot(px - x, py - cy) <= inner for px, py in corners):
                    cells.append(rect(x0, y0, step, step, "#C3C8CF"))
        return (disc(x, cy, r - 0.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) + disc(x, cy, inner, WHITE) +
                "".join(cells))
    if base == "Notification" and e["w"] == 30:
        _, x, y, r = e["shapes"][0]
        return disc(x, up(e, y), r - 0.5 - STATES["over"].rim_width / 2, WHITE, ACCENT, 1.5)
    if base.startswith("modeIndicator_"):
        if base == "modeIndicator_outline":
            return disc(15, 15, 13.5, BODY, RIM, 1.0)
        size = e["w"] * (0.9 if e["w"] < 20 else 0.7)
        return glyph(command(base)[0], e["w"] / 2, e["h"] / 2, size, GLYPH, 1.5 if e["w"] < 20 else 2.0)
    return draw_button(e, base, st)


def draw_mmfactory(e):
    trunk = e["name"][:-4]
    if trunk in COLOURS:
        return disc(22, 22, 10, COLOURS[trunk], GLYPH, 1.5)
    name, mirror = command(trunk)
    return glyph(name, 22, 22, 28, GLYPH, 2.0, BODY, mirror)


def draw_menus(e):
    trunk = e["name"][:-4]
    if trunk == "palette_customBrush":
        return glyph("brush", 22, 22, 28, GLYPH, 2.0)
    st = STATES["over" if trunk.endswith("_over") else "plain"]
    return rect(3, 3, 38, 38, st.body, st.rim, st.rim_width, rx=9)


def draw_colorpad(e):
    trunk = e["name"][:-4]
    # The pad's ring about (46, 49) and its button at (82, 84), y up.
    cx, cy, bx, by = 46, up(e, 49), 82, up(e, 84)
    if trunk in ("color_puck_base", "color_puck", "color_puck_over"):
        st = STATES["over" if trunk.endswith("_over") else "plain"]
        # The hit ring reaches 47 points, a point past the picture's edges:
        # the drawn ring stops inside them.
        band = ring(cx, cy, 27.7, 45.5, BODY, RIM, 1.0, inner=(47, up(e, 47)))
        return (band + disc(bx, by, 9.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) +
                glyph("close", bx, by, 12, st.glyph, 1.5))
    if trunk == "color_puck_random":
        # The random-colour symbol: a ring of six hues.
        hues = ["#D8453A", "#E8A23A", "#E8D83A", "#3E9F4A", "#3F7FD4", "#8A4FC8"]
        return "".join(sector(47, up(e, 47), 6.3, 8.7, 60 * i + 4, 60 * i + 56, hues[i]) for i in range(6))
    if trunk == "color_puck_indicator_bkg":
        return disc(47, up(e, 47), 26.5, PLATE, RIM, 1.0)
    # The masks: only their alpha counts.
    x, y = 47, up(e, 47)
    halves = {"color_puck_last_mask": (90, 270), "color_puck_current_mask": (-90, 90),
              "color_puck_down_mask": (180, 360), "color_puck_up_mask": (0, 180)}
    if trunk in halves:
        a1, a2 = halves[trunk]
        return sector(x, y, 0, 25, a1, a2, WHITE)
    return disc(x, y, 25, WHITE)


def draw_pads(e):
    trunk = e["name"][:-4]
    cx, cy, outer, inner, bx, by, br = e["pad"]
    cy, by = up(e, cy), up(e, by)
    st = STATES["over" if trunk.endswith("_over") else "plain"]
    return (ring(cx, cy, inner, outer - 1.5, BODY, RIM, 1.0) + disc(cx, cy, inner - 0.5, WHITE, RIM, 1.0) +
            glyph("size", cx, cy, 30, GLYPH, 1.5) +
            disc(bx, by, br - 0.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) +
            glyph("close", bx, by, 12, st.glyph, 1.5))


PUCK_ALPHA = 0.92


def close_tab(highlight):
    # The tab 45 points right of and above the centre, radius 8.
    st = STATES["pressed" if highlight else "plain"]
    return disc(115, 25, 7.5, st.body, st.rim, 1.0) + glyph("close", 115, 25, 11, st.glyph, 1.5)


def draw_puck(e):
    trunk = e["name"][:-4]
    kind, rest = trunk.split("_", 2)[1], trunk.split("_", 2)[2]
    outline = rest.startswith("Outline")
    hi = rest.replace("_2R", "")
    c = 70

    def band(r1, r2, on, a1=None, a2=None):
        fill = ACCENT if on else BODY
        if outline:
            return ""
        if a1 is None:
            return (ring(c, c, r1, r2, fill, opacity=PUCK_ALPHA) if r1 else
                    disc(c, c, r2, fill, opacity=PUCK_ALPHA))
        return sector(c, c, r1, r2, a1, a2, fill, opacity=PUCK_ALPHA)

    def mark(name, x, y, size, on, width=2.0, mirror=False):
        return glyph(name, x, y, size, WHITE if on else GLYPH, width, ACCENT if on else BODY, mirror)

    parts = []
    edges = []
    if kind == "PanZoom":
        rotates = not trunk.endswith("_2R")
        parts.append(band(39, 69.5, hi == "Pan"))
        if rotates:
            # The inner disc; its part more than 17 points below the centre rotates.
            chord = math.degrees(math.asin(17 / 39))
            parts.append(band(0, 39, hi == "Zoom", None, None) if outline else
                         path(f"M{fmt(c - 39 * math.cos(math.radians(chord)))} {c + 17} "
                              f"A39 39 0 1 1 {fmt(c + 39 * math.cos(math.radians(chord)))} {c + 17} Z",
                              ACCENT if hi == "Zoom" else WHITE, extra=f' fill-opacity="{PUCK_ALPHA}"'))
            if not outline:
                parts.append(path(f"M{fmt(c - 39 * math.cos(math.radians(chord)))} {c + 17} "
                                  f"A39 39 0 0 0 {fmt(c + 39 * math.cos(math.radians(chord)))} {c + 17} Z",
                                  ACCENT if hi == "Rotate" else BODY, extra=f' fill-opacity="{PUCK_ALPHA}"'))
            edges.append(path(f"M{fmt(c - 39 * math.cos(math.radians(chord)))} {c + 17} "
                              f"L{fmt(c + 39 * math.cos(math.radians(chord)))} {c + 17}", stroke=RIM))
            parts.append(mark("magnifier", c, c - 6, 30, hi == "Zoom"))
            parts.append(mark("rotate", c, c + 27, 15, hi == "Rotate", 1.5))
        else:
            parts.append(disc(c, c, 39, ACCENT if hi == "Zoom" else WHITE, opacity=PUCK_ALPHA) if not outline else "")
            parts.append(mark("magnifier", c, c, 32, hi == "Zoom"))
        for angle in (0, 90, 180, 270):
            x, y = c + 51 * math.cos(math.radians(angle)), c - 51 * math.sin(math.radians(angle))
            parts.append(arrow_head(x, y, angle, WHITE if hi == "Pan" else GLYPH))
        edges += [disc(c, c, 39, "none", RIM, 1.0), disc(c, c, 69.5, "none", RIM, 1.0)]
    else:
        parts.append(band(47, 69.5, hi == "Move"))
        for angle in (0, 90, 180, 270):
            x, y = c + 58.5 * math.cos(math.radians(angle)), c - 58.5 * math.sin(math.radians(angle))
            parts.append(arrow_head(x, y, angle, WHITE if hi == "Move" else GLYPH, 7))
        if kind == "Transform":
            parts.append(band(23, 47, hi == "Rotate", 136, 404))
            parts.append(band(23, 47, hi == "Scale_NP", 44, 136))
            parts.append(mark("scalev", c, c - 35, 16, hi == "Scale_NP", 1.75))
            parts.append(mark("rotate", c - 35, c + 4, 15, hi == "Rotate", 1.75))
            parts.append(mark("rotate", c + 35, c + 4, 15, hi == "Rotate", 1.75, True))
            bounds = (44, 136)
        else:
            sides = {"Resize_Right": (-45, 45), "Resize_Top": (45, 135), "Resize_Left": (135, 225),
                     "Resize_Bottom": (225, 315)}
            for side, (a1, a2) in sides.items():
                parts.append(band(23, 47, hi == side, a1, a2))
                mid = (a1 + a2) / 2
                x, y = c + 35 * math.cos(math.radians(mid)), c - 35 * math.sin(math.radians(mid))
                parts.append(side_mark(x, y, mid, WHITE if hi == side else GLYPH))
            bounds = (45, 135, 225, 315)
        parts.append(band(0, 23, hi == "Scale"))
        parts.append(mark("scalediag", c, c, 22, hi == "Scale"))
        for angle in bounds:
            a = math.radians(angle)
            edges.append(path(f"M{fmt(c + 23 * math.cos(a))} {fmt(c - 23 * math.sin(a))} "
                              f"L{fmt(c + 47 * math.cos(a))} {fmt(c - 47 * math.sin(a))}", stroke=RIM))
        edges += [disc(c, c, r, "none", RIM, 1.0) for r in (23, 47, 69.5)]
    if outline:
        return "".join(edges)
    return "".join(parts) + "".join(edges) + close_tab(hi == "Close")


def arrow_head(x, y, angle, colour, size=8):
    """A solid triangle at (x, y) pointing outward along angle (y up)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)
    px, py = -uy, ux
    tip = (x + ux * size * 0.6, y + uy * size * 0.6)
    l = (x - ux * size * 0.4 + px * size * 0.55, y - uy * size * 0.4 + py * size * 0.55)
    r = (x - ux * size * 0.4 - px * size * 0.55, y - uy * size * 0.4 - py * size * 0.55)
    return path(f"M{fmt(tip[0])} {fmt(tip[1])} L{fmt(l[0])} {fmt(l[1])} L{fmt(r[0])} {fmt(r[1])} Z", colour)


def side_mark(x, y, angle, colour):
    """A side pushed outward: a bar across the angle and an arrow beyond it."""
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)
    px, py = -uy, ux
    bar = path(f"M{fmt(x - ux * 3 + px * 7)} {fmt(y - uy * 3 + py * 7)} L{fmt(x - ux * 3 - px * 7)} "
               f"{fmt(y - uy * 3 - py * 7)}", stroke=colour, width=2, extra=' stroke-linecap="round"')
    return bar + arrow_head(x + ux * 3, y + uy * 3, angle, colour, 7)


def template_outline(n):
    """The French-curve template n's outline in template units."""
    return template_spline.outline(n, 600)


# The pictures behind the guides' outlines: a pale, see-through plate filling
# the template (at the scale its manifest size gives) or the ellipse.
TEMPLATE_SCALES = {1: 30.55355, 2: 18.0, 3: 14.938154}


def draw_ruler_slice(e):
    """One slice of the ruler's scale: a pale band with a long tick at its
    start, a middle one halfway and short ones between, every 5 points."""
    w, h = e["w"], e["h"]
    ticks = "".join(f'<path d="M{fmt(0.5 + x)} 0 L{fmt(0.5 + x)} {fmt(12 if x == 0 else 8 if x == w // 2 else 5)}" '
                    f'fill="none" stroke="{GLYPH}" stroke-width="1"/>' for x in range(0, w, 5))
    band = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{BODY}" fill-opacity="0.6"/>'
    return band + ticks


def draw_guide_plate(e, base):
    w, h = e["w"], e["h"]
    if base == "tool_ellipse_curve":
        return (f'<ellipse cx="{fmt(w / 2)}" cy="{fmt(h / 2)}" rx="{fmt(w / 2 - 2)}" ry="{fmt(h / 2 - 2)}" '
                f'fill="{BODY}" fill-opacity="0.35" stroke="{RIM}" stroke-opacity="0.5" stroke-width="3"/>')
    n = int(base[-1])
    k = TEMPLATE_SCALES[n]
    points = template_outline(n)
    # The template's y runs up the picture, as the guide's outline does.
    d = "M" + " L".join("%s %s" % (fmt(w / 2 + k * x), fmt(h / 2 - k * y)) for x, y in points) + " Z"
    return path(d, BODY, RIM, 3, ' fill-opacity="0.35" stroke-opacity="0.5" fill-rule="evenodd"')


def draw_tools(e):
    trunk = e["name"][:-4]
    if trunk.startswith("Puck_"):
        return draw_puck(e)
    if trunk == "tool_ruler_slice":
        return draw_ruler_slice(e)
    if trunk == "tool_ellipse_curve" or trunk.startswith("tool_french_curve_"):
        return draw_guide_plate(e, trunk)
    if trunk == "fill_color_point_mask":
        return disc(21, 21, 13, "#000000")
    base, state = state_of(trunk)
    st = STATES[state]
    w = e["w"]
    if base == "fill_color_point":
        # A ring about the stop's colour disc, which the mask cuts from the
        # stop's colour and which shows through the transparent middle.
        return ring(21, 21, 13, 19, WHITE, st.rim if state == "over" else GLYPH, st.rim_width)
    if base == "fill_remove_point":
        return disc(8, 8, 7.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) + glyph("close", 8, 8, 10, st.glyph, 1.25)
    if base == "tool_handle":
        return rect(2, 2, 8, 8, ACCENT if state == "over" else WHITE, GLYPH, 1.5, rx=1)
    if base == "warp_center":
        return glyph("crosshair", 8, 8, 15, GLYPH, 1.25, halo=True)
    if base.startswith("modeIndicator_"):
        if base == "modeIndicator_outline":
            return disc(15, 15, 13.5, BODY, RIM, 1.0)
        return glyph(command(base)[0], 15, 15, 20, GLYPH, 2.0)
    r = w / 2
    return (disc(r, r, r - 0.5 - st.rim_width / 2, st.body, st.rim, st.rim_width) +
            glyph(command(base)[0], r, r, w * 0.62, st.glyph, 1.5 if w >= 20 else 1.2, st.body))


def draw_toolbar(e):
    """A button's icon alone, or a background under it: a rounded plate by state."""
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    if trunk.startswith("bk_tool"):
        st = STATES[state_of(trunk)[1]]
        return rect(2.5, 2.5, w - 5, h - 5, st.body, st.rim, st.rim_width, rx=5)
    name, mirror = command(trunk)
    return glyph(name, w / 2, h / 2, 26, GLYPH, 2.0, BODY, mirror)


def draw_news(e):
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    shadows = {"notification_border_left": (1, 0, 0, 0), "notification_border_right": (0, 0, 1, 0),
               "notification_border_top": (0, 1, 0, 0), "notification_border_bottom": (0, 0, 0, 1)}
    if trunk in shadows:
        x1, y1, x2, y2 = shadows[trunk]
        return (f'<defs><linearGradient id="shade" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                '<stop offset="0" stop-color="#000000" stop-opacity="0.28"/>'
                '<stop offset="1" stop-color="#000000" stop-opacity="0"/></linearGradient></defs>' +
                rect(0, 0, w, h, "url(#shade)"))
    if trunk == "gallery_title_bg":
        return rect(0, 0, w, h, BODY) + rect(0, h - 1, w, 1, RIM)
    if trunk == "banner_background":
        return rect(0.5, 0.5, w - 1, h - 1, "#F7F8FA", RIM, 1.0, rx=14)
    base, state = state_of(trunk)
    st = STATES[state]
    return disc(13, 13, 12 - st.rim_width / 2, st.body, st.rim, st.rim_width) + glyph("close", 13, 13, 15, st.glyph, 1.75)


def triangle(direction, cx, cy, size, colour):
    angle = {"up": 90, "down": 270, "left": 180, "right": 0}[direction]
    return arrow_head(cx, cy, angle, colour, size)


def draw_panes(e):
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    base, state = state_of(trunk)
    st = STATES[state]
    if base == "pane_close":
        if state == "over":
            return disc(6.5, 6.5, 6.5, ACCENT) + glyph("close", 6.5, 6.5, 11, WHITE, 1.5)
        return glyph("close", 6.5, 6.5, 11, GLYPH, 1.5)
    if base.startswith("toolbar_handle"):
        # The grip at a panel's end, joining the tiled background on its open
        # side; docked at an edge, its corners there are square and that edge
        # has no rim.  Drawn for the left end, mirrored for the right.
        dock = base.split("_")[-1] if base.count("_") > 1 else ""
        corners = {"": "tl bl", "top": "bl", "bottom": "tl"}[dock]
        top = "M0.5 0 L0.5 " if dock == "top" else f"M{w} 0.5 L5.5 0.5 A5 5 0 0 0 0.5 5.5 L0.5 "
        bottom = f"{h} " if dock == "bottom" else f"{h - 5.5} A5 5 0 0 0 5.5 {h - 0.5} L{w} {h - 0.5}"
        drawing = (path(rounded(0, 0, w, h, 5.5, corners), BODY) + path(top + bottom, "none", RIM, 1.0) +
                   glyph("grip", w / 2, h / 2, 16, ACCENT if state == "over" else GLYPH, 1.5))
        if base.startswith("toolbar_handleR"):
            return f'<g transform="translate({w} 0) scale(-1 1)">{drawing}</g>'
        return drawing
    if base.startswith("tool_pane_background"):
        dock = base[len("tool_pane_background"):].lstrip("_")
        return rect(0, 0, w, h, BODY) + background_edges(w, h, dock)
    if base == "window_resize":
        return "".join(rect(10, y, 10, 1, GLYPH) for y in (4, 6, 8))
    if base.startswith("window_"):
        dock = base.split("_")[-1]
        corners = {"floating": "tl tr br bl", "left": "tr br", "right": "tl bl"}[dock]
        outline = rounded(0.5, 0.5, w - 0.5, h - 0.5, 3.5, corners)
        title = rounded(1, 1, w - 1, 19, 3, " ".join(c for c in corners.split() if c.startswith("t")))
        return (path(outline, BODY) + path(title, "#DCE0E5") + rect(1, 19, w - 2, 1, RIM) +
                path(outline, "none", st.rim if state == "over" else RIM, 1.0))
    if base.startswith("scrollbar_"):
        parts = base.split("_")
        if parts[1] in ("left", "right", "up", "down"):
            return (rect(0.5, 0.5, 13, 13, st.body, st.rim, 1.0, rx=3) + triangle(parts[1], 7, 7, 7, st.glyph))
        thumb = {"plain": "#A7AEB8", "over": "#8C949F", "pressed": ACCENT}[state]
        horizontal = parts[1] == "hdrg"
        end = parts[2]
        if horizontal:
            if end == "mid":
                return rect(0, 2, w, 10, thumb)
            d = ("M5 2 L4.5 2 A4.5 5 0 0 0 0 7 A4.5 5 0 0 0 4.5 12 L5 12 Z" if end == "left" else
                 "M0 2 L0.5 2 A4.5 5 0 0 1 5 7 A4.5 5 0 0 1 0.5 12 L0 12 Z")
            return path(d, thumb)
        if end == "mid":
            return rect(2, 0, 10, h, thumb)
        d = ("M2 5 L2 4.5 A5 4.5 0 0 1 7 0 A5 4.5 0 0 1 12 4.5 L12 5 Z" if end == "top" else
             "M2 0 L2 0.5 A5 4.5 0 0 0 7 5 A5 4.5 0 0 0 12 0.5 L12 0 Z")
        return path(d, thumb)
    if base.startswith("InputBox"):
        rim = ACCENT if trunk.endswith("_active") else RIM
        return rect(0.5, 0.5, w - 1, h - 1, FIELD, rim, 1.0, rx=3)
    if base.startswith("Regulator_opacity_bkg"):
        rim = ACCENT if trunk.endswith("_active") else RIM
        return disc(12, 12, 11, BODY, rim, 1.5 if rim == ACCENT else 1.0) + ring(12, 12, 6, 8, PLATE)
    if base == "fill_dragCursor":
        return glyph("scaleh", 8, 8, 15, GLYPH, 1.5, halo=True)
    if base == "drop_list":
        return (rect(0.5, 0.5, w - 1, h - 1, FIELD, st.rim, st.rim_width if state == "over" else 1.0, rx=4) +
                rect(127, 4, 1, h - 8, DIM_RIM) +
                path("M133 9.5 L137.5 14 L142 9.5", "none", GLYPH, 1.75,
                     ' stroke-linecap="round" stroke-linejoin="round"'))
    if base == "layer_blendmodePopUp_bk":
        return rect(0.5, 0.5, w - 1, h - 1, FIELD, RIM, 1.0, rx=5)
    if base.startswith("menu_selected"):
        return disc(2.5, 2.5, 2, WHITE if trunk.endswith("_hover") else GLYPH)
    if base == "test_slider_track":
        return rect(2, 0, 4, h, PLATE)
    if base == "test_slider_fill":
        return rect(2, 0, 4, h, ACCENT)
    if base == "test_slider_thumb":
        return rect(0.5, 0.5, w - 1, h - 1, WHITE, RIM, 1.0, rx=2)
    raise KeyError(trunk)


def background_edges(w, h, dock):
    """The rim lines of a panel's strip, but for the edge it is docked at."""
    lines = ""
    if dock != "top":
        lines += rect(0, 0, w, 1, RIM)
    if dock != "bottom":
        lines += rect(0, h - 1, w, 1, RIM)
    return lines


# The cursors: hot spots from the canvas controller's table (pixels from the
# top left); each puts its point there.
HOT_SPOTS = {
    "emptyCursor": (7, 7), "brushCursor": (9, 10), "panCursor": (7, 7), "moveCursor": (4, 4),
    "rotateCursor": (11, 13), "scaleCursor": (11, 11), "zoomCursor": (7, 7), "resizeCursor": (11, 25),
    "cropCursor": (7, 7), "eyedropperCursor": (2, 15), "eyedropperUnavailableCursor": (2, 12),
    "dontCursor": (7, 7), "floodfillCursor": (5, 30), "warp_rotateCursor": (11, 13),
}
BADGES = {"select": "selectrect", "lasso": "lasso", "polygonalLasso": "polylasso", "magicWand": "wand",
          "brush": "brush", "crop": "crop"}
POINTER_BADGES = {"moveCursor": "pan", "fill_moveCursor": "pan", "warp_moveCursor": "pan",
                  "scaleCursor_diagonal_L": "scalediagl", "scaleCursor_diagonal_R": "scalediag",
                  "scaleCursor_horizontal": "scaleh", "scaleCursor_vertical": "scalev",
                  "fill_solidCursor": "solid", "fill_linearCursor": "gradient", "fill_radialCursor": "radial",
                  "fill_addCursor": "plus", "fill_selectCursor": "selectrect"}
MODIFIERS = {"add": "plus", "remove": "minus", "end": "dot"}


def draw_canvas(e):
    trunk = e["name"][:-4]

    def centred(name, hx, hy, size, width=1.5, mirror=False, gx=12, gy=12):
        # The glyph's point (gx, gy) in its box at the hot spot's pixel centre.
        k = size / 24
        return glyph(name, hx + 0.5 + (12 - (24 - gx if mirror else gx)) * k, hy + 0.5 + (12 - gy) * k, size,
                     GLYPH, width, mirror=mirror, halo=True)

    def badge(name):
        return glyph(name, 22, 22, 15, GLYPH, 1.5, halo=True)

    if trunk in POINTER_BADGES:
        hx, hy = {"fill_moveCursor": (4, 4)}.get(trunk, (1, 2) if trunk.startswith("fill_") else (4, 4))
        return centred("pointer", hx, hy, 16, 1.0, gx=2, gy=2) + badge(POINTER_BADGES[trunk])
    simple = {"emptyCursor": ("dot", 6), "panCursor": ("pan", 14), "rotateCursor": ("rotate", 18),
              "warp_rotateCursor": ("rotate", 18), "scaleCursor": ("scalediag", 18), "dontCursor": ("no", 15)}
    if trunk in simple:
        name, size = simple[trunk]
        hx, hy = HOT_SPOTS[trunk]
        return centred(name, hx, hy, size, 1.5)
    if trunk == "zoomCursor":
        return centred("magnifier", 7, 7, 20, 1.5, gx=10, gy=10)
    if trunk == "resizeCursor":
        return centred("scalev", 11, 25, 22, 1.5, gx=12, gy=21)
    if trunk == "eyedropperCursor":
        return centred("dropper", 2, 15, 16, 1.25, gx=3, gy=21)
    if trunk == "eyedropperUnavailableCursor":
        return centred("dropper", 2, 12, 16, 1.25, gx=3, gy=21) + badge("no")
    if trunk == "floodfillCursor":
        return centred("bucket", 5, 30, 22, 1.5, mirror=True, gx=20.5, gy=19.5)
    # A crosshair at the hot spot, the tool's badge, and a mode's mark.
    tool, _, mode = trunk.replace("Cursor", "").partition("_")
    hx, hy = HOT_SPOTS.get(trunk, (9, 10) if tool == "brush" else (7, 7))
    text = centred("crosshair", hx, hy, 13, 1.25) + badge(BADGES[tool])
    if mode:
        text += glyph(MODIFIERS[mode], 26, 7, 10, GLYPH, 2.0, halo=True)
    return text


def draw_qt(e):
    """The floating windows' own widgets: the two-tab bar, section arrows and
    the clickable label's corner mark."""
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    base, state = state_of(trunk)
    if base.startswith("BrushProperty_tab"):
        left = base.endswith("L")
        if state == "pressed":
            # The current tab across the whole bar: a white field under an
            # accent line, its outer corners rounded.
            corners = "tl" if left else "tr"
            return (path(rounded(0.5, 0.5, w - 0.5, h, 4, corners), FIELD, RIM, 1.0) +
                    rect(1, h - 2, w - 2, 2, ACCENT))
        st = STATES[state]
        corners = "tl" if left else "tr"
        return path(rounded(0.5, 0.5, w - 0.5, h, 4, corners), st.body, st.rim, 1.0)
    if base == "BrushProperty_expand_arrow":
        return path("M0.5 1.5 L6.5 1.5 L3.5 5.5 Z", GLYPH)
    if base == "BrushProperty_collapse_arrow":
        return path("M1.5 0.5 L5.5 3.5 L1.5 6.5 Z", GLYPH)
    if base == "BrushProperty_icon_corner":
        return path("M6 0 L6 6 L0 6 Z", GLYPH)
    raise KeyError(trunk)


def draw_dialogs(e):
    """The dialogs' small images: the anchor grid's arrows, a shaft and an
    open head in the glyph colour, and the rename dialog's eye."""
    base = e["name"][:-4]
    if base in ("TextNameShow", "TextNameHide"):
        # An eye: two lids meeting at the corners and the pupil.
        eye = (path("M1.5 8 Q8 1.5 14.5 8 Q8 14.5 1.5 8 Z", "none", GLYPH, 1.5, ' stroke-linejoin="round"') +
               disc(8, 8, 2.2, GLYPH))
        if base == "TextNameHide":
            eye += path("M2.5 13.5 L13.5 2.5", "none", GLYPH, 1.5, ' stroke-linecap="round"')
        return eye
    if not base.startswith("arrow_"):
        raise KeyError(base)
    words = base.split("_")[1:]
    dx = (1 if "right" in words else 0) - (1 if "left" in words else 0)
    dy = (1 if "down" in words else 0) - (1 if "up" in words else 0)
    reach = 5.5 / math.hypot(dx, dy)
    c = e["w"] / 2
    tip = (c + dx * reach, c + dy * reach)
    tail = (c - dx * reach, c - dy * reach)
    # The head's two strokes, 45 degrees either side of the shaft.
    back = math.atan2(-dy, -dx)
    head = [(tip[0] + 4 * math.cos(back + a), tip[1] + 4 * math.sin(back + a)) for a in (math.pi / 4, -math.pi / 4)]
    d = (f"M{fmt(tail[0])} {fmt(tail[1])} L{fmt(tip[0])} {fmt(tip[1])} "
         f"M{fmt(head[0][0])} {fmt(head[0][1])} L{fmt(tip[0])} {fmt(tip[1])} L{fmt(head[1][0])} {fmt(head[1][1])}")
    return path(d, "none", GLYPH, 1.5, ' stroke-linecap="round" stroke-linejoin="round"')


def draw_brushes(e):
    trunk = e["name"][:-4]
    if trunk == "palette_customTexture_background":
        return disc(22, 22, 21, PLATE, RIM, 1.0)
    if trunk == "palette_customTexture_mask":
        return disc(22, 22, 19, GLYPH)
    if trunk == "bk_brush_icon_mask":
        return disc(20, 20, 19.5, GLYPH)
    raise KeyError(trunk)


def timeline_frame(x, y, w, h, colour, filled=False):
    """A frame of the flipbook as the icons show it: a card with a hole row."""
    return rect(x + 0.75, y + 0.75, w - 1.5, h - 1.5, colour if filled else "none", colour, 1.5, rx=1.5)


def timeline_icon(base, w, h):
    """The timeline buttons' icons; an "_ON" toggle shows its glyph in the
    accent, "_OFF" in the glyph colour."""
    on = base.endswith("_ON")
    name = base[len("timeline_"):].replace("_ON", "").replace("_OFF", "")
    colour = ACCENT if on else GLYPH
    cx, cy = w / 2, h / 2
    stroke = ' stroke-linecap="round" stroke-linejoin="round"'
    if name == "add_Keyframe":
        return timeline_frame(12, 11, 14, 18, GLYPH) + disc(19, 20, 3.5, GLYPH) + glyph("plus", 28, 11, 10, GLYPH, 1.5)
    if name == "add_EmptyFrame":
        return timeline_frame(12, 11, 14, 18, GLYPH) + glyph("plus", 28, 11, 10, GLYPH, 1.5)
    if name == "duplicate":
        return glyph("copy", cx, cy, 22, GLYPH, 1.5)
    if name == "delete":
        return timeline_frame(12, 11, 14, 18, GLYPH) + glyph("minus", 28, 11, 10, GLYPH, 1.5)
    if name == "clear_Frame":
        return timeline_frame(12, 11, 16, 18, GLYPH) + glyph("close", 20, 20, 10, GLYPH, 1.5)
    if name == "backToBeginning":
        return rect(12, 13, 2, 14, GLYPH) + path("M27 13 L16 20 L27 27 Z", GLYPH)
    if name == "previousFrame":
        return path("M24 13 L15 20 L24 27 Z", GLYPH)
    if name == "nextFrame":
        return path("M16 13 L25 20 L16 27 Z", GLYPH)
    if name == "play":
        return path("M15 11 L29 20 L15 29 Z", GLYPH)
    if name == "stop":
        return rect(13, 13, 14, 14, GLYPH, rx=1.5)
    if name == "playAll":
        return path("M12 12 L22 20 L12 28 Z", GLYPH) + path("M20 12 L30 20 L20 28 Z", GLYPH)
    if name in ("previousGhost", "nextGhost"):
        ghosts = (timeline_frame(9, 12, 11, 15, colour) + timeline_frame(13, 12, 11, 15, colour) +
                  timeline_frame(18, 11, 13, 17, GLYPH, filled=True))
        if name == "nextGhost":
            return f'<g transform="translate({w} 0) scale(-1 1)">{ghosts}</g>'
        return ghosts
    if name == "autoKeyframe":
        return disc(14, cy, 4, colour) + path("M22 7 A6 4 0 1 1 21 15", "none", colour, 1.5, stroke) + \
            path("M19 14 L21 15.5 L23 13.5", "none", colour, 1.5, stroke)
    if name == "loop":
        return (path("M12 14 A5 5 0 0 1 17 6 L25 6", "none", colour, 1.5, stroke) +
                path("M22.5 3.5 L25 6 L22.5 8.5", "none", colour, 1.5, stroke) +
                path("M28 8 A5 5 0 0 1 23 16 L15 16", "none", colour, 1.5, stroke) +
                path("M17.5 13.5 L15 16 L17.5 18.5", "none", colour, 1.5, stroke))
    raise KeyError(base)


def draw_timeline(e):
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    base, state = state_of(trunk)
    if base == "timeline_scrollbar_bkg":
        return rect(0, 0, w, h, PLATE) + rect(0, 0, w, 1, RIM) + rect(0, h - 1, w, 1, RIM)
    if base.startswith("timeline_scrollbar_drg_"):
        # The thumb is dark enough for the white frame numbers on its body.
        thumb = ACCENT if state == "pressed" else "#6F7884"
        end = base.split("_")[-1]
        if end == "mid":
            return rect(0, 1, w, h - 2, thumb)
        d = ("M12 1 L5 1 A4 4 0 0 0 1 5 L1 9 A4 4 0 0 0 5 13 L12 13 Z" if end == "left" else
             "M0 1 L7 1 A4 4 0 0 1 11 5 L11 9 A4 4 0 0 1 7 13 L0 13 Z")
        grip = "".join(rect(x, 4, 1, 6, WHITE) for x in ((5, 7) if end == "left" else (4, 6)))
        return path(d, thumb) + grip
    if base.startswith("timeline_handle"):
        # The grips are the bar panels' grips, as tall as the pane.
        return draw_panes(dict(e, name="toolbar" + e["name"][len("timeline"):]))
    if base.startswith("timeline_palette_shadow"):
        # Darkest against the palette, fading into the middle column.
        steps = [0.28, 0.16, 0.08, 0.03]
        if base.endswith("R"):
            steps.reverse()
        return "".join(f'<rect x="{i}" y="0" width="1" height="{h}" fill="{GLYPH}" fill-opacity="{a}"/>'
                       for i, a in enumerate(steps))
    if base.startswith("timeline_palette"):
        return rect(0, 0, w, h, BODY)
    if base.startswith("bk_timeline_chip"):
        st = STATES["pressed" if base.endswith("down") else "over"]
        return rect(2.5, 2.5, w - 5, h - 5, st.body, st.rim, st.rim_width, rx=5)
    if base == "timeline_ghostPopUp":
        return (rect(3.5, 10.5, 33, 21, FIELD, RIM, 1.0, rx=3) +
                path("M29 19 L31.5 21.5 L34 19", "none", GLYPH, 1.5, ' stroke-linecap="round"'))
    return timeline_icon(base, w, h)


DRAW = {"brushes": draw_brushes, "zavedu": draw_zavedu, "mmfactory": draw_mmfactory, "menus": draw_menus, "colorpad": draw_colorpad,
        "pads": draw_pads, "tools": draw_tools, "news": draw_news, "panes": draw_panes, "canvas": draw_canvas,
        "qt": draw_qt, "timeline": draw_timeline, "toolbar": draw_toolbar, "dialogs": draw_dialogs}


# The chip wells of a colour library, (x, y, w, h) in the cell, y up.
LIBRARY_WELLS = [(7 + 35 * c, 8 + 35 * r, 35, 35) for r in range(3) for c in range(3)] + [(7, 116, 105, 28)]


def checkerboard(w, h, step):
    """Light and shaded squares of step points, a light one at the lower left."""
    squares = "".join(rect(x, h - y - step, step, step, PLATE)
                      for y in range(0, h, step) for x in range(0, w, step) if (x // step + y // step) % 2)
    return rect(0, 0, w, h, FIELD) + squares


def draw_library(e):
    trunk, w, h = e["name"][:-4], e["w"], e["h"]
    if trunk == "color_palette_colors_bkg":
        # The panel about the wells, 7 points beyond them (the pane sets the
        # cell 16 points in), with a hole at every well, so that drawn over
        # the chips it frames them; a rim about each well.
        d = rounded(0.5, up(e, 151.5), 119.5, up(e, 0.5), 6)
        for x, y, ww, hh in LIBRARY_WELLS:
            d += f" M{fmt(x)} {fmt(up(e, y + hh))} h{fmt(ww)} v{fmt(hh)} h{fmt(-ww)} Z"
        body = path(d, BODY, RIM, 1.0, ' fill-rule="evenodd"')
        rims = "".join(rect(x - 0.5, up(e, y + hh) - 0.5, ww + 1, hh + 1, "none", RIM, 1.0)
                       for x, y, ww, hh in LIBRARY_WELLS)
        return body + rims
    if trunk.endswith("bkg_transparent"):
        return checkerboard(w, h, 7)
    if trunk.endswith("_mask") and trunk.startswith("colorChip"):
        return rect(1, 1, w - 2, h - 2, WHITE, rx=4)
    if trunk.endswith("_shadow"):
        return rect(1.5, 1.5, w - 3, h - 3, "none", RIM, 1.0, rx=3.5)
    if trunk.endswith("_highlight"):
        return rect(2, 2, w - 4, h - 4, "none", ACCENT, 2.0, rx=3)
    if trunk == "Regulator_transparency_bkg":
        # A body with a checkered centre: a transparent colour shows it.
        checks = "".join(sector(12, 12, 0, 7, 90 * i, 90 * i + 90, PLATE if i % 2 else FIELD) for i in range(4))
        return disc(12, 12, 11.5, BODY, RIM, 1.0) + checks + ring(12, 12, 7, 7.75, RIM)
    return disc(12, 12, 7, WHITE)



# The ring's hues at every thirtieth of a turn: the picker spends the first
# third of its ring on the warm hues.
RING_HUES = [0, 23, 34, 47, 60, 78, 117, 191, 208, 235, 277, 323, 360]


def ring_hue(degrees):
    k = min(int(degrees // 30), 11)
    return RING_HUES[k] + (degrees - 30 * k) * (RING_HUES[k + 1] - RING_HUES[k]) / 30


def hue_colour(hue):
    r, g, b = colorsys.hls_to_rgb((hue % 360) / 360, 0.5, 1)
    return "#%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255))


def diamond(cx, cy, half, fill, extra=""):
    return path(f"M{fmt(cx)} {fmt(cy - half)} L{fmt(cx + half)} {fmt(cy)} L{fmt(cx)} {fmt(cy + half)} "
                f"L{fmt(cx - half)} {fmt(cy)} Z", fill, extra=extra)


# The diamond's shading: grey toward the left, white toward the top, black
# toward the bottom, over its pure hue.
DIAMOND_SHADING = ('<defs><linearGradient id="grey" x1="0" y1="0" x2="1" y2="0">'
                   '<stop offset="0" stop-color="#808080"/><stop offset="1" stop-color="#808080" stop-opacity="0"/>'
                   '</linearGradient><linearGradient id="light" x1="0" y1="0" x2="0" y2="1">'
                   '<stop offset="0" stop-color="#FFFFFF"/><stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0"/>'
                   '<stop offset="0.5" stop-color="#000000" stop-opacity="0"/><stop offset="1" stop-color="#000000"/>'
                   '</linearGradient></defs>')


def draw_picker(e):
    trunk, w, h = e["name"][:-4], e["w"], e["h"]
    cx, cy = 75, up(e, 87)
    if trunk == "color_palette_new":
        return path(rounded(0.5, 0.5, w - 0.5, h - 0.5, 6), BODY, RIM, 1.0)
    if trunk == "color_palette_mask_new":
        return disc(cx, cy, 62, WHITE)
    if trunk == "color_palette_bkg_last_mask_new":
        return sector(cx, cy, 0, 62, 90, 270, WHITE)
    if trunk == "color_palette_bkg_current_mask_new":
        return sector(cx, cy, 0, 62, -90, 90, WHITE)
    if trunk == "color_palette_bkg_opacity_mask":
        checks = "".join(rect(x, y, 8, 8, PLATE) for y in range(0, h, 8) for x in range(0, w, 8)
                         if (x // 8 + y // 8) % 2 and math.hypot(x + 4 - cx, y + 4 - cy) < 56)
        return disc(cx, cy, 62, FIELD) + checks
    if trunk == "color_palette_diamond_mask_new":
        return diamond(cx, cy, 34, WHITE)
    if trunk == "color_palette_hue_new":
        # 72 steps of 5 degrees, counter-clockwise from the right (y up), and
        # over the diamond its shading: grey toward the left, white toward
        # the top, black toward the bottom.
        band = "".join(sector(cx, cy, 37, 56, a - 0.3, a + 5.3, hue_colour(ring_hue(a + 2.5)))
                       for a in range(0, 360, 5))
        rims = ring(cx, cy, 36.5, 37, RIM) + ring(cx, cy, 56, 56.5, RIM)
        shade = DIAMOND_SHADING
        return (band + rims + shade + diamond(cx, cy, 34, "url(#grey)") + diamond(cx, cy, 34, "url(#light)") +
                diamond(cx, cy, 34, "none", f' stroke="{RIM}" stroke-width="0.5"'))
    if trunk == "color_palette_hue_indicator_new":
        return disc(4.5, 4.5, 3.25, "none", WHITE, 1.5) + disc(4.5, 4.5, 4.1, "none", GLYPH, 0.7)
    if trunk.startswith("color_palette_picker"):
        st = STATES["over" if "_over" in trunk else "plain"]
        return (path(rounded(0.5, 0.5, w - 0.5, h - 0.5, 5), st.body, st.rim, st.rim_width) +
                glyph("dropper", w / 2, h / 2, 18, st.glyph, 1.5, st.body))
    st = STATES["over" if trunk.endswith("_over") or trunk.endswith("_active") else "plain"]
    body = disc(12, 12, 11.5 - st.rim_width / 2, st.body, st.rim, st.rim_width)
    if trunk.startswith("colorLib"):
        chips = "".join(rect(6.5 + 6 * c, 6.5 + 6 * r, 5, 5, st.glyph) for r in range(2) for c in range(2))
        return body + chips
    return body


def draw_palette(e):
    """The colour palette pane: its libraries' cell and chips, and its picker."""
    name = e["name"]
    if name.startswith(("color_palette_", "colorLib")) and name != "color_palette_colors_bkg.png":
        return draw_picker(e)
    return draw_library(e)


DRAW["palette"] = draw_palette


# The options bar's icons: the glyph of each, and the small ones the mode
# glyph carries at its lower right.
OPTION_GLYPHS = {"select_oval": "oval", "select_lasso": "lasso", "select_polyline": "polylasso",
                 "select_magicWand": "wand", "select_replace": "selectrect", "select_add": "selectrect",
                 "select_remove": "selectrect", "select_invert": "swap", "tool_sampleAllLayers": "layers"}
OPTION_MARKS = {"select_add": "plus", "select_remove": "minus"}


def draw_options(e):
    """The options bar's regulator parts, its icons and the mode's background."""
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    base, state = state_of(trunk)
    if base == "Tolerance_InputBox":
        st = STATES[state]
        return rect(0.5, 0.5, w - 1, h - 1, FIELD, st.rim, st.rim_width, rx=3)
    if base.startswith("Tolerance_Slider"):
        if base.endswith("Handle"):
            return rect(0.5, 0.5, w - 1, h - 1, GLYPH, None, rx=2)
        fill = ACCENT if base.endswith("Active") else PLATE
        return rect(6, 0.5, 3, h - 1, fill, None, rx=1.5)
    if base == "bk_tool_selected":
        st = STATES["pressed"]
        return rect(2.5, 2.5, w - 5, h - 5, st.body, st.rim, st.rim_width, rx=5)
    if base == "tool_commit":
        return path("M11 21 L17 27 L29 13", "none", GLYPH, 2.5, ' stroke-linecap="round" stroke-linejoin="round"')
    if base.startswith("tool_sampleAllLayers"):
        colour = GLYPH if base.endswith("_on") else DIM
        return glyph("layers", w / 2, h / 2, 26, colour, 2.0)
    body = glyph(OPTION_GLYPHS[base], w / 2, h / 2, 26, GLYPH, 2.0)
    if base in OPTION_MARKS:
        body += disc(29, 29, 7, BODY) + glyph(OPTION_MARKS[base], 29, 29, 12, GLYPH, 2.0)
    return body


DRAW["options"] = draw_options


# The colours of the layers' colour labels.
LABEL_COLOURS = {"red": "#E0484D", "orange": "#EE8A36", "yellow": "#E9C53B", "green": "#4CAF5B",
                 "blue": "#3F8CE0", "violet": "#9467D0", "gray": "#9AA0A8"}


def draw_layeritems(e):
    """The live items on a layer row: glyphs without a body, the row's
    picture behind them; over, the glyph takes the accent."""
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    over = trunk.endswith("Over") or trunk.endswith("_over")
    base = trunk[:-4] if trunk.endswith("Over") else trunk[:-5] if trunk.endswith("_over") else trunk
    ink = ACCENT if over else GLYPH
    if base in ("LayerEye", "LayerEyeClose"):
        lid = "M3 10 C6 5 14 5 17 10"
        if base == "LayerEye":
            return (path(lid + " C14 15 6 15 3 10 Z", WHITE, ink, 1.5, ' stroke-linejoin="round"') +
                    disc(10, 10, 2.5, ink))
        return path("M3 9 C6 13.5 14 13.5 17 9 M6 12 L5 14.5 M10 13.2 L10 15.8 M14 12 L15 14.5", "none", ink, 1.5,
                    ' stroke-linecap="round"')
    if base in ("LayerLockTrans", "LayerUnlockTrans", "LayerUnlock_group"):
        locked = base == "LayerLockTrans"
        shackle = "M9 12 L9 8.5 A3.5 3.5 0 0 1 16 8.5 L16 12" if locked else "M9 12 L9 8.5 A3.5 3.5 0 0 1 16 8.5 L16 9"
        body = rect(7.5, 12, 10, 8, ink if locked else WHITE, ink, 1.5, rx=1.5)
        return path(shackle, "none", ink, 1.5, ' stroke-linecap="round"') + body
    if base == "LayerMove":
        return glyph("grip", w / 2, h / 2, 16, ink, 1.5)
    if base.startswith("SliderBkg"):
        rim = DIM_RIM if trunk.endswith("_disabled") else RIM
        return rect(5.5, 0.5, 4, h - 1, PLATE, rim, 1.0, rx=2)
    if base == "SliderMid":
        return rect(6, 0, 3, h, "#A7AEB8")
    if base == "PosBlue":
        return rect(1.5, 0.5, 12, 4, WHITE, RIM, 1.0, rx=1.5)
    if base in ("layergroup_close", "layergroup_open"):
        tab = "M4.5 7.5 L4.5 6 L10 6 L11.5 7.5"
        if base == "layergroup_close":
            return path(tab, "none", ink, 1.5, ' stroke-linejoin="round"') + rect(4.5, 7.5, 16, 11, WHITE, ink, 1.5, rx=1.5)
        return (path(tab + " L20.5 7.5 L20.5 10", "none", ink, 1.5, ' stroke-linejoin="round"') +
                path("M4.5 7.5 L4.5 18.5 L18 18.5 L21 11 L7.5 11 L4.5 18.5", WHITE, ink, 1.5, ' stroke-linejoin="round"'))
    if base.startswith("layer_mm_label_"):
        colour = base[len("layer_mm_label_"):]
        if colour == "nocolor":
            return disc(10, 10, 6, "none", RIM, 1.0)
        return disc(10, 10, 6, LABEL_COLOURS[colour], RIM, 1.0)
    raise KeyError(trunk)


DRAW["layeritems"] = draw_layeritems


def strip_rim(w, h, left):
    """The colour strip's half: a rim rounded on its outer side."""
    corners = "tl bl" if left else "tr br"
    return path(rounded(0.5, 0.5, w - 0.5, h - 0.5, 3, corners), "none", RIM, 1.0)


def draw_coloureditor(e):
    """The colour editor window: its hue ring and diamond, its buttons and its
    transparent swatches."""
    trunk, w, h = e["name"][len("QColorEditor_"):-4], e["w"], e["h"]
    if trunk == "hue_wheel":
        band = "".join(sector(96, 96, 65.25, 96, a - 0.3, a + 5.3, hue_colour(ring_hue(a + 2.5)))
                       for a in range(0, 360, 5))
        return band + ring(96, 96, 65.25, 65.75, RIM) + ring(96, 96, 95.25, 95.75, RIM)
    if trunk == "gradient_diamond":
        shade = DIAMOND_SHADING
        return shade + diamond(53, 53, 53, "url(#grey)") + diamond(53, 53, 53, "url(#light)")
    if trunk.startswith("color_palette_picker"):
        st = STATES["pressed" if "_over" in trunk else "plain"]
        return (path(rounded(0.5, 0.5, w - 0.5, h - 0.5, 5), st.body, st.rim, st.rim_width) +
                glyph("dropper", w / 2, h / 2, 16, st.glyph, 1.5, st.body))
    if trunk == "Regulator_transparency_bkg":
        checks = "".join(sector(12.5, 12.5, 0, 7, 90 * i, 90 * i + 90, PLATE if i % 2 else FIELD) for i in range(4))
        return disc(12.5, 12.5, 12, BODY, RIM, 1.0) + checks + ring(12.5, 12.5, 7, 7.75, RIM)
    if trunk == "Regulator_transparency_bkg_stroke":
        # Drawn over the last colour: only the rim and the eraser's slash.
        return (ring(12.5, 12.5, 11.5, 12.25, RIM) +
                path("M6.5 18.5 L18.5 6.5", "none", WHITE, 2.0, ' stroke-linecap="round"'))
    if trunk == "colorItem_bkg_transparent":
        return checkerboard(w, h, 5) + path("M2 31 L31 2", "none", ACCENT, 1.5, ' stroke-linecap="round"')
    if trunk == "color_picker_magnifier":
        return ring(68, 68, 59.5, 64, GLYPH) + ring(68, 68, 64, 65.5, WHITE)
    left = trunk.endswith("L")
    if "transparent" in trunk:
        return checkerboard(w, h, 5) + strip_rim(w, h, left)
    return strip_rim(w, h, left)


DRAW["coloureditor"] = draw_coloureditor


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for e in read_manifests():
        text = svg(e, DRAW[e["area"]](e))
        target = os.path.join(HERE, "svg", e["area"], e["name"][:-4] + ".svg")
        old = open(target).read() if os.path.exists(target) else None
        if old != text:
            stale.append(target)
            if not check:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w") as f:
                    f.write(text)
    for target in stale:
        print(("stale: " if check else "wrote: ") + os.path.relpath(target, HERE))
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
