#!/usr/bin/python3
"""The operators' console in a real browser (Debian's chromium, driven headless through
chromium-driver by python3-selenium) against a pipmerge-rules of its own: log in, filter the
queue, open a flagged review and refuse it, approve and pay another, see both in the audit,
export the CSV and compare it with the store, log out and find the old cookie dead; a request
without the CSRF token is refused; a locked name stays locked, but not for a browser that logged
in as it before.

    console_browser_test.py PIPMERGE_RULES_PROGRAM
"""
import csv
import hashlib
import http.client
import io
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "build/pipmerge-rules"
KEY = "browserkeyqwertyuiop"
PASSWORD = "correct horse battery"


def review_body(puid, email, item, value, amount):
    return json.dumps({
        "game_id": "gamdid", "pn": "com.pipmerge.game", "puid": puid, "idfa": "", "currency": "PayPal",
        "system": "android",
        "cash_info": {"amount": amount, "paypal_account": "paypal_account", "email": email, "item_name": item,
                      "item_value": value},
        "condition_info": {"config_version": "pipmerge-default-1", "achievement": {}},
    }, separators=(",", ":"))


class ConsoleInABrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="pipmerge-console-")
        cls.db = os.path.join(cls.dir, "rules.db")
        for name in ("alice", "bob", "carol"):
            subprocess.run([PROGRAM, "operator", "add", name, "--db", cls.db], input=f"{PASSWORD}\n{PASSWORD}\n",
                           text=True, check=True, capture_output=True)
        env = dict(os.environ, PIPMERGE_SIGNING_KEY=KEY)
        cls.server = subprocess.Popen([PROGRAM, "--port", "0", "--db", cls.db, "--console-port", "0"], env=env,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        cls.port = cls.console = None
        while cls.port is None or cls.console is None:
            line = cls.server.stdout.readline()
            if not line:
                raise RuntimeError("pipmerge-rules did not start")
            if "console on http://" in line:
                cls.console = int(line.rsplit(":", 1)[1])
            elif "listening on http://" in line:
                cls.port = int(line.rsplit(":", 1)[1])
        cls.base = f"http://127.0.0.1:{cls.console}"
        # A plain review, two players on one address (flagged), and one to approve and pay.
        cls.plain = cls.send_review("honest-player", "honest@example.com", "g0", 1000, 1500)
        cls.send_review("ring-1", "ring@example.com", "g0", 1000, 1500)
        cls.flagged = cls.send_review("ring-2", "ring@example.com", "g1", 2000, 2500)
        cls.to_pay = cls.send_review("payee", "payee@example.com", "g2", 5000, 6000)

        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1366,900",
                     f"--user-data-dir={os.path.join(cls.dir, 'chromium')}"):
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # chromium refuses to run as root inside its sandbox
        cls.driver = None
        try:
            cls.driver, driver_port = cls.start_chromedriver()
            cls.browser = webdriver.Remote(command_executor=f"http://127.0.0.1:{driver_port}", options=options)
        except Exception:
            # No tearDownClass after a failed setUpClass: nothing started is left running.
            if cls.driver:
                cls.driver.kill()
            cls.server.kill()
            raise
        cls.browser.implicitly_wait(5)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.driver.terminate()
        cls.driver.wait(timeout=30)
        cls.server.terminate()
        cls.server.wait(timeout=30)
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def start_chromedriver(cls):
        """chromedriver on a port it picks itself and prints: a port picked for it beforehand may
        be taken by another test's server before chromedriver binds it."""
        log_path = os.path.join(cls.dir, "chromedriver.log")
        with open(log_path, "w") as log:
            driver = subprocess.Popen(["/usr/bin/chromedriver", "--port=0"], stdout=log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and driver.poll() is None:
            with open(log_path) as log:
                found = re.search(r"started successfully on port (\d+)", log.read())
            if found:
                return driver, int(found.group(1))
            time.sleep(0.05)
        driver.kill()
        with open(log_path) as log:
            raise RuntimeError("chromedriver did not start: " + log.read())

    @classmethod
    def send_review(cls, puid, email, item, value, amount):
        body = review_body(puid, email, item, value, amount)
        sign = hashlib.md5((body + KEY).encode()).hexdigest()
        connection = http.client.HTTPConnection("127.0.0.1", cls.port, timeout=10)
        connection.request("POST", "/v2/cash/review", body, {"sign": sign, "Content-Type": "application/json"})
        answer = json.loads(connection.getresponse().read())
        connection.close()
        return answer["data"]["review_id"]

    def request(self, method, path, cookie="", body=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.console, timeout=10)
        headers = {"Cookie": cookie} if cookie else {}
        if body is not None:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, path, body, headers)
        response = connection.getresponse()
        result = (response.status, response.getheader("Location"), response.getheader("Set-Cookie"),
                  response.read().decode())
        connection.close()
        return result

    def log_in(self, name, password):
        self.browser.get(self.base + "/login")
        self.browser.find_element(By.NAME, "name").send_keys(name)
        field = self.browser.find_element(By.NAME, "password")
        field.send_keys(password)
        field.submit()

    def shows(self, css, text):
        """Waits for the page a submitted form leads to: the old page may still be up at first."""
        def found(browser):
            try:
                return text in browser.find_element(By.CSS_SELECTOR, css).text
            except Exception:  # the element went with the old page
                return False
        WebDriverWait(self.browser, 20).until(found, f"{css} never showed {text!r}")

    def session_cookie(self):
        cookie = self.browser.get_cookie("pipmerge_console")
        return f"pipmerge_console={cookie['value']}" if cookie else ""

    def test_an_operators_round(self):
        self.log_in("alice", PASSWORD)
        self.shows(".count", "4 reviews")
        cookie = self.browser.get_cookie("pipmerge_console")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")

        # Filter by address, with the keyboard: "/" goes to the filters.
        self.browser.find_element(By.TAG_NAME, "body").send_keys("/")
        self.browser.find_element(By.NAME, "address").send_keys("ring@example.com")
        self.browser.find_element(By.NAME, "address").submit()
        self.shows(".count", "2 reviews")

        # The flagged one: the newest of the two on the shared address.
        flagged_rows = self.browser.find_elements(By.CSS_SELECTOR, "tr.flagged")
        self.assertEqual(len(flagged_rows), 2)
        flagged_rows[0].find_element(By.TAG_NAME, "a").click()
        self.shows("h1", self.flagged)
        self.assertIn("address used by 2 players", self.browser.find_element(By.CLASS_NAME, "flags").text)
        reason = self.browser.find_element(By.CSS_SELECTOR, "input[name=note][data-key=r]")
        reason.send_keys("one address, two players")
        reason.submit()
        self.shows("dl.review .state", "refused")

        # Approve and pay another.
        self.browser.get(self.base + "/review?id=" + self.to_pay)
        self.browser.find_element(By.CSS_SELECTOR, "button[data-key=a]").click()
        self.shows("dl.review .state", "approved")
        reference = self.browser.find_element(By.CSS_SELECTOR, "input[name=note][data-key=p]")
        reference.send_keys("PAYOUT-778")
        reference.submit()
        self.shows("dl.review .state", "paid")

        # Both in the audit.
        self.browser.find_element(By.LINK_TEXT, "Audit").click()
        self.shows("h1", "Audit")
        audit = self.browser.find_element(By.CSS_SELECTOR, "table.audit tbody").text
        self.assertIn("one address, two players", audit)
        self.assertIn("PAYOUT-778", audit)
        self.assertEqual(len(self.browser.find_elements(By.CSS_SELECTOR, "table.audit tbody tr")), 3)

        # The CSV export, as the browser's session fetches it, against the store itself.
        status, _, _, text = self.request("GET", "/export.csv", self.session_cookie())
        self.assertEqual(status, 200)
        exported = list(csv.DictReader(io.StringIO(text)))
        with sqlite3.connect(self.db) as db:
            stored = db.execute("SELECT review_id, state, puid, email, item_name, item_value, amount, payout_ref,"
                                " refusal_reason FROM reviews ORDER BY id").fetchall()
        self.assertEqual([(r["review_id"], r["state"], r["puid"], r["email"], r["item_name"], int(r["item_value"]),
                           int(r["amount"]), r["payout_ref"], r["refusal_reason"]) for r in exported], stored)

        # A state change without the CSRF token is refused, even with a live session.
        status, _, _, _ = self.request("POST", "/review/change", self.session_cookie(),
                                       urllib.parse.urlencode({"id": self.plain, "from": "pending", "to": "approved"}))
        self.assertEqual(status, 403)
        with sqlite3.connect(self.db) as db:
            self.assertEqual(db.execute("SELECT state FROM reviews WHERE review_id = ?", (self.plain,)).fetchone()[0],
                             "pending")

        # Log out: the old cookie opens nothing any more.
        old = self.session_cookie()
        self.browser.find_element(By.CSS_SELECTOR, "form.logout button").click()
        WebDriverWait(self.browser, 20).until(lambda b: "/login" in b.current_url)
        status, location, _, _ = self.request("GET", "/", old)
        self.assertEqual((status, location), (303, "/login"))

    def test_a_locked_name_stays_locked(self):
        for _ in range(5):
            self.log_in("bob", "not the password")
            self.shows(".problem", "Wrong name or password")
        self.log_in("bob", PASSWORD)
        self.shows(".problem", "locked for 15 minutes")
        self.assertIsNone(self.browser.get_cookie("pipmerge_console"))
        status, _, cookie, _ = self.request("POST", "/login", "", urllib.parse.urlencode({"name": "bob", "password": PASSWORD}))
        self.assertEqual((status, cookie), (429, None))

    def test_a_browser_that_logged_in_before_passes_the_names_lock(self):
        self.log_in("carol", PASSWORD)
        self.shows(".count", "reviews")
        self.browser.find_element(By.CSS_SELECTOR, "form.logout button").click()
        WebDriverWait(self.browser, 20).until(lambda b: "/login" in b.current_url)
        device = self.browser.get_cookie("pipmerge_device_carol")
        self.assertIsNotNone(device)
        self.assertEqual((device["path"], device["httpOnly"], device["sameSite"]), ("/login", True, "Strict"))
        # Someone else's guesses lock the name...
        wrong = urllib.parse.urlencode({"name": "carol", "password": "not the password"})
        for _ in range(5):
            self.assertEqual(self.request("POST", "/login", "", wrong)[0], 401)
        right = urllib.parse.urlencode({"name": "carol", "password": PASSWORD})
        self.assertEqual(self.request("POST", "/login", "", right)[0], 429)
        # ...but this browser sends its device cookie with the form and is let in.
        self.log_in("carol", PASSWORD)
        self.shows(".count", "reviews")
        self.browser.find_element(By.CSS_SELECTOR, "form.logout button").click()
        WebDriverWait(self.browser, 20).until(lambda b: "/login" in b.current_url)


if __name__ == "__main__":
    unittest.main(verbosity=2)
