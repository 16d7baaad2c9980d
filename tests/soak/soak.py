#!/usr/bin/env python3
"""Monkey soak: plays one leg of seeded random input (monkey.py) from one scene, headless, and
fails when the game crashes or trips a sanitizer (exit status), stops making progress (the leg
must end within a wall-clock budget), ends early, writes a broken dump, or holds more and more:
the `stats` counts and the dumped tree, sampled every ten simulated seconds, must level off within
each scene, visit after visit (the highest sample of the later samples at most 1.5 x the highest of
the earlier ones plus an allowance; see PER_SCENE), and next to no node may live outside the running
scene.

    soak.py --game build/asan/mellowtusk --scene Lvel_screen --minutes 10 --seed 1
    soak.py --self-test        # the growth check against samples made up to show each case

A failing leg keeps its folder (script, log, dumps, stderr) and prints the line that replays it.
MT_SOAK_SEED overrides --seed (a number, or "random" to draw one and print it).
"""
import argparse
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import monkey  # noqa: E402

# What must level off, with an allowance on top of 1.5 x for the wander of small counts. Every
# count is compared among the samples of one scene only, since a stage holds ten times the nodes
# of the title and keeps more of everything besides; a scene first visited late in a leg is thus
# never measured against the scenes before it. Among the counts:
#   orphans  live nodes outside the running scene's tree (leaked, or kept by the game on purpose)
#   other    references that are neither nodes, actions nor textures (frames, touches, ...)
#   loose    textures outside the texture cache (labels, render targets, embedded images)
# The caches themselves are keyed by asset name, so the pack bounds them; they are reported only.
PER_SCENE = {"nodes": 10, "tree": 10, "actions": 24, "timers": 6, "loose": 6, "particles": 400, "bridge": 2,
             "voices": 8, "orphans": 8, "other": 40}
# A leak that happens once early looks level afterwards; live nodes outside the running scene
# are capped outright too, over the whole leg. Raise it when a game class keeps nodes across
# scenes on purpose.
ORPHANS_MAX = 40
GROWTH = 1.5
MIN_SAMPLES = 6  # in a group, for its halves to mean something
STATS = re.compile(r"^(\d+\.\d+) stats (.*)$")


def count_nodes(node):
    if not isinstance(node, dict):
        return 0
    return 1 + sum(count_nodes(c) for c in node.get("children", []))


def sanitizer_env():
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    for k in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
        env.pop(k, None)
    return env


def growth(earlier, later, metrics, where):
    """Problems where a count of the later samples exceeds 1.5 x its peak among the earlier ones
    plus the allowance."""
    problems = []
    if not earlier or not later:
        return problems
    for metric, allowance in sorted(metrics.items()):
        a = max(v.get(metric, 0) for v in earlier)
        b = max(v.get(metric, 0) for v in later)
        limit = GROWTH * a + allowance
        if b > limit:
            series = " ".join(str(v.get(metric, 0)) for v in earlier + later)
            problems.append("%s keeps growing %s: %s (later up to %d, limit %.0f)" % (metric, where, series, b, limit))
    return problems


def visits(samples):
    """{scene: [visit, ...]}, each visit the samples of one stay in the scene, in time order. A
    sample taken while no scene settled (a transition) ends the stay."""
    out, scene_of_run = {}, None
    for scene, values in samples:
        if scene is None:
            scene_of_run = None
            continue
        if scene != scene_of_run:
            out.setdefault(scene, []).append([])
            scene_of_run = scene
        out[scene][-1].append(values)
    return out


