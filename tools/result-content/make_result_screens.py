#!/usr/bin/env python3
"""Writes the layouts of the race result screens and their popups (1080x1920 reference):
assets/States/State_Win, Popup_Pause, Popup_Prelose, Popup_Lose, Popup_Rateus and
Popup_Settings (.prefab.json). Run from anywhere; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    WHITE, icon, image, node, press_feedback, rect, ref, show_hide, sparkle, text, writer)
from content_ui import centre as centred  # noqa: E402


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
write = writer(ROOT, press_feedback)

DIM = [0.02, 0.03, 0.08, 0.78]
PANEL = [0.16, 0.2, 0.32, 0.96]
ROW = [0.22, 0.27, 0.42, 1]
GEM = [0.2, 0.9, 1.0, 1]
GOLD = [1.0, 0.82, 0.25, 1]
GREEN = [0.3, 0.75, 0.35, 1]
ORANGE = [1.0, 0.55, 0.2, 1]
GREY = [0.45, 0.48, 0.55, 1]
RED = [0.85, 0.3, 0.3, 1]
STAR_OFF = [0.3, 0.32, 0.4, 1]
PLACES = 4


# Preset ids of Configs/UiShowHideConfig.
FROM_LEFT, FROM_RIGHT, FROM_BOTTOM, FROM_TOP, POP, FADE, QUICK_FADE, POP_OUT, DOWN_OUT = range(1, 10)


def button(name, size, pos, colour, label, label_size=64, extra=(), sprite=None):
    children = [node('Label', [rect((0, 0), (1, 1)), text(label, label_size)])]
    if sprite:
        # After the label: the screens write their captions into the button's first text.
        children.append(node('Icon', [rect((0, 0.5), (0, 0.5), (96, 96), (22, 0), (0, 0.5)),
                                      icon(sprite)]))
    # Every press clicks, as on every other screen.
    return node(name, [centred(size, pos), image(colour), {'type': 'Button'},
                       {'type': 'UiButtonSound'}, *extra], children)


def screen(name, components, children):
    return {'name': name, 'components': [rect((0, 0), (1, 1)), *components],
            'children': children}


def popup(name, components, children):
    """A popup: the dimmed screen fades in, its panels pop."""
    for child in children:
        child['components'].append(show_hide(POP, POP_OUT))
    return screen(name, [image(DIM), show_hide(FADE, QUICK_FADE), *components], children)


def gem_counter():
    """The player's gems, top right: the paid reward flies into it."""
    return node('GemCounter', [rect((1, 1), (1, 1), (300, 96), (-40, -30), (1, 1)),
                               image(PANEL, False),
                               {'type': 'UiGemsPresenter', 'fields': {
                                   'text': ref('GemCounter/Value', 'Text'),
                                   'image': ref('GemCounter/Icon', 'Image'),
                                   'resourceParticle': ref('GemCounter/Particles',
                                                           'UiSimpleParticle')}}], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (80, 80), (14, 0), (0, 0.5)), icon('Gem')]),
        node('Value', [rect((0, 0), (1, 1), (-110, 0), (45, 0)), text('0', 50, WHITE, 5)]),
        node('Particles', [rect((0, 0), (1, 1)),
                           {'type': 'UiSimpleParticle', 'fields': {
                               'color': WHITE, 'raycastTarget': False,
                               'sprite': 'Sprites/Icons/Gem', 'spriteSize': [56, 56]}}]),
    ])


