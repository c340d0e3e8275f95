#!/usr/bin/env python3
"""Writes the shop's content into assets/ (1080x1920 reference layout).

- Game/ShopItems/ShopItem_<hero>_<page>.prefab.json: each hero's shop model, made from the
  visual of its runner template (Game/Players/Player_<hero>), turning on the spot.
- Game/Animations/ShopHeroTurn.anim.json, ShopNotEnough.anim.json.
- Game/Materials/Shop/*.mat.json: the stage's pedestal and backdrop.
- Scenes/Shop.json: camera, lights, the pedestal with the stage where the chosen hero turns, the
  hero slots on a world-space canvas (so each slot's model stands in front of its panel), and the
  screen canvas with the shop's controls (the game's own event system serves it).
- States/State_Shop.prefab.json (the state holds no UI: the scene does) and
  States/Popup_ShopTheme.prefab.json.
Run from anywhere after the runner templates exist; the output is committed.
"""
import functools
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    WHITE, button, centre, image, node, press_feedback, primitive, rect, ref, show_hide, writer)
from content_ui import text as ui_text  # noqa: E402


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
write = writer(ROOT, press_feedback)
# Texts run on past their box rather than wrap.
text = functools.partial(ui_text, horizontalOverflow=1)

# Hero ids on each page: normal, legendary, ad, inventory. Hero 0 is the new player's.
PAGES = [list(range(0, 6)), list(range(6, 12)), list(range(12, 18)), list(range(18, 23))]
SLOTS = 6
COLUMNS = 3

PANEL = [0.16, 0.2, 0.32, 0.92]
SLOT = [0.22, 0.27, 0.42, 1]
GEM = [0.2, 0.9, 1.0, 1]
GOLD = [1.0, 0.82, 0.25, 1]
GREEN = [0.3, 0.75, 0.35, 1]
ORANGE = [1.0, 0.55, 0.2, 1]
PURPLE = [0.6, 0.35, 0.9, 1]
BADGE = [0.1, 0.1, 0.14, 0.92]
RED = [1, 0.25, 0.25, 1]

# Preset ids of Configs/UiShowHideConfig.
FROM_LEFT, FROM_RIGHT, FROM_BOTTOM, FROM_TOP, POP, FADE, POP_OUT = 1, 2, 3, 4, 5, 6, 8

# The camera looks along +z from (0, 2, -10) and keeps its width on every screen shape (its
# field's tangent is the half width at distance 1): on the plane z = 0 the 1080 reference pixels
# span 6.5 m, one pixel about 0.006 m, which is the slot canvas's scale.
CAMERA_POS = [0, 2, -10]
CAMERA_FOV = 18
WORLD_UNIT = 0.006


def outline(color=(0, 0, 0, 0.6), distance=(2, -2)):
    return {'type': 'Outline', 'fields': {'effectColor': list(color),
                                          'effectDistance': list(distance)}}




def key(t, v):
    return {'t': t, 'v': list(v)}


# ---------------------------------------------------------------- heroes

def runner_visual(hero):
    with open(os.path.join(ROOT, 'Game', 'Players', 'Player_%d.prefab.json' % hero)) as f:
        runner = json.load(f)
    hero_node = next(c for c in runner['children'] if c['name'] == 'Hero')
    return next(c for c in hero_node['children'] if c['name'] == 'Visual')


def shop_model(hero):
    """The runner's body, eyes and decoration on two short legs, feet at the origin."""
    limb = 'Game/Materials/Heroes/Limb'
    legs = []
    for side, x in (('L', -0.22), ('R', 0.22)):
        legs.append(primitive('Leg_' + side, 'Box', limb, (x, -0.72, 0), [0.12, 0.42, 0.12]))
        legs.append(primitive('Shoe_' + side, 'Box', limb, (x, -0.96, 0.06), [0.2, 0.12, 0.34]))
    return {
        'name': '%d_Hero' % hero,
        'rotation': [0, 180, 0],
        'components': [{'type': 'Animation', 'fields': {
            'clips': ['Game/Animations/ShopHeroTurn'], 'playAutomatically': True,
            'unscaledTime': True}}],
        'children': [{'name': 'Model', 'position': [0, 1.02, 0],
                      'children': [runner_visual(hero)] + legs}]}


