#!/usr/bin/env python3
"""Reads and writes QVM files with zlib and struct alone.
  qvm_tool.py read FILE     prints the file as JSON: header, records, the
                            composite offset check and the composite's pixels
  qvm_tool.py write DIR     writes v1.qvm, v2.qvm, v3.qvm (and damaged files)"""
import json
import struct
import sys
import zlib


def utf(b, at):
    (n,) = struct.unpack_from(">h", b, at)
    return b[at + 2:at + 2 + n].decode("utf-8"), at + 2 + n


def read(path):
    data = zlib.decompress(open(path, "rb").read())
    version, _, w, h, count = struct.unpack_from(">hhiih", data, 0)
    at = 14
    offset = None
    if version >= 3:
        (offset,) = struct.unpack_from(">I", data, at)
        at += 4
    records = []
    for _ in range(count):
        (length,) = struct.unpack_from(">I", data, at)
        at += 4
        start = at
        name, p = utf(data, at)
        kind, x, y, lw, lh, opacity, visible, blend = struct.unpack_from(">biiiiBBB", data, p)
        p += 20
        locked = None
        if version >= 2:
            locked = data[p]
            p += 1
        (n,) = struct.unpack_from(">I", data, p)
        p += 4
        pixels = list(struct.unpack_from(">%dI" % (n // 4), data, p))
        p += n
        (skip,) = struct.unpack_from(">I", data, p)
        records.append(dict(name=name, kind=kind, x=x, y=y, w=lw, h=lh, opacity=opacity, visible=visible,
                            blend=blend, locked=locked, bytes=n, pixels=pixels[:64],
                            tail=list(data[p:p + 7])))
        at = start + length
    comp = list(struct.unpack_from(">%dI" % (w * h), data, offset)) if offset is not None else []
    print(json.dumps(dict(version=version, w=w, h=h, count=count, offset=offset, end_of_records=at,
                          total=len(data), records=records, composite=comp)))


def record(version, name, x, y, w, h, opacity, visible, blend, locked, argb):
    b = name.encode("utf-8")
    r = struct.pack(">h", len(b)) + b + struct.pack(">biiiiBBB", 0, x, y, w, h, opacity, visible, blend)
    if version >= 2:
        r += bytes([locked])
    px = b"".join(struct.pack(">I", p) for p in argb)
    r += struct.pack(">I", len(px)) + px
    # A skipped block, one style block and a text resource, all without effect.
    r += struct.pack(">I", 3) + b"abc"
    r += bytes([1]) + struct.pack(">I", 2) + b"\x05\x00"
    text = bytes([101]) + b"\x00\x02hi\x00\x00" + struct.pack(">hIbhh", 1, 2, 3, 4, 5) + b"\x01\x00\x01"
    r += struct.pack(">h", 1) + struct.pack(">I", len(text)) + text
    return r + b"extra"  # data past what the record holds is skipped


def document(version, w=4, h=3):
    layers = [("Bottom", 0, 0, 2, 2, 100, 1, 0, 0, [0xFF102030, 0x80404040, 0x00000000, 0xFFFFFFFF]),
              ("Überzug", 1, 1, 1, 1, 55, 0, 10, 1, [0x40FF0000]),
              ("Empty", 0, 0, 0, 0, 30, 1, 12, 1, [])]
    head = struct.pack(">hhiih", version, 0, w, h, len(layers))
    body = b""
    for layer in layers:
        r = record(version, *layer)
        body += struct.pack(">I", len(r)) + r
    if version >= 3:
        offset = len(head) + 4 + len(body)
        comp = b"".join(struct.pack(">I", 0xFF000000 | i * 0x010203) for i in range(w * h))
        return head + struct.pack(">I", offset) + body + comp
    return head + body


def write(folder):
    for v in (1, 2, 3):
        open("%s/v%d.qvm" % (folder, v), "wb").write(zlib.compress(document(v)))
    d = zlib.compress(document(3))
    open(folder + "/truncated.qvm", "wb").write(zlib.compress(document(3)[:60]))
    open(folder + "/notzlib.qvm", "wb").write(b"This is not a zlib stream at all" * 4)
    bad = document(3).replace(struct.pack(">I", 16), struct.pack(">I", 12), 1)
    open(folder + "/badcount.qvm", "wb").write(zlib.compress(bad))
    bomb = struct.pack(">hhiih", 3, 0, 4, 3, 1) + b"\0" * (200 * 1024 * 1024)
    open(folder + "/bomb.qvm", "wb").write(zlib.compress(bomb, 9))
    del d


if sys.argv[1] == "read":
    read(sys.argv[2])
else:
    write(sys.argv[2])
