#!/usr/bin/env python3
"""What a guide looks like on the screen, against a reference computed here
from the guide's geometry (K is the screen's density, 1 or 2; every length is
in screen pixels).

  guide-pictures-check.py picture SCREEN.ppm W H
      the white W x H picture shows on the screen.
  guide-pictures-check.py shown SCREEN.ppm BASE.ppm RESOURCES K GUIDE W H
      GUIDE is "ellipse" (the default one: semi-axes 300 and 100) or
      "template" (the French curve's second template at scale 12).  Each
      handle's picture ("@2x" at K = 2) shows at its place about the move
      handle: the ellipse's rotate and scale handles 300 + 42 K to either
      side, its proportion and close handles 100 + 42 K above and below; the
      template's 20 K beyond its bounds, the switch 40 K beyond the flip.
      On the W x H picture, away from the handles and the on-canvas controls
      (what is not white on BASE), the dark pixels lie within 2 + 2 K pixels
      of the guide's outline, the outline's inside shows the guide's picture in one
      even tint and its outside stays white.  Prints the move handle's centre
      and, for the template, which way up it shows (1 or -1).
  guide-pictures-check.py stroking SCREEN.ppm SHOWN.ppm RESOURCES K GUIDE W H X Y SIGN
      during a stroke begun left of the guide's centre (X, Y): no handle
      shows, the outline's right half is drawn at about 0.3 of the contrast
      it had on SHOWN, and the inside there is white (the picture is gone).
Exits 1 with the reason on stderr.
"""
import math
import os
import subprocess
import sys

from screen_ppm import fail, read_ppm

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "Tools", "Guides"))
import template_spline  # noqa: E402

HANDLES = {
    # name: (picture, place about the centre as a function of K; y down)
    "ellipse": [
        ("tool_Ellipse_Rotate_Handle", lambda k: (300 + 42 * k, 0)),
        ("tool_Ellipse_Handle", lambda k: (-(300 + 42 * k), 0)),
        ("tool_Ellipse_NP_Handle", lambda k: (0, -(100 + 42 * k))),
        ("tool_CloseTool", lambda k: (0, 100 + 42 * k)),
    ],
    # The template's bounds are its control points' (422, 421, 203 and 202
    # from the centre at scale 12), a little beyond its outline.
    "template": [
        ("tool_Ellipse_Rotate_Handle", lambda k: (422 + 20 * k, 0)),
        ("tool_Ellipse_Handle", lambda k: (-(421 + 20 * k), 0)),
        ("tool_French_Curve_Flip", lambda k: (0, -(203 + 20 * k))),
        ("tool_French_Curve_Handle1", lambda k: (0, -(203 + 60 * k))),
        ("tool_CloseTool", lambda k: (0, 202 + 20 * k)),
    ],
}
MOVE = "tool_Ellipse_Drag_Handle"


def screen_of(path):
    w, h, data = read_ppm(path)
    return w, h, lambda x, y: tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])


