#!/usr/bin/env python3
"""Writes the lands' content into assets/ (1080x1920 reference layout for the screens).

- Game/Lands/Land_<n>.json: each land's keys, preview and items (prices, delays, rewards, skus).
- Game/Materials/Land/*.mat.json: the shared land materials (ground, sand, water, foliage, rock)
  that a theme recolours, and Game/Materials/Themes/<theme>/Land*.mat.json, each theme's copy.
  Configs/Factory.json and Game/Themes/Theme_<t>.json get their "landMaterials" lists (only that
  member is touched; the race generator owns the rest of those files).
- Game/Materials/LandItems/*.mat.json: the buildings' own colours, one set per level.
- Game/Prefabs/Land/LandItem_<kind>.prefab.json: a building with one model per level, its lock,
  construction dust, upgrade arrow, reward markers, timer plate and click colliders.
- Sprites/Lands/LandPreview_<n>.png: each island as the land screen shows it, drawn as SVG and
  rasterised with librsvg's rsvg-convert, for the map, the new-land popup and the main screen.
- Scenes/Land_<n>.json: camera, lights, sea, the island and its buildings under the Land root.
- States/State_Land, State_Map, Popup_UnlockConfirm, Popup_LandItemTimer,
  Popup_NewLandUnlocked (.prefab.json).
Run from anywhere; the output is committed.
"""
import functools
import json
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    WHITE, button, centre, image, node, press_feedback, rect, ref, show_hide, writer)
from content_ui import text as ui_text  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
write = writer(ROOT, press_feedback)
# Texts run on past their box rather than wrap.
text = functools.partial(ui_text, horizontalOverflow=1)

LANDS = 6
REQUIRED_KEYS = [0, 10, 25, 45, 70, 100]  # never falling: the newest open land is counted
THEMES = ['Meadow', 'Desert', 'Ice']

# Click ids of the item colliders.
UNLOCK, UPGRADE, COLLECT, THEME, TIMER = 0, 1, 2, 3, 4
CINEMA_ID, FACTORY_ID = 100, 101

PANEL = [0.16, 0.2, 0.32, 0.94]
DARK = [0.1, 0.1, 0.14, 0.92]
GEM = [0.2, 0.9, 1.0, 1]
KEY = [0.95, 0.8, 0.25, 1]
GREEN = [0.3, 0.75, 0.35, 1]
PURPLE = [0.6, 0.35, 0.9, 1]
RED = [1, 0.3, 0.3, 1]
GOLD = [1.0, 0.82, 0.25, 1]
# The land screen holds the camera at the configured height (18 m) looking down at 45 degrees
# towards -z; the camera keeps its width on every screen shape (the field's tangent is the half
# width at distance 1), so an island about 14 m across fills the width.
CAMERA_HEIGHT = 18
CAMERA_FOV = 16
FROM_LEFT, FROM_RIGHT, FROM_BOTTOM, FROM_TOP, POP, FADE, POP_OUT = 1, 2, 3, 4, 5, 6, 8


# ---------------------------------------------------------------- materials

def material(rel, colour, gloss=0.2, shader='Standard'):
    write(rel + '.mat.json', {'shader': shader, 'colours': {'colour': list(colour) + [1]},
                              'floats': {'glossiness': gloss}})
    return rel


SHARED = ['Ground', 'Sand', 'Water', 'Foliage', 'Rock']
THEME_COLOURS = {
    'Meadow': {'Ground': (0.45, 0.75, 0.3), 'Sand': (0.93, 0.85, 0.6), 'Water': (0.2, 0.55, 0.85),
               'Foliage': (0.2, 0.55, 0.2), 'Rock': (0.55, 0.55, 0.58)},
    'Desert': {'Ground': (0.88, 0.7, 0.42), 'Sand': (0.97, 0.82, 0.55),
               'Water': (0.15, 0.6, 0.7), 'Foliage': (0.45, 0.6, 0.25), 'Rock': (0.7, 0.45, 0.3)},
    'Ice': {'Ground': (0.9, 0.94, 0.98), 'Sand': (0.75, 0.85, 0.95), 'Water': (0.25, 0.4, 0.7),
            'Foliage': (0.3, 0.5, 0.55), 'Rock': (0.6, 0.68, 0.78)},
}


def land_materials():
    shared = [material('Game/Materials/Land/' + m, THEME_COLOURS['Meadow'][m],
                       0.6 if m == 'Water' else 0.15) for m in SHARED]
    themes = []
    for title in THEMES:
        themes.append([material('Game/Materials/Themes/%s/Land%s' % (title, m),
                                THEME_COLOURS[title][m], 0.6 if m == 'Water' else 0.15)
                       for m in SHARED])
    patch('Configs/Factory.json', shared)
    for t, mats in enumerate(themes):
        patch('Game/Themes/Theme_%d.json' % t, mats)


