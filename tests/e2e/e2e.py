#!/usr/bin/env python3
"""End-to-end runs of the real cycle-arena binary on a private Xvfb display, driven by xdotool.

Each case starts its own X server, runs the game in a folder holding the chosen data files and
checks what a player would see and hear: screenshots (ImageMagick's import, read as PPM), the
caption, the exit status and, with SDL's disk audio driver, the sound the game sent out.

    e2e.py --game build/cycle-arena --assets build CASE
"""
import argparse
import ctypes
import glob
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 640, 480
# The menu bar: one line of ImGui's 13-pixel font between two 3-pixel paddings.
BAR = 19
# Timeouts in seconds. The game's window can take a long while to show on a loaded machine (a
# clean machine's run of every test at once saw more than 20 s).
START_TIMEOUT = 60
EXIT_TIMEOUT = 10
# How long a case waits for what the game shows next. Generous: on a machine busy with builds a
# frame can take a tenth of a second and a screenshot half of one; a game that works is there in
# a second or two, and only a broken one uses it all.
WAIT_TIMEOUT = 30
# How long a key is held: across several frames even when each takes a tenth of a second, since
# the game reads the keyboard's state once a frame (Display turns key repeat off, so a held Esc
# is still one press).
KEY_HOLD = 0.4


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        # The screen as the failed check saw it, for whoever reads the failure.
        if KEPT_SHOTS["display"] is not None:
            keep_screenshot(KEPT_SHOTS["display"], "failed")
        raise Failure(what)
    print("ok:", what)


def poll_until(what, probe, timeout=WAIT_TIMEOUT):
    """Calls probe() until it gives a true value, which it returns; fails saying `what` when
    `timeout` seconds pass first."""
    deadline = time.time() + timeout
    while True:
        value = probe()
        if value:
            print("ok:", what)
            return value
        if time.time() > deadline:
            raise Failure("%s (not within %d s)" % (what, timeout))
        time.sleep(0.1)


def wait_for_screen(display, what, condition, timeout=WAIT_TIMEOUT):
    """The first screenshot for which condition(shot) holds, within `timeout` seconds."""
    def probe():
        shot = display.screenshot()
        return shot if condition(shot) else None
    return poll_until(what, probe, timeout)


