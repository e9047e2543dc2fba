# Wine for the Windows stage: a private prefix per build tree, code page 936 as the system's,
# and no window manager delays. Sourced by scripts; every function takes the prefix folder.
#
#   wine_prepare PREFIX          create the prefix once (about 9 s), safe to call in parallel
#   wine_env PREFIX              export what every run needs (WINEPREFIX, locale, quiet logs)
#   wine_wait PREFIX             wait until the prefix's wineserver has ended

# The Chinese system locale gives Wine code page 936 as the ANSI code page, as on the
# systems the program is made for. It is compiled into the prefix's folder, so nothing
# outside the build tree changes.
wine_locale() {
  local prefix=$1 dir="$1.locale"
  if [ ! -d "$dir/zh_CN.UTF-8" ]; then
    # Built under another name and renamed when complete: a run stopped half-way must not leave
    # a locale without its character set, with which Wine reads every file name as ASCII.
    mkdir -p "$dir"
    rm -rf "$dir/zh_CN.UTF-8.partial.$$"
    localedef -i zh_CN -f UTF-8 "$dir/zh_CN.UTF-8.partial.$$" >/dev/null 2>&1 &&
      mv -T "$dir/zh_CN.UTF-8.partial.$$" "$dir/zh_CN.UTF-8" 2>/dev/null || [ -d "$dir/zh_CN.UTF-8" ] || {
      rm -rf "$dir/zh_CN.UTF-8.partial.$$"
      echo "wine.sh: could not build the zh_CN.UTF-8 locale (package locales)" >&2
      return 1
    }
    rm -rf "$dir/zh_CN.UTF-8.partial.$$"
  fi
  export LOCPATH="$dir"
  # Bash itself cannot load a locale from LOCPATH and would warn; only Wine needs it.
  { export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8; } 2>/dev/null
}

# winemenubuilder is off: it would write menu entries and file associations for the prefix's
# programs into the user's own desktop (~/.local/share/applications and mime), so that
# the machine's xdg-open might then open documents with a program of a test prefix.
wine_env() {
  local prefix=$1
  wine_locale "$prefix" || return 1
  export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

wine_wait() {
  WINEPREFIX="$1" timeout 60 wineserver -w || true
}

wine_prepare() {
  local prefix=$1
  mkdir -p "$(dirname "$prefix")"
  (
    # One creator at a time: ctest starts several Windows tests at once on a fresh tree.
    flock 9
    [ -f "$prefix/.tallix-ready" ] && exit 0
    wine_env "$prefix" || exit 1
    timeout 180 wineboot -i >/dev/null 2>&1 || { echo "wine.sh: wineboot failed" >&2; exit 1; }
    # Without a window manager Wine waits 2 s at every exit for managed windows to go.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine_wait "$prefix"
    touch "$prefix/.tallix-ready"
  ) 9>"$prefix.lock"
}
