#!/usr/bin/env python3
"""A seeded monkey: writes a play-harness script of random input, as a child (and a host) would
give it. Taps, drags, swipes, multi-finger sets, stuck and cancelled fingers, back keys, host
messages (good and broken) and trips to the background, for a number of simulated minutes, with
a sample (`stats`, then `dump sample-K.json`) every ten simulated seconds, so that a runner can
look for growth.

The same seed always writes the same script (only Random.random() is used, whose sequence is
fixed across Python versions).

    monkey.py --seed 7 --minutes 10 --scene Lvel_screen > leg.script
"""
import argparse
import math
import os
import random
import sys

W, H = 320.0, 480.0
FPS = 60
HERE = os.path.dirname(os.path.abspath(__file__))
SCENES_FILE = os.path.join(HERE, "scenes.txt")

# What a host sends: the one message the game registers, and what a broken host might send.
HOST_MESSAGES = [
    (60, '{"calling_method_name":"ChangeLabelSelector","calling_method_params":""}'),
    (8, '{"calling_method_name":"showInterstitial","calling_method_params":{"id":3}}'),
    (6, '{"calling_method_name":42}'),
    (6, '{"calling_method_name":"ChangeLabelSelector"'),
    (5, "[]"),
    (5, "not json at all"),
    (5, '{"calling_method_name":"","calling_method_params":null}'),
    (5, '{"calling_method_name":"ChangeLabelSelector","calling_method_params":"' + "x" * 300 + '"}'),
]


CHARACTER_MARK = "#@character"
# The route whose end brings the asked character to the front.
TURNTABLE = "Lvel_screen"


def read_scenes(path=SCENES_FILE, character=1):
    """[(name, [command, ...])] in file order, with "@NAME" routes expanded, for character N
    (the "#@character N" turns join the end of the turntable's route)."""
    scenes, routes, turns = [], {}, {1: []}
    with open(path, encoding="utf-8") as f:
        lines = list(enumerate(f, 1))
    for number, raw in lines:
        line = raw.strip()
        if line.startswith(CHARACTER_MARK):
            n, _, rest = line[len(CHARACTER_MARK):].strip().partition(" ")
            if not n.isdigit():
                raise SystemExit("%s:%d: '%s' needs a character number" % (path, number, CHARACTER_MARK))
            turns[int(n)] = [p.strip() for p in rest.split(";") if p.strip()]
    if character not in turns:
        raise SystemExit("%s: no route for character %d" % (path, character))
    for number, raw in lines:
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        name, _, rest = line.replace("\t", " ").partition(" ")
        commands = []
        for part in rest.split(";"):
            part = part.strip()
            if not part:
                continue
            if part.startswith("@"):
                if part[1:] not in routes:
                    raise SystemExit("%s:%d: '%s' names no scene above it" % (path, number, part))
                commands += routes[part[1:]]
            else:
                commands.append(part)
        if name == TURNTABLE:
            commands += turns[character]
        routes[name] = commands
        scenes.append((name, commands))
    return scenes


def route_script(name, path=SCENES_FILE, character=1):
    """Harness lines that reach scene name with character N from launch and check that it is
    running."""
    for scene, commands in read_scenes(path, character):
        if scene == name:
            return [*commands, "expect-scene " + name]
    raise SystemExit("no scene '%s' in %s" % (name, path))


def frames_for(seconds):
    # As the harness counts: whole frames, rounded up, with a hair of slack.
    return max(0, math.ceil(seconds * FPS - 1e-6)) if seconds > 0 else 0