class Display:
    """A private X server: Xvfb on the first free display number."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            # -noreset: an X server resets when its last client leaves, and turns new clients
            # away meanwhile; the probes below and the game must not race such a reset.
            # -ardelay: no key repeats within a case, so that a key held longer than meant
            # (xdotool's keyup late on a busy machine) is still one press.
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", "-ardelay", "600000"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        # Xvfb names its display as it starts listening; wait until a client really gets in
        # before starting the game.
        deadline = time.time() + START_TIMEOUT
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                             capture_output=True).returncode != 0:
            if time.time() > deadline:
                raise Failure("Xvfb on %s accepts no client" % self.name)
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait(timeout=10)

    def env(self):
        env = dict(os.environ, DISPLAY=self.name)
        env.pop("SDL_VIDEODRIVER", None)
        return env

    def run(self, *args):
        return subprocess.run(args, env=self.env(), check=True, capture_output=True,
                              text=True, timeout=START_TIMEOUT).stdout

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env(), check=True,
                              capture_output=True, timeout=START_TIMEOUT).stdout
        return Image(data)


class Image:
    """A binary PPM (P6, 8 bits a channel) of the whole screen."""

    def __init__(self, data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("screenshot is not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def region(self, left, top, right, bottom, step=4):
        return [self.pixel(x, y) for y in range(top, bottom, step) for x in range(left, right, step)]


def distinct_colours(pixels):
    return len(set(pixels))


def views_apart(shot):
    """How much the upper view differs from the lower one, 0 … 255, each pixel by its brightest
    channel: the players' colours (red, blue) count alike, so two cycles riding alike have views
    alike (within about 3) even once each sees the other's trail; a turn sets them about 40
    apart."""
    upper, lower = shot.region(*UPPER), shot.region(*LOWER)
    return sum(abs(max(a) - max(b)) for a, b in zip(upper, lower)) / len(upper)


# How much further apart than before the views are after one player turned (views_apart), and
# how long after the turn's key or click they are watched for it, in seconds.
TURNED = 10
TURN_SECONDS = 1.5


def text_pixels(shot, box):
    """The light pixels (a text's) in a box of the screen: a highlight's colour leaves them."""
    left, top, right, bottom = box
    return {(x, y) for x in range(left, right) for y in range(top, bottom)
            if min(shot.pixel(x, y)) > 180}


def difference(a, b):
    """Mean absolute channel difference of two equal-length pixel lists, 0 … 255."""
    total = sum(abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb))
    return total / (3 * len(a))


UPPER = (0, BAR, WIDTH, BAR + (HEIGHT - BAR) // 2)
LOWER = (0, BAR + (HEIGHT - BAR) // 2, WIDTH, HEIGHT)
MENU_BAR = (0, 0, WIDTH, BAR)


class Game:
    """The game running on a display, in a folder with the given data files."""

    def __init__(self, display, game, folder, extra_env=None, args=()):
        self.display = display
        # SDL's silent audio driver unless a case asks for another: the machine's own sound
        # libraries may talk on stderr where there is no sound card.
        # A settings folder of its own: a run must neither read nor change the user's settings.
        # Replays go to the case's own folder, never to the home folder of whoever runs the tests.
        env = dict(display.env(), SDL_AUDIODRIVER="dummy",
                   XDG_CONFIG_HOME=tempfile.mkdtemp(prefix="cycle-arena-config-"),
                   XDG_DATA_HOME=os.path.join(folder, "data"))
        env.update(extra_env or {})
        self.process = subprocess.Popen([game] + list(args), cwd=folder, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.said = ""  # what wait_said has read of the game's stderr
        self.window = self.find_window()
        self.display.run("xdotool", "windowfocus", "--sync", self.window)
        # The window is mapped before the game draws into it: until its first frame it is
        # one colour.
        wait_for_screen(display, "the game has drawn its window",
                        lambda shot: distinct_colours(shot.region(0, 0, WIDTH, HEIGHT, 8)) > 1)
        self.settle()

    def find_window(self):
        deadline = time.time() + START_TIMEOUT
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise Failure("the game ended at start-up: %s" % self.process.stderr.read())
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^EventLoop"],
                                   env=self.display.env(), capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.split():
                return found.stdout.split()[0]
            time.sleep(0.1)
        raise Failure("no window named EventLoop appeared")

    def settle(self, seconds=0.5):
        time.sleep(seconds)
        check(self.process.poll() is None, "the game is still running")

    def key(self, name, hold=KEY_HOLD):
        self.display.run("xdotool", "keydown", name)
        time.sleep(hold)
        self.display.run("xdotool", "keyup", name)

    def click(self, x, y):
        self.display.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.2)
        self.display.run("xdotool", "mousedown", "1")
        time.sleep(0.1)
        self.display.run("xdotool", "mouseup", "1")
        time.sleep(0.2)

    def choose(self, *points):
        """Follows a menu path: each point is clicked, hovered when it opens a submenu, or passed
        over on the way into one ("pass"). After a click or hover, waits until the popup that
        holds the next point is drawn there; after the path's last click, until the menu has
        closed: Esc pressed while it is still open only closes it, and the click is lost."""
        for (x, y, action), following in zip(points, points[1:] + (None,)):
            before = self.display.screenshot()
            entry = text_pixels(before, (max(0, x - 30), max(0, y - 6), x + 30, y + 6))
            if action == "click":
                self.click(x, y)
            else:
                self.display.run("xdotool", "mousemove", str(x), str(y))
            if following is not None and action != "pass":
                box = (max(0, following[0] - 20), max(0, following[1] - 4), following[0] + 20,
                       following[1] + 4)
                wait_for_screen(self.display, "the menu shows its entry at %d, %d" % following[:2],
                                lambda shot: difference(before.region(*box, step=1),
                                                        shot.region(*box, step=1)) > 0.5)
        if len(points) > 1 and action == "click":
            # The entry's text goes with its popup; a highlight leaves it.
            wait_for_screen(self.display, "the menu closes (or the game ends)",
                            lambda shot: self.process.poll() is not None or
                            len(text_pixels(shot, (max(0, x - 30), max(0, y - 6), x + 30,
                                                   y + 6)) ^ entry) > 20)

    def still(self, what="the views stand still"):
        """Waits until two screenshots in a row show the same views (a paused game's frame);
        returns the second."""
        shots = [self.display.screenshot()]

        def probe():
            shots.append(self.display.screenshot())
            first, second = shots[-2:]
            return second if (difference(first.region(*UPPER), second.region(*UPPER)) < 0.5 and
                              difference(first.region(*LOWER), second.region(*LOWER)) < 0.5) \
                else None
        return poll_until(what, probe)

    def moving(self, what="the views move"):
        """Waits until the views change from one screenshot to the next, both of them (play is
        on); returns the later screenshot."""
        def probe():
            first = self.display.screenshot()
            time.sleep(0.3)
            second = self.display.screenshot()
            return second if (difference(first.region(*UPPER), second.region(*UPPER)) > 0.5 and
                              difference(first.region(*LOWER), second.region(*LOWER)) > 0.5) \
                else None
        return poll_until(what, probe)

    def views_in_play(self, act=None):
        """From a paused game: Esc, and once play shows (the pause sign gone, the views moving)
        how far apart the two views are; then act() (say, a key held) and the furthest apart
        they come in the TURN_SECONDS after (views_apart); Esc pauses again. Both cycles start
        alike, so until one turns the views show the same arena and the first figure is small."""
        self.key("Escape", hold=0.05)
        alike = views_apart(self.moving("Esc starts play"))
        apart = alike
        if act is not None:
            act()
            # The camera swings round after a turning cycle, over frames that a busy machine
            # spaces out: the views are watched for the whole swing.
            end = time.time() + TURN_SECONDS
            while time.time() < end:
                apart = max(apart, views_apart(self.display.screenshot()))
            print("upper against lower view: before %.2f, after %.2f" % (alike, apart))
        self.key("Escape", hold=0.05)
        self.still("Esc pauses again")
        return alike, apart

    def title(self):
        return self.display.run("xdotool", "getwindowname", self.window).strip()

    def wait_exit(self):
        try:
            status = self.process.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the game did not end")
        if status != 0:
            # What the game said on its way out, for whoever reads a failed run.
            print("the game ended with status %d; its stderr:\n%s" % (status, self.process.stderr.read()))
        return status

    def wait_said(self, text, timeout, times=1):
        """Waits until the game has said `text` on stderr (`times` times); everything it said so
        far. Fails at the deadline, keeping a screenshot."""
        deadline = time.time() + timeout
        while self.said.count(text) < times:
            left = deadline - time.time()
            if left <= 0 or self.process.poll() is not None:
                keep_screenshot(self.display, "said")
                raise Failure("the game did not say %r within %.0f s (it said %r)"
                              % (text, timeout, self.said))
            ready, _, _ = select.select([self.process.stderr], [], [], min(left, 0.2))
            if ready:
                chunk = os.read(self.process.stderr.fileno(), 65536)
                self.said += chunk.decode(errors="replace")
        return self.said

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


# Where the menu's entries lie in the 640 x 480 window (ImGui's layout of the game's texts).
PLAYERS_MENU = (120, BAR // 2, "click")
PLAYER1_CAMERA = (130, 33, "hover")
PLAYER1_SKY_CAM = (270, 68, "click")
# Players > Split Screen, below the Driver popups.
SPLIT_SCREEN_ITEM = (140, 113, "click")


def xlib():
    """libX11 with the argument types of the calls the cases make."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def send_close(display, window):
    """What a window manager sends when the close box is clicked: WM_DELETE_WINDOW."""
    x11 = xlib()
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 24)]  # an XEvent is 24 longs; room to spare

    dpy = x11.XOpenDisplay(display.name.encode())
    if not dpy:
        raise Failure("cannot open the display to send the close message")
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window)
    event.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