def check_growth(samples):
    """Problems with the samples [(scene, {metric: value})], in time order.

    Each scene is judged on its own visits. A long stay must level off within itself (its halves),
    and the visits must level off one after another: the later visits, holding the second half of
    the scene's samples, against the earlier ones, which hold at least the first half (so a short
    first visit alone is never the measure of a long one)."""
    settled = [v for scene, v in samples if scene]
    problems = []
    worst = max((v.get("orphans", 0) for v in settled), default=0)
    if worst > ORPHANS_MAX:
        series = " ".join(str(v.get("orphans", 0)) for v in settled)
        problems.append("%d nodes live outside the running scene (at most %d): %s" % (worst, ORPHANS_MAX, series))
    for scene, stays in sorted(visits(samples).items()):
        for i, stay in enumerate(stays):
            if len(stay) >= MIN_SAMPLES:
                half = len(stay) // 2
                problems += growth(stay[:half], stay[half:], PER_SCENE, "in %s, visit %d" % (scene, i + 1))
        total = sum(len(stay) for stay in stays)
        if len(stays) < 2 or total < MIN_SAMPLES:
            continue
        earlier, taken, split = [], 0, len(stays)
        for i, stay in enumerate(stays):
            earlier += stay
            taken += len(stay)
            if 2 * taken >= total:
                split = i + 1
                break
        later = [v for stay in stays[split:] for v in stay]
        problems += growth(earlier, later, PER_SCENE, "in %s, visits %d-%d after 1-%d" % (
            scene, split + 1, len(stays), split))
    return problems


def self_test():
    """The growth check on made-up legs: what must pass, what must fail."""
    def flat(scene, n, **values):
        return [(scene, dict(values)) for _ in range(n)]

    def rising(scene, n, metric, start, step):
        return [(scene, {metric: start + i * step}) for i in range(n)]

    transition = [(None, {})]
    cases = [
        ("a scene first visited late holds more than the ones before",
         flat("HelloWorld", 30, nodes=40, other=100, orphans=2) + transition +
         flat("Playarea1", 30, nodes=400, other=400, orphans=12), False),
        ("a short first visit, then a long level one",
         flat("Playarea1", 1, nodes=20) + transition + flat("HelloWorld", 5, nodes=40) + transition +
         flat("Playarea1", 30, nodes=400), False),
        ("level visits back and forth",
         (flat("Playarea1", 5, nodes=400, other=300) + transition + flat("Lvel_screen", 5, nodes=60) + transition) * 6,
         False),
        ("a leak per visit", sum(([("Playarea1", {"nodes": 400 + 100 * k})] * 5 + transition +
                                  flat("Lvel_screen", 5, nodes=60) + transition for k in range(8)), []), True),
        ("a leak within one long stay", rising("Playarea1", 60, "actions", 10, 2), True),
        ("orphans beyond the cap", flat("HelloWorld", 10, orphans=ORPHANS_MAX + 1), True),
    ]
    failed = 0
    for name, samples, should_fail in cases:
        problems = check_growth(samples)
        if bool(problems) != should_fail:
            failed += 1
            print("self-test FAIL: %s: %s" % (name, problems or "no problem found"))
    print("self-test: %d of %d cases as expected" % (len(cases) - failed, len(cases)))
    return failed == 0


def read_log(path):
    """(stats samples [(time, scene, {metric: value})], scenes in order of first entry). The scene
    of a sample is the running one; None while a transition runs, and in the frame before a scene
    change, when the scene that replaces the running one is built but not yet entered."""
    samples, scenes, changes, current = [], [], [], None
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.rstrip("\n")
            m = STATS.match(line)
            if m:
                values = {k: int(v) for k, v in (kv.split("=", 1) for kv in m.group(2).split())}
                values["loose"] = values.get("textures", 0) - values.get("cache", 0)
                samples.append([float(m.group(1)), current, values])
                continue
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in ("scene", "transition"):
                changes.append(float(parts[0]))
                if parts[1] == "scene":
                    current = parts[2]
                    if current not in scenes:
                        scenes.append(current)
                else:
                    current = None
    frame = 1 / 60
    for sample in samples:
        if any(0 < c - sample[0] < 1.5 * frame for c in changes):
            sample[1] = None
    return [tuple(s) for s in samples], scenes


