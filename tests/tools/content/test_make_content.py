"""The content check finds each kind of stale content and names the generator that owns it."""

import importlib.machinery
import importlib.util
import json
import os
import tempfile
import unittest

PATH = os.environ.get('ZEL_MAKE_CONTENT', os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'make_content'))
loader = importlib.machinery.SourceFileLoader('make_content', PATH)
make_content = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(make_content)

FLOW = 'tools/flow-content/make_main_screen.py'
RACE = 'tools/content/make_race_content.py'
LAND = 'tools/land-content/make_land_content.py'


class CheckReports(unittest.TestCase):
    def test_tampered_copy(self):
        with tempfile.TemporaryDirectory() as source:
            make_content.copy_tree(source)

            def edit(rel, change):
                path = os.path.join(source, rel)
                with open(path, encoding='utf-8') as f:
                    data = f.read()
                with open(path, 'w', encoding='utf-8') as f:
                    f.write(change(data))

            edit('assets/States/State_Main.prefab.json', lambda s: s.replace('}', ' }', 1))
            # Written by one generator and patched by another: both are named.
            edit('assets/Configs/Factory.json', lambda s: s + '\n')
            os.remove(os.path.join(source, 'assets/States/Popup_InventoryReward.prefab.json'))
            manifest = json.loads(open(os.path.join(source, make_content.MANIFEST)).read())
            flow = next(t for t in manifest['tools'] if t['tool'] == FLOW)
            flow['files'].append('assets/Configs/Core.json')
            edit(make_content.MANIFEST, lambda _: json.dumps(manifest))

            problems, _ = make_content.check(source)

        self.assertCountEqual(problems, [
            f'differs: assets/States/State_Main.prefab.json (owned by {FLOW})',
            f'differs: assets/Configs/Factory.json (owned by {RACE}, {LAND})',
            'not committed: assets/States/Popup_InventoryReward.prefab.json '
            '(written by tools/inventory-content/make_inventory_popup.py)',
            f'manifest says {FLOW} owns assets/Configs/Core.json, but it did not write it',
        ])


if __name__ == '__main__':
    unittest.main()
