#!/usr/bin/env python3
"""The text of the X server's clipboard (DISPLAY), printed; what a flow copies
out of a program's window with Ctrl+C while that program still holds it."""
import tkinter


def text():
    root = tkinter.Tk()
    root.withdraw()
    try:
        return root.clipboard_get()
    except tkinter.TclError:
        return ""
    finally:
        root.destroy()


if __name__ == "__main__":
    print(text())
