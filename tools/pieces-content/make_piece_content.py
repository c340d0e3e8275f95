#!/usr/bin/env python3
"""Writes the track-piece content into assets/: the piece templates under
Game/Prefabs/Pieces/ (booster, spring, water pipe, mass modifier, ignore-input zone, obstacle,
breakable crate effector) with their clips, and road sections 50 and up that feature them.

The sections reuse the race's floor meshes (Game/Meshes/Roads/), so their profiles below must
match the race content generator's.

Run from anywhere: python3 tools/pieces-content/make_piece_content.py [assets-dir]
The output is committed; run again after changing this file.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content'))
import make_race_content as race  # noqa: E402  (floor meshes, walls and guards of a section)
from content_ui import writer  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
ROOT = os.path.abspath(ROOT)
write = writer(ROOT)
r4 = race.r4

PIECES = 'Game/Prefabs/Pieces/'
CLIPS = PIECES + 'Animations/'
LANES = [2.25, 0.75, -0.75, -2.25]
ACCENT = 'Game/Materials/Race/Accent'
ZONE = 'Game/Materials/Race/Zone'
WALL = 'Game/Materials/Race/Wall'


def vec(v):
    return [r4(x) for x in v]


def visual(name, shape, material, position=(0, 0, 0), scale=None, rotation=None, size=None,
           active=True):
    fields = {'primitive': shape}
    if size:
        fields['primitiveSize'] = list(size)
    o = {'name': name, 'position': vec(position),
         'components': [{'type': 'MeshFilter', 'fields': fields},
                        {'type': 'MeshRenderer', 'fields': {'materials': [material]}}]}
    if scale is not None:
        o['scale'] = scale if isinstance(scale, (int, float)) else vec(scale)
    if rotation:
        o['rotation'] = vec(rotation)
    if not active:
        o['active'] = False
    return o


def trigger(size, center=(0, 0, 0)):
    return {'type': 'BoxCollider', 'fields': {'isTrigger': True, 'size': vec(size),
                                              'center': vec(center)}}


def burst(name, count, colour, position=(0, 0, 0), looping=False):
    return {'name': name, 'position': vec(position), 'rotation': [-90, 0, 0],
            'components': [{'type': 'ParticleSystem', 'fields': {
                'playOnAwake': False, 'looping': looping, 'duration': 1.0,
                'startLifetime': 0.7, 'startSpeed': 5.0, 'startSize': 0.25,
                'startColor': colour, 'endColor': colour[:3] + [0], 'gravityModifier': 1.0,
                'rateOverTime': 0, 'burstCount': count, 'coneAngle': 40,
                'shapeRadius': 0.6}}]}


def clip(name, length, curves):
    write(CLIPS + name + '.anim.json', {'name': name, 'length': length, 'wrap': 'Once',
                                        'curves': curves})
    return CLIPS + name


def curve(path, prop, keys):
    return {'path': path, 'property': prop,
            'keys': [{'t': r4(t), 'v': vec(v)} for t, v in keys]}


# ---------------------------------------------------------------- piece templates

def pieces():
    # Booster: a flat pad across the lanes. It reads Gameplay.booster's y as forward and z as up.
    write(PIECES + 'Booster.prefab.json', {
        'name': 'Booster',
        'components': [trigger((6, 1.6, 1.6), (0, 0.6, 0)),
                       {'type': 'Booster', 'fields': {'effectFactor': [1, 1, 1]}}],
        'children': [visual('Pad', 'Box', ACCENT, (0, 0.05, 0), scale=(6, 0.1, 1.6)),
                     visual('Arrow', 'Wedge', ZONE, (0, 0.2, 0), scale=(1.2, 0.2, 1.0)),
                     burst('Sparks', 25, [1, 0.8, 0.2, 1], (0, 0.2, 0))]})

    # Spring: a coil pad that squashes and bounces when it throws a runner.
    bounce = clip('SpringBounce', 0.4, [
        curve('Pad', 'localScale', [(0, (1.6, 0.25, 1.6)), (0.08, (1.9, 0.1, 1.9)),
                                     (0.2, (1.4, 0.6, 1.4)), (0.4, (1.6, 0.25, 1.6))]),
        curve('Pad', 'localPosition', [(0, (0, 0.35, 0)), (0.08, (0, 0.2, 0)),
                                        (0.2, (0, 0.7, 0)), (0.4, (0, 0.35, 0))])])
    write(PIECES + 'Spring.prefab.json', {
        'name': 'Spring',
        'components': [{'type': 'Animation', 'fields': {'clips': [bounce]}},
                       trigger((1.8, 1.2, 1.8), (0, 0.6, 0)),
                       {'type': 'Spring', 'fields': {'effectFactor': [1, 1, 1]}}],
        'children': [visual('Base', 'Cylinder', WALL, (0, 0.1, 0), size=(0.9, 0.2, 0)),
                     visual('Pad', 'Cylinder', ACCENT, (0, 0.35, 0), scale=(1.6, 0.25, 1.6),
                            size=(0.5, 1, 0)),
                     burst('Puff', 15, [1, 1, 1, 1], (0, 0.5, 0))]})

    # Zones: thin tinted plates on the floor, the trigger standing above them.
    write(PIECES + 'MassModifier.prefab.json', {
        'name': 'MassModifier',
        'components': [trigger((8, 2.5, 6), (0, 1.0, 0)),
                       {'type': 'MassModifier', 'fields': {'factor': 0.5}}],
        'children': [visual('Plate', 'Box', ZONE, (0, 0.03, 0), scale=(7.8, 0.04, 6))]})
    write(PIECES + 'IgnoreInput.prefab.json', {
        'name': 'IgnoreInput',
        'components': [trigger((8, 2.5, 5), (0, 1.0, 0)), {'type': 'IgnoreInput'}],
        'children': [visual('Plate', 'Box', WALL, (0, 0.03, 0), scale=(7.8, 0.04, 5))]})

    # Obstacle: a solid rail that clatters whatever hits it. Runners cannot steer, so track
    # sections set rails at a slant from a side wall: they knock runners inward, never stop them.
    write(PIECES + 'Obstacle.prefab.json', {
        'name': 'Obstacle',
        'components': [{'type': 'BoxCollider', 'fields': {'size': [0.4, 1.6, 3.4],
                                                          'center': [0, 0.5, 0]}},
                       {'type': 'Obstacle'}],
        'children': [visual('Rail', 'Box', WALL, (0, 0.5, 0), scale=(0.4, 1.6, 3.4))]})

    # Breakable crate: the first runner to reach it bursts it; the debris shows instead.
    write(PIECES + 'Effector_Crate.prefab.json', {
        'name': 'Crate',
        'components': [trigger((2.4, 2, 1.2), (0, 1, -0.9)),
                       {'type': 'Effector', 'fields': {
                           'trigType': 0, 'grenade': True, 'particle': 'Burst',
                           'sound': 'Sounds/Race/ContactC', 'destoryThese': ['Box'],
                           'activateThese': ['Debris']}}],
        'children': [
            {'name': 'Box', 'components': [{'type': 'BoxCollider', 'fields': {
                'size': [1.4, 1.4, 1.4], 'center': [0, 0.7, 0]}}],
             'children': [visual('Visual', 'Box', ACCENT, (0, 0.7, 0), scale=1.4)]},
            {'name': 'Debris', 'active': False, 'children': [
                visual('Bit%d' % i, 'Box', ACCENT, (x, 0.1, z), scale=0.35, rotation=(0, a, 0))
                for i, (x, z, a) in enumerate([(-0.6, 0.2, 20), (0.5, -0.3, 65),
                                               (0.1, 0.6, 40), (-0.2, -0.5, 10)])]},
            burst('Burst', 30, [1, 0.6, 0.2, 1], (0, 0.7, 0))]})


# How high over the track the water pipe's mouth reaches for runners.
PIPE_REACH = 84.0


def water_pipe(name, path_points, duration):
    """A pipe whose holder follows path_points (local, from the mouth) over duration seconds."""
    keys = []
    total = 0.0
    lengths = [0.0]
    for a, b in zip(path_points, path_points[1:]):
        total += sum((q - p) ** 2 for p, q in zip(a, b)) ** 0.5
        lengths.append(total)
    for p, s in zip(path_points, lengths):
        keys.append((duration * s / total, p))
    ride = clip(name + 'Ride', duration, [curve('Holder', 'localPosition', keys)])
    rings = []
    for i, ((x0, y0, z0), (x1, y1, z1)) in enumerate(zip(path_points, path_points[1:])):
        steps = max(1, int(((z1 - z0) ** 2 + (y1 - y0) ** 2) ** 0.5 / 1.5))
        for k in range(steps):
            f = (k + 0.5) / steps
            rings.append(visual('Ring%d_%d' % (i, k), 'Cylinder', ACCENT,
                                (x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, z0 + (z1 - z0) * f),
                                rotation=(90, 0, 0), size=(0.95, 0.5, 0)))
    write(PIECES + name + '.prefab.json', {
        'name': 'WaterPipe',
        # The mouth's trigger stands tall and deep: runners reach a pipe in the air, up to some
        # sixty metres above the track, and fast ones cover more than a metre in one physics
        # step. The pull onto the holder brings a high one down into the pipe.
        'components': [trigger((8, PIPE_REACH, 3), (0, PIPE_REACH / 2 - 1.2, 0)),
                       {'type': 'Animation', 'fields': {'clips': [ride]}},
                       {'type': 'WaterPipe', 'fields': {'animation': '.',
                                                         'dummyParent': 'Holder'}}],
        'children': [{'name': 'Holder'}] + rings})
    return PIECES + name


# ---------------------------------------------------------------- road sections

def nested(prefab, name, position, rotation=None, overrides=None):
    o = {'prefab': prefab, 'name': name, 'position': vec(position)}
    if rotation:
        o['rotation'] = vec(rotation)
    if overrides:
        o['components'] = overrides
    return o


def gem(position):
    return nested('Game/Prefabs/Gem', 'Gem', position)


def guards(end, height=150.0):
    """Invisible side walls far above the visible ones, as on the race's own sections."""
    ylo, yhi = min(0.0, end[1]) - 20, max(0.0, end[1]) + height
    return [{'name': 'Guard_' + side, 'layer': 'Default',
             'position': vec((x, (ylo + yhi) / 2, end[2] / 2)),
             'components': [{'type': 'BoxCollider', 'fields': {
                 'size': vec((0.6, yhi - ylo, end[2] + 1.0)), 'friction': 0.05}}]}
            for side, x in (('L', -4.3), ('R', 4.3))]


