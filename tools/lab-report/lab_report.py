#!/usr/bin/env python3
"""The race lab's report: one self-contained HTML page from zel-lab's races.jsonl.

    lab_report.py races.jsonl --out report.html [--summary summary.json]

Plots per level (race time, win rate and ranks, gems paid, end zones, pieces met, unfinished
races) embedded as PNG, and a table of the figures the game is tuned against. The same figures
go to the summary file as JSON.
"""
import argparse
import base64
import html
import io
import json
import statistics
import sys

PIECES = ['spring', 'booster', 'waterPipe', 'massModifier', 'ignoreInput', 'obstacle', 'effector']
PIECE_LABELS = {'spring': 'spring', 'booster': 'booster', 'waterPipe': 'water pipe',
                'massModifier': 'mass modifier', 'ignoreInput': 'ignore-input zone',
                'obstacle': 'obstacle', 'effector': 'effector'}
# Races that did not end by themselves: the game would run them to its time cap.
UNFINISHED = ('cap', 'stall', 'lost')
# The target figures (the race plays right when every row is met).
TOP_ZONE_TARGET = 0.10
ZONE_SHARE_TARGET = 0.5
COVERAGE_TARGET = 1 / 3
LAST_STOP_TARGET = 15.0
COVERAGE_FROM_LEVEL = 10


def load(path):
    records = []
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                records.append(json.loads(line))
            except json.JSONDecodeError as e:
                raise SystemExit(f'{path}:{n}: not a JSON record: {e}')
    return records


def by_level(records):
    levels = {}
    for r in records:
        levels.setdefault(r['level'], []).append(r)
    return dict(sorted(levels.items()))


def share(part, whole):
    return part / whole if whole else 0.0


def level_bands(levels):
    """Bands of ten levels (1-10, 11-20, ...) over the levels played."""
    bands = {}
    for level in levels:
        lo = (level - 1) // 10 * 10 + 1
        bands.setdefault((lo, lo + 9), []).append(level)
    return bands


def zone_landings(records, jackpot):
    """Counts of landings per zone index, over every runner, in races of one end section."""
    counts = {}
    scores = None
    for r in records:
        if r['jackpot'] != jackpot:
            continue
        scores = scores or r['zones']
        for runner in r['runners']:
            if runner['zone'] >= 0:
                counts[runner['zone']] = counts.get(runner['zone'], 0) + 1
    return counts, scores or []


def summarize(records):
    """The target figures, as plain numbers."""
    levels = by_level(records)
    runners = [x for r in records for x in r['runners']]
    bots = [x for x in runners if x['bot']]
    reached = [x for x in runners if x['reachedEnd']]
    missed = [x for x in reached if not x['crossed']]
    finished = [r for r in records if r['endedBy'] == 'finish']

    zones = {}
    for jackpot, name in ((False, 'end'), (True, 'jackpot')):
        counts, scores = zone_landings(records, jackpot)
        total = sum(counts.values())
        top = max(counts.items(), key=lambda kv: kv[1]) if counts else (-1, 0)
        zones[name] = {'landings': total, 'maxShare': share(top[1], total),
                       'maxZone': top[0],
                       'maxZoneScore': scores[top[0]] if 0 <= top[0] < len(scores) else None}

    jackpots = [r for r in finished if r['jackpot'] and r['zones']]
    top_hits = 0
    for r in jackpots:
        best = max(range(len(r['zones'])), key=lambda i: r['zones'][i])
        if r['runners'] and r['runners'][0]['zone'] == best:
            top_hits += 1

    late = {lv: rs for lv, rs in levels.items() if lv >= COVERAGE_FROM_LEVEL}
    coverage = {}
    for piece in PIECES:
        met = sum(1 for rs in late.values()
                  if any(r['runners'] and r['runners'][0]['touched'][piece] > 0 for r in rs))
        coverage[piece] = share(met, len(late))
    bare = [lv for lv, rs in levels.items()
            if lv >= 2 and all(sum(r['laid'][p] for p in PIECES) == 0 for r in rs)]

    after = [r['lastStopAfterPlayer'] for r in finished if r['lastStopAfterPlayer'] is not None]
    not_stopped = sum(1 for r in finished if r['lastStopAfterPlayer'] is None)
    canopies = sorted(x['longestCanopy'] for x in bots)

    bands = {}
    for (lo, hi), lvs in level_bands(levels).items():
        rs = [r for lv in lvs for r in levels[lv]]
        bands[f'{lo}-{hi}'] = share(sum(1 for r in rs if r['rank'] == 1 and r['endedBy'] == 'finish'),
                                    len(rs))

    pipes_passed = sum(r['runners'][0]['passed']['waterPipe'] for r in records if r['runners'])
    pipes_ridden = sum(r['runners'][0]['touched']['waterPipe'] for r in records if r['runners'])
    return {
        'races': len(records),
        'levels': [min(levels), max(levels)] if levels else [],
        'unfinished': sum(1 for r in records if r['endedBy'] in UNFINISHED),
        'unfinishedBy': {e: sum(1 for r in records if r['endedBy'] == e) for e in UNFINISHED},
        'reachedEnd': len(reached),
        'missedLines': len(missed),
        'crossingShare': share(len(reached) - len(missed), len(reached)),
        'gaugeMissing': sum(1 for x in runners if x['gaugeMissing']),
        'zones': zones,
        'jackpotRaces': len(jackpots),
        'topJackpotRate': share(top_hits, len(jackpots)),
        'pieceCoverage': coverage,
        'levelsWithoutPieces': bare,
        'pipeCatchRate': share(pipes_ridden, pipes_passed),
        'botsLongestCanopy': canopies[-1] if canopies else 0,
        'botsCanopyP95': canopies[int(0.95 * (len(canopies) - 1))] if canopies else 0,
        'lastStopAfterPlayer': {
            'median': statistics.median(after) if after else None,
            'max': max(after) if after else None,
            'within15': share(sum(1 for a in after if a <= LAST_STOP_TARGET), len(finished)),
            'notStopped': not_stopped,
        },
        'winRateByBand': bands,
        'winRate': share(sum(1 for r in finished if r['rank'] == 1), len(records)),
    }