IMAGES = ["zero.bmp", "one.bmp", "two.bmp", "three.bmp", "four.bmp", "five.bmp", "six.bmp",
          "seven.bmp", "eight.bmp", "nine.bmp", "grid.bmp", "characters.bmp", "paused.bmp",
          "winner.bmp", "crash.bmp", "crash2.bmp"]
SOUNDS = ["turn2.WAV", "boom2.WAV", "bounce11.WAV", "cyc4.WAV", "inv1.WAV"]


def lone_game(game):
    """A copy of the game in a bin/ folder of its own: no data files beside it nor in the data
    folder of an install around it, so only the working folder's files count."""
    top = tempfile.mkdtemp(prefix="cycle-arena-lone-")
    os.mkdir(os.path.join(top, "bin"))
    copy = os.path.join(top, "bin", "cycle-arena")
    shutil.copy(game, copy)
    return copy


def missing_lines(game, names):
    """What the game says on stderr for data files found nowhere, one line each."""
    folder = os.path.dirname(game)
    share = os.path.join(os.path.dirname(folder), "share", "cycle-arena")
    return sorted("cycle-arena: cannot find %s in the working folder, %s/, %s/" %
                  (name, folder, share) for name in names)


def stderr_lines(game):
    return sorted(game.process.stderr.read().splitlines())


def window_icon(display, window):
    """The window's _NET_WM_ICON: (width, height, pixels as 0xAARRGGBB, rows from the top)."""
    values = window_property(display, window, b"_NET_WM_ICON")
    if len(values) < 2:
        return 0, 0, []
    return values[0], values[1], values[2:2 + values[0] * values[1]]


