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
    "modeIndicator_floodFill": "bucket", "CurrentTool_select_rectangular": "selectrect",
    "CurrentTool_select_elliptical": "oval", "CurrentTool_polygonalLasso": "polylasso", "CurrentTool_magicWand": "wand",
    "CurrentTool_distort": "distort", "modeIndicator_crop": "crop", "modeIndicator_eyeDropper": "dropper",
    "modeIndicator_hardEraser": "eraser", "modeIndicator_softEraser": "eraser", "modeIndicator_brushBlur": "blur",
    "modeIndicator_brushSharpen": "sharpen", "modeIndicator_tavix_oval": "marker",
    "modeIndicator_tavix_square_fine": "felt", "modeIndicator_tavix_square_medium": "felt",
    "modeIndicator_tavix_wide": "chisel", "modeIndicator_tavix_quorvantel": "marker",
    "modeIndicator_tavix_quorvantelVQ": "pen", "modeIndicator_customBrush": "brush",
    # the ring's other commands
    "tool_copy_merged": "copymerged", "tool_select_all": "selectall", "tool_deselect_all": "deselect",
    "tool_crop": "crop", "tool_Image_adjust_brightness_contrast": "brightness",
    "tool_Image_adjust_saturation": "saturation", "tool_Image_adjust_color_balance": "balance",
    "tool_Image_adjust_grayscale": "grayscale", "tool_Image_adjust_invert": "invert",
    "tool_flip_canvas_vert": "flipcanvasvert", "tool_radial_symmetry": "symmetryradial", "tool_palette": "swatches",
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

# The quick colours; a grey's number is its ink, as its command sets it, so
# that 10 % grey is nearly white.
COLOURS = {"tool_red": "#D8453A", "tool_black": "#16181B", "tool_green": "#3E9F4A", "tool_blue": "#3F7FD4",
           "tool_white": "#FFFFFF", "tool_orange": "#F0A030", "tool_pink": "#D44FC8", "tool_yellow": "#E8D83A"}
COLOURS.update({f"tool_gray{n}": "#%02X%02X%02X" % ((round(255 * (100 - n) / 100),) * 3) for n in range(10, 100, 10)})
# The marker colours' commands, shown as the library's square chips.
MARKER_COLOURS = {"tavix_crimson": "#A6BC40", "tavix_amber": "#387EB6", "tavix_lemon": "#C9CDCB",
                  "tavix_leaf": "#D3DBDC", "tavix_sky": "#FFBC08", "tavix_indigo": "#E75E5A", "tavix_plum": "#000000",
                  "tavix_slate": "#626668"}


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
    if trunk in MARKER_COLOURS:
        return rect(12.75, 12.75, 18.5, 18.5, MARKER_COLOURS[trunk], GLYPH, 1.5, rx=3)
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
    if base == "persp_vp_lock":
        # The handle held in place: dimmed, with a bar across.
        return rect(2, 2, 8, 8, BODY, DIM, 1.5, rx=1) + rect(4, 5.25, 4, 1.5, GLYPH)
    if base == "warp_center":
        return glyph("crosshair", 8, 8, 15, GLYPH, 1.25, halo=True)
    if base.startswith(("modeIndicator_", "CurrentTool_")):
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
    "dontCursor": (7, 7), "floodfillCursor": (5, 30), "warp_rotateCursor": (11, 13), "waitCursor": (7, 7),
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
              "warp_rotateCursor": ("rotate", 18), "scaleCursor": ("scalediag", 18), "dontCursor": ("no", 15),
              "waitCursor": ("hourglass", 13)}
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
    open head in the glyph colour, the rename dialog's eye and the asset
    dialog's tick."""
    base = e["name"][:-4]
    if base in ("TextNameShow", "TextNameHide"):
        # An eye: two lids meeting at the corners and the pupil.
        eye = (path("M1.5 8 Q8 1.5 14.5 8 Q8 14.5 1.5 8 Z", "none", GLYPH, 1.5, ' stroke-linejoin="round"') +
               disc(8, 8, 2.2, GLYPH))
        if base == "TextNameHide":
            eye += path("M2.5 13.5 L13.5 2.5", "none", GLYPH, 1.5, ' stroke-linecap="round"')
        return eye
    if base == "done_over":
        # A tick on the over state's body: white, under the accent rim.
        st = STATES["over"]
        return (disc(8, 8, 6.75, st.body, st.rim, st.rim_width) +
                path("M4.75 8.25 L7 10.5 L11.25 5.75", "none", GLYPH, 1.5,
                     ' stroke-linecap="round" stroke-linejoin="round"'))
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
                 "select_remove": "selectrect", "select_invert": "swap", "tool_sampleAllLayers": "layers",
                 "tool_solidFill": "bucket", "tool_linearFill": "gradient", "tool_radialFill": "radial",
                 "tool_gradient_fill_reverse": "reverse", "transform_mode": "transform", "distort_mode": "distort",
                 "tool_relative": "linked", "tool_irrelative": "unlinked", "Symmetry_stopCenter_on": "stopcenter",
                 "Symmetry_stopCenter_off": "crosscenter"}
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
    if base == "tool_cancel":
        return path("M13 13 L27 27 M27 13 L13 27", "none", GLYPH, 2.5, ' stroke-linecap="round"')
    if base.startswith("tool_sampleAllLayers"):
        colour = GLYPH if base.endswith("_on") else DIM
        return glyph("layers", w / 2, h / 2, 26, colour, 2.0)
    if base.startswith("persp_"):
        # The perspective glyph, marked with the mode's number of points or
        # the fish eye's circle.
        mark = {"1pt": "dots1", "2pt": "dots2", "3pt": "dots3", "fisheye": "oval"}[base[len("persp_"):]]
        return (glyph("perspective", w / 2, h / 2, 26, GLYPH, 2.0) + disc(29, 29, 7, BODY) +
                glyph(mark, 29, 29, 12, GLYPH, 1.5))
    for switch in ("tool_snap", "tool_lock", "tool_show"):
        if base.startswith(switch):
            return draw_switch(switch, GLYPH if base.endswith("_on") else DIM)
    body = glyph(OPTION_GLYPHS[base], w / 2, h / 2, 26, GLYPH, 2.0)
    if base in OPTION_MARKS:
        body += disc(29, 29, 7, BODY) + glyph(OPTION_MARKS[base], 29, 29, 12, GLYPH, 2.0)
    return body


