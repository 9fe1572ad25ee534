#!/usr/bin/env python3
"""The ruler on the screen and a stroke along it in the saved picture.

  guide-strokes-check.py ruler SCREEN.ppm W H
      the W x H white picture shows on the screen crossed by the ruler's dark
      line at 45 degrees; prints the line as "SIGN OFFSET": the pixels (x, y)
      of the picture with x - mx + SIGN * (y - my) = OFFSET * sqrt(2), (mx, my)
      the picture's middle.
  guide-strokes-check.py stroke PICTURE SIGN OFFSET
      the painted (not white) pixels of the saved picture form one straight
      band at most 30 pixels wide and at least 250 long whose centre line
      lies within 1.5 pixels of that line.
Exits 1 with the reason on stderr when the screen or picture does not show
that.
"""
import subprocess
import sys

from screen_ppm import fail, read_ppm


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


def ruler(path, w, h):
    sw, sh, pixel = image(path)
    white = lambda x, y: pixel(x, y) == (255, 255, 255)
    cols = [x for x in range(sw) if sum(white(x, y) for y in range(0, sh, 4)) * 4 >= h // 2]
    rows = [y for y in range(sh) if sum(white(x, y) for x in range(0, sw, 4)) * 4 >= w // 2]
    if not cols or not rows:
        fail("no white picture on the screen")
    x0, y0 = cols[0], rows[0]
    if cols[-1] - x0 + 1 != w or rows[-1] - y0 + 1 != h:
        fail("the white area is %dx%d at (%d, %d), not the picture" % (cols[-1] - x0 + 1, rows[-1] - y0 + 1, x0, y0))
    dark = [(x - x0, y - y0) for y in range(y0, y0 + h) for x in range(x0, x0 + w) if max(pixel(x, y)) < 230]
    if len(dark) < w // 2:
        fail("no ruler line on the picture: %d dark pixels" % len(dark))
    mx, my = (w - 1) / 2.0, (h - 1) / 2.0
    best = None
    for sign in (1, -1):
        across, length = band(dark, mx, my, sign)
        q1, q3 = across[len(across) // 4], across[3 * len(across) // 4]
        if best is None or q3 - q1 < best[0]:
            best = (q3 - q1, sign, across[len(across) // 2], length)
    spread, sign, offset, length = best
    if spread > 4 or length < min(w, h):
        fail("the dark pixels are no line at 45 degrees (spread %.1f, length %.1f)" % (spread, length))
    print(sign, "%.2f" % offset)


def stroke(path, sign, offset):
    w, h, pixel = read_any(path)
    points = [(x, y) for y in range(h) for x in range(w) if min(pixel(x, y)) < 200]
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


if sys.argv[1] == "ruler":
    ruler(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
else:
    stroke(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