def patch(rel, land_mats):
    """Sets only the landMaterials member of a file another generator writes."""
    path = os.path.join(ROOT, rel)
    with open(path) as f:
        data = json.load(f)
    data['landMaterials'] = land_mats
    with open(path, 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


def item_mat(name, colour, gloss=0.25):
    return material('Game/Materials/LandItems/' + name, colour, gloss)


def marker_materials():
    return {
        'wood': item_mat('Wood', (0.55, 0.38, 0.22)),
        'lock': item_mat('Lock', (0.95, 0.78, 0.25), 0.7),
        'arrow': item_mat('Arrow', (0.3, 0.85, 0.35), 0.4),
        'gem': item_mat('Gem', (0.25, 0.9, 1.0), 0.9),
        'key': item_mat('Key', (1.0, 0.8, 0.2), 0.8),
        'ad': item_mat('Ad', (0.65, 0.35, 0.95), 0.5),
        'plate': item_mat('Plate', (0.12, 0.12, 0.18), 0.1),
        'screenOn': item_mat('ScreenOn', (1.0, 0.97, 0.75), 0.1),
        'screenOff': item_mat('ScreenOff', (0.15, 0.15, 0.2), 0.1),
        'paint': item_mat('Paint', (0.95, 0.35, 0.6), 0.5),
        'trunk': item_mat('Trunk', (0.45, 0.3, 0.18)),
        'white': item_mat('White', (0.95, 0.95, 0.93)),
        'glass': item_mat('Glass', (0.6, 0.85, 0.95), 0.9),
    }


# ---------------------------------------------------------------- building models

def prim(name, shape, mat, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, children=()):
    # Scales are the shape's size: the built-in cylinder is 2 m tall, the others 1 m.
    scale = list(scale)
    if shape == 'Cylinder':
        scale[1] *= 0.5
    o = {'name': name, 'position': list(position), 'scale': scale,
         'components': [{'type': 'MeshFilter', 'fields': {'primitive': shape}},
                        {'type': 'MeshRenderer', 'fields': {'materials': [mat]}}]}
    if rotation:
        o['rotation'] = list(rotation)
    if children:
        o['children'] = list(children)
    return o


def collider(size, centre_=(0, 0, 0)):
    return {'type': 'BoxCollider', 'fields': {'isTrigger': True, 'size': list(size),
                                              'center': list(centre_)}}


def clicks(click_id):
    return {'type': 'ColliderEvents', 'fields': {'id': click_id}}


# Each kind: wall colours by level, roof colours by level.
KINDS = {
    'House': {'walls': [(0.95, 0.85, 0.7), (0.95, 0.75, 0.55), (1.0, 0.95, 0.85)],
              'roofs': [(0.75, 0.3, 0.2), (0.3, 0.4, 0.75), (0.2, 0.55, 0.35)]},
    'Windmill': {'walls': [(0.9, 0.9, 0.85), (0.85, 0.8, 0.95), (1.0, 0.9, 0.7)],
                 'roofs': [(0.5, 0.3, 0.2), (0.6, 0.2, 0.45), (0.85, 0.55, 0.1)]},
    'Tower': {'walls': [(0.7, 0.7, 0.72), (0.8, 0.75, 0.65), (0.9, 0.88, 0.95)],
              'roofs': [(0.3, 0.3, 0.6), (0.65, 0.15, 0.2), (0.95, 0.75, 0.2)]},
    'Market': {'walls': [(0.95, 0.8, 0.5), (0.9, 0.6, 0.45), (0.98, 0.9, 0.6)],
               'roofs': [(0.9, 0.3, 0.3), (0.3, 0.7, 0.9), (0.95, 0.5, 0.8)]},
    'Cinema': {'walls': [(0.35, 0.3, 0.5), (0.5, 0.25, 0.35), (0.25, 0.3, 0.45)],
               'roofs': [(0.9, 0.75, 0.2), (0.95, 0.45, 0.2), (0.8, 0.8, 0.95)]},
    'Factory': {'walls': [(0.6, 0.62, 0.65), (0.7, 0.55, 0.45), (0.55, 0.65, 0.75)],
                'roofs': [(0.35, 0.35, 0.4), (0.6, 0.3, 0.2), (0.3, 0.45, 0.65)]},
}


def level_model(kind, level, m):
    wall = item_mat('%s_%d_Wall' % (kind, level), KINDS[kind]['walls'][level])
    roof = item_mat('%s_%d_Roof' % (kind, level), KINDS[kind]['roofs'][level], 0.35)
    grow = 1 + 0.18 * level
    parts = []
    if kind == 'House':
        parts += [prim('Base', 'Box', wall, (0, 0.6 * grow, 0), (1.6, 1.2 * grow, 1.4)),
                  prim('Roof', 'Wedge', roof, (0, 1.2 * grow + 0.35, 0), (1.8, 0.7, 1.6)),
                  prim('Door', 'Box', m['wood'], (0, 0.35, 0.71), (0.35, 0.7, 0.05))]
        if level >= 1:
            parts.append(prim('Chimney', 'Box', roof, (0.5, 1.2 * grow + 0.55, 0),
                              (0.25, 0.6, 0.25)))
        if level >= 2:
            parts.append(prim('Annex', 'Box', wall, (1.15, 0.45, 0), (0.8, 0.9, 1.0),
                              children=[prim('AnnexRoof', 'Wedge', roof, (0, 0.7, 0),
                                             (1.1, 0.55, 1.1))]))
    elif kind == 'Windmill':
        h = 2.0 * grow
        parts += [prim('Body', 'Cylinder', wall, (0, h / 2, 0), (1.1, h, 1.1)),
                  prim('Cap', 'Sphere', roof, (0, h, 0), (1.2, 0.8, 1.2))]
        blades = [prim('Blade_%d' % i, 'Box', m['white'], (0, 0, 0), (0.2, 2.0 + 0.4 * level, 0.05),
                       (0, 0, 45 + 90 * i)) for i in range(2)]
        parts.append(node('Blades', [], blades, position=[0, h * 0.85, 0.62]))
    elif kind == 'Tower':
        h = 2.4 * grow
        parts += [prim('Body', 'Cylinder', wall, (0, h / 2, 0), (0.9, h, 0.9)),
                  prim('Roof', 'Cylinder', roof, (0, h + 0.25, 0), (1.2, 0.5, 1.2)),
                  prim('Top', 'Sphere', roof, (0, h + 0.7, 0), (0.5, 0.5, 0.5))]
        if level >= 1:
            parts.append(prim('Wall', 'Box', wall, (0, 0.4, 0), (1.8, 0.8, 0.3)))
        if level >= 2:
            parts.append(prim('Flag', 'Box', m['paint'], (0.25, h + 1.2, 0), (0.5, 0.3, 0.03)))
    elif kind == 'Market':
        parts += [prim('Counter', 'Box', m['wood'], (0, 0.4, 0), (1.8 + 0.3 * level, 0.8, 1.0)),
                  prim('Awning', 'Wedge', roof, (0, 1.45, 0), (2.0 + 0.3 * level, 0.5, 1.3)),
                  prim('PostL', 'Box', m['wood'], (-0.8, 0.9, 0.45), (0.1, 1.2, 0.1)),
                  prim('PostR', 'Box', m['wood'], (0.8, 0.9, 0.45), (0.1, 1.2, 0.1))]
        for i in range(level + 1):
            parts.append(prim('Goods_%d' % i, 'Sphere', wall, (-0.5 + 0.5 * i, 0.95, 0),
                              (0.35, 0.35, 0.35)))
    elif kind == 'Cinema':
        parts += [prim('Hall', 'Box', wall, (0, 0.8 * grow, 0), (2.2, 1.6 * grow, 1.6)),
                  prim('Marquee', 'Box', roof, (0, 1.6 * grow + 0.15, 0.3), (2.4, 0.3, 1.1))]
        if level >= 1:
            parts.append(prim('Sign', 'Box', roof, (0.9, 1.6 * grow + 0.6, 0.5), (0.3, 0.9, 0.1)))
    elif kind == 'Factory':
        parts += [prim('Hall', 'Box', wall, (0, 0.7, 0), (2.2, 1.4, 1.6)),
                  prim('Roof', 'Wedge', roof, (-0.55, 1.65, 0), (1.1, 0.5, 1.6)),
                  prim('Roof2', 'Wedge', roof, (0.55, 1.65, 0), (1.1, 0.5, 1.6))]
        for i in range(level + 1):
            parts.append(prim('Chimney_%d' % i, 'Cylinder', roof, (-0.7 + 0.45 * i, 2.0, -0.5),
                              (0.3, 1.6, 0.3)))
    return node('Level_%d' % level, [], parts, active=level == 0)


def billboard(name, children, position, active=True, components=()):
    """Faces the land camera, which looks down at 45 degrees towards -z."""
    return node(name, list(components), [node('Tilt', [], children, rotation=[45, 0, 0])],
                active=active, position=list(position), rotation=[0, 180, 0])


def marker(name, mat, shape, click_id, height, active=False, scale=(0.5, 0.5, 0.5)):
    return node(name, [collider((1.2, 1.2, 1.2)), clicks(click_id)], [
        prim('Shape', shape, mat, (0, 0, 0), scale, (0, 45, 0)),
        prim('Pin', 'Cylinder', mat, (0, -0.55, 0), (0.08, 0.5, 0.08)),
    ], active=active, position=[0, height, 0])


def item_prefab(kind, m, levels=3):
    top = {'House': 2.6, 'Windmill': 3.4, 'Tower': 4.2, 'Market': 2.4, 'Cinema': 3.0,
           'Factory': 3.2}[kind]
    fields = {
        'id': 0,
        'itemVisuals': ['Level_%d' % i for i in range(levels)],
        'lockedVisual': 'Locked', 'makingVisual': 'Making', 'upgradeVisual': 'Upgrade',
        'rewardVisualGem': 'RewardGem', 'rewardVisualKey': 'RewardKey',
        'timeText': {'path': 'TimePack/Tilt/Text', 'component': 'TextMesh'},
        'timePack': 'TimePack'}
    extra = []
    if kind == 'Cinema':
        fields.update({'isCinema': True, 'cinemaOn': 'Screen/On', 'cinemaOff': 'Screen/Off',
                       'rewardVisualAd': 'RewardAd'})
        extra += [node('Screen', [], [
                      prim('On', 'Box', m['screenOn'], (0, 0, 0), (1.6, 0.9, 0.05)),
                      prim('Off', 'Box', m['screenOff'], (0, 0, 0), (1.6, 0.9, 0.05))],
                      position=[0, 1.0, 0.83]),
                  marker('RewardAd', m['ad'], 'Box', COLLECT, top + 0.4)]
    if kind == 'Factory':
        fields.update({'themeVisual': 'Theme',
                       'newThemeParticle': {'path': 'NewTheme', 'component': 'ParticleSystem'}})
        extra += [node('Theme', [collider((1.4, 1.4, 1.4)), clicks(THEME)], [
                      prim('Bucket', 'Cylinder', m['paint'], (0, 0, 0), (0.5, 0.5, 0.5)),
                      prim('Brush', 'Box', m['wood'], (0.2, 0.45, 0), (0.08, 0.6, 0.08),
                           (0, 0, -20))], active=False, position=[1.4, 0.6, 0.9]),
                  node('NewTheme', [{'type': 'ParticleSystem', 'fields': {
                      'playOnAwake': False, 'looping': False, 'duration': 1.2,
                      'rateOverTime': 0, 'burstCount': 60, 'startSpeed': 5, 'startSize': 0.3,
                      'startLifetime': 1.2, 'gravityModifier': 0.6, 'coneAngle': 70,
                      'startColor': [1, 0.5, 0.8, 1], 'endColor': [0.5, 0.8, 1, 0]}}],
                       position=[0, 2.2, 0], rotation=[-90, 0, 0])]
    children = [level_model(kind, lv, m) for lv in range(levels)] + [
        # The lock: a fenced plot with a padlock; a click on it buys the first level.
        node('Locked', [collider((2.6, 2.0, 2.4), (0, 1.0, 0)), clicks(UNLOCK)], [
            prim('Plot', 'Box', m['wood'], (0, 0.05, 0), (2.4, 0.1, 2.2)),
            prim('FenceN', 'Box', m['wood'], (0, 0.35, -1.1), (2.4, 0.5, 0.08)),
            prim('FenceS', 'Box', m['wood'], (0, 0.35, 1.1), (2.4, 0.5, 0.08)),
            prim('FenceW', 'Box', m['wood'], (-1.2, 0.35, 0), (0.08, 0.5, 2.2)),
            prim('FenceE', 'Box', m['wood'], (1.2, 0.35, 0), (0.08, 0.5, 2.2)),
            prim('Padlock', 'Box', m['lock'], (0, 1.3, 0), (0.6, 0.5, 0.25)),
            prim('Shackle', 'Cylinder', m['lock'], (0, 1.7, 0), (0.35, 0.3, 0.1), (90, 0, 0)),
        ]),
        node('Making', [{'type': 'ParticleSystem', 'fields': {
            'playOnAwake': False, 'looping': False, 'duration': 1, 'rateOverTime': 0,
            'burstCount': 40, 'startSpeed': 3, 'startSize': 0.45, 'startLifetime': 0.9,
            'gravityModifier': 0.3, 'coneAngle': 80, 'startColor': [0.9, 0.8, 0.6, 0.9],
            'endColor': [0.8, 0.7, 0.5, 0]}}], active=False, position=[0, 0.5, 0],
            rotation=[-90, 0, 0]),
        node('Upgrade', [collider((1.2, 1.6, 1.2)), clicks(UPGRADE)], [
            prim('Shaft', 'Box', m['arrow'], (0, -0.2, 0), (0.3, 0.6, 0.3)),
            prim('Head', 'Box', m['arrow'], (0, 0.2, 0), (0.55, 0.55, 0.25), (0, 0, 45)),
        ], active=False, position=[0, top + 0.3, 0]),
        marker('RewardGem', m['gem'], 'Sphere', COLLECT, top + 0.4, scale=(0.55, 0.7, 0.55)),
        marker('RewardKey', m['key'], 'Box', COLLECT, top + 1.2, scale=(0.25, 0.6, 0.1)),
        billboard('TimePack', [
            prim('Plate', 'Box', m['plate'], (0, 0, 0.05), (1.2, 0.5, 0.04)),
            node('Text', [{'type': 'TextMesh', 'fields': {
                'text': '', 'fontSize': 48, 'characterSize': 0.4, 'color': [1, 1, 1, 1]}}]),
        # In front of the building (towards the camera), clear of the markers above it.
        ], (0, 0.45, 1.45), active=False,
            components=[collider((1.4, 0.8, 0.8)), clicks(TIMER)]),
    ] + extra
    return node('LandItem_' + kind, [{'type': 'LandItem', 'fields': fields}],
                children + [billboard('Hint', [
                    prim('Bubble', 'Sphere', m['white'], (0, 0, 0.1), (1.0, 0.6, 0.1)),
                    node('Label', [{'type': 'TextMesh', 'fields': {
                        'text': 'TAP!', 'fontSize': 48, 'characterSize': 0.35,
                        'color': [0.9, 0.3, 0.3, 1]}}])], (-1.2, top, 0), active=False)])


# ---------------------------------------------------------------- land configurations

ITEM_KINDS = ['House', 'Windmill', 'Tower', 'Market']
TITLES = {'House': 'Cottage', 'Windmill': 'Windmill', 'Tower': 'Watchtower', 'Market': 'Market',
          'Cinema': 'Cinema', 'Factory': 'Road Factory'}


def upgrades(land, item, base_price, base_gems, delays, keys=(0, 0, 0)):
    scale = 1 + land * 0.6
    return [{'sku': 'land%d_item%d_%d' % (land, item, lv),
             'price': int(round(base_price * scale * (1 + lv * 1.5))),
             'rewardDelay': delays[lv],
             'rewardGems': int(round(base_gems * scale * (1 + lv))),
             'rewardKeys': keys[lv]} for lv in range(3)]


def land_config(land):
    delays = [300, 600, 1200]
    items = []
    for i, kind in enumerate(ITEM_KINDS):
        items.append({
            'timerId': 1000 + land * 100 + i, 'id': i, 'titleName': TITLES[kind],
            # The windmill is raised by watching ads; the rest are bought with gems.
            'purchaseType': 1 if kind == 'Windmill' else 0,
            'upgrades': upgrades(land, i, [10, 0, 40, 60][i], [5, 8, 10, 15][i],
                                 [d * (1 + i // 2) for d in delays],
                                 (0, 0, 1) if kind == 'Tower' else (0, 0, 0))})
    cinema = {'timerId': 1000 + land * 100 + CINEMA_ID - 90, 'id': CINEMA_ID,
              'titleName': TITLES['Cinema'], 'purchaseType': 0,
              'upgrades': upgrades(land, CINEMA_ID, 30, 0, [600, 450, 300])}
    factory = {'timerId': 1000 + land * 100 + FACTORY_ID - 90, 'id': FACTORY_ID,
               'titleName': TITLES['Factory'], 'purchaseType': 0,
               'upgrades': upgrades(land, FACTORY_ID, 50, 10, [900, 900, 900]),
               'themes': [0, 1, 2]}
    return {'preview': 'Sprites/Lands/LandPreview_%d' % land,
            'requieredKeys': REQUIRED_KEYS[land], 'cinema': cinema, 'roadFactory': factory,
            'items': items}


# Where each building stands on the island (x, z), the same plan turned for every land.
PLOTS = {0: (-2.6, 1.6), 1: (2.6, 1.8), 2: (-3.0, -2.4), 3: (0.4, -3.0),
         CINEMA_ID: (0.0, 0.6), FACTORY_ID: (3.2, -2.2)}
SPREAD = 1.12
KIND_OF = {0: 'House', 1: 'Windmill', 2: 'Tower', 3: 'Market', CINEMA_ID: 'Cinema',
           FACTORY_ID: 'Factory'}


def plot(land, item_id):
    x, z = PLOTS[item_id]
    a = math.radians(land * 35)
    # Turned and mirrored land by land, so no two islands look the same.
    if land % 2:
        x = -x
    x, z = x * SPREAD, z * SPREAD
    return (round(x * math.cos(a) - z * math.sin(a), 2),
            round(x * math.sin(a) + z * math.cos(a), 2))


# ---------------------------------------------------------------- scenes

def land_scene(land, m):
    mats = 'Game/Materials/Land/'
    rx, rz = 6.8 + land * 0.2, 6.0 + land * 0.15
    scenery = [
        prim('Beach', 'Cylinder', mats + 'Sand', (0, -0.2, 0), (rx * 2, 0.6, rz * 2)),
        prim('Meadow', 'Cylinder', mats + 'Ground', (0, 0.0, 0), (rx * 1.8, 0.3, rz * 1.8)),
    ]
    # Trees and rocks around the edge, spaced by a fixed rhythm per land.
    for i in range(10):
        a = (i / 10) * 2 * math.pi + land * 0.4
        x, z = math.cos(a) * rx * 0.78, math.sin(a) * rz * 0.78
        if i % 3 == 2:
            scenery.append(prim('Rock_%d' % i, 'Sphere', mats + 'Rock', (x, 0.2, z),
                                (0.8, 0.5, 0.7)))
        else:
            scenery.append(node('Tree_%d' % i, [], [
                prim('Trunk', 'Cylinder', m['trunk'], (0, 0.5, 0), (0.25, 1.0, 0.25)),
                prim('Crown', 'Sphere', mats + 'Foliage', (0, 1.3, 0), (1.0, 1.1, 1.0))],
                position=[round(x, 2), 0.1, round(z, 2)]))
    buildings = []
    for item_id, kind in KIND_OF.items():
        x, z = plot(land, item_id)
        b = {'prefab': 'Game/Prefabs/Land/LandItem_' + kind,
             'name': 'Land%d_%s' % (land, kind), 'position': [x, 0.15, z],
             'components': [{'type': 'LandItem', 'fields': {'id': item_id}}]}
        # Only the first building of each land carries the tap hint.
        if item_id == 0:
            b['components'].append({'type': 'LandItemHint',
                                    'fields': {'hidesOfterClick': [
                                        'Land/%s/Hint' % b['name']]}})
        buildings.append(b)
    final = node('Final', [{'type': 'ParticleSystem', 'fields': {
        'playOnAwake': False, 'looping': True, 'duration': 2, 'rateOverTime': 40,
        'startSpeed': 7, 'startSize': 0.35, 'startLifetime': 1.6, 'gravityModifier': 0.7,
        'coneAngle': 35, 'startColor': [1, 0.85, 0.3, 1], 'endColor': [1, 0.3, 0.6, 0]}}],
        active=False, position=[0, 1, 0], rotation=[-90, 0, 0])
    root = node('Land', [{'type': 'Land', 'fields': {
        'finalParticle': {'path': 'Land/Final', 'component': 'ParticleSystem'}}}],
        [node('Island', [], scenery)] + buildings + [final])
    return {'roots': [
        node('Main Camera', [{'type': 'Camera', 'fields': {
                 'fieldOfView': CAMERA_FOV, 'farClipPlane': 300,
                 'backgroundColor': [0.55, 0.8, 0.95, 1]}},
             {'type': 'FitToWidthProjection'}],
             position=[0, CAMERA_HEIGHT, CAMERA_HEIGHT], rotation=[45, 180, 0]),
        node('Sun', [{'type': 'Light', 'fields': {'type': 0, 'color': [1, 0.97, 0.9, 1],
                                                  'intensity': 1.0}}], rotation=[50, 150, 0]),
        node('Ambient', [{'type': 'Light', 'fields': {'type': 1, 'color': [0.55, 0.6, 0.7, 1],
                                                      'intensity': 1.0}}]),
        node('Sea', [{'type': 'MeshFilter', 'fields': {'primitive': 'Plane',
                                                       'primitiveSize': [400, 0, 400]}},
                     {'type': 'MeshRenderer', 'fields': {'materials': [mats + 'Water']}}],
             position=[0, -0.35, 0]),
        root,
    ]}


# ---------------------------------------------------------------- previews

PREVIEW_W, PREVIEW_H = 640, 320  # the map card's shape (2:1)
INK = '#2b2140'                  # the outline colour of the icon set


def hexc(rgb, k=1.0):
    return '#' + ''.join('%02x' % int(max(0, min(1, v * k)) * 255) for v in rgb)


def building_svg(kind, bx, by, wall, roof):
    """One building seen from the land screen's camera, standing on (bx, by)."""
    w, r, d = hexc(wall), hexc(roof), hexc(roof, 0.7)
    line = 'stroke="%s" stroke-width="2.5" stroke-linejoin="round"' % INK
    out = ['<ellipse cx="%.1f" cy="%.1f" rx="28" ry="8" fill="#000" fill-opacity="0.22"/>'
           % (bx + 4, by + 2)]
    if kind == 'House':
        out += ['<rect x="%.1f" y="%.1f" width="36" height="24" fill="%s" %s/>'
                % (bx - 18, by - 24, w, line),
                '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" %s/>'
                % (bx - 23, by - 22, bx, by - 44, bx + 23, by - 22, r, line),
                '<rect x="%.1f" y="%.1f" width="9" height="13" fill="#8a5a32" %s/>'
                % (bx - 4.5, by - 13, line),
                '<rect x="%.1f" y="%.1f" width="7" height="7" fill="#bfe6f5" %s/>'
                % (bx + 6, by - 19, line)]
    elif kind == 'Windmill':
        out += ['<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" %s/>'
                % (bx - 13, by, bx - 8, by - 40, bx + 8, by - 40, bx + 13, by, w, line),
                '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s" %s/>'
                % (bx - 10, by - 40, bx, by - 54, bx + 10, by - 40, r, line)]
        for a in (20, 110, 200, 290):
            out.append('<rect x="-3.5" y="-30" width="7" height="28" fill="#f4efe2" %s '
                       'transform="translate(%.1f %.1f) rotate(%d)"/>' % (line, bx, by - 42, a))
        out.append('<circle cx="%.1f" cy="%.1f" r="4" fill="%s" %s/>' % (bx, by - 42, d, line))
    elif kind == 'Tower':
        out += ['<rect x="%.1f" y="%.1f" width="22" height="50" fill="%s" %s/>'
                % (bx - 11, by - 50, w, line),
                '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" %s/>'
                % (bx - 15, by - 48, bx, by - 72, bx + 15, by - 48, r, line),
                '<rect x="%.1f" y="%.1f" width="8" height="10" rx="4" fill="#3d4670" %s/>'
                % (bx - 4, by - 40, line)]
    elif kind == 'Market':
        out += ['<rect x="%.1f" y="%.1f" width="42" height="18" fill="%s" %s/>'
                % (bx - 21, by - 18, w, line),
                '<path d="M%.1f %.1f V%.1f M%.1f %.1f V%.1f" %s/>'
                % (bx - 19, by - 18, by - 34, bx + 19, by - 18, by - 34, line)]
        for i in range(4):
            x0 = bx - 24 + i * 12
            out.append('<path d="M%.1f %.1f H%.1f L%.1f %.1f H%.1f Z" fill="%s"/>'
                       % (x0 + 2, by - 40, x0 + 14, x0 + 12, by - 30, x0, r if i % 2 == 0
                          else '#fff6e8'))
        out.append('<path d="M%.1f %.1f H%.1f L%.1f %.1f H%.1f Z" fill="none" %s/>'
                   % (bx - 22, by - 40, bx + 26, bx + 24, by - 30, bx - 24, line))
        out.append('<circle cx="%.1f" cy="%.1f" r="3.5" fill="#ff9a3c"/>'
                   '<circle cx="%.1f" cy="%.1f" r="3.5" fill="#9be15d"/>'
                   % (bx - 8, by - 21, bx + 2, by - 21))
    elif kind == 'Cinema':
        out += ['<rect x="%.1f" y="%.1f" width="50" height="30" fill="%s" %s/>'
                % (bx - 25, by - 30, w, line),
                '<rect x="%.1f" y="%.1f" width="42" height="12" rx="3" fill="%s" %s/>'
                % (bx - 21, by - 40, r, line),
                '<rect x="%.1f" y="%.1f" width="12" height="14" fill="#1c1930" %s/>'
                % (bx - 6, by - 14, line)]
        for i in range(5):
            out.append('<circle cx="%.1f" cy="%.1f" r="1.8" fill="#fff6c0"/>'
                       % (bx - 16 + i * 8, by - 34))
    else:  # Factory
        out += ['<rect x="%.1f" y="%.1f" width="9" height="26" fill="%s" %s/>'
                % (bx + 8, by - 50, d, line),
                '<circle cx="%.1f" cy="%.1f" r="6" fill="#fff" fill-opacity="0.8"/>'
                '<circle cx="%.1f" cy="%.1f" r="8" fill="#fff" fill-opacity="0.6"/>'
                % (bx + 14, by - 56, bx + 22, by - 64),
                '<path d="M%.1f %.1f V%.1f L%.1f %.1f V%.1f L%.1f %.1f V%.1f L%.1f %.1f V%.1f Z" '
                'fill="%s" %s/>'
                % (bx - 22, by, by - 30, bx - 8, by - 38, by - 30, bx + 6, by - 38, by - 30,
                   bx + 22, by - 38, by, w, line),
                '<path d="M%.1f %.1f H%.1f" stroke="%s" stroke-width="5"/>'
                % (bx - 20, by - 12, bx + 20, r)]
    return out


def preview_svg(land):
    """The island as the land screen's camera sees it, drawn like the icon set."""
    import random
    rng = random.Random(land)
    theme = THEME_COLOURS[THEMES[land % len(THEMES)]]
    w, h = PREVIEW_W, PREVIEW_H
    cx, cy = w / 2, h / 2 + 14
    rx, rz = 6.8 + land * 0.2, 6.0 + land * 0.15
    sx = 0.94 * (w / 2) / 8.5  # pixels per metre across
    sz = sx * 0.55                    # the camera looks down at a slant: depth is shortened

    def at(x, z):
        # The land screen's camera looks towards -z: its right is world -x.
        return cx - x * sx, cy + z * sz

    water = theme['Water']
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (w, h),
           '<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
           '</linearGradient>' % (hexc(water, 1.25), hexc(water, 0.85)),
           '<radialGradient id="meadow" cx="0.45" cy="0.35" r="0.7">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
           '</radialGradient></defs>' % (hexc(theme['Ground'], 1.12),
                                         hexc(theme['Ground'], 0.88)),
           '<rect width="%d" height="%d" fill="url(#sea)"/>' % (w, h)]
    for _ in range(14):
        wx, wy = rng.uniform(10, w - 40), rng.uniform(10, h - 20)
        out.append('<path d="M%.1f %.1f q8 -6 16 0 t16 0" fill="none" stroke="#ffffff" '
                   'stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>' % (wx, wy))
    ex, ez = rx * sx, rz * sz
    out += ['<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="0.5"/>'
            % (cx, cy + 16, ex * 1.08, ez * 1.12, hexc(water, 0.6)),
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="%s" '
            'stroke-width="3"/>' % (cx, cy + 10, ex, ez, hexc(theme['Sand'], 0.75), INK),
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="%s" '
            'stroke-width="3"/>' % (cx, cy, ex, ez, hexc(theme['Sand']), INK),
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#meadow)"/>'
            % (cx, cy - 2, ex * 0.88, ez * 0.86)]
    for _ in range(18):
        a, k = rng.uniform(0, 2 * math.pi), math.sqrt(rng.uniform(0.05, 0.7))
        gx, gy = cx + math.cos(a) * ex * 0.8 * k, cy + math.sin(a) * ez * 0.8 * k
        out.append('<path d="M%.1f %.1f l3 -7 l3 7 l3 -5" fill="none" stroke="%s" '
                   'stroke-width="2" stroke-linecap="round"/>'
                   % (gx, gy, hexc(theme['Foliage'], 1.1)))
    # Scenery and buildings back to front, as the scene places them.
    things = []
    for i in range(10):
        a = (i / 10) * 2 * math.pi + land * 0.4
        x, z = math.cos(a) * rx * 0.78, math.sin(a) * rz * 0.78
        things.append((z, 'rock' if i % 3 == 2 else 'tree', x))
    for item_id, kind in KIND_OF.items():
        x, z = plot(land, item_id)
        things.append((z, kind, x))
    for z, kind, x in sorted(things):
        px, py = at(x, z)
        if kind == 'tree':
            out += ['<ellipse cx="%.1f" cy="%.1f" rx="14" ry="5" fill="#000" fill-opacity="0.2"/>'
                    % (px + 3, py + 1),
                    '<rect x="%.1f" y="%.1f" width="6" height="14" fill="#8a5a32" stroke="%s" '
                    'stroke-width="2"/>' % (px - 3, py - 13, INK),
                    '<circle cx="%.1f" cy="%.1f" r="14" fill="%s" stroke="%s" stroke-width="2.5"/>'
                    % (px, py - 24, hexc(theme['Foliage'], 1.15), INK),
                    '<circle cx="%.1f" cy="%.1f" r="5" fill="#ffffff" fill-opacity="0.35"/>'
                    % (px - 5, py - 29)]
        elif kind == 'rock':
            out += ['<path d="M%.1f %.1f q2 -14 12 -14 q10 0 12 14 Z" fill="%s" stroke="%s" '
                    'stroke-width="2.5" stroke-linejoin="round"/>'
                    % (px - 12, py, hexc(theme['Rock']), INK),
                    '<path d="M%.1f %.1f q3 -6 8 -7" fill="none" stroke="#ffffff" '
                    'stroke-opacity="0.5" stroke-width="2.5" stroke-linecap="round"/>'
                    % (px - 6, py - 4)]
        else:
            out += building_svg(kind, px, py, KINDS[kind]['walls'][0], KINDS[kind]['roofs'][0])
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def preview(land):
    rel = 'Sprites/Lands/LandPreview_%d.png' % land
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'preview.svg')
        with open(src, 'w', encoding='utf-8') as f:
            f.write(preview_svg(land))
        subprocess.run(['rsvg-convert', '-w', str(PREVIEW_W), '-h', str(PREVIEW_H), '-o',
                        os.path.join(ROOT, rel), src], check=True)


# ---------------------------------------------------------------- screens

def counter(name, kind, colour, pos, icon):
    path = 'TopBar/' + name
    return node(name, [rect((1, 0.5), (1, 0.5), (260, 90), pos, (1, 0.5)), image(PANEL, False),
                       {'type': kind, 'fields': {
                           'text': ref(path + '/Value', 'Text'),
                           'image': ref(path + '/Icon', 'Image'),
                           'resourceParticle': ref(path + '/Particles', 'UiSimpleParticle')}}], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (60, 60), (20, 0), (0, 0.5)),
                      image(WHITE, False, sprite=icon)]),
        node('Value', [rect((0, 0), (1, 1), (-100, 0), (40, 0)), text('0', 48, WHITE, 5)]),
        node('Particles', [rect((0, 0.5), (0, 0.5), (60, 60), (50, 0)),
                           {'type': 'UiSimpleParticle', 'fields': {
                               'sprite': icon, 'spriteSize': [40, 40], 'color': colour,
                               'raycastTarget': False}}]),
    ])


