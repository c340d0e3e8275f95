#!/usr/bin/env python3
"""Writes the on-screen game-pad, assets/Lumora/GamePad.prefab.json (1080x1920 reference): its own
overlay canvas with eight round buttons in two rows, a steering wheel under them and a joystick in
each bottom corner (the right one square and shown only while touched), and the white disc and
ring sprites they are tinted from, assets/Sprites/Controls/{Disc,Ring}.png (128 x 128, 4 x 4
supersampled edges). Only the standard library is used. Run from anywhere; the output is
committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import image, node, rect, ref, text, write_png, writer  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

CLEAR = [1, 1, 1, 0]
GREY = [0.4, 0.42, 0.48, 0.9]
BASE = [0.1, 0.12, 0.2, 0.45]
STICK = [0.92, 0.94, 1.0, 0.85]
WHEEL = [0.16, 0.18, 0.26, 0.85]
SPOKE = [0.9, 0.75, 0.3, 1]

# (type id, label, colour), in the order of the button types.
BUTTONS = [
    (0, 'JUMP', [0.3, 0.75, 0.35, 1]),
    (1, 'FIRE', [0.85, 0.3, 0.25, 1]),
    (2, 'GAS', [0.25, 0.55, 0.9, 1]),
    (3, 'BOOST', [0.95, 0.6, 0.2, 1]),
    (4, 'BRAKE', [0.6, 0.3, 0.7, 1]),
    (5, 'LEFT', [0.3, 0.7, 0.75, 1]),
    (6, 'RIGHT', [0.3, 0.7, 0.75, 1]),
    (7, 'HORN', [0.85, 0.8, 0.3, 1]),
]
BUTTON_SIZE = 190
ROW_Y = [1060, 820]  # bottom-anchored centres of the two rows
COLUMN_X = [-360, -120, 120, 360]


DISC = 'Sprites/Controls/Disc'
RING = 'Sprites/Controls/Ring'
SPRITE_SIZE = 128
SS = 4


def white_png(path, size, alpha):
    """A white RGBA image whose alpha is alpha(x, y) in [0, 1] for pixel centres in [-1, 1]."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            cover = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / SS) / size) * 2 - 1
                    cover += alpha(x, y)
            row += bytes([255, 255, 255, round(255 * cover / (SS * SS))])
        rows.append(row)
    write_png(path, size, size, rows)


def sprites():
    def disc(x, y):
        return 1.0 if math.hypot(x, y) <= 0.98 else 0.0

    def ring(x, y):
        return 1.0 if 0.78 <= math.hypot(x, y) <= 0.98 else 0.0
    white_png(os.path.join(ROOT, DISC + '.png'), SPRITE_SIZE, disc)
    white_png(os.path.join(ROOT, RING + '.png'), SPRITE_SIZE, ring)


def lighter(colour):
    return [min(1, c * 0.5 + 0.5) for c in colour[:3]] + [1]


def fill():
    return rect((0, 0), (1, 1))


def button(type_id, label, colour, pos):
    name = 'Button_' + label.capitalize()
    layers = [
        node('Normal', [fill(), image(colour, False, sprite=DISC)]),
        node('Disabled', [fill(), image(GREY, False, sprite=DISC)], active=False),
        node('Pressed', [fill(), image(lighter(colour), False, sprite=DISC)], active=False),
        node('Label', [fill(), text(label, 44)]),
    ]
    return node(name, [
        rect((0.5, 0), (0.5, 0), (BUTTON_SIZE, BUTTON_SIZE), pos),
        image(CLEAR),  # the touch area
        {'type': 'InputScreenButton', 'fields': {
            'type': type_id,
            'normalImage': ref(name + '/Normal'),
            'disabledImage': ref(name + '/Disabled'),
            'pressImage': ref(name + '/Pressed')}},
    ], layers)


def joystick(name, hand, corner, shape, hide):
    pivot = (corner, 0)
    return node(name, [
        rect((corner, 0), (corner, 0), (360, 600), (0, 0), pivot),
        image(CLEAR),
        {'type': 'InputScreenJoystick', 'fields': {
            'hand': hand, 'MovementRange': 80, 'shape': shape, 'HideOnRelease': hide,
            'MoveBase': True, 'SnapsToFinger': True, 'persistent': False, 'JoystickMoveAxis': 3,
            'JoystickBase': ref(name + '/Base', 'Image'),
            'Stick': ref(name + '/Stick', 'Image')}},
    ], [
        # Base and stick are siblings: the base slides without dragging the stick along.
        node('Base', [rect((0.5, 0.5), (0.5, 0.5), (240, 240), (0, -40)),
                      image(BASE, False, **({'sprite': DISC} if shape == 0 else {}))]),
        node('Stick', [rect((0.5, 0.5), (0.5, 0.5), (120, 120), (0, -40)),
                       image(STICK, False, sprite=DISC)]),
    ])


def wheel():
    return node('Steering', [
        rect((0.5, 0), (0.5, 0), (340, 340), (0, 330)),
        image(WHEEL, sprite=RING),
        {'type': 'InputScreenSteering', 'fields': {
            'steeringTransform': ref('Steering', 'RectTransform'),
            'steeringSpeed': 10, 'maxSteeringAngle': 70}},
    ], [
        # The spoke shows the wheel turning.
        node('Spoke', [rect((0.5, 0.5), (0.5, 0.5), (36, 290)), image(SPOKE, False)]),
        node('Hub', [rect((0.5, 0.5), (0.5, 0.5), (110, 110)), image(WHEEL, False, sprite=DISC)]),
    ])


def gamepad():
    buttons = []
    for i, (type_id, label, colour) in enumerate(BUTTONS):
        buttons.append(button(type_id, label, colour, (COLUMN_X[i % 4], ROW_Y[i // 4])))
    return {
        'name': 'GamePad',
        'components': [
            fill(),
            {'type': 'Canvas', 'fields': {'renderMode': 0, 'sortingOrder': 100}},
            {'type': 'CanvasScaler', 'fields': {
                'uiScaleMode': 1, 'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0}},
        ],
        'children': buttons + [wheel(), joystick('JoystickLeft', 0, 0, 0, False),
                               joystick('JoystickRight', 1, 1, 1, True)],
    }


def main():
    sprites()
    writer(ROOT)('Lumora/GamePad.prefab.json', gamepad())


if __name__ == '__main__':
    main()