def win_screen():
    rows = []
    for i in range(PLACES):
        y = 240 - i * 150
        rows.append(node('Row%d' % (i + 1), [centred((860, 130), (0, y)), image(ROW, False)], [
            node('Place', [rect((0, 0.5), (0, 0.5), (110, 110), (20, 0), (0, 0.5)),
                           image(GOLD if i == 0 else GREY, False)], [
                node('Text', [rect((0, 0), (1, 1)), text(str(i + 1), 64)]),
            ]),
            node('Name', [rect((0, 0), (1, 1), (-420, 0), (-20, 0)), text('', 56, WHITE, 3)]),
            node('Prize', [rect((1, 0.5), (1, 0.5), (170, 100), (-100, 0), (1, 0.5)),
                           text('', 56, GEM, 5)]),
            node('Gem', [rect((1, 0.5), (1, 0.5), (70, 70), (-20, 0), (1, 0.5)), icon('Gem')]),
        ]))

    # A first place: the trophy pops out of a glow while stars burst around it.
    celebration = node('Celebration', [centred((1080, 600), (0, -420)), show_hide(POP, POP_OUT)], [
        node('Glow', [centred((760, 760), (0, 40)), icon('Glow')]),
        node('Burst', [centred((420, 420), (0, 40)), {'type': 'UiParticle', 'fields': {
            'sprite': 'Sprites/Icons/Star', 'spriteSize': [34, 34], 'raycastTarget': False,
            'startLife': [0.9, 1.5], 'startSize': [0.6, 1.3], 'rateOverTime': 6,
            'insideScale': [0.1, 0.1], 'outsideScale': [2.4, 2.4],
            'bursts': [[0, 26, 32], [0.5, 10, 14]],
            'velocityOverLife': {'keys': [{'time': 0, 'value': 0, 'outTangent': 2.4},
                                          {'time': 1, 'value': 1, 'inTangent': 0}]}}}]),
        node('Cup', [centred((300, 300), (0, 50)), icon('Trophy')]),
        # A first place also earns a land key: shown beside the cup, as the profile counts it.
        node('Key', [centred((260, 130), (300, 150))], [
            node('Icon', [rect((0, 0.5), (0, 0.5), (120, 120), (0, 0), (0, 0.5)), icon('Key')]),
            node('Amount', [rect((1, 0.5), (1, 0.5), (140, 120), (0, 0), (1, 0.5)),
                            text('+1', 80, GOLD, 3)]),
        ]),
        node('Text', [centred((1000, 140), (0, -200)), text('1st place!', 96, GOLD)]),
    ], active=False)

    # Any other place: the screen is tinted and the title turns red (set by the screen).
    failed = node('Failed', [rect((0, 0), (1, 1)), image([0.45, 0.05, 0.1, 0.28], False)],
                  active=False)

    reward = node('Reward', [rect((0, 0), (1, 0.45)), show_hide(FADE, QUICK_FADE)], [
        node('Gems', [centred((560, 170), (0, 300)), image(PANEL, False)], [
            # Every counted part of the reward flies into the icon as gems.
            node('Icon', [rect((0, 0.5), (0, 0.5), (130, 130), (24, 0), (0, 0.5)),
                          icon('Gem'),
                          {'type': 'UiGemFlight', 'fields': {
                              'gem': ref('Reward/Gems/Icon/Flying'),
                              'arrivalSound': 'Sounds/Race/Gem'}}], [
                node('Flying', [centred((90, 90)), icon('Gem'), {'type': 'UIGem'}],
                     active=False),
            ]),
            node('Value', [rect((0, 0), (1, 1), (-170, 0), (70, 0)), text('0', 110, WHITE, 3)], [
                node('FlyFrom', [centred((10, 10))]),
            ]),
        ]),
        node('Added', [centred((400, 110), (0, 160)), text('', 80, GEM)], active=False),
        # Kept above the banner's strip at the screen's bottom.
        sparkle(button('AdButton', (640, 190), (0, 5), GREEN, 'CLAIM x5', 76,
                       extra=(show_hide(POP, POP_OUT),), sprite='Video')),
        # Fades in place: a finger can press it the moment it appears.
        # A finger's width below the claim, so a miss does not decline it.
        button('NoButton', (420, 110), (0, -175), GREY, 'no, thanks', 52,
               extra=(show_hide(FADE, QUICK_FADE),)),
        node('Next', [rect((0, 0), (1, 1)), show_hide(POP, POP_OUT)], [
            button('NextButton', (560, 190), (0, -110), ORANGE, 'NEXT', 80),
        ], active=False),
    ], active=False)

    names = [ref('Places/Row%d/Name' % (i + 1), 'Text') for i in range(PLACES)]
    prizes = [ref('Places/Row%d/Prize' % (i + 1), 'Text') for i in range(PLACES)]
    return screen('State_Win', [image([0.08, 0.1, 0.18, 0.94]), {'type': 'State_Win', 'fields': {
        'title': ref('Title', 'Text'),
        'adButton': ref('Reward/AdButton', 'Button'),
        'noButton': ref('Reward/NoButton', 'Button'),
        'nextButtonParent': ref('Reward/Next'),
        'nextButton': ref('Reward/Next/NextButton', 'Button'),
        'rewardGemLabel': ref('Reward/Gems/Value', 'Text'),
        'rewardAddetiveGemLabel': ref('Reward/Added', 'Text'),
        'names': names, 'prizes': prizes,
        'phase_1': ref('Celebration'), 'phase_2': ref('Reward'),
        'failed': ref('Failed'),
        'gemFlight': ref('Reward/Gems/Icon', 'UiGemFlight')}}], [
        failed,
        gem_counter(),
        node('Title', [rect((0, 1), (1, 1), (0, 170), (0, -120), (0.5, 1)), text('', 120, GOLD)]),
        node('Places', [rect((0, 0.45), (1, 0.9))], rows),
        celebration,
        reward,
    ])


def pause_popup():
    return popup('Popup_Pause', [{'type': 'Popup_Pause', 'fields': {
        'homeButton': ref('Panel/Home', 'Button'),
        'resumeButton': ref('Panel/Resume', 'Button')}}], [
        node('Panel', [centred((820, 760)), image(PANEL, False)], [
            node('Title', [centred((700, 140), (0, 250)), text('PAUSED', 110)]),
            button('Resume', (560, 180), (0, 30), GREEN, 'RESUME', 76),
            button('Home', (560, 150), (0, -200), GREY, 'HOME', 64),
        ]),
    ])


