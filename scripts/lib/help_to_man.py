#!/usr/bin/env python3
"""A program's manual page made from its own --help, so that the two never say different things.

Usage: help_to_man.py PROGRAM NAME VERSION SUMMARY > NAME.1

The help's "usage:" line and the lines under it that name the program again are the synopsis;
lines that begin with two blanks and an option ("  --port N   listen on...") are the options;
the rest is the description.
"""

import os
import re
import subprocess
import sys
import time


def roff(text):
    """Text as troff reads it literally: backslashes doubled, hyphens as minus signs, no line
    starting with a control character."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def main():
    program, name, version, summary = sys.argv[1:5]
    env = dict(os.environ, LC_ALL="C", LANG="C", LANGUAGE="")
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, env=env, check=True).stdout
    synopsis, description, options = [], [], []
    for line in help_text.splitlines():
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith("usage:"):
            synopsis.append(stripped[len("usage:"):].strip())
        elif stripped.startswith(name + " ") and synopsis:
            synopsis.append(stripped)
        elif re.match(r"^ {2}-", line):
            option, _, text = stripped.partition("  ")
            options.append((option.strip(), text.strip()))
        elif options and line.startswith("    "):
            options[-1] = (options[-1][0], options[-1][1] + " " + stripped)
        else:
            description.append(stripped)
    # SOURCE_DATE_EPOCH, when set, makes the page the same from one build to the next.
    when = time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time())))
    out = [f'.TH {name.upper()} 1 "{time.strftime("%B %Y", when)}" "Tallix {version}" "User Commands"',
           ".SH NAME", f"{roff(name)} \\- {roff(summary)}", ".SH SYNOPSIS"]
    for i, usage in enumerate(synopsis):
        if i:
            out.append(".br")
        words = usage.split(" ", 1)
        out.append(f"\\fB{roff(words[0])}\\fR" + (f" {roff(words[1])}" if len(words) > 1 else ""))
    out.append(".SH DESCRIPTION")
    out += [roff(line) for line in description]
    if options:
        out.append(".SH OPTIONS")
        for option, text in options:
            out += [".TP", f"\\fB{roff(option)}\\fR", roff(text)]
    out += [".SH SEE ALSO", "The README of Tallix, in /usr/share/doc/tallix."]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
