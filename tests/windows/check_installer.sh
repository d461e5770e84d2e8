#!/usr/bin/env bash
# The Windows installer as a clerk meets it, under Wine and Xvfb, in a Wine prefix of its own:
# "/S" installs for the user into %LOCALAPPDATA%\Programs\Pregao with the Start-menu entry
# "Pregão" and the uninstaller registered for the user; the installed pregao.exe answers
# --version and shows its main window at 205,222 with 784 x 320 client pixels; the uninstaller,
# also with "/S", leaves nothing behind.
#   check_installer.sh SETUP.exe VERSION [SCREENSHOT.png]
set -euo pipefail
setup=$(readlink -f "$1")
version=$2
shot=${3:-}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver

run=$(mktemp -d "${TMPDIR:-/tmp}/pregao-installer.XXXXXX")
export WINEPREFIX="$run/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_CACHE_HOME="$run/home/.cache" \
  XDG_DATA_HOME="$run/home/.local/share" XDG_STATE_HOME="$run/home/.local/state"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
xvfb_pid=""
finish() {
  "$wineserver" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$run"
}
trap finish EXIT
fail() { echo "check_installer: $*" >&2; exit 1; }

# A display of this run's own.
exec 3> "$run/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$run/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$run/display")"

"$wine" wineboot --init >/dev/null 2>&1 || true
"$wineserver" -w
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -1)
profile="$WINEPREFIX/drive_c/users/$user"
programs="$profile/AppData/Local/Programs/Pregao"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pregao'

echo "-- silent install of $(basename "$setup") ($(stat -c %s "$setup") bytes)"
"$wine" "$setup" /S
"$wineserver" -w
[ -f "$programs/pregao.exe" ] || fail "no pregao.exe in $programs"
[ -f "$programs/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu/Pregão.lnk" ] || fail "no Start-menu entry \"Pregão\" in $menu"
"$wine" reg query "$key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
  fail "the uninstaller is not registered for the user"
(cd "$programs" && find . -type f | sort | sed 's/^/   /')

echo "-- pregao.exe --version"
answer=$("$wine" "$programs/pregao.exe" --version | tr -d '\r')
[ "$answer" = "pregao $version" ] || fail "--version answered \"$answer\""
echo "   $answer"

echo "-- the main window"
( (cd "$profile/Documents" 2>/dev/null || cd "$profile"; exec "$wine" "$programs/pregao.exe") \
  >/dev/null 2>&1 &)
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Pregao$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no main window appeared"
sleep 2
geometry=$(xdotool getwindowgeometry "$window" | tr -d ' ' | tr '\n' ' ')
echo "   $geometry"
echo "$geometry" | grep -q 'Position:205,222' || fail "the main window is not at 205,222"
echo "$geometry" | grep -q 'Geometry:784x320' || fail "the main window is not 784 x 320"
if [ -n "$shot" ]; then
  # Enter on " &Buscar Pregão " shows the number box; what is typed into it must show.
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --window "$window" Return
  sleep 1
  xdotool type --window "$window" --delay 50 "012/2008"
  sleep 1
  import -window root "$shot"
fi
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -w 2>/dev/null || true

echo "-- silent uninstall"
"$wine" "$programs/Uninstall.exe" /S
"$wineserver" -w
sleep 1
"$wineserver" -w
[ ! -e "$programs" ] || fail "left behind: $(find "$programs" | head -5)"
[ ! -e "$menu/Pregão.lnk" ] || fail "the Start-menu entry is left"
if "$wine" reg query "$key" >/dev/null 2>&1; then fail "the uninstall key is left"; fi
echo "check_installer: installed, started, answered and uninstalled without a trace"
