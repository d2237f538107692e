#!/usr/bin/env python3
"""The newest time of a column of the program's list window, as the window shows it.

  list_times.py ROWS TAB_X TAB_Y ROW_X ROW_Y

Clicks the list's tab at TAB_X, TAB_Y (the page is built when shown), then its first row at
ROW_X, ROW_Y and goes to the row's last column, a column of times ("dd/mm/yyyy hh:mm:ss", the
program's local time). Each of ROWS rows is copied (Ctrl+C copies the current cell of a Qt list)
and read from the clipboard, then Down moves on. Printed: the newest time read, its age when the
page was asked for (the tab clicked) and its age at the first copy, in seconds, against the clock
of this session. The page was built between the two moments. The shown time is whole seconds, so
both ages are at most a second too old, never too young. Exits 1 when no time was read.
"""
import subprocess
import sys
import time
import tkinter


def main():
    rows = int(sys.argv[1])
    tab_x, tab_y, row_x, row_y = sys.argv[2:6]
    root = tkinter.Tk()
    root.withdraw()
    asked = time.time()
    subprocess.run(["xdotool", "mousemove", tab_x, tab_y, "click", "1", "sleep", "0.3", "mousemove", row_x, row_y,
                    "click", "1", "key", "End", "key", "--clearmodifiers", "ctrl+c"], check=True)
    first_copy = time.time()
    newest = None
    for row in range(rows):
        if row > 0:
            subprocess.run(["xdotool", "key", "Down", "key", "--clearmodifiers", "ctrl+c"], check=True)
        time.sleep(0.1)
        try:
            text = root.clipboard_get().strip()
            shown = time.mktime(time.strptime(text, "%d/%m/%Y %H:%M:%S"))
        except (tkinter.TclError, ValueError):
            shown = None
        if shown is not None and (newest is None or shown > newest[0]):
            newest = (shown, text)
    root.destroy()
    if newest is None:
        print("no time read")
        return 1
    print(f"newest {newest[1]} asked {asked - newest[0]:.1f} copied {first_copy - newest[0]:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
