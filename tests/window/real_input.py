#!/usr/bin/env python3
"""Plays the battle in a real window with real X input events and reads the game's input trace.

Usage: real_input.py GATEHOLD_EXE

Starts its own X server (xvfb-run -a), opens the game on the gameplay scene with a fresh saved
game and GATEHOLD_INPUT_TRACE set, then drives it with xdotool the way a player would: hold the
left button left of the centre, move right while holding, let go, a quick click, Escape to pause
and again to resume, a tap on the pause button and another. After each step it waits for the
trace lines that show the answer (the character's x, the fire flag, the shots, the pause and the
mission state) and fails with the trace when they do not come.
Exits 77 (skipped) when xdotool or Xvfb is not installed.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
WAIT = 60.0  # seconds of real time for any one answer; a loaded machine under sanitizers is slow
ANSWER = 5.0  # seconds of game time in which the game must answer an input event
SCREEN = "-screen 0 1920x1080x24"
LINE = re.compile(
    r"^input frame=(?P<frame>\d+) t=(?P<t>[\d.]+) x=(?P<x>-?[\d.]+) steer=(?P<steer>-?[\d.]+) "
    r"fire=(?P<fire>[01]) shots=(?P<shots>\d+) paused=(?P<paused>[01]) escape=(?P<escape>[01]) "
    r"run=(?P<run>\w+)$")


class Failure(Exception):
    pass


class Sample:
    def __init__(self, m):
        self.frame = int(m["frame"])
        self.t = float(m["t"])
        self.x = float(m["x"])
        self.steer = float(m["steer"])
        self.fire = m["fire"] == "1"
        self.shots = int(m["shots"])
        self.paused = m["paused"] == "1"
        self.escape = m["escape"] == "1"
        self.run = m["run"]
        self.text = m.string


class Game:
    """The game process; a thread collects its log so that steps can wait on trace lines."""

    def __init__(self, exe, prefs):
        env = dict(os.environ, GATEHOLD_INPUT_TRACE="1")
        # A fixed seed: the same enemies on the lane each time, so one run is like the next.
        self.proc = subprocess.Popen([exe, "--scene", "Game", "--seed", "7", "--prefs", prefs], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.log = []      # every stderr line
        self.samples = []  # the trace lines, parsed
        self.changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stderr:
            line = line.rstrip("\n")
            with self.changed:
                self.log.append(line)
                m = LINE.match(line)
                if m:
                    self.samples.append(Sample(m))
                self.changed.notify_all()
        with self.changed:
            self.changed.notify_all()

    def wait_for(self, what, test, start=0):
        """The first sample from index `start` on that passes `test`, with its index. Fails when
        none comes within ANSWER seconds of game time after the line before `start` (the game
        runs on but does not answer) or within WAIT seconds of real time (it hangs)."""
        deadline = time.monotonic() + WAIT
        with self.changed:
            since = self.samples[start - 1].t if start > 0 else None
            i = start
            while True:
                while i < len(self.samples):
                    s = self.samples[i]
                    if test(s):
                        return i, s
                    if since is not None and s.t > since + ANSWER:
                        raise Failure(f"not seen within {ANSWER:g} s of game time: {what}; "
                                      f"last line: {s.text}")
                    i += 1
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    state = "timed out" if left <= 0 else f"the game exited with {self.proc.returncode}"
                    raise Failure(f"{state} waiting for {what}")
                self.changed.wait(min(left, 1.0))

    def since(self, start):
        with self.changed:
            return list(self.samples[start:])

    def before(self, i):
        """The line before sample i: where things stood until that frame."""
        with self.changed:
            return self.samples[i - 1]

    def count(self):
        with self.changed:
            return len(self.samples)

    def stop(self):
        """Asks the game to quit as a window close would (SDL turns SIGTERM into a quit)."""
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            return self.proc.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("the game did not quit within a minute of SIGTERM")


def xdotool(*args):
    out = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=WAIT)
    if out.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))} failed: {out.stderr.strip()}")
    return out.stdout


def find_window(game):
    # --sync waits for the window to be mapped; the timeout catches a game that never opens one.
    try:
        ids = xdotool("search", "--sync", "--onlyvisible", "--name", "^Gatehold$").split()
    except subprocess.TimeoutExpired:
        raise Failure("no window named Gatehold appeared within a minute")
    geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", ids[0]).split())
    return ids[0], int(geometry["WIDTH"]), int(geometry["HEIGHT"])


def check(condition, message):
    if not condition:
        raise Failure(message)


def playing(s):
    """A sample taken while the mission is undecided and not paused: input must move the character."""
    check(s.run == "Waiting", f"the mission ended ({s.run}) before the test was done: {s.text}")
    check(not s.paused, f"the game paused: {s.text}")
    return True


def held_still(game, start, first, what):
    """Waits a second of game time from sample `first` on, failing at the first line that shows
    the character moving or firing, or the game paused or the mission over."""
    def still(s):
        playing(s)
        check(not s.fire and s.steer == 0, f"still firing or steering after {what}: {s.text}")
        check(s.x == first.x, f"the character moved after {what} (x {first.x} then {s.x}): {s.text}")
        check(s.shots == first.shots, f"shots were fired after {what}: {s.text}")
        return s.t >= first.t + 1.0

    i, _ = game.wait_for(f"a second of game time after {what}", still, start)
    return i + 1


def unmoved(game, start, end, first, what):
    """Fails at the first sample from `start` up to `end` that fires, shoots or moves."""
    for s in game.since(start)[: end - start + 1]:
        check(s.run == "Waiting", f"the mission ended ({s.run}) before the test was done: {s.text}")
        check(not s.fire and s.steer == 0, f"firing or steering after {what}: {s.text}")
        check(s.x == first.x, f"the character moved after {what} (x {first.x} then {s.x}): {s.text}")
        check(s.shots == first.shots, f"shots were fired after {what}: {s.text}")


def stays_paused(game, start, first, what):
    """Waits some 60 frames from sample `first` on (about a second; game time stands still while
    paused), failing at the first line that shows the game resumed, firing or moving."""
    def still(s):
        check(s.paused, f"the game resumed by itself after {what}: {s.text}")
        return s.frame >= first.frame + 60

    i, _ = game.wait_for(f"60 frames after {what}", still, start)
    unmoved(game, start, i, first, what)
    return i + 1


def pause_button(w, h):
    """The centre of the battle's pause button in window points: 140 by 140 units at 40 units from
    the top-right corner of the 1920 x 1080 canvas, scaled by the geometric mean of the width and
    height ratios (the gameplay canvas matches both halfway)."""
    scale = math.sqrt(w / 1920 * h / 1080)
    return round(w - 110 * scale), round(110 * scale)


def drive(game):
    wid, w, h = find_window(game)
    y = h // 2
    left, right = w // 4, 3 * w // 4
    _, s0 = game.wait_for("the first trace line (the character placed)", lambda s: True)
    playing(s0)
    start = game.count()

    # Hold left of the centre: the character fires and slides left.
    xdotool("mousemove", "--window", wid, left, y, "mousedown", "1")
    pressed, _ = game.wait_for("firing and steering left after the press",
                               lambda s: s.fire and s.steer < 0, start)
    x0 = game.before(pressed).x
    i, slid = game.wait_for("the character sliding left", lambda s: s.x <= x0 - 1.0, pressed)
    _, shot = game.wait_for("a shot while holding", lambda s: s.shots > s0.shots, i)
    print(f"held left: x {x0:.2f} -> {slid.x:.2f}, shots {s0.shots} -> {shot.shots}")

    # Still holding, move to the right of the centre: it turns and slides right.
    start = game.count()
    xdotool("mousemove", "--window", wid, right, y)
    i, _ = game.wait_for("steering right after the pointer moved right", lambda s: s.steer > 0, start)
    x1 = game.before(i).x
    i, back = game.wait_for("the character sliding right", lambda s: s.x >= x1 + 1.0, i)
    print(f"held right: x {x1:.2f} -> {back.x:.2f}")

    # Let go: firing and sliding stop at once and stay stopped.
    start = game.count()
    xdotool("mouseup", "1")
    i, up = game.wait_for("the release", lambda s: not s.fire, start)
    for s in game.since(pressed)[: i - pressed]:
        playing(s)
        check(s.fire, f"the fire flag dropped while the button was held: {s.text}")
    check(up.steer == 0, f"still steering after the release: {up.text}")
    next_step = held_still(game, i, up, "the release")
    print(f"released at x {up.x:.2f}: still a second later")

    # A quick click, down and up in the same moment, right of the centre: it fires and steers for
    # the frame or two it lands in (one shot a frame at most), and the character must not keep
    # sliding. How far that frame moves it depends on the frame's length, so that is not judged.
    xdotool("mousedown", "1", "mouseup", "1")
    i, down = game.wait_for("the quick click", lambda s: s.fire, next_step)
    i, off = game.wait_for("end of the quick click", lambda s: not s.fire or s.frame > down.frame + 3, i)
    frames = off.frame - down.frame
    check(not off.fire, f"a quick click left the character firing for more than 3 frames: {off.text}")
    check(off.shots - up.shots <= frames,
          f"a quick click fired {off.shots - up.shots} shots in {frames} frames")
    next_step = held_still(game, i, off, "the quick click")
    print(f"quick click: fire for {frames} frame(s), x {up.x:.2f} -> {off.x:.2f}, "
          f"{off.shots - up.shots} shot(s)")

    # Escape (the phone's back key) opens the pause panel in the frame it is pressed, and a second
    # Escape resumes; nothing fires or moves meanwhile, and the window stays.
    xdotool("key", "Escape")
    i, esc = game.wait_for("the pause after Escape", lambda s: s.paused, next_step)
    check(esc.escape, f"the game paused in another frame than Escape's: {esc.text}")
    unmoved(game, next_step, i, off, "Escape")
    next_step = stays_paused(game, i, esc, "Escape")
    xdotool("key", "Escape")
    i, back = game.wait_for("the resume after a second Escape", lambda s: not s.paused, next_step)
    check(back.escape, f"the game resumed in another frame than Escape's: {back.text}")
    next_step = held_still(game, i, back, "the second Escape")
    try:
        xdotool("search", "--onlyvisible", "--name", "^Gatehold$")
    except Failure:
        raise Failure("the window went away after Escape")
    print("Escape: paused, and resumed by a second Escape; nothing fired or moved")

    # A tap on the pause button pauses without firing or steering, and a second one resumes
    # likewise: a press that begins on a button is the button's.
    px, py = pause_button(w, h)
    xdotool("mousemove", "--window", wid, px, py, "click", "1")
    i, tapped = game.wait_for("the pause after a tap on the pause button", lambda s: s.paused, next_step)
    unmoved(game, next_step, i, back, "the tap on the pause button")
    next_step = stays_paused(game, i, tapped, "the tap on the pause button")
    xdotool("click", "1")
    i, again = game.wait_for("the resume after a second tap", lambda s: not s.paused, next_step)
    unmoved(game, next_step, i, back, "the second tap on the pause button")
    held_still(game, i, again, "the second tap on the pause button")
    print(f"pause button at ({px}, {py}): two taps paused and resumed; nothing fired or moved")


def inner(exe):
    with tempfile.TemporaryDirectory(prefix="gatehold-real-input-") as tmp:
        game = Game(exe, os.path.join(tmp, "prefs.db"))
        error = None
        try:
            drive(game)
        except Failure as e:
            error = str(e)
        finally:
            rc = game.stop()
        if error is None and rc != 0:
            error = f"the game exited with {rc} when asked to quit"
        if error:
            print("FAILED: " + error)
            print("game log (last 60 lines):")
            for line in game.log[-60:]:
                print("  " + line)
            return 1
        print("real input: the character slid left and right, fired, stopped on release; "
              "a quick click did no harm; Escape and the pause button paused and resumed without firing")
        return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inner":
        return inner(sys.argv[2])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    missing = [t for t in ("xdotool", "xvfb-run", "Xvfb", "xauth") if not shutil.which(t)]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (Debian packages xdotool, xvfb, xauth; "
              "scripts/test installs them)")
        return SKIP
    # A private X server: the pointer and the keyboard belong to this test alone, whatever else
    # runs on the display the tests were started on.
    return subprocess.run(["xvfb-run", "-a", "-s", SCREEN, sys.executable, os.path.abspath(__file__),
                           "--inner", sys.argv[1]]).returncode


if __name__ == "__main__":
    sys.exit(main())
