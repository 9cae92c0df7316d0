#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's nginx snippet for hosting the page, served by a real nginx on
127.0.0.1: /ostavel redirects to /ostavel/, which serves the page; every file
of the app is served as it is; the page and the worker come compressed to a
client that asks for it, and the worker with a cache rule that makes browsers
revalidate it. ostavel-web's README.Debian holds the same snippet. The
folder served holds stand-ins with the app's file names. Exits 77 (skipped)
where nginx is missing.

    nginx-snippet.py SOURCE_DIR
"""
import argparse
import gzip
import http.client
import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

APP_FILES = ["index.html", "sw.js", "ostavel.webmanifest", "ostavel.svg",
             "ostavel-192.png", "ostavel-512.png", "ostavel-maskable.png"]
FOLDER = "/usr/share/ostavel-web/"


def readme_snippet(readme):
    """The nginx block after the marker <!-- checked nginx -->."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    start = lines.index("<!-- checked nginx -->")
    if lines[start + 1] != "```nginx":
        sys.exit("README.md: no ```nginx block after <!-- checked nginx -->")
    end = lines.index("```", start + 2)
    return lines[start + 2:end]


def debian_snippet(note):
    """The indented block of README.Debian that starts with 'location'."""
    lines = note.read_text(encoding="utf-8").splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("    location"))
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    while block and not block[-1]:
        block.pop()
    return block


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def get(port, path, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    connection.request("GET", path, headers=headers or {})
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response, body


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source", type=pathlib.Path, help="the source tree")
    source = parser.parse_args().source
    nginx = shutil.which("nginx") or shutil.which("nginx", path="/usr/sbin:/sbin")
    if not nginx:
        print("SKIP: nginx is missing (Debian package nginx)")
        return 77

    snippet = readme_snippet(source / "README.md")
    failures = []
    if debian_snippet(source / "debian" / "ostavel-web.README.Debian") != snippet:
        failures.append("debian/ostavel-web.README.Debian holds another nginx snippet than README.md")
    text = "\n".join(snippet)
    if FOLDER not in text:
        sys.exit(f"README.md: the nginx snippet does not serve {FOLDER}")

    scale = float(os.environ.get("OSTAVEL_TEST_TIMEOUT_SCALE", "1"))
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        site = work / "site"
        site.mkdir()
        contents = {}
        for name in APP_FILES:
            # Text long enough to be worth compressing, different for each file.
            data = (f"<!-- {name} -->\n" + "Zinsertrag in EUR, Rendite in Prozent\n" * 200).encode()
            (site / name).write_bytes(data)
            contents[name] = data
        (work / "logs").mkdir()
        port = free_port()
        conf = work / "nginx.conf"
        conf.write_text(f"""daemon off;
master_process off;
pid {work}/nginx.pid;
error_log stderr;
events {{}}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log off;
    client_body_temp_path {work}/client;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    server {{
        listen 127.0.0.1:{port};
        server_name localhost;
{text.replace(FOLDER, str(site) + "/")}
    }}
}}
""", encoding="utf-8")
        log = open(work / "nginx.log", "w+b")
        server = subprocess.Popen([nginx, "-p", str(work), "-c", str(conf), "-e", "stderr"],
                                  stdout=log, stderr=subprocess.STDOUT)
        try:
            deadline = time.monotonic() + 60 * scale
            while True:
                if server.poll() is not None:
                    log.seek(0)
                    sys.exit("nginx ended:\n" + log.read().decode(errors="replace"))
                try:
                    socket.create_connection(("127.0.0.1", port), timeout=1).close()
                    break
                except OSError:
                    if time.monotonic() > deadline:
                        sys.exit("nginx did not listen within the bound")
                    time.sleep(0.1)

            response, _ = get(port, "/ostavel")
            location = response.getheader("Location") or ""
            if response.status != 301 or not location.endswith("/ostavel/"):
                failures.append(f"/ostavel: {response.status}, Location '{location}'; "
                                "expected a redirect to /ostavel/")
            response, body = get(port, "/ostavel/")
            if response.status != 200 or body != contents["index.html"]:
                failures.append(f"/ostavel/: {response.status}, not the page")
            for name in APP_FILES:
                response, body = get(port, "/ostavel/" + name)
                if response.status != 200 or body != contents[name]:
                    failures.append(f"/ostavel/{name}: {response.status}, not the file")
            for name in ("index.html", "sw.js"):
                response, body = get(port, "/ostavel/" + name, {"Accept-Encoding": "gzip"})
                if response.getheader("Content-Encoding") != "gzip":
                    failures.append(f"/ostavel/{name} is not compressed for a client that asks")
                elif gzip.decompress(body) != contents[name]:
                    failures.append(f"/ostavel/{name} compressed is not the file")
            response, _ = get(port, "/ostavel/sw.js")
            if response.getheader("Cache-Control") != "no-cache":
                failures.append("/ostavel/sw.js comes without 'Cache-Control: no-cache', but "
                                f"'{response.getheader('Cache-Control')}'")
            response, _ = get(port, "/ostavel/index.html")
            if response.getheader("Content-Type") != "text/html":
                failures.append(f"/ostavel/index.html is served as {response.getheader('Content-Type')}")
        finally:
            server.terminate()
            server.wait(timeout=60 * scale)
            log.close()
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print("nginx-snippet: /ostavel redirects, the app's files are served, "
          "compressed where asked, sw.js revalidated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
