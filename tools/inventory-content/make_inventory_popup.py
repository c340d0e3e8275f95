#!/usr/bin/env python3
"""Writes the inventory reward popup, assets/States/Popup_InventoryReward.prefab.json (1080x1920
reference): a dimmed backdrop, a panel with a title, a lit stage where the offered hero's model
stands, a big "take with an ad" button and a small "no, thanks" under it. Run from anywhere; the
output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    WHITE, image, node, press_feedback, rect, show_hide, sparkle, text, writer)
from content_ui import centre as centred  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

PANEL = [0.16, 0.2, 0.32, 0.96]
STAGE = [0.26, 0.32, 0.5, 1]
GREEN = [0.3, 0.75, 0.35, 1]
GREY = [0.36, 0.38, 0.46, 1]
GOLD = [1.0, 0.82, 0.25, 1]

# Preset ids of Configs/UiShowHideConfig.
FADE_IN, FADE_OUT, POP, POP_OUT = 6, 7, 5, 8


def button(name, label, size, pos, colour, font, icon=None):
    children = [node('Label', [rect((0, 0), (1, 1)), text(label, font)])]
    if icon:
        children.insert(0, node('AdIcon', [rect((0, 0.5), (0, 0.5), (100, 100), (30, 0), (0, 0.5)),
                                           {'type': 'Image', 'fields': {
                                               'color': WHITE, 'raycastTarget': False,
                                               'sprite': 'Sprites/Icons/' + icon,
                                               'preserveAspect': True}}]))
    return node(name, [centred(size, pos), image(colour), {'type': 'Button'},
                       {'type': 'UiButtonSound'}], children)


def popup():
    panel = node('Panel', [centred((900, 1280), (0, 0)), image(PANEL, False),
                           show_hide(POP, POP_OUT)], [
        node('Title', [centred((820, 130), (0, 520)), text('NEW HERO!', 80, GOLD)]),
        node('Hint', [centred((820, 80), (0, 430)), text('Your wins filled the inventory', 42)]),
        node('Stage', [centred((640, 640), (0, 60)), image(STAGE, False)], [
            node('Glow', [centred((520, 520), (0, 0)), image([1, 1, 1, 0.12], False)]),
            # The picture of the hero's model, filmed in a booth away from the world and grown
            # in when the popup shows.
            node('HeroStage', [centred((600, 600), (0, 0)),
                               {'type': 'RawImage', 'fields': {'raycastTarget': False}}]),
        ]),
        sparkle(button('WatchAd', 'TAKE IT', (640, 180), (0, -390), GREEN, 64, icon='Video')),
        button('LoseIt', 'no, thanks', (360, 100), (0, -550), GREY, 44),
    ])
    return {
        'name': 'Popup_InventoryReward',
        'components': [rect((0, 0), (1, 1)), image([0.02, 0.03, 0.08, 0.78]),
                       show_hide(FADE_IN, FADE_OUT),
                       {'type': 'Popup_InventoryReward', 'fields': {
                           'watchAd': {'path': 'Panel/WatchAd', 'component': 'Button'},
                           'loseIt': {'path': 'Panel/LoseIt', 'component': 'Button'},
                           'heroStage': 'Panel/Stage/HeroStage',
                           # Far below the world, framed like the shop's stage.
                           'boothPosition': [0, -1000, 0],
                           'boothCameraOffset': [0, 1.1, -9],
                           'boothFieldOfView': 18,
                           'boothBackground': STAGE,
                           'stageTextureSize': 512}}],
        'children': [panel],
    }


def main():
    writer(ROOT, press_feedback)('States/Popup_InventoryReward.prefab.json', popup())


if __name__ == '__main__':
    main()
