#!/usr/bin/env bash
# Checks the Debian package that ./quads package built: its control fields, that it carries the
# game, its data, desktop entry, icons, man page and copyright, and that the executable, unpacked
# under a throwaway prefix, finds its levels and sounds there rather than in the source tree.
#   tests/package_check.sh [FILE.deb]   (default: the one in build/release/)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

deb="${1:-}"
if [ -z "$deb" ]; then
  debs=(build/release/quad-rescue_*.deb)
  [ -f "${debs[0]}" ] || { echo "package_check: no package; run ./quads package first" >&2; exit 1; }
  deb="${debs[0]}"
fi

failures=0
fail() { echo "package_check: FAIL: $*" >&2; failures=$((failures + 1)); }

# ---- Control fields ---------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quad-rescue ] || fail "package name is '$(field Package)'"
version="$(sed -n 's/^project(QuadRescue VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$(field Version)" = "$version" ] || fail "version '$(field Version)' is not the project's '$version'"
[[ "$(field Maintainer)" == "Quad Rescue team"* ]] || fail "maintainer is '$(field Maintainer)'"
[ "$(field Section)" = games ] || fail "section is '$(field Section)'"
depends="$(field Depends)"
for lib in libbox2d2 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 fonts-dejavu-core; do
  [[ ", $depends," == *", $lib"[\ ,]* ]] || fail "Depends lacks $lib: $depends"
done
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"

# ---- Contents ---------------------------------------------------------------------------------
listing="$(dpkg-deb -c "$deb")"
has() {  # has MODE PATH: the path is in the package with that mode, owned by root
  grep -Eq "^$1 root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$2\$" <<<"$listing" || fail "the package lacks $2 ($1 root/root)"
}
has -rwxr-xr-x usr/games/quad-rescue
has -rw-r--r-- usr/lib/quad-rescue/quads-window.so
has -rw-r--r-- usr/share/quad-rescue/levels/project.json
has -rw-r--r-- usr/share/quad-rescue/levels/test.json
has -rw-r--r-- usr/share/quad-rescue/levels/templates/red.json
has -rw-r--r-- usr/share/quad-rescue/assets/sounds/jumpred.wav
has -rw-r--r-- usr/share/quad-rescue/assets/sounds/music.wav
has -rw-r--r-- usr/share/applications/quad-rescue.desktop
for size in 64 128 256; do has -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/quad-rescue.png"; done
has -rw-r--r-- usr/share/man/man6/quad-rescue.6.gz
has -rw-r--r-- usr/share/doc/quad-rescue/copyright
# Nothing but the install tree, no build leftovers, and every folder readable by all.
if grep -Ev '^[d-]r[w-]xr-xr-x|^-rw-r--r--' <<<"$listing" | grep -q .; then fail "odd modes:"$'\n'"$(grep -Ev '^[d-]r[w-]xr-xr-x|^-rw-r--r--' <<<"$listing")"; fi
if grep -Eq '\./(usr/(share/quad-rescue/)?(build|tests)|[^u])' <<<"$listing"; then fail "files outside the install tree"; fi

# ---- Unpacked, it runs from its own share folder --------------------------------------------
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
root="$tmp/root"
exe="$root/usr/games/quad-rescue"

desktop="$root/usr/share/applications/quad-rescue.desktop"
grep -qsx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's categories"
grep -qsx 'Icon=quad-rescue' "$desktop" || fail "the desktop entry's icon"
grep -Eqsx 'Exec=quad-rescue( play)?' "$desktop" || fail "the desktop entry's command"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop-file-validate"; fi

for size in 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/quad-rescue.png"
  # The PNG signature, then the IHDR chunk with its width and height, big-endian.
  header="$(od -An -tx1 -N24 "$png" | tr -d ' \n')"
  printf -v want '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size"
  [ "$header" = "$want" ] || fail "icon ${size}: not a ${size}x${size} PNG"
done

if ! zcat "$root/usr/share/man/man6/quad-rescue.6.gz" | grep -q '^\.TH QUAD-RESCUE 6'; then fail "the man page is not section 6"; fi
if command -v groff >/dev/null; then
  warnings="$(zcat "$root/usr/share/man/man6/quad-rescue.6.gz" | groff -man -ww -z 2>&1)"
  [ -z "$warnings" ] || fail "the man page has groff warnings: $warnings"
fi
for cmd in play sim shot check schema; do
  zcat "$root/usr/share/man/man6/quad-rescue.6.gz" | grep -Eq "^\.(B|BR|BI|TP) \"?$cmd\b|^\.BR? $cmd\b" || fail "the man page does not describe '$cmd'"
done

touch "$tmp/stamp"
"$exe" check "$root/usr/share/quad-rescue/levels/test.json" >"$tmp/check.txt" 2>&1 || fail "check of the packaged test.json: $(cat "$tmp/check.txt")"
# Build index 0 comes from the scene plan of the project.json it found, its file from that levels folder.
out="$(cd "$tmp" && "$exe" sim 0 --seconds 0.5 2>&1)" || fail "sim of the plan's first scene: $out"
grep -q '"scene": *0' <<<"$out" || fail "sim printed no dump of scene 0: $out"
# The proof that it reads the package and not the source tree it was built from: a scene that
# only the unpacked levels folder has, named relative to it.
cp "$root/usr/share/quad-rescue/levels/test.json" "$root/usr/share/quad-rescue/levels/only-in-package.json"
out="$(cd "$tmp" && "$exe" sim only-in-package.json --frames 1 2>&1)" || fail "the unpacked game does not read its own levels folder: $out"
# The window front-end is loaded from the unpacked tree, and only by the commands that draw.
out="$(cd "$tmp" && SDL_VIDEODRIVER=offscreen "$exe" shot only-in-package.json --at 0.1 --out "$tmp/shot.png" 2>&1)" ||
  fail "the unpacked game does not load its window front-end: $out"
rm -f "$tmp/shot.png"

# Headless runs write nothing into the install tree.
if find "$root" -type f -newer "$tmp/stamp" ! -name only-in-package.json | grep -q .; then
  fail "the game wrote into its install tree: $(find "$root" -type f -newer "$tmp/stamp")"
fi

if [ "$failures" -gt 0 ]; then
  echo "package_check: $failures failure(s) in $deb" >&2
  exit 1
fi
echo "package_check: $deb ok"
