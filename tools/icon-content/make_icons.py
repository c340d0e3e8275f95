#!/usr/bin/env python3
"""Writes the UI's icon set: one SVG per icon, rasterised together into one atlas.

Every icon is drawn on a 128 x 128 canvas in one style (a dark outline, a two-tone fill, a white
gloss), so counters, buttons and popups look like one game. The SVGs go to
tools/icon-content/svg/, the atlas to assets/Sprites/Icons/Atlas.png and one
assets/Sprites/Icons/<Name>.sprite.json per icon with its rectangle in the atlas.
Rasterising uses librsvg's rsvg-convert (Debian package librsvg2-bin).
Run: python3 tools/icon-content/make_icons.py   (or build the `icons` target)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, '..', '..', 'assets')
OUT = os.path.join(ASSETS, 'Sprites', 'Icons')
SVG_DIR = os.path.join(HERE, 'svg')

CELL = 256   # one icon's cell in the atlas: the 128-unit drawing at twice its size
PAD = 4      # empty pixels around each icon so filtering never bleeds a neighbour in
COLUMNS = 8

INK = '#2b2140'  # the outline colour every icon shares


def grad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            '</linearGradient>')


def star_points(cx, cy, outer, inner, n=5):
    import math
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f'{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}')
    return ' '.join(pts)


def gear_path(cx, cy, outer, inner, teeth=8):
    import math
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, r in ((-0.30, inner), (-0.18, outer), (0.18, outer), (0.30, inner)):
            pts.append(f'{cx + r * math.cos(a + da * step * 1.6):.2f},'
                       f'{cy + r * math.sin(a + da * step * 1.6):.2f}')
    return 'M' + ' L'.join(pts) + ' Z'


def stroke(w=6):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


GLOSS = 'fill="#ffffff" fill-opacity="0.45"'


def icons():
    """name -> SVG body (inside a 128 x 128 viewBox)."""
    s = stroke()
    yield 'Gem', (grad('g', '#8ff7ff', '#13a9d6') +
                  f'<path d="M34 22 H94 L116 50 L64 112 L12 50 Z" fill="url(#g)" {s}/>'
                  f'<path d="M12 50 H116 M34 22 L48 50 L64 112 L80 50 L94 22" fill="none" '
                  f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" opacity="0.55"/>'
                  f'<path d="M38 28 H60 L50 46 H24 Z" {GLOSS}/>')
    yield 'Key', (grad('k', '#ffe27a', '#e39a10') +
                  f'<path d="M58 58 L108 108 M88 88 L100 76 M98 98 L110 86" fill="none" '
                  f'stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                  f'<path d="M58 58 L108 108 M88 88 L100 76 M98 98 L110 86" fill="none" '
                  f'stroke="url(#k)" stroke-width="9" stroke-linecap="round"/>'
                  f'<circle cx="42" cy="42" r="28" fill="url(#k)" {s}/>'
                  f'<circle cx="42" cy="42" r="10" fill="{INK}"/>'
                  f'<path d="M24 36 A20 20 0 0 1 40 20" fill="none" stroke="#fff" '
                  'stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>')
    yield 'Coin', (grad('c', '#ffe27a', '#e39a10') +
                   f'<circle cx="64" cy="64" r="52" fill="url(#c)" {s}/>'
                   f'<circle cx="64" cy="64" r="36" fill="none" stroke="#b66f00" stroke-width="6"/>'
                   f'<path d="M40 44 A30 30 0 0 1 64 30" fill="none" stroke="#fff" '
                   'stroke-opacity="0.6" stroke-width="7" stroke-linecap="round"/>')
    star = star_points(64, 68, 58, 25)
    yield 'Star', (grad('s', '#fff27a', '#ffb000') +
                   f'<polygon points="{star}" fill="url(#s)" {s}/>'
                   f'<polygon points="{star_points(56, 52, 18, 8)}" {GLOSS}/>')
    yield 'Score', (grad('s', '#fff27a', '#ffb000') +
                    f'<polygon points="{star}" fill="url(#s)" {s}/>'
                    f'<polygon points="{star_points(56, 52, 18, 8)}" {GLOSS}/>')
    yield 'StarEmpty', (f'<polygon points="{star}" fill="#5d6382" {s}/>'
                        f'<polygon points="{star_points(64, 68, 40, 17)}" fill="#474c69"/>')
    yield 'Chest', (grad('cb', '#c9772c', '#8a4512') + grad('cl', '#e08f3c', '#a8561a') +
                    f'<rect x="12" y="58" width="104" height="56" rx="6" fill="url(#cb)" {s}/>'
                    f'<path d="M12 58 V44 Q12 18 64 18 Q116 18 116 44 V58 Z" fill="url(#cl)" '
                    f'{s}/>'
                    f'<path d="M30 20 V114 M98 20 V114" stroke="#f2c14e" stroke-width="10"/>'
                    f'<path d="M30 20 V114 M98 20 V114" fill="none" {stroke(3)} opacity="0.6"/>'
                    f'<rect x="50" y="48" width="28" height="32" rx="5" fill="#ffd84a" {s}/>'
                    f'<circle cx="64" cy="62" r="4" fill="{INK}"/>'
                    f'<path d="M22 40 Q30 26 56 24" fill="none" stroke="#fff" '
                    'stroke-opacity="0.45" stroke-width="6" stroke-linecap="round"/>')
    # The daily chest's two halves: the lid flies off the body when it opens.
    yield 'ChestLid', (grad('cl', '#e08f3c', '#a8561a') +
                       f'<path d="M8 112 V72 Q8 22 64 22 Q120 22 120 72 V112 Z" fill="url(#cl)" '
                       f'{s}/>'
                       f'<path d="M30 27 V112 M98 27 V112" stroke="#f2c14e" stroke-width="12"/>'
                       f'<rect x="50" y="92" width="28" height="22" rx="4" fill="#ffd84a" {s}/>'
                       f'<path d="M22 64 Q30 36 58 30" fill="none" stroke="#fff" '
                       'stroke-opacity="0.45" stroke-width="7" stroke-linecap="round"/>')
    yield 'ChestBody', (grad('cb', '#c9772c', '#8a4512') +
                        f'<rect x="8" y="14" width="112" height="100" rx="8" fill="url(#cb)" {s}/>'
                        f'<path d="M30 14 V114 M98 14 V114" stroke="#f2c14e" stroke-width="12"/>'
                        f'<path d="M8 40 H120" stroke="{INK}" stroke-width="4" opacity="0.5"/>'
                        f'<rect x="48" y="10" width="32" height="40" rx="6" fill="#ffd84a" {s}/>'
                        f'<path d="M64 24 V36" stroke="{INK}" stroke-width="6" '
                        'stroke-linecap="round"/>')
    yield 'Gear', (grad('ge', '#f4f6ff', '#aeb6d6') +
                   f'<path d="{gear_path(64, 64, 56, 42)}" fill="url(#ge)" {s}/>'
                   f'<circle cx="64" cy="64" r="17" fill="#3d4670" {s}/>')
    yield 'Lock', (grad('lo', '#ffe27a', '#e39a10') +
                   f'<path d="M38 58 V40 A26 26 0 0 1 90 40 V58" fill="none" stroke="{INK}" '
                   'stroke-width="20"/>'
                   f'<path d="M38 58 V40 A26 26 0 0 1 90 40 V58" fill="none" stroke="#c7cde6" '
                   'stroke-width="9"/>'
                   f'<rect x="22" y="56" width="84" height="60" rx="10" fill="url(#lo)" {s}/>'
                   f'<path d="M64 76 V94" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>')
    yield 'Video', (grad('v', '#ff8a7a', '#e0303a') +
                    f'<rect x="10" y="30" width="82" height="68" rx="14" fill="url(#v)" {s}/>'
                    f'<path d="M92 56 L120 38 V90 L92 72 Z" fill="url(#v)" {s}/>'
                    f'<path d="M40 46 L66 64 L40 82 Z" fill="#fff" {stroke(4)}/>')
    yield 'Back', (grad('b', '#f4f6ff', '#aeb6d6') +
                   f'<path d="M56 18 L12 64 L56 110 V82 H116 V46 H56 Z" fill="url(#b)" {s}/>')
    yield 'Arrow', (grad('a', '#fff27a', '#ffb000') +
                    f'<path d="M44 10 H84 V70 H112 L64 120 L16 70 H44 Z" fill="url(#a)" {s}/>'
                    f'<path d="M52 18 H62 V66 H52 Z" {GLOSS}/>')
    yield 'Map', (grad('m', '#fff1c4', '#e6c98a') +
                  f'<path d="M10 26 L44 14 L84 28 L118 16 V102 L84 114 L44 100 L10 112 Z" '
                  f'fill="url(#m)" {s}/>'
                  f'<path d="M44 14 V100 M84 28 V114" stroke="{INK}" stroke-width="3" '
                  'opacity="0.5"/>'
                  '<path d="M24 84 Q44 60 62 74 T100 44" fill="none" stroke="#e0303a" '
                  'stroke-width="5" stroke-dasharray="8 7" stroke-linecap="round"/>'
                  '<path d="M94 34 L108 48 M108 34 L94 48" stroke="#e0303a" stroke-width="6" '
                  'stroke-linecap="round"/>')
    yield 'Land', (grad('sea', '#7fe3ff', '#1f8fd0') + grad('isl', '#9cf06a', '#3aa83a') +
                   f'<ellipse cx="64" cy="88" rx="58" ry="30" fill="url(#sea)" {s}/>'
                   f'<path d="M22 92 Q40 64 64 66 Q92 64 106 92 Q64 104 22 92 Z" '
                   f'fill="url(#isl)" {s}/>'
                   f'<path d="M62 72 Q58 44 66 24" fill="none" stroke="{INK}" stroke-width="10" '
                   'stroke-linecap="round"/>'
                   '<path d="M62 72 Q58 44 66 24" fill="none" stroke="#a8672c" stroke-width="5" '
                   'stroke-linecap="round"/>'
                   f'<path d="M66 24 Q44 14 30 30 Q48 24 66 26 Q84 10 102 24 Q84 24 66 28 '
                   f'Q60 40 44 48 Q58 30 66 26 Z" fill="#3aa83a" {stroke(4)}/>')
    yield 'Shop', (grad('sh', '#ffd0a8', '#ff7a2a') +
                   f'<path d="M20 44 H108 L100 114 H28 Z" fill="url(#sh)" {s}/>'
                   f'<path d="M44 52 V38 A20 20 0 0 1 84 38 V52" fill="none" {s}/>'
                   f'<circle cx="44" cy="56" r="5" fill="{INK}"/>'
                   f'<circle cx="84" cy="56" r="5" fill="{INK}"/>'
                   f'<path d="M30 54 L34 102" stroke="#fff" stroke-opacity="0.5" '
                   'stroke-width="7" stroke-linecap="round"/>')
    yield 'Music', (grad('mu', '#d9b8ff', '#8a4fe0') +
                    f'<path d="M46 94 V26 L108 14 V82" fill="none" stroke="{INK}" '
                    'stroke-width="16" stroke-linejoin="round"/>'
                    '<path d="M46 94 V26 L108 14 V82" fill="none" stroke="url(#mu)" '
                    'stroke-width="7" stroke-linejoin="round"/>'
                    f'<ellipse cx="32" cy="96" rx="20" ry="16" fill="url(#mu)" {s}/>'
                    f'<ellipse cx="94" cy="84" rx="20" ry="16" fill="url(#mu)" {s}/>')
    yield 'Sound', (grad('so', '#f4f6ff', '#aeb6d6') +
                    f'<path d="M14 48 H38 L70 20 V108 L38 80 H14 Z" fill="url(#so)" {s}/>'
                    f'<path d="M84 46 Q96 64 84 82 M98 32 Q120 64 98 96" fill="none" '
                    f'stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                    '<path d="M84 46 Q96 64 84 82 M98 32 Q120 64 98 96" fill="none" '
                    'stroke="#e2e6f8" stroke-width="6" stroke-linecap="round"/>')
    yield 'Vibration', (grad('vi', '#a8ffcf', '#1fbf6a') +
                        f'<rect x="38" y="12" width="52" height="104" rx="10" fill="url(#vi)" '
                        f'{s}/>'
                        f'<rect x="46" y="24" width="36" height="70" rx="4" fill="#2f3a66"/>'
                        f'<circle cx="64" cy="104" r="5" fill="{INK}"/>'
                        f'<path d="M24 40 L14 52 L24 64 L14 76 L24 88 M104 40 L114 52 L104 64 '
                        f'L114 76 L104 88" fill="none" {stroke(7)}/>')
    yield 'Trophy', (grad('t', '#fff27a', '#f0a000') +
                     f'<path d="M34 22 Q12 22 14 42 Q16 62 44 66 M94 22 Q116 22 114 42 '
                     f'Q112 62 84 66" fill="none" stroke="{INK}" stroke-width="16"/>'
                     '<path d="M34 22 Q12 22 14 42 Q16 62 44 66 M94 22 Q116 22 114 42 '
                     'Q112 62 84 66" fill="none" stroke="url(#t)" stroke-width="7"/>'
                     f'<path d="M30 14 H98 V44 Q98 80 64 82 Q30 80 30 44 Z" fill="url(#t)" {s}/>'
                     f'<path d="M56 80 H72 V96 H56 Z" fill="url(#t)" {s}/>'
                     f'<rect x="34" y="96" width="60" height="20" rx="4" fill="#8a4512" {s}/>'
                     f'<path d="M42 22 V44 Q42 62 54 70" fill="none" stroke="#fff" '
                     'stroke-opacity="0.55" stroke-width="7" stroke-linecap="round"/>')
    yield 'Hand', (grad('h', '#ffe6cc', '#f2b48a') +
                   f'<path d="M46 70 V22 A9 9 0 0 1 64 22 V58 V50 A9 9 0 0 1 82 50 V60 '
                   f'A9 9 0 0 1 100 62 V66 A9 9 0 0 1 116 70 V94 Q116 120 88 120 H66 '
                   f'Q52 120 40 106 L18 80 A9 9 0 0 1 32 68 Z" fill="url(#h)" {s}/>'
                   f'<path d="M64 58 V72 M82 60 V74 M100 66 V78" fill="none" {stroke(4)} '
                   'opacity="0.6"/>')
    yield 'Check', (grad('ck', '#a8ffcf', '#1fbf6a') +
                    f'<circle cx="64" cy="64" r="54" fill="url(#ck)" {s}/>'
                    '<path d="M36 66 L56 86 L94 44" fill="none" stroke="#fff" stroke-width="14" '
                    'stroke-linecap="round" stroke-linejoin="round"/>')
    yield 'Close', (grad('cl', '#ff8a7a', '#e0303a') +
                    f'<circle cx="64" cy="64" r="54" fill="url(#cl)" {s}/>'
                    '<path d="M44 44 L84 84 M84 44 L44 84" fill="none" stroke="#fff" '
                    'stroke-width="14" stroke-linecap="round"/>')
    yield 'Heart', (grad('he', '#ff9ab8', '#e0306a') +
                    f'<path d="M64 112 Q14 76 14 44 A26 26 0 0 1 64 32 A26 26 0 0 1 114 44 '
                    f'Q114 76 64 112 Z" fill="url(#he)" {s}/>'
                    f'<path d="M28 44 A12 12 0 0 1 44 30" fill="none" stroke="#fff" '
                    'stroke-opacity="0.6" stroke-width="7" stroke-linecap="round"/>')
    # No connection: the signal's arcs greyed out under a red "no" badge.
    arcs = 'M18 56 Q64 14 110 56 M34 74 Q64 46 94 74 M50 92 Q64 80 78 92'
    yield 'Offline', (grad('of', '#ff8a7a', '#e0303a') +
                      f'<path d="{arcs}" fill="none" stroke="{INK}" stroke-width="18" '
                      'stroke-linecap="round"/>'
                      f'<path d="{arcs}" fill="none" stroke="#c7cde6" stroke-width="8" '
                      'stroke-linecap="round"/>'
                      f'<circle cx="64" cy="108" r="10" fill="#c7cde6" {stroke(5)}/>'
                      f'<circle cx="98" cy="96" r="26" fill="url(#of)" {s}/>'
                      '<path d="M98 82 V98" stroke="#fff" stroke-width="8" '
                      'stroke-linecap="round"/>'
                      '<circle cx="98" cy="109" r="4.5" fill="#fff"/>')
    # A soft round glow behind rewards and celebrations.
    yield 'Glow', ('<radialGradient id="gl"><stop offset="0" stop-color="#fff6c0" '
                   'stop-opacity="1"/><stop offset="0.45" stop-color="#ffd84a" '
                   'stop-opacity="0.55"/><stop offset="1" stop-color="#ffd84a" '
                   'stop-opacity="0"/></radialGradient>'
                   '<circle cx="64" cy="64" r="64" fill="url(#gl)"/>')
    yield 'Spark', ('<radialGradient id="sp"><stop offset="0" stop-color="#ffffff"/>'
                    '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
                    '<circle cx="64" cy="64" r="30" fill="url(#sp)"/>'
                    f'<polygon points="{star_points(64, 64, 62, 10, 4)}" fill="#ffffff"/>')


def icon_svg(body, prefix=''):
    # Ids are prefixed so gradients of different icons never collide inside the atlas.
    if prefix:
        for gid in ('g', 'k', 'c', 's', 'cb', 'cl', 'ge', 'lo', 'v', 'b', 'a', 'm', 'sea', 'isl',
                    'sh', 'mu', 'so', 'vi', 't', 'h', 'ck', 'he', 'gl', 'sp', 'of'):
            body = body.replace(f'id="{gid}"', f'id="{prefix}{gid}"')
            body = body.replace(f'url(#{gid})', f'url(#{prefix}{gid})')
    return body


def main():
    if not shutil.which('rsvg-convert'):
        sys.exit('rsvg-convert not found: install the Debian package librsvg2-bin')
    items = list(icons())
    rows = (len(items) + COLUMNS - 1) // COLUMNS
    step = CELL + 2 * PAD
    width, height = COLUMNS * step, rows * step
    os.makedirs(SVG_DIR, exist_ok=True)
    os.makedirs(OUT, exist_ok=True)
    parts = []
    for i, (name, body) in enumerate(items):
        with open(os.path.join(SVG_DIR, name + '.svg'), 'w', encoding='utf-8') as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
                    f'viewBox="0 0 128 128">{icon_svg(body)}</svg>\n')
        x, y = (i % COLUMNS) * step + PAD, (i // COLUMNS) * step + PAD
        parts.append(f'<svg x="{x}" y="{y}" width="{CELL}" height="{CELL}" '
                     f'viewBox="0 0 128 128">{icon_svg(body, name + "_")}</svg>')
        sprite = {'image': 'Sprites/Icons/Atlas', 'rect': [x, y, CELL, CELL]}
        with open(os.path.join(OUT, name + '.sprite.json'), 'w', encoding='utf-8') as f:
            json.dump(sprite, f)
            f.write('\n')
        old = os.path.join(OUT, name + '.png')
        if os.path.exists(old):
            os.remove(old)  # the atlas cut replaces the single picture
    atlas = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
             + ''.join(parts) + '</svg>\n')
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'atlas.svg')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(atlas)
        subprocess.run(['rsvg-convert', '-w', str(width), '-h', str(height), '-o',
                        os.path.join(OUT, 'Atlas.png'), src], check=True)
    print(f'{len(items)} icons written to', os.path.abspath(OUT))


if __name__ == '__main__':
    main()
