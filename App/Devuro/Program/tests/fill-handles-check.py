#!/usr/bin/env python3
"""The handles of an open gradient along a level bar, in a picture of the
canvas about it.

  fill-handles-check.py PICTURE.ppm
      the selected stop's ring (orange, 36 to 46 pixels across), the bar's
      dots at its height between it and the stop before (dark pixels, and
      pixels lighter than the gradient beside the bar), and the stop's delete
      button above or below it at right angles to the bar (dark pixels
      centred on its column, 24 to 50 pixels off the bar); prints the
      selected stop's centre.
  fill-handles-check.py PICTURE.ppm --gone X Y
      none of those about a selected stop that was at (X, Y).
Exits 1 with the reason on stderr.
"""
import sys

from screen_ppm import fail, read_ppm


def main():
    w, h, data = read_ppm(sys.argv[1])

    def rgb(x, y):
        i = 3 * (y * w + x)
        return data[i:i + 3]

    def grey(x, y):
        r, g, b = rgb(x, y)
        return (r + g + b) / 3

    orange = [(x, y) for y in range(h) for x in range(w)
              if (lambda r, g, b: r > 200 and 90 < g < 190 and b < 90)(*rgb(x, y))]
    if len(sys.argv) > 2:
        cx, cy = int(sys.argv[3]), int(sys.argv[4])
        if orange:
            fail("a selected stop's ring still shows")
        button = [(x, y) for y in range(max(0, cy - 50), min(h, cy + 51)) for x in range(cx - 12, cx + 13)
                  if abs(y - cy) >= 24 and 0 <= x < w and grey(x, y) < 100]
        if button:
            fail("the delete button still shows")
        return
    if not orange:
        fail("no selected stop's ring")
    xs = [p[0] for p in orange]
    ys = [p[1] for p in orange]
    across = max(xs) - min(xs) + 1
    if not 36 <= across <= 46 or not 36 <= max(ys) - min(ys) + 1 <= 46:
        fail("the selected stop's ring is %d x %d" % (across, max(ys) - min(ys) + 1))
    cx, cy = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
    dark = light = 0
    # The ring's centre may lie half a pixel off the bar's row.
    for x in range(cx - 45, cx - 25):
        row = [grey(x, y) for y in (cy - 1, cy, cy + 1)]
        dark += min(row) < 160
        light += max(row) > grey(x, cy - 8) + 5
    if not dark or not light:
        fail("the bar shows %d dark and %d light pixels before the selected stop" % (dark, light))
    button = [(x, y) for y in range(max(0, cy - 50), min(h, cy + 51)) for x in range(cx - 12, cx + 13)
              if abs(y - cy) >= 24 and grey(x, y) < 100]
    if not button:
        fail("no delete button beside the selected stop")
    mean = sum(p[0] for p in button) / len(button)
    if abs(mean - cx) > 3:
        fail("the delete button is not at right angles to the bar: centred at x %.1f, the stop at %d" % (mean, cx))
    print(cx, cy)


main()