def state_land():
    top = node('TopBar', [rect((0, 1), (1, 1), (0, 190), (0, 0), (0.5, 1)),
                          image([0, 0, 0, 0.25], False), show_hide(FROM_TOP, FROM_BOTTOM)], [
        button('Back', (150, 100), (30, -10), PANEL, [
            node('Label', [rect((0, 0), (1, 1)), text('BACK', 40)])], anchor=(0, 0.5)),
        button('Map', (150, 100), (200, -10), PANEL, [
            node('Label', [rect((0, 0), (1, 1)), text('MAP', 40)])], anchor=(0, 0.5)),
        counter('Gems', 'UiGemsPresenter', GEM, (-30, -10), 'Sprites/Icons/Gem'),
        counter('Keys', 'UiKeysPresenter', KEY, (-310, -10), 'Sprites/Icons/Key'),
    ])
    bottom = node('BottomBar', [rect((0, 0), (1, 0), (0, 220), (0, 0), (0.5, 0)),
                                show_hide(FROM_BOTTOM, FROM_TOP)], [
        button('Shop', (240, 150), (-40, 30), PURPLE, [
            node('Label', [rect((0, 0), (1, 1)), text('SHOP', 48)])], anchor=(1, 0),
            extra=[{'type': 'UiButtonOpen', 'fields': {'page': 3, 'button': ref(
                'BottomBar/Shop', 'Button')}}]),
        node('Hint', [rect((0, 0), (0, 0), (600, 120), (40, 40), (0, 0)), image(DARK, False)], [
            node('Label', [rect((0, 0), (1, 1)), text('Drag to look around,\ntap a building',
                                                      36)])]),
    ])
    tutorial = node('Tutorial', [rect((0, 0), (1, 1))], [
        node('Banner', [rect((0, 1), (1, 1), (0, 220), (0, -240), (0.5, 1)), image(DARK, False)],
             [node('Label', [rect((0, 0), (1, 1)), text('Build your first house!\nTap it', 54)])]),
        # Moved over the building to unlock while the tutorial shows.
        # A soft glow and a pointing hand over it, not a tinted square.
        node('UnlockFirstItem', [centre((300, 300)),
                                 image([1, 1, 1, 0.85], sprite='Sprites/Icons/Glow'),
                                 {'type': 'Button'}], [
            node('Hand', [rect((0.5, 0.5), (0.5, 0.5), (130, 130), (50, -70), (0.5, 1)),
                          image(WHITE, False, sprite='Sprites/Icons/Hand', preserveAspect=True)]),
        ]),
    ], active=False)
    return node('State_Land', [rect((0, 0), (1, 1)), {'type': 'State_Land', 'fields': {
        'playerController': ref('Touch', 'UiLandPlayerController'),
        'hideOnTutorial': ['BottomBar'], 'showOnTutorial': ['Tutorial'],
        'shopButton': 'BottomBar/Shop',
        'unlockFirstItem': ref('Tutorial/UnlockFirstItem', 'Button'),
        'backButton': ref('TopBar/Back', 'Button'),
        'mapButton': ref('TopBar/Map', 'Button'),
        # The land's own tune (the audio manager's third track; the fourth is the shop's).
        'music': 2, 'musicVolume': 2, 'musicFadeIn': 2, 'musicFadeOut': 1}}], [
        # The touch area behind everything: drags pan, taps click buildings.
        node('Touch', [rect((0, 0), (1, 1)), image([0, 0, 0, 0]), {'type': 'EventTrigger'},
                       {'type': 'UiLandPlayerController', 'fields': {
                           'eventTrigger': ref('Touch', 'EventTrigger')}}]),
        top, bottom, tutorial])


