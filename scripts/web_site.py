#!/usr/bin/python3
"""The web game served as a player reaches it, on this machine: pipmerge-rules on a free
loopback port and nginx with the site of deploy/ (only its ports, paths and upstream changed,
plain HTTP on 127.0.0.1, where a browser ignores the site's HSTS header) serving build-web/site
and handing /v2/ and /timestamp to the rule server, on one origin. Used by `scripts/dev web` and by the browser tests.

    web_site.py PIPMERGE_RULES SITE_DIR   (prints the address, serves until stopped)
"""
import os
import pathlib
import re
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SOURCE = pathlib.Path(__file__).resolve().parent.parent
DEPLOYED_SITE = SOURCE / "deploy" / "nginx-pipmerge-web.conf"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LocalSite:
    """Starts with the object's start(), stops with stop(); `address` is the page's origin."""

    def __init__(self, rules_program, site_dir, key=None, rules_args=()):
        self.rules_program = str(rules_program)
        self.site_dir = pathlib.Path(site_dir).resolve()
        self.key = key or secrets.token_hex(16)
        self.rules_args = list(rules_args)
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="pipmerge-web-"))
        self.root = self.dir / "site"
        self.rules = self.nginx = None
        self.address = None

    def start(self):
        # The served copy of the site carries this server's key, as a deployment's would.
        shutil.copytree(self.site_dir, self.root)
        (self.root / "config.js").write_text(f'window.PIPMERGE_SIGNING_KEY = "{self.key}";\n')
        self.rules = subprocess.Popen(
            [self.rules_program, "--port", "0", "--db", str(self.dir / "rules.db"), *self.rules_args],
            env=dict(os.environ, PIPMERGE_SIGNING_KEY=self.key), stdout=subprocess.PIPE,
            stderr=open(self.dir / "rules.log", "w"), text=True)
        rules_port = None
        while rules_port is None:
            line = self.rules.stdout.readline()
            if not line:
                raise RuntimeError(f"pipmerge-rules did not start: {(self.dir / 'rules.log').read_text()}")
            if "listening on http://" in line:
                rules_port = int(line.rsplit(":", 1)[1])
        port = free_port()
        (self.dir / "nginx.conf").write_text(self.nginx_conf(port, rules_port))
        (self.dir / "temp").mkdir()
        os.chmod(self.dir / "temp", 0o777)
        os.chmod(self.dir, 0o755)
        self.nginx = subprocess.Popen(["nginx", "-p", str(self.dir), "-c", str(self.dir / "nginx.conf"),
                                       "-g", "daemon off;"], stderr=open(self.dir / "nginx.out", "w"))
        self.address = f"http://127.0.0.1:{port}"
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return self
            except OSError:
                if self.nginx.poll() is not None:
                    break
                time.sleep(0.05)
        raise RuntimeError(f"nginx did not start: {(self.dir / 'nginx.out').read_text()}")

    def nginx_conf(self, port, rules_port):
        site = DEPLOYED_SITE.read_text()
        changes = [
            (r"listen 443 ssl;", f"listen 127.0.0.1:{port};"),
            (r"listen \[::\]:443 ssl;\n", ""),
            (r"\n    ssl_[^\n]*", ""),
            (r"server 127\.0\.0\.1:8080;", f"server 127.0.0.1:{rules_port};"),
            (r"root /var/www/pipmerge;", f"root {self.root};"),
            (r"/var/log/nginx/pipmerge-web\.access\.log", str(self.dir / "access.log")),
            (r"/var/log/nginx/pipmerge-web\.error\.log", str(self.dir / "error.log")),
        ]
        for pattern, replacement in changes:
            site, count = re.subn(pattern, replacement, site)
            if count == 0:
                raise RuntimeError(f"the deploy site no longer has {pattern}")
        temp = self.dir / "temp"
        return (f"worker_processes 1;\npid {self.dir / 'nginx.pid'};\nerror_log {self.dir / 'error.log'} warn;\n"
                "events { worker_connections 256; }\n"
                f"http {{\n include /etc/nginx/mime.types;\n default_type application/octet-stream;\n"
                f" client_body_temp_path {temp}/body;\n proxy_temp_path {temp}/proxy;\n"
                f" fastcgi_temp_path {temp}/fastcgi;\n uwsgi_temp_path {temp}/uwsgi;\n scgi_temp_path {temp}/scgi;\n"
                f"{site}\n}}\n")

    def stop(self):
        for process in (self.nginx, self.rules):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def main():
    site = LocalSite(sys.argv[1], sys.argv[2]).start()
    print(f"Pipmerge plays at {site.address}/ (rule server behind it; Ctrl-C stops both)", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        while site.nginx.poll() is None and site.rules.poll() is None:
            time.sleep(1)
    except KeyboardInterrupt:
        pass
    finally:
        site.stop()


if __name__ == "__main__":
    main()