def window_manager_running(display):
    """Whether a window manager has taken the screen: it names its window on the root window
    (_NET_SUPPORTING_WM_CHECK) once it is ready to manage others."""
    return bool(window_property(display, None, b"_NET_SUPPORTING_WM_CHECK"))


def window_property(display, window, name):
    """A format-32 property of a window (None: the root window) as unsigned 32-bit values;
    empty when it has none."""
    x11 = xlib()
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong))]
    dpy = x11.XOpenDisplay(display.name.encode())
    if not dpy:
        raise Failure("cannot open the display to read a window's property")
    if window is None:
        window = x11.XDefaultRootWindow(dpy)
    kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.POINTER(ctypes.c_ulong)()
    # Format-32 items come back as C longs, whatever their size.
    x11.XGetWindowProperty(dpy, int(window), x11.XInternAtom(dpy, name, 0), 0,
                           1 << 20, 0, 0, ctypes.byref(kind), ctypes.byref(format_),
                           ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    values = [data[i] & 0xFFFFFFFF for i in range(count.value)] if data else []
    if data:
        x11.XFree(data)
    x11.XCloseDisplay(dpy)
    return values


def data_folder(assets, images=True, sounds=True):
    folder = tempfile.mkdtemp(prefix="cycle-arena-e2e-")
    for path in glob.glob(os.path.join(assets, "*")):
        ext = os.path.splitext(path)[1].lower()
        if (ext == ".bmp" and images) or (ext == ".wav" and sounds):
            shutil.copy(path, folder)
    return folder


def check_running_game(game, textured=True):
    """The common path: the window with its bar and two views, play starts and moves. Without
    images the floor is plain: there play shows as the pause sign going."""
    display = game.display
    shot = display.screenshot()
    check(shot.width >= WIDTH and shot.height >= HEIGHT, "the screen holds the window")
    # ImGui lays a bar out in its first frame and shows it from the next.
    wait_for_screen(display, "the menu bar shows its titles",
                    lambda shot: distinct_colours(shot.region(*MENU_BAR, step=2)) >= 2)
    least = 4 if textured else 2
    wait_for_screen(display, "both views are drawn",
                    lambda shot: distinct_colours(shot.region(*UPPER)) > least and
                    distinct_colours(shot.region(*LOWER)) > least)
    paused = game.still()
    time.sleep(0.5)
    check(difference(paused.region(*UPPER), display.screenshot().region(*UPPER)) < 0.5,
          "the game starts paused: the views stand still")
    game.key("Escape")
    if not textured:
        return wait_for_screen(display, "after Esc the pause sign goes",
                               lambda shot: difference(paused.region(*UPPER),
                                                       shot.region(*UPPER)) > 2)
    return game.moving("after Esc both views move")


def case_window(display, args):
    folder = data_folder(args.assets)
    game = Game(display, args.game, folder)
    try:
        check_running_game(game)
        width, height, icon = window_icon(display, game.window)
        check((width, height) == (64, 64) and len(icon) == 64 * 64,
              "the window has its 64-pixel icon: %dx%d" % (width, height))
        # The tile's rounded corner is clear; player 1's red trail runs along row 50 from 12.
        check(icon[0] >> 24 == 0, "the icon's corner is transparent")
        check(icon[50 * 64 + 20] == 0xFFFF2020,
              "the icon shows the red trail in red: %08x" % icon[50 * 64 + 20])
        title = game.title()
        check(title.startswith("EventLoop - ") and title.endswith(" FPS"),
              "the caption shows the frame rate: %r" % title)
        # Pause, then choose Sky Cam for player 1: the upper view changes, the lower stays.
        game.key("Escape")
        before = game.still("Esc pauses")
        game.choose(PLAYERS_MENU, PLAYER1_CAMERA, PLAYER1_SKY_CAM)
        display.run("xdotool", "mousemove", "320", "400")
        wait_for_screen(display, "the Sky Cam choice is drawn",
                        lambda shot: difference(before.region(*UPPER), shot.region(*UPPER)) > 2)
        after = game.still()
        if args.shots:
            save_window(after, os.path.join(args.shots, "window.ppm"))
        upper = difference(before.region(*UPPER), after.region(*UPPER))
        lower = difference(before.region(*LOWER), after.region(*LOWER))
        print("change from the menu choice: upper view %.2f, lower view %.2f" % (upper, lower))
        check(upper > 2, "Sky Cam from the menu changes player 1's view")
        check(lower < upper / 10, "player 2's view stays (nearly) as it was")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()
    # In a game of its own: both players on the same camera again.
    game = Game(display, args.game, folder)
    try:
        alike, apart = game.views_in_play(lambda: game.key("comma"))
        check(apart > alike + TURNED, "the comma key turns player 2's view")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


def save_window(image, path):
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT))
        for y in range(HEIGHT):
            i = 3 * y * image.width
            out.write(image.pixels[i:i + 3 * WIDTH])