def text_view(path, title_colour):
    base = path + '/'
    return node(path.split('/')[-1], [rect((0, 0), (1, 1)), {
        'type': 'UnlockConfirmTextViews', 'fields': {
            'holder': path, 'itemName': ref(base + 'Name', 'Text'),
            'rewardGems': ref(base + 'Reward/Gems', 'Text'),
            'rewardGemsPlus': ref(base + 'Reward/Plus', 'Text'),
            'timer': ref(base + 'Every/Time', 'Text')}}], [
        node('Name', [rect((0, 1), (1, 1), (0, 110), (0, -30), (0.5, 1)),
                      text('Item', 72, title_colour)]),
        node('Reward', [centre((700, 110), (0, 120))], [
            node('Icon', [rect((0, 0.5), (0, 0.5), (80, 80), (150, 0)),
                          image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            node('Gems', [rect((0, 0), (1, 1), (-300, 0), (0, 0)), text('0', 70)]),
            node('Plus', [rect((1, 0.5), (1, 0.5), (200, 90), (-110, 0)),
                          text('+0', 60, GREEN)]),
        ]),
        node('Every', [centre((700, 80), (0, 20))], [
            node('Label', [rect((0, 0), (0.5, 1)), text('every', 44, [0.8, 0.85, 1, 1], 5)]),
            node('Time', [rect((0.5, 0), (1, 1), (-20, 0), (10, 0)), text('5 minutes', 44,
                                                                          WHITE, 3)]),
        ]),
    ], active=False)


def popup_unlock():
    views = 'Panel/Views/'
    return node('Popup_UnlockConfirm', [
        rect((0, 0), (1, 1)), image([0, 0, 0, 0.6]), {'type': 'Button'},
        {'type': 'Popup_UnlockConfirm', 'fields': {
            'cinemaView': ref(views + 'Cinema', 'UnlockConfirmTextViews'),
            'factoryView': ref(views + 'Factory', 'UnlockConfirmTextViews'),
            'unlockItemView': ref(views + 'Unlock', 'UnlockConfirmTextViews'),
            'upgradeItemView': ref(views + 'Upgrade', 'UnlockConfirmTextViews'),
            'purchaseButtonByAd': ref('Panel/BuyAd', 'Button'),
            'purchaseButtonByGems': ref('Panel/BuyGems', 'Button'),
            'watchAdButton': ref('Panel/WatchAd', 'Button'),
            'gemIcon': ref('Panel/WatchAd/Icon', 'Image'),
            'cancelButton': ref('Panel/Close', 'Button'),
            'backButton': ref('', 'Button'),
            'tutorial': ['Panel/TutorialHand']}}], [
        node('Panel', [centre((900, 820)), image([0.2, 0.24, 0.42, 1]), {'type': 'Button'},
                       show_hide(POP, POP_OUT)], [
            node('Views', [rect((0, 0), (1, 1))], [
                text_view(views + 'Cinema', GOLD), text_view(views + 'Factory', GOLD),
                text_view(views + 'Unlock', WHITE), text_view(views + 'Upgrade', GREEN)]),
            node('Close', [rect((1, 1), (1, 1), (100, 100), (-20, -20), (1, 1)), image(RED),
                           {'type': 'Button'}, {'type': 'UiButtonSound'}], [
                node('X', [rect((0, 0), (1, 1)), text('X', 60)])]),
            # The caption comes first: the button's caption is its first label.
            button('BuyGems', (420, 150), (0, 60), GREEN, [
                node('Price', [rect((0.5, 0.5), (0.5, 0.5), (200, 90), (60, 0)),
                               text('10', 64, WHITE, 3)]),
                node('Icon', [rect((0.5, 0.5), (0.5, 0.5), (70, 70), (-90, 0)),
                              image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            ], anchor=(0.5, 0)),
            button('BuyAd', (420, 150), (0, 60), PURPLE, [
                node('Label', [rect((0, 0), (1, 1)), text('WATCH AD', 56)])], anchor=(0.5, 0)),
            button('WatchAd', (300, 120), (0, 230), PURPLE, [
                node('Amount', [rect((0.5, 0.5), (0.5, 0.5), (160, 80), (30, 0)),
                                text('+25', 50, WHITE, 3)]),
                node('Icon', [rect((0.5, 0.5), (0.5, 0.5), (60, 60), (-80, 0)),
                              image(WHITE, False, sprite='Sprites/Icons/Gem')]),
            ], anchor=(0.5, 0), active=False),
            node('TutorialHand', [rect((0.5, 0), (0.5, 0), (300, 80), (0, -20), (0.5, 1)),
                                  image(DARK, False)], [
                node('Label', [rect((0, 0), (1, 1)), text('Tap to build!', 44, GOLD)])]),
        ]),
    ])


def popup_timer():
    return node('Popup_LandItemTimer', [
        rect((0, 0), (1, 1)), image([0, 0, 0, 0.55]), {'type': 'Button'},
        {'type': 'Popup_LandItemTimer', 'fields': {
            'timer': ref('Panel/Time', 'Text'), 'back': ref('Panel/Close', 'Button'),
            'backBackground': ref('', 'Button')}}], [
        node('Panel', [centre((760, 420)), image([0.2, 0.24, 0.42, 1]), show_hide(POP, POP_OUT)], [
            node('Title', [rect((0, 1), (1, 1), (0, 100), (0, -30), (0.5, 1)),
                           text('NEXT REWARD IN', 52, GOLD)]),
            node('Time', [centre((700, 120), (0, -20)), text('0d 0h 0m 0s', 72)]),
            node('Close', [rect((1, 1), (1, 1), (90, 90), (-15, -15), (1, 1)), image(RED),
                           {'type': 'Button'}, {'type': 'UiButtonSound'}], [
                node('X', [rect((0, 0), (1, 1)), text('X', 54)])]),
        ]),
    ])


def popup_new_land():
    return node('Popup_NewLandUnlocked', [
        rect((0, 0), (1, 1)), image([0, 0, 0, 0.65]),
        {'type': 'Popup_NewLandUnlocked', 'fields': {
            'main': ref('Panel/Go', 'Button'), 'newLand': ref('Panel/Preview', 'Image')}}], [
        node('Panel', [centre((860, 1000)), image([0.2, 0.24, 0.42, 1]), show_hide(POP, POP_OUT)], [
            node('Title', [rect((0, 1), (1, 1), (0, 120), (0, -30), (0.5, 1)),
                           text('NEW LAND!', 86, GOLD)]),
            node('Preview', [centre((620, 620), (0, 20)),
                             image(WHITE, False, preserveAspect=True)]),
            button('Go', (380, 140), (0, 50), GREEN, [
                node('Label', [rect((0, 0), (1, 1)), text('GREAT!', 60)])], anchor=(0.5, 0)),
        ]),
    ])


ENTRY_HEIGHT = 560


def map_entry(land):
    path = 'Scroll/Viewport/Content/Land_%d' % land
    base = path + '/'
    # The first land at the bottom: the map opens scrolled down (position 0) and grows upwards.
    y = -40 - (LANDS - 1 - land) * (ENTRY_HEIGHT + 40)
    return node('Land_%d' % land, [
        rect((0.5, 1), (0.5, 1), (900, ENTRY_HEIGHT), (0, y), (0.5, 1)), image(PANEL),
        {'type': 'Button'}, {'type': 'UiButtonSound'},
        {'type': 'UIMapItem', 'fields': {
            'landId': land, 'mainButton': ref(path, 'Button'), 'currentLand': base + 'Current',
            'landProgress': ref(base + 'Bar/Fill', 'Image'),
            'landProgressGrayScale': ref(base + 'Grey', 'Image'),
            'landProgressColor': ref(base + 'Picture', 'Image'),
            'progressText': ref(base + 'Bar/Text', 'Text')}}], [
        node('Picture', [rect((0, 0), (1, 1), (-40, -140), (0, 50)), image(WHITE, False)]),
        # The grey part covers the picture from the top as far as keys are missing.
        node('Grey', [rect((0, 0), (1, 1), (-40, -140), (0, 50)),
                      image([0.35, 0.35, 0.38, 0.85], False, type=3, fillMethod=1, fillOrigin=1)]),
        node('Name', [rect((0, 1), (0, 1), (400, 60), (30, -15), (0, 1)),
                      text('LAND %d' % (land + 1), 44, WHITE, 3)]),
        node('Bar', [rect((0.5, 0), (0.5, 0), (700, 60), (0, 20), (0.5, 0)), image(DARK, False)], [
            node('Fill', [rect((0, 0), (1, 1), (-8, -8)),
                          image(KEY, False, type=3, fillMethod=0, fillOrigin=0)]),
            node('Text', [rect((0, 0), (1, 1)), text('0 / 0', 40)]),
        ]),
        node('Current', [rect((1, 1), (1, 1), (280, 70), (-20, -15), (1, 1)), image(GREEN, False)],
             [node('Label', [rect((0, 0), (1, 1)), text('YOU ARE HERE', 32)])], active=False),
    ])


def state_map():
    content_height = 40 + LANDS * (ENTRY_HEIGHT + 40)
    return node('State_Map', [rect((0, 0), (1, 1)), image([0.15, 0.3, 0.5, 1]), {
        'type': 'State_Map', 'fields': {'scrollRect': ref('Scroll', 'ScrollRect'),
                                        'back': ref('TopBar/Back', 'Button')}}], [
        # Between the top bar and the banner's strip at the bottom (160 units).
        node('Scroll', [rect((0, 0), (1, 1), (0, -350), (0, -15)), {
            'type': 'ScrollRect', 'fields': {
                'content': ref('Scroll/Viewport/Content', 'RectTransform'),
                'viewport': ref('Scroll/Viewport', 'RectTransform'),
                'horizontal': False, 'vertical': True, 'movementType': 2}}], [
            node('Viewport', [rect((0, 0), (1, 1)), image([0, 0, 0, 0.01]),
                              {'type': 'RectMask2D'}], [
                node('Content', [rect((0, 1), (1, 1), (0, content_height), (0, 0), (0.5, 1))],
                     [map_entry(land) for land in range(LANDS)]),
            ]),
        ]),
        node('TopBar', [rect((0, 1), (1, 1), (0, 190), (0, 0), (0.5, 1)), image(DARK, False),
                        show_hide(FROM_TOP, FROM_BOTTOM)], [
            button('Back', (150, 100), (30, -10), PANEL, [
                node('Label', [rect((0, 0), (1, 1)), text('BACK', 40)])], anchor=(0, 0.5)),
            node('Title', [centre((400, 110), (0, -10)), text('MAP', 80, GOLD)]),
        ]),
    ])


def main():
    m = marker_materials()
    land_materials()
    for kind in KINDS:
        write('Game/Prefabs/Land/LandItem_%s.prefab.json' % kind, item_prefab(kind, m))
    for land in range(LANDS):
        write('Game/Lands/Land_%d.json' % land, land_config(land))
        write('Scenes/Land_%d.json' % land, land_scene(land, m))
        preview(land)
    write('States/State_Land.prefab.json', state_land())
    write('States/State_Map.prefab.json', state_map())
    write('States/Popup_UnlockConfirm.prefab.json', popup_unlock())
    write('States/Popup_LandItemTimer.prefab.json', popup_timer())
    write('States/Popup_NewLandUnlocked.prefab.json', popup_new_land())


if __name__ == '__main__':
    main()
