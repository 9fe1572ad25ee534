#!/usr/bin/env python3
"""The ruler on the screen and a stroke along it in the saved picture.

  guide-strokes-check.py picture SCREEN.ppm W H
      the W x H white picture shows on the screen.
  guide-strokes-check.py ruler SCREEN.ppm W H BASE.ppm
      the W x H white picture shows on the screen crossed by the ruler's dark
      line at 45 degrees beside its handles (looked for away from whatever is
      dark on BASE, the screen before the guide, such as the on-canvas
      controls' glyphs, and beside the ruler's scale strip); prints the line as "SIGN OFFSET": the pixels (x, y)
      of the picture with x - mx + SIGN * (y - my) = OFFSET * sqrt(2), (mx, my)
      the picture's middle.
  guide-strokes-check.py stroke PICTURE SIGN OFFSET
      the painted (not white) pixels of the saved picture form one straight
      band at most 30 pixels wide and at least 250 long whose centre line
      lies within 1.5 pixels of that line.
  guide-strokes-check.py outline SCREEN.ppm W H BEFORE BASE.ppm
      the screen shows the W x H picture with the ellipse guide's outline
      (the dark pixels the saved picture BEFORE and the screen BASE lack) of
      semi-axes 300 and 100; prints its centre "CX CY" in picture pixels.
  guide-strokes-check.py along BEFORE AFTER CX CY
      the paint AFTER added to BEFORE lies within 8 pixels of that ellipse
      and goes a quarter of the way round it at least.
  guide-strokes-check.py template SCREEN.ppm W H CX CY BEFORE BASE.ppm
      the screen shows the second French-curve template at scale 12 about
      (CX, CY) in picture pixels: at least 500 of the new dark pixels lie
      within 4 pixels of its outline, and most of them do; prints "SIGN",
      1 when the template's y runs down the picture, -1 when up.
  guide-strokes-check.py curve BEFORE AFTER CX CY SIGN
      the paint AFTER added to BEFORE lies within 8 pixels of that outline.
Exits 1 with the reason on stderr when the screen or picture does not show
that.
"""
import math
import os
import subprocess
import sys

from screen_ppm import fail, read_ppm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Tools", "Guides"))
import template_spline  # noqa: E402


def image(path):
    w, h, data = read_ppm(path)
    return w, h, lambda x, y: tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])


