#!/usr/bin/env python3
"""Finishes a web bundle: the asset pack and the fonts in parts fetched in the order the game
needs them, the app's manifest and icons, and the service worker named by the build's content.

usage: packs.py --bundle DIR --assets DIR --fonts DIR --icons DIR --web DIR --classes DIR

Parts (packs/NAME-HASH.bin, each file's bytes one after another; packs.js lists what is where):
  title    what the title shows and the music (the game asks for it at launch, and a sound whose
           file is not there is not played): the page waits for it, then starts the game
  select   what the character selection and the story card show and play
  voice-XX the spoken clips of language XX (a two-letter folder of the pack)
  stages   everything else
The page fetches the title first, the others while the child is on the title: select, the voices
of the game's language, stages, then the other languages. The title's and the selection's files
are the pictures its row of Classes/ScenePictures.h names and the files its source names.
"""
import argparse
import hashlib
import json
import os
import re
import shutil

LANGUAGE_FOLDER = re.compile(r"^[a-z][a-z]$")
FILE_NAME = re.compile(r'"([^"%/\\]+\.(?:png|plist|m4a|mp3|wav|ogg|ttf|otf|json))"')


def scene_row(classes, scene):
    """The picture names of scene's rows (every character) in ScenePictures.h."""
    text = open(os.path.join(classes, "ScenePictures.h"), encoding="utf-8").read()
    names = set()
    for m in re.finditer(r'\{"' + re.escape(scene) + r'", \d+, \{(.*?)\}\}', text, re.S):
        names.update(re.findall(r'"([^"]+)"', m.group(1)))
    return names


def named_in(classes, source):
    """The file names that a source file of the game spells out."""
    path = os.path.join(classes, source)
    return set(FILE_NAME.findall(open(path, encoding="utf-8").read())) if os.path.exists(path) else set()


def music_of(classes, source):
    """The music a source file of the game starts."""
    text = open(os.path.join(classes, source), encoding="utf-8").read()
    return set(re.findall(r'playBackgroundMusic\("([^"]+)"', text))


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def main():
    ap = argparse.ArgumentParser()
    for k in ("bundle", "assets", "fonts", "icons", "web", "classes"):
        ap.add_argument("--" + k, required=True)
    a = ap.parse_args()
    bundle = a.bundle

    # --- every file the game may open, by its path in the page's file system -----------------
    files = {}
    for root, label in ((a.assets, "/assets"), (a.fonts, "/fonts")):
        for dirpath, _, names in os.walk(root):
            for n in names:
                full = os.path.join(dirpath, n)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if n.startswith(".") or n == "assetgen.stamp":
                    continue
                files[label + "/" + rel] = full

    title = scene_row(a.classes, "HelloWorld") | named_in(a.classes, "HelloWorld.cpp")
    select = (scene_row(a.classes, "Lvel_screen") | scene_row(a.classes, "story_view")
              | named_in(a.classes, "Lvel_screen.cpp") | named_in(a.classes, "story_view.cpp"))
    music = music_of(a.classes, "AppDelegate.cpp")  # the music the game starts with
    parts = {"title": [], "select": [], "stages": []}
    for path in sorted(files):
        top, rest = path.split("/", 2)[1:]
        folder = rest.split("/")[0] if "/" in rest else ""
        name = rest.rsplit("/", 1)[-1]
        if top == "fonts":
            # The list is read when the first label is made (the story card's); the faces it
            # names only for words the pack's own font lacks (the high five's and later).
            parts["select" if name == "fonts.list" else "stages"].append(path)
        elif folder and LANGUAGE_FOLDER.match(folder):
            parts.setdefault("voice-" + folder, []).append(path)
        elif name in title or name in music:
            parts["title"].append(path)
        elif name in select:
            parts["select"].append(path)
        else:
            parts["stages"].append(path)

    # --- the parts ---------------------------------------------------------------------------
    shutil.rmtree(os.path.join(bundle, "packs"), ignore_errors=True)
    os.makedirs(os.path.join(bundle, "packs"))
    index = []
    for name, paths in parts.items():
        if not paths:
            continue
        blob, entries = bytearray(), []
        for p in paths:
            data = open(files[p], "rb").read()
            entries.append([p, len(blob), len(data)])
            blob += data
        url = "packs/%s-%s.bin" % (name, digest(blob))
        with open(os.path.join(bundle, url), "wb") as f:
            f.write(blob)
        index.append({"name": name, "url": url, "size": len(blob), "files": entries})

    # --- the manifest and its icons -----------------------------------------------------------
    os.makedirs(os.path.join(bundle, "icons"), exist_ok=True)
    for n in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
        shutil.copyfile(os.path.join(a.icons, n), os.path.join(bundle, "icons", n))
    for n in ("index.html", "manifest.webmanifest"):
        shutil.copyfile(os.path.join(a.web, n), os.path.join(bundle, n))
    with open(os.path.join(bundle, "packs.js"), "w") as f:
        f.write("// Written by web/packs.py: the parts of the asset pack, in the order they are fetched.\n")
        f.write("var mellowtuskPacks = " + json.dumps(index, separators=(",", ":")) + ";\n")

    # --- the service worker: its cache is named by everything the bundle holds -----------------
    shell = ["index.html", "packs.js", "mellowtusk.js", "mellowtusk.wasm", "manifest.webmanifest",
             "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
    every = shell + [p["url"] for p in index]
    h = hashlib.sha256()
    for n in every:
        h.update(n.encode() + b"\0" + open(os.path.join(bundle, n), "rb").read())
    sw = open(os.path.join(a.web, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@BUILD@", h.hexdigest()[:16]).replace("@FILES@", json.dumps(every))
    with open(os.path.join(bundle, "sw.js"), "w") as f:
        f.write(sw)
    # Nothing of an older build's layout stays behind (the service worker lists what is here).
    for n in os.listdir(bundle):
        if n not in shell + ["sw.js", "packs", "icons"] and os.path.isfile(os.path.join(bundle, n)):
            os.remove(os.path.join(bundle, n))
    total = sum(p["size"] for p in index)
    print("packs.py: %s (%.2f MB of files); build %s" % (
        ", ".join("%s %.2f MB" % (p["name"], p["size"] / 1e6) for p in index), total / 1e6, h.hexdigest()[:16]))


if __name__ == "__main__":
    main()
