#!/usr/bin/python3
"""The web game in a real browser, as a phone plays it: Debian's chromium, headless, in phone
emulation (a 390 x 844 portrait screen at pixel ratio 3, touch on), driven by chromium-driver and
python3-selenium, against the nginx site of deploy/ and a pipmerge-rules of its own (both on
loopback, started and stopped here). The page loads to Home with its cash features open through
the page's origin; the tutorial is played with touch events (Input.dispatchTouchEvent), each die
landing on the cell the tutorial shows, and its last move merges; a reload brings back CONTINUE
with the same board; a second tab is refused and changes nothing; offline, the service worker
serves the game and the kept game plays on.

    web_game_test.py PIPMERGE_RULES_PROGRAM WEB_SITE_DIR
"""
import io
import json
import os
import pathlib
import shutil
import sys
import tempfile
import time
import unittest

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
# The tutorial's guided moves: what the finger does, the cell the die must land on, and how long
# the tutorial's hand takes to show the next move (as in the desktop's tutorial tests).
TUTORIAL = [("drag", "2,2", 2.2), ("drag", "3,1", 3.6), ("tap", None, 1.2), ("drag", "2,3", 2.5)]


class WebGameOnAPhone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="pipmerge-webtest-")
        cls.site = web_site.LocalSite(PROGRAM, SITE).start()
        cls.browser = chromium(os.path.join(cls.dir, "profile"))
        # A headless browser has no motor: what the game asks of it is written down instead.
        cls.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "navigator.vibrate = (pattern) => { (window.vibrated = window.vibrated || []).push(pattern);"
            " return true; };")})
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

    def until(self, what, seconds=30):
        seen = {}

        def met(_):
            if not self.browser.execute_script("return !!(window.Module && Module.calledRun)"):
                return False
            seen["state"] = self.state()
            return what(seen["state"])
        try:
            WebDriverWait(self.browser, seconds, poll_frequency=0.2).until(met)
        except TimeoutException:
            self.fail(f"not so after {seconds} s; the game's state: {seen.get('state')}")
        return seen["state"]

    # The phone's screen as the player sees it, compared with its reviewed picture at a quarter
    # of the phone's pixels (the layout, not the anti-aliasing), as the desktop's screenshots
    # are; PIPMERGE_WRITE_SCREENS=1 writes the pictures anew, to be looked at.
    def look(self, name):
        shot = Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")
        shot = shot.resize((shot.width // 4, shot.height // 4), Image.BILINEAR)
        reference = SCREENS / f"{name}.png"
        if WRITE_SCREENS:
            SCREENS.mkdir(exist_ok=True)
            shot.save(reference)
            return
        self.assertTrue(reference.exists(), f"no reviewed picture {reference}")
        seen = Image.open(reference).convert("RGB")
        self.assertEqual(seen.size, shot.size, name)
        differing = sum(1 for p, q in zip(shot.getdata(), seen.getdata())
                        if abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2]) > 0.25 * 255)
        share = differing / (shot.width * shot.height)
        if share >= 0.005:
            shot.save(pathlib.Path(self.dir) / f"{name}.png")
        self.assertLess(share, 0.005, f"{name}: compare {pathlib.Path(self.dir) / (name + '.png')} with {reference}")

    def test_1_opens_home_with_cash_features_from_its_origin(self):
        state = self.until(lambda s: s["scene"] == "Home" and s["fxStatus"] == "FX_OPEN")
        self.assertTrue(state["isFxOpen"])
        width, height = self.browser.execute_script(
            "const c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual((width, height), (390 * 3, 844 * 3), "the canvas has the phone's own pixels")
        access = (self.site.dir / "access.log").read_text()
        self.assertIn("POST /v2/", access, "the rules came through the page's origin")
        time.sleep(1)  # the cash meter's count-up settles
        self.look("home")

    def test_2_tutorial_played_by_touch_merges(self):
        self.until(lambda s: s["scene"] == "Home")
        self.drive("press HomeScene.OnPlay")
        self.until(lambda s: s["scene"] == "Play" and s["tutorialStep"] == "Move_Dice_1")
        time.sleep(1.2)  # the hand shows the move before the tray may be dragged
        for move, cell, settle in TUTORIAL:
            before = self.state()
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
            time.sleep(settle)
        state = self.until(lambda s: s["score"] > 0)
        self.assertGreater(state["score"], 0, "the tutorial's last move merged")
        self.assertEqual(state["tutorialStep"], "Show_Popup")
        self.drive("press Tutorials.OnDoneTutorial")
        self.until(lambda s: s["tutorialStep"] == "Done" and not s["isAnimating"])
        time.sleep(1)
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
        time.sleep(1)
        self.look("merge")

    def test_4_reload_brings_back_the_same_board(self):
        # A move of the player's own once the tutorial is over: the game is kept from then on.
        self.drop("0" * 25, 1, "0,0")
        state = self.until(lambda s: s["board"][0][0] == 1 and s["keptGame"] and not s["isAnimating"])
        board = state["board"]
        # The move's save is written at the end of its frame; IndexedDB takes it a moment later.
        WebDriverWait(self.browser, 20, poll_frequency=0.1).until(lambda b: not b.execute_script("return pipmerge.saving()"))
        self.browser.refresh()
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

    def test_6_offline_the_puzzle_still_starts(self):
        self.until(lambda s: s["scene"] in ("Home", "Play"))
        WebDriverWait(self.browser, 30, poll_frequency=0.2).until(
            lambda b: b.execute_script("return !!navigator.serviceWorker.controller"))
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            self.browser.refresh()
            state = self.until(lambda s: s["scene"] == "Home", 60)
            self.drive("press HomeScene.OnContinue")
            state = self.until(lambda s: s["scene"] == "Play" and s["tray"]["kind"] != "none")
            self.assertEqual(state["board"][0][0], 1, "the kept game plays on offline")
        finally:
            self.browser.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


if __name__ == "__main__":
    if not (pathlib.Path(SITE) / "files.js").exists():
        print(f"no web build in {SITE}: `scripts/dev web` builds it")
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