def draw_switch(switch, colour):
    """A guide's switch: snapping (a magnet), the lock (a padlock) and the
    lines shown (an eye)."""
    cap = ' stroke-linecap="round" stroke-linejoin="round"'
    if switch == "tool_snap":
        return (path("M13 11 V21 A7 7 0 0 0 27 21 V11", "none", colour, 4.0, cap) +
                rect(11, 9, 4, 4, WHITE, colour, 1.0) + rect(25, 9, 4, 4, WHITE, colour, 1.0))
    if switch == "tool_lock":
        return (path("M15 19 V15 A5 5 0 0 1 25 15 V19", "none", colour, 2.0, cap) +
                rect(12.5, 19, 15, 11, colour, None, rx=2))
    return (path("M8 20 Q20 9 32 20 Q20 31 8 20 Z", "none", colour, 2.0, cap) + disc(20, 20, 4, colour))


DRAW["options"] = draw_options


# The colours of the layers' colour labels.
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


# ---------------------------------------------------------------- brush icons

# The base picture of every brush kind: the tool, drawn along a slant with its
# point at TIP, and under it a sample of the mark it leaves.  The tools are
# drawn in a frame of their own: x runs from the point (0) up the handle, y
# across it.
TIP, SLANT = (23, 31), -60
STROKE = ' stroke-linecap="round" stroke-linejoin="round"'


def slanted(body, at=TIP, angle=SLANT):
    return f'<g transform="translate({fmt(at[0])} {fmt(at[1])}) rotate({fmt(angle)})">{body}</g>'


def outline(d, fill=BODY, width=2.0):
    return path(d, fill, GLYPH, width, STROKE)


def solid(d, opacity=None):
    return path(d, GLYPH, None, 1.0, f' fill-opacity="{fmt(opacity)}"' if opacity is not None else "")


def line(d, width=1.5, colour=GLYPH, opacity=None, dashes=None):
    extra = STROKE + (f' stroke-opacity="{fmt(opacity)}"' if opacity is not None else "")
    extra += f' stroke-dasharray="{dashes}"' if dashes else ""
    return path(d, "none", colour, width, extra)


def fading(name, horizontal, stops):
    """A gradient of the glyph colour through the (offset, opacity) stops."""
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    inner = "".join(f'<stop offset="{fmt(o)}" stop-color="{GLYPH}" stop-opacity="{fmt(a)}"/>' for o, a in stops)
    return f'<linearGradient id="{name}" x1="0" y1="0" x2="{x2}" y2="{y2}">{inner}</linearGradient>'


SOFT_DEFS = "<defs>" + fading("soft", False, [(0, 0), (0.5, 1), (1, 0)]) + fading("fade", True, [(0, 0), (1, 1)]) + \
    '<radialGradient id="cloud" cx="0.5" cy="0.5" r="0.5">' \
    f'<stop offset="0" stop-color="{GLYPH}" stop-opacity="0.9"/><stop offset="1" stop-color="{GLYPH}" ' \
    'stop-opacity="0"/></radialGradient></defs>'


def handle(start=17, end=31, ferrule=11):
    """A brush's ferrule and handle, from the bristles' root up."""
    return (solid(f"M{start} -3 L{end - 1.5} -2 A2 2 0 0 1 {end - 1.5} 2 L{start} 3 Z") +
            outline(f"M{ferrule} -3.5 L{start} -3.5 L{start} 3.5 L{ferrule} 3.5 Z", BODY, 1.5))


# The bristles' outline by the tip's family (the point at 0, the root at 11).
TIPS = {
    "round": "M0 0 C2.5 -1 6 -4.5 11 -3.5 L11 3.5 C6 4.5 2.5 1 0 0 Z",
    "flat": "M0.5 -4.5 L11 -3.5 L11 3.5 L0.5 4.5 Q0 4.5 0 4 L0 -4 Q0 -4.5 0.5 -4.5 Z",
    "angular": "M4 -4.5 L11 -3.5 L11 3.5 L0.5 4.5 Q0 4.5 0 4 Z",
    "fan": "M11 -2.5 L11 2.5 L2.2 8.5 A10.5 10.5 0 0 1 2.2 -8.5 Z",
}


def bristles(family, texture):
    """The tip: solid, soft toward the point, split into hairs or ragged."""
    d = TIPS[family]
    if texture == "soft":
        return path(d, "url(#fade)", None) + path(d, "none", GLYPH, 1.0, STROKE + ' stroke-opacity="0.5"')
    tip = solid(d)
    if texture in ("bristle", "coarse", "fan"):
        lines = [-2.2, 0, 2.2] if family != "fan" else [-4.5, -1.5, 1.5, 4.5]
        tip += "".join(line(f"M{'1.5' if family != 'fan' else '2.5'} {fmt(y)} L8 {fmt(y * 0.7)}", 1.0, BODY)
                       for y in lines)
    if texture == "coarse":
        # A ragged point: hairs of unequal length.
        tip += line("M-1.5 -2.5 L1 -2 M-2 1.5 L1 1.2", 1.2, GLYPH)
    if texture == "heavy":
        tip += line("M3 -2 L9 -1.5 M3 1.5 L9 1.5", 1.0, BODY)
    return tip


# The sample stroke under the tool: its outline by the tip's family, its fill
# by the texture; variant 2 tapers away, 3 is wider.
BAND_Y, BAND_X0, BAND_X1 = 37.5, 5, 25
BAND_HALF = {1: 3.5, 2: 3.5, 3: 4.5}


