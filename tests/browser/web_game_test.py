#!/usr/bin/python3
"""The web game in a real browser, as a phone plays it: Debian's chromium, headless, in phone
emulation (a 390 x 844 portrait screen at pixel ratio 3, touch on), driven by chromium-driver and
python3-selenium, against the nginx site of deploy/ and a pipmerge-rules of its own (both on
loopback, started and stopped here). The page loads to Home with its cash features open through
the page's origin; the tutorial is played with touch events (Input.dispatchTouchEvent), each die
landing on the cell the tutorial shows, and its last move merges; a reload brings back CONTINUE
with the same board; a second tab is refused and changes nothing; offline, the service worker
serves the game and the kept game plays on. The page is installable: its manifest is served and
linked as a browser wants it, its icons are what it says, and Chromium finds nothing against
installing it. A new version served while the game runs is only announced (nothing reloads under
the game), and the next start loads it with the game kept.

    web_game_test.py PIPMERGE_RULES_PROGRAM WEB_SITE_DIR
"""
import hashlib
import io
import json
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time
import unittest
import urllib.request

from PIL import Image
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.support.ui import WebDriverWait

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "scripts"))
import web_site  # noqa: E402
from phone_browser import chromium, finger_drag, touch  # noqa: E402

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 2 else "build/pipmerge-rules"
SITE = sys.argv.pop(1) if len(sys.argv) > 1 else "build-web/site"
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
SCREENS = SOURCE / "tests" / "browser" / "screens"
WRITE_SCREENS = os.environ.get("PIPMERGE_WRITE_SCREENS") is not None
SEEN = pathlib.Path(tempfile.gettempdir()) / "pipmerge-web-screens"  # pictures that differed
# The tutorial's guided moves: what the finger does and the cell the die must land on.
TUTORIAL = [("drag", "2,2"), ("drag", "3,1"), ("tap", None), ("drag", "2,3")]
# What the game's log says of the browser's answer to its first save's request to keep the saves.
PERSISTENCE = re.compile(r"storage: (the browser keeps the saves \(persistent storage granted\)"
                         r"|persistent storage not granted; the browser may evict the saves)")

# Holds the game's files in IndexedDB (emscripten's IDBFS store of /data) behind a transaction
# kept open until the page's window.letFilesGo is set; window.filesHeld says it holds.
HOLD_FILES = """
const opened = indexedDB.open("/data");
opened.onsuccess = () => {
  const store = opened.result.transaction(["FILE_DATA"], "readwrite").objectStore("FILE_DATA");
  window.filesHeld = true;
  const spin = () => { if (!window.letFilesGo) store.get("held").onsuccess = spin; };
  spin();
};
"""


