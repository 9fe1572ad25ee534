#!/usr/bin/env python3
"""Where a pad's frame shows on the screen.

  pads-screen-check.py SCREEN.ppm FRAME.rgba W H
      finds the frame picture (W x H raw RGBA, row 0 at the top) on the
      screen: every opaque pixel of it shown within 1 per channel; prints the
      top-left corner of the first place found.
  pads-screen-check.py SCREEN.ppm --dark-ring X Y
      a brush outline about the pointer at (X, Y): a dark pixel (every
      channel below 64) within 12 pixels of it, on a canvas that is white
      20 pixels away.
Exits 1 with the reason on stderr when the frame or the outline is nowhere.
"""
import sys

from screen_ppm import read_ppm


def dark_ring(sw, sh, screen, px, py):
    def pixel(x, y):
        i = 3 * (y * sw + x)
        return screen[i:i + 3]

    if any(c < 250 for c in pixel(px + 20, py)):
        print("FAIL: the canvas beside the pointer is not white", file=sys.stderr)
        sys.exit(1)
    for y in range(py - 12, py + 13):
        for x in range(px - 12, px + 13):
            if all(c < 64 for c in pixel(x, y)):
                return
    print("FAIL: no outline about the pointer", file=sys.stderr)
    sys.exit(1)


def main():
    sw, sh, screen = read_ppm(sys.argv[1])
    if sys.argv[2] == "--dark-ring":
        dark_ring(sw, sh, screen, int(sys.argv[3]), int(sys.argv[4]))
        return
    with open(sys.argv[2], "rb") as f:
        frame = f.read()
    fw, fh = int(sys.argv[3]), int(sys.argv[4])
    opaque = [(x, y, tuple(frame[4 * (y * fw + x):4 * (y * fw + x) + 3]))
              for y in range(fh) for x in range(fw) if frame[4 * (y * fw + x) + 3] == 255]
    if not opaque:
        print("FAIL: the frame has no opaque pixel", file=sys.stderr)
        sys.exit(1)
    x0, y0, c0 = opaque[0]

    def near(x, y, c):
        i = 3 * (y * sw + x)
        return all(abs(screen[i + k] - c[k]) <= 1 for k in range(3))

    for sy in range(y0, sh - fh + y0 + 1):
        for sx in range(x0, sw - fw + x0 + 1):
            if not near(sx, sy, c0):
                continue
            ox, oy = sx - x0, sy - y0
            if all(near(ox + x, oy + y, c) for x, y, c in opaque):
                print(ox, oy)
                return
    print("FAIL: the frame is nowhere on the screen", file=sys.stderr)
    sys.exit(1)


main()
