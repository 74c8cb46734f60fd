#!/usr/bin/env python3
"""check_release.py REPORT SCREENSHOT: the release run's report shows no heap
allocation per play frame over at least 1,000 counted frames, and its offscreen
screenshot shows a picture (many colours, none covering nearly all of it)."""
import json
import struct
import sys
import zlib
from collections import Counter


def fail(message):
    print(f"check_release: {message}")
    sys.exit(1)


def check_report(path):
    with open(path) as file:
        report = json.load(file)
    counted = report.get("play_frames_counted") or 0
    allocs = report.get("heap_allocs_per_play_frame")
    if counted < 1000:
        fail(f"{path}: only {counted} play frames counted, wanted at least 1000")
    if allocs != 0:
        fail(f"{path}: {allocs} heap allocations per play frame, wanted 0")
    print(f"check_release: 0 allocations per play frame over {counted} frames")


def pixels(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        fail(f"{path}: only 8-bit RGB or RGBA without interlace is read here")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return [row[x:x + 3] for row in rows for x in range(0, stride, channels)]


def check_screenshot(path):
    colours = Counter(pixels(path))
    total = sum(colours.values())
    common, count = colours.most_common(1)[0]
    if len(colours) < 50 or count > 0.9 * total:
        fail(f"{path} looks blank: {len(colours)} colours, {100 * count // total}% of it one colour")
    print(f"check_release: {path} shows {len(colours)} colours")


check_report(sys.argv[1])
check_screenshot(sys.argv[2])
