#!/usr/bin/env python3
"""Writes small IFF image files from the format's tables, with the pixels each
should read as.  Usage: make_iff.py OUTDIR.  For every case NAME it writes
NAME.iff and NAME.rgba (width * height * 4 bytes, rows from row 0, red, green,
blue, alpha, colour clamped to alpha); a case that must fail has no .rgba."""
import os
import struct
import sys

FLAG_COLOUR, FLAG_ALPHA, FLAG_NO_COLOUR = 0x1, 0x2, 0x10


def chunk(ident, data, align):
    pad = (-len(data)) % align
    return ident + struct.pack(">I", len(data)) + data + b"\0" * pad


def group(ident, gtype, items, align=4):
    body = gtype + b"".join(items)
    return ident + struct.pack(">I", len(body)) + body + b"\0" * ((-len(body)) % align)


def mask_of(flags):
    mask = [1, 2, 3] if flags & FLAG_COLOUR else ([] if flags & FLAG_NO_COLOUR else [2])
    return ([0] if flags & FLAG_ALPHA else []) + mask


def source(w, h, seed):
    """Values per pixel and channel (0 alpha, 1 blue, 2 green, 3 red), 16 bits."""
    px = {}
    for y in range(h):
        for x in range(w):
            v = [(x * 37 + y * 11 + c * 53 + seed * 7) % 256 for c in range(4)]
            # Colour within alpha, as the store keeps it (premultiplied).
            v = [v[0]] + [c * v[0] // 255 for c in v[1:]]
            # A few repeats so that runs of both kinds occur.
            if x % 4 == 2:
                v = px[(x - 1, y)][:]
            px[(x, y)] = v
    return px


def code_runs(units):
    """Runs: repeat runs of equal units, literal runs otherwise, at most 128 each."""
    out = bytearray()
    i = 0
    while i < len(units):
        j = i
        while j + 1 < len(units) and units[j + 1] == units[i] and j + 1 - i < 127:
            j += 1
        if j > i:
            out.append(0x80 | (j - i))
            out += units[i]
            i = j + 1
        else:
            k = i
            while k + 1 < len(units) and units[k + 1] != units[k] and k + 1 - i < 127:
                k += 1
            out.append(k - i)
            for u in units[i:k + 1]:
                out += u
            i = k + 1
    return bytes(out)


def value_bytes(v, nbytes):
    return bytes([v]) if nbytes == 1 else bytes([v, (v * 3) & 0xFF])


def encode_tile(px, x1, y1, x2, y2, mask, nbytes, coding):
    tw, th = x2 - x1 + 1, y2 - y1 + 1
    pixels = [(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)]
    n = len(mask)
    if coding == 2 and not (nbytes == 1 and n >= 3):
        coding = 1
    if coding == 3 and not (nbytes == 1 and n == 4):
        coding = 2 if (nbytes == 1 and n >= 3) else 1
    if coding == 0:
        return b"".join(value_bytes(px[p][c], nbytes) for p in pixels for c in sorted(mask))
    if coding == 1:
        out = b""
        for plane in range(nbytes):
            for c in sorted(mask):
                out += code_runs([value_bytes(px[p][c], nbytes)[plane:plane + 1] for p in pixels])
        return out
    if coding == 2:
        out = b""
        for y in range(th):
            row = pixels[y * tw:(y + 1) * tw]
            out += code_runs([bytes([px[p][1], px[p][2], px[p][3]]) for p in row])
        if 0 in mask:
            for y in range(th):
                row = pixels[y * tw:(y + 1) * tw]
                out += code_runs([bytes([px[p][0]]) for p in row])
        return out
    out = b""
    for y in range(th):
        row = pixels[y * tw:(y + 1) * tw]
        out += code_runs([bytes([px[p][0], px[p][1], px[p][2], px[p][3]]) for p in row])
    return out


def expected(px, w, h, flags):
    out = bytearray()
    for y in range(h):
        for x in range(w):
            a, b, g, r = px[(x, y)]
            if flags & FLAG_NO_COLOUR and not flags & FLAG_COLOUR:
                r = g = b = 0
                a = a if flags & FLAG_ALPHA else 255
                out += bytes([0, 0, 0, 0])  # no tiles are read at all
                continue
            if not flags & FLAG_COLOUR:
                r = b = g
            if not flags & FLAG_ALPHA:
                a = 255
            out += bytes([min(r, a), min(g, a), min(b, a), a])
    return bytes(out)


def image(w, h, flags, nbytes, compression, tiles, px, form=b"FOR4", extra=b"", tbhd_pad=b""):
    mask = mask_of(flags)
    coding = compression & 0xFFFF
    # Items inside a FOR8 form, and the groups in it, pad to 8.
    align = 8 if form == b"FOR8" else 4
    items = []
    for (x1, y1, x2, y2) in tiles:
        data = encode_tile(px, x1, y1, x2, y2, mask, nbytes, coding if coding < 4 else 1)
        items.append(chunk(b"RGBA", struct.pack(">HHHH", x1, y1, x2, y2) + data, align))
    tbhd = struct.pack(">IIHHIHHIii", w, h, 1, 1, flags, nbytes - 1, 0, compression, 0, 0) + tbhd_pad
    body = [chunk(b"FVER", struct.pack(">I", 0x10000), align), chunk(b"TBHD", tbhd, align),
            chunk(b"FLDS", struct.pack(">4sI", b"NAME", 4) + b"abcd", align), extra,
            group(b"FOR4", b"TBMP", items, align)]
    return group(form, b"CIMG", body, align)


def grid(w, h, tw, th):
    return [(x, y, min(x + tw, w) - 1, min(y + th, h) - 1) for y in range(0, h, th) for x in range(0, w, tw)]


def main():
    out = sys.argv[1]
    cases = {}
    flag_sets = {"rgb": FLAG_COLOUR, "rgba": FLAG_COLOUR | FLAG_ALPHA, "grey": 0, "greya": FLAG_ALPHA,
                 "nocolour": FLAG_NO_COLOUR}
    w, h = 13, 9
    for coding, cname in enumerate(["none", "rle", "qrl", "qr4"]):
        for fname, flags in flag_sets.items():
            for nbytes in (1, 2):
                px = source(w, h, coding + nbytes)
                name = "%s-%s-%d" % (cname, fname, 8 * nbytes)
                cases[name] = (image(w, h, flags, nbytes, coding, grid(w, h, 8, 4), px), expected(px, w, h, flags))
    px = source(w, h, 5)
    rgba = FLAG_COLOUR | FLAG_ALPHA
    tiles = grid(w, h, 8, 4)
    cases["out-of-order"] = (image(w, h, rgba, 1, 1, list(reversed(tiles)), px), expected(px, w, h, rgba))
    mixed = [(0, 0, 5, 8), (6, 0, 12, 2), (6, 3, 12, 3), (6, 4, 12, 8)]
    cases["mixed-heights"] = (image(w, h, rgba, 1, 3, [mixed[1], mixed[0], mixed[3], mixed[2]], px),
                              expected(px, w, h, rgba))
    cases["compression-65537"] = (image(w, h, rgba, 1, 65537, tiles, px), expected(px, w, h, rgba))
    cases["long-tbhd"] = (image(w, h, rgba, 1, 0, tiles, px, tbhd_pad=b"\1" * 12), expected(px, w, h, rgba))
    cases["chunk-before-tbmp"] = (image(w, h, rgba, 1, 1, tiles, px, extra=chunk(b"ABCD", b"xyz", 4)),
                                  expected(px, w, h, rgba))
    # In a FOR8 form, inside a CAT4.
    inner = image(w, h, rgba, 1, 2, tiles, px, form=b"FOR8")
    cases["inside-cat"] = (group(b"CAT4", b"ANIM", [group(b"FOR4", b"OTHR", [chunk(b"DATA", b"1", 4)]), inner]),
                           expected(px, w, h, rgba))
    # Refused.
    cases["compression-4"] = (image(w, h, rgba, 1, 4, tiles, px), None)
    cases["form-cimg"] = (image(w, h, rgba, 1, 0, tiles, px, form=b"FORM"), None)
    cases["empty"] = (b"", None)
    cases["text"] = (b"This is a plain text file, not an image.\n", None)
    cases["tile-outside"] = (image(w, h, rgba, 1, 0, [(0, 0, 6, 8), (7, 0, 20, 8)], source(21, 9, 1)), None)
    cases["uncovered"] = (image(w, h, rgba, 1, 0, [(0, 0, 7, 8)], px), None)
    cases["overlap"] = (image(w, h, rgba, 1, 0, [(0, 0, 7, 8), (5, 0, 12, 8)], px), None)
    cases["huge-header"] = (image(w, h, rgba, 1, 0, tiles, px).replace(struct.pack(">II", w, h),
                                                                         struct.pack(">II", 60000, 60000), 1), None)
    for name, (data, pixels) in cases.items():
        with open(os.path.join(out, name + ".iff"), "wb") as f:
            f.write(data)
        if pixels is not None:
            with open(os.path.join(out, name + ".rgba"), "wb") as f:
                f.write(struct.pack(">II", w, h) + pixels)


main()
