#!/usr/bin/python3
"""An assistive tool listening on the accessibility bus, as a screen reader
listens: registered for the focus, object and window events of every
program. Prints "listening" once registered and runs until SIGTERM.

It only hears the events, so that what a program pays is its own telling of
them; with BENCH_TOOL_READS set it also reads each event's source (its name
and role), as a reader does before it speaks, and the program pays for
answering that too.

Run it with the system Python (it has pyatspi), on the session bus where the
bus launcher of at-spi2-core runs."""

import os
import signal
import sys

import pyatspi
from gi.repository import GLib

# What a screen reader registers for on start.
EVENTS = ("focus:", "object:", "window:")
READS = bool(os.environ.get("BENCH_TOOL_READS"))


def heard(event):
    source = event.source
    if READS and source is not None:
        source.name
        source.getRole()


def main():
    pyatspi.Registry.registerEventListener(heard, *EVENTS)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("listening", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