def case_close(display, args):
    game = Game(display, args.game, data_folder(args.assets))
    try:
        game.key("Escape")
        game.settle(0.3)
        send_close(display, game.window)
        check(game.wait_exit() == 0, "the close box ends the game with status 0")
    finally:
        game.stop()
    # A trace that cannot be written whole is status 2, as --help says, with one line.
    game = Game(display, args.game, data_folder(args.assets), args=["--trace", "/dev/full"])
    try:
        game.key("Escape")
        game.settle(0.3)
        send_close(display, game.window)
        status = game.process.wait(timeout=EXIT_TIMEOUT)
        stderr = game.process.stderr.read()
        check(status == 2, "a trace on a full disk ends the game with status 2 (%d)" % status)
        check("the trace could not be written whole" in stderr, "and says so: %r" % stderr)
    finally:
        game.stop()


def case_missing(display, args, images, sounds, extra_env=None):
    lone = lone_game(args.game)
    game = Game(display, lone, data_folder(args.assets, images, sounds), extra_env)
    try:
        check_running_game(game, textured=images)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
        missing = ([] if images else IMAGES) + ([] if sounds else SOUNDS)
        check(stderr_lines(game) == missing_lines(lone, missing),
              "each missing file is reported once on stderr, with the folders tried")
    finally:
        game.stop()


def case_other_folder(display, args):
    """Started from a folder without data files, the game finds those beside it."""
    game = Game(display, args.game, tempfile.mkdtemp(prefix="cycle-arena-elsewhere-"))
    try:
        check_running_game(game)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
        check(game.process.stderr.read() == "", "nothing is reported on stderr")
    finally:
        game.stop()


def case_resize(display, args):
    game = Game(display, args.game, data_folder(args.assets))
    try:
        game.key("Escape")
        # X has no 0-pixel windows: one row is as low as it goes, all of it menu bar.
        for height in (1, 0, HEIGHT, 1, HEIGHT):
            subprocess.run(["xdotool", "windowsize", game.window, str(WIDTH), str(height)],
                           env=display.env(), capture_output=True, timeout=START_TIMEOUT)
            game.settle(0.3)
        wait_for_screen(display, "the views are drawn again at full size",
                        lambda shot: distinct_colours(shot.region(*LOWER)) > 4)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


def channel_levels(path, rate, start, end):
    """Mean absolute sample of the left and right channel between two times (seconds)."""
    with open(path, "rb") as f:
        f.seek(4 * int(start * rate))
        data = f.read(4 * int((end - start) * rate))
    count = len(data) // 4
    samples = struct.unpack("<%dh" % (2 * count), data[:4 * count])
    left = sum(abs(s) for s in samples[0::2]) / max(1, count)
    right = sum(abs(s) for s in samples[1::2]) / max(1, count)
    return left, right


def loud_runs(path, rate, window=0.05):
    """The stretches (start, end in seconds) where the output is not silent."""
    size = os.path.getsize(path)
    seconds = size / (4 * rate)
    runs = []
    t = 0.0
    current = None
    while t + window <= seconds:
        left, right = channel_levels(path, rate, t, t + window)
        loud = left + right > 20
        if loud and current is None:
            current = t
        if not loud and current is not None:
            runs.append((current, t))
            current = None
        t += window
    if current is not None:
        runs.append((current, t))
    return [r for r in runs if r[1] - r[0] > 0.3]


def case_audio(display, args):
    rate = 44100
    out = os.path.join(tempfile.mkdtemp(prefix="cycle-arena-audio-"), "audio.raw")
    game = Game(display, args.game, data_folder(args.assets),
                {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out,
                 "SDL_AUDIO_FREQUENCY": str(rate)})
    try:
        game.key("Escape")
        game.settle(1.5)
        game.key("Escape")
        game.settle(0.5)
        game.choose(PLAYERS_MENU, PLAYER1_CAMERA, PLAYER1_SKY_CAM)
        display.run("xdotool", "mousemove", "320", "400")
        game.key("Escape")
        game.settle(1.5)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()
    runs = loud_runs(out, rate)
    print("engine stretches:", ["%.2f-%.2f s" % r for r in runs])
    check(len(runs) == 2, "the engines run while playing and stop while paused")
    # Inside each stretch, away from its edges (turn blips, start and stop).
    third = channel_levels(out, rate, runs[0][0] + 0.3, runs[0][1] - 0.2)
    sky = channel_levels(out, rate, runs[1][0] + 0.3, runs[1][1] - 0.2)
    print("left/right levels: third person %.0f/%.0f, sky cam %.0f/%.0f" % (third + sky))
    check(third[0] > 50 and third[1] > 50, "both engines sound, one on each side")
    check(abs(third[0] - third[1]) < 0.1 * third[0], "at the same camera both sides are alike")
    check(sky[1] < 0.9 * third[1], "player 1's engine, on the right, is softer in Sky Cam")
    check(abs(sky[0] - third[0]) < 0.1 * third[0], "player 2's engine, on the left, is unchanged")


