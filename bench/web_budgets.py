#!/usr/bin/python3
"""The web game's budgets, measured in headless Chromium on this machine in the browser tests'
phone emulation (390 x 844 at pixel ratio 3, touch; WebGL through SwiftShader), against nginx
with the deploy/ site and a pipmerge-rules of its own, each figure beside the same figure for a
minimal SDL2 page (build-web/bench/minimal-sdl-page: the same emscripten and SDL2 libraries,
clearing and filling the canvas through WebGL every animation frame), both in one run:

  transferred   what the page's files weigh as nginx serves them (compressed), by part, from
                the page's Resource Timing (`transferSize`: body and headers) on a first open
  first frame   navigation start to the page's "first-frame" mark (set at the end of the first
                frame it drew), on a first open (HTTP cache, storage and service worker
                cleared: a new player) and on a reopen (all kept: a returning player)
  play frames   main-thread time of each animation frame that drew, measured around the page's
                requestAnimationFrame callbacks, while a finger plays moves (merges, each set up
                through the game's driver, the die dragged with touch events): p50 and p95
  idle          the page left alone (the game at Home) for a while: its main thread's busy time
                (DevTools' Performance.getMetrics: the main thread's CPU time ThreadTime and its
                time in tasks TaskDuration, the renderer process's CPU time ProcessTime) and the
                GPU process's CPU time (from /proc), each as a share of one core, and the
                animation frames that ran and that drew

The minimal page is served from the other name of the same loopback server (localhost instead
of 127.0.0.1), so that the game's service worker never answers for it. The pages take turns,
first open and reopen each, so both see the same load. Exits 1 when some work did not happen
(no mark, no frame drawn, nothing transferred); budgets met or not are only printed.

    web_budgets.py PIPMERGE_RULES BUILD_WEB_DIR [--opens N] [--moves N] [--idle SECONDS] [--smoke]
"""
import argparse
import json
import os
import pathlib
import shutil
import statistics
import sys
import tempfile
import time
import urllib.parse

from selenium.webdriver.support.ui import WebDriverWait

SOURCE = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(SOURCE / "scripts"))
import web_site  # noqa: E402
from phone_browser import PHONE, chromium, finger_drag  # noqa: E402

MINIMAL_PATH = "/minimal-sdl-page/"
# Before any script of a page: each animation frame's callbacks timed on the main thread, and
# whether the frame drew through WebGL (a clear or a draw call), as [timestamp, ms, drew].
FRAME_PROBE = r"""
(() => {
  const frames = window.benchFrames = [];
  let drew = false;
  for (const type of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!type) continue;
    for (const name of ["clear", "drawArrays", "drawElements"]) {
      const call = type.prototype[name];
      type.prototype[name] = function (...args) { drew = true; return call.apply(this, args); };
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((timestamp) => {
    drew = false;
    const start = performance.now();
    try {
      callback(timestamp);
    } finally {
      const ms = performance.now() - start;
      const last = frames[frames.length - 1];
      if (last && last[0] === timestamp) { last[1] += ms; last[2] = last[2] || drew; }
      else frames.push([timestamp, ms, drew]);
    }
  });
})();
"""
# A merge chain to play: a 3 dropped on (2,3) joins the two 3s into a 4, which joins the two 4s.
CHAIN_BOARD = "00000" "00044" "03300" "00000" "00000"
CHAIN_CELL = "2,3"
BUDGET_BYTES = 4_000_000
BUDGET_FIRST_FRAME_S = 2.5
BUDGET_FIRST_FRAME_RATIO = 2.0
BUDGET_P95_MS = 8.0
BUDGET_IDLE_CORE = 0.05


class WorkMissing(Exception):
    """The benchmark's work did not happen: its figures would mean nothing."""


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def process_tree():
    """Each process's parent and command line."""
    tree = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
            cmdline = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        tree[int(entry.name)] = (int(stat.rsplit(")", 1)[1].split()[1]), cmdline)
    return tree


