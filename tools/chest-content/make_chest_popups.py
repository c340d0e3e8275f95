#!/usr/bin/env python3
"""Writes the chest and chest-reward popup templates (1080x1920 reference canvas) and the clips of
the chest opening and of the daily reward button's ready pulse."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from content_ui import (  # noqa: E402
    image, node, press_feedback, show_hide, sparkle, text, writer)

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ROOT = os.path.join(ASSETS, "States")


def rect(size, pos=(0, 0), amin=(0.5, 0.5), amax=(0.5, 0.5)):
    return {"type": "RectTransform",
            "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": [0.5, 0.5],
                       "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def full():
    return rect((0, 0), amin=(0, 0), amax=(1, 1))


def label(value, size, color=(1, 1, 1, 1)):
    return node("Label", [full(), text(value, size, color)])


def icon(name):
    return {"type": "Image", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False,
                                        "sprite": "Sprites/Icons/" + name}}


# The lid's resting height over the chest's centre: its drawn bottom edge meets the body's top.
LID_REST = 132


def chest():
    body = node("Body", [rect((460, 300), (0, -60)), icon("ChestBody")])
    lid = node("Lid", [rect((440, 200), (0, LID_REST)), icon("ChestLid")])
    box = node("Chest", [rect((520, 480), (0, 60)),
                         {"type": "Animation"},
                         {"type": "SimpleAnimation", "fields": {"animations": [
                             {"title": "open", "name": "ChestOpen",
                              "clip": "Game/Animations/ChestOpen", "id": 1}]}}], [lid, body])
    button = sparkle(node("Button", [rect((560, 180), (0, -460)), image((0.3, 0.75, 0.3, 1)),
                                     {"type": "Button"}, {"type": "UiButtonSound"}],
                                [label("OPEN", 90)]))
    panel = node("Panel", [rect((880, 1200)), image((0.16, 0.2, 0.32, 0.96), False),
                           show_hide(5, 8)],
                 [node("Title", [rect((800, 160), (0, 480)), text("DAILY CHEST", 100,
                                                                  (1, 0.85, 0.3, 1))]),
                  node("Glow", [rect((700, 700), (0, 60)), icon("Glow")]),
                  box, button])
    return {"name": "Popup_Chest",
            "components": [full(), image((0.02, 0.03, 0.08, 0.78)), show_hide(6, 7),
                           {"type": "Popup_Chest",
                            "fields": {"button": {"path": "Panel/Button", "component": "Button"},
                                       "animator": {"path": "Panel/Chest",
                                                    "component": "SimpleAnimation"}}}],
            "children": [panel]}


def rewards():
    gems = node("Gems", [rect((700, 360), (0, 60))],
                [node("Icon", [rect((220, 220), (-170, 0)), icon("Gem")]),
                 node("Amount", [rect((380, 220), (150, 0)), text("+0", 120)])])
    empty = node("Empty", [rect((700, 360), (0, 60)),
                           text("The chest was empty!", 70, (0.85, 0.85, 0.9, 1))])
    close = node("Close", [rect((520, 170), (0, -330)), image((1.0, 0.55, 0.2, 1)),
                           {"type": "Button"}, {"type": "UiBackButton"}, {"type": "UiButtonSound"}],
                 [label("OK", 80)])
    panel = node("Panel", [rect((820, 900)), image((0.16, 0.2, 0.32, 0.96), False),
                           show_hide(5, 8)],
                 [node("Title", [rect((740, 150), (0, 330)), text("YOU GOT", 100,
                                                                  (1, 0.85, 0.3, 1))]),
                  gems, empty, close])
    return {"name": "Popup_Rewards",
            "components": [full(), image((0.02, 0.03, 0.08, 0.78)), show_hide(6, 7),
                           {"type": "Popup_Rewards",
                            "fields": {"emptyContent": {"path": "Panel/Empty"},
                                       "gemsContent": {"path": "Panel/Gems"},
                                       "gemsLabel": {"path": "Panel/Gems/Amount",
                                                     "component": "Text"}}}],
            "children": [panel]}


def scale_keys(*keys):
    return [{"t": t, "v": [v, v, 1]} for t, v in keys]


def clips():
    # Opening: the chest squashes, jumps and its lid flies up, staying under the title.
    yield "ChestOpen", {"name": "ChestOpen", "wrap": "Once", "length": 0.8, "curves": [
        {"path": "", "property": "localScale",
         "keys": scale_keys((0, 1), (0.15, 0.9), (0.35, 1.15), (0.8, 1))},
        {"path": "Lid", "property": "localPosition",
         "keys": [{"t": 0, "v": [0, LID_REST, 0]}, {"t": 0.35, "v": [0, 220, 0]},
                  {"t": 0.8, "v": [0, 200, 0]}]}]}
    # Ready: the daily reward button breathes until it is claimed.
    yield "DailyReady", {"name": "DailyReady", "wrap": "Loop", "length": 1.2, "curves": [
        {"path": "", "property": "localScale",
         "keys": scale_keys((0, 1), (0.6, 1.08), (1.2, 1))}]}


def main():
    for name, clip in clips():
        writer(ASSETS)("Game/Animations/" + name + ".anim.json", clip)
    for prefab in (chest(), rewards()):
        writer(ROOT, press_feedback)(prefab["name"] + ".prefab.json", prefab)


if __name__ == "__main__":
    main()