class WebGameOnAPhone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="pipmerge-webtest-")
        cls.site = web_site.LocalSite(PROGRAM, SITE).start()
        cls.browser = chromium(os.path.join(cls.dir, "profile"), console=True)
        # A headless browser has no motor: what the game asks of it is written down instead.
        cls.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "navigator.vibrate = (pattern) => { (window.vibrated = window.vibrated || []).push(pattern);"
            " return true; };")})
        cls.logged = []
        cls.browser.get(cls.site.address + "/?seed=1")  # the same dice every run

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)

    # The game's own driver in the page: one line in, one JSON answer out.
    def drive(self, line):
        answer = json.loads(self.browser.execute_script("return pipmerge.driver(arguments[0])", line))
        self.assertTrue(answer.get("ok", True), f"{line}: {answer}")
        return answer

    def state(self):
        return self.drive("state")

    # Everything the page has written to its console so far (the game's log among it).
    def console(self):
        self.logged.extend(entry["message"] for entry in self.browser.get_log("browser"))
        return "\n".join(self.logged)

    def until(self, what, seconds=30):
        seen = {}

        def met(_):
            if not self.browser.execute_script("return !!(window.Module && Module.calledRun)"):
                return False
            answer = json.loads(self.browser.execute_script("return pipmerge.driver('state')"))
            if answer.get("starting"):  # its files are still coming out of IndexedDB
                return False
            self.assertTrue(answer.get("ok", True), f"state: {answer}")
            seen["state"] = answer
            return what(answer)
        try:
            WebDriverWait(self.browser, seconds, poll_frequency=0.2).until(met)
        except TimeoutException:
            self.fail(f"not so after {seconds} s; the game's state: {seen.get('state')}\n"
                      f"the end of the game's log:\n{self.log_tail()}")
        return seen["state"]

    # The last lines of the game's log in the page's files, for a failure's message.
    def log_tail(self, lines=40):
        return self.browser.execute_script(
            "try { return Module.FS.readFile('/data/pipmerge.log', {encoding: 'utf8'}).split('\\n').slice(-arguments[0]).join('\\n'); }"
            " catch (e) { return String(e); }", lines)

    # The phone's screen at a quarter of its pixels (the layout, not the anti-aliasing).
    def shot(self):
        shot = Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")
        return shot.resize((shot.width // 4, shot.height // 4), Image.BILINEAR)

    # The share of pixels that differ plainly between two pictures of the same size.
    @staticmethod
    def differing(a, b):
        count = sum(1 for p, q in zip(a.getdata(), b.getdata())
                    if abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2]) > 0.25 * 255)
        return count / (a.width * a.height)

    # The screen once it holds still (a count-up, a fade, a landing die ended): two pictures in a
    # row alike; after `seconds` the last one as it is.
    def still_shot(self, seconds=20):
        deadline = time.monotonic() + seconds
        last = self.shot()
        while True:
            time.sleep(0.25)
            shot = self.shot()
            if self.differing(shot, last) == 0 or time.monotonic() > deadline:
                return shot
            last = shot

    # The still screen compared with its reviewed picture, as the desktop's screenshots are;
    # PIPMERGE_WRITE_SCREENS=1 writes the pictures anew, to be looked at.
    def look(self, name):
        shot = self.still_shot()
        reference = SCREENS / f"{name}.png"
        if WRITE_SCREENS:
            SCREENS.mkdir(exist_ok=True)
            shot.save(reference)
            return
        self.assertTrue(reference.exists(), f"no reviewed picture {reference}")
        seen = Image.open(reference).convert("RGB")
        self.assertEqual(seen.size, shot.size, name)
        share = self.differing(shot, seen)
        if share >= 0.005:
            SEEN.mkdir(exist_ok=True)  # outlives the test's own folder, to be looked at
            shot.save(SEEN / f"{name}.png")
        self.assertLess(share, 0.005, f"{name}: compare {SEEN / (name + '.png')} with {reference}")

    def test_1_opens_home_with_cash_features_from_its_origin(self):
        state = self.until(lambda s: s["scene"] == "Home" and s["fxStatus"] == "FX_OPEN")
        self.assertTrue(state["isFxOpen"])
        width, height = self.browser.execute_script(
            "const c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual((width, height), (390 * 3, 844 * 3), "the canvas has the phone's own pixels")
        access = (self.site.dir / "access.log").read_text()
        self.assertIn("POST /v2/", access, "the rules came through the page's origin")
        self.until(lambda s: s["banner"])  # the advert strip has come
        self.look("home")

    # What the page asks for as it starts (its preload links) is what the game's start then uses:
    # a preload that does not match its use (another mode, other credentials) is fetched twice.
    def test_1_each_file_of_the_game_is_fetched_once(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        fetched = self.browser.execute_script(
            "return performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname);")
        _, files = self.game_files()
        for name in ("pipmerge.js", "pipmerge.wasm", "pipmerge.data"):
            self.assertEqual(fetched.count("/" + files[name]), 1, f"{name} ({files[name]}): {fetched}")

    def test_2_tutorial_played_by_touch_merges(self):
        self.until(lambda s: s["scene"] == "Home")
        self.press("HomeScene.OnPlay", lambda s: s["scene"] == "Play" and s["tutorialStep"] == "Move_Dice_1")
        for move, cell in TUTORIAL:
            # Each move once the tutorial's hand has shown it (a finger that comes sooner is refused).
            before = self.until(lambda s: s["tutorialArmed"])
            if move == "tap":
                at = self.drive("where tray")["at"]
                touch(self.browser, "touchStart", at)
                touch(self.browser, "touchEnd", at)
                self.until(lambda s: s["tray"]["rotation"] != before["tray"]["rotation"])
            else:
                path = self.drive(f"where tray {cell}")
                finger_drag(self.browser, path["press"], path["lift"])
                r, c = map(int, cell.split(","))
                self.until(lambda s: s["board"][r][c] != 0 or s["score"] > before["score"])
            self.until(lambda s: s["tutorialStep"] != before["tutorialStep"], 10)
        state = self.until(lambda s: s["score"] > 0)
        self.assertGreater(state["score"], 0, "the tutorial's last move merged")
        self.assertEqual(state["tutorialStep"], "Show_Popup")
        self.press("Tutorials.OnDoneTutorial", lambda s: s["tutorialStep"] == "Done" and not s["isAnimating"])
        self.look("play")

    # On a board laid out by the driver, a single die of `level` dragged by a finger onto `cell`.
    def drop(self, board, level, cell):
        self.until(lambda s: s["scene"] == "Play" and s["tray"]["kind"] != "none" and not s["isAnimating"])
        self.drive("fixture board " + " ".join(board))
        self.drive(f"fixture tray single {level}")
        path = self.drive(f"where tray {cell}")
        finger_drag(self.browser, path["press"], path["lift"])

    def test_3_a_merge_by_touch(self):
        self.drop("00000 00000 03300 00000 00000".replace(" ", ""), 3, "2,3")
        state = self.until(lambda s: s["board"][2][2:4] in ([0, 4], [4, 0]) and not s["isAnimating"])
        self.assertEqual(sum(v for row in state["board"] for v in row), 4, "three 3s became one 4")
        self.assertTrue(self.browser.execute_script("return window.vibrated || []"), "the merge vibrated the phone")
        self.look("merge")

    def test_4_reload_brings_back_the_same_board(self):
        # A move of the player's own once the tutorial is over: the game is kept from then on.
        self.drop("0" * 25, 1, "0,0")
        state = self.until(lambda s: s["board"][0][0] == 1 and s["keptGame"] and not s["isAnimating"])
        board = state["board"]
        self.wait_saved()
        # The first save asked the browser to keep the saves; the game's log says what it answered.
        try:
            WebDriverWait(self.browser, 10, poll_frequency=0.2).until(lambda _: PERSISTENCE.search(self.console()))
        except TimeoutException:
            self.fail("the game's log does not say whether the browser keeps the saves")
        # The reloaded page's files wait in IndexedDB behind a transaction held open here until
        # the test lets go: the driver says meanwhile that the game is starting, and tells nothing
        # of an empty folder (which the game would remember: no kept game).
        held = self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HOLD_FILES})
        try:
            self.browser.refresh()
            WebDriverWait(self.browser, 60, poll_frequency=0.1).until(
                lambda b: b.execute_script("return !!(window.Module && Module.calledRun && window.filesHeld)"))
            answer = json.loads(self.browser.execute_script("return pipmerge.driver('state')"))
            self.assertTrue(answer.get("starting"), f"the driver before the game's files are there: {answer}")
        finally:
            self.browser.execute_script("window.letFilesGo = true")
            self.browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", held)
        state = self.until(lambda s: s["scene"] == "Home")
        self.assertTrue(state["keptGame"], "the game in progress was kept across the reload")
        self.drive("press HomeScene.OnContinue")
        state = self.until(lambda s: s["scene"] == "Play")
        self.assertEqual(state["board"], board)

    def test_5_a_second_tab_is_refused(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        first = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        try:
            self.browser.get(self.site.address + "/")
            WebDriverWait(self.browser, 20).until(lambda b: b.execute_script("return !!(window.pipmerge && pipmerge.refused)"))
            text = self.browser.execute_script("return document.getElementById('message').textContent")
            self.assertIn("already open in another tab", text)
            self.assertFalse(self.browser.execute_script("return !!window.Module"), "the second tab started no game")
        finally:
            self.browser.close()
            self.browser.switch_to.window(first)
        self.assertIn(self.state()["scene"], ("Home", "Play"), "the first tab plays on")

    # The saves are written at the end of their frame; IndexedDB commits them a moment later.
    def wait_saved(self):
        WebDriverWait(self.browser, 20, poll_frequency=0.1).until(lambda b: not b.execute_script("return pipmerge.saving()"))

    # A button pressed through the driver once it shows and nothing animates (a press while
    # something does is ignored, as a player's is), then until `then` holds.
    def press(self, button, then, seconds=30):
        answer = {}

        def pressed(_):
            answer.update(json.loads(self.browser.execute_script("return pipmerge.driver(arguments[0])", "press " + button)))
            return answer.get("ok") and not answer.get("busy")
        try:
            self.until(lambda s: not s["isAnimating"], seconds)
            WebDriverWait(self.browser, seconds, poll_frequency=0.2).until(pressed)
        except TimeoutException:
            self.fail(f"{button} could not be pressed in {seconds} s: {answer}")
        return self.until(then, seconds)

    def offline(self, off):
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": off, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def test_6_offline_the_puzzle_plays_and_cash_needs_the_internet(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        WebDriverWait(self.browser, 30, poll_frequency=0.2).until(
            lambda b: b.execute_script("return !!navigator.serviceWorker.controller"))
        self.offline(True)
        try:
            self.browser.refresh()
            # The rules kept from the last answer open the cash features, as on the desktop
            # with its rule server out of reach; a cash-out then says it needs the internet.
            self.until(lambda s: s["scene"] == "Home" and s["fxStatus"] == "FX_OPEN", 60)
            self.drive("fixture cash 1200")
            self.press("HomeScene.OnPaypal", lambda s: s["popups"] == ["PopupPaypal"])
            self.press("PopupPaypalCell.OnRedeem 0", lambda s: s["popups"][-1:] == ["PopupPaypalRedeem"])
            self.drive("type PopupPaypalRedeem.emailInput player@example.com")
            self.drive("press PopupPaypalRedeem.OnRedeem")
            state = self.until(lambda s: s["alerts"])
            self.assertEqual(state["alerts"], [{"title": "Internet Needed",
                                                "message": "Make sure you have internet connection to redeem!"}])
            self.assertEqual(state["cashCents"], 1200, "nothing was cashed out")
            self.drive("alert ok")
            self.press("PopupPaypalRedeem.OnClose", lambda s: s["popups"] == ["PopupPaypal"])
            self.press("PopupPaypal.OnClose", lambda s: s["popups"] == [])
            # The kept game plays on: a die dropped by a finger lands.
            self.press("HomeScene.OnContinue", lambda s: s["scene"] == "Play" and s["tray"]["kind"] != "none")
            self.assertEqual(self.state()["board"][0][0], 1, "the kept game came back offline")
            self.drop("1" + "0" * 24, 2, "4,4")
            self.until(lambda s: s["board"][4][4] == 2 and not s["isAnimating"])
        finally:
            self.offline(False)


    # What the page fetches, as the page fetches it: its status, type and bytes.
    def fetch(self, path):
        status, kind, body = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(arguments[0], {cache: "no-store"}).then(async (r) => {
              const bytes = new Uint8Array(await r.arrayBuffer());
              done([r.status, r.headers.get("content-type"), Array.from(bytes)]);
            }, (e) => done([0, String(e), []]));""", path)
        return status, kind, bytes(body)

    def test_7_installable(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        link = self.browser.execute_script("return document.querySelector('link[rel=manifest]').href")
        status, kind, body = self.fetch(link)
        self.assertEqual((status, kind), (200, "application/manifest+json"), "the manifest as a browser wants it")
        manifest = json.loads(body)
        self.assertEqual((manifest["display"], manifest["orientation"]), ("fullscreen", "portrait"))
        self.assertEqual((manifest["start_url"], manifest["scope"]), ("./", "./"))
        page = self.browser.execute_script(
            "return [document.querySelector('meta[name=theme-color]').content,"
            " getComputedStyle(document.body).backgroundColor]")
        self.assertEqual(manifest["theme_color"], page[0], "the page's theme is the manifest's")
        night = tuple(int(manifest["background_color"][i:i + 2], 16) for i in (1, 3, 5))
        self.assertEqual(page[1], "rgb({}, {}, {})".format(*night), "the splash is the page's own colour")
        # Chromium reads the manifest as the page's and finds nothing against installing the page.
        read = self.browser.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(read["url"], link)
        self.assertEqual(read["errors"], [])
        installable = self.browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(installable["installabilityErrors"], [])
        # Each icon is a PNG of its size, the service worker keeps it, and the maskable one fills
        # its square (a launcher cuts its own shape from it).
        icons = [(icon["src"], icon["sizes"], icon["purpose"]) for icon in manifest["icons"]]
        icons.append(("apple-touch-icon.png", "180x180", "apple"))
        self.assertEqual({purpose for _, _, purpose in icons}, {"any", "maskable", "apple"})
        self.assertIn("192x192", {sizes for _, sizes, purpose in icons if purpose == "any"})
        self.assertIn("512x512", {sizes for _, sizes, purpose in icons if purpose == "any"})
        for src, sizes, purpose in icons:
            status, kind, body = self.fetch(src)
            self.assertEqual((status, kind), (200, "image/png"), src)
            picture = Image.open(io.BytesIO(body))
            self.assertEqual("{}x{}".format(*picture.size), sizes, src)
            if purpose != "any":
                self.assertEqual(picture.convert("RGBA").getextrema()[3], (255, 255), f"{src} is opaque")
            kept = self.browser.execute_async_script(
                "caches.match(arguments[0]).then((r) => arguments[1](!!r))", src)
            self.assertTrue(kept, f"the service worker keeps {src}")
        self.assertTrue(self.browser.execute_async_script(
            "caches.match('manifest.webmanifest').then((r) => arguments[0](!!r))"), "the service worker keeps the manifest")

    # The next build of the game on the server: its script changed, so it has another hashed name.
    # files.js as the site serves it, and the game's files by their hashed names in it.
    def game_files(self):
        listing = (self.site.root / "files.js").read_text()
        return listing, json.loads(listing[listing.index("{"):listing.rindex("}") + 1])

    def serve_a_new_version(self):
        root = self.site.root
        listing, files = self.game_files()
        old = files["pipmerge.js"]
        script = (root / old).read_bytes() + b"\n// the next build\n"
        new = f"pipmerge.{hashlib.sha256(script).hexdigest()[:16]}.js"
        (root / new).write_bytes(script)
        (root / "files.js").write_text(listing.replace(old, new))
        return new

    def test_8_a_new_version_waits_for_the_next_start(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        WebDriverWait(self.browser, 30, poll_frequency=0.2).until(
            lambda b: b.execute_script("return !!navigator.serviceWorker.controller"))
        self.browser.execute_script("window.stillTheSamePage = true")
        new = self.serve_a_new_version()
        # The page looks for a new version each time it comes back to the front, as a phone brings
        # it: brought back every few seconds, as a look can come to nothing (an install that fails
        # under load, a check while another is under way).
        looks = []

        def notice_shown(b):
            if not looks or time.monotonic() - looks[-1] > 5:
                looks.append(time.monotonic())
                b.execute_script("document.dispatchEvent(new Event('visibilitychange'))")
            return b.execute_script("return !document.getElementById('notice').hidden")
        WebDriverWait(self.browser, 60, poll_frequency=0.2).until(notice_shown)
        notice = self.browser.execute_script("return document.getElementById('notice').textContent")
        self.assertIn("A new version of Pipmerge is ready", notice)
        self.assertTrue(self.browser.execute_script("return window.stillTheSamePage === true"), "no reload under the game")
        # The game plays on, and what it keeps now comes with the new version.
        if self.state()["scene"] == "Home":
            self.drive("press HomeScene.OnContinue")
        self.drop("0" * 25, 2, "4,4")
        state = self.until(lambda s: s["board"][4][4] == 2 and s["keptGame"] and not s["isAnimating"])
        self.wait_saved()
        # The next start takes the new version: its build runs, with the game kept.
        self.browser.refresh()
        self.until(lambda s: s["scene"] == "Home" and s["keptGame"], 60)
        self.assertIn(new, self.browser.execute_script(
            "return [...document.scripts].map((s) => s.src).join(' ')"), "the new build runs")
        self.drive("press HomeScene.OnContinue")
        self.assertEqual(self.until(lambda s: s["scene"] == "Play")["board"], state["board"])

    # Every answer of the site tells browsers to keep to TLS (nginx drops a server's header in a
    # location that adds its own): the page, the manifest, a file named by its hash, the rule server's.
    def test_9_every_answer_keeps_browsers_to_tls(self):
        icon = json.loads(self.fetch("manifest.webmanifest")[2])["icons"][0]["src"]
        for path in ("/", "/index.html", "/manifest.webmanifest", f"/{icon}", "/timestamp"):
            with urllib.request.urlopen(self.site.address + path) as answer:
                self.assertEqual(answer.headers.get("Strict-Transport-Security"), "max-age=63072000", path)

    # A move, then at once the tab goes (closed, or left for another page), before the test
    # asks anything more of it: opened again, CONTINUE has the move. The board before the move
    # is in IndexedDB first, so a lost move shows as that board.
    def test_9_a_tab_closed_right_after_a_move_keeps_it(self):
        for i, how in enumerate(("the tab closed", "another page opened")):
            with self.subTest(how):
                game = self.browser.current_window_handle
                if how == "the tab closed":  # a tab to carry on in (the last one would end the browser)
                    self.browser.switch_to.new_window("tab")
                    carry_on = self.browser.current_window_handle
                    self.browser.switch_to.window(game)
                self.until(lambda s: s["scene"] in ("Home", "Play"))
                if self.state()["scene"] == "Home":
                    self.press("HomeScene.OnContinue", lambda s: s["scene"] == "Play")
                self.until(lambda s: s["tray"]["kind"] != "none" and not s["isAnimating"])
                before = [[0] * 5 for _ in range(5)]
                before[4][4] = i + 3
                self.drive("fixture board " + " ".join(str(v) for row in before for v in row))
                self.drive("fixture tray single 1")
                start = self.state()["time"]
                self.until(lambda s: s["time"] > start)  # a frame has kept that board...
                self.wait_saved()  # ...in IndexedDB
                path = self.drive(f"where tray 0,{i}")
                finger_drag(self.browser, path["press"], path["lift"])
                if how == "the tab closed":
                    self.browser.close()
                    self.browser.switch_to.window(carry_on)
                self.leave_the_game()
                self.browser.get(self.site.address + "/?seed=1")
                self.until(lambda s: s["scene"] == "Home" and s["keptGame"], 60)
                state = self.press("HomeScene.OnContinue", lambda s: s["scene"] == "Play" and s["tray"]["kind"] != "none")
                moved = [row[:] for row in before]
                moved[0][i] = 1
                self.assertEqual(state["board"], moved, "the move made just before the tab went is kept")

    # Another page of the site; the game's page left lets go of its lock a moment later (until
    # then a new one would be a second tab).
    def leave_the_game(self):
        self.browser.get(self.site.address + "/config.js")
        WebDriverWait(self.browser, 20, poll_frequency=0.1).until(lambda b: b.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.locks.query().then((s) => done(!s.held.some((l) => l.name === 'pipmerge-game')));"))

    # The page reads nothing back only from a database its own open has created: one that an
    # older version of the store left (an upgrade, not a creation) is read, and its files kept.
    def test_9_saves_in_a_store_of_an_older_version_are_read(self):
        self.leave_the_game()
        self.browser.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": self.site.address, "storageTypes": "all"})
        kept = "kept by the store's older version"
        self.browser.execute_async_script("""
            const [text, done] = arguments;
            const opened = indexedDB.open("/data", 20);
            opened.onupgradeneeded = () => opened.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp");
            opened.onsuccess = () => {
              const transaction = opened.result.transaction(["FILE_DATA"], "readwrite");
              transaction.objectStore("FILE_DATA").put(
                {timestamp: new Date(), mode: 0o100600, contents: new TextEncoder().encode(text)}, "/data/older.txt");
              transaction.oncomplete = () => { opened.result.close(); done(); };
            };""", kept)
        self.browser.get(self.site.address + "/?seed=1")
        self.until(lambda s: s["scene"] in ("Home", "Play"), 60)
        self.assertEqual(self.browser.execute_script(
            "try { return Module.FS.readFile('/data/older.txt', {encoding: 'utf8'}); } catch (e) { return String(e); }"), kept)


if __name__ == "__main__":
    if not (pathlib.Path(SITE) / "files.js").exists():
        print(f"no web build in {SITE}: `scripts/dev web` builds it")
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
