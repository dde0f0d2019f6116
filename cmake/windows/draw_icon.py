#!/usr/bin/env python3
"""Draws the programs' icon, the project's own, and writes it as a Windows
.ico file: a violet tile with an amber ring casting its shadow over a green
ledge, at the sizes Windows shows (16 to 256 pixels), each a 32-bit PNG.

Usage: draw_icon.py <file.ico>
"""
import math
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)


def round_box(px, py, cx, cy, half_w, half_h, radius):
    """Signed distance from (px, py) to a rounded rectangle (negative inside)."""
    qx = abs(px - cx) - half_w + radius
    qy = abs(py - cy) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def ring(px, py, cx, cy, radius, half_width):
    return abs(math.hypot(px - cx, py - cy) - radius) - half_width


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(dst, rgb, alpha):
    """Premultiplied `dst` (r, g, b, a) under a layer of colour `rgb` and coverage `alpha`."""
    r, g, b, a = dst
    keep = 1.0 - alpha
    return (rgb[0] * alpha + r * keep, rgb[1] * alpha + g * keep, rgb[2] * alpha + b * keep, alpha + a * keep)


def pixel(x, y, size):
    # Centre of the pixel in units of the icon's side; a pixel's coverage of
    # a shape comes from its distance to the edge, one pixel of blur wide.
    px, py = (x + 0.5) / size, (y + 0.5) / size
    pixel_size = 1.0 / size

    def cover(distance):
        return min(max(0.5 - distance / pixel_size, 0.0), 1.0)

    colour = (0.0, 0.0, 0.0, 0.0)
    tile = cover(round_box(px, py, 0.5, 0.5, 0.47, 0.47, 0.2))
    colour = over(colour, mix((0.34, 0.22, 0.62), (0.13, 0.08, 0.29), py), tile)
    ledge = cover(round_box(px, py, 0.5, 0.8, 0.3, 0.055, 0.05)) * tile
    colour = over(colour, mix((0.49, 0.86, 0.36), (0.22, 0.58, 0.22), (py - 0.745) / 0.11), ledge)
    shadow = cover(ring(px, py, 0.54, 0.47, 0.235, 0.085)) * tile
    colour = over(colour, (0.05, 0.02, 0.12), 0.45 * shadow)
    amber = cover(ring(px, py, 0.48, 0.41, 0.235, 0.085))
    colour = over(colour, mix((1.0, 0.82, 0.38), (0.95, 0.5, 0.12), (py - 0.09) / 0.64), amber)
    r, g, b, a = colour
    if a <= 0.0:
        return b"\0\0\0\0"
    return bytes(min(255, round(c / a * 255)) for c in (r, g, b)) + bytes((round(a * 255),))


def png(size):
    rows = b"".join(b"\0" + b"".join(pixel(x, y, size) for x in range(size)) for y in range(size))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1], file=sys.stdout if len(sys.argv) == 2 else sys.stderr)
        sys.exit(0 if len(sys.argv) == 2 else 2)
    images = [png(size) for size in SIZES]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as file:
        file.write(out + b"".join(images))


if __name__ == "__main__":
    main()
