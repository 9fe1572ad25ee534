"""What the screen checks share: reading the screen's PPM, the tolerance
of one per channel, and failing with a reason."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit PPM"
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + 3 * w * h]


def fail(reason):
    print("FAIL: " + reason, file=sys.stderr)
    sys.exit(1)


def near(a, b):
    return all(abs(p - q) <= 1 for p, q in zip(a, b))
