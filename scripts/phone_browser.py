"""Debian's chromium, headless, as a phone: a 390 x 844 portrait screen at pixel ratio 3 with
touch on, drawing WebGL through SwiftShader, driven by chromium-driver (python3-selenium); and a
finger on the page through the DevTools protocol's touch events. Shared by the browser tests and
the web benchmark (bench/web_budgets.py).
"""
import os
import shutil
import time

from selenium import webdriver

PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}


# With `console`, the page's console (the game's log among it) is kept for browser.get_log("browser").
def chromium(profile, console=False):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # chromium refuses to run as root inside its sandbox
    options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
    if console:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(options=options)


# A finger on the page: `point` is in the canvas's pixels (as the game's driver tells them), the
# page's CSS pixels are those over the ratio.
def touch(browser, kind, point):
    points = [] if kind == "touchEnd" else [{"x": point["x"] / PHONE["pixelRatio"], "y": point["y"] / PHONE["pixelRatio"]}]
    browser.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def finger_drag(browser, press, lift, steps=12):
    touch(browser, "touchStart", press)
    for i in range(1, steps + 1):
        t = i / steps
        touch(browser, "touchMove", {"x": press["x"] + (lift["x"] - press["x"]) * t,
                                     "y": press["y"] + (lift["y"] - press["y"]) * t})
        time.sleep(0.02)
    touch(browser, "touchEnd", lift)