def band_outline(family, variant, x0=BAND_X0):
    h = BAND_HALF[variant]
    top, bottom, x1 = BAND_Y - h, BAND_Y + h, BAND_X1
    t0, b0 = (BAND_Y - 1, BAND_Y + 1) if variant == 2 else (top, bottom)
    if family == "round":
        return (f"M{fmt(x0)} {fmt(BAND_Y)} Q{fmt(x0)} {fmt(t0)} {fmt(x0 + 3)} {fmt(t0)} L{x1 - h} {fmt(top)} "
                f"A{fmt(h)} {fmt(h)} 0 0 1 {x1 - h} {fmt(bottom)} L{fmt(x0 + 3)} {fmt(b0)} "
                f"Q{fmt(x0)} {fmt(b0)} {fmt(x0)} {fmt(BAND_Y)} Z")
    if family == "angular":
        return f"M{fmt(x0 + 3)} {fmt(t0)} L{x1} {fmt(top)} L{x1 - 3} {fmt(bottom)} L{fmt(x0)} {fmt(b0)} Z"
    return f"M{fmt(x0)} {fmt(t0)} L{x1} {fmt(top)} L{x1} {fmt(bottom)} L{fmt(x0)} {fmt(b0)} Z"


def band(family, texture, variant, x0=BAND_X0):
    if family == "fan":
        # A fan leaves a spray of fine parallel hair lines.
        ys = [-4, -2, 0, 2, 4]
        return "".join(line(f"M{fmt(x0 + abs(y) * 0.6)} {fmt(BAND_Y + y)} L{BAND_X1 - abs(y) * 0.3} "
                            f"{fmt(BAND_Y + y * 0.9)}", 1.0) for y in ys)
    d, h = band_outline(family, variant, x0), BAND_HALF[variant]
    if texture == "soft":
        return path(d, "url(#soft)", None)
    if texture == "hard":
        return solid(d)
    if texture == "bristle":
        return solid(d, 0.35) + "".join(line(f"M{fmt(x0 + 2)} {fmt(BAND_Y + k * h * 0.55)} L{BAND_X1 - 1} "
                                             f"{fmt(BAND_Y + k * h * 0.6)}", 1.0) for k in (-1, 0, 1))
    if texture == "coarse":
        return "".join(line(f"M{fmt(x0 + 1 + s)} {fmt(BAND_Y + k * h * 0.6)} L{BAND_X1 - 1} "
                            f"{fmt(BAND_Y + k * h * 0.65)}", 1.5, dashes=dash)
                       for k, s, dash in ((-1, 2, "5 2"), (0, 0, "7 1.5"), (1, 3, "3 2")))
    if texture == "heavy":
        # Thick paint: a solid stroke with the ridges the bristles leave.
        return solid(d) + "".join(line(f"M{fmt(x0 + 3)} {fmt(BAND_Y + k)} L{BAND_X1 - 3} {fmt(BAND_Y + k * 1.2)}",
                                       1.0, BODY) for k in (-1.5, 1.5))
    if texture == "web":
        # Fine threads crossing one another.
        return (path(d, "none", GLYPH, 1.0, STROKE) +
                line(f"M{fmt(x0 + 2)} {fmt(BAND_Y + h)} L{x0 + 7} {fmt(BAND_Y - h)} L{x0 + 12} {fmt(BAND_Y + h)} "
                     f"L{x0 + 17} {fmt(BAND_Y - h)} M{fmt(x0 + 2)} {fmt(BAND_Y - h)} L{x0 + 7} {fmt(BAND_Y + h)} "
                     f"L{x0 + 12} {fmt(BAND_Y - h)} L{x0 + 17} {fmt(BAND_Y + h)}", 1.0))
    raise KeyError(texture)


def smudged(family, texture, variant):
    """The sample dragged out: the stroke's last part, and a fading trail."""
    trail = "".join(line(f"M5 {fmt(BAND_Y + dy)} C8 {fmt(BAND_Y + dy - 3)} 11 {fmt(BAND_Y + dy + 3)} 15 "
                         f"{fmt(BAND_Y + dy)}", 1.5, GLYPH, a) for dy, a in ((-2.5, 0.3), (0, 0.55), (2.5, 0.3)))
    return trail + band(family, texture, variant, x0=14)


def brush_picture(family, texture, variant, smudge=False):
    sample = smudged(family, texture, variant) if smudge else band(family, texture, variant)
    return SOFT_DEFS + sample + slanted(bristles(family, texture) + handle())


# The brushes by name: the tip's family, the texture of its mark, the variant.
BRUSHES = {
    "Soft_round_brush": ("round", "soft", 1), "Soft_round_brush2": ("round", "soft", 2),
    "Round_bristle_brush": ("round", "bristle", 1), "Bristle_round_brush": ("round", "bristle", 2),
    "Coarse_round_brush": ("round", "coarse", 1), "Web_Brush": ("round", "web", 1),
    "Flat_brush3": ("flat", "hard", 3), "Fan_brush": ("fan", "fan", 1),
    "Soft_flat_brush": ("flat", "soft", 1), "Soft_flat_brush2": ("flat", "soft", 2),
    "Heavy_flat_brush": ("flat", "heavy", 1), "Heavy_flat_brush2": ("flat", "heavy", 2),
    "Flat_bristle_brush": ("flat", "bristle", 1), "Flat_bristle_brush2": ("flat", "bristle", 2),
    "Flat_bristle_brush3": ("flat", "bristle", 3),
    "Coarse_angular_brush": ("angular", "coarse", 1), "Coarse_angular_brush2": ("angular", "coarse", 2),
    "Angular_flat_brush": ("angular", "hard", 1),
}


def pen_body(tip, collar=9, end=31, half=3):
    """A pen's barrel behind its tip: a collar, then the body to a round end."""
    return (tip + outline(f"M{collar} -{half} L{end - half} -{half} A{half} {half} 0 0 1 {end - half} {half} "
                          f"L{collar} {half} Z", BODY, 2.0) +
            solid(f"M{collar} -{half + 0.5} L{collar + 3} -{half + 0.5} L{collar + 3} {half + 0.5} "
                  f"L{collar} {half + 0.5} Z"))


