#!/usr/bin/env bash
# install_test.sh BUILD PREFIX APP_ID VERSION OUT
# Stages `cmake --install BUILD` under a temporary DESTDIR, runs the installed game headless
# with a short script from an unrelated folder (so only the installed content can serve), takes
# a picture of it in an invisible window (kept in OUT), and validates what the desktop reads.
set -euo pipefail
build=$1 prefix=$2 app_id=$3 version=$4 out=$5
fail() { echo "install test: $*" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" >"$stage/install.txt" || { cat "$stage/install.txt"; fail "install failed"; }
root="$stage/root$prefix"
game="$root/bin/cargohaul"
[ -x "$game" ] || fail "no executable at $game"
for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" "share/man/man6/cargohaul.6" \
         "share/cargohaul/content/settings.json" "share/cargohaul/content/scenes/MainMenu.json"; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  # PNG width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

# The desktop's validators (desktop-file-utils, appstream).
desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
appstreamcli validate-tree --no-net "$root" || fail "installed tree"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo has no release $version"
# The manual page reads without warnings and tells every option of --help.
man_text=$(LC_ALL=C MANWIDTH=200 man --warnings=all -l "$root/share/man/man6/cargohaul.6" 2>"$stage/man.err")
[ ! -s "$stage/man.err" ] || { cat "$stage/man.err"; fail "the manual page has warnings"; }
for flag in $("$game" --help | grep -oE '^  --[a-z-]+'); do
  grep -q -- "$flag" <<<"$man_text" || fail "the manual page lacks $flag"
done

# Played from elsewhere, with nothing pointing at the source tree.
mkdir -p "$stage/elsewhere" && cd "$stage/elsewhere"
cat >"$stage/first.script" <<'SCRIPT'
wait-until-active /Canvas/GdprPanel/Box/NonPersonalised 5
click /Canvas/GdprPanel/Box/NonPersonalised
wait-until-scene MainMenu 20
expect-key Gdpr "ShowIrrelevant"
SCRIPT
run_env=(env -u CARGOHAUL_CONTENT_DIR -u CARGOHAUL_BINARY_DIR XDG_STATE_HOME="$stage/state" HOME="$stage/home")
"${run_env[@]}" "$game" --headless --data-dir "$stage/data" --script "$stage/first.script" >"$stage/run.txt" 2>&1 ||
  { cat "$stage/run.txt"; fail "the installed game's script failed"; }
content_line="path: content $root/share/cargohaul/content"
grep -qF "$content_line" "$stage/state/cargohaul/latest.log" ||
  { cat "$stage/state/cargohaul/latest.log"; fail "the installed game did not read its installed content"; }

# A picture of the installed game's menu, for people to look at.
mkdir -p "$out"
printf 'wait-until-scene MainMenu 30\nwait 2.5\nscreenshot %s\n' "$out/installed_menu.png" >"$stage/shot.script"
"${run_env[@]}" SDL_VIDEODRIVER=offscreen "$game" --data-dir "$stage/data" --window-size 1280x720 \
  --script "$stage/shot.script" >"$stage/shot.txt" 2>&1 || { cat "$stage/shot.txt"; fail "no picture"; }
[ "$(stat -c %s "$out/installed_menu.png")" -gt 20000 ] || fail "the picture is nearly empty"
echo "install test: staged, played, validated; picture in $out/installed_menu.png"
