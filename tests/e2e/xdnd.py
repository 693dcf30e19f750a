"""The dragging side of a drag and drop onto a window, as a file manager plays it (the XDND
protocol, through libX11): a file's URI or a text offered, moved over the window, dropped, and
the data handed over when the window asks for it."""
import ctypes
import time
import urllib.parse

# How long the window may take to answer each step, in seconds.
ANSWER_TIMEOUT = 30
# The protocol version spoken: the one SDL and the desktops speak.
VERSION = 5

# libX11's numbers for what is used here.
CLIENT_MESSAGE = 33
SELECTION_REQUEST = 30
SELECTION_NOTIFY = 31
INPUT_ONLY = 2
PROP_MODE_REPLACE = 0
ANY_PROPERTY_TYPE = 0
CURRENT_TIME = 0


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage),
                ("request", SelectionRequest), ("notify", SelectionNotify),
                ("pad", ctypes.c_long * 24)]


def libx11():
    x11 = ctypes.CDLL("libX11.so.6")
    p, ul, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    calls = {
        "XOpenDisplay": (p, [ctypes.c_char_p]),
        "XCloseDisplay": (i, [p]),
        "XDefaultRootWindow": (ul, [p]),
        "XInternAtom": (ul, [p, ctypes.c_char_p, i]),
        "XCreateWindow": (ul, [p, ul, i, i, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, i,
                               ctypes.c_uint, p, ul, p]),
        "XSetSelectionOwner": (i, [p, ul, ul, ul]),
        "XSendEvent": (i, [p, ul, i, ctypes.c_long, ctypes.POINTER(Event)]),
        "XFlush": (i, [p]),
        "XPending": (i, [p]),
        "XNextEvent": (i, [p, ctypes.POINTER(Event)]),
        "XChangeProperty": (i, [p, ul, ul, ul, i, i, ctypes.c_char_p, i]),
        "XGetWindowProperty": (i, [p, ul, ul, ctypes.c_long, ctypes.c_long, i, ul,
                                   ctypes.POINTER(ul), ctypes.POINTER(i), ctypes.POINTER(ul),
                                   ctypes.POINTER(ul), ctypes.POINTER(p)]),
        "XTranslateCoordinates": (i, [p, ul, ul, i, i, ctypes.POINTER(i), ctypes.POINTER(i),
                                      ctypes.POINTER(ul)]),
        "XFree": (i, [p]),
    }
    for name, (result, args) in calls.items():
        getattr(x11, name).restype = result
        getattr(x11, name).argtypes = args
    return x11


class DropRefused(Exception):
    pass


def drop(display_name, window_id, data, as_file=True, at=(320, 240)):
    """Drags `data` (a path when `as_file`, else a text) onto the window, to the point `at` of
    it, and drops it there. Returns whether the window took it (its XdndStatus accepted the
    drop); the drop is then finished. Every wait has a deadline."""
    x11 = libx11()
    x = x11.XOpenDisplay(display_name.encode())
    if not x:
        raise DropRefused("cannot open the display %s" % display_name)
    try:
        return Drag(x11, x, int(window_id), data, as_file).run(at)
    finally:
        x11.XCloseDisplay(x)


class Drag:
    def __init__(self, x11, x, target, data, as_file):
        self.x11, self.x, self.target = x11, x, target
        self.root = x11.XDefaultRootWindow(x)
        self.source = x11.XCreateWindow(x, self.root, 0, 0, 1, 1, 0, 0, INPUT_ONLY, None, 0,
                                        None)
        self.kind = self.atom("text/uri-list" if as_file else "text/plain")
        self.payload = (("file://" + urllib.parse.quote(data) + "\r\n") if as_file
                        else data).encode()

    def atom(self, name):
        return self.x11.XInternAtom(self.x, name.encode(), 0)

    def version(self):
        kind, form = ctypes.c_ulong(), ctypes.c_int()
        count, after, value = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.x11.XGetWindowProperty(self.x, self.target, self.atom("XdndAware"), 0, 1, 0,
                                    ANY_PROPERTY_TYPE, ctypes.byref(kind), ctypes.byref(form),
                                    ctypes.byref(count), ctypes.byref(after),
                                    ctypes.byref(value))
        if not value.value or count.value < 1:
            raise DropRefused("the window takes no drops (it has no XdndAware)")
        found = ctypes.cast(value, ctypes.POINTER(ctypes.c_ulong))[0]
        self.x11.XFree(value)
        return min(VERSION, found)

    def send(self, name, longs):
        message = Event()
        message.client.type = CLIENT_MESSAGE
        message.client.window = self.target
        message.client.message_type = self.atom(name)
        message.client.format = 32
        for index, value in enumerate(longs):
            message.client.data[index] = value
        self.x11.XSendEvent(self.x, self.target, 0, 0, ctypes.byref(message))
        self.x11.XFlush(self.x)

    def hand_over(self, request):
        prop = request.property or request.target
        self.x11.XChangeProperty(self.x, request.requestor, prop, request.target, 8,
                                 PROP_MODE_REPLACE, self.payload, len(self.payload))
        notify = Event()
        notify.notify.type = SELECTION_NOTIFY
        notify.notify.requestor = request.requestor
        notify.notify.selection = request.selection
        notify.notify.target = request.target
        notify.notify.property = prop
        notify.notify.time = request.time
        self.x11.XSendEvent(self.x, request.requestor, 0, 0, ctypes.byref(notify))
        self.x11.XFlush(self.x)

    def wait_for(self, name):
        """Answers the window's requests for the data until its client message `name` comes."""
        wanted = self.atom(name)
        deadline = time.time() + ANSWER_TIMEOUT
        got = Event()
        while time.time() < deadline:
            if not self.x11.XPending(self.x):
                time.sleep(0.01)
                continue
            self.x11.XNextEvent(self.x, ctypes.byref(got))
            if got.type == SELECTION_REQUEST:
                self.hand_over(got.request)
            elif got.type == CLIENT_MESSAGE and got.client.message_type == wanted:
                return got.client
        raise DropRefused("the window sent no %s within %d s" % (name, ANSWER_TIMEOUT))

    def run(self, at):
        version = self.version()
        self.x11.XSetSelectionOwner(self.x, self.atom("XdndSelection"), self.source,
                                    CURRENT_TIME)
        px, py, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.x, self.target, self.root, at[0], at[1],
                                       ctypes.byref(px), ctypes.byref(py), ctypes.byref(child))
        self.send("XdndEnter", [self.source, version << 24, self.kind])
        self.send("XdndPosition", [self.source, 0, (px.value << 16) | py.value, CURRENT_TIME,
                                   self.atom("XdndActionCopy")])
        status = self.wait_for("XdndStatus")
        if not status.data[1] & 1:
            self.send("XdndLeave", [self.source])
            return False
        self.send("XdndDrop", [self.source, 0, CURRENT_TIME])
        self.wait_for("XdndFinished")
        return True
