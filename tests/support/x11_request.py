"""Asks the window manager, as a pager or task bar would, to change a window.

Usage: /usr/bin/python3 x11_request.py fullscreen|iconify WINDOW

fullscreen: the _NET_WM_STATE request to add _NET_WM_STATE_FULLSCREEN;
iconify: the WM_CHANGE_STATE request for the iconic state (ICCCM 4.1.4).
Both go to the root window of $DISPLAY as client messages (libxcb through
ctypes: no module beyond the standard library).
"""

import ctypes
import struct
import sys

xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_get_setup.restype = ctypes.c_void_p
xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]


class ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(ctypes.c_uint32)), ("rem", ctypes.c_int),
                ("index", ctypes.c_int)]


class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


xcb.xcb_setup_roots_iterator.restype = ScreenIterator
xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(ctypes.c_uint32)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_send_event.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                               ctypes.c_char_p]
xcb.xcb_flush.argtypes = [ctypes.c_void_p]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
NET_WM_STATE_ADD = 1
ICONIC_STATE = 3


def atom(connection, name):
    reply = xcb.xcb_intern_atom_reply(
        connection, xcb.xcb_intern_atom(connection, 0, len(name), name.encode()), None)
    value = reply[2]  # response type, pad, sequence, length, then the atom
    libc.free(reply)
    return value


def main():
    request, window = sys.argv[1], int(sys.argv[2], 0)
    connection = xcb.xcb_connect(None, None)
    if xcb.xcb_connection_has_error(connection):
        sys.exit("x11_request: cannot open the display")
    root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data[0]
    if request == "fullscreen":
        kind = atom(connection, "_NET_WM_STATE")
        data = (NET_WM_STATE_ADD, atom(connection, "_NET_WM_STATE_FULLSCREEN"), 0, 1, 0)
    elif request == "iconify":
        kind = atom(connection, "WM_CHANGE_STATE")
        data = (ICONIC_STATE, 0, 0, 0, 0)
    else:
        sys.exit("x11_request: unknown request " + request)
    event = struct.pack("=BBHII5I", CLIENT_MESSAGE, 32, 0, window, kind, *data)
    xcb.xcb_send_event(connection, 0, root, SUBSTRUCTURE_NOTIFY_AND_REDIRECT, event)
    xcb.xcb_flush(connection)
    xcb.xcb_disconnect(connection)


if __name__ == "__main__":
    main()