# ------------------------------------------------------------------------------------ plots

def figure_png(fig):
    buf = io.BytesIO()
    fig.savefig(buf, format='png', dpi=80, bbox_inches='tight')
    return base64.b64encode(buf.getvalue()).decode('ascii')


def plots(records):
    import matplotlib
    matplotlib.use('Agg')
    import matplotlib.pyplot as plt

    levels = by_level(records)
    xs = list(levels)
    out = []

    def new(title, ylabel):
        fig, ax = plt.subplots(figsize=(10, 3.2))
        ax.set_title(title)
        ax.set_xlabel('level')
        ax.set_ylabel(ylabel)
        ax.grid(alpha=0.3)
        return fig, ax

    def done(fig, ax, name, caption, legend=True):
        if legend and ax.get_legend_handles_labels()[0]:
            # Beside the plot, so that it hides no bar.
            ax.legend(fontsize=8, loc='upper left', bbox_to_anchor=(1.01, 1.0))
        out.append((name, caption, figure_png(fig)))
        plt.close(fig)

    # Race time.
    fig, ax = new('Race time (player\'s finish, game seconds)', 'seconds')
    means, lows, highs = [], [], []
    for lv in xs:
        t = [r['raceSeconds'] for r in levels[lv] if r['raceSeconds'] is not None]
        means.append(statistics.mean(t) if t else float('nan'))
        lows.append(min(t) if t else float('nan'))
        highs.append(max(t) if t else float('nan'))
    ax.fill_between(xs, lows, highs, alpha=0.25, label='min-max')
    ax.plot(xs, means, label='mean')
    done(fig, ax, 'race-time', 'The player\'s finish, from the start signal.')

    # Win rate and ranks.
    fig, ax = new('Player\'s final rank', 'share of races')
    bottom = [0.0] * len(xs)
    colours = ['#2e7d32', '#9ccc65', '#ffb74d', '#e57373', '#616161']
    for rank, colour in zip([1, 2, 3, 4, 0], colours):
        ys = [share(sum(1 for r in levels[lv]
                        if (r['rank'] == rank and r['endedBy'] == 'finish')
                        or (rank == 0 and r['endedBy'] != 'finish')), len(levels[lv]))
              for lv in xs]
        ax.bar(xs, ys, bottom=bottom, color=colour, width=0.9,
               label=f'rank {rank}' if rank else 'unfinished')
        bottom = [b + y for b, y in zip(bottom, ys)]
    # The difficulty curve: the win rate over bands of ten levels.
    bx, by = [], []
    for (lo, hi), lvs in level_bands(levels).items():
        rs = [r for lv in lvs for r in levels[lv]]
        rate = share(sum(1 for r in rs if r['rank'] == 1 and r['endedBy'] == 'finish'), len(rs))
        bx += [min(lvs) - 0.5, max(lvs) + 0.5]
        by += [rate, rate]
    ax.plot(bx, by, color='black', lw=2, label='win rate, 10 levels')
    ax.set_ylim(0, 1)
    done(fig, ax, 'ranks', 'Rank 1 (green) is the win rate: the difficulty curve.')

    # Gems paid.
    fig, ax = new('Gems paid per race (mean)', 'gems')
    parts = [('rankPrize', 'rank prize', '#5c6bc0'), ('grabbedGems', 'picked', '#26a69a'),
             ('grabGemsEndLevel', 'end zone', '#ffa726')]
    bottom = [0.0] * len(xs)
    for key, label, colour in parts:
        ys = [statistics.mean(r[key] for r in levels[lv]) for lv in xs]
        ax.bar(xs, ys, bottom=bottom, color=colour, width=0.9, label=label)
        bottom = [b + y for b, y in zip(bottom, ys)]
    done(fig, ax, 'gems', 'What the win screen pays before any ad multiplier.')

    # End zones.
    fig, axes = plt.subplots(1, 2, figsize=(10, 3.2))
    for ax, jackpot, title in ((axes[0], False, 'End section'), (axes[1], True, 'Jackpot end section')):
        counts, scores = zone_landings(records, jackpot)
        player = {}
        for r in records:
            if r['jackpot'] == jackpot and r['runners'] and r['runners'][0]['zone'] >= 0:
                z = r['runners'][0]['zone']
                player[z] = player.get(z, 0) + 1
        idx = list(range(len(scores)))
        ax.bar([i - 0.2 for i in idx], [counts.get(i, 0) for i in idx], width=0.4, label='all runners')
        ax.bar([i + 0.2 for i in idx], [player.get(i, 0) for i in idx], width=0.4, label='player')
        ax.set_xticks(idx)
        ax.set_xticklabels([str(s) for s in scores])
        ax.set_xlabel('zone (gems), nearest the line first')
        ax.set_ylabel('landings')
        ax.set_title(title)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    out.append(('zones', 'Where runners land behind the finish line.', figure_png(fig)))
    plt.close(fig)

    # Pieces met.
    import numpy as np
    grid = np.zeros((len(PIECES), len(xs)))
    for j, lv in enumerate(xs):
        for i, piece in enumerate(PIECES):
            grid[i, j] = share(sum(1 for r in levels[lv]
                                   if r['runners'] and r['runners'][0]['touched'][piece] > 0),
                               len(levels[lv]))
    fig, ax = plt.subplots(figsize=(10, 2.8))
    im = ax.imshow(grid, aspect='auto', cmap='viridis', vmin=0, vmax=1,
                   extent=(xs[0] - 0.5, xs[-1] + 0.5, len(PIECES) - 0.5, -0.5))
    ax.set_yticks(range(len(PIECES)))
    ax.set_yticklabels([PIECE_LABELS[p] for p in PIECES])
    ax.set_xlabel('level')
    ax.set_title('Pieces the player met (share of the level\'s races)')
    fig.colorbar(im, ax=ax, fraction=0.03)
    out.append(('pieces', 'A water pipe counts when it caught the player.', figure_png(fig)))
    plt.close(fig)

    # Unfinished races and missed lines.
    fig, ax = new('Races that did not end by themselves; finish lines missed', 'count')
    bottom = [0] * len(xs)
    for ending, colour in (('cap', '#c62828'), ('stall', '#6a1b9a'), ('lost', '#ef6c00')):
        ys = [sum(1 for r in levels[lv] if r['endedBy'] == ending) for lv in xs]
        ax.bar(xs, ys, bottom=bottom, color=colour, width=0.9, label=f'ended: {ending}')
        bottom = [b + y for b, y in zip(bottom, ys)]
    missed = [sum(1 for r in levels[lv] for x in r['runners'] if x['missedLine']) for lv in xs]
    ax.plot(xs, missed, color='black', marker='.', lw=1, label='runners past the end, line missed')
    ax.set_ylim(0, max([1] + bottom + missed) * 1.1)
    done(fig, ax, 'unfinished', 'Cap: the game-time cap; stall: no headway; lost: off the track.')
    return out