class Monkey:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lines = []
        self.frames = 0
        self.counts = {}
        self.down = set()  # fingers held down across lines (stuck fingers)

    # --- randomness, from Random.random() only ------------------------------------------
    def r(self):
        return self.rng.random()

    def uniform(self, a, b):
        return a + (b - a) * self.r()

    def below(self, n):
        return min(n - 1, int(self.r() * n))

    def pick(self, weighted):
        total = sum(w for w, _ in weighted)
        x = self.r() * total
        for w, v in weighted:
            x -= w
            if x < 0:
                return v
        return weighted[-1][1]

    def point(self):
        # Now and then just off the edge: real touches start at the bezel.
        if self.r() < 0.05:
            return self.uniform(-30, W + 30), self.uniform(-30, H + 30)
        return self.uniform(0, W), self.uniform(0, H)

    # --- output -------------------------------------------------------------------------
    def emit(self, line, frames=0):
        self.lines.append(line)
        self.frames += frames

    def count(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1

    @staticmethod
    def xy(p):
        return "%.2f %.2f" % p

    # --- events -------------------------------------------------------------------------
    def tap(self):
        self.emit("tap " + self.xy(self.point()), 2)

    def drag(self, fast=False):
        a = self.point()
        if fast:  # a swipe: mostly sideways, as on the turntable
            dx = self.uniform(60, 200) * (1 if self.r() < 0.5 else -1)
            b = (a[0] + dx, a[1] + self.uniform(-25, 25))
            s = self.uniform(0.05, 0.25)
        else:
            b = self.point()
            s = self.uniform(0.1, 1.5)
        f = max(1, frames_for(s))
        moves = "" if self.r() < 0.6 else " %d" % (1 + self.below(12))
        self.emit("drag %s %s %.3f%s" % (self.xy(a), self.xy(b), s, moves), 1 + f)

    def fingers(self):
        # Several fingers at once: down together, wander, then lift or cancel, not all at once.
        ids = []
        for _ in range(2 + self.below(4)):
            f = 1 + self.below(9)
            if f not in ids:
                ids.append(f)
        spots = {f: self.point() for f in ids}
        for f in ids:
            self.emit("down %d %s" % (f, self.xy(spots[f])))
        self.emit("frames 1", 1)
        for _ in range(1 + self.below(6)):
            for f in ids:
                x, y = spots[f]
                spots[f] = (x + self.uniform(-20, 20), y + self.uniform(-20, 20))
                self.emit("move %d %s" % (f, self.xy(spots[f])))
            self.emit("frames 1", 1)
        for f in ids:
            if self.r() < 0.2:
                self.emit("cancel %d" % f)
            else:
                self.emit("up %d %s" % (f, self.xy(spots[f])))
            if self.r() < 0.5:
                self.emit("frames 1", 1)
        self.emit("frames 1", 1)

    def cancelled_touch(self):
        p = self.point()
        self.emit("down 0 " + self.xy(p))
        self.emit("frames 1", 1)
        for _ in range(self.below(5)):
            p = (p[0] + self.uniform(-30, 30), p[1] + self.uniform(-30, 30))
            self.emit("move 0 " + self.xy(p))
            self.emit("frames 1", 1)
        self.emit("cancel 0")
        self.emit("frames 1", 1)

    def raw_chaos(self):
        # What a confused input stack may deliver: ups without downs, double downs, moves of
        # fingers that never touched, fingers left down for later.
        for _ in range(1 + self.below(6)):
            f = self.below(10)
            kind = self.pick([(3, "down"), (3, "move"), (3, "up"), (1, "cancel")])
            if kind == "cancel":
                self.emit("cancel %d" % f)
                self.down.discard(f)
            else:
                self.emit("%s %d %s" % (kind, f, self.xy(self.point())))
                if kind == "down":
                    self.down.add(f)
                elif kind == "up":
                    self.down.discard(f)
            if self.r() < 0.5:
                self.emit("frames 1", 1)
        self.emit("frames 1", 1)

    def back(self):
        self.emit("back")
        # The phone's host steps back after the game has seen the key (the built-in host is
        # told to ignore it, so that the title's back key does not end the soak).
        if self.r() < 0.5:
            self.emit("host " + HOST_MESSAGES[0][1])
        n = 1 + self.below(30)
        self.emit("frames %d" % n, n)

    def host(self):
        self.emit("host " + self.pick(HOST_MESSAGES))
        self.emit("frames 1", 1)

    def lifecycle(self):
        kind = self.pick([(8, "trip"), (1, "double"), (1, "stray")])
        if kind == "stray":  # a foreground without a background
            self.emit("foreground")
            self.emit("frames 1", 1)
            return
        self.emit("background")
        if kind == "double":
            self.emit("background")
        s = self.uniform(0.05, 6)
        self.emit("wait %.3f" % s, frames_for(s))
        if self.r() < 0.3:  # touches while away
            self.tap()
        self.emit("foreground")
        self.emit("frames 1", 1)

    def wait(self, lo, hi):
        s = self.uniform(lo, hi)
        self.emit("wait %.3f" % s, frames_for(s))

    def step(self):
        kind = self.pick([
            (30, "tap"), (12, "drag"), (10, "swipe"), (7, "fingers"), (3, "cancel"), (3, "chaos"),
            (5, "back"), (6, "host"), (3, "lifecycle"), (15, "wait"), (6, "frames"), (1, "idle"),
        ])
        self.count(kind)
        if kind == "tap":
            self.tap()
        elif kind == "drag":
            self.drag()
        elif kind == "swipe":
            self.drag(fast=True)
        elif kind == "fingers":
            self.fingers()
        elif kind == "cancel":
            self.cancelled_touch()
        elif kind == "chaos":
            self.raw_chaos()
        elif kind == "back":
            self.back()
        elif kind == "host":
            self.host()
        elif kind == "lifecycle":
            self.lifecycle()
        elif kind == "wait":
            self.wait(0.02, 3)
        elif kind == "frames":
            n = 1 + self.below(10)
            self.emit("frames %d" % n, n)
        else:  # long enough for every timer of a scene to fire (the story card's is 9 s)
            self.wait(5, 15)

    def sample(self):
        self.emit("stats")
        self.emit("dump sample-%d.json" % self.samples)
        self.samples += 1

    def play(self, minutes, every=10):
        """Random input for the given simulated minutes, with a sample (`stats` and a dump) at
        the start, every `every` simulated seconds, and once more after a settling wait."""
        self.samples = 0
        self.sample()
        start, mark = self.frames, 1
        marks = int(round(minutes * 60 / every))
        end = start + int(minutes * 60 * FPS)
        while self.frames < end:
            self.step()
            while mark <= marks and self.frames - start >= mark * every * FPS:
                self.sample()
                mark += 1
        while mark <= marks:  # the last event ran past the end and owes its samples
            self.sample()
            mark += 1
        # Lift what is still held, then a last look once the game has settled.
        for f in sorted(self.down):
            self.emit("up %d 1 1" % f)
        self.emit("foreground")
        self.emit("wait 2", 120)
        self.sample()
        return self.lines


def leg_script(scene, seed, minutes):
    """(script text, event counts): the route to scene, then the monkey's minutes."""
    m = Monkey(seed)
    lines = ["# monkey leg: scene %s, seed %d, %g simulated minutes" % (scene, seed, minutes)]
    lines += route_script(scene)
    lines += m.play(minutes)
    return "\n".join(lines) + "\n", m.counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--scene", default="HelloWorld", help="start from this scene of scenes.txt")
    ap.add_argument("--list-scenes", action="store_true", help="print the scene names and exit")
    ap.add_argument("--route", metavar="SCENE", help="print only the route to SCENE and exit")
    ap.add_argument("--character", type=int, default=1, help="the character the route brings (1..4)")
    a = ap.parse_args()
    if a.list_scenes:
        print("\n".join(name for name, _ in read_scenes()))
        return
    if a.route:
        print("\n".join(route_script(a.route, character=a.character)))
        return
    text, _ = leg_script(a.scene, a.seed, a.minutes)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
