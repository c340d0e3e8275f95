#!/usr/bin/env python3
"""Writes the race content into assets/: road sections with their floor meshes, the fixed start
and end sections, the runner templates, themes and materials, the key and gem pickups, the name
list, hand-made levels, the sound table with synthesized clips, the race scene and the layouts of
the playing state and the scene-loading popup.

Run from anywhere: python3 tools/content/make_race_content.py [assets-dir]
The output is committed; run again after changing this file.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import primitive, rect, writer  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
ROOT = os.path.abspath(ROOT)
write = writer(ROOT)

WIDTH = 8.0        # track width (x from -4 to 4)
WALL = 1.6         # side wall height
LANES = [2.25, 0.75, -0.75, -2.25]
FINISH_HEIGHT = 300.0  # finish trigger height above the track
GUARD_HEIGHT = 150.0   # invisible side guards above a section's highest point
SHARED = ['Road', 'Wall', 'Gem', 'Zone', 'Ground', 'Accent']


def r4(v):
    return round(v, 4)


# ---------------------------------------------------------------- meshes

def floor_mesh(profile):
    """A strip WIDTH wide along z following the (z, y) profile, facing up."""
    pos, idx = [], []
    for z, y in profile:
        pos += [[-WIDTH / 2, r4(y), r4(z)], [WIDTH / 2, r4(y), r4(z)]]
    for i in range(len(profile) - 1):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        idx += [a, c, b, b, c, d]
    return {'positions': pos, 'indices': idx}


def wall_mesh(profile, height=WALL):
    """Both side walls, two-sided so they show and stop from either side."""
    pos, idx = [], []
    for side in (-WIDTH / 2, WIDTH / 2):
        base = len(pos)
        for z, y in profile:
            pos += [[side, r4(y - 0.3), r4(z)], [side, r4(y + height), r4(z)]]
        for i in range(len(profile) - 1):
            a, b, c, d = base + 2 * i, base + 2 * i + 1, base + 2 * i + 2, base + 2 * i + 3
            idx += [a, b, c, c, b, d, a, c, b, c, d, b]
    return {'positions': pos, 'indices': idx}


def sample(fn, z0, z1, step=1.0):
    n = max(1, int(math.ceil((z1 - z0) / step)))
    return [(z0 + (z1 - z0) * i / n, fn(z0 + (z1 - z0) * i / n)) for i in range(n + 1)]


def bump(z, start, width, height):
    if z < start or z > start + width:
        return 0.0
    return height * math.sin(math.pi * (z - start) / width) ** 2


# ---------------------------------------------------------------- prefab pieces

def mesh_object(name, mesh_path, material, layer=None, collider=True, position=None):
    comps = [{'type': 'MeshFilter', 'fields': {'meshPath': mesh_path}},
             {'type': 'MeshRenderer', 'fields': {'materials': [material]}}]
    if collider:
        comps.append({'type': 'MeshCollider', 'fields': {'sharedMesh': mesh_path,
                                                         'friction': 0.3}})
    o = {'name': name, 'components': comps}
    if layer:
        o['layer'] = layer
    if position:
        o['position'] = position
    return o




def gem(position):
    return {'prefab': 'Game/Prefabs/Gem', 'name': 'Gem', 'position': [r4(v) for v in position]}


def gems_along(fn, z0, z1, lanes, every=3.0, lift=0.8):
    out = []
    z = z0
    k = 0
    while z <= z1:
        x = lanes[k % len(lanes)]
        out.append(gem((x, fn(z) + lift, z)))
        z += every
        k += 1
    return out


def section(name, mesh_name, profile, extra_children=(), floor_collider=True):
    mesh_path = 'Game/Meshes/Roads/' + mesh_name
    write(mesh_path + '.mesh.json', floor_mesh(profile))
    write(mesh_path + 'Walls.mesh.json', wall_mesh(profile))
    zl, yl = profile[-1]
    children = [
        mesh_object('Floor', mesh_path, 'Game/Materials/Race/Road', layer='Floor',
                    collider=floor_collider),
        mesh_object('Walls', mesh_path + 'Walls', 'Game/Materials/Race/Wall', layer='Default'),
        {'name': 'End', 'position': [0, r4(yl), r4(zl)]},
    ]
    children += guards(profile[0][0], zl, min(y for _, y in profile), max(y for _, y in profile))
    children += list(extra_children)
    return {'name': name, 'components': [{'type': 'Road', 'fields': {'end': 'End'}}],
            'children': children}


def guards(z0, z1, ylo, yhi):
    """Invisible side walls far above the visible ones: runners thrown high or sideways by
    jumps, springs and each other come back down on the track instead of beside it."""
    out = []
    h = yhi - ylo + 20 + GUARD_HEIGHT
    for side, x in (('L', -WIDTH / 2 - 0.3), ('R', WIDTH / 2 + 0.3)):
        out.append({'name': 'Guard_' + side, 'layer': 'Default',
                    'position': [x, r4(ylo - 20 + h / 2), r4((z0 + z1) / 2)],
                    'components': [{'type': 'BoxCollider', 'fields': {
                        'size': [0.6, r4(h), r4(z1 - z0 + 1.0)], 'friction': 0.05}}]})
    return out


# ---------------------------------------------------------------- road sections

def crate(name, fn, z, x):
    """A breakable crate laid flat on the floor fn at z."""
    pitch = math.degrees(math.atan(-(fn(z + 0.5) - fn(z - 0.5))))
    return {'prefab': 'Game/Prefabs/Pieces/Effector_Crate', 'name': name,
            'position': [r4(x), r4(fn(z)), r4(z)], 'rotation': [r4(pitch), 0, 0]}


def roads():
    defs = []
    # id, difficulty, least level, title, length, profile function, gem lanes
    s0 = lambda z: -0.2 * z
    defs.append((0, 1, 0, 'Straight', 30, s0, [LANES[1], LANES[2]]))
    s1 = lambda z: -0.35 * z + 0.004 * z * z
    defs.append((1, 1, 0, 'CurveDown', 30, s1, [LANES[0], LANES[3]]))
    s2 = lambda z: -0.15 * z - 0.3 * (1 - math.cos(2 * math.pi * z / 12))
    defs.append((2, 1, 0, 'Bumps', 36, s2, LANES))
    s3 = lambda z: -0.15 * z + bump(z, 10, 20, 2.5)
    defs.append((3, 2, 0, 'Hill', 36, s3, [LANES[1], LANES[2]]))

    def s4(z):
        if z <= 8:
            return -0.15 * z
        if z <= 9:
            return -1.2 - 7.0 * (z - 8)
        return -8.2 - 0.2 * (z - 9)
    defs.append((4, 2, 2, 'Drop', 34, s4, [LANES[0], LANES[1]]))
    s5 = lambda z: -0.1 * z - 0.006 * z * z
    defs.append((5, 2, 3, 'CurveSteep', 30, s5, LANES))
    s6 = lambda z: -0.18 * z + bump(z, 6, 14, 2.0) + bump(z, 24, 14, 2.0)
    defs.append((6, 3, 5, 'DoubleHill', 44, s6, [LANES[2], LANES[3]]))

    def s7(z):
        if z <= 6:
            return -0.15 * z
        if z <= 7:
            return -0.9 - 10.0 * (z - 6)
        return -10.9 - 0.15 * (z - 7) + bump(z, 22, 16, 2.0)
    defs.append((7, 3, 4, 'DropAndHill', 44, s7, [LANES[1], LANES[3]]))
    s8 = lambda z: -0.3 * z
    defs.append((8, 1, 0, 'Steep', 26, s8, LANES))

    def s9(z):
        y = -0.12 * z
        for ledge in (9, 19, 29):
            if z > ledge:
                y -= 2.0 * min(1.0, (z - ledge) / 0.6)
        return y
    defs.append((9, 2, 6, 'Ledges', 36, s9, [LANES[0], LANES[2]]))

    # Crates (the track-piece generator writes them) in the player's starting lane, where
    # runners roll on the floor: on a crest, a shelf, the top of a curve.
    crates = {3: [20], 5: [8], 9: [14, 24]}
    for rid, diff, least, title, length, fn, lanes in defs:
        profile = sample(fn, 0, length, 1.0)
        extra = gems_along(fn, 4, length - 3, lanes)
        extra += [crate('Crate_%d' % i, fn, z, LANES[0]) for i, z in enumerate(crates.get(rid, []))]
        data = section('Road_%d' % rid, title, profile, extra)
        write('Game/Roads/Road_%d_%d_%d.prefab.json' % (rid, diff, least), data)


def start_section():
    def fn(z):
        if z <= 4:
            return 0.0
        t = (z - 4) / 10.0
        return -2.0 * (1 - math.cos(math.pi * t)) / 2
    profile = sample(fn, -6, 14, 0.5)
    # The arch stands high: the race camera rides about 4.5 m above the runner and must pass
    # well under the banner, never through it.
    arch = [primitive('Post_L', 'Box', 'Game/Materials/Race/Accent', (-4.2, 3.75, 3.0),
                      scale=[0.3, 7.5, 0.3]),
            primitive('Post_R', 'Box', 'Game/Materials/Race/Accent', (4.2, 3.75, 3.0),
                      scale=[0.3, 7.5, 0.3]),
            primitive('Banner', 'Box', 'Game/Materials/Race/Accent', (0, 7.6, 3.0),
                      scale=[8.7, 0.5, 0.3])]
    write('Game/Roads/Static/Start.prefab.json', section('Start', 'Start', profile, arch))


# The end field: past the finish line a kicker throws runners down a long landing hill. How
# far a runner flies depends on how fast and how high it arrives, and the zones along the hill
# pay more the further out they lie. Zone edges (distance from the lip, score) were tuned on many
# seeded races so that the landings spread over every zone and the far jackpot stays rare.
RUN_IN = 110.0       # end of the run-in under the roof
RUN_IN_SLOPE = 0.15  # the run-in's fall per metre, from the line to the lip
# The run-in is slick up to RUN_IN_SLICK, so slow rollers keep their speed instead of crawling
# to the kicker for tens of seconds, and grips as usual from there on, so how fast a runner
# leaves the lip still depends on how it arrived.
RUN_IN_SLICK = 70.0
RUN_IN_FRICTION = 0.12
KICKER_FRICTION = 0.3
LIP = 114.2          # z of the kicker's lip
ROOF_TOP = 100.0     # the roof's height over the track past the line
ROOF_LOW = 4.0       # and over the lip, where the ceiling over the field starts
HILL_SLOPE = 0.1     # the landing field falls this much per metre
HILL_DROP = 8.0     # the field starts this far below the lip
ZONES = [(0, 14, 10), (14, 20, 20), (20, 30, 30), (30, 44, 40), (44, 80, 60), (80, 100, 100)]
ZONE_DEPTH = 3.0     # thickness of a zone's trigger over the ground
RUN_OUT = 0.0        # the last zone reaches the back wall
BED = 6.0            # thickness of the solid beds under the end section's floor
ARCH_RISE = 8.0      # the arch's banner over the ceiling's mouth at the lip
ARCH_POST_X = 5.5    # its posts stand this far out, beyond the walls the runners keep within


def end_section(jackpot, zones=None):
    zones = list(zones or ZONES)
    field = zones[-1][1]
    hill_end = LIP + field

    def fn(z):
        if z <= LIP - 0.2:  # on to the lip: a rise there would make runners walk
            return -RUN_IN_SLOPE * z
        y = -RUN_IN_SLOPE * (LIP - 0.2)
        if z <= LIP:
            return y - (HILL_DROP / 0.2) * (z - LIP + 0.2)
        y -= HILL_DROP
        if z <= hill_end:
            return y - HILL_SLOPE * (z - LIP)
        return y - HILL_SLOPE * field - 0.02 * (z - hill_end)
    length = hill_end + RUN_OUT
    profile = (sample(fn, 0, RUN_IN, 1.0) + sample(fn, RUN_IN, LIP - 0.2, 0.5)[1:]
               + [(LIP, fn(LIP))] + sample(fn, LIP, length, 1.0)[1:])
    children = []
    # The line's trigger rises far above the track and is thicker than the longest step of a
    # fast runner: runners reach it airborne, tens of metres up, and every one of them crosses.
    finish = {'name': 'FinishLine', 'position': [0, r4(fn(3) + 2.0), 3.0],
              'components': [{'type': 'BoxCollider', 'fields': {
                  'isTrigger': True, 'size': [WIDTH + 4, FINISH_HEIGHT, 4.0],
                  'center': [0, FINISH_HEIGHT / 2 - 4.0, 0]}},
                             {'type': 'LevelEndEntery', 'fields': {'particle': 'FinishLine/Confetti'}}],
              'children': [{'name': 'Confetti', 'position': [0, 2.0, 0], 'rotation': [-90, 0, 0],
                            'components': [{'type': 'ParticleSystem', 'fields': {
                                'playOnAwake': False, 'looping': False, 'duration': 1.0,
                                'rateOverTime': 0, 'burstCount': 60, 'startSpeed': 6,
                                'startLifetime': 1.5, 'startSize': 0.25, 'gravityModifier': 0.6,
                                'coneAngle': 50, 'startColor': [1, 0.85, 0.2, 1],
                                'endColor': [1, 0.3, 0.6, 0]}}]},
                           primitive('Line', 'Box', 'Game/Materials/Race/Accent', (0, -1.95, 0),
                                     scale=[WIDTH, 0.05, 0.6]),
                           primitive('Post_L', 'Box', 'Game/Materials/Race/Accent', (-4.2, 0, 0),
                                     scale=[0.3, 4.0, 0.3]),
                           primitive('Post_R', 'Box', 'Game/Materials/Race/Accent', (4.2, 0, 0),
                                     scale=[0.3, 4.0, 0.3])]}
    children.append(finish)
    # An unseen roof slants from high above the line down to the kicker and goes on as a
    # ceiling over the whole field: runners that arrive high are brought down to the track, and
    # none can glide under a canopy over every zone.
    lip_y = fn(LIP - 0.2)

    def slab(name, za, ya, zb, yb):
        run = math.hypot(zb - za, yb - ya)
        tilt = math.degrees(math.atan2(ya - yb, zb - za))
        nz, ny = (ya - yb) / run, (zb - za) / run  # the slab's upward normal, (z, y)
        return {'name': name, 'layer': 'Default',
                'position': [0, r4((ya + yb) / 2 + ny * 1.0), r4((za + zb) / 2 + nz * 1.0)],
                'rotation': [r4(tilt), 0, 0],
                'components': [{'type': 'BoxCollider', 'fields': {
                    'size': [WIDTH + 0.6, 2.0, r4(run + 0.5)], 'friction': 0.05}}]}
    # The run-in and the landing field are solid beds, not the floor mesh: a runner coming down
    # fast from high up covers more than its own size in one physics step and would pass
    # through a thin mesh. Their tops are the floor's surface.
    def bed(name, za, zb, ya, yb, friction):
        run = math.hypot(zb - za, yb - ya)
        tilt = math.degrees(math.atan2(ya - yb, zb - za))
        nz, ny = (ya - yb) / run, (zb - za) / run
        return {'name': name, 'layer': 'Floor',
                'position': [0, r4((ya + yb) / 2 - ny * BED / 2), r4((za + zb) / 2 - nz * BED / 2)],
                'rotation': [r4(tilt), 0, 0],
                'components': [{'type': 'BoxCollider', 'fields': {
                    'size': [WIDTH, BED, r4(run)], 'friction': friction}}]}
    children.append(bed('Bed_RunIn', 0.0, RUN_IN_SLICK, fn(0.0), fn(RUN_IN_SLICK), RUN_IN_FRICTION))
    children.append(bed('Bed_Kicker', RUN_IN_SLICK, LIP - 0.2, fn(RUN_IN_SLICK), fn(LIP - 0.2),
                        KICKER_FRICTION))
    # From under the lip's overhang, so no runner drops between the two beds.
    field_y = fn(LIP)
    children.append(bed('Bed_Field', LIP - 1.0, hill_end, field_y + HILL_SLOPE, fn(hill_end), 0.3))
    children.append(slab('Roof', 5.0, fn(5.0) + ROOF_TOP, LIP, lip_y + ROOF_LOW))
    children.append(slab('Ceiling', LIP, lip_y + ROOF_LOW, length,
                         lip_y + ROOF_LOW - HILL_SLOPE * (length - LIP)))
    # The arch over the lip is only seen. The race camera passes the lip up to about 3 m above
    # the ceiling's mouth (a runner skimming it) and often 1-2 m below: an arch at the mouth
    # filled the top of the picture with a flat slab. It stands high on posts clear of the
    # walls, so the camera always goes well under its bar and beside its posts.
    arch_top = lip_y + ROOF_LOW + ARCH_RISE
    arch_foot = fn(LIP) - 1.0
    post_h = arch_top - arch_foot
    children.append({'name': 'Arch', 'position': [0, r4(arch_top), LIP], 'children': [
        primitive('Bar', 'Box', 'Game/Materials/Race/Accent', (0, 0, 0),
                  scale=[2 * ARCH_POST_X + 0.3, 0.6, 0.6]),
        primitive('Post_L', 'Box', 'Game/Materials/Race/Accent', (-ARCH_POST_X, r4(-post_h / 2), 0),
                  scale=[0.3, r4(post_h), 0.3]),
        primitive('Post_R', 'Box', 'Game/Materials/Race/Accent', (ARCH_POST_X, r4(-post_h / 2), 0),
                  scale=[0.3, r4(post_h), 0.3])]})
    # A thick block behind the run-out stops every runner (a thin wall would let a very fast one
    # through in one step).
    children.append({'name': 'BackWall', 'layer': 'Floor',
                     'position': [0, r4(fn(length) + 30.0), r4(length + 3.0)],
                     'components': [{'type': 'BoxCollider', 'fields': {
                         'size': [WIDTH + 2, 80.0, 6.0], 'friction': 0.3}}],
                     'children': [primitive('Visual', 'Box', 'Game/Materials/Race/Wall',
                                            (0, -36.0, -2.9), scale=[WIDTH + 2, 8.0, 0.2])]})
    if jackpot:
        zones[-1] = (zones[-1][0], zones[-1][1], 500)
    pitch = math.degrees(math.atan(HILL_SLOPE))
    for i, (d0, d1, score) in enumerate(zones):
        z0, z1 = LIP + d0, LIP + d1
        zc = (z0 + z1) / 2
        yc = fn(zc)
        big = jackpot and i == len(zones) - 1
        # Laid along the field: the trigger is a slab ZONE_DEPTH thick over the slope, so a
        # runner drifting down under its canopy counts where it comes down to it.
        span = (z1 - z0) * math.sqrt(1 + HILL_SLOPE ** 2)
        up = (0, math.cos(math.atan(HILL_SLOPE)), math.sin(math.atan(HILL_SLOPE)))
        zone = {'name': 'Zone_%d' % score,
                'position': [0, r4(yc + (ZONE_DEPTH / 2 - 0.5) * up[1]),
                             r4(zc + (ZONE_DEPTH / 2 - 0.5) * up[2])],
                'rotation': [r4(pitch), 0, 0],
                'components': [{'type': 'BoxCollider', 'fields': {'isTrigger': True,
                                                                   'size': [WIDTH, ZONE_DEPTH,
                                                                            r4(span)],
                                                                   'center': [0, 0, 0]}},
                               {'type': 'LevelEndScore', 'fields': {'score': score,
                                                                     'jackPot': big,
                                                                     'particle': 'Zone_%d/Sparkle' % score}}],
                'children': [
                    primitive('Mark', 'Box',
                              'Game/Materials/Race/Accent' if big or i % 2 else
                              'Game/Materials/Race/Zone', (0, 0.53 - ZONE_DEPTH / 2, 0),
                              scale=[WIDTH - 0.1, 0.04, r4(span - 0.2)]),
                    {'name': 'Score', 'position': [0, 2.45 - ZONE_DEPTH / 2, 0],
                     'rotation': [r4(-pitch), 0, 0],
                     'components': [{'type': 'TextMesh', 'fields': {
                         'text': ('JACKPOT ' if big else '') + str(score), 'characterSize': 0.35,
                         'fontSize': 48, 'anchor': 4, 'alignment': 1,
                         'color': [1, 1, 1, 1]}}]},
                    {'name': 'Sparkle', 'position': [0, 1.25 - ZONE_DEPTH / 2, 0],
                     'rotation': [-90, 0, 0],
                     'components': [{'type': 'ParticleSystem', 'fields': {
                         'playOnAwake': False, 'looping': False, 'duration': 0.5,
                         'rateOverTime': 0, 'burstCount': 40, 'startSpeed': 4,
                         'startLifetime': 1.0, 'startSize': 0.2, 'coneAngle': 40,
                         'startColor': [0.4, 1, 1, 1], 'endColor': [1, 1, 1, 0]}}]}]}
        children.append(zone)
    name = 'End_JackPot' if jackpot else 'End'
    write('Game/Roads/Static/%s.prefab.json' % name,
          section(name, name, profile, children, floor_collider=False))


# ---------------------------------------------------------------- pickups

def pickups():
    write('Game/Prefabs/Gem.prefab.json', {
        'name': 'Gem', 'layer': 'Gem',
        'components': [{'type': 'SphereCollider', 'fields': {'isTrigger': True, 'radius': 0.55}},
                       {'type': 'Gem'}],
        'children': [primitive('Visual', 'Sphere', 'Game/Materials/Race/Gem', scale=0.45)]})
    write('Game/Prefabs/Key.prefab.json', {
        'name': 'Key', 'layer': 'Key',
        'components': [{'type': 'Key', 'fields': {'visual': 'Visual', 'lifeTime': 4}}],
        'children': [{'name': 'Visual', 'position': [0, 1.8, 0], 'children': [
            primitive('Ring', 'Cylinder', 'Game/Materials/Race/Accent', (0, 0.35, 0),
                      rotation=(90, 0, 0), size=(0.25, 0.12, 0)),
            primitive('Shaft', 'Box', 'Game/Materials/Race/Accent', (0, -0.1, 0),
                      scale=[0.1, 0.6, 0.1]),
            primitive('Bit', 'Box', 'Game/Materials/Race/Accent', (0.1, -0.35, 0),
                      scale=[0.2, 0.1, 0.1])]}]})


# ---------------------------------------------------------------- materials and themes

THEMES = [
    # road, wall, gem, zone, ground, accent
    ('Meadow', [(0.45, 0.75, 0.35), (0.85, 0.8, 0.65), (0.2, 0.9, 1.0), (0.95, 0.85, 0.3),
                (0.3, 0.55, 0.3), (1.0, 0.45, 0.25)], 0),
    ('Desert', [(0.9, 0.72, 0.45), (0.7, 0.45, 0.3), (0.3, 1.0, 0.6), (0.95, 0.5, 0.25),
                (0.8, 0.6, 0.35), (0.2, 0.6, 0.9)], 1),
    ('Ice', [(0.8, 0.9, 1.0), (0.55, 0.7, 0.9), (1.0, 0.4, 0.8), (0.45, 0.6, 1.0),
             (0.65, 0.75, 0.9), (0.95, 0.3, 0.35)], 2),
]

# The open air of each theme, carried by its ground material (the race scene's Atmosphere reads
# the shared ground material, which takes the theme's properties at race start): sky top and
# horizon, hemisphere light from above and below, and fog that fades the distance into the haze.
AIR = {
    'Meadow': {'skyTop': (0.3, 0.56, 0.92), 'skyHorizon': (0.8, 0.9, 0.98),
               'hemisphereSky': (0.48, 0.52, 0.6), 'hemisphereGround': (0.26, 0.27, 0.22),
               'fogColour': (0.8, 0.9, 0.98), 'fogStart': 70, 'fogEnd': 420, 'fogMax': 0.65},
    'Desert': {'skyTop': (0.42, 0.62, 0.9), 'skyHorizon': (0.98, 0.87, 0.7),
               'hemisphereSky': (0.54, 0.5, 0.46), 'hemisphereGround': (0.34, 0.26, 0.18),
               'fogColour': (0.97, 0.86, 0.7), 'fogStart': 60, 'fogEnd': 380, 'fogMax': 0.7},
    'Ice': {'skyTop': (0.38, 0.55, 0.85), 'skyHorizon': (0.88, 0.94, 1.0),
            'hemisphereSky': (0.5, 0.56, 0.66), 'hemisphereGround': (0.3, 0.34, 0.42),
            'fogColour': (0.88, 0.94, 1.0), 'fogStart': 55, 'fogEnd': 360, 'fogMax': 0.8},
}


def air_properties(title, colours, floats):
    for key, value in AIR[title].items():
        if isinstance(value, tuple):
            colours[key] = list(value) + [1]
        else:
            floats[key] = value


def materials():
    for i, name in enumerate(SHARED):
        c = THEMES[0][1][i]
        cs = {'colour': list(c) + [1]}
        fs = {'glossiness': 0.3 if name == 'Gem' else 0.1}
        if name == 'Ground':
            air_properties(THEMES[0][0], cs, fs)
        write('Game/Materials/Race/%s.mat.json' % name,
              {'shader': 'Standard', 'colours': cs, 'floats': fs})
    for t, (title, colours, unlock) in enumerate(THEMES):
        mats = []
        for i, name in enumerate(SHARED):
            path = 'Game/Materials/Themes/%s/%s' % (title, name)
            cs = {'colour': list(colours[i]) + [1]}
            fs = {'glossiness': 0.3 if name == 'Gem' else 0.1}
            if name == 'Ground':
                air_properties(title, cs, fs)
            write(path + '.mat.json', {'shader': 'Standard', 'colours': cs, 'floats': fs})
            mats.append(path)
        write('Game/Themes/Theme_%d.json' % t, {
            'image': '', 'unlockType': unlock, 'price': [0, 500, 0][t],
            'reachLevel': [0, 0, 8][t], 'raceMaterials': mats,
            'landMaterials': kept_land_materials('Game/Themes/Theme_%d.json' % t)})


# ---------------------------------------------------------------- runners

SHAPES = ['Sphere', 'Box', 'Cylinder', 'Capsule']


def hero_colours(i):
    rnd = random.Random(1000 + i)
    h = (i * 0.137) % 1.0
    def hsv(h, s, v):
        k = int(h * 6) % 6
        f = h * 6 - int(h * 6)
        p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
        return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][k]
    body = hsv(h, 0.65 + 0.3 * rnd.random(), 0.85)
    accent = hsv((h + 0.45) % 1.0, 0.8, 0.95)
    return body, accent


def leg(side, x):
    base = 'Hero/Legs/Leg_' + side
    return {'name': 'Leg_' + side, 'position': [x, 0, 0],
            'components': [{'type': 'Leg', 'fields': {
                'resetTargetSpeed': 10, 'initialOffset': 1 if side == 'L' else 0,
                'rayLength': 1.2, 'offsetY': 0.08, 'layerMask': 'Floor',
                'frontTarget': base + '/Front', 'rearTarget': base + '/Rear',
                'defaultTarget': base + '/Default', 'lookAtTarget': base + '/Foot',
                'visualEnd': base + '/Foot/Shoe'}}],
            'children': [
                {'name': 'Front', 'position': [0, -0.75, 0.4]},
                {'name': 'Rear', 'position': [0, -0.75, -0.4]},
                {'name': 'Default', 'position': [0, -0.72, 0]},
                {'name': 'Bone', 'components': [
                    {'type': 'LegBone', 'fields': {'target': base + '/Foot', 'thickness': 0.14}},
                    {'type': 'MeshFilter', 'fields': {'primitive': 'Box'}},
                    {'type': 'MeshRenderer', 'fields': {'materials': ['Game/Materials/Heroes/Limb']}}]},
                {'name': 'Foot', 'position': [0, -0.72, 0], 'children': [
                    primitive('Shoe', 'Box', 'Game/Materials/Heroes/Limb', (0, 0, 0.06),
                              scale=[0.2, 0.12, 0.34])]}]}


def hud():
    def rect(anchored, size, pivot=(0.5, 0.5)):
        return {'type': 'RectTransform', 'fields': {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5],
                                                    'pivot': list(pivot), 'sizeDelta': list(size),
                                                    'anchoredPosition': list(anchored)}}
    # Just above the body, its rectangle no larger than the rank and gauge it holds: the race
    # keeps the HUDs apart by these rectangles.
    return {'name': 'HUD', 'position': [0, 1.45, 0], 'scale': 0.01,
            'components': [rect((0, 1.45), (140, 80)),
                           {'type': 'Canvas', 'fields': {'renderMode': 2}},
                           {'type': 'CanvasGroup', 'fields': {'blocksRaycasts': False}},
                           {'type': 'PlayerHUD', 'fields': {
                               'topY': 3.6, 'normalY': 1.45, 'canvas': '.',
                               'group': {'path': 'Hero/HUD', 'component': 'CanvasGroup'},
                               'comboOutline': {'path': 'Hero/HUD/ComboFiller', 'component': 'Outline'},
                               'comboFiller': {'path': 'Hero/HUD/ComboFiller', 'component': 'Image'},
                               'comboBack': 'Hero/HUD/ComboBack',
                               'rank': {'path': 'Hero/HUD/Rank', 'component': 'Text'},
                               'rankPerfix': {'path': 'Hero/HUD/RankPrefix', 'component': 'Text'}}}],
            'children': [
                # The combo gauge: a rounded dark track that grows in, and its filling.
                {'name': 'ComboBack', 'components': [rect((0, -30), (136, 22)),
                                                     {'type': 'Image', 'fields': {
                                                         'sprite': 'Sprites/Race/Pill', 'type': 1,
                                                         'color': [0.08, 0.08, 0.15, 0.7],
                                                         'raycastTarget': False}}]},
                {'name': 'ComboFiller', 'components': [rect((0, -30), (126, 12)),
                                                       {'type': 'Image', 'fields': {
                                                           'sprite': 'Sprites/Race/Pill',
                                                           'color': [1, 0.3, 0.9, 1], 'type': 3,
                                                           'fillMethod': 0, 'fillAmount': 0,
                                                           'raycastTarget': False}},
                                                       {'type': 'Outline', 'fields': {
                                                           'effectColor': [1, 0.3, 0.9, 0.6],
                                                           'effectDistance': [1, -1]}}]},
                {'name': 'Rank', 'components': [rect((-8, 10), (60, 56), (1, 0.5)),
                                                {'type': 'Text', 'fields': {
                                                    'text': '', 'fontSize': 48, 'alignment': 5,
                                                    'color': [1, 1, 1, 1],
                                                    'horizontalOverflow': 1,
                                                    'raycastTarget': False}},
                                                {'type': 'Outline', 'fields': {
                                                    'effectColor': [0, 0, 0, 0.8],
                                                    'effectDistance': [2, -2]}}]},
                {'name': 'RankPrefix', 'components': [rect((-6, 18), (50, 36), (0, 0.5)),
                                                      {'type': 'Text', 'fields': {
                                                          'text': '', 'fontSize': 26,
                                                          'alignment': 3, 'color': [1, 1, 1, 1],
                                                          'horizontalOverflow': 1,
                                                          'raycastTarget': False}}]}]}


def parachute():
    return {'name': 'Parachute', 'position': [0, 0.9, 0],
            'components': [{'type': 'Parachute', 'fields': {
                'visual': 'Hero/Parachute/Canopy', 'simpleAnimation': 'Hero/Parachute',
                'audioSource': 'Hero/Parachute', 'rotationMax': 32, 'rotationFactor': 2,
                'openingAnimationDuration': 0.25}},
                {'type': 'Animation', 'fields': {'clips': [
                    'Game/Animations/ParachuteIdle', 'Game/Animations/ParachuteOpen',
                    'Game/Animations/ParachuteClose']}},
                {'type': 'AudioSource', 'fields': {'volume': 0.8}}],
            'children': [{'name': 'Canopy', 'scale': 0.0, 'children': [
                primitive('Dome', 'Sphere', 'Game/Materials/Heroes/Canopy', (0, 1.6, 0),
                          scale=[2.6, 0.9, 2.6]),
                primitive('Cord_L', 'Box', 'Game/Materials/Heroes/Limb', (-0.6, 0.8, 0),
                          scale=[0.03, 1.5, 0.03], rotation=(0, 0, -35)),
                primitive('Cord_R', 'Box', 'Game/Materials/Heroes/Limb', (0.6, 0.8, 0),
                          scale=[0.03, 1.5, 0.03], rotation=(0, 0, 35))]}]}


def runner(i):
    body, accent = hero_colours(i)
    write('Game/Materials/Heroes/Hero_%d_Body.mat.json' % i,
          {'shader': 'Standard', 'colours': {'colour': list(body) + [1]},
           'floats': {'glossiness': 0.25}})
    write('Game/Materials/Heroes/Hero_%d_Accent.mat.json' % i,
          {'shader': 'Standard', 'colours': {'colour': list(accent) + [1]},
           'floats': {'glossiness': 0.25}})
    bodyMat = 'Game/Materials/Heroes/Hero_%d_Body' % i
    accentMat = 'Game/Materials/Heroes/Hero_%d_Accent' % i
    shape = SHAPES[i % 4]
    rnd = random.Random(i)
    w = 0.95 + 0.25 * rnd.random()
    h = 0.95 + 0.35 * rnd.random()
    body_scale = {'Sphere': [w, h, w], 'Box': [0.85 * w, 0.9 * h, 0.85 * w],
                  'Cylinder': [0.9 * w, 0.55 * h, 0.9 * w], 'Capsule': [0.8 * w, 0.6 * h, 0.8 * w]}[shape]
    extras = []
    kind = (i // 4) % 6
    if kind == 0:
        extras.append(primitive('Hat', 'Cylinder', accentMat, (0, 0.62 * h, 0), size=(0.3, 0.35, 0)))
    elif kind == 1:
        extras.append(primitive('Band', 'Cylinder', accentMat, (0, 0.1, 0), size=(0.56 * w, 0.14, 0)))
    elif kind == 2:
        extras.append(primitive('Ear_L', 'Sphere', accentMat, (-0.3, 0.5 * h, 0), scale=0.28))
        extras.append(primitive('Ear_R', 'Sphere', accentMat, (0.3, 0.5 * h, 0), scale=0.28))
    elif kind == 3:
        extras.append(primitive('Crest', 'Box', accentMat, (0, 0.52 * h, -0.05),
                                scale=[0.1, 0.3, 0.6]))
    elif kind == 4:
        extras.append(primitive('Nose', 'Sphere', accentMat, (0, 0.05, 0.5 * w), scale=0.2))
    else:
        extras.append(primitive('Antenna', 'Cylinder', accentMat, (0, 0.7 * h, 0),
                                size=(0.04, 0.5, 0)))
        extras.append(primitive('Tip', 'Sphere', accentMat, (0, 0.97 * h, 0), scale=0.14))
    eyes = []
    for side, x in (('L', -0.17), ('R', 0.17)):
        eyes.append(primitive('Eye_' + side, 'Sphere', 'Game/Materials/Heroes/EyeWhite',
                              (x, 0.18, 0.42 * w), scale=0.2))
        eyes.append(primitive('Pupil_' + side, 'Sphere', 'Game/Materials/Heroes/Pupil',
                              (x, 0.18, 0.42 * w + 0.08), scale=0.09))
    visual = {'name': 'Visual', 'children': [primitive('Body', shape, bodyMat, scale=body_scale)]
              + eyes + extras}
    data = {
        'name': 'Player_%d' % i, 'layer': 'Player', 'position': [0, 1.12, 0],
        'components': [
            {'type': 'Rigidbody', 'fields': {'mass': 1, 'drag': 0, 'angularDrag': 0.05,
                                             'constraints': 56}},
            {'type': 'CapsuleCollider', 'fields': {'radius': 0.5, 'height': 2.1,
                                                   'friction': 0.05}},
            {'type': 'AudioSource', 'fields': {'loop': True, 'volume': 0.6}},
            {'type': 'Player', 'fields': {'coll': '.', 'speedParticles': ['Trail'],
                                          'speedParticleFactors': [[0.1, 1.5]]}}],
        'children': [
            {'name': 'Hero', 'components': [{'type': 'Hero', 'fields': {
                'rotatableVisual': 'Hero/Visual', 'visualRotationFactor': 90}}],
             'children': [
                 visual,
                 {'name': 'Legs', 'position': [0, -0.3, 0],
                  'components': [{'type': 'LegManager', 'fields': {
                      'legs': [{'path': 'Hero/Legs/Leg_L', 'component': 'Leg'},
                               {'path': 'Hero/Legs/Leg_R', 'component': 'Leg'}]}}],
                  'children': [leg('L', -0.22), leg('R', 0.22)]},
                 parachute(),
                 hud(),
                 {'name': 'Combo', 'components': [{'type': 'PlayerCombo', 'fields': {
                     'particle': 'Hero/Combo/Burst'}}],
                  'children': [{'name': 'Burst', 'components': [{'type': 'ParticleSystem', 'fields': {
                      'playOnAwake': False, 'looping': False, 'duration': 0.6, 'rateOverTime': 0,
                      'burstCount': 40, 'startSpeed': 5, 'startLifetime': 0.6, 'startSize': 0.25,
                      'coneAngle': 80, 'startColor': list(accent) + [1],
                      'endColor': [1, 1, 1, 0]}}]}]}]},
            {'name': 'Trail', 'position': [0, -0.8, -0.3], 'rotation': [-20, 180, 0],
             'components': [{'type': 'ParticleSystem', 'fields': {
                 'playOnAwake': True, 'looping': True, 'rateOverTime': 2, 'startSpeed': 1,
                 'startLifetime': 0.5, 'startSize': 0.2, 'coneAngle': 25,
                 'startColor': [1, 1, 1, 0.6], 'endColor': [1, 1, 1, 0], 'maxParticles': 200}}]}]}
    write('Game/Players/Player_%d.prefab.json' % i, data)


def hero_shared():
    for name, c in (('Limb', (0.2, 0.2, 0.25)), ('EyeWhite', (1, 1, 1)), ('Pupil', (0.05, 0.05, 0.08)),
                    ('Canopy', (1.0, 0.35, 0.3))):
        write('Game/Materials/Heroes/%s.mat.json' % name,
              {'shader': 'Standard', 'colours': {'colour': list(c) + [1]}})
    write('Game/Animations/ParachuteOpen.anim.json', {
        'name': 'ParachuteOpen', 'wrap': 'Once', 'curves': [
            {'path': 'Canopy', 'property': 'localScale',
             'keys': [{'t': 0, 'v': [0, 0, 0]}, {'t': 0.18, 'v': [1.1, 1.1, 1.1]},
                      {'t': 0.25, 'v': [1, 1, 1]}]}]})
    write('Game/Animations/ParachuteClose.anim.json', {
        'name': 'ParachuteClose', 'wrap': 'Once', 'curves': [
            {'path': 'Canopy', 'property': 'localScale',
             'keys': [{'t': 0, 'v': [1, 1, 1]}, {'t': 0.2, 'v': [0, 0, 0]}]}]})
    write('Game/Animations/ParachuteIdle.anim.json', {
        'name': 'ParachuteIdle', 'wrap': 'Loop', 'length': 1.2, 'curves': [
            {'path': 'Canopy', 'property': 'localScale',
             'keys': [{'t': 0, 'v': [1, 1, 1]}, {'t': 0.6, 'v': [1.05, 0.95, 1.05]},
                      {'t': 1.2, 'v': [1, 1, 1]}]}]})


# ---------------------------------------------------------------- names and levels

NAMES = ['Bibo', 'Tumble', 'Rollo', 'Pip', 'Zuzu', 'Momo', 'Kiko', 'Bumble', 'Noodle', 'Pebble',
         'Wobble', 'Sprout', 'Dotty', 'Gizmo', 'Taffy', 'Nibbles', 'Puddle', 'Bean', 'Ziggy',
         'Mochi', 'Pickle', 'Sunny', 'Boomer', 'Fizz', 'Lulu', 'Twig', 'Pogo', 'Jelly', 'Chip',
         'Doodle', 'Mango', 'Skippy', 'Toffee', 'Waffle', 'Zippy', 'Nugget']


def names_and_levels():
    write('Game/PlayerNames.json', {'names': NAMES})
    # Hand-made first levels: short and kind while the player learns.
    write('Game/Levels/Level_0.json', {'roads': [0, 2]})
    write('Game/Levels/Level_1.json', {'roads': [0, 8, 2]})
    write('Game/Levels/Level_2.json', {'roads': [1, 60, 8]})  # a booster to meet


# ---------------------------------------------------------------- sounds

# The clips themselves are synthesised by zel-music-synth --effects (tools/music-synth) as .ogg;
# this only names them in the sound table.
SOUND_SLOTS = ['buttonClick', 'start', 'win', 'lose', 'combo', 'booster', 'spring', 'parachuteOpen',
               'parachuteClose', 'jump', 'endLine', 'levelEndGem', 'waterPipeEnter', 'videoRewarded',
               'shopBuy', 'landItemUnlock', 'landItemUpgrade', 'newLandUnlock', 'themeSwitch', 'gem',
               'runStart', 'unlockChest', 'key', 'invetoryRewardPupup', 'inventoryProgress',
               'inventoryMiss', 'inventoryGet', 'shopRandomChose', 'winCounter', 'openPopups',
               'walk', 'parachuteIdle']


def sounds():
    table = {slot: 'Sounds/Race/' + slot[0].upper() + slot[1:] for slot in SOUND_SLOTS}
    table['contacts'] = ['Sounds/Race/Contact%s' % k for k in 'ABC']
    return table


# ---------------------------------------------------------------- configuration, scene, layouts

def kept_land_materials(rel):
    """The land generator fills landMaterials in files this one writes: keep its lists."""
    try:
        with open(os.path.join(ROOT, rel)) as f:
            return json.load(f).get('landMaterials', [])
    except (OSError, ValueError):
        return []


def factory(table):
    write('Configs/Factory.json', {
        'version': 1, 'soundEffects': table,
        'raceMaterials': ['Game/Materials/Race/' + m for m in SHARED],
        'landMaterials': kept_land_materials('Configs/Factory.json')})


def race_scene():
    write('Scenes/Race.json', {'roots': [
        {'name': 'Main Camera', 'tag': 'MainCamera', 'position': [0, 5.6, -8], 'rotation': [18, 0, 0],
         'components': [{'type': 'Camera', 'fields': {'fieldOfView': 60, 'farClipPlane': 1200,
                                                      'backgroundColor': [0.55, 0.78, 0.95, 1]}}]},
        {'name': 'Sun', 'rotation': [50, -30, 0],
         'components': [{'type': 'Light', 'fields': {'type': 0, 'color': [1, 0.97, 0.9, 1],
                                                     'intensity': 1.0}}]},
        {'name': 'Ambient', 'components': [{'type': 'Light', 'fields': {
            'type': 1, 'color': [0.45, 0.48, 0.55, 1], 'intensity': 1.0}}]},
        # Far below the deepest track (long levels with the end field reach about -220).
        {'name': 'Ground', 'position': [0, -320, 600],
         'components': [{'type': 'MeshFilter', 'fields': {'primitive': 'Plane',
                                                          'primitiveSize': [2400, 0, 2400]}},
                        {'type': 'MeshRenderer', 'fields': {'materials': ['Game/Materials/Race/Ground']}}]},
        {'name': 'Atmosphere', 'components': [{'type': 'Atmosphere', 'fields': {
            'themeMaterial': 'Game/Materials/Race/Ground'}}]}]})


def curve(*points):
    # Keys of (time, value[, in/out slope]).
    return {'keys': [{'time': p[0], 'value': p[1], 'inTangent': p[2] if len(p) > 2 else 0,
                      'outTangent': p[2] if len(p) > 2 else 0} for p in points]}


def gem_counter():
    # The race's gem counter: gems taken fly in from the track and count up here.
    return {'name': 'Gems', 'components': [
        rect((0, 1), (0, 1), (220, 84), (24, -24), (0, 1)),
        {'type': 'UiGemsPresenter', 'fields': {
            'resourceParticle': {'path': './Particles', 'component': 'UiSimpleParticle'},
            'text': {'path': './Count', 'component': 'Text'},
            'image': {'path': './Icon', 'component': 'Image'},
            'resourceStopSound': 'Sounds/Race/WinCounter',
            'source': 2}}],
        'children': [
            {'name': 'Icon', 'components': [
                rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)),
                {'type': 'Image', 'fields': {'sprite': 'Sprites/Icons/Gem',
                                             'raycastTarget': False}}]},
            {'name': 'Count', 'components': [
                rect((0, 0), (1, 1), (-84, 0), (42, 0)),
                {'type': 'Text', 'fields': {'text': '0', 'fontSize': 44, 'alignment': 3,
                                            'color': [1, 1, 1, 1], 'raycastTarget': False}}]},
            {'name': 'Particles', 'components': [
                rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)),
                {'type': 'UiSimpleParticle', 'fields': {
                    'sprite': 'Sprites/Icons/Gem', 'spriteSize': [26, 26],
                    'startLife': [0.55, 0.75], 'startSize': [0.9, 1.1],
                    'sizeOverLife': curve((0, 0.6, 3), (0.3, 1.3), (1, 0.8, -1)),
                    'velocityOverLife': curve((0, 0, 0), (1, 1, 2.2)),
                    'noiseOverLife': curve((0, 0), (0.5, 0.6), (1, 0)),
                    'raycastTarget': False}}]}]}


def tutorial_overlay():
    # The first races' tutorial: an animated hand and a line over the touch area (letting taps
    # through), and a SKIP button that takes its own taps. Sprites: tools/race-ui-content.
    def label(name, text, size, r, color=(1, 1, 1, 1)):
        return {'name': name, 'components': [r, {'type': 'Text', 'fields': {
            'text': text, 'fontSize': size, 'alignment': 4, 'color': list(color),
            'raycastTarget': False}},
            {'type': 'Outline', 'fields': {'effectColor': [0.1, 0.1, 0.2, 0.9],
                                           'effectDistance': [3, -3]}}]}
    return {'name': 'Tutorial', 'components': [
        rect((0, 0), (1, 1)),
        {'type': 'RaceTutorial', 'fields': {
            'panel': {'path': './Panel', 'component': 'CanvasGroup'},
            'label': {'path': './Panel/Text', 'component': 'Text'},
            'hand': {'path': './Panel/Hand', 'component': 'RectTransform'},
            'pressMark': './Panel/Ring',
            'skipButton': {'path': './Skip', 'component': 'Button'}}}],
        'children': [
            {'name': 'Panel', 'components': [
                rect((0, 0), (1, 1)),
                {'type': 'CanvasGroup', 'fields': {'alpha': 0, 'interactable': False,
                                                   'blocksRaycasts': False}}],
             'children': [
                 # The line high in the sky, the hand low: the runner between them stays seen.
                 label('Text', '', 40, rect((0, 0.66), (1, 0.66), (-40, 130))),
                 {'name': 'Ring', 'components': [
                     rect((0.5, 0.2), (0.5, 0.2), (96, 96), (40, 0)),
                     {'type': 'Image', 'fields': {'sprite': 'Sprites/Race/Ring',
                                                  'raycastTarget': False}}]},
                 {'name': 'Hand', 'components': [
                     rect((0.5, 0.2), (0.5, 0.2), (150, 150), (40, 0), (0.43, 0.94)),
                     {'type': 'Image', 'fields': {'sprite': 'Sprites/Race/Hand',
                                                  'raycastTarget': False}}]}]},
            {'name': 'Skip', 'components': [
                rect((1, 1), (1, 1), (150, 60), (-24, -236), (1, 1)),
                {'type': 'Image', 'fields': {'sprite': 'Sprites/Race/Pill', 'type': 1,
                                             'color': [0, 0, 0, 0.45]}},
                {'type': 'Button'}, {'type': 'UiButtonSound'}],
             'children': [label('Label', 'SKIP', 30, rect((0, 0), (1, 1)))]}]}


def key_counter():
    # The race's key counter, under the gems: a first place's key flies in here at the end.
    return {'name': 'Keys', 'components': [
        rect((0, 1), (0, 1), (220, 64), (24, -104), (0, 1)),
        {'type': 'UiKeysPresenter', 'fields': {
            'resourceParticle': {'path': './Particles', 'component': 'UiSimpleParticle'},
            'text': {'path': './Count', 'component': 'Text'},
            'image': {'path': './Icon', 'component': 'Image'},
            'resourceStopSound': 'Sounds/Race/WinCounter',
            'source': 2}},
        {'type': 'UiResourceParticleManager', 'fields': {'type': 2}}],
        'children': [
            {'name': 'Icon', 'components': [
                rect((0, 0.5), (0, 0.5), (52, 52), (40, 0)),
                {'type': 'Image', 'fields': {'sprite': 'Sprites/Icons/Key',
                                             'raycastTarget': False}}]},
            {'name': 'Count', 'components': [
                rect((0, 0), (1, 1), (-84, 0), (42, 0)),
                {'type': 'Text', 'fields': {'text': '0', 'fontSize': 36, 'alignment': 3,
                                            'color': [1, 1, 1, 1], 'raycastTarget': False}}]},
            {'name': 'Particles', 'components': [
                rect((0, 0.5), (0, 0.5), (52, 52), (40, 0)),
                {'type': 'UiSimpleParticle', 'fields': {
                    'sprite': 'Sprites/Icons/Key', 'spriteSize': [40, 40],
                    'startLife': [0.7, 0.9], 'startSize': [1, 1.2],
                    'sizeOverLife': curve((0, 0.6, 3), (0.3, 1.4), (1, 0.9, -1)),
                    'velocityOverLife': curve((0, 0, 0), (1, 1, 2.2)),
                    'noiseOverLife': curve((0, 0), (0.5, 0.3), (1, 0)),
                    'raycastTarget': False}}]}]}


def race_progress():
    # The race at a glance: the player's place, large, and a bar from start to finish with a
    # mark per runner (the player's, bigger, drawn last).
    def mark(name, size, color):
        return {'name': name, 'components': [
            rect((0, 0.5), (0, 0.5), (size, size)),
            {'type': 'Image', 'fields': {'sprite': 'Sprites/Race/Dot', 'color': list(color),
                                         'raycastTarget': False}}]}
    def text(name, size, r, alignment):
        return {'name': name, 'components': [r, {'type': 'Text', 'fields': {
            'text': '', 'fontSize': size, 'alignment': alignment, 'color': [1, 1, 1, 1],
            'horizontalOverflow': 1, 'raycastTarget': False}},
            {'type': 'Outline', 'fields': {'effectColor': [0.1, 0.1, 0.2, 0.9],
                                           'effectDistance': [3, -3]}}]}
    bots = [(0.95, 0.4, 0.4, 1), (0.4, 0.75, 1, 1), (0.65, 0.9, 0.35, 1)]
    return {'name': 'Progress', 'components': [
        rect((0, 0), (1, 1)),
        {'type': 'UiRaceProgress', 'fields': {
            'bar': {'path': './Track', 'component': 'RectTransform'},
            'marks': [{'path': './Track/You', 'component': 'RectTransform'}] +
                     [{'path': './Track/Bot_%d' % i, 'component': 'RectTransform'}
                      for i in range(1, 4)],
            'place': {'path': './Place/Number', 'component': 'Text'},
            'placeSuffix': {'path': './Place/Suffix', 'component': 'Text'},
            'placeGroup': {'path': './Place', 'component': 'RectTransform'}}}],
        'children': [
            {'name': 'Place', 'components': [rect((0.5, 1), (0.5, 1), (200, 110), (0, -16),
                                                  (0.5, 1))],
             'children': [text('Number', 88, rect((0.5, 0.5), (0.5, 0.5), (120, 110), (16, 0),
                                                  (1, 0.5)), 5),
                          text('Suffix', 40, rect((0.5, 0.5), (0.5, 0.5), (80, 50), (20, 22),
                                                  (0, 0.5)), 3)]},
            {'name': 'Track', 'components': [
                rect((0, 1), (1, 1), (-120, 14), (0, -206)),
                {'type': 'Image', 'fields': {'sprite': 'Sprites/Race/Pill', 'type': 1,
                                             'color': [0.1, 0.12, 0.2, 0.45],
                                             'raycastTarget': False}}],
             'children': [
                 {'name': 'Finish', 'components': [
                     rect((1, 0.5), (1, 0.5), (8, 40)),
                     {'type': 'Image', 'fields': {'color': [1, 1, 1, 0.95],
                                                  'raycastTarget': False}}]}] +
                [mark('Bot_%d' % (i + 1), 28, c) for i, c in enumerate(bots)] +
                [mark('You', 42, (1, 0.85, 0.2, 1))]}]}


def race_overlays():
    # What the playing screen shows over the race besides its counters and pause button.
    return [key_counter(), race_progress(), tutorial_overlay()]


def layouts():
    write('States/State_Playing.prefab.json', {
        'name': 'State_Playing',
        'components': [rect((0, 0), (1, 1)),
                       {'type': 'State_Playing', 'fields': {
                           'controller': {'path': 'Touch', 'component': 'PlayerController'},
                           'pauseButton': {'path': 'Pause', 'component': 'Button'}}}],
        'children': [
            {'name': 'Touch', 'components': [rect((0, 0), (1, 1)),
                                             {'type': 'Image', 'fields': {'color': [1, 1, 1, 0]}},
                                             {'type': 'PlayerController'}]},
            gem_counter(),
            {'name': 'Pause', 'components': [rect((1, 1), (1, 1), (84, 84), (-24, -24), (1, 1)),
                                             {'type': 'Image', 'fields': {'color': [0, 0, 0, 0.45]}},
                                             {'type': 'Button'}, {'type': 'UiButtonSound'}],
             'children': [
                 {'name': 'Bar_L', 'components': [rect((0.5, 0.5), (0.5, 0.5), (12, 40), (-11, 0)),
                                                  {'type': 'Image', 'fields': {
                                                      'color': [1, 1, 1, 1], 'raycastTarget': False}}]},
                 {'name': 'Bar_R', 'components': [rect((0.5, 0.5), (0.5, 0.5), (12, 40), (11, 0)),
                                                  {'type': 'Image', 'fields': {
                                                      'color': [1, 1, 1, 1], 'raycastTarget': False}}]}]}]
        + race_overlays()})
    write('States/Popup_SceneLoading.prefab.json', {
        'name': 'Popup_SceneLoading',
        'components': [rect((0, 0), (1, 1)),
                       {'type': 'Image', 'fields': {'color': [0.1, 0.12, 0.18, 1]}},
                       {'type': 'Popup_SceneLoading', 'fields': {
                           'errorMessage': {'path': 'Error', 'component': 'Text'},
                           'tryAgain': {'path': 'TryAgain', 'component': 'Button'},
                           'back': {'path': 'Back', 'component': 'Button'},
                           'fillers': [{'path': 'Bar/Fill', 'component': 'Image'}]}}],
        'children': [
            {'name': 'Bar', 'components': [rect((0.5, 0.5), (0.5, 0.5), (360, 26), (0, -40)),
                                           {'type': 'Image', 'fields': {'color': [0, 0, 0, 0.5]}}],
             'children': [{'name': 'Fill', 'components': [
                 rect((0, 0), (1, 1), (-6, -6)),
                 {'type': 'Image', 'fields': {'color': [1, 0.75, 0.2, 1], 'type': 3,
                                              'fillMethod': 0, 'fillAmount': 0}}]}]},
            {'name': 'Title', 'components': [rect((0.5, 0.5), (0.5, 0.5), (400, 60), (0, 30)),
                                             {'type': 'Text', 'fields': {
                                                 'text': 'Loading', 'fontSize': 36, 'alignment': 4,
                                                 'color': [1, 1, 1, 1]}}]},
            {'name': 'Error', 'components': [rect((0.5, 0.5), (0.5, 0.5), (440, 60), (0, -100)),
                                             {'type': 'Text', 'fields': {
                                                 'text': '', 'fontSize': 24, 'alignment': 4,
                                                 'color': [1, 0.5, 0.5, 1]}}]},
            {'name': 'TryAgain', 'components': [rect((0.5, 0.5), (0.5, 0.5), (200, 60), (-110, -180)),
                                                {'type': 'Image', 'fields': {'color': [0.3, 0.7, 0.3, 1]}},
                                                {'type': 'Button'}],
             'children': [{'name': 'Label', 'components': [rect((0, 0), (1, 1)),
                                                           {'type': 'Text', 'fields': {
                                                               'text': 'Try again', 'fontSize': 24,
                                                               'alignment': 4,
                                                               'raycastTarget': False}}]}]},
            {'name': 'Back', 'components': [rect((0.5, 0.5), (0.5, 0.5), (200, 60), (110, -180)),
                                            {'type': 'Image', 'fields': {'color': [0.6, 0.3, 0.3, 1]}},
                                            {'type': 'Button'}],
             'children': [{'name': 'Label', 'components': [rect((0, 0), (1, 1)),
                                                           {'type': 'Text', 'fields': {
                                                               'text': 'Back', 'fontSize': 24,
                                                               'alignment': 4,
                                                               'raycastTarget': False}}]}]}]})


def main():
    roads()
    start_section()
    bins = os.environ.get('ZEL_END_BINS')  # tuning aid: many narrow zones scored by distance
    zones = [(d, d + 4, d + 4) for d in range(0, int(bins), 4)] if bins else None
    end_section(False, zones)
    end_section(True, zones)
    pickups()
    materials()
    hero_shared()
    for i in range(23):
        runner(i)
    names_and_levels()
    factory(sounds())
    race_scene()
    layouts()
    print('race content written to', ROOT)


if __name__ == '__main__':
    main()
