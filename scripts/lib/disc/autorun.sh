#!/bin/sh
# Starts the Tallix menu on this disc. Desktops that follow the freedesktop autostart
# convention offer to run this file, from the disc's root folder, when the disc is inserted;
# by hand: sh autorun.sh
#
# A disc written without execute bits (a Joliet-only image, a FAT stick) starts all the same:
# the launcher is then run through the system's dynamic loader, which needs no execute bit.
cd "$(dirname "$0")" || exit 1
if [ -x ./tallix ]; then
  exec ./tallix "$@"
fi
for loader in /lib64/ld-linux-x86-64.so.2 /lib/x86_64-linux-gnu/ld-linux-x86-64.so.2; do
  if [ -e "$loader" ]; then
    exec "$loader" ./tallix "$@"
  fi
done
echo "autorun.sh: cannot start ./tallix: it has no execute bit and no 64-bit x86 loader is here" >&2
exit 1
