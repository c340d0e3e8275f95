#!/usr/bin/env python3
"""Writes the layouts of the developer console (Lumora/Console), the loading popup and the
connectivity popup (States/Popup_Loading, States/Popup_Internet) into assets/.

Screens are laid out for the 1080x1920 reference of the game canvas; the console carries its own
overlay canvas on top of everything.

Run from anywhere: python3 tools/console-content/make_console_screens.py [assets-dir]
The output is committed; run again after changing this file.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import WHITE, image, node, rect, writer  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
ROOT = os.path.abspath(ROOT)
write = writer(ROOT)

INK = [0.09, 0.11, 0.17, 1]
ACCENT = [1, 0.75, 0.2, 1]
GREEN = [0.3, 0.75, 0.35, 1]


def text(value, size, color=WHITE, alignment=4, overflow=False):
    fields = {'text': value, 'fontSize': size, 'alignment': alignment, 'color': color,
              'raycastTarget': False}
    if overflow:
        fields['verticalOverflow'] = 1
    return {'type': 'Text', 'fields': fields}


def button(name, r, color, label, label_size):
    return node(name, [r, image(color), {'type': 'Button'}],
                [node('Label', [rect((0, 0), (1, 1)), text(label, label_size)])])


def show_hide(start, hide, delay=0):
    fields = {'autoShow': 0, 'startConfigId': start, 'hideConfigId': hide}
    if delay:
        fields['startConfig'] = {'delay': delay}
    return [{'type': 'CanvasGroup'}, {'type': 'UiShowHide', 'fields': fields}]


def console():
    top = 240     # information bar
    bottom = 130  # command bar
    # The banner ad takes the screen's bottom 160: the window stays above it.
    banner = 170
    write('Lumora/Console.prefab.json', node('Console', [
        rect((0, 0), (1, 1)),
        {'type': 'Canvas', 'fields': {'renderMode': 0, 'sortingOrder': 32000}},
        {'type': 'CanvasScaler', 'fields': {'uiScaleMode': 1, 'referenceResolution': [1080, 1920],
                                            'matchWidthOrHeight': 0}},
        {'type': 'Console', 'fields': {
            'window': 'Window',
            'clearButton': {'path': 'Window/Commands/Clear', 'component': 'Button'},
            'savelogButton': {'path': 'Window/Commands/Save', 'component': 'Button'},
            'runButton': {'path': 'Window/Commands/Run', 'component': 'Button'},
            'infoLabel': {'path': 'Window/Info/Version', 'component': 'Text'},
            'systemInfo': {'path': 'Window/Info/Memory', 'component': 'Text'},
            'fpsLabel': {'path': 'Window/Info/Fps', 'component': 'Text'},
            'scrollbox': {'path': 'Window/Log', 'component': 'ScrollRect'},
            'userInput': {'path': 'Window/Commands/Input', 'component': 'InputField'},
            'toggleButton': {'path': 'Toggle', 'component': 'Button'}}}],
        [node('Window', [rect((0, 0), (1, 1), (0, -banner), (0, banner / 2)),
                         image([0, 0, 0, 0.82])], [
            node('Info', [rect((0, 1), (1, 1), (0, top), (0, 0), (0.5, 1)),
                          image([0.12, 0.14, 0.2, 0.95])], [
                node('Version', [rect((0, 0), (0.42, 1), (-24, -24), (6, 0)),
                                 text('Ver:\nId:', 26, WHITE, 3, True)]),
                node('Memory', [rect((0.42, 0), (0.84, 1), (-24, -24)),
                                text('', 22, [0.8, 0.85, 1, 1], 3, True)]),
                node('Fps', [rect((0.84, 0), (1, 1), (-24, -24), (-6, 0)),
                             text('FPS:\n', 30, [0.3, 1, 0.3, 1], 5, True)])]),
            node('Log', [rect((0, 0), (1, 1), (-24, -(top + bottom + 24)), (0, (bottom - top) / 2)),
                         image([0, 0, 0, 0.35]),
                         {'type': 'RectMask2D'},
                         {'type': 'ScrollRect', 'fields': {
                             'content': {'path': 'Window/Log/Content', 'component': 'RectTransform'},
                             'horizontal': False, 'vertical': True, 'movementType': 2,
                             'inertia': True, 'scrollSensitivity': 40}}], [
                node('Content', [rect((0, 1), (1, 1), (0, 10), (0, 0), (0.5, 1))], [
                    node('Line', [rect((0, 1), (1, 1), (-16, 32), (0, 0), (0.5, 1)),
                                  text('', 24, WHITE, 0, True)])])]),
            node('Commands', [rect((0, 0), (1, 0), (0, bottom), (0, 0), (0.5, 0)),
                              image([0.12, 0.14, 0.2, 0.95])], [
                node('Input', [rect((0, 0.5), (1, 0.5), (-(3 * 170 + 48), 90), (-(3 * 170) / 2, 0)),
                               image([0.95, 0.95, 0.97, 1]),
                               {'type': 'InputField', 'fields': {
                                   'textComponent': {'path': './Text', 'component': 'Text'},
                                   'placeholder': {'path': './Placeholder', 'component': 'Text'}}}], [
                    node('Text', [rect((0, 0), (1, 1), (-28, -16)), text('', 32, INK, 3)]),
                    node('Placeholder', [rect((0, 0), (1, 1), (-28, -16)),
                                         text('category name args  (help)', 32,
                                              [0.45, 0.47, 0.52, 1], 3)])]),
                button('Run', rect((1, 0.5), (1, 0.5), (150, 90), (-(2 * 170) - 95, 0)), GREEN,
                       'Run', 32),
                button('Save', rect((1, 0.5), (1, 0.5), (150, 90), (-170 - 95, 0)),
                       [0.25, 0.45, 0.8, 1], 'Share', 32),
                button('Clear', rect((1, 0.5), (1, 0.5), (150, 90), (-95, 0)),
                       [0.75, 0.3, 0.3, 1], 'Clear', 32)])]),
         # Outside the window so that it stays when the window hides: touch screens have no key.
         button('Toggle', rect((1, 0.5), (1, 0.5), (84, 84), (-6, 0), (1, 0.5)),
                [0.12, 0.14, 0.2, 0.7], '>_', 34)]))


def loading():
    write('States/Popup_Loading.prefab.json', node('Popup_Loading', [
        rect((0, 0), (1, 1)),
        image([0.1, 0.12, 0.18, 1]),
        {'type': 'Popup_Loading', 'fields': {
            'defaultObject': 'Default',
            'updateObject': 'Update',
            'updateButton': {'path': 'Update/Panel/UpdateButton', 'component': 'Button'}}}], [
        node('Default', [rect((0, 0), (1, 1))], [
            node('Logo', [rect((0.5, 0.5), (0.5, 0.5), (900, 260), (0, 260))] + show_hide(6, 7), [
                node('Title', [rect((0, 0), (1, 1)), text('ZEL', 200, ACCENT)]),
                node('Tagline', [rect((0, 0), (1, 0), (0, 70), (0, -40), (0.5, 1)),
                                 text('Walk, roll, fly!', 48, [0.85, 0.88, 0.95, 1])])]),
            node('Bar', [rect((0.5, 0.5), (0.5, 0.5), (640, 36), (0, -220)),
                         image([0, 0, 0, 0.5], False)] + show_hide(6, 7, 0.1), [
                node('Fill', [rect((0, 0), (1, 1), (-8, -8)),
                              {'type': 'Image', 'fields': {'color': ACCENT, 'type': 3,
                                                           'fillMethod': 0, 'fillAmount': 0.6,
                                                           'raycastTarget': False}}])]),
            node('Label', [rect((0.5, 0.5), (0.5, 0.5), (640, 70), (0, -300)),
                           text('Loading...', 44, WHITE)] + show_hide(6, 7, 0.1))]),
        node('Update', [rect((0, 0), (1, 1))], [
            node('Panel', [rect((0.5, 0.5), (0.5, 0.5), (900, 640)),
                           image([0.16, 0.2, 0.32, 1])] + show_hide(5, 7), [
                node('Title', [rect((0, 1), (1, 1), (-60, 120), (0, -40), (0.5, 1)),
                               text('Update available', 64, ACCENT)]),
                node('Desc', [rect((0, 0), (1, 1), (-100, -360), (0, 20)),
                              text('A new version of the game is in the store.\n'
                                   'Please update to keep playing.', 42, WHITE)]),
                button('UpdateButton', rect((0.5, 0), (0.5, 0), (460, 130), (0, 110)), GREEN,
                       'UPDATE', 56)])])]))


def internet():
    write('States/Popup_Internet.prefab.json', node('Popup_Internet', [
        rect((0, 0), (1, 1)),
        image([0, 0, 0, 0.7]),
        {'type': 'Popup_Internet', 'fields': {
            'backButton': {'path': 'Window/Panel/OkButton', 'component': 'Button'},
            'clickSound': 'Sounds/Race/ButtonClick'}}], [
        node('Window', [rect((0.5, 0.5), (0.5, 0.5), (900, 700))], [
            node('Panel', [rect((0, 0), (1, 1)), image([0.16, 0.2, 0.32, 1])] + show_hide(5, 8), [
                node('Title', [rect((0, 1), (1, 1), (-60, 120), (0, -40), (0.5, 1)),
                               text('No connection', 64, ACCENT)]),
                node('Icon', [rect((0.5, 1), (0.5, 1), (220, 220), (0, -270)),
                              image(WHITE, False, sprite='Sprites/Icons/Offline',
                                    preserveAspect=True)]),
                node('Desc', [rect((0, 0), (1, 0), (-100, 160), (0, 200), (0.5, 0)),
                              text('Connect to the internet to keep playing.', 42, WHITE)]),
                button('OkButton', rect((0.5, 0), (0.5, 0), (420, 120), (0, 100)), GREEN,
                       'TRY AGAIN', 52)])])]))


def main():
    console()
    loading()
    internet()


if __name__ == '__main__':
    main()