def nib():
    """A split metal nib on its holder."""
    return (solid("M0 0 L6 -3 Q11 -5 13 -4.5 L13 4.5 Q11 5 6 3 Z") +
            line("M1.5 0 L7 0", 1.0, BODY) + disc(8, 0, 1, BODY) + solid("M13 -3 L30 -2 A2 2 0 0 1 30 2 L13 3 Z"))


def tavix(footprint, tip):
    """A marker pen of the marker firm: the barrel, its nib, and the nib's mark."""
    return footprint + slanted(pen_body(tip, collar=8, end=31, half=3.5))


TAVIX = {
    "tavix_oval": ('<ellipse cx="13" cy="37.5" rx="7" ry="4" fill="%s"/>' % GLYPH,
                   solid("M0 -2 Q0 -3.5 2 -3.5 L8 -3 L8 3 L2 3.5 Q0 3.5 0 2 Z")),
    "tavix_square_fine": (rect(9, 34.5, 6, 6, GLYPH) + line("M15 37.5 L24 37.5", 1.5),
                          solid("M0 -1.5 L8 -2 L8 2 L0 1.5 Z")),
    "tavix_square_medium": (rect(7, 33, 9, 9, GLYPH) + line("M16 37.5 L24 37.5", 2.5),
                            solid("M0 -3 L8 -3 L8 3 L0 3 Z")),
    "tavix_wide": (rect(5, 35, 19, 5, GLYPH),
                   solid("M0 -4.5 L2 -4.5 L8 -3 L8 3 L2 4.5 L0 4.5 Z")),
    "tavix_quorvantel": (line("M6 38 C10 34 14 41 18 37 C20 35 22 36 24 36", 1.0) + disc(24, 36, 1, GLYPH),
                         solid("M0 -0.6 L4 -0.8 L5 -2 L8 -2.5 L8 2.5 L5 2 L4 0.8 L0 0.6 Z")),
    "tavix_quorvantelVQ": (line("M6 39 C10 33 14 42 19 36 L24 33", 1.5) + disc(24, 33, 1.2, GLYPH),
                           solid("M0 -0.8 L3 -1 L4 -2.5 L8 -2.5 L8 2.5 L4 2.5 L3 1 L0 0.8 Z")),
}
# The drawing pen has two names in the tables.
TAVIX["tavix_quorvantelsp"] = TAVIX["tavix_quorvantelVQ"]


def eraser(soft):
    """An eraser block in its sleeve, and a stroke it has wiped a gap into."""
    # A soft eraser's end is rounded, a hard one's square.
    end = ("M1 -5 L10 -5 L10 5 L1 5 Q-1.5 5 -1.5 0 Q-1.5 -5 1 -5 Z" if soft else
           "M0 -5 L10 -5 L10 5 L0 5 Q-0.5 5 -0.5 4.5 L-0.5 -4.5 Q-0.5 -5 0 -5 Z")
    block = (outline(end, BODY) + solid("M10 -5.5 L26 -5.5 L26 5.5 L10 5.5 Z") +
             line("M14 -5.5 L14 5.5 M22 -5.5 L22 5.5", 1.0, BODY))
    if soft:
        gap = (rect(4, 34, 6, 7, GLYPH) + rect(10, 34, 5, 7, "url(#fadeout)") + rect(21, 34, 5, 7, "url(#fadein)") +
               rect(26, 34, 13, 7, GLYPH))
        defs_ = ("<defs>" + fading("fadeout", True, [(0, 1), (1, 0)]) + fading("fadein", True, [(0, 0), (1, 1)]) +
                 "</defs>")
        return defs_ + gap + slanted(block, (22, 30), -55)
    gap = rect(4, 34, 10, 7, GLYPH) + rect(26, 34, 13, 7, GLYPH)
    return gap + slanted(block, (22, 30), -55)


def bucket(all_layers):
    """A paint bucket pouring, and the area it fills."""
    can = (outline("M14 6 L30 12 L26 26 L12 22 Z", BODY) + line("M15 6 C19 0 29 3 29.5 11") +
           solid("M12.5 21 L26.5 25 L26 26 L12 22 Z") + solid("M13 13 C8 13 6 17 6 20 C6 22 8 22 9 20 L12 17 Z"))
    if all_layers:
        # Every layer: a stack of sheets, the top one filled.
        sheets = (outline("M4 31 L22 27 L40 31 L22 35 Z", BODY, 1.5) +
                  outline("M4 35.5 L22 31.5 L40 35.5 L22 39.5 Z", GLYPH, 1.5) + line("M4 39.5 L22 43 L40 39.5", 1.5))
        return can + sheets
    return can + outline("M4 30 L40 30 L40 41 L4 41 Z", GLYPH, 1.5)


def broad_nib_stroke():
    """The mark of a chisel nib held at 45 degrees: a wave swept by the nib's
    edge, broad where it runs across the edge and thin where it runs along."""
    points = [(5 + i, 37.5 - 3.5 * math.sin(i * math.pi / 9)) for i in range(19)]
    ex, ey = 1.6, -1.6
    d = "".join(f"M{fmt(ax - ex)} {fmt(ay - ey)} L{fmt(bx - ex)} {fmt(by - ey)} L{fmt(bx + ex)} {fmt(by + ey)} "
                f"L{fmt(ax + ex)} {fmt(ay + ey)} Z " for (ax, ay), (bx, by) in zip(points, points[1:]))
    return solid(d.strip())


