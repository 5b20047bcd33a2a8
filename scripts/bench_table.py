#!/usr/bin/env python3
"""Reads the JSON files the benchmarks wrote (one per benchmark program, in the folder given)
and prints one table: what, target, measured, pass or short. Exit status 1 when a row is short
or a benchmark's figures are missing."""
import json
import re
import sys
from pathlib import Path


def load(folder):
    runs = {}
    for path in sorted(Path(folder).glob("*.json")):
        try:
            data = json.loads(path.read_text())
        except (OSError, json.JSONDecodeError) as e:
            print(f"bench: {path}: not readable as JSON ({e})", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                runs[b["name"]] = b
    return runs


def find(runs, pattern):
    rx = re.compile(pattern)
    return [b for name, b in runs.items() if rx.fullmatch(name)]


def one(runs, pattern):
    found = find(runs, pattern)
    return found[0] if found else None


def real_ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def ratio_row(what, target, b, counter, limit):
    if not b or counter not in b:
        return what, target, "missing", None
    value = b[counter]
    return what, target, f"{value:.2f}x", value <= limit


def rows(runs):
    out = []
    for n in (1000, 10000):
        out.append(ratio_row(f"engine frame, {n:,} objects with one Update hook, vs bare loop", "<= 1.3x",
                             one(runs, rf"FrameOfActiveObjects/{n}(/.*)?"), "x_bare", 1.3))
        out.append(ratio_row(f"engine frame, level-like scene ({n:,} live, 10x inactive), vs bare loop", "<= 1.3x",
                             one(runs, rf"FrameOfLevelLikeScene/{n}(/.*)?"), "x_bare", 1.3))
    out.append(ratio_row("physics step, truck with trailer, vs bare Bullet", "<= 1.3x", one(runs, r"RigStep(/.*)?"), "x_bare", 1.3))

    scenes = ["MainMenu", "LookBook", "ProvingGround", "Hill 1", "City 1"]
    for i, scene in enumerate(scenes):
        b = one(runs, rf"SceneFrame/scene:{i}/quality:1(/.*)?")
        what = f"frames per second, {scene}, quality 1, 1280x720"
        if not b or "fps" not in b:
            out.append((what, ">= 30 fps", "missing", None))
        else:
            out.append((what, ">= 30 fps", f"{b['fps']:.1f} fps (best block {b['best_fps']:.1f})", b["fps"] >= 30.0))
    for b in sorted(find(runs, r"RenderLevelFrame/mode:\d+(/.*)?"), key=lambda b: b["name"]):
        mode = {"1": "Offroad", "2": "Hill", "3": "City", "4": "Parking"}.get(re.search(r"mode:(\d+)", b["name"]).group(1), "?")
        out.append((f"frames per second, {mode} level (level benchmark), quality 1", ">= 30 fps", f"{b['fps']:.1f} fps", b["fps"] >= 30.0))

    for scene_arg, scene in ((0, "Loading"), (1, "MainMenu")):
        b = one(runs, rf"FirstFrame/scene:{scene_arg}(/.*)?")
        what = f"first frame after launch ({scene}), in a window"
        if not b or "game_ms" not in b:
            out.append((what, "<= 400 ms", "missing", None))
            out.append((what + ", vs bare SDL2 + GL", "<= 2x", "missing", None))
            continue
        out.append((what, "<= 400 ms", f"{b['game_ms']:.0f} ms (best {b['best_game_ms']:.0f})", b["game_ms"] <= 400.0))
        out.append(ratio_row(what + ", vs bare SDL2 + GL", "<= 2x", b, "x_bare", 2.0))

    for scene_arg, scene in ((0, "MainMenu"), (1, "GamePlay"), (2, "ProvingGround")):
        for seen, label in ((0, "first"), (1, "repeated")):
            out.append(ratio_row(f"scene load, {scene} ({label}), vs RapidJSON parse", "<= 3x",
                                 one(runs, rf"SceneLoad/scene:{scene_arg}/seen:{seen}(/.*)?"), "x_parse", 3.0))
    out.append(ratio_row("level scene load to first frame, vs JSON parse of it", "<= 3x",
                         one(runs, r"LoadGamePlayToFirstFrame(/.*)?"), "x_json_parse", 3.0))
    out.append(ratio_row("feed parse, 20 ads, vs bare pugixml", "<= 1.2x", one(runs, r"FeedRead/20(/.*)?"), "x_bare", 1.2))

    bare = one(runs, r"BareDetourCrowd(/.*)?")
    parked = one(runs, r"NavigationSystemFrame/driving_truck:0(/.*)?")
    driving = one(runs, r"NavigationSystemFrame/driving_truck:1(/.*)?")
    for what, target, limit, a, b in (("navigation, 30 walkers, vs bare Detour crowd", "<= 1.3x", 1.3, parked, bare),
                                      ("navigation, 30 walkers with a moving truck carved in, vs parked", "<= 1.5x", 1.5, driving, parked)):
        if a and b:
            value = real_ms(a) / real_ms(b)
            out.append((what, target, f"{value:.2f}x", value <= limit))
        else:
            out.append((what, target, "missing", None))

    # No target of their own: shown so that a change in them is seen.
    for what, a, b in (("preferences save, 200 keys, vs bare write-fsync-rename", r"PreferenceSave(/.*)?", r"BareWriteFsyncRename(/.*)?"),
                       ("1,000 tweens, vs plain structs", r"TweenSystemFrame/mixed:1(/.*)?", r"PlainStructs/mixed:1(/.*)?")):
        x, y = one(runs, a), one(runs, b)
        out.append((what, "(none)", f"{real_ms(x) / real_ms(y):.2f}x" if x and y else "missing", "info"))

    levels = find(runs, r"AutoplayLevel/.*")
    if levels:
        worst_median = max(levels, key=lambda b: b.get("median_ms", 1e9))
        worst_p99 = max(levels, key=lambda b: b.get("p99_ms", 1e9))
        slowest = min(levels, key=lambda b: b.get("x_realtime", 0))
        short_name = lambda b: b["name"].split("/")[1]
        out.append(("headless autoplay frame, worst level's median", "<= 1 ms",
                    f"{worst_median['median_ms']:.2f} ms ({short_name(worst_median)})", worst_median["median_ms"] <= 1.0))
        out.append(("headless autoplay frame, worst level's 99th percentile", "<= 2 ms",
                    f"{worst_p99['p99_ms']:.2f} ms ({short_name(worst_p99)})", worst_p99["p99_ms"] <= 2.0))
        out.append(("autoplayed level, times faster than real time (slowest)", ">= 100x",
                    f"{slowest['x_realtime']:.0f}x ({short_name(slowest)})", slowest["x_realtime"] >= 100.0))
        done = sum(1 for b in levels if b.get("completed"))
        out.append(("autoplayed levels completed", f"{len(levels)} of {len(levels)}", f"{done}", done == len(levels)))
    else:
        out.append(("headless autoplay frame", "<= 1 ms median", "missing", None))
    return out


def main():
    if len(sys.argv) != 2:
        print("usage: bench_table.py FOLDER_OF_JSON", file=sys.stderr)
        return 2
    table = rows(load(sys.argv[1]))
    head = ("what", "target", "measured", "result")
    verdict = lambda ok: ok if isinstance(ok, str) else "pass" if ok else "short" if ok is False else "missing"
    cells = [(w, t, m, verdict(ok)) for w, t, m, ok in table]
    widths = [max(len(r[i]) for r in cells + [head]) for i in range(4)]
    line = lambda r: "| " + " | ".join(c.ljust(widths[i]) for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in cells:
        print(line(r))
    return 0 if all(r[3] in ("pass", "info") for r in cells) else 1


if __name__ == "__main__":
    sys.exit(main())