def find(screen, resources, k, name):
    """The centre and size of where the handle's picture shows, or None."""
    png = os.path.join(resources, name + ("@2x" if k == 2 else "") + ".png")
    if not os.path.isfile(png):
        fail("no picture " + png)
    rgba = os.path.join(os.path.dirname(os.path.abspath(screen)), name + ".rgba")
    subprocess.run(["convert-im6.q16", png, "-depth", "8", "rgba:" + rgba], check=True)
    pw, ph = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", png], check=True,
                                             stdout=subprocess.PIPE, text=True).stdout.split())
    out = subprocess.run([sys.executable, os.path.join(here, "artwork-screen-check.py"), screen, rgba, str(pw), str(ph)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if out.returncode != 0:
        return None
    x, y = (int(v) for v in out.stdout.split())
    return (x + pw / 2.0, y + ph / 2.0, pw, ph)


def picture_on_screen(pixel, sw, sh, w, h):
    """The top-left corner of the W x H picture: the rows and columns that
    are mostly white or the light tint of a guide's picture, found on every
    fourth and then refined at its edges."""
    light = lambda x, y: min(pixel(x, y)) >= 240
    col = lambda x: sum(light(x, y) for y in range(0, sh, 4)) * 4 >= h // 2
    row = lambda y: sum(light(x, y) for x in range(0, sw, 4)) * 4 >= w // 2

    def extent(size, test):
        coarse = [i for i in range(0, size, 4) if test(i)]
        if not coarse:
            return None
        first = next(i for i in range(max(coarse[0] - 3, 0), coarse[0] + 1) if test(i))
        last = max(i for i in range(coarse[-1], min(coarse[-1] + 4, size)) if test(i))
        return first, last

    cols, rows = extent(sw, col), extent(sh, row)
    if not cols or not rows or cols[1] - cols[0] + 1 != w or rows[1] - rows[0] + 1 != h:
        fail("no %dx%d picture on the screen" % (w, h))
    return cols[0], rows[0]


def off_ellipse(dx, dy, a=300.0, b=100.0):
    f = (dx / a) ** 2 + (dy / b) ** 2 - 1
    return abs(f) / (math.hypot(2 * dx / a ** 2, 2 * dy / b ** 2) or 1e-9), f < 0


class Template:
    """The template's outline as a polyline, with a grid for distances."""

    def __init__(self, cx, cy, sign):
        self.line = [(cx + 12 * x, cy + sign * 12 * y) for x, y in template_spline.outline(2, 4000)]
        self.cells, self.rows = {}, {}
        for x, y in self.line:
            self.cells.setdefault((int(x // 8), int(y // 8)), []).append((x, y))

    def off(self, x, y):
        cx, cy = int(x // 8), int(y // 8)
        near = [q for i in range(-1, 2) for j in range(-1, 2) for q in self.cells.get((cx + i, cy + j), [])]
        d = min((math.hypot(x - qx, y - qy) for qx, qy in near), default=99.0)
        return d, self.inside(x, y)

    def inside(self, x, y):
        # Even-odd by the outline's crossings of the pixel's row, kept per row.
        row = self.rows.get(y)
        if row is None:
            row = sorted(x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                         for (x0, y0), (x1, y1) in zip(self.line, self.line[1:] + self.line[:1]) if (y0 > y) != (y1 > y))
            self.rows[y] = row
        return sum(1 for c in row if x < c) % 2 == 1


def darkness(c):
    return 255 - min(c)


def shown(screen, base, resources, k, guide, w, h):
    sw, sh, pixel = screen_of(screen)
    _, _, before = screen_of(base)
    move = find(screen, resources, k, MOVE)
    if move is None:
        fail("no move handle on the screen")
    mx, my = move[0], move[1]
    boxes = [move]
    for name, place in HANDLES[guide]:
        at = find(screen, resources, k, name)
        dx, dy = place(k)
        if at is None:
            fail("no %s on the screen" % name)
        if abs(at[0] - mx - dx) > 2 or abs(at[1] - my - dy) > 2:
            fail("%s at (%+.1f, %+.1f) from the centre, not (%+d, %+d)" % (name, at[0] - mx, at[1] - my, dx, dy))
        boxes.append(at)
    x0, y0 = picture_on_screen(pixel, sw, sh, w, h)
    # The on-canvas controls over the picture, and 2 pixels about them.
    shade = set((x + i, y + j) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if darkness(before(x, y)) > 2
                for i in range(-2, 3) for j in range(-2, 3))
    controls = lambda x, y: (x, y) in shade
    in_box = lambda x, y: any(abs(x - bx) <= bw / 2 + 2 and abs(y - by) <= bh / 2 + 2 for bx, by, bw, bh in boxes)
    sign = 1
    if guide == "template":
        # Which way up: the one whose outline the dark pixels follow.
        dark = [(x, y) for y in range(y0, y0 + h, 3) for x in range(x0, x0 + w, 3)
                if darkness(pixel(x, y)) > 60 and not in_box(x, y)]
        shapes = {s: Template(mx, my, s) for s in (1, -1)}
        near = {s: sum(1 for x, y in dark if shape.off(x, y)[0] <= 3) for s, shape in shapes.items()}
        sign = max(near, key=near.get)
        off = shapes[sign].off
    else:
        off = lambda x, y: off_ellipse(x - mx, y - my)
    # The outline's soft edge spreads with the density's wider pen.
    band = 2 + 2 * k
    # Every other pixel of every other row: enough for a picture, a quarter
    # of the time.
    on_outline, inside, stray = 0, {}, []
    for y in range(y0, y0 + h, 2):
        for x in range(x0, x0 + w, 2):
            if in_box(x, y):
                continue
            c = pixel(x, y)
            d, within = off(x, y)
            if d <= band:
                on_outline += darkness(c) > 60
            elif controls(x, y):
                continue
            elif within:
                inside[c] = inside.get(c, 0) + 1
            elif darkness(c) > 2:
                stray.append((x - x0, y - y0, c))
    if on_outline < 100:
        fail("only %d dark pixels along the outline" % on_outline)
    if stray:
        xs, ys = [p[0] for p in stray], [p[1] for p in stray]
        fail("%d pixels outside the outline are not white, in (%d, %d)-(%d, %d), as %s"
             % (len(stray), min(xs), min(ys), max(xs), max(ys), stray[:3]))
    if not inside:
        fail("nothing inside the outline to look at")
    tint = max(inside, key=inside.get)
    if darkness(tint) < 2:
        fail("the guide's picture does not show inside its outline")
    uneven = sum(n for c, n in inside.items() if max(abs(a - b) for a, b in zip(c, tint)) > 3)
    if uneven:
        fail("%d pixels inside the outline differ from its tint %s" % (uneven, tint))
    print("%.1f %.1f %d" % (mx, my, sign))


def stroking(screen, shown_screen, resources, k, guide, w, h, mx, my, sign):
    sw, sh, pixel = screen_of(screen)
    _, _, before = screen_of(shown_screen)
    for name, _ in HANDLES[guide] + [(MOVE, None)]:
        if find(screen, resources, k, name) is not None:
            fail("the %s shows during the stroke" % name)
    off = (lambda x, y: off_ellipse(x - mx, y - my)) if guide == "ellipse" else Template(mx, my, sign).off
    x0, y0 = picture_on_screen(pixel, sw, sh, w, h)
    now, was = [], []
    for y in range(y0, y0 + h, 2):
        for x in range(int(mx) + 20, x0 + w, 2):
            d, within = off(x, y)
            if d <= 2 + 2 * k:
                now.append(darkness(pixel(x, y)))
                was.append(darkness(before(x, y)))
            elif within and darkness(pixel(x, y)) > 2:
                fail("the guide's picture still shows at (%d, %d) during the stroke" % (x - x0, y - y0))
    # The outline's dots against the white: its darkest pixels, where the
    # guide's picture under them no longer counts.
    now.sort()
    was.sort()
    top = lambda values: values[int(0.99 * (len(values) - 1))] if values else 0
    if top(was) < 20:
        fail("no outline on the screen before the stroke")
    ratio = top(now) / float(top(was))
    print("outline at %.2f of its contrast during the stroke" % ratio)
    if not 0.2 <= ratio <= 0.45:
        fail("the outline is drawn at %.2f of its contrast during the stroke, not about 0.3" % ratio)


if sys.argv[1] == "picture":
    sw, sh, pixel = screen_of(sys.argv[2])
    picture_on_screen(pixel, sw, sh, int(sys.argv[3]), int(sys.argv[4]))
elif sys.argv[1] == "shown":
    shown(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), sys.argv[6], int(sys.argv[7]), int(sys.argv[8]))
elif sys.argv[1] == "stroking":
    a = sys.argv
    stroking(a[2], a[3], a[4], int(a[5]), a[6], int(a[7]), int(a[8]), float(a[9]), float(a[10]), int(a[11]))
else:
    fail("unknown check " + sys.argv[1])