def animations():
    write('Game/Animations/ShopHeroTurn.anim.json', {
        'name': 'ShopHeroTurn', 'wrap': 'Loop', 'length': 8,
        'curves': [
            {'path': '', 'property': 'localEulerAngles',
             'keys': [key(0, (0, 180, 0)), key(8, (0, 540, 0))]},
            {'path': 'Model', 'property': 'localPosition',
             'keys': [key(0, (0, 1.02, 0)), key(0.5, (0, 1.08, 0)), key(1, (0, 1.02, 0)),
                      key(1.5, (0, 1.08, 0)), key(2, (0, 1.02, 0)), key(8, (0, 1.02, 0))]}]})
    # Pops the "not enough gems" notice up, holds it and shrinks it away.
    write('Game/Animations/ShopNotEnough.anim.json', {
        'name': 'ShopNotEnough', 'wrap': 'Once', 'length': 1.6,
        'curves': [{'path': '', 'property': 'localScale',
                    'keys': [key(0, (0, 0, 1)), key(0.15, (1.15, 1.15, 1)), key(0.25, (1, 1, 1)),
                             key(1.35, (1, 1, 1)), key(1.6, (0, 0, 1))]}]})


def shop_items():
    for page, heroes in enumerate(PAGES):
        for hero in heroes:
            write('Game/ShopItems/ShopItem_%d_%d.prefab.json' % (hero, page), shop_model(hero))


def materials():
    for name, colour, gloss in (('Pedestal', (0.93, 0.9, 0.98), 0.4),
                                ('PedestalRim', (1.0, 0.78, 0.3), 0.6),
                                ('Backdrop', (0.3, 0.36, 0.62), 0.05)):
        write('Game/Materials/Shop/%s.mat.json' % name,
              {'shader': 'Standard', 'colours': {'colour': list(colour) + [1]},
               'floats': {'glossiness': gloss}})


# ---------------------------------------------------------------- the shop scene

def slot(i):
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * 280
    y = 160 - row * 320
    path = 'Grid/Slot_%d' % i
    return node('Slot_%d' % i, [centre((260, 300), (x, y)), image(SLOT), {'type': 'Button'},
                                {'type': 'UiButtonSound'},
                                {'type': 'ShopItem', 'fields': {
                                    'highLight': path + '/HighLight',
                                    'placeHolder': path + '/PlaceHolder',
                                    'lockGo': path + '/Lock', 'questionGo': path + '/Question',
                                    'button': ref(path, 'Button')}}], [
        node('HighLight', [rect((0, 0), (1, 1)), image([1, 0.85, 0.3, 0.35], False),
                           outline(GOLD, (6, -6))], active=False),
        # The model stands in front of the panel (towards the camera) so it is drawn over it.
        node('PlaceHolder', [rect((0.5, 0), (0.5, 0), (10, 10), (0, 34))],
             position=[0, 0, -80], scale=95),
        node('Lock', [rect((1, 0), (1, 0), (84, 84), (-10, 10), (1, 0)), image(BADGE, False)], [
            node('Icon', [centre((68, 68)), image(WHITE, False, sprite='Sprites/Icons/Lock',
                                                  preserveAspect=True)]),
        ], active=False),
        node('Question', [rect((0, 0), (1, 1)), image([0.1, 0.1, 0.16, 0.6], False)], [
            node('Mark', [rect((0, 0), (1, 1)), text('?', 180, [1, 1, 1, 0.85]),
                          outline()]),
        ], active=False),
    ])


def grid():
    return node('Grid', [rect((0.5, 0.5), (0.5, 0.5), (860, 660), (0, 0.55)),
                         {'type': 'Canvas', 'fields': {'renderMode': 2}}],
                [slot(i) for i in range(SLOTS)],
                position=[0, 0.55, 0], scale=WORLD_UNIT)