# ------------------------------------------------------------------------------------- page

def pct(x):
    return f'{100 * x:.0f} %'


def rows(s):
    """(figure, measured, target, met) rows of the summary table."""
    r = []
    r.append(('Races that did not end by themselves (cap, stall, lost)',
              f"{s['unfinished']} of {s['races']}", '0', s['unfinished'] == 0))
    r.append(('Runners past the end that missed the finish line',
              f"{s['missedLines']} of {s['reachedEnd']} ({pct(1 - s['crossingShare'])})", '0',
              s['missedLines'] == 0))
    r.append(('Runners whose HUD never showed their combo gauge', str(s['gaugeMissing']), '0',
              s['gaugeMissing'] == 0))
    for name, label in (('end', 'end section'), ('jackpot', 'jackpot end section')):
        z = s['zones'][name]
        r.append((f'Largest share of one zone, {label}',
                  f"{pct(z['maxShare'])} (zone {z['maxZoneScore']}, {z['landings']} landings)",
                  f'at most {pct(ZONE_SHARE_TARGET)}', z['maxShare'] <= ZONE_SHARE_TARGET))
    r.append(('Jackpot races won in the top zone (player)',
              f"{pct(s['topJackpotRate'])} of {s['jackpotRaces']}",
              f'about {pct(TOP_ZONE_TARGET)} or less', s['topJackpotRate'] <= TOP_ZONE_TARGET + 0.02))
    for piece in PIECES:
        c = s['pieceCoverage'][piece]
        label = PIECE_LABELS[piece]
        article = 'an' if label[0] in 'aeiou' else 'a'
        r.append((f'Levels from {COVERAGE_FROM_LEVEL} where the player met {article} {label}',
                  pct(c), f'at least {pct(COVERAGE_TARGET)}', c >= COVERAGE_TARGET))
    bare = s['levelsWithoutPieces']
    r.append(('Levels from 2 with no track piece laid', str(len(bare)) + (
        f" ({', '.join(map(str, bare[:12]))}{'...' if len(bare) > 12 else ''})" if bare else ''),
              '0', not bare))
    r.append(('Water pipes that caught the player, of those passed', pct(s['pipeCatchRate']),
              'most', s['pipeCatchRate'] >= 0.5))
    r.append(('Bots\' longest time under a canopy',
              f"{s['botsLongestCanopy']:.1f} s (95 %: {s['botsCanopyP95']:.1f} s)",
              'a few seconds', s['botsLongestCanopy'] <= 6))
    ls = s['lastStopAfterPlayer']
    med = '-' if ls['median'] is None else f"{ls['median']:.1f} s"
    mx = '-' if ls['max'] is None else f"{ls['max']:.1f} s"
    r.append(('Last runner\'s stop after the player\'s finish',
              f"median {med}, max {mx}; within 15 s in {pct(ls['within15'])}; "
              f"{ls['notStopped']} races with a runner not stopped when the watch ended",
              'within about 15 s', ls['within15'] >= 0.95))
    bands = ', '.join(f'{k}: {pct(v)}' for k, v in s['winRateByBand'].items())
    vals = list(s['winRateByBand'].values())
    falling = len(vals) >= 2 and vals[0] > 0.5 and vals[-1] < vals[0]
    r.append(('Win rate by level band', bands, 'most early levels, fewer later', falling))
    return r