def run_leg(game, scene, minutes, seed, leg_seed, work, budget, extra_args):
    """(problems, one-line summary) of one leg."""
    script, counts = monkey.leg_script(scene, leg_seed, minutes)
    with open(os.path.join(work, "leg.script"), "w", encoding="utf-8") as f:
        f.write(script)
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    cmd = [game, "--headless", "--script", "leg.script", "--log", "events.log", "--data", data,
           "--seed", str(leg_seed), "--host-back", "ignore", *extra_args]
    problems = []
    start = time.monotonic()
    with open(os.path.join(work, "stderr.txt"), "wb") as err:
        try:
            status = subprocess.run(cmd, cwd=work, env=sanitizer_env(), stdout=subprocess.DEVNULL, stderr=err,
                                    timeout=budget).returncode
        except subprocess.TimeoutExpired:
            status = None
            problems.append("no end after %d s of wall-clock time: the frame loop is stuck" % budget)
    wall = time.monotonic() - start
    # The leg is this process's only child, so the children's peak is the game's.
    rss_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    if status is not None and status != 0:
        what = "killed by signal %d" % -status if status < 0 else "exit status %d" % status
        problems.append("the game failed (%s); see stderr.txt" % what)
    with open(os.path.join(work, "stderr.txt"), encoding="utf-8", errors="replace") as f:
        err_text = f.read()
    if re.search(r"runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)", err_text):
        problems.append("a sanitizer reported; see stderr.txt")

    samples, scenes = [], []
    log_path = os.path.join(work, "events.log")
    if os.path.exists(log_path):
        samples, scenes = read_log(log_path)
    expected = 1 + int(round(minutes * 6)) + 1  # the start, every 10 s, and the settled end
    if status == 0 and len(samples) != expected:
        last = samples[-1][0] if samples else 0
        problems.append("the leg ended early: %d of %d samples, the last at %.1f s (did the host finish the "
                        "app or the director end?)" % (len(samples), expected, last))
    for i, (_, _, values) in enumerate(samples):
        name = "sample-%d.json" % i
        try:
            with open(os.path.join(work, name), encoding="utf-8") as f:
                values["tree"] = count_nodes(json.load(f).get("root"))
        except (OSError, ValueError) as e:
            problems.append("dump %s unreadable: %s" % (name, e))
            continue
        values["orphans"] = values.get("nodes", 0) - values["tree"]
        values["other"] = values.get("refs", 0) - values.get("nodes", 0) - values.get("textures", 0) - \
            values.get("actions", 0)
    problems += check_growth([(scene, v) for _, scene, v in samples])

    keys = sorted(samples[0][2]) if samples else []
    peak = " ".join("%s=%d" % (k, max(v.get(k, 0) for _, _, v in samples)) for k in keys)
    events = ", ".join("%s %d" % kv for kv in sorted(counts.items()))
    summary = "soak %s, seed %d: %g simulated minutes, %d events (%s), %.1f s wall, %.0f MB resident at most; " \
              "scenes %s; peak %s" % (scene, seed, minutes, sum(counts.values()), events, wall, rss_mb,
                                      " ".join(scenes) or "-", peak or "-")
    return problems, summary


def main():
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(0 if self_test() else 1)
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", required=True, help="the game binary (the sanitizer build)")
    ap.add_argument("--scene", required=True, help="the scene of scenes.txt the leg starts from")
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--budget", type=int, default=240, help="wall-clock seconds the leg may take")
    ap.add_argument("--work", help="folder for the leg's files, emptied first and kept (default: a fresh "
                    "temporary one, removed unless the leg fails)")
    ap.add_argument("game_args", nargs="*", help="more options for the game, after --")
    a = ap.parse_args()

    seed = a.seed
    env_seed = os.environ.get("MT_SOAK_SEED", "")
    if env_seed == "random":
        seed = int.from_bytes(os.urandom(4), "little")
    elif env_seed:
        seed = int(env_seed)
    # Each scene's leg gets its own stream, so legs differ while the seed stays one number.
    leg_seed = (seed * 1000003 + sum(map(ord, a.scene))) % (2 ** 31)

    if a.work:  # a folder of the leg's own: what an earlier leg left there would mislead
        shutil.rmtree(a.work, ignore_errors=True)
        os.makedirs(a.work)
    work = a.work or tempfile.mkdtemp(prefix="mt-soak-%s-" % a.scene)
    problems, summary = run_leg(os.path.abspath(a.game), a.scene, a.minutes, seed, leg_seed, work, a.budget,
                                a.game_args)
    print(summary)
    if problems:
        for p in problems:
            print("FAIL: " + p)
        print("leg kept in %s" % work)
        print("replay: MT_SOAK_SEED=%d %s %s --game %s --scene %s --minutes %g%s" % (
            seed, sys.executable, os.path.abspath(__file__), os.path.abspath(a.game), a.scene, a.minutes,
            "" if not a.game_args else " -- " + " ".join(a.game_args)))
        sys.exit(1)
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
