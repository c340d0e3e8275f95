"""The race lab report's figures, on a few hand-made records."""
import importlib.util
import json
import os
import tempfile
import unittest

spec = importlib.util.spec_from_file_location('lab_report', os.environ['ZEL_LAB_REPORT'])
lab_report = importlib.util.module_from_spec(spec)
spec.loader.exec_module(lab_report)

PIECES = lab_report.PIECES


def runner(line, zone=-1, crossed=True, reached=True, touched=None, canopy=0.0, gauge=False):
    t = {p: 0 for p in PIECES}
    t.update(touched or {})
    return {'line': line, 'bot': line > 0, 'zone': zone, 'crossed': crossed, 'reachedEnd': reached,
            'missedLine': reached and not crossed, 'touched': t,
            'passed': {p: t[p] for p in PIECES}, 'longestCanopy': canopy, 'gaugeMissing': gauge}


def race(level, seed, runners, jackpot=False, ended='finish', rank=1, laid=None, after=5.0):
    zones = [10, 20, 30, 40, 60, 500 if jackpot else 100]
    l = {p: 0 for p in PIECES}
    l.update(laid or {})
    return {'level': level, 'seed': seed, 'jackpot': jackpot, 'zones': zones, 'endedBy': ended,
            'rank': rank, 'runners': runners, 'laid': l, 'raceSeconds': 30.0,
            'lastStopAfterPlayer': after, 'rankPrize': 40, 'grabbedGems': 5,
            'grabGemsEndLevel': 20}


def sample():
    return [
        # Level 1: a win; the player lands in zone 1, two bots in zone 0.
        race(1, 1, [runner(0, 1), runner(1, 0), runner(2, 0), runner(3, 2, canopy=2.5)]),
        # Level 1, a race that never ended: the player lost off the track.
        race(1, 2, [runner(0, crossed=False, reached=False), runner(1, 0)], ended='lost', rank=3,
             after=None),
        # Level 10, jackpot: the player in the top zone; a bot past the end missed the line.
        race(10, 1, [runner(0, 5, touched={'spring': 1}), runner(1, 5, crossed=False, canopy=9.0)],
             jackpot=True, rank=2, laid={'spring': 2}, after=20.0),
        # Level 11, jackpot: the player in zone 3; a runner whose HUD showed no gauge.
        race(11, 1, [runner(0, 3, gauge=True), runner(1, 3)], jackpot=True, laid={'booster': 1}),
    ]


class Figures(unittest.TestCase):
    def test_target_figures(self):
        s = lab_report.summarize(sample())
        self.assertEqual(s['races'], 4)
        self.assertEqual(s['unfinished'], 1)
        self.assertEqual(s['unfinishedBy'], {'cap': 0, 'stall': 0, 'lost': 1})
        self.assertEqual(s['reachedEnd'], 9)
        self.assertEqual(s['missedLines'], 1)
        self.assertEqual(s['gaugeMissing'], 1)
        # Normal end: zone 0 took 3 of 5 landings; jackpot: zone 5 and zone 3 took 2 of 4 each.
        self.assertAlmostEqual(s['zones']['end']['maxShare'], 3 / 5)
        self.assertEqual(s['zones']['end']['maxZoneScore'], 10)
        self.assertAlmostEqual(s['zones']['jackpot']['maxShare'], 2 / 4)
        # The player took the top jackpot zone in one of two finished jackpot races.
        self.assertEqual(s['jackpotRaces'], 2)
        self.assertAlmostEqual(s['topJackpotRate'], 0.5)
        # From level 10: two levels, a spring met in one of them.
        self.assertAlmostEqual(s['pieceCoverage']['spring'], 0.5)
        self.assertAlmostEqual(s['pieceCoverage']['booster'], 0.0)
        self.assertEqual(s['levelsWithoutPieces'], [])
        self.assertEqual(s['botsLongestCanopy'], 9.0)
        # Of three finished races, two had everyone stopped within 15 s.
        self.assertAlmostEqual(s['lastStopAfterPlayer']['within15'], 2 / 3)
        self.assertEqual(s['lastStopAfterPlayer']['max'], 20.0)
        # Wins: level 1 band 1 of 2 races; level 10 band: none; 11-20: one of one.
        self.assertEqual(s['winRateByBand'], {'1-10': 1 / 3, '11-20': 1.0})

    def test_levels_without_pieces_from_level_two(self):
        rs = [race(1, 1, [runner(0, 0)]), race(2, 1, [runner(0, 0)]),
              race(3, 1, [runner(0, 0)], laid={'obstacle': 1})]
        self.assertEqual(lab_report.summarize(rs)['levelsWithoutPieces'], [2])

    def test_page_and_summary_files(self):
        try:
            import matplotlib  # noqa: F401
        except ImportError:
            self.skipTest('no matplotlib')
        with tempfile.TemporaryDirectory() as d:
            records = os.path.join(d, 'races.jsonl')
            with open(records, 'w') as f:
                for r in sample():
                    f.write(json.dumps(r) + '\n')
            out, summary = os.path.join(d, 'report.html'), os.path.join(d, 'summary.json')
            self.assertEqual(lab_report.main([records, '--out', out, '--summary', summary]), 0)
            page = open(out).read()
            # Self-contained: every plot inline, nothing fetched.
            self.assertEqual(page.count('src="data:image/png;base64,'), 6)
            self.assertNotIn('http', page)
            self.assertIn('not met', page)
            with open(summary) as f:
                self.assertEqual(json.load(f)['unfinished'], 1)

    def test_a_bad_line_names_its_place(self):
        with tempfile.TemporaryDirectory() as d:
            records = os.path.join(d, 'races.jsonl')
            with open(records, 'w') as f:
                f.write(json.dumps(sample()[0]) + '\n{"level": \n')
            with self.assertRaises(SystemExit) as e:
                lab_report.load(records)
            self.assertIn('races.jsonl:2', str(e.exception))


if __name__ == '__main__':
    unittest.main()
