#!/usr/bin/env python3
"""Fails when a layer reaches above itself.

The layers, lowest first: engine < frame < services < platform < game. sim (the phone's far
side) builds on engine alone and nothing but the programs reach it: the game talks to it only
through engine's bridge. Checked in two places: the quoted includes of every source file, and the
libraries each folder's CMakeLists.txt links.

Usage: check_layers.py SOURCE_DIR     (prints each offence, exit 1 when there is one)
       check_layers.py --self-test    (the checker finds the offences of a small bad tree)
"""
import os
import re
import sys
import tempfile

ORDER = ["engine", "frame", "services", "platform", "game"]
ALLOWED = {layer: set(ORDER[: i + 1]) for i, layer in enumerate(ORDER)}
ALLOWED["sim"] = {"engine", "sim"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/', re.M)
LIBRARY = re.compile(r"\b(?:zel_library|add_library)\(\s*([A-Za-z0-9_]+)")
WORD = re.compile(r"[A-Za-z0-9_]+")


def files(root, layer):
    for folder, _, names in os.walk(os.path.join(root, layer)):
        for name in sorted(names):
            yield os.path.join(folder, name)


def without_comments(cmake_text):
    return "\n".join(line.split("#", 1)[0] for line in cmake_text.splitlines())


def offences(root):
    found = []
    # Which layer defines each library.
    owner = {}
    for layer in ALLOWED:
        for path in files(root, layer):
            if os.path.basename(path) == "CMakeLists.txt":
                with open(path, encoding="utf-8") as f:
                    for name in LIBRARY.findall(without_comments(f.read())):
                        owner[name] = layer
    for layer, allowed in ALLOWED.items():
        for path in files(root, layer):
            rel = os.path.relpath(path, root)
            if path.endswith(SOURCE_SUFFIXES):
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for top in INCLUDE.findall(text):
                    if top in ALLOWED and top not in allowed:
                        found.append(f"{rel}: includes {top}/ ({layer} may include "
                                     f"{', '.join(sorted(allowed))})")
            elif os.path.basename(path) == "CMakeLists.txt":
                with open(path, encoding="utf-8") as f:
                    words = set(WORD.findall(without_comments(f.read())))
                for name in sorted(words):
                    if name in owner and owner[name] not in allowed:
                        found.append(f"{rel}: links {name} of {owner[name]}/")
    return found


def self_test():
    bad = {
        "engine/core/A.h": '#include "game/data/Config.h"\n',
        "frame/B.cpp": '#include "engine/core/A.h"\n#include "sim/Phone.h"\n',
        "platform/C.cpp": '// #include "game/x.h" is only a comment here\n#include "services/S.h"\n',
        "platform/CMakeLists.txt": "zel_library(platform DEPS game_data services) # game_flow\n",
        "game/data/CMakeLists.txt": "zel_library(game_data DEPS platform sim)\n",
        "game/data/D.cpp": '#include "platform/C.h"\n#include "game/data/E.h"\n',
        "sim/CMakeLists.txt": "zel_library(sim DEPS engine_core)\n",
        "services/CMakeLists.txt": "zel_library(services DEPS engine_core)\n",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in bad.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        got = sorted(o.split(" (")[0] for o in offences(root))
    want = sorted([
        "engine/core/A.h: includes game/",
        "frame/B.cpp: includes sim/",
        "platform/CMakeLists.txt: links game_data of game/",
        "game/data/CMakeLists.txt: links sim of sim/",
    ])
    if got != want:
        print("the checker found:\n  " + "\n  ".join(got) + "\nexpected:\n  " + "\n  ".join(want))
        return 1
    print("the checker finds each planted offence and nothing else")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = offences(argv[1])
    for line in found:
        print(line)
    if not found:
        print("every layer includes and links only itself and the layers below")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
