#!/usr/bin/env python3
"""Draws the application icon at every size the packaging needs.

The picture: a rounded teal square holding a white card with three roster lines.
Writes desktop-icons/{32x32.png,128x128.png,128x128@2x.png,icon.png,icon.ico} and
the raw 16x16 RGBA window icon desktop-icons/icon-16.rgba, which is the very image
stored as the 16-pixel entry of icon.ico.
"""
import struct
import sys
import zlib
from pathlib import Path

SS = 4  # supersampling per axis


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shade(u, v):
    """Colour (r, g, b, a) at unit coordinates u, v in [0, 1)."""
    if not inside_round_rect(u, v, 0.04, 0.04, 0.96, 0.96, 0.2):
        return (0, 0, 0, 0)
    t = (u + v) / 2
    bg = (int(20 + 30 * t), int(140 - 40 * t), int(150 - 20 * t), 255)
    if inside_round_rect(u, v, 0.22, 0.2, 0.78, 0.8, 0.06):
        for row, length in ((0.33, 0.44), (0.5, 0.36), (0.67, 0.4)):
            if abs(v - row) < 0.045 and 0.3 <= u <= 0.3 + length:
                return bg
        return (250, 250, 245, 255)
    return bg


def render(size):
    px = bytearray()
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = shade((x + (sx + 0.5) / SS) / size, (y + (sy + 0.5) / SS) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if acc[3]:
                px += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)))
            else:
                px += bytes(4)
    return bytes(px)


def png(size, rgba):
    raw = b"".join(b"\x00" + rgba[y * size * 4:(y + 1) * size * 4] for y in range(size))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp_entry(size, rgba):
    """A 32-bit icon bitmap: header, BGRA rows bottom-up, then an all-zero AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):
        row = bytearray()
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_stride = ((size + 31) // 32) * 4
    return header + b"".join(rows) + bytes(mask_stride * size)


def ico(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries.append(struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset))
        blobs.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    cache = {s: render(s) for s in (16, 24, 32, 48, 64, 128, 256, 512)}
    (out / "32x32.png").write_bytes(png(32, cache[32]))
    (out / "128x128.png").write_bytes(png(128, cache[128]))
    (out / "128x128@2x.png").write_bytes(png(256, cache[256]))
    (out / "icon.png").write_bytes(png(512, cache[512]))
    images = [(s, bmp_entry(s, cache[s])) for s in (16, 24, 32, 48, 64, 128)]
    images.append((256, png(256, cache[256])))
    (out / "icon.ico").write_bytes(ico(images))
    (out / "icon-16.rgba").write_bytes(cache[16])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "desktop-icons")
