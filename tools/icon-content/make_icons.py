#!/usr/bin/env python3
"""Writes the currency icons (gem, key, coin, score star) that counters and flying icons use.

Output: assets/Sprites/Icons/<Name>.png, 64 x 64 RGBA, drawn with 4 x 4 supersampling so the
edges stay soft when the UI scales them. Only the standard library is used.
Run: python3 tools/icon-content/make_icons.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
SIZE = 64
SS = 4


def write_png(path, pixels):
    raw = b''.join(b'\x00' + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def render(shade):
    """shade(x, y) -> (r, g, b, a) or None, x and y in [-1, 1] with y up."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / SIZE) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / SS) / SIZE) * 2
                    c = shade(x, y)
                    if c:
                        a = c[3]
                        for i in range(3):
                            acc[i] += c[i] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += [round(255 * min(1, max(0, v))) for v in rgb] + [round(255 * a)]
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def gem(x, y):
    # A cut stone: a flat table on top, a pointed pavilion below.
    top, girdle, bottom = 0.55, 0.2, -0.85
    if y > top or y < bottom:
        return None
    if y >= girdle:
        half = 0.5 + 0.4 * (top - y) / (top - girdle)
    else:
        half = 0.9 * (y - bottom) / (girdle - bottom)
    if abs(x) > half:
        return None
    light, deep = (0.55, 1.0, 0.85), (0.05, 0.55, 0.45)
    if y >= girdle:
        c = mix(light, (0.3, 0.9, 0.75), abs(x) / max(half, 1e-6))
    else:
        c = mix(deep, (0.2, 0.8, 0.65), 1 - abs(x) / max(half, 1e-6) if x < 0 else 0.3)
    if abs(y - girdle) < 0.035:
        c = (0.85, 1.0, 0.95)
    return c + (1.0,)


def key(x, y):
    gold, dark = (1.0, 0.82, 0.25), (0.75, 0.5, 0.08)
    # ring at the top left, shaft down to the right, two teeth
    cx, cy = -0.35, 0.35
    d = math.hypot(x - cx, y - cy)
    if 0.22 <= d <= 0.45:
        return mix(gold, dark, (d - 0.22) / 0.23 * 0.6) + (1.0,)
    # shaft along the diagonal from the ring to the bottom right
    u = ((x - cx) + -(y - cy)) / math.sqrt(2)
    v = ((x - cx) + (y - cy)) / math.sqrt(2)
    if 0.4 <= u <= 1.25 and abs(v) <= 0.09:
        return mix(gold, dark, abs(v) / 0.09 * 0.5) + (1.0,)
    for t0 in (0.9, 1.1):
        if t0 <= u <= t0 + 0.12 and -0.3 <= v <= 0:
            return dark + (1.0,)
    return None


def coin(x, y):
    d = math.hypot(x, y)
    if d > 0.85:
        return None
    c = mix((1.0, 0.85, 0.3), (0.8, 0.55, 0.1), d / 0.85)
    if 0.6 < d < 0.68:
        c = (0.7, 0.48, 0.08)
    return c + (1.0,)


def star(x, y):
    ang = math.atan2(y, x) - math.pi / 2
    d = math.hypot(x, y)
    k = (math.cos(5 * ang) + 1) / 2
    r = 0.42 + 0.46 * k ** 2
    if d > r:
        return None
    return mix((1.0, 0.95, 0.5), (1.0, 0.7, 0.15), d / 0.9) + (1.0,)


def main():
    for name, shade in (('Gem', gem), ('Key', key), ('Coin', coin), ('Score', star)):
        write_png(os.path.join(ROOT, 'Sprites', 'Icons', name + '.png'), render(shade))
    print('icons written to', os.path.join(os.path.abspath(ROOT), 'Sprites', 'Icons'))


if __name__ == '__main__':
    main()
