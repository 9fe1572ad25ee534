#!/usr/bin/env python3
"""The canvas frame the program's window shows, read back from the screen.

  canvas-frame-check.py make IMAGE.ppm W H
      writes the test picture: every pixel names its own place, red and green
      the low bytes of x and y, blue their high bits.
  canvas-frame-check.py shown SCREEN.ppm W H
      the picture is shown whole at 100 % (within 1 per channel, across the
      texture seams) with grey 0.5 beside it; prints its top-left corner on
      the screen.
  canvas-frame-check.py painted SCREEN.ppm W H X0 Y0 X1 Y1
      as shown, except within 30 pixels of the stroke from (X0, Y0) to
      (X1, Y1) (picture pixels), where ink lies along the path past the
      pencil's taper.
Exits 1 with the reason on stderr when the screen does not show that.
"""
import sys
from collections import Counter

from screen_ppm import fail, near, read_ppm


def colour(x, y):
    return x & 255, y & 255, 16 + 40 * (x >> 8) + 10 * (y >> 8)


def make(path, w, h):
    rows = bytearray()
    for y in range(h):
        for x in range(w):
            rows += bytes(colour(x, y))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(rows))


def distance_to_segment(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy)))
    return ((px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2) ** 0.5


def check(path, w, h, stroke):
    sw, sh, pixels = read_ppm(path)

    def at(x, y):
        i = 3 * (y * sw + x)
        return tuple(pixels[i:i + 3])

    # Where the picture lies: every pixel votes for the corner its colour names.
    votes = Counter()
    for y in range(0, sh, 7):
        for x in range(0, sw, 7):
            r, g, b = at(x, y)
            if b < 16 or (b - 16) % 10:
                continue
            hx, hy = (b - 16) // 40, ((b - 16) % 40) // 10
            votes[(x - (hx * 256 + r), y - (hy * 256 + g))] += 1
    if not votes:
        fail("the picture is nowhere on the screen")
    (ox, oy), _ = votes.most_common(1)[0]
    if ox < 1 or oy < 1 or ox + w >= sw or oy + h >= sh:
        fail("the picture is not shown whole: its corner lies at %d, %d" % (ox, oy))

    inked = [False] * 41
    for y in range(h):
        for x in range(w):
            shown = at(ox + x, oy + y)
            if stroke and distance_to_segment(x, y, *stroke) <= 30:
                # The factory pencil's grainy grey lies close to some of the
                # picture's colours; far beyond what a picture pixel may vary.
                if max(abs(p - q) for p, q in zip(shown, colour(x, y))) > 30:
                    t = ((x - stroke[0]) * (stroke[2] - stroke[0]) + (y - stroke[1]) * (stroke[3] - stroke[1])) / float(
                        (stroke[2] - stroke[0]) ** 2 + (stroke[3] - stroke[1]) ** 2)
                    inked[max(0, min(40, int(round(40 * t))))] = True
                continue
            if not near(shown, colour(x, y)):
                fail("picture pixel %d, %d shows %s, not %s" % (x, y, shown, colour(x, y)))
    # The pencil's taper leaves the stroke's first samples faint, and how far
    # they reach depends on how the samples fell (a loaded machine delivers
    # fewer, farther apart; the taper reached part 12 under load): the ink
    # runs without a gap from where it first shows to the stroke's end, and
    # across both texture seams (parts 17 and 39).
    if stroke:
        first = next((i for i in range(40) if inked[i]), 40)
        gaps = [i for i in range(first, 40) if not inked[i]]
        if first > 17 or gaps:
            fail("no ink along parts %s of the stroke" % (gaps or list(range(17, first))))
    # Grey 0.5 beside the canvas, left and right of its middle row.
    for x in (ox - 10, ox + w + 9):
        grey = at(x, oy + h // 2)
        if not (127 <= grey[0] <= 128 and grey[1] == grey[0] and grey[2] == grey[0]):
            fail("beside the canvas at %d shows %s, not grey 0.5" % (x, grey))
    print(ox, oy)


def main(argv):
    mode = argv[1]
    w, h = int(argv[3]), int(argv[4])
    if mode == "make":
        make(argv[2], w, h)
    elif mode == "shown":
        check(argv[2], w, h, None)
    elif mode == "painted":
        check(argv[2], w, h, tuple(int(v) for v in argv[5:9]))
    else:
        fail("unknown mode " + mode)


if __name__ == "__main__":
    main(sys.argv)