def gem_counter():
    """The player's gems, top right; the ad's gems fly in here."""
    path = 'Canvas/TopBar/Gems'
    return node('Gems', [rect((1, 0.5), (1, 0.5), (300, 96), (-30, -10), (1, 0.5)),
                         image(PANEL, False),
                         {'type': 'UiGemsPresenter', 'fields': {
                             'resourceParticle': ref(path + '/Particles', 'UiSimpleParticle'),
                             'text': ref(path + '/Count', 'Text'),
                             'image': ref(path + '/Icon', 'Image'),
                             'resourceStopSound': 'Sounds/Race/WinCounter', 'source': 0}}], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (64, 64), (52, 0)),
                      image(WHITE, False, sprite='Sprites/Icons/Gem')]),
        node('Count', [rect((0, 0), (1, 1), (-110, 0), (45, 0)), text('0', 50, WHITE, 5)]),
        node('Particles', [rect((0, 0.5), (0, 0.5), (64, 64), (52, 0)),
                           {'type': 'UiSimpleParticle', 'fields': {
                               'sprite': 'Sprites/Icons/Gem', 'spriteSize': [30, 30],
                               'startLife': [0.55, 0.75], 'startSize': [0.9, 1.1],
                               'raycastTarget': False}}]),
    ])


def controls():
    top = node('TopBar', [rect((0, 1), (1, 1), (0, 200), (0, 0), (0.5, 1)),
                          image([0, 0, 0, 0.3], False), show_hide(FROM_TOP, FROM_BOTTOM)], [
        button('Back', (150, 110), (30, -10), PANEL, [
            node('Label', [rect((0, 0), (1, 1)), text('BACK', 40)]),
        ], anchor=(0, 0.5)),
        # Between the back button and the gem counter, sized for the longest page title.
        node('Title', [centre((540, 110), (-75, -10)), text('normal', 56, WHITE), outline()]),
        gem_counter(),
    ])
    # Arrows either side of the slots (the slot canvas sits a little below the screen's middle).
    pages = node('Pages', [rect((0, 0), (1, 1)), show_hide(FADE, FADE)], [
        node('Pre', [rect((0, 0.5), (0, 0.5), (100, 180), (10, -243), (0, 0.5)),
                     image(PANEL), {'type': 'Button'}, {'type': 'UiButtonSound'}], [
            node('Mark', [rect((0, 0), (1, 1)), text('<', 110)]),
        ]),
        node('Next', [rect((1, 0.5), (1, 0.5), (100, 180), (-10, -243), (1, 0.5)),
                      image(PANEL), {'type': 'Button'}, {'type': 'UiButtonSound'}], [
            node('Mark', [rect((0, 0), (1, 1)), text('>', 110)]),
        ]),
        node('Dots', [rect((0.5, 0), (0.5, 0), (300, 40), (0, 375)),
                      {'type': 'UIPageIdicator', 'fields': {
                          'pages': ['Canvas/Pages/Dots/Dot_%d/On' % i for i in range(4)]}}],
             [node('Dot_%d' % i, [centre((30, 30), ((i - 1.5) * 60, 0)),
                                  image([1, 1, 1, 0.3], False)],
                   [node('On', [rect((0, 0), (1, 1)), image(GOLD, False)], active=i == 0)])
              for i in range(4)]),
    ])
    # Lifted clear of the banner ad, which takes the screen's bottom 160 units.
    bottom = node('BottomBar', [rect((0, 0), (1, 0), (0, 200), (0, 160), (0.5, 0)),
                                image([0, 0, 0, 0.3], False), show_hide(FROM_BOTTOM, FROM_TOP)], [
        # The price comes first: the button's caption is its first label.
        button('Unlock', (420, 150), (-120, 0), GREEN, [
            node('Price', [rect((0.5, 0), (0.5, 0), (200, 70), (70, 10), (0.5, 0)),
                           text('250', 56, WHITE, 3), outline()]),
            node('Icon', [rect((0.5, 0), (0.5, 0), (56, 56), (-70, 16), (0.5, 0)),
                          image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            node('Caption', [rect((0, 1), (1, 1), (0, 56), (0, -12), (0.5, 1)),
                             text('UNLOCK RANDOM', 34)]),
        ]),
        button('AdGems', (260, 150), (250, 0), PURPLE, [
            node('Price', [rect((0.5, 0), (0.5, 0), (160, 70), (40, 10), (0.5, 0)),
                           text('+100', 50, WHITE, 3), outline()]),
            node('Icon', [rect((0.5, 0), (0.5, 0), (56, 56), (-80, 16), (0.5, 0)),
                          image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            node('Badge', [rect((0, 1), (1, 1), (0, 56), (0, -12), (0.5, 1))], [
                node('Tag', [centre((80, 44)), image(WHITE, False)], [
                    node('AD', [rect((0, 0), (1, 1)), {'type': 'Text', 'fields': {
                        'text': 'AD', 'fontSize': 32, 'alignment': 4,
                        'color': PURPLE, 'raycastTarget': False}}])])]),
        ]),
        button('AdUnlock', (560, 150), (0, 0), ORANGE, [
            node('Label', [rect((0, 0), (1, 1)), text('WATCH AD\nUNLOCK RANDOM', 44), outline()]),
        ], active=False),
        node('NotEnough', [rect((0.5, 1), (0.5, 1), (560, 90), (0, 70), (0.5, 0)),
                           image([0.55, 0.1, 0.15, 0.92], False),
                           {'type': 'Animation', 'fields': {
                               'clips': ['Game/Animations/ShopNotEnough'],
                               'unscaledTime': True}}], [
            node('Label', [rect((0, 0), (1, 1)), text('Not enough gems!', 46)]),
        ], active=False, scale=[0, 0, 1]),
    ])
    canvas = 'Canvas/'
    return node('Canvas', [
        rect((0, 0), (1, 1)),
        {'type': 'Canvas', 'fields': {'renderMode': 0, 'sortingOrder': -1}},
        {'type': 'CanvasScaler', 'fields': {'uiScaleMode': 1, 'referenceResolution': [1080, 1920],
                                            'matchWidthOrHeight': 0}},
        {'type': 'Scene_Shop', 'fields': {
            'stage': 'Stage/Hero',
            'title': ref(canvas + 'TopBar/Title', 'Text'),
            'prePageButton': ref(canvas + 'Pages/Pre', 'Button'),
            'nextPageButton': ref(canvas + 'Pages/Next', 'Button'),
            'unlockButton': ref(canvas + 'BottomBar/Unlock', 'Button'),
            'adCoinButton': ref(canvas + 'BottomBar/AdGems', 'Button'),
            'gemIcon': ref(canvas + 'BottomBar/AdGems/Icon', 'Image'),
            'adUnlockButton': ref(canvas + 'BottomBar/AdUnlock', 'Button'),
            'backButton': ref(canvas + 'TopBar/Back', 'Button'),
            'notEnoughfGem': ref(canvas + 'BottomBar/NotEnough', 'Animation'),
            'pageIdicator': ref(canvas + 'Pages/Dots', 'UIPageIdicator'),
            'itemHolders': [ref('Grid/Slot_%d' % i, 'ShopItem') for i in range(SLOTS)]}}],
        [top, pages, bottom])


def stage():
    mats = 'Game/Materials/Shop/'
    return node('Stage', [], [
        primitive('Pedestal', 'Cylinder', mats + 'Pedestal', (0, -0.15, 0), [2.6, 0.3, 2.6]),
        primitive('Rim', 'Cylinder', mats + 'PedestalRim', (0, -0.32, 0), [2.9, 0.08, 2.9]),
        # The chosen hero's model is created here, a little larger than life.
        node('Hero', [], scale=1.25),
    ], position=[0, 3.3, 1.5])


def scene():
    mats = 'Game/Materials/Shop/'
    return {'roots': [
        node('Main Camera', [{'type': 'Camera', 'fields': {
                 'fieldOfView': CAMERA_FOV, 'farClipPlane': 200,
                 'backgroundColor': [0.18, 0.21, 0.38, 1]}},
             {'type': 'FitToWidthProjection'}], position=CAMERA_POS),
        node('Sun', [{'type': 'Light', 'fields': {'type': 0, 'color': [1, 0.97, 0.92, 1],
                                                  'intensity': 1.0}}], rotation=[40, 20, 0]),
        node('Ambient', [{'type': 'Light', 'fields': {'type': 1, 'color': [0.5, 0.52, 0.62, 1],
                                                      'intensity': 1.0}}]),
        node('Backdrop', [{'type': 'MeshFilter', 'fields': {'primitive': 'Plane',
                                                            'primitiveSize': [40, 0, 40]}},
                          {'type': 'MeshRenderer', 'fields': {'materials': [mats + 'Backdrop']}}],
             position=[0, 2, 14], rotation=[-90, 0, 0]),
        stage(),
        grid(),
        controls(),
    ]}


# ---------------------------------------------------------------- screens

def state_shop():
    # The shop's controls live in its scene; the state only holds the music and the scene load.
    return node('State_Shop', [rect((0, 0), (1, 1)), {'type': 'State_Shop', 'fields': {
        'music': 3, 'musicVolume': 2, 'musicFadeIn': 2, 'musicFadeOut': 1}}])


def theme_entry():
    path = 'Panel/Grid/Item/'
    return node('Item', [centre((290, 390)), image(SLOT), {'type': 'Button'},
                         {'type': 'UiButtonSound'},
                         {'type': 'UIShopThemeItem', 'fields': {
                             'image': ref(path + 'Picture', 'Image'),
                             'button': ref('Panel/Grid/Item', 'Button'),
                             'activeIcon': path + 'Active', 'lockIcon': path + 'Lock',
                             'price': ref(path + 'Gem/Price', 'Text'),
                             'reachLevel': ref(path + 'Level/Text', 'Text'),
                             'adsUnlock': path + 'Ad', 'gemUnlock': path + 'Gem',
                             'reachLevelUnlock': path + 'Level',
                             'colorCanNotHave': RED}}], [
        node('Picture', [rect((0, 1), (1, 1), (-30, 250), (0, -15), (0.5, 1)),
                         image(WHITE, False)]),
        node('Lock', [rect((0, 1), (1, 1), (-30, 250), (0, -15), (0.5, 1)),
                      image([0, 0, 0, 0.45], False)], [
            node('Icon', [centre((110, 110)), image(WHITE, False, sprite='Sprites/Icons/Lock',
                                                    preserveAspect=True)]),
        ]),
        node('Active', [rect((1, 1), (1, 1), (150, 56), (10, 10), (1, 1)), image(GREEN, False)], [
            node('Label', [rect((0, 0), (1, 1)), text('IN USE', 32)]),
        ], active=False),
        node('Gem', [rect((0, 0), (1, 0), (-30, 100), (0, 12), (0.5, 0)), image(BADGE, False)], [
            node('Icon', [rect((0, 0.5), (0, 0.5), (56, 56), (44, 0)),
                          image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            node('Price', [rect((0, 0), (1, 1), (-80, 0), (36, 0)), text('500', 48, WHITE)]),
        ], active=False),
        node('Ad', [rect((0, 0), (1, 0), (-30, 100), (0, 12), (0.5, 0)), image(PURPLE, False)], [
            node('Label', [rect((0, 0), (1, 1)), text('WATCH AD', 40)]),
        ], active=False),
        node('Level', [rect((0, 0), (1, 0), (-30, 100), (0, 12), (0.5, 0)), image(BADGE, False)], [
            node('Text', [rect((0, 0), (1, 1)), text('Level 8', 44, GOLD)]),
        ], active=False),
    ])


def popup_theme():
    return node('Popup_ShopTheme', [
        rect((0, 0), (1, 1)), image([0, 0, 0, 0.6]),
        {'type': 'Popup_ShopTheme', 'fields': {
            'grid': 'Panel/Grid',
            'uIThemeShopItem': ref('Panel/Grid/Item', 'UIShopThemeItem'),
            'back': ref('Panel/Close', 'Button'),
            'columns': 3, 'cellSize': [320, 420]}}], [
        node('Panel', [centre((1000, 1100)), image([0.2, 0.24, 0.42, 1]), outline(GOLD, (4, -4)),
                       show_hide(POP, POP_OUT)], [
            node('Title', [rect((0, 1), (1, 1), (0, 120), (0, -20), (0.5, 1)),
                           text('THEMES', 80), outline()]),
            node('Close', [rect((1, 1), (1, 1), (110, 110), (-20, -20), (1, 1)), image(RED),
                           {'type': 'Button'}, {'type': 'UiButtonSound'}], [
                node('X', [rect((0, 0), (1, 1)), text('X', 64)]),
            ]),
            node('Grid', [rect((0.5, 1), (0.5, 1), (960, 860), (0, -170), (0.5, 1))],
                 [theme_entry_top()]),
        ]),
    ])


def theme_entry_top():
    e = theme_entry()
    # Entries hang from the grid's top edge; the popup lays them out in rows.
    e['components'][0] = rect((0.5, 1), (0.5, 1), (290, 390), (0, 0), (0.5, 1))
    return e


def main():
    animations()
    materials()
    shop_items()
    write('Scenes/Shop.json', scene())
    write('States/State_Shop.prefab.json', state_shop())
    write('States/Popup_ShopTheme.prefab.json', popup_theme())


if __name__ == '__main__':
    main()
