#!/usr/bin/python3
"""Puts the browser build's site together in BUILD/site: the page and its scripts, and the
game's files (pipmerge.js, .wasm, .data) named by their content's hash, so a browser may keep
them for good and a new version never mixes with an old one. files.js tells the page the
names, and the page asks for them from its first lines (preload links written into index.html,
so the browser fetches them while it reads the page and runs its scripts, instead of once
pipmerge-page.js and pipmerge.js have run); each large file gets a .gz beside it for nginx's
gzip_static. The web app manifest is
web/manifest.webmanifest with the part the game's art decides (BUILD/icons/icons.json, written
by pipmerge-icons beside the icons it paints: the colours and the icons, by their hashed names).

    web-assemble.py BUILD_DIR
"""
import gzip
import hashlib
import json
import pathlib
import shutil
import sys

PAGE = ("index.html", "pipmerge-page.js", "config.js", "sw.js")
GAME = ("pipmerge.js", "pipmerge.wasm", "pipmerge.data")
# How the page fetches each of the game's files, which its preload must match to be the one used:
# the wasm by fetch() and the data by XMLHttpRequest (same origin, CORS mode), the script as one.
PRELOADS = (("pipmerge.wasm", 'as="fetch" crossorigin'), ("pipmerge.js", 'as="script"'),
            ("pipmerge.data", 'as="fetch" crossorigin'))
PRELOAD_PLACE = "<!-- The game's files, asked for as the page starts (scripts/web-assemble.py writes them in). -->"
# The icon iOS looks for by its own name (the manifest's icons go by their hashed names).
APPLE_ICON = "apple-touch-icon.png"


def hashed_name(path):
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:16]
    return f"{path.stem}.{digest}{path.suffix}"


def readable_copy(source, target):
    """The game writes its files for its owner only; a web server's user reads the site's."""
    shutil.copyfile(source, target)
    target.chmod(0o644)


def main():
    build = pathlib.Path(sys.argv[1])
    here = pathlib.Path(__file__).resolve().parent.parent / "web"
    site = build / "site"
    if site.exists():
        shutil.rmtree(site)
    site.mkdir()
    for name in PAGE:
        shutil.copy2(here / name, site / name)
    files = {}
    for name in GAME:
        files[name] = hashed_name(build / name)
        shutil.copy2(build / name, site / files[name])
    page = (site / "index.html").read_text()
    if PRELOAD_PLACE not in page:
        sys.exit("web-assemble: web/index.html has no place for the preload links")
    links = "".join(f'<link rel="preload" href="{files[name]}" {kind}>\n' for name, kind in PRELOADS)
    (site / "index.html").write_text(page.replace(PRELOAD_PLACE, PRELOAD_PLACE + "\n" + links.rstrip("\n")))
    icons = build / "icons"
    manifest = json.loads((here / "manifest.webmanifest").read_text())
    manifest.update(json.loads((icons / "icons.json").read_text()))
    for icon in manifest["icons"]:
        files[icon["src"]] = hashed_name(icons / icon["src"])
        readable_copy(icons / icon["src"], site / files[icon["src"]])
        icon["src"] = files[icon["src"]]
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    readable_copy(icons / APPLE_ICON, site / APPLE_ICON)
    (site / "files.js").write_text(
        "// Written by the build: the game's files by their content's hash.\n"
        f"self.PIPMERGE_FILES = {json.dumps(files, indent=2, sort_keys=True)};\n")
    for path in list(site.iterdir()):
        if path.suffix in (".js", ".wasm", ".data", ".html") and path.stat().st_size >= 1024:
            with open(path, "rb") as raw, gzip.GzipFile(f"{path}.gz", "wb", compresslevel=9, mtime=0) as packed:
                shutil.copyfileobj(raw, packed)


if __name__ == "__main__":
    main()