def draw_brushicons(e):
    trunk = e["name"][len("palette_"):-4]
    if trunk.startswith("Smudge_"):
        return brush_picture(*BRUSHES[trunk[len("Smudge_"):]], smudge=True)
    if trunk in BRUSHES:
        return brush_picture(*BRUSHES[trunk])
    if trunk in TAVIX:
        return tavix(*TAVIX[trunk])
    if trunk == "CopyBrush":
        # The copy cursor's ground: the dragged swatch covers its upper left
        # 32 points, and the badge at the lower right tells a copy.
        return disc(36, 36, 7, BODY, RIM, 1.0) + glyph("plus", 36, 36, 12, GLYPH, 1.5)
    if trunk == "brush":
        return band("round", "hard", 2) + slanted(bristles("round", "hard") + handle())
    if trunk == "pencil":
        tip = (outline("M0 0 L8 -3.5 L8 3.5 Z", BODY, 1.5) + solid("M0 0 L3 -1.3 L3 1.3 Z") +
               outline("M8 -3.5 L27 -3.5 L27 3.5 L8 3.5 Z", BODY, 2.0) + line("M9 0 L26 0", 1.0) +
               solid("M27 -4 L31 -4 Q32 -4 32 -3 L32 3 Q32 4 31 4 L27 4 Z"))
        return line("M5 38 C9 34 12 40 16 37 C19 35 21 37 23 36", 1.25) + slanted(tip)
    if trunk == "pen":
        return line("M5 38 C9 34 13 40 17 36 C19 34 21 34 23 34", 1.5) + slanted(nib())
    if trunk == "InkingPen":
        # A dip pen's swelling line: thin at its ends, full in the middle.
        stroke_ = solid("M4 39 C9 33 14 35 17 37 C19 38.5 21 37 23 34 C21 39 18 41.5 15 40 C12 38.5 9 37 4 39 Z")
        return stroke_ + slanted(nib())
    if trunk == "marker":
        tip = solid("M0 -3.5 L2 -3.5 L8 -2.5 L8 2.5 L0 3.5 Z")
        return rect(4, 33, 21, 8, GLYPH).replace("/>", ' fill-opacity="0.55"/>') + slanted(pen_body(tip, 8, 31, 4))
    if trunk == "chiselPen":
        tip = solid("M0 -3 L1.5 -3 L8 -2 L8 2 L0 2 Z")
        return broad_nib_stroke() + slanted(pen_body(tip, 8, 31, 3))
    if trunk == "feltTipPen":
        tip = solid("M0 0 Q0 -2 2 -2.5 L8 -2.5 L8 2.5 L2 2.5 Q0 2 0 0 Z")
        return line("M5 37.5 C9 34 13 41 17 37.5 C19 35.5 21 35 23 35", 3.0) + slanted(pen_body(tip, 8, 31, 3))
    if trunk == "airbrush":
        gun = (outline("M16 16 L36 16 Q39 16 39 19.5 Q39 23 36 23 L16 23 Z", BODY) +
               solid("M10 18.5 L16 17 L16 22 L10 20.5 Z") +
               solid("M25 11 L29 11 L29 16 L25 16 Z") + outline("M29 23 L31 32 L27 32 L25 23", BODY, 1.5) +
               outline("M33 9 L38 9 L37 16 L34 16 Z", BODY, 1.5))
        spray = "".join(disc(x, y, r, GLYPH, opacity=a) for x, y, r, a in (
            (6, 20, 1.2, 0.9), (4, 17, 1, 0.7), (4, 23, 1, 0.7), (7, 25, 1, 0.6), (2.5, 20, 0.9, 0.5),
            (7.5, 15, 0.9, 0.6), (3, 27, 0.9, 0.45), (6, 29, 0.8, 0.35), (9, 27.5, 0.8, 0.5), (2.5, 13.5, 0.8, 0.4)))
        return SOFT_DEFS + gun + spray + '<ellipse cx="14" cy="37" rx="11" ry="5" fill="url(#cloud)"/>'
    if trunk == "smear":
        waves = "".join(line(f"M5 {y} C11 {y - 8} 16 {y + 8} 22 {y} C27 {y - 6} 32 {y + 2} 39 {y - 4}", 2.0, GLYPH, a)
                        for y, a in ((14, 1.0), (22, 0.65), (30, 0.35)))
        return waves
    if trunk in ("hardEraser", "softEraser"):
        return eraser(trunk == "softEraser")
    if trunk in ("floodFill", "floodFillAll"):
        return bucket(trunk == "floodFillAll")
    if trunk == "brushBlur":
        drop = outline("M33 4 C29 10 26 13 26 17 A7 7 0 0 0 40 17 C40 13 37 10 33 4 Z", BODY)
        return (SOFT_DEFS + '<ellipse cx="15" cy="36" rx="11" ry="5.5" fill="url(#cloud)"/>' + drop +
                slanted(bristles("round", "hard") + handle(end=22), (16, 28), -60))
    if trunk == "brushSharpen":
        spark = solid("M34 3 L36 11 L43 12.5 L36 14 L34 22 L32 14 L25 12.5 L32 11 Z")
        teeth = solid("M4 40 L4 35 L7 32 L10 35 L13 32 L16 35 L19 32 L22 35 L25 32 L26 35 L26 40 Z")
        return teeth + spark + slanted(bristles("round", "hard") + handle(end=22), (16, 28), -60)
    raise KeyError(trunk)


DRAW["brushicons"] = draw_brushicons


def padlock(cx, cy, colour, body):
    """A small padlock: its shackle and body about (cx, cy)."""
    return (path(f"M{fmt(cx - 2.5)} {fmt(cy - 0.5)} L{fmt(cx - 2.5)} {fmt(cy - 2.5)} A2.5 2.5 0 0 1 {fmt(cx + 2.5)} "
                 f"{fmt(cy - 2.5)} L{fmt(cx + 2.5)} {fmt(cy - 0.5)}", "none", colour, 1.5, ' stroke-linecap="round"') +
            rect(cx - 4, cy - 0.5, 8, 6, body, colour, 1.0, rx=1))


