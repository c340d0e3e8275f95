#!/usr/bin/env python3
"""Writes the main screen's layout, assets/States/State_Main.prefab.json (1080x1920 reference).

The race track stands ready behind this screen, so the middle stays open: a top bar with the
level and the currencies, the way to the next land under it and the inventory bar under that,
the land and shop buttons with their lock badges at the bottom, the settings and social buttons
at the sides, and one big start area with its hints. Run from anywhere; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    WHITE, icon, image, node, press_feedback, rect, ref, show_hide, text, writer)


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

PANEL = [0.16, 0.2, 0.32, 0.92]
GEM = [0.2, 0.9, 1.0, 1]
KEY = [0.95, 0.8, 0.25, 1]
GREEN = [0.3, 0.75, 0.35, 1]
ORANGE = [1.0, 0.55, 0.2, 1]
BADGE = [0.1, 0.1, 0.14, 0.92]
def view(kind, **refs):
    fields = {'type': kind}
    for field, ref in refs.items():
        fields[field] = ref
    return {'type': 'UiPlayModelView', 'fields': fields}


# Preset ids of Configs/UiShowHideConfig.
FROM_LEFT, FROM_RIGHT, FROM_BOTTOM, FROM_TOP, POP, POP_OUT = 1, 2, 3, 4, 5, 8


def counter(name, side, sprite, kind):
    """A pill with an icon and a smoothly counting value."""
    anchor = (0, 0.5) if side == 'left' else (1, 0.5)
    pos = (40, -10) if side == 'left' else (-40, -10)
    path = 'TopBar/' + name
    return node(name, [rect(anchor, anchor, (300, 96), pos, anchor), image(PANEL, False)], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (80, 80), (14, 0), (0, 0.5)), icon(sprite)]),
        node('Value', [rect((0, 0), (1, 1), (-110, 0), (45, 0)), text('0', 50, WHITE, 5),
                       view(kind, label=ref(path + '/Value', 'Text'))]),
    ])


def gem_counter(side):
    """The gems pill: gifts fly into it as icons and count up on arrival."""
    anchor = (0, 0.5) if side == 'left' else (1, 0.5)
    pos = (40, -10) if side == 'left' else (-40, -10)
    path = 'TopBar/Gems'
    return node('Gems', [rect(anchor, anchor, (300, 96), pos, anchor), image(PANEL, False),
                         {'type': 'UiGemsPresenter', 'fields': {
                             'text': ref(path + '/Value', 'Text'),
                             'image': ref(path + '/Icon', 'Image'),
                             'resourceParticle': ref(path + '/Particles', 'UiSimpleParticle')}}], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (80, 80), (14, 0), (0, 0.5)), icon('Gem')]),
        node('Value', [rect((0, 0), (1, 1), (-110, 0), (45, 0)), text('0', 50, WHITE, 5)]),
        node('Particles', [rect((0, 0), (1, 1)),
                           {'type': 'UiSimpleParticle', 'fields': {
                               'color': WHITE, 'raycastTarget': False, 'sprite': 'Sprites/Icons/Gem',
                               'spriteSize': [56, 56]}}]),
    ])


def page_button(name, label, page, x, colour, lock_text, sprite):
    path = 'BottomBar/' + name
    return node(name, [rect((0.5, 0.5), (0.5, 0.5), (300, 190), (x, 0)), image(colour),
                       {'type': 'Button'},
                       {'type': 'UiButtonOpen', 'fields': {'page': page,
                                                           'button': ref(path, 'Button')}},
                       {'type': 'UiButtonSound'}, {'type': 'UiViewOnLevel'}], [
        node('Icon', [rect((0.5, 1), (0.5, 1), (100, 100), (0, -14), (0.5, 1)), icon(sprite)]),
        node('Label', [rect((0, 0), (1, 0), (0, 70), (0, 10), (0.5, 0)), text(label, 56)]),
        # Above the icon, poking out of the button's top corner.
        node('Lock', [rect((1, 1), (1, 1), (210, 64), (20, 54), (1, 1)), image(BADGE, False)], [
            node('Icon', [rect((0, 0.5), (0, 0.5), (48, 48), (8, 0), (0, 0.5)), icon('Lock')]),
            node('Text', [rect((0, 0), (1, 1), (-56, 0), (26, 0)), text(lock_text, 34, KEY)]),
        ]),
    ])


def daily_reward():
    """The daily chest button, at the right across from the social button."""
    return node('DailyReward', [rect((1, 0.5), (1, 0.5), (200, 200), (-30, 260), (1, 0.5)),
                                image(PANEL), {'type': 'Button'}, {'type': 'UiButtonSound'},
                                {'type': 'UiDailyReward', 'fields': {
                                    'button': ref('DailyReward', 'Button'),
                                    'label': ref('DailyReward/Label', 'Text'),
                                    'animator': ref('DailyReward/Chest', 'SimpleAnimation')}},
                                show_hide(FROM_RIGHT, FROM_LEFT)], [
        # The icon breathes while the reward is ready (the button itself slides in and out).
        node('Chest', [rect((0.5, 1), (0.5, 1), (120, 120), (0, -8), (0.5, 1)),
                       icon('Chest'), {'type': 'Animation'},
                       {'type': 'SimpleAnimation', 'fields': {'animations': [
                           {'title': 'ready', 'name': 'DailyReady',
                            'clip': 'Game/Animations/DailyReady', 'id': 0}]}}]),
        node('Label', [rect((0, 0), (1, 0), (-10, 70), (0, 12), (0.5, 0)),
                       text('DAILY REWARD', 28, KEY)]),
    ])


def main_screen():
    start = node('Start', [rect((0, 0.24), (1, 0.8)), image([1, 1, 1, 0]),
                           {'type': 'EventTrigger'}], [
        node('NormalTutorial', [rect((0.5, 0.5), (0.5, 0.5), (760, 200), (0, -380))], [
            node('Finger', [rect((0.5, 1), (0.5, 1), (130, 130), (60, 0), (0.5, 1)),
                            icon('Hand')]),
            node('Hint', [rect((0, 0), (1, 0), (0, 80), (0, 0), (0.5, 0)),
                          text('HOLD TO WALK', 64),
                          {'type': 'Outline', 'fields': {'effectColor': [0.1, 0.08, 0.2, 0.9],
                                                         'effectDistance': [3, -3]}}]),
        ]),
        # Held inside the screen's left edge; the arrow alone sits over the LAND button.
        node('LandTutorial', [rect((0, 0), (0, 0), (640, 220), (30, 20), (0, 0))], [
            node('Hint', [rect((0, 1), (1, 1), (0, 90), (0, 0), (0.5, 1)),
                          text('A new land is open!', 52, KEY),
                          {'type': 'Outline', 'fields': {'effectColor': [0.1, 0.08, 0.2, 0.9],
                                                         'effectDistance': [3, -3]}}]),
            node('Arrow', [rect((0, 0), (0, 0), (110, 110), (260, 0), (0.5, 0)),
                           icon('Arrow')]),
        ], active=False),
    ])

    top = node('TopBar', [rect((0, 1), (1, 1), (0, 190), (0, 0), (0.5, 1)),
                          image([0, 0, 0, 0.3], False), show_hide(FROM_TOP, FROM_BOTTOM)], [
        gem_counter('left'),
        counter('Keys', 'right', 'Key', 1),
        node('Level', [rect((0.5, 0.5), (0.5, 0.5), (360, 100), (0, -10)),
                       text('level 1', 64),
                       view(2, label=ref('TopBar/Level', 'Text'))]),
    ])

    land = node('LandProgress', [rect((0.5, 1), (0.5, 1), (720, 150), (0, -215), (0.5, 1)),
                                 image(PANEL, False), {'type': 'UiViewOnLevel'},
                                 show_hide(POP, POP_OUT),
                                 view(4, label=ref('LandProgress/Bar/Percent', 'Text'),
                                      mainPanel=ref('LandProgress'),
                                      progressBar=ref('LandProgress/Bar/Fill', 'UIProgressBar'))], [
        # The land's own colours: a tint would turn every island green.
        node('NextLand', [rect((0, 0.5), (0, 0.5), (120, 120), (15, 0), (0, 0.5)),
                          image(WHITE, False, preserveAspect=True),
                          view(9, image=ref('LandProgress/NextLand', 'Image'))]),
        node('Title', [rect((0, 1), (1, 1), (-170, 60), (70, -8), (0.5, 1)),
                       text('Next land', 38, WHITE, 3)]),
        node('Required', [rect((1, 1), (1, 1), (240, 60), (-20, -8), (1, 1)),
                          text('', 38, KEY, 5),
                          view(8, label=ref('LandProgress/Required', 'Text'))]),
        node('Bar', [rect((0, 0), (1, 0), (-180, 40), (70, 28), (0.5, 0)),
                     image([0, 0, 0, 0.55], False)], [
            node('Fill', [rect((0, 0), (0, 1), (520, -8), (4, 0), (0, 0.5)),
                          image(KEY, False), {'type': 'UIProgressBar'}]),
            node('Percent', [rect((0, 0), (1, 1)), text('', 30)]),
        ]),
    ])

    # Under the land progress: fills with first places and offers a hero when full.
    inventory = node('Inventory', [rect((0.5, 1), (0.5, 1), (720, 110), (0, -385), (0.5, 1)),
                                   image(PANEL, False), show_hide(POP, POP_OUT),
                                   {'type': 'UIInventory', 'fields': {
                                       'filler': ref('Inventory/Bar/Fill', 'Image'),
                                       'percentText': ref('Inventory/Bar/Percent', 'Text'),
                                       'fillDuration': 0.5, 'delay': 1}}], [
        node('Chest', [rect((0, 0.5), (0, 0.5), (90, 90), (15, 0), (0, 0.5)), icon('Chest')]),
        node('Title', [rect((0, 1), (1, 1), (-140, 44), (55, -6), (0.5, 1)),
                       text('Inventory', 32, WHITE, 3)]),
        node('Bar', [rect((0, 0), (1, 0), (-150, 40), (55, 14), (0.5, 0)),
                     image([0, 0, 0, 0.55], False)], [
            node('Fill', [rect((0, 0), (1, 1), (-8, -8)),
                          image(ORANGE, False, type=3, fillMethod=0, fillAmount=0)]),
            node('Percent', [rect((0, 0), (1, 1)), text('0%', 30)]),
        ]),
    ])

    settings = node('Settings', [rect((1, 1), (1, 1), (120, 120), (-40, -215), (1, 1)),
                                 image(PANEL), {'type': 'Button'},
                                 {'type': 'UiButtonOpen', 'fields': {
                                     'page': 0, 'button': ref('Settings', 'Button')}},
                                 {'type': 'UiButtonSound'}, show_hide(FROM_RIGHT, FROM_LEFT)], [
        node('Gear', [rect((0.5, 0.5), (0.5, 0.5), (92, 92)), icon('Gear')]),
    ])

    insta = node('Insta', [rect((0, 0.5), (0, 0.5), (170, 200), (30, 260), (0, 0.5)),
                           image([0.85, 0.3, 0.6, 1]), {'type': 'Button'},
                           {'type': 'UiButtonSound'}, show_hide(FROM_LEFT, FROM_RIGHT)], [
        node('Heart', [rect((0.5, 1), (0.5, 1), (80, 80), (0, -10), (0.5, 1)), icon('Heart')]),
        node('Label', [rect((0, 0), (1, 0), (0, 44), (0, 56), (0.5, 0)), text('FOLLOW', 30)]),
        node('Gift', [rect((0, 0), (1, 0), (0, 50), (0, 8), (0.5, 0)), text('+300', 34, GEM)]),
    ])

    # Lifted clear of the banner ad, which takes the screen's bottom edge.
    bottom = node('BottomBar', [rect((0, 0), (1, 0), (0, 290), (0, 170), (0.5, 0)),
                                image([0, 0, 0, 0.3], False), show_hide(FROM_BOTTOM, FROM_TOP),
                                # Both of its buttons wait for level 2: no empty band before.
                                {'type': 'UiViewOnLevel'}], [
        page_button('LandButton', 'LAND', 1, -250, GREEN, 'Level 15', 'Land'),
        page_button('ShopButton', 'SHOP', 3, 250, ORANGE, 'Level 5', 'Shop'),
    ])

    return {
        'name': 'State_Main',
        'components': [rect((0, 0), (1, 1)), {'type': 'State_Main', 'fields': {
            'startButton': ref('Start', 'EventTrigger'),
            'landLockText': ref('BottomBar/LandButton/Lock/Text', 'Text'),
            'shopLockText': ref('BottomBar/ShopButton/Lock/Text', 'Text'),
            'landTutorial': ['Start/LandTutorial'],
            'normalTutorial': 'Start/NormalTutorial',
            'instaButton': ref('Insta', 'Button')}}],
        # Drawn in order: the start area first, so every button above it takes its own presses.
        'children': [start, top, land, inventory, settings, insta, daily_reward(), bottom],
    }


def main():
    writer(ROOT, press_feedback)('States/State_Main.prefab.json', main_screen())


if __name__ == '__main__':
    main()
