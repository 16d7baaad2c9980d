#!/usr/bin/env python3
"""Writes the fonts a web bundle carries and their list (fonts.list, read by the engine's font
lookup in the browser) from this machine's font configuration, so that the browser chooses the
faces a desktop run chooses among them.

usage: fonts.py OUT_DIR

The families the engine asks for by name come first; then the fallback order of sans-serif,
keeping only files small enough for a page (the large CJK collections stay out: characters only
they have are not drawn in the browser).
"""
import os
import shutil
import subprocess
import sys

# The families the engine's label code asks fontconfig for, in its own order.
ASKED = ["Comic Neue", "Roboto", "DejaVu Sans", "sans-serif", "Noto Sans CJK JP", "Noto Sans CJK SC"]
MAX_BYTES = 1_500_000
MAX_FALLBACKS = 1


def fc(args):
    return subprocess.run(["fc-match"] + args, check=True, capture_output=True, text=True).stdout


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    fmt = "%{file}\t%{index}\t%{family}\n"
    order = []
    for line in fc(["-a", "sans-serif:scalable=true", "--format", fmt]).splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            order.append((parts[0], int(parts[1] or 0), parts[2].split(",")))
    matches = []
    for family in ASKED:
        line = fc([family + ":scalable=true", "--format", fmt]).strip().split("\t")
        if len(line) == 3:
            matches.append((family, line[0], int(line[1] or 0)))

    wanted = {(f, i) for _, f, i in matches}
    chosen, fallbacks = [], 0
    for file, index, families in order:
        small = os.path.getsize(file) <= MAX_BYTES
        if (file, index) in wanted and small:
            chosen.append((file, index, families))
        elif small and fallbacks < MAX_FALLBACKS and not file.endswith((".ttc", ".otc")):
            chosen.append((file, index, families))
            fallbacks += 1
    names = {}
    lines = ["# Written by web/fonts.py from this machine's font configuration."]
    for file, index, families in chosen:
        name = names.setdefault(file, os.path.basename(file))
        shutil.copyfile(file, os.path.join(out, name))
        lines.append("\t".join(["font", name, str(index)] + families))
    for family, file, index in matches:
        if file in names:
            lines.append("\t".join(["match", family, names[file], str(index)]))
    with open(os.path.join(out, "fonts.list"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