def case_install(display, args):
    """Installed into a fresh prefix with its icons, metadata and manual page, the game finds
    its installed data from any folder and runs."""
    prefix = tempfile.mkdtemp(prefix="cycle-arena-install-")
    subprocess.run(["cmake", "--install", args.assets, "--prefix", prefix], check=True,
                   capture_output=True, timeout=START_TIMEOUT)
    icons = ["share/icons/hicolor/%dx%d/apps/cycle-arena.png" % (s, s)
             for s in (16, 32, 48, 128, 256)]
    for path in ["bin/cycle-arena", "share/applications/cycle-arena.desktop",
                 "share/icons/hicolor/scalable/apps/cycle-arena.svg",
                 "share/metainfo/org.example.cycle_arena.metainfo.xml",
                 "share/man/man6/cycle-arena.6.gz", "share/doc/cycle-arena/copyright"] + icons:
        check(os.path.isfile(os.path.join(prefix, path)), "installed: " + path)
    installed = sorted(os.path.basename(p)
                       for p in glob.glob(os.path.join(prefix, "share/cycle-arena/*")))
    check(installed == sorted(IMAGES + SOUNDS), "all sixteen images and five sounds are installed")
    # Started from elsewhere, as a desktop menu would: it finds its installed data.
    game = Game(display, os.path.join(prefix, "bin/cycle-arena"), tempfile.mkdtemp())
    try:
        check_running_game(game)
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the installed game with status 0")
        check(game.process.stderr.read() == "", "nothing is reported on stderr")
    finally:
        game.stop()


def ends_at_start_up(game, folder, env, says):
    """The game cannot have its window: status 1 and one line of its own saying `says`."""
    ended = subprocess.run([game], cwd=folder, env=env, capture_output=True, text=True,
                           timeout=EXIT_TIMEOUT)
    print("stderr:", ended.stderr.strip())
    check(ended.returncode == 1, "without a window the game ends with status 1")
    # Only the game's own line counts: the display libraries SDL tries may add theirs.
    ours = [line for line in ended.stderr.splitlines() if line.startswith("cycle-arena: ")]
    check(len(ours) == 1 and says in ours[0], "and says in one line: " + says)
    return ended.stderr


def case_no_display(args):
    """No X server to open a window on, or none named at all."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    for name in ("SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    folder = data_folder(args.assets)
    unreachable = ":%d" % (1 << 20)
    ends_at_start_up(args.game, folder, dict(env, DISPLAY=unreachable),
                     "DISPLAY=%s cannot be reached" % unreachable)
    ends_at_start_up(args.game, folder, env, "DISPLAY (or WAYLAND_DISPLAY) is not set")


def case_glx_failure(display, args):
    """A GL driver that fails inside GLX (indirect rendering, which Xvfb refuses)."""
    env = dict(display.env(), SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_INDIRECT="1")
    errors = ends_at_start_up(args.game, data_folder(args.assets), env,
                              "the display refused to set up the window's OpenGL")
    check("X Error of failed request" not in errors, "Xlib's raw report is not printed")


def pure(pixels, channel):
    """How many pixels show nothing but `channel` (0 red, 1 green, 2 blue) at full strength: the
    texels of an overlay sign in its player's colour, which nothing else in a view is."""
    return sum(1 for p in pixels
               if p[channel] >= 245 and all(p[c] <= 20 for c in range(3) if c != channel))


