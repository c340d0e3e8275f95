"""Building blocks of screen layouts (prefab JSON) and the JSON writer shared by the content
generators."""

import json
import os
import struct
import zlib

WHITE = [1, 1, 1, 1]


def writer(root, prepare=None):
    """A write(rel, data) storing data (through prepare, if given) at root/rel as the committed
    content is stored: JSON with a one-space indent and a closing newline."""
    def write(rel, data):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            json.dump(prepare(data) if prepare else data, f, indent=1)
            f.write('\n')
    return write


def write_png(path, width, height, rows):
    """Stores rows of 8-bit RGBA pixels (width * 4 bytes each) at path as a PNG."""
    def chunk(tag, data):
        return (struct.pack('>I', len(data)) + tag + data +
                struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff))
    raw = b''.join(b'\x00' + bytes(row) for row in rows)  # filter type 0 on every row
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def rect(anchor_min, anchor_max, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {'type': 'RectTransform', 'fields': {
        'anchorMin': list(anchor_min), 'anchorMax': list(anchor_max), 'pivot': list(pivot),
        'sizeDelta': list(size), 'anchoredPosition': list(pos)}}


def image(color, raycast=True, **extra):
    fields = {'color': color}
    if not raycast:
        fields['raycastTarget'] = False
    fields.update(extra)
    return {'type': 'Image', 'fields': fields}


def text(value, size, color=WHITE, alignment=4, **extra):
    fields = {'text': value, 'fontSize': size, 'alignment': alignment, 'color': color,
              'raycastTarget': False}
    fields.update(extra)
    return {'type': 'Text', 'fields': fields}


def node(name, components=(), children=(), active=True, **extra):
    n = {'name': name, 'components': list(components)}
    if not active:
        n['active'] = False
    if children:
        n['children'] = list(children)
    n.update(extra)
    return n


def button(name, size, pos, colour, children, anchor=(0.5, 0.5), active=True, extra=()):
    """A pressable box that plays the button sound, placed from anchor; extra components follow."""
    return node(name, [rect(anchor, anchor, size, pos, anchor), image(colour), {'type': 'Button'},
                       {'type': 'UiButtonSound'}] + list(extra), children, active=active)


def centre(size, pos=(0, 0)):
    """A box of this size, placed from the middle of its parent."""
    return rect((0.5, 0.5), (0.5, 0.5), size, pos)


def icon(name, **extra):
    return image(WHITE, False, sprite='Sprites/Icons/' + name, preserveAspect=True, **extra)


def show_hide(show, hide):
    """Plays in when the screen shows the element, out when it hides (preset ids of the UI kit)."""
    return {'type': 'UiShowHide', 'fields': {'startConfigId': show, 'hideConfigId': hide}}


def ref(path, component=None):
    """A reference to an object in the same tree, or to one of its components."""
    return {'path': path, 'component': component} if component else path


def press_feedback(tree):
    """Gives every button in a layout the shrink-under-the-finger feedback (once)."""
    if isinstance(tree, dict):
        types = [c.get('type') for c in tree.get('components', []) if isinstance(c, dict)]
        if 'Button' in types and 'UiPressFeedback' not in types:
            tree['components'].append({'type': 'UiPressFeedback'})
        for value in tree.values():
            press_feedback(value)
    elif isinstance(tree, list):
        for item in tree:
            press_feedback(item)
    return tree


def sparkle(button_node):
    """Makes a button the screen's call to action: sparkles play round its edge while it can be
    pressed (the UI kit's juicy button). Returns the node."""
    button_node['components'].append({'type': 'UiJuicyButton'})
    sparks = {'name': 'Sparkles', 'components': [
        rect((0, 0), (1, 1)),
        {'type': 'UiParticle', 'fields': {
            'sprite': 'Sprites/Icons/Spark', 'spriteSize': [22, 22], 'raycastTarget': False,
            'color': [1, 0.95, 0.7, 1], 'emitFrom': 1, 'rateOverTime': 7,
            'startLife': [0.7, 1.1], 'startSize': [0.6, 1.2],
            'insideScale': [1, 1], 'outsideScale': [1.15, 1.3]}}]}
    # Behind the caption: the first child is drawn first.
    button_node.setdefault('children', []).insert(0, sparks)
    return button_node


def primitive(name, shape, material, position=(0, 0, 0), scale=None, rotation=None, size=None):
    """A scene object drawn as one of the engine's procedural shapes."""
    fields = {'primitive': shape}
    if size:
        fields['primitiveSize'] = list(size)
    o = {'name': name, 'position': list(position),
         'components': [{'type': 'MeshFilter', 'fields': fields},
                        {'type': 'MeshRenderer', 'fields': {'materials': [material]}}]}
    if scale is not None:
        o['scale'] = scale if isinstance(scale, (int, float)) else list(scale)
    if rotation:
        o['rotation'] = list(rotation)
    return o
