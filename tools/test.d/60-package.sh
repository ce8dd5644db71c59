#!/usr/bin/env bash
# Builds the Debian package, checks it as Debian's own tools do (desktop entry, AppStream file,
# lintian) and runs the game from the unpacked package, headless and from /, so that it finds
# its data through its installed layout and never through the source tree.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)"
build=build/package

desktop-file-validate dist/slots.desktop
appstreamcli validate --no-net --pedantic "$build/dist/com.example.slots.metainfo.xml"

rm -f "$build"/slots_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/slots_*.deb)"
# Errors fail the step; what else lintian says is printed.
status=0
lintian --fail-on error "$deb" >"$build/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$build/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian found errors in $deb"; exit 1; }

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# The build's baked-in source folder still exists here, so the log must show the installed one.
(
  cd /
  unset SLOTS_CONTENT_DIR
  env -u DISPLAY HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" \
    "$root/usr/games/slots" --headless --frames 120 --scene CrownSlots --debug >"$root/run.log" 2>&1 \
    || { cat "$root/run.log"; echo "the installed game did not run"; exit 1; }
  grep -q "reads its content from $root/usr/share/slots" "$root/run.log" \
    || { cat "$root/run.log"; echo "the installed game did not read its installed content"; exit 1; }
  "$root/usr/bin/slots-math" par LuckyFarm >/dev/null
)
echo "package: $(basename "$deb") built, validated and run from its unpacked files"