def cpu_seconds(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Phone:
    """One headless Chromium in phone emulation, its tab probed by FRAME_PROBE."""

    def __init__(self, profile):
        self.browser = chromium(profile)
        self.browser.set_script_timeout(60)
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_PROBE})

    def quit(self):
        self.browser.quit()

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    def gpu_process(self):
        tree = process_tree()
        ours = {self.browser.service.process.pid}
        for _ in range(4):  # chromedriver → chromium → its helpers (and their zygotes)
            ours |= {pid for pid, (parent, _) in tree.items() if parent in ours}
        gpu = [pid for pid in ours if "--type=gpu-process" in tree[pid][1]]
        return gpu[0] if gpu else None

    # A first open (nothing kept: cache, storage and service worker cleared) or a reopen; answers
    # seconds from navigation start to the "first-frame" mark.
    def open(self, address, first):
        self.browser.get("about:blank")
        # Clearing the HTTP cache does not always reach a file fetched a moment ago: on a first
        # open the cache is off as well, so that every file comes from the server.
        if first:
            self.browser.execute_cdp_cmd("Network.enable", {})
            self.browser.execute_cdp_cmd("Network.clearBrowserCache", {})
            origin = "{0.scheme}://{0.netloc}".format(urllib.parse.urlsplit(address))
            self.browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
        self.browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": first})
        self.browser.get(address)
        try:
            WebDriverWait(self.browser, 30, poll_frequency=0.05).until(
                lambda b: b.execute_script("return performance.getEntriesByName('first-frame').length > 0"))
        except Exception as error:
            raise WorkMissing(f"{address}: no first-frame mark ({error})") from error
        return self.js("return performance.getEntriesByName('first-frame')[0].startTime") / 1000

    # What the page has fetched so far, by part: bytes on the wire (compressed as served, with
    # headers), the rule server's routes left out (they are not the page's files); answers the
    # parts and the names of what is in none of them.
    def transferred(self):
        script = """
            return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
                .map((e) => [e.name, e.transferSize]);"""
        # A fetch's entry may reach the timeline a moment after the page has used its body.
        WebDriverWait(self.browser, 5, poll_frequency=0.1).until(
            lambda b: any(name.endswith(".wasm") and wire for name, wire in b.execute_script(script)))
        entries = self.js(script)
        parts, others = {}, set()
        for name, wire in entries:
            path = urllib.parse.urlsplit(name).path
            if path.startswith(("/v2/", "/timestamp")):
                continue
            suffix = pathlib.PurePosixPath(path).suffix or ".html"
            part = {".wasm": "wasm", ".js": "js", ".data": "data", ".html": "html"}.get(suffix, "other")
            parts[part] = parts.get(part, 0) + wire
            if part == "other":
                others.add(pathlib.PurePosixPath(path).name)
        return parts, others

    def metrics(self):
        return {m["name"]: m["value"] for m in self.browser.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}

    def frames(self, clear=False):
        return self.js("const f = window.benchFrames.slice(); if (arguments[0]) window.benchFrames.length = 0; return f;",
                       clear)

    # The page left alone for `seconds`: shares of a core and the frames it drew meanwhile.
    def idle(self, seconds):
        self.browser.execute_cdp_cmd("Performance.enable", {"timeDomain": "timeTicks"})
        gpu = self.gpu_process()
        self.frames(clear=True)
        before, gpu_before, start = self.metrics(), cpu_seconds(gpu) if gpu else 0, time.monotonic()
        time.sleep(seconds)
        after, gpu_after, elapsed = self.metrics(), cpu_seconds(gpu) if gpu else 0, time.monotonic() - start
        frames = self.frames(clear=True)
        return {
            "main": (after["ThreadTime"] - before["ThreadTime"]) / elapsed,
            "busy": (after["TaskDuration"] - before["TaskDuration"]) / elapsed,
            "renderer": (after["ProcessTime"] - before["ProcessTime"]) / elapsed,
            "gpu": (gpu_after - gpu_before) / elapsed if gpu else None,
            "callbacks": len(frames) / elapsed,
            "drawn": sum(1 for f in frames if f[2]) / elapsed,
        }


