#!/usr/bin/env python3
"""The browser build in headless Chromium on a phone-sized landscape screen: the splash moves on
to the main menu, a touch on play goes on to the next scene, level 1 plays by multi-touch (hold
right with one finger, tap jump with another), the canvas is drawn, the preferences survive
a reload through the browser's storage, on a desktop-sized page level 1 plays by keys, and the
page is an installable app whose service worker lets it start with the network cut. Asserts on the game's own state dump, not on pixels.
    tests/web/browser_test.py [--out DIR]   (build/web must exist: ./quads web)"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 844, 390  # a phone held sideways, in CSS pixels


def scene(b):
    return b.eval("quads.state().scene")


def widget_px(b, path):
    at = b.eval("quads.widget(%s)" % json.dumps(path))
    assert at, "no shown widget %s on scene %s" % (path, scene(b))
    return at["x"] * WIDTH, at["y"] * HEIGHT


def tap(b, path, finger=1):
    x, y = widget_px(b, path)
    b.touch("touchStart", [(finger, x, y)])
    time.sleep(0.15)
    b.touch("touchEnd", [])


def red(b):
    objects = b.eval("quads.state().objects")
    for path, o in objects.items():
        if path == "Red" or path.endswith("/Red"):
            return o
    raise AssertionError("no Red in the level")


def check_splash_then_menu(b):
    b.wait("typeof quads !== 'undefined' && quads.ready()", 90, "the game to start")
    first = scene(b)
    assert first in (0, 1), "the game started on scene %r, not the splash" % first
    b.wait("quads.state().scene === 1", 30, "the splash to move on to the main menu")


def check_play_goes_on(b):
    b.wait("quads.widget('play') !== null", 15, "the play button")
    time.sleep(0.5)  # the menu's buttons take input once it has settled
    tap(b, "play")
    b.wait("quads.state().scene !== 1", 20, "a touch on play to leave the main menu")
    now = scene(b)
    assert now not in (0, 1), "play went to scene %r" % now


def check_level1_by_touch(b, out):
    assert b.eval("quads.load(4)"), "level 1 did not load"
    b.wait("quads.widget('Canvas/Currentlv/right') !== null", 10, "level 1's on-screen controls")
    time.sleep(0.5)
    start = red(b)["pos"]
    rx, ry = widget_px(b, "Canvas/Currentlv/right")
    jx, jy = widget_px(b, "Canvas/Currentlv/j")
    b.touch("touchStart", [(1, rx, ry)])  # one finger holds right
    time.sleep(1.2)
    moved = red(b)
    assert moved["pos"][0] > start[0] + 0.5, "holding right did not run: %s → %s" % (start, moved["pos"])
    b.touch("touchStart", [(1, rx, ry), (2, jx, jy)])  # another taps jump while right is held
    rose = False
    deadline = time.time() + 1.0
    while time.time() < deadline and not rose:
        vy = red(b).get("body", {}).get("vel", [0, 0])[1]
        rose = vy > 1.0
        time.sleep(0.03)
    b.touch("touchMove", [(1, rx, ry)])  # the jump finger lifts, right stays held
    assert rose, "a second finger on jump did not jump while right was held"
    time.sleep(0.6)
    b.touch("touchEnd", [])
    after = red(b)["pos"]
    assert after[0] > moved["pos"][0], "right stopped while the jump finger lifted"
    shot = b.screenshot()
    path = os.path.join(out, "level1-touch.png")
    with open(path, "wb") as f:
        f.write(shot)
    w, h, rows = cdp.png_pixels(b.screenshot(scale=0.25))
    colours = {rows[y][x] for y in range(0, h, 3) for x in range(0, w, 3)}
    assert len(colours) > 20, "the canvas looks blank (%d colours)" % len(colours)
    print("web: screenshot %s" % os.path.relpath(path, ROOT))


def check_back_gesture_pauses(b):
    assert b.eval("quads.state().scene") == 4, "not on level 1"
    assert not b.eval("quads.widget('Canvas/pause/resume')"), "level 1 starts paused"
    b.eval("history.back()")
    b.wait("quads.widget('Canvas/pause/resume') !== null", 5, "the back gesture to pause level 1")
    assert b.eval("quads.state().scene") == 4, "the back gesture left the level instead of pausing it"


def check_portrait_asks_to_turn(b):
    turn = "getComputedStyle(document.getElementById('turn')).display"
    assert b.eval(turn) == "none", "the turn prompt shows in landscape"
    b.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH, deviceScaleFactor=2, mobile=True,
           screenOrientation={"type": "portraitPrimary", "angle": 0})
    try:
        b.wait(turn + " === 'flex'", 5, "the turn prompt in portrait")
    finally:
        b.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=2, mobile=True,
               screenOrientation={"type": "landscapePrimary", "angle": 90})


def check_prefs_survive_reload(b, url):
    before = b.eval("quads.state().prefs")
    b.eval("quads.setPref('SavedScene', 4)")
    assert b.eval("quads.state().prefs.SavedScene") == 4, "the preference was not set"
    # The frame after a save starts storing the file; wait for the browser's storage to finish.
    b.wait("!quads.storing() && quads.state().frame > 0", 10, "the saved preferences to be stored")
    time.sleep(0.3)
    b.wait("!quads.storing()", 10, "the saved preferences to be stored")
    b.open(url)
    b.wait("typeof quads !== 'undefined' && quads.ready()", 90, "the game to start again")
    after = b.eval("quads.state().prefs")
    assert after.get("SavedScene") == 4, "SavedScene was lost across a reload: %s then %s" % (before, after)
    assert set(after) == set(before) | {"SavedScene"}, "preferences changed across a reload: %s then %s" % (before, after)


KEYS = {"ArrowRight": 39, "ArrowUp": 38}


def key(b, kind, name):
    b.call("Input.dispatchKeyEvent", type=kind, key=name, code=name, windowsVirtualKeyCode=KEYS[name],
           nativeVirtualKeyCode=KEYS[name])


def check_level1_by_keys_on_a_desktop(b):
    b.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1, mobile=False)
    assert b.eval("quads.load(4)"), "level 1 did not load"
    b.wait("quads.state().scene === 4 && quads.widget('Canvas/Currentlv/right') !== null", 10, "level 1")
    time.sleep(0.5)
    start = red(b)["pos"]
    key(b, "keyDown", "ArrowRight")
    time.sleep(1.0)
    moved = red(b)["pos"]
    assert moved[0] > start[0] + 0.5, "holding the right arrow did not run: %s → %s" % (start, moved)
    key(b, "keyDown", "ArrowUp")
    rose = False
    deadline = time.time() + 1.0
    while time.time() < deadline and not rose:
        rose = red(b).get("body", {}).get("vel", [0, 0])[1] > 1.0
        time.sleep(0.03)
    key(b, "keyUp", "ArrowUp")
    key(b, "keyUp", "ArrowRight")
    assert rose, "the up arrow did not jump"


def check_installable_and_offline(b, server, url):
    manifest = b.eval("fetch('manifest.webmanifest').then(r => r.json())")
    assert manifest["display"] == "fullscreen" and manifest["orientation"] == "landscape", manifest
    sizes = {i["sizes"] for i in manifest["icons"]}
    assert {"192x192", "512x512"} <= sizes, "icons: %s" % sizes
    for icon in manifest["icons"]:
        ok = b.eval("fetch(%s).then(r => r.ok && r.headers.get('content-type').startsWith('image/png'))" % json.dumps(icon["src"]))
        assert ok, "icon %s is not served" % icon["src"]
    b.wait("navigator.serviceWorker.controller !== null", 30, "the service worker to take the page")
    cached = b.eval("caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
                    ".then(l => [].concat(...l).map(r => r.url))")
    for name in ("quads.wasm", "quads.data", "quads.js"):
        assert any(u.endswith(name) for u in cached), "%s is not in the offline cache: %s" % (name, cached)
    server.close()  # the network is gone
    b.open(url)
    b.wait("typeof quads !== 'undefined' && quads.ready()", 90, "the game to start with no network")
    b.wait("quads.state().scene === 1", 30, "the main menu with no network")


def main():
    sys.stdout.reconfigure(line_buffering=True)
    out = os.path.join(ROOT, "build", "web-test")
    if "--out" in sys.argv:
        out = sys.argv[sys.argv.index("--out") + 1]
    os.makedirs(out, exist_ok=True)
    site = os.path.join(ROOT, "build", "web")
    if not os.path.exists(os.path.join(site, "quads.wasm")):
        print("web: build/web is missing; run ./quads web first", file=sys.stderr)
        return 2
    server = cdp.Server(site)
    browser = cdp.Browser(WIDTH, HEIGHT, scale=2, mobile=True)
    passed, failed = 0, 0
    checks = [("splash moves on to the main menu", lambda: check_splash_then_menu(browser)),
              ("a touch on play goes on", lambda: check_play_goes_on(browser)),
              ("level 1 by multi-touch, drawn", lambda: check_level1_by_touch(browser, out)),
              ("the back gesture pauses", lambda: check_back_gesture_pauses(browser)),
              ("upright, the page asks to turn", lambda: check_portrait_asks_to_turn(browser)),
              ("preferences survive a reload", lambda: check_prefs_survive_reload(browser, server.url)),
              ("level 1 by keys on a desktop-sized page", lambda: check_level1_by_keys_on_a_desktop(browser)),
              ("installable, and plays with the network cut", lambda: check_installable_and_offline(browser, server, server.url))]
    try:
        browser.open(server.url)
        for name, check in checks:
            t0 = time.time()
            try:
                check()
                passed += 1
                print("web: ok   %s (%.1fs)" % (name, time.time() - t0))
            except Exception as e:  # noqa: BLE001 — every failure is reported, the rest depend on it
                failed += 1
                print("web: FAIL %s: %s" % (name, e))
                break
    finally:
        browser.close()
        server.close()
    skipped = len(checks) - passed - failed
    print("%d passed, %d failed" % (passed, failed) + (", %d skipped" % skipped if skipped else ""))
    return 0 if failed == 0 and skipped == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