# The middle of a view, where the signs are drawn.
def middle(view):
    left, top, right, bottom = view
    w, h = right - left, bottom - top
    return (left + w // 5, top + h // 4, right - w // 5, bottom - h // 4)


# Seconds: five rounds of about 15 s; a busy machine's long frames stretch them.
MATCH_TIMEOUT = 240


def case_computer(display, args):
    """--computer 2:normal: player 1, never touched, rides straight into the boundary every
    round; player 2 turns by itself, outlives it and wins the match: the winner sign shows in
    the lower view only."""
    game = Game(display, args.game, data_folder(args.assets), args=["--computer", "2:normal"])
    try:
        # Alone against the computer, player 1's view would fill the window: split it.
        game.choose(PLAYERS_MENU, SPLIT_SCREEN_ITEM)
        game.key("Escape")
        game.settle(0.5)
        first = display.screenshot()
        alike = difference(first.region(*UPPER), first.region(*LOWER))
        apart, blue_signs, red_signs = 0.0, 0, 0
        start = time.time()
        while time.time() - start < MATCH_TIMEOUT and blue_signs < 2:
            shot = display.screenshot()
            if time.time() - start < 12:
                apart = max(apart, difference(shot.region(*UPPER), shot.region(*LOWER)))
            blue = pure(shot.region(*middle(LOWER), step=2), 2)
            red = pure(shot.region(*middle(UPPER), step=2), 0)
            blue_signs += blue > SIGN_PIXELS
            red_signs += red > SIGN_PIXELS
            time.sleep(0.2)
        print("upper against lower view: at the start %.2f, most in the first round %.2f"
              % (alike, apart))
        print("shots with a winner sign: lower view %d, upper view %d after %.0f s"
              % (blue_signs, red_signs, time.time() - start))
        check(game.process.poll() is None, "the game is still running")
        check(apart > 2 * alike + 1, "player 2 turns by itself: its view leaves player 1's")
        check(blue_signs >= 2, "player 2 wins the match: its winner sign blinks")
        check(red_signs == 0, "player 1 never wins")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


# Players > Player 2 Driver and its rows, in the 640 x 480 window; the check marks stand at the
# right end of the rows.
PLAYER2_DRIVER = (130, 92, "hover")
PLAYER2_HUMAN_ROW, PLAYER2_COMPUTER_HARD_ROW = 92, 143
DRIVER_CHECK_COLUMN = 370


def check_mark_at(image, row):
    """Whether a check mark shows at the right end of a popup row: light pixels there."""
    return sum(1 for x in range(DRIVER_CHECK_COLUMN - 8, DRIVER_CHECK_COLUMN + 8)
               for y in range(row - 6, row + 6) if min(image.pixel(x, y)) > 180) >= 6


def case_computer_menu(display, args):
    """Players > Player 2 Driver > Computer: Hard moves the popup's check mark from Human."""
    game = Game(display, args.game, data_folder(args.assets))
    try:
        def driver_popup():
            game.choose(PLAYERS_MENU, PLAYER2_DRIVER)
            return wait_for_screen(display, "Players > Player 2 Driver shows its rows",
                                   lambda shot: check_mark_at(shot, PLAYER2_HUMAN_ROW) or
                                   check_mark_at(shot, PLAYER2_COMPUTER_HARD_ROW))
        before = driver_popup()
        game.choose((290, PLAYER2_COMPUTER_HARD_ROW, "click"))
        # The popup closes with the choice; opened again it shows the new check mark.
        wait_for_screen(display, "the popup closes",
                        lambda shot: not check_mark_at(shot, PLAYER2_COMPUTER_HARD_ROW) and
                        not check_mark_at(shot, PLAYER2_HUMAN_ROW))
        after = driver_popup()
        check(check_mark_at(before, PLAYER2_HUMAN_ROW), "Human is checked at the start")
        check(not check_mark_at(before, PLAYER2_COMPUTER_HARD_ROW), "Computer: Hard is not")
        check(check_mark_at(after, PLAYER2_COMPUTER_HARD_ROW), "Computer: Hard is checked now")
        check(not check_mark_at(after, PLAYER2_HUMAN_ROW), "and Human is not")
        game.choose(PLAYERS_MENU)  # closes the menu
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


# Sampled pixels (every second one each way) of pure overlay colour that make a sign: the
# sign covers about 64 % of a view's middle; a trail's blend never reaches the pure colour.
SIGN_PIXELS = 150


# A screenshot's name: the date and time it was taken, and "-2", "-3", ... within one second.
SHOT_NAME = re.compile(r"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.png")


def saved_paths(said):
    return [line.split("the window was saved to ", 1)[1] for line in said.splitlines()
            if "the window was saved to " in line]


def case_screenshot(display, args):
    """F12 saves the window, menu bar included, as a PNG in the pictures folder under
    cycle-arena/, named by the date and time; the menu bar says where for a while, then shows
    its own line again; a second F12 makes a second file."""
    folder = data_folder(args.assets)
    pictures = os.path.join(folder, "my pictures")
    game = Game(display, args.game, folder, extra_env={"XDG_PICTURES_DIR": pictures})
    try:
        before = game.still("the game stands paused at its start")
        hint = text_pixels(before, MENU_BAR)
        game.key("F12", hold=0.05)
        path = saved_paths(game.wait_said("the window was saved to ", WAIT_TIMEOUT))[0]
        print("saved:", path)
        check(os.path.dirname(path) == os.path.join(pictures, "cycle-arena"),
              "the screenshot is in the pictures folder's cycle-arena/")
        check(SHOT_NAME.fullmatch(os.path.basename(path)), "it is named by the date and time")
        saved = Image(subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                     capture_output=True, timeout=START_TIMEOUT).stdout)
        check((saved.width, saved.height) == (WIDTH, HEIGHT), "it is the window's size: %dx%d"
              % (saved.width, saved.height))
        screen = display.screenshot()
        apart = difference(saved.region(0, BAR, WIDTH, HEIGHT), screen.region(0, BAR, WIDTH, HEIGHT))
        check(apart < 0.5, "it holds the window's picture (%.2f apart from the screen)" % apart)
        check(len(text_pixels(saved, MENU_BAR) ^ hint) < 20,
              "it holds the menu bar as it was when F12 went down")
        wait_for_screen(display, "the menu bar says where the screenshot went",
                        lambda shot: len(text_pixels(shot, MENU_BAR) ^ hint) > 20)
        wait_for_screen(display, "the menu bar's own line comes back",
                        lambda shot: len(text_pixels(shot, MENU_BAR) ^ hint) < 20)
        game.key("F12", hold=0.05)
        second = saved_paths(game.wait_said("the window was saved to ", WAIT_TIMEOUT, 2))[1]
        check(second != path and os.path.isfile(second), "the second is a file of its own")
        check(sorted(os.listdir(os.path.dirname(path))) ==
              sorted(os.path.basename(p) for p in (path, second)),
              "nothing else is left in the folder")
        game.key("F1")
        check(game.wait_exit() == 0, "F1 ends the game with status 0")
    finally:
        game.stop()


