"""The content check finds each kind of stale content, and a wrong generator order, and names the
generator that owns each file."""

import importlib.machinery
import importlib.util
import json
import os
import tempfile
import unittest
from unittest import mock

PATH = os.environ.get('ZEL_MAKE_CONTENT', os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'make_content'))
loader = importlib.machinery.SourceFileLoader('make_content', PATH)
make_content = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(make_content)

FLOW = 'tools/flow-content/make_main_screen.py'
RACE = 'tools/content/make_race_content.py'
LAND = 'tools/land-content/make_land_content.py'
SHOP = 'tools/shop-content/make_shop_content.py'


def edit(source, rel, change):
    path = os.path.join(source, rel)
    with open(path, encoding='utf-8') as f:
        data = f.read()
    with open(path, 'w', encoding='utf-8') as f:
        f.write(change(data))


class CheckReports(unittest.TestCase):
    def test_tampered_copy(self):
        with tempfile.TemporaryDirectory() as source:
            make_content.copy_tree(source)
            edit(source, 'assets/States/State_Main.prefab.json', lambda s: s.replace('}', ' }', 1))
            # Written by one generator and patched by another: both are named.
            edit(source, 'assets/Configs/Factory.json', lambda s: s + '\n')
            os.remove(os.path.join(source, 'assets/States/Popup_InventoryReward.prefab.json'))

            def claim_hand_made_file(data):
                manifest = json.loads(data)
                flow = next(t for t in manifest['tools'] if t['tool'] == FLOW)
                flow['files'].append('assets/Configs/Core.json')
                return json.dumps(manifest)
            edit(source, make_content.MANIFEST, claim_hand_made_file)

            problems, _ = make_content.check(source)

        self.assertCountEqual(problems, [
            f'differs: assets/States/State_Main.prefab.json (owned by {FLOW})',
            f'differs: assets/Configs/Factory.json (owned by {RACE}, {LAND})',
            'not committed: assets/States/Popup_InventoryReward.prefab.json '
            '(written by tools/inventory-content/make_inventory_popup.py)',
            f'manifest says {FLOW} owns assets/Configs/Core.json, but it did not write it',
        ])

    def test_generator_reading_a_later_ones_output(self):
        # The shop reads the runners the race generator writes; run first, it sees stale ones.
        order = [SHOP] + [t for t in make_content.GENERATORS if t != SHOP]
        player = 'assets/Game/Players/Player_0.prefab.json'

        def stale_visual(data):
            runner = json.loads(data)
            hero = next(c for c in runner['children'] if c['name'] == 'Hero')
            next(c for c in hero['children'] if c['name'] == 'Visual')['stale'] = True
            return json.dumps(runner)

        with tempfile.TemporaryDirectory() as source, \
                mock.patch.object(make_content, 'GENERATORS', order):
            make_content.copy_tree(source)
            edit(source, player, stale_visual)
            problems, _ = make_content.check(source)

        self.assertIn(f'differs: {player} (owned by {RACE})', problems)
        unstable = [p for p in problems if p.startswith('not stable: ')]
        self.assertTrue(unstable)
        self.assertTrue(all(f'(owned by {SHOP})' in p for p in unstable), unstable)


if __name__ == '__main__':
    unittest.main()
