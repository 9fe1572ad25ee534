#!/usr/bin/env python3
"""The white picture and the lines painted across it, read from the screen.

  brush-line-check.py corner SCREEN.ppm W H
      prints the top-left corner of a white W x H picture on the screen.
  brush-line-check.py width SCREEN.ppm X0 X1 Y
      the width of a horizontal line drawn through (X0..X1, Y): for every
      column the pixels darker than the canvas within 40 of Y; prints the
      median, and fails when a column shows none.
"""
import sys

from screen_ppm import fail, read_ppm


def white(screen, sw, x, y):
    i = 3 * (y * sw + x)
    return all(c >= 250 for c in screen[i:i + 3])


def corner(sw, sh, screen, w, h):
    for y in range(1, sh - h):
        for x in range(1, sw - w):
            if not white(screen, sw, x, y) or white(screen, sw, x - 1, y) or white(screen, sw, x, y - 1):
                continue
            if all(white(screen, sw, x + dx, y) for dx in range(0, w, 7)) and \
                    all(white(screen, sw, x, y + dy) for dy in range(0, h, 7)) and \
                    white(screen, sw, x + w - 1, y + h - 1) and not white(screen, sw, x + w, y):
                print(x, y)
                return
    fail("no white %d x %d picture" % (w, h))


def width(sw, screen, x0, x1, y):
    counts = []
    for x in range(x0, x1):
        counts.append(sum(1 for yy in range(y - 40, y + 41) if not white(screen, sw, x, yy)))
    if min(counts) == 0:
        fail("the line is not drawn through x %d..%d at y %d" % (x0, x1, y))
    counts.sort()
    print(counts[len(counts) // 2])


def main():
    mode, path = sys.argv[1], sys.argv[2]
    sw, sh, screen = read_ppm(path)
    if mode == "corner":
        corner(sw, sh, screen, int(sys.argv[3]), int(sys.argv[4]))
    else:
        width(sw, screen, int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))


main()
