#!/usr/bin/env python3
"""Which brush icon the tool ring's indicator shows.

  brush-indicator-check.py SCREEN.ppm OUTLINE.rgba SHOWN.rgba OTHER.rgba
      OUTLINE is the indicator's 30 x 30 outline picture (raw RGBA); SHOWN
      and OTHER are the outline with two brush icons drawn into its middle.
      Finds the outline on the screen by its opaque pixels around the
      middle (within 1 per channel), then compares the middle shown there
      with both: it must be close to SHOWN and closer to it than to OTHER.
Exits 1 with the reason on stderr otherwise; prints both distances.
"""
import sys

from screen_ppm import fail, read_ppm

SIDE = 30
# The middle square the brush icon is drawn into, with a pixel to spare.
LOW, HIGH = 5, 25


def rgba(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != SIDE * SIDE * 4:
        fail(path + " is not a 30 x 30 picture")
    return data


def main():
    sw, sh, screen = read_ppm(sys.argv[1])
    outline, shown, other = (rgba(p) for p in sys.argv[2:5])
    frame = [(x, y, outline[4 * (y * SIDE + x):4 * (y * SIDE + x) + 3])
             for y in range(SIDE) for x in range(SIDE)
             if outline[4 * (y * SIDE + x) + 3] == 255 and not (LOW <= x < HIGH and LOW <= y < HIGH)]
    x0, y0, c0 = frame[0]

    def near(x, y, c):
        i = 3 * (y * sw + x)
        return all(abs(screen[i + k] - c[k]) <= 1 for k in range(3))

    for oy in range(0, sh - SIDE + 1):
        for ox in range(0, sw - SIDE + 1):
            if not near(ox + x0, oy + y0, c0) or not all(near(ox + x, oy + y, c) for x, y, c in frame):
                continue

            def distance(picture):
                total = 0
                for y in range(LOW, HIGH):
                    for x in range(LOW, HIGH):
                        i, j = 3 * ((oy + y) * sw + ox + x), 4 * (y * SIDE + x)
                        total += sum(abs(screen[i + k] - picture[j + k]) for k in range(3))
                return total / ((HIGH - LOW) ** 2 * 3)

            near_shown, near_other = distance(shown), distance(other)
            print("indicator at %d %d: %.1f from the chosen brush's icon, %.1f from the other's"
                  % (ox, oy, near_shown, near_other))
            if near_shown > 20 or near_shown >= near_other:
                fail("the indicator does not show the chosen brush's icon (%.1f against %.1f)"
                     % (near_shown, near_other))
            return
    fail("no tool indicator on the screen")


main()