CASES = {
    "computer": case_computer,
    "computer-menu": case_computer_menu,
    "window": case_window,
    "close": case_close,
    "resize": case_resize,
    "install": case_install,
    "other-folder": case_other_folder,
    "audio": case_audio,
    "glx-failure": case_glx_failure,
    "screenshot": case_screenshot,
    "no-images": lambda d, a: case_missing(d, a, images=False, sounds=True),
    "no-sounds": lambda d, a: case_missing(d, a, images=True, sounds=False),
    "no-audio-device": lambda d, a: case_missing(d, a, True, True,
                                                 {"SDL_AUDIODRIVER": "no-such-driver"}),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--assets", required=True, help="the build folder")
    parser.add_argument("--shots", help="folder to keep the window's screenshot in")
    parser.add_argument("case", choices=sorted(CASES) + ["no-display"])
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    args.assets = os.path.abspath(args.assets)
    if args.case == "no-display":
        return run_checked(lambda: case_no_display(args))
    return run_on_display(CASES[args.case], args)


# Where screenshots of failed checks and waits are kept (--shots when given, else a folder of
# their own), and the display of the case running.
KEPT_SHOTS = {"folder": None, "display": None}


def keep_screenshot(display, name):
    """Keeps the screen as it is now (a wait failed) and says where."""
    folder = KEPT_SHOTS["folder"] or tempfile.mkdtemp(prefix="cycle-arena-failed-")
    KEPT_SHOTS["folder"] = folder
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "%s-%d.ppm" % (name, int(time.time() * 1000)))
    try:
        save_window(display.screenshot(), path)
        print("screenshot kept:", path)
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print("no screenshot kept:", error)


def wait_until(display, what, condition, timeout, poll=0.1):
    """Waits until condition() holds, at most `timeout` seconds; at the deadline the screen is
    kept and the check fails."""
    deadline = time.time() + timeout
    while True:
        if condition():
            print("ok:", what)
            return
        if time.time() > deadline:
            keep_screenshot(display, "timeout")
            raise Failure("%s (not within %.0f s)" % (what, timeout))
        time.sleep(poll)


def run_checked(run):
    """Runs a case; 0 when every check held, 1 (with the failure said) otherwise."""
    try:
        run()
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAILED:", failure)
        return 1
    return 0


def run_on_display(case, args):
    """Runs case(display, args) on a private X server of its own."""
    def run():
        with Display() as display:
            if getattr(args, "shots", None):
                KEPT_SHOTS["folder"] = args.shots
            KEPT_SHOTS["display"] = display
            try:
                case(display, args)
            finally:
                KEPT_SHOTS["display"] = None
    return run_checked(run)


if __name__ == "__main__":
    sys.exit(main())
