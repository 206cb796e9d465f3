#!/usr/bin/env python3
"""The browser build's speed and size: the time to simulate and draw a frame of level 1 (scene 4)
in headless Chromium on a phone-sized landscape screen, beside the 16.7 ms budget of 60 frames a
second, and the size of the download (page, script, module, data; gzip-compressed) beside 10 MB.
    tools/web/bench.py [--frames N]   (build/web must exist: ./quads web)"""
import gzip
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp  # noqa: E402

FRAME_BUDGET_MS = 1000 / 60
DOWNLOAD_BUDGET = 10 * 1000 * 1000
FILES = ["index.html", "quads.js", "quads.wasm", "quads.data"]


def download_size(site):
    sizes = {}
    for name in FILES:
        with open(os.path.join(site, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), compresslevel=9))
    return sizes


def frame_time(site, frames, scale):
    server = cdp.Server(site)
    browser = cdp.Browser(844, 390, scale=scale, mobile=True)
    try:
        browser.open(server.url)
        browser.wait("typeof quads !== 'undefined' && quads.ready()", 90, "the game to start")
        if not browser.eval("quads.load(4)"):
            raise RuntimeError("level 1 did not load")
        browser.eval("quads.bench(60)")  # warm up: shaders, text textures, the JIT
        return browser.eval("quads.bench(%d)" % frames)
    finally:
        browser.close()
        server.close()


def main():
    sys.stdout.reconfigure(line_buffering=True)
    frames = 300
    if "--frames" in sys.argv:
        frames = int(sys.argv[sys.argv.index("--frames") + 1])
    site = os.path.join(ROOT, "build", "web")
    if not os.path.exists(os.path.join(site, "quads.wasm")):
        print("bench: build/web is missing; run ./quads web first", file=sys.stderr)
        return 2
    sizes = download_size(site)
    total = sum(sizes.values())
    print("web download (gzip): %s = %.2f MB (budget %.0f MB)%s" % (
        ", ".join("%s %.0f kB" % (k, v / 1000) for k, v in sizes.items()), total / 1e6, DOWNLOAD_BUDGET / 1e6,
        "" if total <= DOWNLOAD_BUDGET else "  OVER BUDGET"))
    for scale in (1, 2):
        r = frame_time(site, frames, scale)
        print("web frame, level 1 at 844x390 CSS px x%d (%dx%d canvas): mean %.2f ms, slowest %.2f ms over %d frames (budget %.1f ms)%s" % (
            scale, 844 * scale, 390 * scale, r["meanMs"], r["worstMs"], r["frames"], FRAME_BUDGET_MS,
            "" if r["meanMs"] <= FRAME_BUDGET_MS else "  OVER BUDGET"))
    print(json.dumps({"downloadBytesGzip": total, "files": sizes}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
