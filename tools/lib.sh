# Shared steps of the suite's tools: packages, build, Wine prefix, Xvfb and
# a persistent wineserver.  Sourced by tools/test.sh and tools/run.sh.

SUITE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUITE_BUILD="${SUITE_BUILD:-$SUITE_ROOT/build}"
export WINEPREFIX="$SUITE_BUILD/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"

SUITE_PACKAGES="g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 fonts-wine xvfb x11-apps
  imagemagick cmake ninja-build googletest xorriso p7zip-full genisoimage
  lame mpg123 ffmpeg dvdauthor lsdvd vcdimager python3 bchunk"

suite_log() { echo "[suite] $*" >&2; }

# Installs the packages that are missing; does nothing when all are there.
suite_install_packages() {
  local missing=() p
  for p in $SUITE_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  suite_log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

suite_build() {
  if [ ! -f "$SUITE_BUILD/build.ninja" ]; then
    cmake -S "$SUITE_ROOT" -B "$SUITE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  cmake --build "$SUITE_BUILD" -- -j"$(nproc)"
}

# What this command started, and only that, is stopped at its end: a Pyrelle
# the user started by hand, or a second command beside this one, may use the
# same prefix and its wineserver.
SUITE_PIDS=()
suite_stop() {
  local pid i
  for pid in "${SUITE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${SUITE_PIDS[@]}"; do
    # A Windows program may take a moment to end; it is not left behind.
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  SUITE_PIDS=()
}

# Starts a private Xvfb on the first free display number.  Commands that
# start at the same moment may pick the same number: the one whose Xvfb
# lost it moves on to the next, rather than using the other's display.
suite_start_xvfb() {
  local n=90 pid i tries
  for tries in $(seq 1 20); do
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for i in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' ')" = "$pid" ]; then
        SUITE_PIDS+=("$pid")
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    n=$((n + 1))
  done
  suite_log "Xvfb did not start"
  return 1
}

# Starts a wineserver that stays up between programs, so that each test
# program starts in milliseconds instead of seconds.  It is nobody's to
# stop: it ends by itself a minute after the last program of the prefix,
# whoever started that program.  When one already serves the prefix, this
# one gives way at once.
suite_start_wineserver() {
  mkdir -p "$WINEPREFIX"
  (wineserver -f -p60 >/dev/null 2>&1 &)
}

# Wine's own TrueType fonts (Debian's fonts-wine); Marlett draws the
# caption buttons, which show as letters without it.
SUITE_WINE_FONTS="${SUITE_WINE_FONTS:-/usr/share/wine/fonts}"
suite_check_fonts() {
  if [ ! -f "$SUITE_WINE_FONTS/marlett.ttf" ]; then
    suite_log "Wine's fonts are missing: no $SUITE_WINE_FONTS/marlett.ttf (install the package fonts-wine)"
    return 1
  fi
}

# Makes the 32-bit prefix once: no window-manager waits when windows close,
# a crashing program prints its backtrace and ends instead of waiting on a
# crash dialog nobody can see, and Wine's own TrueType fonts sit in the
# prefix's font folder, where it finds them.
suite_prepare_prefix() {
  local ready="$WINEPREFIX/.suite-ready-4" fonts="$WINEPREFIX/drive_c/windows/Fonts"
  suite_check_fonts || return 1
  if [ ! -f "$ready" ] || [ ! -f "$fonts/marlett.ttf" ]; then
    suite_log "preparing Wine prefix in $WINEPREFIX"
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    mkdir -p "$fonts"
    cp "$SUITE_WINE_FONTS"/*.ttf "$fonts/"
    if [ ! -f "$fonts/marlett.ttf" ]; then
      suite_log "the fonts could not be copied into $fonts"
      return 1
    fi
    touch "$ready"
  fi
}

# Registers the COM servers that the build lists.
suite_register_servers() {
  local list="$SUITE_BUILD/com-servers.txt" dll
  [ -f "$list" ] || return 0
  while IFS= read -r dll; do
    [ -n "$dll" ] || continue
    wine regsvr32 /s "$(winepath -w "$dll")" >/dev/null 2>&1 \
      || { suite_log "registering $dll failed"; return 1; }
  done <"$list"
}

# Starts Wine's own background services now, with their output going
# nowhere: started later by a test program, they would inherit its output
# pipe and keep CTest waiting for it to close.
suite_start_services() {
  wineboot >/dev/null 2>&1 </dev/null
}

# Saves a screenshot of the display to file; fails, leaving no file, when
# it cannot be taken or shows nothing but one colour (an empty display).
suite_screenshot() {
  local file="$1" tmp="$1.part.png" spread
  mkdir -p "$(dirname "$file")"
  if ! xwd -root -silent -display "$DISPLAY" | convert xwd:- "$tmp" 2>/dev/null; then
    rm -f "$tmp"
    suite_log "no screenshot could be taken of $DISPLAY"
    return 1
  fi
  spread="$(convert "$tmp" -format '%[fx:maxima.r-minima.r+maxima.g-minima.g+maxima.b-minima.b]' info: 2>/dev/null)"
  if [ -z "$spread" ] || [ "$spread" = "0" ]; then
    rm -f "$tmp"
    suite_log "the screenshot of $DISPLAY shows nothing but one colour; none saved"
    return 1
  fi
  mv -f "$tmp" "$file"
}

# The whole session a test run or a program run needs.
suite_start_session() {
  suite_start_xvfb || return 1
  suite_start_wineserver
  suite_prepare_prefix || return 1
  suite_start_services
  suite_register_servers
}