# Strokes of the characters drawn names and numbers use (layer names, the
# marker colours' numbers), in a cell 10 wide with its baseline at 16
# (capitals and digits 16 high, descenders to 20), drawn as paths: the
# drawings carry no text.
STROKES = {
    "0": "M2 0 H8 Q10 0 10 2 V14 Q10 16 8 16 H2 Q0 16 0 14 V2 Q0 0 2 0 Z",
    "1": "M2 3 L6 0 V16 M2 16 H10",
    "2": "M0 3 Q1 0 5 0 Q10 0 10 4 Q10 7 0 16 H10",
    "3": "M0 0 H10 L5 6.5 Q10 6.5 10 11 Q10 16 5 16 Q1 16 0 13.5",
    "4": "M7.5 16 V0 L0 11 H10",
    "5": "M10 0 H1 L0 7 Q2 6 5 6 Q10 6 10 11 Q10 16 5 16 Q1 16 0 14",
    "6": "M9 1 Q7.5 0 5.5 0 Q0 0 0 8 V11 Q0 16 5 16 Q10 16 10 11 Q10 6.5 5 6.5 Q1 6.5 0 9.5",
    "7": "M0 0 H10 L3.5 16",
    "8": "M5 7 Q1 7 1 3.5 Q1 0 5 0 Q9 0 9 3.5 Q9 7 5 7 Q0 7 0 11.5 Q0 16 5 16 Q10 16 10 11.5 Q10 7 5 7 Z",
    "9": "M10 6 Q10 10.5 5 10.5 Q0 10.5 0 5.25 Q0 0 5 0 Q10 0 10 5 V10 Q10 16 4.5 16 Q2.5 16 1 15",
    "B": "M0 8 H5 Q9 8 9 4 Q9 0 5 0 H0 V16 H6 Q10 16 10 12 Q10 8 6 8",
    "G": "M10 2.5 Q8.5 0 5 0 Q0 0 0 8 Q0 16 5 16 Q10 16 10 11 V8.5 H5.5",
    "L": "M0 0 V16 H9",
    "R": "M0 16 V0 H5 Q10 0 10 4.5 Q10 9 5 9 H0 M5 9 L10 16",
    "T": "M0 0 H10 M5 0 V16",
    "D": "M0 0 V16 H4 Q10 16 10 8 Q10 0 4 0 Z",
    "a": "M1 7 Q3 6 5 6 Q9 6 9 9.5 V16 M9 11 Q5 10.5 2 11.5 Q0 12.5 0 14 Q0 16 3 16 Q7 16 9 13",
    "e": "M0 11 H10 Q10 6 5 6 Q0 6 0 11 Q0 16 5 16 Q8 16 9.5 14",
    "r": "M1 6 V16 M1 10.5 Q3 6 8 6",
    "t": "M4 1 V14 Q4 16 7 16 H9 M0 6 H9",
    "x": "M0 6 L10 16 M10 6 L0 16",
    "Y": "M0 0 L5 8 L10 0 M5 8 V16",
    "y": "M0 6 L5 16 M10 6 L4 20",
}


def word(x, baseline, text, scale, width=1.5):
    """The characters from x with their baseline at y, cells scale x 10
    points wide with a fifth of a cell between them."""
    parts = []
    for i, ch in enumerate(text):
        if ch == " ":
            continue
        left = x + i * 12 * scale
        parts.append(f'<g transform="translate({fmt(left)} {fmt(baseline - 16 * scale)}) scale({fmt(scale)})">'
                     f'<path d="{STROKES[ch]}" fill="none" stroke="{GLYPH}" stroke-width="{fmt(width / scale)}" '
                     'stroke-linecap="round" stroke-linejoin="round"/></g>')
    return "".join(parts)


def draw_layerrows(e):
    trunk = e["name"][:-4]
    w, h = e["w"], e["h"]
    if trunk == "layer_bg":
        return rect(0, 0, w, h, BODY) + rect(0, h - 1, w, 1, PLATE)
    if trunk == "layer_leftShadow":
        return "".join(f'<rect x="{x}" y="0" width="1" height="{h}" fill="{GLYPH}" fill-opacity="{fmt(a)}"/>'
                       for x, a in enumerate((0.28, 0.2, 0.13, 0.08, 0.04, 0.02)))
    if trunk == "layer_groupMark":
        return rect(0, 0, w, h, PLATE) + rect(0, h - 1, w, 1, RIM)
    if trunk == "layer_reorder_bg":
        return rect(0.5, 0.5, w - 1, h - 1, WHITE, RIM, 1.0, rx=5)
    if trunk == "PrimeMMBlue":
        return disc(10, 10, 9, ACCENT) + glyph("dots3", 10, 10, 14, WHITE, 1.5, ACCENT)
    if trunk in ("3DOverlayImage", "TextOverlayImage"):
        name = "layers" if trunk.startswith("3D") else "textlayer"
        return rect(0.5, 0.5, 15, 15, BODY, RIM, 1.0, rx=3) + glyph(name, 8, 8, 12, GLYPH, 1.0)
    if trunk.startswith("Lock"):
        dimmed = trunk.endswith("_disable")
        colour = DIM if dimmed else GLYPH
        drawing = rect(0.5, 0.5, 13, 13, BODY, DIM_RIM if dimmed else RIM, 1.0, rx=3)
        if "Transparency" in trunk:
            # The checker of a locked transparency, at the badge's lower left.
            drawing += rect(2, 8, 2, 2, colour) + rect(4, 10, 2, 2, colour) + rect(2, 10, 2, 2, PLATE)
        if trunk != "LockTransparencyOverlayImage":
            drawing += padlock(8 if "Transparency" in trunk else 7, 6.5, colour, BODY)
        else:
            drawing += padlock(8, 6.5, colour, PLATE)
        return drawing
    if trunk in ("TextLayerImage", "TextTextImage"):
        return word(2, 15, "Layer" if trunk == "TextLayerImage" else "Text", 0.75)
    if trunk == "Text3DLayerImage":
        return word(4, 36, "3D Layer", 1.2, 2.0)
    if trunk.startswith("Number"):
        return word(1.5, 42, trunk[len("Number")], 1.3, 2.0)
    if trunk == "layer_colorWell_mask":
        return disc(21, 21, 17, GLYPH)
    if trunk == "layer_colorWell":
        # A rim about the colour, with a light ring between, so that it reads
        # on the row and against any colour.
        return (path("M21 1.5 A19.5 19.5 0 1 1 20.99 1.5 Z M21 4 A17 17 0 1 0 21.01 4 Z", BODY, RIM, 1.0,
                     ' fill-rule="evenodd"'))
    if trunk == "LayerEditor_scrollbar_v_bkg":
        return rect(0, 0, w, h, PLATE) + rect(0, 0, 1, h, RIM)
    raise KeyError(trunk)


