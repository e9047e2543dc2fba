#!/usr/bin/env python3
"""Lays out the start-up benchmark's disc: a 400 x 300 background, the exit button and two
configured buttons, each with a normal and a hover picture that have white (see-through)
corners, and Config.ini in code page 936 with Chinese tooltips.

Usage: startup_disc.py <disc folder>

The launcher binary is copied beside Config.ini by the caller.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
from bmpfile import WHITE, Picture, write_bmp  # noqa: E402

WIDTH, HEIGHT = 400, 300


def background(x, y):
    return (20 + x * 200 // WIDTH, 40 + y * 150 // HEIGHT, 120)


def plate(width, height, colour):
    """A plate with its four corners cut off in the transparent colour."""
    pic = Picture(width, height, colour)
    for y in range(height):
        for x in range(width):
            if min(x, width - 1 - x) + min(y, height - 1 - y) < 5:
                pic.put(x, y, WHITE)
    return pic


def main():
    disc = sys.argv[1]
    os.makedirs(os.path.join(disc, "pic"), exist_ok=True)
    pictures = {
        "bg": Picture.from_function(WIDTH, HEIGHT, background),
        "exit1": plate(40, 24, (120, 20, 20)),
        "exit2": plate(40, 24, (200, 40, 40)),
        "b1n": plate(120, 40, (30, 90, 30)),
        "b1h": plate(120, 40, (60, 170, 60)),
        "b2n": plate(120, 40, (30, 30, 110)),
        "b2h": plate(120, 40, (60, 60, 200)),
    }
    for name, pic in pictures.items():
        write_bmp(os.path.join(disc, "pic", name + ".bmp"), pic)
    lines = [
        "[MainSet]", "ButtonNum=2", r"BmpBackgroundPath=pic\bg.bmp",
        r"ExitBtnbmp1=pic\exit1.bmp", r"ExitBtnbmp2=pic\exit2.bmp",
        "ExitBtnX=350", "ExitBtnY=10", "BntTooltip=退出",
        "[Button1]", "BntTooltip=安装程序", r"OpenFilePath=setup\setup.exe",
        r"Buttonbmp1=pic\b1n.bmp", r"Buttonbmp2=pic\b1h.bmp", "ButtonX=40", "ButtonY=120",
        "[Button2]", "BntTooltip=阅读说明", r"OpenFilePath=docs\readme.txt",
        r"Buttonbmp1=pic\b2n.bmp", r"Buttonbmp2=pic\b2h.bmp", "ButtonX=40", "ButtonY=180",
    ]
    with open(os.path.join(disc, "Config.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


if __name__ == "__main__":
    main()
