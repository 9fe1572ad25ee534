#!/usr/bin/env python3
"""Checks of the perspective guides' program test.

horizon SCREEN.ppm          the row (window y) of the blue horizon the guides
                            draw across the canvas, printed; fails without one
stroke PICTURE.png ROW      the painted pixels of the saved picture lie in one
                            straight band along canvas row ROW (the horizon
                            through the stroke's start), and reach far along it
guides SCREEN.ppm X Y        dashed dark cursor guides run 50 pixels up and down
                            from the hovering pen at (X, Y) in the window, and
                            no further
text FILE.tif W H           the file holds the default two-point record of a
                            W x H canvas as its perspective text
"""
import sys

from screen_ppm import read_ppm

BLUE = (65, 128, 214)


def horizon(path):
    width, height, pixels = read_ppm(path)
    rows = {}
    for y in range(height):
        for x in range(width):
            o = 3 * (y * width + x)
            if all(abs(pixels[o + k] - BLUE[k]) <= 12 for k in range(3)):
                rows[y] = rows.get(y, 0) + 1
    if not rows:
        sys.exit("no blue horizon on the screen")
    row, count = max(rows.items(), key=lambda item: item[1])
    if count < width // 4:
        sys.exit("the blue at row %d is %d pixels long, no horizon across the view" % (row, count))
    print(row)


def guides(path, px, py):
    width, height, pixels = read_ppm(path)

    def dark(x, y):
        o = 3 * (y * width + x)
        return all(pixels[o + k] < 80 for k in range(3))

    def column(y0, y1):
        return sum(1 for y in range(max(y0, 0), min(y1, height)) if any(dark(x, y) for x in (px - 1, px, px + 1)))

    along = column(py - 48, py - 6) + column(py + 6, py + 48)
    beyond = column(py - 70, py - 54) + column(py + 54, py + 70)
    if along < 30 or along > 80:
        sys.exit("%d dark pixels on the upright guide about the pen, not dashes" % along)
    if beyond:
        sys.exit("the upright guide reaches %d pixels beyond 50 from the pen" % beyond)


def stroke(path, row):
    import subprocess
    text = subprocess.run(["convert-im6.q16", path, "-alpha", "off", "-colorspace", "gray", "-depth", "8",
                           "txt:-"], capture_output=True, text=True, check=True).stdout
    painted = {}
    for line in text.splitlines()[1:]:
        at, _, rest = line.partition(":")
        x, y = (int(v) for v in at.split(","))
        grey = int(rest.split("(")[1].split(")")[0].split(",")[0].split(".")[0])
        # Any paint: the brush tapers the stroke's start to a light trace.
        if grey < 250:
            painted.setdefault(x, []).append(y)
    if not painted:
        sys.exit("nothing painted")
    xs = sorted(painted)
    if xs[-1] - xs[0] < 200:
        sys.exit("the stroke reaches only %d pixels along" % (xs[-1] - xs[0]))
    for x in xs:
        centre = (min(painted[x]) + max(painted[x])) / 2
        if abs(centre - row) > 1:
            sys.exit("at x %d the paint's middle is row %.1f, not the horizon's %d" % (x, centre, row))
    print("painted from x %d to %d along row %d" % (xs[0], xs[-1], row))


def record(path, width, height):
    cx, cy, dx, dy = width // 2, height // 2, width // 10, height // 10
    points = [(cx, cy), (dx, cy), (width - dx, cy), (dx, dy), (width - dx, dy), (cx, height - dy), (cx, cy)]
    expected = "1, " + ", ".join("{%.3f, %.3f}" % p for p in points) + ", %.3f" % (0.4 * min(width, height))
    with open(path, "rb") as f:
        if expected.encode() not in f.read():
            sys.exit("the file holds no perspective text " + expected)


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "horizon":
        horizon(sys.argv[2])
    elif what == "stroke":
        stroke(sys.argv[2], int(sys.argv[3]))
    elif what == "guides":
        guides(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    elif what == "text":
        record(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit("no check " + what)
