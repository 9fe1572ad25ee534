#!/usr/bin/env python3
"""A handle's picture on the screen, read back where the program places it.

  warp-handles-check.py SCREEN.ppm PICTURE.rgba W H X Y
      prints the top-left corner at which the screen shows the W x H picture
      (raw RGBA) centred on the point (X, Y), give or take 2 pixels for the
      rounding of the handle's place: every opaque pixel of the picture on
      the screen within 2 per channel.
Exits 1 with the reason on stderr when the screen does not show it there.
"""
import sys

from screen_ppm import fail, read_ppm


def shows(screen, picture, w, h, x, y):
    sw, sh, spx = read_ppm(screen)
    with open(picture, "rb") as f:
        rgba = f.read()
    opaque = [(i % w, i // w, rgba[4 * i:4 * i + 3]) for i in range(w * h) if rgba[4 * i + 3] == 255]
    if not opaque:
        fail("the picture %s has no opaque pixel" % picture)
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            ox, oy = x - w // 2 + dx, y - h // 2 + dy
            if ox < 0 or oy < 0 or ox + w > sw or oy + h > sh:
                continue
            at = lambda px, py: spx[3 * ((oy + py) * sw + ox + px):3 * ((oy + py) * sw + ox + px) + 3]
            if all(all(abs(p - q) <= 2 for p, q in zip(at(px, py), colour)) for px, py, colour in opaque):
                print("%d %d" % (ox, oy))
                return
    fail("the screen does not show %s centred on %d, %d" % (picture, x, y))


if __name__ == "__main__":
    shows(sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7]))
