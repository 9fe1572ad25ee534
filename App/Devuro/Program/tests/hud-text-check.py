#!/usr/bin/env python3
"""The heads-up text in the program's window, read back from the screen.

  hud-text-check.py BEFORE.ppm AFTER.ppm X Y W
      looks along the row 62 pixels below the top Y of the window at X of
      width W (inside the label's top padding, below its rounded corners) for
      the run of pixels where AFTER differs from BEFORE and shows the label's
      dark background laid over some grey (the view's grounds are greys, and
      a zoom may change which lies there); prints the run's first and last x.  Exits 1 with the
      reason when there is none, it is not centred on the window, or the
      menu bar's row at the window's top changed beneath the label's widget.
"""
import sys

from screen_ppm import fail, read_ppm

# The style sheet's heads-up label: rgba(43, 45, 48, 200).
LABEL, ALPHA = (43, 45, 48), 200 / 255
ROW = 62


def label_over_grey(pixel):
    grey = (pixel[0] - LABEL[0] * ALPHA) / (1 - ALPHA)
    return -8 <= grey <= 263 and all(abs(p - (c * ALPHA + grey * (1 - ALPHA))) <= 8 for p, c in zip(pixel, LABEL))


def main(before, after, x, y, w):
    bw, _, bpx = read_ppm(before)
    aw, _, apx = read_ppm(after)
    bar = lambda px, width: px[3 * ((y + 2) * width + x):3 * ((y + 2) * width + x + w)]
    if bar(apx, aw) != bar(bpx, bw):
        fail("the menu bar's row changed under the heads-up text")
    row = y + ROW
    pixel = lambda px, width, at: px[3 * (row * width + at):3 * (row * width + at) + 3]
    run = [at for at in range(x, x + w)
           if label_over_grey(pixel(apx, aw, at)) and pixel(apx, aw, at) != pixel(bpx, bw, at)]
    if len(run) < 20:
        fail("no heads-up label %d pixels below the window's top (%d matching pixels)" % (ROW, len(run)))
    first, last = run[0], run[-1]
    if last - first + 1 != len(run):
        fail("the label's row is broken between %d and %d" % (first, last))
    if abs((first + last) / 2 - (x + w / 2)) > 2:
        fail("the label spans %d to %d, the window's centre is %d" % (first, last, x + w // 2))
    print(first, last)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *map(int, sys.argv[3:6]))