def section(rid, difficulty, least, mesh, end, children):
    mesh_path = 'Game/Meshes/Roads/' + mesh

    def floor(name, path, material, layer):
        return {'name': name, 'layer': layer, 'components': [
            {'type': 'MeshFilter', 'fields': {'meshPath': path}},
            {'type': 'MeshRenderer', 'fields': {'materials': [material]}},
            {'type': 'MeshCollider', 'fields': {'sharedMesh': path, 'friction': 0.3}}]}
    data = {'name': 'Road_%d' % rid, 'components': [{'type': 'Road', 'fields': {'end': 'End'}}],
            'children': [floor('Floor', mesh_path, 'Game/Materials/Race/Road', 'Floor'),
                         floor('Walls', mesh_path + 'Walls', WALL, 'Default'),
                         {'name': 'End', 'position': vec(end)}] + guards(end) + children}
    write('Game/Roads/Road_%d_%d_%d.prefab.json' % (rid, difficulty, least), data)


def roads():
    # Ids from 52 and least levels from 6: the race's own sections hold ids 0 to 9 and the early
    # levels. A level's road id picks the section at position (id mod count) in id order, so with
    # the race's ten sections these ids land on their own files.
    # Profiles of the race's meshes (see the race content generator).
    straight = lambda z: -0.2 * z          # "Straight", 30 long

    def drop(z):                           # "Drop", 34 long
        if z <= 8:
            return -0.15 * z
        if z <= 9:
            return -1.2 - 7.0 * (z - 8)
        return -8.2 - 0.2 * (z - 9)
    steep = lambda z: -0.3 * z             # "Steep", 26 long
    # Pitch that lays a piece along a slope (positive: the far end lower).
    pitch = lambda slope: (math.degrees(math.atan(slope)), 0, 0)

    # 52: a booster early on, a heavy zone after it; gems where the boost carries.
    section(52, 1, 6, 'Straight', (0, straight(30), 30), [
        nested(PIECES + 'Booster', 'Booster', (0, straight(7), 7), pitch(0.2)),
        nested(PIECES + 'MassModifier', 'MassModifier', (0, straight(20), 20), pitch(0.2)),
        nested(PIECES + 'Obstacle', 'Rail', (3.1, straight(14), 14), (0, -30, 0)),
        nested(PIECES + 'Effector_Crate', 'Crate', (LANES[0], straight(26), 26), pitch(0.2)),
    ] + [gem((LANES[(i + 1) % 4], straight(z) + 2.5, z)) for i, z in enumerate(range(9, 17, 2))])

    # 53: springs in two lanes before the drop; gems on the arc above it.
    section(53, 2, 7, 'Drop', (0, drop(34), 34), [
        nested(PIECES + 'Spring', 'Spring', (LANES[1], drop(4) + 0.05, 4)),
        nested(PIECES + 'Spring', 'Spring', (LANES[3], drop(5) + 0.05, 5)),
    ] + [gem((LANES[1], drop(4) + h, z)) for z, h in ((6, 3.5), (8, 4.0), (10, 2.5))]
      + [gem((LANES[0], drop(z) + 0.8, z)) for z in (16, 20, 24, 28)])

    # 54: a water pipe that catches the first runner to arrive and carries it down the track.
    mouth = 5.0
    y0 = straight(mouth) + 1.2
    pts = [(0, 0, 0), (0, straight(mouth + 8) - straight(mouth), 8),
           (0, straight(mouth + 18) - straight(mouth) + 0.4, 18)]
    # A quick ride: the pipe carries one runner at a time, so the sooner it is free again, the
    # fewer of the runners close behind pass it by.
    pipe = water_pipe('WaterPipe_Straight', pts, 0.8)
    section(54, 2, 8, 'Straight', (0, straight(30), 30), [
        nested(pipe, 'WaterPipe', (0, y0, mouth)),
        nested(PIECES + 'IgnoreInput', 'IgnoreInput', (0, straight(25), 25), pitch(0.2)),
        nested(PIECES + 'Obstacle', 'Rail', (3.1, straight(27), 27), (0, -30, 0)),
    ] + [gem((LANES[i % 4], straight(z) + 0.8, z)) for i, z in enumerate(range(8, 28, 3))])

    # 55: a steep run with slanted rails that knock the outer lanes inward, a crate that
    # bursts, and a zone where presses do nothing.
    section(55, 3, 9, 'Steep', (0, steep(26), 26), [
        nested(PIECES + 'Obstacle', 'Obstacle', (2.8, steep(6), 6), (0, -45, 0)),
        nested(PIECES + 'Obstacle', 'Obstacle', (-2.8, steep(9), 9), (0, 45, 0)),
        nested(PIECES + 'Effector_Crate', 'Crate', (LANES[1] - 0.4, steep(13), 13),
               pitch(0.3)),
        nested(PIECES + 'Effector_Crate', 'Crate_Out', (LANES[0], steep(15), 15), pitch(0.3)),
        nested(PIECES + 'IgnoreInput', 'IgnoreInput', (0, steep(19), 19), pitch(0.3)),
    ] + [gem((LANES[2], steep(z) + 0.8, z)) for z in (4, 8, 12, 16, 22)])