class GamePage:
    name = "game"

    def __init__(self, phone, address):
        self.phone, self.address = phone, address + "/?seed=1"

    def drive(self, line):
        answer = json.loads(self.phone.js("return pipmerge.driver(arguments[0])", line))
        if not answer.get("ok", True):
            raise WorkMissing(f"the game's driver: {line} → {answer}")
        return answer

    def until(self, what, seconds=30):
        seen = {}

        def met(_):
            seen["state"] = self.drive("state")
            return what(seen["state"])
        try:
            return WebDriverWait(self.phone.browser, seconds, poll_frequency=0.1).until(met) and seen["state"]
        except Exception as error:
            raise WorkMissing(f"the game did not get there: {seen.get('state')}") from error

    def after_first_open(self):
        # A returning player reopens a game whose service worker keeps its files.
        self.phone.browser.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0](true))")

    def settle(self):
        self.until(lambda s: s["scene"] == "Home" and not s["isAnimating"], 60)
        time.sleep(2)  # the cash meter's count-up

    # What a merge may open on the board (the gift bar filled) is closed, as a player who plays
    # on closes it: a gift is declined (without adverts, none follows), anything else goes back.
    def close_popups(self):
        for _ in range(5):
            state = self.until(lambda s: not s["isAnimating"])
            if not state["popups"]:
                return
            top = state["popups"][-1]
            self.drive("press PopupGiftReward.OnNoThanks" if top == "PopupGiftReward" else "key back")
        raise WorkMissing(f"the game's popups stay open: {state['popups']}")

    # Merges played by a finger; answers the frames of the play.
    def play(self, moves):
        self.drive("ad none")
        self.drive("fixture tutorial done")
        self.drive("press HomeScene.OnPlay")
        ready = lambda s: s["scene"] == "Play" and s["tray"]["kind"] != "none" and not s["isAnimating"]  # noqa: E731
        self.until(ready)
        self.phone.frames(clear=True)
        for _ in range(moves):
            self.close_popups()
            self.drive("fixture board " + " ".join(CHAIN_BOARD))
            self.drive("fixture tray single 3")
            path = self.drive(f"where tray {CHAIN_CELL}")
            finger_drag(self.phone.browser, path["press"], path["lift"])
            self.until(lambda s: ready(s) and s["board"][2][3] != 0 and s["board"][1][4] == 0)
        return self.phone.frames()


class MinimalPage:
    name = "minimal SDL2 page"

    def __init__(self, phone, address):
        self.phone, self.address = phone, address.replace("127.0.0.1", "localhost") + MINIMAL_PATH

    def after_first_open(self):
        pass

    def settle(self):
        time.sleep(2)

    # The same finger moves over its canvas, as long as the game's take each.
    def play(self, moves, seconds_each=1.5):
        centre = {"x": PHONE["width"] * PHONE["pixelRatio"] / 2, "y": PHONE["height"] * PHONE["pixelRatio"] * 0.8}
        lift = {"x": centre["x"], "y": centre["y"] / 2}
        self.phone.frames(clear=True)
        for _ in range(moves):
            finger_drag(self.phone.browser, centre, lift)
            time.sleep(seconds_each)
        return self.phone.frames()


def measure(pages, opens, moves, idle_seconds):
    figures = {page.name: {"first": [], "reopen": [], "bytes": None} for page in pages}
    for _ in range(opens):
        for page in pages:
            got = figures[page.name]
            got["first"].append(page.phone.open(page.address, first=True))
            if got["bytes"] is None:
                got["bytes"], got["others"] = page.phone.transferred()
            page.after_first_open()
            got["reopen"].append(page.phone.open(page.address, first=False))
    for page in pages:
        page.phone.open(page.address, first=False)
        page.settle()
        figures[page.name]["idle"] = page.phone.idle(idle_seconds)
        frames = page.play(moves)
        drawn = [ms for _, ms, drew in frames if drew]
        if not drawn:
            raise WorkMissing(f"{page.name}: no frame drew while playing")
        figures[page.name]["play"] = drawn
    return figures


