#!/usr/bin/env bash
# Runs every benchmark of the project and the game-level measurements on the release build, and
# prints one table (figure, value, goal, peer) for the README's performance section.
#
#   scripts/bench.sh            # the table on standard output; raw results in build/release/bench/
#   MT_BENCH_BUILD=build/x scripts/bench.sh   # another build folder
#
# Every executable the benchmarks/ folder builds (name ending in _bench) is run, so a new
# benchmark appears here once benchmarks/CMakeLists.txt builds it; its goal, and the peer it is
# measured against, is one line of GOALS below. The game-level figures come from the game binary:
# simulation speed (the title for 60 simulated seconds, headless, drawing on demand), launch time
# to the first title frame, and the peak resident memory of a headless run to every scene of
# tests/soak/scenes.txt. Times are medians of a few runs on this machine; llvmpipe's raster threads
# follow LP_NUM_THREADS (default 2, like the test command).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${MT_BENCH_BUILD:-build/release}
cmake --preset release -B "$dir" -DMT_BENCHMARKS=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}
out=$dir/bench
rm -rf "$out" && mkdir -p "$out"

# Benchmarks of the window (scene_change_bench, window_frame_bench) get a virtual X display of their own.
xvfb_pid=""
window_display() {
  [ -n "$xvfb_pid" ] && return 0
  command -v Xvfb >/dev/null || return 1
  local n
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      bench_display=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
      return 1
    fi
  done
  return 1
}
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