DRAW["layerrows"] = draw_layerrows


# The layer menus' icons: the thing acted on (a layer, a group, a text
# layer) and a badge at its lower right for what is done to it.
LAYER_BASES = {"layer": "sheet", "group": "layers", "text": "textlayer"}
LAYER_BADGES = {"new": "plus", "delete": "close", "rename": "pencil", "merge": "next", "merge_all": "fit",
                "duplicate": "copy", "ungroup": "minus", "edit": "pencil", "rasterize": "brush"}
# The colour labels of layers, alike on their rows and in their menus.
LABEL_COLOURS = {"nocolor": None, "red": "#D8453A", "orange": "#F0A030", "yellow": "#E8C93A", "green": "#3E9F4A",
                 "blue": "#3F7FD4", "violet": "#8A5BC8", "gray": "#999999"}


def eye(cx, cy, colour, shut):
    """An open eye about (cx, cy), struck through when shut."""
    drawing = (path(f"M{fmt(cx - 7)} {fmt(cy)} Q{fmt(cx)} {fmt(cy - 6)} {fmt(cx + 7)} {fmt(cy)} "
                    f"Q{fmt(cx)} {fmt(cy + 6)} {fmt(cx - 7)} {fmt(cy)} Z", BODY, colour, 1.5) +
               disc(cx, cy, 2, colour))
    if shut:
        drawing += path(f"M{fmt(cx - 6)} {fmt(cy + 5)} L{fmt(cx + 6)} {fmt(cy - 5)}", "none", colour, 1.5,
                        ' stroke-linecap="round"')
    return drawing


def open_padlock(cx, cy, colour, body):
    """The padlock with its shackle raised and turned aside."""
    return (path(f"M{fmt(cx + 2.5)} {fmt(cy - 0.5)} L{fmt(cx + 2.5)} {fmt(cy - 3.5)} A2.5 2.5 0 0 0 {fmt(cx - 2.5)} "
                 f"{fmt(cy - 3.5)}", "none", colour, 1.5, ' stroke-linecap="round"') +
            rect(cx - 4, cy - 0.5, 8, 6, body, colour, 1.0, rx=1))


def badged(base, badge):
    """A marking-menu icon: the glyph of what the command acts on, and its
    action's glyph on a small disc at the lower right."""
    return (glyph(base, 20, 20, 24, GLYPH, 2.0) + disc(31, 31, 8, BODY, RIM, 1.0) +
            glyph(badge, 31, 31, 11, GLYPH, 1.5))


def draw_layermm(e):
    trunk = e["name"][:-4]
    if trunk.startswith("layer_label_"):
        label = trunk[len("layer_label_"):]
        marked = label.endswith("_on")
        colour = LABEL_COLOURS[label[:-3] if marked else label]
        drawing = disc(22, 22, 9, colour or BODY, GLYPH, 1.5)
        if not colour:
            drawing += path("M16 28 L28 16", "none", GLYPH, 1.5, ' stroke-linecap="round"')
        if marked:
            drawing += ring(22, 22, 11, 13, ACCENT)
        return drawing
    words = trunk.split("_")[1:]
    kind = words[0] if words[0] in ("group", "text") else "layer"
    action = "_".join(words[1:] if kind != "layer" else words)
    drawing = glyph(LAYER_BASES[kind], 20, 20, 24, GLYPH, 2.0)
    badge_x, badge_y = 31, 31
    badge = disc(badge_x, badge_y, 8, BODY, RIM, 1.0)
    if action in LAYER_BADGES:
        return badged(LAYER_BASES[kind], LAYER_BADGES[action])
    if action in ("lock", "unlock"):
        draw = padlock if action == "lock" else open_padlock
        return drawing + badge + draw(badge_x, badge_y - 1, GLYPH, BODY)
    if action in ("transparency_lock", "transparency_unlock"):
        checker = rect(10, 10, 6, 6, GLYPH) + rect(16, 16, 6, 6, GLYPH) + rect(10, 10, 12, 12, "none", RIM, 1.0)
        draw = padlock if action == "transparency_lock" else open_padlock
        return checker + badge + draw(badge_x, badge_y - 1, GLYPH, BODY)
    if action in ("show", "hide"):
        return drawing + badge + eye(badge_x, badge_y, GLYPH, action == "hide")
    raise KeyError(trunk)


DRAW["layermm"] = draw_layermm


# The brush library's marking menu: a brush or the library's sets, and the action.
BRUSH_MM = {"brush_op_new": ("brush", "plus"), "brush_op_delete": ("brush", "close"),
            "brush_op_copy": ("brush", "copy"), "brush_op_set_new": ("library", "plus"),
            "brush_op_set_delete": ("library", "close"), "brush_op_set_pin": ("library", "pin"),
            "brush_op_set_load": ("library", "open"), "brush_op_set_save": ("library", "save")}


def draw_brushmm(e):
    return badged(*BRUSH_MM[e["name"][:-4]])


DRAW["brushmm"] = draw_brushmm


# The layer pane footer's buttons by the image's name without its state.
FOOTER_GLYPHS = {"layer_control_addbutton": "plus", "menu_group": "layers", "layer_control_importbutton": "addimage",
                 "layer_control_clearbutton": "clear"}
FOOTER_STATES = {"_over": "over", "_down": "pressed", "_disable": "dim", "_normal": "plain"}