def table(figures):
    game, minimal = figures["game"], figures["minimal SDL2 page"]
    rows = []

    def row(figure, g, m, unit, budget=None, passed=None, scale=1.0):
        ratio = f"{g / m:.2f}" if m else "-"
        fmt = lambda v: f"{v * scale:,.0f}" if unit == "B" else f"{v * scale:.2f}"  # noqa: E731
        verdict = "" if passed is None else ("pass" if passed else "FAIL")
        rows.append((figure, fmt(g) + " " + unit, fmt(m) + " " + unit if m is not None else "-", ratio, budget or "", verdict))

    for part in ("wasm", "js", "data", "html", "other"):
        g, m = game["bytes"].get(part, 0), minimal["bytes"].get(part, 0)
        if g or m:
            named = f" ({', '.join(sorted(game['others'] | minimal['others']))})" if part == "other" else ""
            row(f"transferred: {part}{named}", g, m, "B")
    total, total_minimal = sum(game["bytes"].values()), sum(minimal["bytes"].values())
    row("transferred: all", total, total_minimal, "B", "≤ 4,000,000 B", total <= BUDGET_BYTES)
    for kind, label in (("first", "first open → first frame"), ("reopen", "reopen → first frame")):
        g, m = statistics.median(game[kind]), statistics.median(minimal[kind])
        if kind == "first":
            row(f"{label} (median of {len(game[kind])})", g, m, "s", "≤ 2.5 s, ≤ 2×",
                g <= BUDGET_FIRST_FRAME_S and g <= BUDGET_FIRST_FRAME_RATIO * m)
        else:
            row(f"{label} (median of {len(game[kind])})", g, m, "s")
    g, m = game["play"], minimal["play"]
    row(f"play frame main thread p50 ({len(g)} / {len(m)} frames)", percentile(g, 0.5), percentile(m, 0.5), "ms")
    row("play frame main thread p95", percentile(g, 0.95), percentile(m, 0.95), "ms", "≤ 8 ms",
        percentile(g, 0.95) <= BUDGET_P95_MS)
    row("play frame main thread max", max(g), max(m), "ms")
    gi, mi = game["idle"], minimal["idle"]
    row("idle: main thread CPU, % of a core", gi["main"], mi["main"], "%", scale=100)
    row("idle: main thread in tasks, % of the time", gi["busy"], mi["busy"], "%", scale=100)
    renderer_gpu = gi["renderer"] + (gi["gpu"] or 0)
    row("idle: renderer process, % of a core", gi["renderer"], mi["renderer"], "%", scale=100)
    if gi["gpu"] is not None and mi["gpu"] is not None:
        row("idle: GPU process, % of a core", gi["gpu"], mi["gpu"], "%", scale=100)
    row("idle: renderer + GPU, % of a core", renderer_gpu, mi["renderer"] + (mi["gpu"] or 0), "%", "< 5 %",
        renderer_gpu < BUDGET_IDLE_CORE, scale=100)
    row("idle: animation frames", gi["callbacks"], mi["callbacks"], "/s")
    row("idle: animation frames that drew", gi["drawn"], mi["drawn"], "/s")
    widths = [max(len(r[i]) for r in rows + [("figure", "game", "minimal page", "ratio", "budget", "")]) for i in range(6)]
    header = ("figure", "game", "minimal page", "ratio", "budget", "")
    for r in [header] + rows:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i]) for i, cell in enumerate(r)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rules")
    parser.add_argument("build_web")
    parser.add_argument("--opens", type=int, default=5, help="first opens and reopens of each page")
    parser.add_argument("--moves", type=int, default=12, help="merges played")
    parser.add_argument("--idle", type=float, default=10, help="seconds of idle page")
    parser.add_argument("--smoke", action="store_true", help="once each, briefly: only that the work happens")
    args = parser.parse_args()
    if args.smoke:
        args.opens, args.moves, args.idle = 1, 1, 1
    build = pathlib.Path(args.build_web)
    if not (build / "site" / "files.js").exists() or not (build / "bench" / "minimal-sdl-page").exists():
        print(f"no web build in {build}: `scripts/dev web` builds it", file=sys.stderr)
        return 1
    work = pathlib.Path(tempfile.mkdtemp(prefix="pipmerge-webbench-"))
    site = web_site.LocalSite(args.rules, build / "site").start()
    phone = None
    try:
        shutil.copytree(build / "bench" / "minimal-sdl-page", site.root / MINIMAL_PATH.strip("/"))
        phone = Phone(work / "profile")
        pages = [GamePage(phone, site.address), MinimalPage(phone, site.address)]
        figures = measure(pages, args.opens, args.moves, args.idle)
        for name, got in figures.items():
            for part in ("wasm", "js") + (("data",) if name == "game" else ()):
                if not got["bytes"].get(part):
                    raise WorkMissing(f"{name}: no {part} transferred (only {got['bytes']})")
    except WorkMissing as missing:
        print(f"web_budgets: {missing}", file=sys.stderr)
        return 1
    finally:
        if phone:
            phone.quit()
        site.stop()
        shutil.rmtree(work, ignore_errors=True)
    print(f"headless Chromium, {PHONE['width']} x {PHONE['height']} at ratio {PHONE['pixelRatio']:g}, touch; "
          f"load average {os.getloadavg()[0]:.2f} on {os.cpu_count()} cores")
    table(figures)
    return 0


if __name__ == "__main__":
    sys.exit(main())