for bench in "$dir"/benchmarks/*_bench; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench")
  echo "bench: $name" >&2
  if [ "$name" = scene_change_bench ] || [ "$name" = window_frame_bench ]; then
    if window_display; then
      DISPLAY=$bench_display SDL_VIDEODRIVER=x11 "$bench" --benchmark_out="$out/$name.json" \
        --benchmark_out_format=json >"$out/$name.txt" 2>&1 || echo "bench: $name failed (see $out/$name.txt)" >&2
    else
      echo "bench: $name skipped (no Xvfb)" >&2
    fi
    continue
  fi
  "$bench" --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt" 2>&1 ||
    echo "bench: $name failed (see $out/$name.txt)" >&2
done
# The fill-bound frames again with four raster threads, the setting their 60 fps goal is for.
for name in title_frame_bench stage_frame_bench; do
  [ -x "$dir/benchmarks/$name" ] || continue
  echo "bench: $name (LP_NUM_THREADS=4)" >&2
  LP_NUM_THREADS=4 "$dir/benchmarks/$name" --benchmark_out="$out/${name}_lp4.json" --benchmark_out_format=json \
    >"$out/${name}_lp4.txt" 2>&1 || echo "bench: $name failed (see $out/${name}_lp4.txt)" >&2
done

echo "bench: game-level figures" >&2
if window_display; then export MT_BENCH_DISPLAY=$bench_display; fi
python3 - "$dir" "$out" <<'PY'
import glob, json, os, re, shutil, statistics, subprocess, sys, tempfile, time

build, out = sys.argv[1], sys.argv[2]
sys.path.insert(0, "tests/soak")
import monkey  # the scene table and its routes

# One line a benchmark figure: the row's "binary/benchmark" name (a regular expression), what it
# measures, its goal ("<= 16.7 ms", ">= 100x", "<= peer" or ""), and the row it is compared with
# (a replacement pattern on the name, or a tuple of them of which the fastest counts; None when
# nothing comparable is measured). Rows that match no line are listed by name.
GOALS = [
    # (name pattern, what it measures, goal, peer pattern, metric: "real", "cpu" or a counter in ms)
    # The renderer's peer is SDL2's fastest path of the run (batched copies or RenderGeometry); the
    # floor only writes the same vertices, so the gap above it is the GL driver's and ours.
    # BM_EngineRenderer is the engine's own way: Sprite nodes of pictures from the picture cache,
    # whose small pictures are drawn from its runtime atlas. Arg 1 (the picture changing every few
    # sprites, thousands of draws with a texture each) has the goal of 0.3x SDL2's time, which
    # takes that batching across pictures. BM_EngineOwnTextures draws the same sprites with each
    # picture its own texture (made in memory, not cached), what the atlas saves.
    (r"render_bench/BM_EngineRenderer/(1)", "engine CPU: 10,000 tiny sprites of 8 cached pictures a frame, arg \\1 "
     "(picture changing every few; drawn from the picture cache's atlas)", "<= 0.3 peer",
     ("render_bench/BM_SdlRenderer/\\1", "render_bench/BM_SdlGeometry/\\1"), "cpu"),
    (r"render_bench/BM_EngineRenderer/(\d+)", "engine CPU: 10,000 tiny sprites of 8 cached pictures a frame, arg "
     "\\1 (grouped by picture)", "<= peer",
     ("render_bench/BM_SdlRenderer/\\1", "render_bench/BM_SdlGeometry/\\1"), "cpu"),
    (r"render_bench/BM_EngineOwnTextures/(\d+)", "engine CPU: the same sprites, each picture its own texture, "
     "arg \\1", "", ("render_bench/BM_SdlRenderer/\\1", "render_bench/BM_SdlGeometry/\\1"), "cpu"),
    (r"render_bench/BM_Sdl(Renderer|Geometry)/\d+", None, "", None, "cpu"),  # the peers of the rows above
    (r"render_bench/BM_VertexFloor/\d+", "floor: the same 10,000 sprites' vertices only computed and written",
     "", None, "cpu"),
    (r"title_frame_bench/BM_TitleFrame", "one title frame at 640 x 960, drawn and read back", "", None, "real"),
    (r"title_frame_bench_lp4/BM_TitleFrame", "one title frame at 640 x 960, drawn and read back, 4 raster threads",
     "<= 16.7 ms", None, "real"),
    (r"stage_frame_bench/BM_StageEngineCpu/(\d)/(\d)",
     "stage \\1, character \\2, idling, finger dragging: worst engine CPU frame of 600", "<= 0.5 ms", None,
     "worst_ms"),
    (r"stage_frame_bench_lp4/BM_StageEngineCpu/\d/\d", None, "", None, "worst_ms"),  # the same as with 2 threads
    # The frame's fill beside the raw fill of the same area (the rasteriser's floor for it).
    (r"stage_frame_bench/BM_StageGlFrame/(\d)/(\d)",
     "stage \\1, character \\2, idling, finger dragging: median frame on software GL", "<= 16.7 ms", None,
     "median_ms"),
    # The same frames in opaque screens: the median frame over the floor measured in the same run
    # (the frame's clear and one full-screen textured quad, blending off).
    (r"stage_frame_bench/BM_StageGlFrame/(\d)/(\d)#x", "stage \\1, character \\2, finger dragging: median frame in "
     "opaque screens of fill on the same GL", "<= 1.5x", None, "opaque_screens_x"),
    (r"stage_frame_bench/BM_StageGlIdle/(\d)", "stage \\1, character 1, idle: median frame in opaque screens of fill",
     "<= 1.0x", None, "opaque_screens_x"),
    (r"stage_frame_bench_lp4/BM_StageGlIdle/\d", None, "", None, "opaque_screens_x"),
    (r"stage_frame_bench_lp4/BM_StageGlFrame/(\d)/(\d)",
     "stage \\1, character \\2: median frame on software GL, 4 raster threads", "", None, "median_ms"),
    (r"scene_change_bench/BM_SceneChanges", "the road's scene changes in a window (Xvfb): worst frame of any",
     "<= 33 ms", None, "worst_ms"),
    # A scene in a window drawing only what changed, beside the same frames drawn in full.
    (r"window_frame_bench/BM_WindowFrames/(\d)/1", "scene \\1 (0 title, 1-4 stages, 5 paint) idle in a window (Xvfb), "
     "only what changed drawn: median frame to the end of its swap", "", r"window_frame_bench/BM_WindowFrames/\1/0",
     "idle_ms"),
    (r"window_frame_bench/BM_WindowFrames/(\d)/1#drag", "scene \\1 in a window (Xvfb), finger dragging, only what "
     "changed drawn: median frame to the end of its swap", "", r"window_frame_bench/BM_WindowFrames/\1/0#drag",
     "drag_ms"),
    (r"window_frame_bench/BM_WindowFrames/\d/0(#drag)?", None, "", None, "idle_ms"),  # the peers of the rows above
    (r"audio_bench/BM_Mix.*", "mixing one second of sound (audio thread CPU)", "<= 10 ms", None, "real"),
    (r"audio_bench/BM_DecodePackClips", "decoding every clip of the pack", "<= 1000 ms", None, "real"),
    (r"audio_bench/BM_PreloadPackOnWorkers", "preloading the pack on the decoder workers", "<= 1000 ms", None,
     "real"),
    (r"capture_bench/BM_CaptureToFile", "high-five capture at 640 x 960 on the main thread: draw, read back, hand "
     "the picture to the writer (the encode and sync run on a worker: worker_ms)", "<= 3 ms", None, "total_ms"),
    (r"capture_bench/BM_EncodeOffMainThread", "frames drawn while a worker encodes the capture", "<= 16.7 ms", None,
     "worst_frame_ms"),
    # The peers: Cairo masking the same stamps with the brush scaled once into an A8 mask, at
    # subpixel (/0) and whole-pixel (/1) positions; both are shown, the goal is against the faster.
    (r"paint_bench/BM_StrokeEngineCpu", "paint: a 480-point stroke (481 stamps) into the canvas in one pass, engine "
     "CPU", "<= 2 ms", ["paint_bench/BM_StrokeCairo/0", "paint_bench/BM_StrokeCairo/1"], "cpu"),
    (r"paint_bench/BM_StrokeGl", "paint: the same stroke on software GL at 640 x 960, waited for", "<= 2 ms",
     ["paint_bench/BM_StrokeCairo/0", "paint_bench/BM_StrokeCairo/1"], "real"),
    (r"paint_bench/BM_StrokeCairo/\d", None, "", None, "real"),  # the peers of the rows above
    (r"paint_bench/BM_FrameWith50Stickers", "paint scene frame at 640 x 960 with 50 stickers, software GL",
     "<= 16.7 ms", None, "median_ms"),
]
GAME_GOALS = {"speed": ">= 100x", "launch": "<= 500 ms", "memory": "<= 256 MB", "drawn": "<= 180 MB"}

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def fmt_ms(ms):
    if ms >= 1000:
        return "%.2f s" % (ms / 1000)
    if ms >= 1:
        return "%.2f ms" % ms
    return "%.1f us" % (ms * 1000)


def goal_met(goal, value, peer):
    m = re.match(r"(<=|>=)\s*(?:([\d.]+)\s+)?(peer|[\d.]+)\s*(ms|s|us|MB|x)?", goal)
    if not m:
        return ""
    op, factor, target, unit = m.groups()
    if target == "peer":
        if peer is None:
            return ""
        target = peer * float(factor or 1)
    else:
        target = float(target) * {"s": 1000, "us": 1e-3}.get(unit, 1)
    if value != value:  # not measured
        return ""
    ok = value <= target if op == "<=" else value >= target
    return "met" if ok else "MISSED"


rows = []  # (figure, value, goal, peer)
results = {}
for path in sorted(glob.glob(os.path.join(out, "*_bench.json")) + glob.glob(os.path.join(out, "*_bench_lp4.json"))):
    binary = os.path.basename(path)[:-5]
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        # The options a benchmark was registered with are not part of its name here.
        name = re.sub(r"/(min_time|min_warmup_time|real_time|manual_time|iterations|repeats|threads)(:[^/]*)?", "",
                      b["name"])
        results[binary + "/" + name] = b
# The stage frames are shown twice: in milliseconds and in opaque screens.
for key in [k for k in results if re.fullmatch(r"stage_frame_bench/BM_StageGlFrame/\d/\d", k)]:
    results[key + "#x"] = results[key]
# The window's frames too: idle and dragging.
for key in [k for k in results if re.fullmatch(r"window_frame_bench/BM_WindowFrames/\d/\d", k)]:
    results[key + "#drag"] = results[key]
for key, b in results.items():
    label, goal, peer_key, metric = key, "", None, "real"
    show_all = False
    for pattern, what, g, peer, how in GOALS:
        m = re.fullmatch(pattern, key)
        if m:
            label = None if what is None else "%s (%s)" % (m.expand(what), key.replace("/", " ", 1))
            if isinstance(peer, (tuple, list)):
                peer_key = [m.expand(x) for x in peer]
                show_all = isinstance(peer, list)
            else:
                peer_key = m.expand(peer) if peer else None
            goal, metric = g, how
            break
    if label is None:
        continue
    def measure(r):
        if metric in ("real", "cpu"):
            return r[metric + "_time"] * TO_MS[r["time_unit"]]
        return float(r.get(metric, float("nan")))  # a counter, in milliseconds

    # Several peers: the fastest of them that ran (and, for a list, every one shown).
    p, peer_ms = None, None
    shown = []
    for k in ([peer_key] if isinstance(peer_key, str) else peer_key or []):
        r = results.get(k)
        if r and not r.get("error_occurred"):
            shown.append((k, r, measure(r)))
            if peer_ms is None or measure(r) < peer_ms:
                p, peer_ms, peer_name = r, measure(r), k
    if b.get("error_occurred"):
        rows.append((label, "skipped: " + b.get("error_message", "?"), goal, ""))
        continue
    ms = measure(b)
    if metric.endswith("_x"):
        value = ("%.2fx (median %s, screens drawn again a frame %.2f; floors: one opaque screen %s, a clear %s, "
                 "a screen's memory copy %s)") % (
            ms, fmt_ms(float(b.get("median_ms", "nan"))), float(b.get("damaged_screens", "nan")),
            fmt_ms(float(b.get("floor_opaque_screen_ms", "nan"))), fmt_ms(float(b.get("floor_clear_ms", "nan"))),
            fmt_ms(float(b.get("floor_memcpy_ms", "nan"))))
        if "changed_pixels" in b:
            value += "; pixels that change a frame %.1f%%, in 16 x 16 tiles covering %.0f%% of the screen" % (
                100 * float(b["changed_pixels"]), 100 * float(b["changed_tiles16"]))
    elif metric in ("real", "cpu"):
        real = b["real_time"] * TO_MS[b["time_unit"]]
        cpu = b["cpu_time"] * TO_MS[b["time_unit"]]
        value = "%s (CPU %s)" % (fmt_ms(real), fmt_ms(cpu)) if metric == "real" else "CPU %s (whole frame %s)" % (
            fmt_ms(cpu), fmt_ms(real))
    else:
        others = ", ".join(["%s %s" % (k[:-3], fmt_ms(float(v))) for k, v in b.items()
                            if k.endswith("_ms") and k != metric and not k.startswith("floor_")] +
                           ["%s %.2f" % (k, float(v)) for k, v in b.items()
                            if k in ("screens", "draws", "file_kb", "damaged_screens")])
        value = "%s %s" % (metric[:-3], fmt_ms(ms)) + (" (%s)" % others if others else "")
    peer_text = ""
    if show_all and shown:
        peer_text = "; ".join("%s%s: %s%s (ours %.2fx)" % (k.split("/", 1)[1], " [%s]" % r["label"] if r.get("label") else "",
                                                           "CPU " if metric == "cpu" else "", fmt_ms(v), ms / v)
                              for k, r, v in shown)
    elif peer_ms is not None:
        peer_text = "%s%s: %s%s (ours %.2fx)" % (peer_name.split("/", 1)[1], " [%s]" % p["label"] if p.get("label") else "",
                                                 "CPU " if metric == "cpu" else "", fmt_ms(peer_ms), ms / peer_ms)
    rows.append((label, value, (goal + " " + goal_met(goal, ms, peer_ms)).strip() if goal else "", peer_text))

# --- game-level figures ------------------------------------------------------------------------
game = os.path.abspath(os.path.join(build, "mellowtusk"))
env = dict(os.environ)
for k in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
    env.pop(k, None)
work = tempfile.mkdtemp(prefix="mt-bench-")


def run(script, extra=()):
    """(wall seconds, peak resident KB) of one headless run."""
    path = os.path.join(work, "s.script")
    with open(path, "w") as f:
        f.write(script)
    cmd = [game, "--headless", "--script", path, "--log", os.devnull, "--data", os.path.join(work, "data"),
           "--host-back", "ignore", *extra]
    start = time.perf_counter()
    # In the scratch folder: the road's screenshots land in the current folder.
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, cwd=work)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit("bench: the game failed on:\n" + script)
    return wall, usage.ru_maxrss


def median(script, n):
    return statistics.median(run(script)[0] for _ in range(n))


launch = median("frames 1\n", 9)
title60 = median("wait 60\n", 5)
title600 = median("wait 600\n", 5)
steady = 540 / max(1e-6, title600 - title60)
rows.append(("simulation speed: the title for 60 simulated s, headless, drawing on demand",
             "%.0fx real time (60 s in %s with launch; %.0fx once running)" % (60 / title60, fmt_ms(title60 * 1000),
                                                                                steady),
             GAME_GOALS["speed"] + " " + goal_met(GAME_GOALS["speed"], 60 / title60, None), ""))
rows.append(("launch: process start to the first title frame, headless", fmt_ms(launch * 1000),
             GAME_GOALS["launch"] + " " + goal_met(GAME_GOALS["launch"], launch * 1000, None), ""))
peak, where = 0, ""
for name, commands in monkey.read_scenes():
    kb = max(run("\n".join(commands) + "\nwait 2\n")[1] for _ in range(2))
    if kb > peak:
        peak, where = kb, name
scenes = " ".join(name for name, _ in monkey.read_scenes())

# The first drawn frame of a launch: a run that draws one frame and ends, headless (drawing every
# frame) and in a window on the virtual display the window benchmarks use.
drawn_headless = statistics.median(run("frames 1\n", ["--render-every-frame"])[0] for _ in range(5))
rows.append(("first drawn frame of a launch: process start to one frame drawn and the run ended, headless "
             "(software GL)", fmt_ms(drawn_headless * 1000), "", ""))
display = os.environ.get("MT_BENCH_DISPLAY", "")
if display:
    wenv = dict(env, DISPLAY=display, SDL_VIDEODRIVER="x11")
    times = []
    for _ in range(5):
        path = os.path.join(work, "w.script")
        with open(path, "w") as f:
            f.write("frames 1\nquit\n")
        start = time.perf_counter()
        status = subprocess.call([game, "--script", path, "--log", os.devnull, "--data", os.path.join(work, "data"),
                                  "--host-back", "ignore"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 env=wenv, cwd=work)
        if status == 0:
            times.append(time.perf_counter() - start)
    rows.append(("first drawn frame of a launch: process start to one frame drawn and the window closed (Xvfb)",
                 fmt_ms(statistics.median(times) * 1000) if times else "skipped: the window run failed", "", ""))
else:
    rows.append(("first drawn frame of a launch in a window", "skipped: no Xvfb", "", ""))
# Peak memory of the demo road drawing every frame on software GL.
with open("tools/demo/road.script") as f:
    road = f.read()
wall, kb = run(road, ["--render-every-frame"])
rows.append(("peak resident memory: the demo road drawing every frame (software GL)",
             "%.0f MB (the road in %s)" % (kb / 1024, fmt_ms(wall * 1000)),
             GAME_GOALS["drawn"] + " " + goal_met(GAME_GOALS["drawn"], kb / 1024, None), ""))
rows.append(("peak resident memory: headless runs to every scene (%s)" % scenes,
             "%.0f MB (in %s)" % (peak / 1024, where),
             GAME_GOALS["memory"] + " " + goal_met(GAME_GOALS["memory"], peak / 1024, None), ""))

cpu = ""
try:
    cpu = [l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")][0]
except (OSError, IndexError):
    pass
print("Measured %s on %s (%d cores), LP_NUM_THREADS=%s.\n" % (time.strftime("%Y-%m-%d"), cpu or "?", os.cpu_count(),
                                                             os.environ.get("LP_NUM_THREADS", "")))
print("| figure | value | goal | peer |")
print("|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(c.replace("|", "/") for c in r) + " |")
with open(os.path.join(out, "table.md"), "w") as f:
    f.write("\n".join("| " + " | ".join(r) + " |" for r in rows) + "\n")
shutil.rmtree(work, ignore_errors=True)
PY
