#!/usr/bin/env python3
"""The pan and zoom puck in the program's window, read back from the screen.

  puck-screenshot-check.py find SCREEN.ppm PICTURE.ppm
      prints the top-left corner of the one place where the screen shows the
      picture pixel for pixel (within 1 per channel).
  puck-screenshot-check.py view-top SCREEN.ppm X Y W H
      prints the first row below the menu bar of the window at (X, Y) of
      W x H: the first row whose right end differs from the bar's colour.
Exits 1 with the reason on stderr when the screen does not show that.
"""
import sys

from screen_ppm import fail, near, read_ppm


def find(screen, picture):
    sw, sh, spx = read_ppm(screen)
    pw, ph, ppx = read_ppm(picture)
    row = lambda y: ppx[3 * pw * y:3 * pw * (y + 1)]
    # Candidates: where the picture's first row lies exactly; then every row
    # within 1 per channel.
    first, found, at = row(0), [], spx.find(row(0))
    while at >= 0:
        if at % 3 == 0:
            x, y = (at // 3) % sw, (at // 3) // sw
            if x + pw <= sw and y + ph <= sh and all(
                    near(spx[3 * ((y + r) * sw + x):3 * ((y + r) * sw + x + pw)], row(r)) for r in range(ph)):
                found.append((x, y))
        at = spx.find(first, at + 1)
    if len(found) != 1:
        fail("the picture %s shows %d times" % (picture, len(found)))
    print("%d %d" % found[0])


def view_top(screen, x, y, w, h):
    sw, sh, spx = read_ppm(screen)
    at = lambda px, py: tuple(spx[3 * (py * sw + px):3 * (py * sw + px) + 3])
    right = x + w - 3
    bar = at(right, y + 2)
    for row in range(y + 2, y + h):
        if at(right, row) != bar:
            print(row)
            return
    fail("no view below the menu bar")


if __name__ == "__main__":
    if sys.argv[1] == "find":
        find(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "view-top":
        view_top(sys.argv[2], *map(int, sys.argv[3:7]))
    else:
        fail("unknown command " + sys.argv[1])