def draw_layerfooter(e):
    """The footer bar's background, a plain band with a rim below, and its
    small square buttons: the body by state and the command's glyph; the
    layer menu's button shows three bars."""
    trunk, w, h = e["name"][:-4], e["w"], e["h"]
    if trunk == "LayerEditor_icon_bar_bg":
        return rect(0, 0, w, h, BODY) + rect(0, h - 1, w, 1, RIM)
    base, state = trunk, "plain"
    for suffix, name in FOOTER_STATES.items():
        if trunk.endswith(suffix):
            base, state = trunk[: -len(suffix)], name
    st = STATES[state]
    body = rect(1 + st.rim_width / 2, 1 + st.rim_width / 2, w - 2 - st.rim_width, h - 2 - st.rim_width, st.body,
                st.rim, st.rim_width, rx=3)
    if base == "menu_hum":
        return body + "".join(rect(5, y, 10, 1.5, st.glyph, rx=0.75) for y in (6, 9.25, 12.5))
    return body + glyph(FOOTER_GLYPHS[base], w / 2, h / 2, 13, st.glyph, 1.5, st.body)


DRAW["layerfooter"] = draw_layerfooter


def draw_tavix(e):
    """The marker-colour library: swatches, arrows, strips and frames."""
    trunk, w, h = e["name"][:-4], e["w"], e["h"]
    if trunk in ("palette_tavix_normal_mask", "Tavix_mask_large"):
        return rect(1, 1, w - 2, h - 2, WHITE, rx=3)
    if trunk in ("palette_tavix_color", "Current_color_preview"):
        return rect(1.5, 1.5, w - 3, h - 3, "none", RIM, 1.0, rx=2.5)
    if trunk == "palette_tavix_color_rollover":
        return rect(1.5, 1.5, w - 3, h - 3, "none", ACCENT, 1.5, rx=2.5)
    if trunk == "palette_tavix_color_pressed":
        return rect(2, 2, w - 4, h - 4, "none", ACCENT, 2.5, rx=2)
    if trunk.startswith(("tavix_color_0", "palette_colorless_blender")):
        # A clear swatch crossed by the blender's stroke.
        state = trunk[len("tavix_color_0"):] if trunk.startswith("tavix_color_0") else ""
        body, rim, stroke, width = BODY, RIM, GLYPH, 1.0
        if state == "_rollover":
            body, rim, width = WHITE, ACCENT, 1.5
        elif state == "_pressed":
            body, rim, stroke = ACCENT, ACCENT_RIM, WHITE
        elif state == "_disabled":
            rim, stroke = DIM_RIM, DIM
        return (rect(1.5, 1.5, w - 3, h - 3, body, rim, width, rx=2.5) +
                path(f"M8 {fmt(h - 8)} L{fmt(w - 8)} 8", "none", stroke, 1.5, ' stroke-linecap="round"'))
    if trunk.startswith("palette_arrow"):
        colour = ACCENT if trunk.endswith("_over") else DIM if trunk.endswith("_disabled") else GLYPH
        d = "M3 3 L7.5 7.5 L12 3" if "Down" in trunk else "M3 7.5 L7.5 3 L12 7.5"
        return path(d, "none", colour, 1.5, ' stroke-linecap="round" stroke-linejoin="round"')
    if trunk.endswith("_arror_background"):
        return rect(0, 0, 1, 1, RIM) + rect(0, 1, 1, h - 1, PLATE if trunk.startswith("Custom") else BODY)
    if trunk == "Tavix_brand":
        return rect(0.5, 0.5, w - 1, h - 1, BODY, RIM, 1.0) + "".join(
            rect(8 + 14 * i, 9, 10, 12, c, rx=2) for i, c in enumerate(("#D8453A", "#E8B23A", "#3E9F4A", "#3F7FD4")))
    if trunk in ("Color_info_background", "TavixBlenderBG"):
        return rect(0, 0, w, h, FIELD)
    if trunk.startswith("tavix_color_"):
        # A marker colour's number on a pale plate across the swatch's foot,
        # readable over any marker colour; the large form for the preview.
        number = trunk[len("tavix_color_"):]
        large = number.endswith("_large")
        number = number[:-len("_large")] if large else number
        scale, baseline = (0.6, h - 6) if large else (0.42, h - 5)
        width = (12 * len(number) - 2) * scale
        plate_h = 16 * scale + 4
        return (rect(w / 2 - width / 2 - 2.5, baseline - plate_h + 2, width + 5, plate_h, WHITE, rx=2)
                .replace("/>", ' fill-opacity="0.85"/>') +
                word(w / 2 - width / 2, baseline, number, scale, 1.25 if large else 1.0))
    if trunk == "preview_arrow":
        return path("M1 1 L4 5 L7 1", "none", GLYPH, 1.0, ' stroke-linecap="round" stroke-linejoin="round"')
    # The pointer frame: its edges above and below the segment, closed at the ends.
    colour = ACCENT if trunk.startswith("comp_") else GLYPH
    if trunk.endswith("_center"):
        return rect(0, 0, w, 1, colour) + rect(0, h - 1, w, 1, colour)
    return rect(0, 0, w, 1, colour) + rect(0, h - 1, w, 1, colour) + rect(0 if "left" in trunk else w - 1, 0, 1, h, colour)


DRAW["tavix"] = draw_tavix


def draw_brushpalette(e):
    """The brush palette's title buttons on a rounded plate by state, and the
    round delete marker of a dragged brush (dimmed for one that stays)."""
    trunk, w, h = e["name"][:-4], e["w"], e["h"]
    if trunk.startswith("brush_op_delete"):
        st = STATES["dim" if trunk.endswith("_disable") else "pressed"]
        return disc(20, 20, 19 - st.rim_width / 2, st.body, st.rim, st.rim_width) + glyph("close", 20, 20, 22, st.glyph, 2.0)
    base, state = state_of(trunk)
    st = STATES[state]
    name = {"palette_property_toggle": "brusheditor", "palette_library_toggle": "library"}[base]
    return rect(0.5 + st.rim_width / 2, 0.5 + st.rim_width / 2, w - 1 - st.rim_width, h - 1 - st.rim_width, st.body,
                st.rim, st.rim_width, rx=4) + glyph(name, w / 2, h / 2, 16, st.glyph, 1.5, st.body)


DRAW["brushpalette"] = draw_brushpalette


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