def page(records, s, figures):
    out = io.StringIO()
    w = out.write
    w('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Race lab</title><style>'
      'body{font-family:sans-serif;margin:24px;max-width:1100px;color:#222}'
      'table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid #ccc;padding:4px 8px;'
      'text-align:left;font-size:14px}th{background:#f0f0f0}.ok{color:#2e7d32}.no{color:#c62828;'
      'font-weight:bold}img{max-width:100%}figure{margin:18px 0}figcaption{color:#555;'
      'font-size:13px}</style></head><body>')
    lv = s['levels']
    seeds = sorted({r['seed'] for r in records})
    w(f'<h1>Race lab</h1><p>{s["races"]} races: levels {lv[0]}-{lv[1]} x {len(seeds)} seeds, '
      f'the autopilot as the player against the bots. Win rate {pct(s["winRate"])}.</p>'
      if lv else '<h1>Race lab</h1><p>No races.</p>')
    w('<h2>Targets</h2><table><tr><th>figure</th><th>measured</th><th>target</th><th></th></tr>')
    for name, measured, target, met in rows(s):
        mark = '<td class="ok">met</td>' if met else '<td class="no">not met</td>'
        w(f'<tr><td>{html.escape(name)}</td><td>{html.escape(measured)}</td>'
          f'<td>{html.escape(target)}</td>{mark}</tr>')
    w('</table>')
    w('<h2>Per level</h2>')
    for name, caption, png in figures:
        w(f'<figure id="{name}"><img alt="{html.escape(name)}" src="data:image/png;base64,{png}">'
          f'<figcaption>{html.escape(caption)}</figcaption></figure>')
    w('</body></html>\n')
    return out.getvalue()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('records', help='races.jsonl written by zel-lab')
    ap.add_argument('--out', required=True, help='the HTML page to write')
    ap.add_argument('--summary', help='also write the target figures as JSON here')
    ap.add_argument('--png', help='also write the rank plot as a PNG here (for the README)')
    args = ap.parse_args(argv)
    records = load(args.records)
    if not records:
        raise SystemExit(f'{args.records}: no races')
    s = summarize(records)
    try:
        figures = plots(records)
    except ImportError as e:
        raise SystemExit(f'matplotlib is needed for the plots ({e}): apt-get install python3-matplotlib')
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(page(records, s, figures))
    if args.summary:
        with open(args.summary, 'w', encoding='utf-8') as f:
            json.dump(s, f, indent=1, sort_keys=True)
            f.write('\n')
    if args.png:
        for name, _, png in figures:
            if name == 'ranks':
                with open(args.png, 'wb') as f:
                    f.write(base64.b64decode(png))
    return 0


if __name__ == '__main__':
    sys.exit(main())
