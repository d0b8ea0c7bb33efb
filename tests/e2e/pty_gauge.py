#!/usr/bin/env python3
"""A gauge that says what it is told: a pseudo-terminal reached through LINK, which
writes to the line whatever bytes arrive on the FIFO, as they arrive, so that a test can
send a line, half a line, a pause and noise. Ends on SIGTERM, which unplugs it.
Usage: pty_gauge.py LINK FIFO"""

import os
import pty
import signal
import sys
import tty

link, fifo = sys.argv[1], sys.argv[2]
master, slave = pty.openpty()
tty.setraw(slave)
if os.path.lexists(link):
    os.unlink(link)
os.symlink(os.ttyname(slave), link)
signal.signal(signal.SIGTERM, lambda *_: (os.unlink(link), sys.exit(0)))
# Opened for writing too, so that the FIFO never reads as ended between two senders.
commands = os.open(fifo, os.O_RDWR)
while True:
    chunk = os.read(commands, 4096)
    os.write(master, chunk)
    # What Brimtal sends (a request) is read and dropped, so that the line never fills.
    try:
        os.set_blocking(master, False)
        while os.read(master, 4096):
            pass
    except BlockingIOError:
        pass
    finally:
        os.set_blocking(master, True)
