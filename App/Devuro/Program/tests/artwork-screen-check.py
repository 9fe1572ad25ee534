#!/usr/bin/env python3
"""Where a picture shows on the screen, quickly enough for screens of twice
the density.

  artwork-screen-check.py SCREEN.ppm PICTURE.rgba W H
      finds the picture (W x H raw RGBA, row 0 at the top) on the screen:
      every opaque pixel of it shown within 1 per channel; prints the
      top-left corner of the first place found.  The places looked at are
      those where the picture's longest run of opaque pixels in a row shows
      exactly, found by a byte search instead of a look at every pixel.
Exits 1 with the reason on stderr when the picture is nowhere.
"""
import sys

from screen_ppm import fail, read_ppm


def main():
    sw, sh, screen = read_ppm(sys.argv[1])
    with open(sys.argv[2], "rb") as f:
        picture = f.read()
    pw, ph = int(sys.argv[3]), int(sys.argv[4])
    opaque = [(x, y, picture[4 * (y * pw + x):4 * (y * pw + x) + 3])
              for y in range(ph) for x in range(pw) if picture[4 * (y * pw + x) + 3] == 255]
    if not opaque:
        fail("the picture has no opaque pixel")
    # The longest run of opaque pixels in one row, at most 32 long.
    run, best, start = (0, 0, 0), 0, None
    for i, (x, y, _) in enumerate(opaque):
        if start is None or x != opaque[i - 1][0] + 1 or y != opaque[i - 1][1]:
            start = i
        if i - start + 1 > best:
            best, run = i - start + 1, (start, i - start + 1, y)
    first, length, _ = run
    length = min(length, 32)
    needle = b"".join(c for _, _, c in opaque[first:first + length])
    rx, ry = opaque[first][0], opaque[first][1]
    at = screen.find(needle)
    while at >= 0:
        if at % 3 == 0:
            ox, oy = (at // 3) % sw - rx, (at // 3) // sw - ry
            if 0 <= ox <= sw - pw and 0 <= oy <= sh - ph and all(
                    all(abs(screen[3 * ((oy + y) * sw + ox + x) + k] - c[k]) <= 1 for k in range(3))
                    for x, y, c in opaque):
                print(ox, oy)
                return
        at = screen.find(needle, at + 1)
    fail("the picture is nowhere on the screen")


main()
