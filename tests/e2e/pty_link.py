"""A pseudo-terminal at a path of the caller's, for the companions that play a serial device to the
real program: the program opens the path as its port.
"""
import os
import signal
import time
import tty


class PtyLink:
    """Links the path to a new raw pseudo-terminal; stopped turns true on SIGTERM."""

    def __init__(self, link):
        self.link = link
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(os.ttyname(self.slave), link)
        self.stopped = False
        signal.signal(signal.SIGTERM, lambda *_: setattr(self, "stopped", True))

    def write(self, data):
        """Writes all of data: blocks while the program does not read, so that nothing is lost here."""
        view = memoryview(data)
        while view:
            n = os.write(self.master, view)
            view = view[n:]

    def close(self):
        # the program reads what is still in the line before the link goes
        time.sleep(3)
        if os.path.islink(self.link):
            os.unlink(self.link)
        os.close(self.master)
        os.close(self.slave)
