#!/usr/bin/env python3
"""Monkey soak: plays one leg of seeded random input (monkey.py) from one scene, headless, and
fails when the game crashes or trips a sanitizer (exit status), stops making progress (the leg
must end within a wall-clock budget), ends early, writes a broken dump, or holds more and more:
every `stats` count and the dumped tree must level off, the highest sample of the second half of
the leg at most 1.5 x the highest of the first half plus a small allowance.

    soak.py --game build/asan/mellowtusk --scene Lvel_screen --minutes 10 --seed 1

A failing leg keeps its folder (script, log, dumps, stderr) and prints the line that replays it.
MT_SOAK_SEED overrides --seed (a number, or "random" to draw one and print it).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import monkey  # noqa: E402

# Allowance on top of 1.5 x: small counts wander with the scene the monkey happens to be in.
ALLOWANCE = {
    "nodes": 60, "tree": 60, "actions": 30, "timers": 12, "textures": 24, "refs": 150,
    "particles": 600, "cache": 24, "bridge": 3, "voices": 8, "faces": 4,
}
GROWTH = 1.5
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


def check_growth(samples):
    """Problems with the samples [{metric: value}], one per simulated minute."""
    problems = []
    if len(samples) < 4:
        return problems
    half = len(samples) // 2
    first, second = samples[:half], samples[half:]
    for metric in sorted(samples[0]):
        a = max(s.get(metric, 0) for s in first)
        b = max(s.get(metric, 0) for s in second)
        limit = GROWTH * a + ALLOWANCE.get(metric, 10)
        if b > limit:
            series = " ".join(str(s.get(metric, 0)) for s in samples)
            problems.append("%s keeps growing: %s (second half up to %d, limit %.0f)" % (metric, series, b, limit))
    return problems


def run_leg(game, scene, minutes, seed, work, budget, extra_args):
    script, counts = monkey.leg_script(scene, seed, minutes)
    with open(os.path.join(work, "leg.script"), "w", encoding="utf-8") as f:
        f.write(script)
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    cmd = [game, "--headless", "--script", "leg.script", "--log", "events.log", "--data", data,
           "--seed", str(seed), "--host-back", "ignore", *extra_args]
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
    if status is not None and status != 0:
        what = "killed by signal %d" % -status if status < 0 else "exit status %d" % status
        problems.append("the game failed (%s); see stderr.txt" % what)
    with open(os.path.join(work, "stderr.txt"), encoding="utf-8", errors="replace") as f:
        err_text = f.read()
    if re.search(r"runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)", err_text):
        problems.append("a sanitizer reported; see stderr.txt")

    samples, times, scenes = [], [], []
    log_path = os.path.join(work, "events.log")
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = STATS.match(line.rstrip("\n"))
                if m:
                    times.append(float(m.group(1)))
                    samples.append({k: int(v) for k, v in (kv.split("=") for kv in m.group(2).split())})
                elif " scene " in line:
                    name = line.rstrip("\n").split(" ", 2)[2]
                    if name not in scenes:
                        scenes.append(name)
    expected = int(minutes) + 2  # the start, each minute, and the settled end
    if status == 0 and len(samples) != expected:
        last = times[-1] if times else 0
        problems.append("the leg ended early: %d of %d samples, the last at %.1f s (did the host finish the "
                        "app or the director end?)" % (len(samples), expected, last))
    for i in range(len(samples)):
        path = os.path.join(work, "minute-%d.json" % i)
        try:
            with open(path, encoding="utf-8") as f:
                samples[i]["tree"] = count_nodes(json.load(f).get("root"))
        except (OSError, ValueError) as e:
            problems.append("dump %s unreadable: %s" % (os.path.basename(path), e))
    problems += check_growth(samples)

    peak = {k: max(s.get(k, 0) for s in samples) for k in (samples[0] if samples else {})}
    events = sum(counts.values())
    summary = ("soak %s: %g simulated minutes, %d events (%s), %.1f s wall; scenes %s; peak %s" % (
        scene, minutes, events, ", ".join("%s %d" % kv for kv in sorted(counts.items())), wall,
        " ".join(scenes) or "-", " ".join("%s=%d" % kv for kv in sorted(peak.items())) or "-"))
    return problems, summary


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", required=True, help="the game binary (the sanitizer build)")
    ap.add_argument("--scene", required=True, help="the scene of scenes.txt the leg starts from")
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--budget", type=int, default=240, help="wall-clock seconds the leg may take")
    ap.add_argument("--work", help="folder for the leg's files (default: a fresh temporary one)")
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

    work = a.work or tempfile.mkdtemp(prefix="mt-soak-%s-" % a.scene)
    os.makedirs(work, exist_ok=True)
    problems, summary = run_leg(os.path.abspath(a.game), a.scene, a.minutes, leg_seed, work, a.budget,
                                a.game_args)
    print(summary.replace(":", ", seed %d:" % seed, 1))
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
