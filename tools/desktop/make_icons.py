#!/usr/bin/env python3
"""Draws the game's icons from its own truck: content/icons/cargohaul-<size>.png.

    tools/desktop/make_icons.py build/cargohaul

The game itself photographs Truck3 in the IconStudio scene (tools/scenes/icon_studio.py), once
on black and once on white. Where the two pictures differ the truck lets the background
through, which gives each pixel's opacity, smooth edges included. The truck is cropped to a
square with a small margin and scaled down by area averaging to every size the desktop asks
for. Only the Python standard library is used.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ICONS = os.path.join(ROOT, "content", "icons")
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
RENDER = 1024
MARGIN = 0.03  # of the side, on each side

SCRIPT = """wait-frames 3
screenshot {black}
call /CameraOnBlack SceneObject.SetActive false
call /CameraOnWhite SceneObject.SetActive true
wait-frames 2
screenshot {white}
"""


# ---- PNG -----------------------------------------------------------------------------------


def read_png(path):
    """8-bit RGB or RGBA, not interlaced: (width, height, channels, bytearray of rows)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(f"{path}: expected an 8-bit RGB(A) PNG without interlacing")
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, channels, out


def write_png(path, width, height, rgba):
    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


# ---- pictures ------------------------------------------------------------------------------


def photograph(game, folder):
    black, white = os.path.join(folder, "black.png"), os.path.join(folder, "white.png")
    script = os.path.join(folder, "icon.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT.format(black=black, white=white))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", ASAN_OPTIONS="detect_leaks=0",
               XDG_STATE_HOME=os.path.join(folder, "state"))
    subprocess.run([game, "--scene", "IconStudio", "--window-size", f"{RENDER}x{RENDER}", "--data-dir",
                    os.path.join(folder, "data"), "--content-dir", os.path.join(ROOT, "content"), "--script", script],
                   check=True, env=env)
    return read_png(black), read_png(white)


def premultiplied(on_black, on_white):
    """Premultiplied RGBA floats, 0..1, from the two pictures."""
    w, h, cb, black = on_black
    w2, h2, cw, white = on_white
    if (w, h) != (w2, h2):
        raise ValueError("the two pictures differ in size")
    out = [0.0] * (w * h * 4)
    for i in range(w * h):
        b = black[i * cb:i * cb + 3]
        t = white[i * cw:i * cw + 3]
        # What shows through of the white background is what the truck does not cover.
        alpha = 1.0 - sum(max(0, t[k] - b[k]) for k in range(3)) / (3 * 255.0)
        alpha = min(1.0, max(0.0, alpha))
        for k in range(3):
            out[i * 4 + k] = min(b[k] / 255.0, alpha)
        out[i * 4 + 3] = alpha
    return w, h, out


def square_crop(w, h, pixels):
    """The truck's bounding box, made square with a margin; pixels outside the picture are clear."""
    xs, ys = [], []
    for y in range(h):
        for x in range(w):
            if pixels[(y * w + x) * 4 + 3] > 0.03:
                xs.append(x)
                ys.append(y)
    if not xs:
        raise ValueError("the truck is not in the picture")
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    side = int(max(x1 - x0, y1 - y0) / (1 - 2 * MARGIN)) + 1
    left = (x0 + x1 - side) // 2
    top = (y0 + y1 - side) // 2
    out = [0.0] * (side * side * 4)
    for y in range(side):
        sy = top + y
        if not 0 <= sy < h:
            continue
        for x in range(side):
            sx = left + x
            if 0 <= sx < w:
                out[(y * side + x) * 4:(y * side + x) * 4 + 4] = pixels[(sy * w + sx) * 4:(sy * w + sx) * 4 + 4]
    return side, out


def weights(source, target):
    """For each target sample, the (source index, share) pairs of its span."""
    scale = source / target
    spans = []
    for t in range(target):
        start, end = t * scale, (t + 1) * scale
        pairs = []
        s = int(start)
        while s < end and s < source:
            share = min(end, s + 1) - max(start, s)
            if share > 0:
                pairs.append((s, share / scale))
            s += 1
        spans.append(pairs)
    return spans


def resize(side, pixels, size):
    spans = weights(side, size)
    rows = [0.0] * (side * size * 4)  # side rows of size columns
    for y in range(side):
        base = y * side * 4
        for x, pairs in enumerate(spans):
            acc = [0.0, 0.0, 0.0, 0.0]
            for s, share in pairs:
                p = base + s * 4
                for k in range(4):
                    acc[k] += pixels[p + k] * share
            rows[(y * size + x) * 4:(y * size + x) * 4 + 4] = acc
    out = bytearray(size * size * 4)
    for y, pairs in enumerate(spans):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for s, share in pairs:
                p = (s * size + x) * 4
                for k in range(4):
                    acc[k] += rows[p + k] * share
            alpha = acc[3]
            o = (y * size + x) * 4
            if alpha > 0:
                for k in range(3):
                    out[o + k] = min(255, round(acc[k] / alpha * 255))
            out[o + 3] = min(255, round(alpha * 255))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game", help="the built cargohaul executable")
    parser.add_argument("--out", default=ICONS, help="folder for cargohaul-<size>.png (default: content/icons)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        on_black, on_white = photograph(os.path.abspath(args.game), folder)
    w, h, pixels = premultiplied(on_black, on_white)
    side, square = square_crop(w, h, pixels)
    os.makedirs(args.out, exist_ok=True)
    for size in SIZES:
        path = os.path.join(args.out, f"cargohaul-{size}.png")
        write_png(path, size, size, resize(side, square, size))
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