def read_any(path):
    out = subprocess.run(["convert-im6.q16", path, "-depth", "8", "ppm:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    scratch = path + ".ppm"
    with open(scratch, "wb") as f:
        f.write(out)
    return image(scratch)


def band(points, mx, my, sign):
    across = sorted(((x - mx) + sign * (y - my)) / 2 ** 0.5 for x, y in points)
    along = [((x - mx) - sign * (y - my)) / 2 ** 0.5 for x, y in points]
    return across, max(along) - min(along)


def picture_on_screen(path, w, h):
    """The screen's pixel reader and the picture's top-left corner on it."""
    sw, sh, pixel = image(path)
    white = lambda x, y: pixel(x, y) == (255, 255, 255)
    cols = [x for x in range(sw) if sum(white(x, y) for y in range(0, sh, 4)) * 4 >= h // 2]
    rows = [y for y in range(sh) if sum(white(x, y) for x in range(0, sw, 4)) * 4 >= w // 2]
    if not cols or not rows:
        fail("no white picture on the screen")
    x0, y0 = cols[0], rows[0]
    if cols[-1] - x0 + 1 != w or rows[-1] - y0 + 1 != h:
        fail("the white area is %dx%d at (%d, %d), not the picture" % (cols[-1] - x0 + 1, rows[-1] - y0 + 1, x0, y0))
    return pixel, x0, y0


def dark_on(path):
    """The screen points within 2 pixels of a dark one of the screen PATH."""
    sw, sh, pixel = image(path)
    dark = [(x, y) for y in range(sh) for x in range(sw) if max(pixel(x, y)) < 230]
    return set((x + i, y + j) for x, y in dark for i in range(-2, 3) for j in range(-2, 3))


def painted_pixels(path, below=200):
    w, h, pixel = read_any(path)
    return set((x, y) for y in range(h) for x in range(w) if min(pixel(x, y)) < below)


def stroke_added(before_path, after_path):
    """The pixels a stroke painted, faint ones included: its tapered start is
    light, and spans the more of the drag the fewer samples a loaded machine
    delivers."""
    return painted_pixels(after_path, 250) - painted_pixels(before_path, 250)


def outline(path, w, h, before_path, base_path):
    pixel, x0, y0 = picture_on_screen(path, w, h)
    before = painted_pixels(before_path)
    near_paint = set((x + i, y + j) for x, y in before for i in range(-3, 4) for j in range(-3, 4))
    controls = dark_on(base_path)
    outline = [(x - x0, y - y0) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
               if max(pixel(x, y)) < 230 and (x - x0, y - y0) not in near_paint and (x, y) not in controls]
    if len(outline) < 500:
        fail("no ellipse on the picture: %d dark pixels" % len(outline))
    # The handles lie round the outline as about its centre; the outline is
    # at least half of the dark pixels, within 6 pixels of the ellipse there.
    xs, ys = [p[0] for p in outline], [p[1] for p in outline]
    cx, cy = (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0
    on = [(x, y) for x, y in outline if off_ellipse(x - cx, y - cy) <= 6]
    if len(on) * 2 < len(outline) or len(on) < 500:
        fail("only %d of %d dark pixels lie on an ellipse of semi-axes 300 and 100" % (len(on), len(outline)))
    xs, ys = [p[0] for p in on], [p[1] for p in on]
    cx, cy = (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0
    if abs((max(xs) - min(xs)) / 2.0 - 300) > 6 or abs((max(ys) - min(ys)) / 2.0 - 100) > 6:
        fail("the outline is %dx%d, not the default ellipse" % (max(xs) - min(xs), max(ys) - min(ys)))
    print("%.1f %.1f" % (cx, cy))


def off_ellipse(dx, dy, a=300.0, b=100.0):
    """About how far (dx, dy) from the centre lies off the ellipse."""
    f = (dx / a) ** 2 + (dy / b) ** 2 - 1
    return abs(f) / (math.hypot(2 * dx / a ** 2, 2 * dy / b ** 2) or 1e-9)


def along(before_path, after_path, cx, cy):
    added = stroke_added(before_path, after_path)
    if len(added) < 200:
        fail("hardly any paint along the ellipse: %d pixels" % len(added))
    a, b = 300.0, 100.0
    worst, angles = 0.0, set()
    for x, y in added:
        dx, dy = x - cx, y - cy
        worst = max(worst, off_ellipse(dx, dy))
        angles.add(int(math.degrees(math.atan2(dy / b, dx / a))) // 10)
    print("ellipse centre (%.1f, %.1f); paint at most %.1f pixels off it, over %d0 degrees" % (cx, cy, worst, len(angles)))
    if worst > 8:
        fail("paint lies %.1f pixels off the ellipse" % worst)
    if len(angles) < 9:
        fail("the paint goes only %d0 degrees round the ellipse" % len(angles))


def template_outline(cx, cy, sign, scale=12.0, samples=4000):
    """Points along the second template's outline in picture pixels."""
    return [(cx + scale * x, cy + sign * scale * y) for x, y in template_spline.outline(2, samples)]


def off_polyline(points, line):
    """The distance of each point from the nearest of the polyline's points,
    by a grid of 8-pixel cells."""
    cells = {}
    for x, y in line:
        cells.setdefault((int(x // 8), int(y // 8)), []).append((x, y))
    out = []
    for x, y in points:
        cx, cy = int(x // 8), int(y // 8)
        near = [q for i in range(-2, 3) for j in range(-2, 3) for q in cells.get((cx + i, cy + j), [])]
        out.append(min((math.hypot(x - qx, y - qy) for qx, qy in near), default=99.0))
    return out


def template(path, w, h, cx, cy, before_path, base_path):
    pixel, x0, y0 = picture_on_screen(path, w, h)
    before = painted_pixels(before_path)
    near_paint = set((x + i, y + j) for x, y in before for i in range(-3, 4) for j in range(-3, 4))
    controls = dark_on(base_path)
    dark = [(x - x0, y - y0) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if max(pixel(x, y)) < 230 and (x - x0, y - y0) not in near_paint and (x, y) not in controls]
    best = None
    for sign in (1, -1):
        on = sum(1 for d in off_polyline(dark, template_outline(cx, cy, sign)) if d <= 4)
        if best is None or on > best[1]:
            best = (sign, on)
    sign, on = best
    if on < 500 or on * 2 < len(dark):
        fail("only %d of %d dark pixels lie on the template's outline" % (on, len(dark)))
    print(sign)


def curve(before_path, after_path, cx, cy, sign):
    added = sorted(stroke_added(before_path, after_path))
    if len(added) < 200:
        fail("hardly any paint along the template: %d pixels" % len(added))
    worst = max(off_polyline(added, template_outline(cx, cy, sign)))
    print("template about (%.1f, %.1f); %d painted pixels, at most %.1f pixels off its outline"
          % (cx, cy, len(added), worst))
    if worst > 8:
        fail("paint lies %.1f pixels off the template's outline" % worst)


def ruler(path, w, h, base_path):
    pixel, x0, y0 = picture_on_screen(path, w, h)
    controls = dark_on(base_path)
    dark = [(x - x0, y - y0) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if max(pixel(x, y)) < 230 and (x, y) not in controls]
    if len(dark) < w // 2:
        fail("no ruler line on the picture: %d dark pixels" % len(dark))
    mx, my = (w - 1) / 2.0, (h - 1) / 2.0
    # The line is a 45-degree band of 5 pixels holding many dark pixels: of
    # those holding at least a third of the most, the one nearest the
    # middle, where the ruler first shows; the guide's handle glyphs and the
    # scale strip's ticks beside it are left out.
    best = None
    for sign in (1, -1):
        across = [((x - mx) + sign * (y - my)) / 2 ** 0.5 for x, y in dark]
        counts = {}
        for a in across:
            counts[round(a)] = counts.get(round(a), 0) + 1
        window = dict((c, sum(counts.get(c + i, 0) for i in range(-2, 3))) for c in counts)
        most = max(window.values())
        peaks = [c for c in window if window[c] * 3 >= most and
                 all(window[c] >= window.get(c + i, 0) for i in (-2, -1, 1, 2))]
        peak = min(peaks, key=lambda c: (abs(c), -window[c]))
        on = [(x, y) for (x, y), a in zip(dark, across) if abs(a - peak) <= 2.5]
        if best is None or len(on) > len(best[1]):
            best = (sign, on)
    sign, on = best
    across, length = band(on, mx, my, sign)
    along = sorted(((x - mx) - sign * (y - my)) / 2 ** 0.5 for x, y in on)
    # A line, not a few glyphs in a row: every tenth of its length holds some.
    tenths = set(int(10 * (a - along[0]) / max(length, 1e-9)) for a in along)
    q1, q3 = across[len(across) // 4], across[3 * len(across) // 4]
    if q3 - q1 > 4 or length < min(w, h) or len(tenths & set(range(10))) < 10:
        fail("the dark pixels are no line at 45 degrees (spread %.1f, length %.1f, in %d tenths)"
             % (q3 - q1, length, len(tenths & set(range(10)))))
    print(sign, "%.2f" % across[len(across) // 2])


def stroke(path, sign, offset):
    w, h, pixel = read_any(path)
    # Faint paint counts: the stroke's tapered start is light, and spans the
    # more of the drag the fewer samples a loaded machine delivers.
    points = [(x, y) for y in range(h) for x in range(w) if min(pixel(x, y)) < 250]
    if len(points) < 100:
        fail("hardly any paint: %d pixels" % len(points))
    across, length = band(points, (w - 1) / 2.0, (h - 1) / 2.0, sign)
    width, centre = across[-1] - across[0], (across[-1] + across[0]) / 2
    print("band: %.1f wide, %.1f long, centre %.2f, the ruler at %.2f" % (width, length, centre, offset))
    if width > 30:
        fail("the paint is no straight band along the ruler: %.1f pixels across" % width)
    if abs(centre - offset) > 1.5:
        fail("the band runs %.1f pixels off the ruler" % (centre - offset))
    if length < 250:
        fail("the band is only %.1f pixels long" % length)


if sys.argv[1] == "picture":
    picture_on_screen(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
elif sys.argv[1] == "ruler":
    ruler(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
elif sys.argv[1] == "outline":
    outline(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6])
elif sys.argv[1] == "template":
    template(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6]), sys.argv[7],
             sys.argv[8])
elif sys.argv[1] == "curve":
    curve(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]))
elif sys.argv[1] == "along":
    along(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]))
else:
    stroke(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