def prelose_popup():
    return popup('Popup_Prelose', [{'type': 'Popup_Prelose', 'fields': {
        'progress': ref('Panel/Bar/Fill', 'Image'),
        'adButton': ref('Panel/AdButton', 'Button'),
        'nothankButton': ref('Panel/NoThanks', 'Button')}}], [
        node('Panel', [centred((860, 900)), image(PANEL, False)], [
            node('Title', [centred((780, 140), (0, 330)), text('KEEP GOING?', 100)]),
            node('Hint', [centred((780, 90), (0, 220)), text('Watch a video to race on', 48)]),
            node('Bar', [centred((700, 56), (0, 100)), image([0, 0, 0, 0.55], False)], [
                node('Fill', [rect((0, 0), (1, 1), (-10, -10)),
                              image(ORANGE, False, type=3, fillMethod=0, fillAmount=1)]),
            ]),
            sparkle(button('AdButton', (620, 190), (0, -90), GREEN, 'CONTINUE', 76,
                           sprite='Video')),
            button('NoThanks', (420, 120), (0, -300), GREY, 'no, thanks', 52),
        ]),
    ])


def lose_popup():
    return popup('Popup_Lose', [{'type': 'Popup_Lose', 'fields': {
        'button': ref('Panel/Button', 'Button')}}], [
        node('Panel', [centred((820, 640)), image(PANEL, False)], [
            node('Title', [centred((740, 160), (0, 170)), text('YOU LOST', 110, RED)]),
            node('Icon', [centred((130, 130), (0, 20)), icon('StarEmpty')]),
            button('Button', (520, 180), (0, -140), ORANGE, 'OK', 80),
        ]),
    ])


def rateus_popup():
    stars = []
    for i in range(5):
        x = (i - 2) * 150
        stars.append(node('Star%d' % (i + 1), [
            centred((140, 140), (x, 0)),
            image(WHITE, sprite='Sprites/Icons/StarEmpty', preserveAspect=True),
            {'type': 'Button'}, {'type': 'UiButtonSound'},
            {'type': 'RateStar', 'fields': {'value': i + 1}}], [
            node('On', [rect((0, 0), (1, 1)), icon('Star')], active=False),
        ]))
    return popup('Popup_Rateus', [{'type': 'Popup_Rateus', 'fields': {
        'stars': [ref('Panel/Stars/Star%d/On' % (i + 1)) for i in range(5)],
        'closeButton': ref('Panel/Close', 'Button'),
        'sendButton': ref('Panel/Send', 'Button')}}], [
        node('Panel', [centred((900, 900)), image(PANEL, False)], [
            node('Title', [centred((820, 140), (0, 320)), text('Enjoying the game?', 64)]),
            node('Hint', [centred((820, 90), (0, 220)), text('Tap a star to rate us', 48)]),
            node('Stars', [centred((760, 150), (0, 60))], stars),
            sparkle(button('Send', (520, 170), (0, -150), GREEN, 'SEND', 76)),
            button('Close', (420, 120), (0, -330), GREY, 'NOT NOW', 52),
        ]),
    ])


def toggle_row(name, label, y):
    path = 'Panel/' + name
    return node(name, [centred((760, 150), (0, y)), image(ROW, False)], [
        node('Icon', [rect((0, 0.5), (0, 0.5), (100, 100), (20, 0), (0, 0.5)), icon(name)]),
        node('Label', [rect((0, 0), (1, 1), (-370, 0), (-55, 0)), text(label, 64, WHITE, 3)]),
        node('Switch', [rect((1, 0.5), (1, 0.5), (200, 100), (-30, 0), (1, 0.5)),
                        image(GREY),
                        {'type': 'Toggle', 'fields': {
                            'graphic': ref(path + '/Switch/On', 'Image')}}], [
            node('On', [rect((0, 0), (1, 1), (-12, -12)), image(GREEN, False)], [
                node('Knob', [rect((1, 0.5), (1, 0.5), (76, 76), (-6, 0), (1, 0.5)),
                              image(WHITE, False)]),
            ]),
        ]),
    ])


def settings_popup():
    return popup('Popup_Settings', [{'type': 'Popup_Settings', 'fields': {
        'musicToggle': ref('Panel/Music/Switch', 'Toggle'),
        'soundToggle': ref('Panel/Sound/Switch', 'Toggle'),
        'vibraToggle': ref('Panel/Vibration/Switch', 'Toggle'),
        'InstagramButton': ref('Panel/Instagram', 'Button')}}], [
        node('Panel', [centred((880, 1100)), image(PANEL, False)], [
            node('Title', [centred((800, 140), (0, 420)), text('SETTINGS', 100)]),
            toggle_row('Music', 'Music', 230),
            toggle_row('Sound', 'Sound', 60),
            toggle_row('Vibration', 'Vibration', -110),
            button('Instagram', (560, 140), (0, -290), [0.75, 0.3, 0.6, 1], 'FOLLOW US', 60),
            button('Close', (420, 120), (0, -450), GREY, 'CLOSE', 56,
                   extra=({'type': 'UiBackButton'},)),
        ]),
    ])


def main():
    for layout in (win_screen(), pause_popup(), prelose_popup(), lose_popup(), rateus_popup(),
                   settings_popup()):
        write('States/%s.prefab.json' % layout['name'], layout)


if __name__ == '__main__':
    main()
