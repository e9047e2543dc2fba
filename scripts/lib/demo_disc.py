#!/usr/bin/env python3
"""Lays out the demo disc: pictures drawn here, Config.ini in code page 936, and targets.

Usage: demo_disc.py <disc folder>

The folder receives pic/*.bmp (background 640 x 400, three menu buttons, the exit button),
Config.ini, setup/setup.sh (a program: it records that it ran and opens a welcome text),
docs/readme.txt (a document) and extras/ (a folder). The launcher binary is copied beside
Config.ini by the caller, because the launcher reads its configuration from its own folder.
"""

import math
import os
import stat
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmpfile import WHITE, Picture, draw_text, text_width, write_bmp  # noqa: E402

WIDTH, HEIGHT = 640, 400
# Button pictures must never use pure white except where the background should show through.
INK = (250, 248, 236)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def draw_background():
    top, bottom = (16, 34, 82), (8, 96, 118)
    pic = Picture.from_function(WIDTH, HEIGHT, lambda x, y: lerp(top, bottom, y / (HEIGHT - 1)))
    # A disc in the lower right, rings shaded by angle so that it looks like a pressed CD.
    cx, cy, outer, hole = 500, 250, 130, 22
    for y in range(cy - outer - 1, cy + outer + 2):
        for x in range(cx - outer - 1, cx + outer + 2):
            d = math.hypot(x - cx, y - cy)
            if d > outer + 1 or d < hole - 1:
                continue
            angle = math.atan2(y - cy, x - cx)
            shine = 0.5 + 0.5 * math.cos(2 * angle + 0.8)
            base = lerp((150, 160, 178), (236, 226, 250), shine)
            if 34 < d < 40:
                base = lerp(base, (120, 130, 150), 0.6)
            if int(d) % 9 == 0:
                base = lerp(base, (255, 245, 220), 0.25)
            coverage = min(1.0, outer + 0.5 - d, d - (hole - 0.5))
            pic.blend(x, y, base, max(0.0, coverage))
    # Title and subtitle.
    draw_text(pic, 40, 36, "TALLIX", (255, 214, 92), scale=7, shadow=(6, 20, 48))
    draw_text(pic, 42, 100, "DEMO DISC 1.0", (196, 222, 246), scale=2, shadow=(6, 20, 48))
    pic.fill_rect(40, 126, 40 + text_width("TALLIX", 7), 128, (255, 214, 92))
    return pic


def rounded_button(width, height, label, fill, edge, glow=None):
    """A rounded plate on pure white: the corners outside the plate show the launcher's face."""
    pic = Picture(width, height, WHITE)
    radius = height // 2 - 2
    for y in range(height):
        for x in range(width):
            # Distance outside the rounded rectangle inset by radius (hard edge: no white fringe).
            qx = max(radius - x, 0, x - (width - 1 - radius))
            qy = max(radius - y, 0, y - (height - 1 - radius))
            d = math.hypot(qx, qy)
            if d > radius:
                continue
            t = y / (height - 1)
            colour = lerp(lerp(fill, (255, 255, 250), 0.25), fill, t)
            if d > radius - 2:
                colour = edge
            elif glow is not None and d > radius - 5:
                colour = lerp(colour, glow, 0.6)
            pic.put(x, y, colour)
    scale = 2
    tx = (width - text_width(label, scale)) // 2
    ty = (height - 7 * scale) // 2
    draw_text(pic, tx, ty, label, INK, scale=scale, shadow=lerp(fill, (0, 0, 0), 0.5))
    return pic


def exit_button(size, fill, edge):
    pic = Picture(size, size, WHITE)
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d <= c:
                pic.put(x, y, edge if d > c - 2 else fill)
    for i in range(9, size - 9):
        for w in (-1, 0, 1):
            pic.put(i + w, i, INK)
            pic.put(size - 1 - i + w, i, INK)
    return pic


MENU = [
    # label, picture name, fill, tooltip (code page 936), target, position
    ("INSTALL", "install", (40, 132, 76), "安装演示程序", r"setup\setup.sh", (40, 160)),
    ("READ ME", "readme", (46, 96, 168), "阅读说明文件", r"docs\readme.txt", (40, 224)),
    ("BROWSE DISC", "browse", (150, 84, 40), "浏览光盘内容", "extras", (40, 288)),
]


def write_config(disc):
    lines = [
        "; Tallix demo disc",
        "[MainSet]",
        f"ButtonNum={len(MENU)}",
        r"BmpBackgroundPath=pic\background.bmp",
        r"ExitBtnbmp1=pic\exit1.bmp",
        r"ExitBtnbmp2=pic\exit2.bmp",
        "ExitBtnX=596",
        "ExitBtnY=12",
        "BntTooltip=退出",
    ]
    for n, (_, name, _, tip, target, (x, y)) in enumerate(MENU, start=1):
        lines += [
            "",
            f"[Button{n}]",
            f"BntTooltip={tip}",
            f"OpenFilePath={target}",
            rf"Buttonbmp1=pic\{name}1.bmp",
            rf"Buttonbmp2=pic\{name}2.bmp",
            f"ButtonX={x}",
            f"ButtonY={y}",
        ]
    with open(os.path.join(disc, "Config.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


SETUP_SCRIPT = """#!/bin/sh
# Stand-in for a disc's installer: records the run and opens a welcome note.
here=$(dirname "$0")
date >> "$here/setup.log"
if command -v xmessage >/dev/null 2>&1; then
  exec xmessage -center -file "$here/welcome.txt"
fi
exec xdg-open "$here/welcome.txt"
"""


def write_targets(disc):
    os.makedirs(os.path.join(disc, "setup"), exist_ok=True)
    script = os.path.join(disc, "setup", "setup.sh")
    with open(script, "w") as f:
        f.write(SETUP_SCRIPT)
    os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    with open(os.path.join(disc, "setup", "welcome.txt"), "w") as f:
        f.write("Tallix demo: the INSTALL button ran setup/setup.sh.\n")
    os.makedirs(os.path.join(disc, "docs"), exist_ok=True)
    with open(os.path.join(disc, "docs", "readme.txt"), "w") as f:
        f.write("Tallix demo disc\n\nThis document was opened by the READ ME button.\n")
    os.makedirs(os.path.join(disc, "extras"), exist_ok=True)
    with open(os.path.join(disc, "extras", "about-this-folder.txt"), "w") as f:
        f.write("The BROWSE DISC button opens this folder.\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    disc = sys.argv[1]
    pic_dir = os.path.join(disc, "pic")
    os.makedirs(pic_dir, exist_ok=True)
    write_bmp(os.path.join(pic_dir, "background.bmp"), draw_background())
    for label, name, fill, _, _, _ in MENU:
        write_bmp(os.path.join(pic_dir, f"{name}1.bmp"),
                  rounded_button(220, 48, label, fill, lerp(fill, (0, 0, 0), 0.35)))
        write_bmp(os.path.join(pic_dir, f"{name}2.bmp"),
                  rounded_button(220, 48, label, lerp(fill, (255, 255, 255), 0.2),
                                 (255, 214, 92), glow=(255, 214, 92)))
    write_bmp(os.path.join(pic_dir, "exit1.bmp"), exit_button(32, (170, 40, 40), (96, 20, 20)))
    write_bmp(os.path.join(pic_dir, "exit2.bmp"), exit_button(32, (226, 64, 56), (255, 214, 92)))
    write_config(disc)
    write_targets(disc)


if __name__ == "__main__":
    main()