# ---------------------------------------------------------------- sections built around pieces

def piece_section(rid, difficulty, least, title, length, fn, children):
    """A section with its own floor profile fn(z) over [0, length], through the race generator
    (floor and wall meshes, side guards), and the pieces and gems given."""
    profile = race.sample(fn, 0, length, 1.0)
    data = race.section('Road_%d' % rid, title, profile, children)
    write('Game/Roads/Road_%d_%d_%d.prefab.json' % (rid, difficulty, least), data)


def on(fn, z, slope_at=None):
    """Position and pitch that lay a piece flat on the floor fn at z."""
    d = (fn(z + 0.5) - fn(z - 0.5))
    return (0, fn(z), z), (math.degrees(math.atan(-d)), 0, 0)


def piece(prefab, name, fn, z, x=0.0, yaw=0.0, lift=0.0):
    (px, py, pz), (pitch, _, _) = on(fn, z)
    return nested(PIECES + prefab, name, (x, py + lift, pz), (pitch, yaw, 0))


def gem_line(fn, zs, lanes, lift=0.8):
    return [gem((lanes[i % len(lanes)], fn(z) + lift, z)) for i, z in enumerate(zs)]


def more_roads():
    bump = race.bump
    pipe = PIECES + 'WaterPipe_Straight'

    # 60: an easy run with a booster: the first piece a player meets.
    f60 = lambda z: -0.18 * z
    piece_section(60, 1, 0, 'BoostRun', 32, f60, [
        piece('Booster', 'Booster', f60, 10)] + gem_line(f60, range(13, 30, 3), LANES[1:3], 1.5))

    # 61: springs in the outer lanes, then a soft rise to land on.
    f61 = lambda z: -0.2 * z + bump(z, 16, 14, 1.5)
    piece_section(61, 1, 1, 'SpringHop', 34, f61, [
        piece('Spring', 'Spring_L', f61, 6, LANES[0]), piece('Spring', 'Spring_R', f61, 8, LANES[3]),
        piece('Spring', 'Spring_M', f61, 10, LANES[1]),
        piece('IgnoreInput', 'IgnoreInput', f61, 26), piece('Effector_Crate', 'Crate', f61, 31, LANES[0])]
        + [gem((LANES[0], f61(z) + h, z)) for z, h in ((9, 3.5), (12, 4.0), (15, 3.0))]
        + gem_line(f61, range(20, 32, 3), LANES))

    # 62: a ledge with a water pipe that carries runners over the drop.
    def f62(z):
        if z <= 10:
            return -0.15 * z
        if z <= 11:
            return -1.5 - 6.0 * (z - 10)
        return -7.5 - 0.18 * (z - 11)
    piece_section(62, 2, 2, 'PipeDrop', 40, f62, [
        nested(pipe, 'WaterPipe', (0, f62(4) + 1.2, 4)),
        piece('Effector_Crate', 'Crate', f62, 28, LANES[0]), piece('IgnoreInput', 'IgnoreInput', f62, 33)] + gem_line(f62, range(24, 38, 3), LANES))

    # 63: a valley; the heavy zone sits in its bottom, where runners are fastest. The fog is on
    # the way down: on the climb out a slow runner would stop in it, unable to walk on.
    f63 = lambda z: -0.12 * z - 3.0 * math.sin(math.pi * z / 36)
    piece_section(63, 1, 1, 'HeavyDip', 36, f63, [
        piece('MassModifier', 'MassModifier', f63, 16),
        piece('Obstacle', 'Rail', f63, 10, 3.1, -30),
        piece('IgnoreInput', 'IgnoreInput', f63, 5),
        piece('Effector_Crate', 'Crate', f63, 31, LANES[0])]
        + gem_line(f63, range(5, 34, 3), LANES[1:3]))

    # 64: rails from both walls narrow the track to the middle lanes. Every rail meets its wall:
    # a gap behind one would trap a runner.
    f64 = lambda z: -0.2 * z
    piece_section(64, 2, 2, 'Narrows', 34, f64, [
        piece('Obstacle', 'Rail_L1', f64, 8, 3.1, -30), piece('Obstacle', 'Rail_R1', f64, 8, -3.1, 30),
        piece('Obstacle', 'Rail_L2', f64, 18, 3.1, -30), piece('Obstacle', 'Rail_R2', f64, 18, -3.1, 30),
        piece('Effector_Crate', 'Crate_L', f64, 13, LANES[1]), piece('Effector_Crate', 'Crate_R', f64, 14, LANES[2]),
        piece('IgnoreInput', 'IgnoreInput', f64, 27)]
        + gem_line(f64, range(6, 32, 2), [LANES[1], LANES[2]]))

    # 65: crates across the lanes on a gentle slope, a rail after them.
    f65 = lambda z: -0.16 * z - 0.25 * (1 - math.cos(2 * math.pi * z / 10))
    piece_section(65, 1, 1, 'CrateRun', 34, f65, [
        piece('Effector_Crate', 'Crate_A', f65, 8, LANES[0]), piece('Effector_Crate', 'Crate_B', f65, 12, LANES[2]),
        piece('Effector_Crate', 'Crate_C', f65, 16, LANES[3]),
        piece('Effector_Crate', 'Crate_D', f65, 10, LANES[1]), piece('Effector_Crate', 'Crate_E', f65, 19, LANES[0]),
        piece('Obstacle', 'Rail', f65, 24, -2.9, 40), piece('Obstacle', 'Rail_L', f65, 29, 3.1, -30)] + gem_line(f65, range(4, 32, 4), LANES))

    # 66: a booster into a kicker over a gap in the gems, landing far below.
    def f66(z):
        if z <= 14:
            return -0.12 * z
        if z <= 18:
            return -1.68 + 0.35 * (z - 14)
        if z <= 18.3:
            return -0.28 - 25.0 * (z - 18)
        return -7.78 - 0.22 * (z - 18.3)
    piece_section(66, 2, 3, 'Kicker', 44, f66, [
        piece('Booster', 'Booster', f66, 8), piece('Effector_Crate', 'Crate', f66, 11.5, LANES[0]),
        piece('IgnoreInput', 'IgnoreInput', f66, 38)]
        + [gem((LANES[1], f66(18) + h, z)) for z, h in ((20, 2.5), (23, 2.0), (26, 1.0))]
        + gem_line(f66, range(30, 42, 3), LANES))

    # 67: bumps under a fog where presses do nothing; a spring waits after it.
    f67 = lambda z: -0.17 * z - 0.35 * (1 - math.cos(2 * math.pi * z / 9))
    piece_section(67, 2, 2, 'Fog', 38, f67, [
        piece('IgnoreInput', 'IgnoreInput', f67, 12),
        piece('Spring', 'Spring', f67, 24, LANES[2]),
        piece('Effector_Crate', 'Crate', f67, 20, LANES[0]), piece('Obstacle', 'Rail', f67, 31, 3.1, -30)] + gem_line(f67, range(4, 36, 3), LANES))

    # 68: hill, dip, hill; a pipe at the top of the first hill and a heavy zone in the dip.
    f68 = lambda z: -0.2 * z + bump(z, 2, 14, 2.2) + bump(z, 28, 14, 2.2)
    piece_section(68, 3, 4, 'Switchback', 46, f68, [
        nested(pipe, 'WaterPipe', (0, f68(9) + 1.2, 9)),
        piece('MassModifier', 'MassModifier', f68, 34)] + gem_line(f68, range(30, 44, 3), LANES))

    # 69: a steep gauntlet: crates, a rail and a fog near the bottom.
    f69 = lambda z: -0.32 * z
    piece_section(69, 3, 5, 'Gauntlet', 36, f69, [
        piece('Effector_Crate', 'Crate_A', f69, 6, LANES[1]),
        piece('Obstacle', 'Rail_L', f69, 12, 2.9, -40),
        piece('Obstacle', 'Rail_R', f69, 16, -2.9, 40),
        piece('Effector_Crate', 'Crate_B', f69, 20, LANES[3]),
        piece('IgnoreInput', 'IgnoreInput', f69, 28)] + gem_line(f69, range(4, 34, 3), LANES))

    # 70: two big ledges; springs on the shelf between them throw runners across.
    def f70(z):
        y = -0.12 * z
        for ledge, h in ((8, 4.0), (24, 5.0)):
            if z > ledge:
                y -= h * min(1.0, (z - ledge) / 0.8)
        return y
    piece_section(70, 3, 6, 'BigLedges', 42, f70, [
        piece('Spring', 'Spring_A', f70, 14, LANES[0]), piece('Spring', 'Spring_B', f70, 16, LANES[2]),
        piece('Spring', 'Spring_C', f70, 18, LANES[3])] + gem_line(f70, range(28, 40, 3), LANES))

    # 71: a climb that boosters carry runners up, with a heavy patch on the crest.
    f71 = lambda z: -0.05 * z + bump(z, 6, 26, 3.0)
    piece_section(71, 2, 3, 'BoostHill', 40, f71, [
        piece('Booster', 'Booster_A', f71, 5), piece('Booster', 'Booster_B', f71, 13),
        piece('MassModifier', 'MassModifier', f71, 20),
        piece('Effector_Crate', 'Crate', f71, 24, LANES[0]),
        piece('IgnoreInput', 'IgnoreInput', f71, 30), piece('Obstacle', 'Rail', f71, 35, 3.1, -30)] + gem_line(f71, range(8, 38, 3), LANES[1:3], 1.2))


if __name__ == '__main__':
    pieces()
    roads()
    more_roads()
