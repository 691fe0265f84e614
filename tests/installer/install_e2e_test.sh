#!/usr/bin/env bash
# The installation suite end to end, headless, in a throw-away home:
#   install_e2e_test.sh folder DISC_DIR   the disc folder the build lays out
#   install_e2e_test.sh image DISC_ISO    the disc image, loop-mounted (skipped, exit 77,
#                                         where the machine allows no loop mounts)
# Installs the game from the disc through its launcher (opening the readme on the way),
# plays the installed copy for three seconds, removes it with the removal program (simple
# removal), installs again over the folder that is left and starts the game from the
# installer, then removes everything through the removal program's full removal (disc
# search, launcher, installer). Afterwards nothing the lists name may be left and
# nothing else in the home may have changed.
set -euo pipefail

mode=$1
source=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/vrd-install-e2e.XXXXXX")
mounted=""
cleanup() {
  if [ -n "$mounted" ]; then umount "$mounted" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $log"; cat "$log"; } >&2
  done
  exit 1
}

home=$work/home
mkdir -p "$home/.config" "$home/.local/share/applications" "$home/games" "$work/run" "$work/tmp"
echo mine > "$home/games/keep.txt"
echo mine > "$home/.local/share/applications/other.desktop"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
unset VRD_INSTALLER_HEADLESS VRD_INSTALLER_ANSWERS VRD_MOUNTS

mounts_option=()
if [ "$mode" = image ]; then
  disc=$work/disc
  mkdir -p "$disc"
  if ! mount -o loop,ro -t iso9660 "$source" "$disc" 2>"$work/mount.err"; then
    echo "SKIP: this machine cannot loop-mount the disc image: $(cat "$work/mount.err")"
    exit 77
  fi
  mounted=$disc
  # The real mount table: the removal program must find the image as an optical disc.
else
  disc=$source
  # The disc folder stands in for a mounted optical drive.
  printf '/dev/sr0 %s iso9660 ro 0 0\noverlay / overlay rw 0 0\n' "$disc" > "$work/mounts"
  mounts_option=(--mounts "$work/mounts")
fi

# Files with sizes and times, folders by name only (adding and removing entries
# changes a folder's time). The settings folder is checked by its contents below.
snapshot() {
  (cd "$home" && find . -path ./.config/vrd -prune -o \( -type d -printf 'd %p\n' \) -o \
    -printf '%y %p %s %T@\n' | sort)
}
before=$(snapshot)
settings=$home/.config/vrd/settings.ini
install_dir=$home/games/MIRUNE

# The readme viewer records the arguments it was given, one a line.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/viewer.args"\n' "$work" > "$work/viewer"
chmod +x "$work/viewer"

cat > "$work/install.answers" <<EOF
[setup]
viewer $work/viewer
readme
browse $home/games
show
answer yes   # create the folder
answer ok    # installed
install
show
EOF
(cd "$disc" && ./SETUP.EXE --headless --answers "$work/install.answers" "${mounts_option[@]}") \
  > "$work/install.log" 2>&1 || fail "installing"
grep -q "setup: \[確認\] $install_dir を作成します。よろしいですか？ -> yes" "$work/install.log" ||
  fail "no create question"
grep -q "setup: \[ＯＫ\] インストールを完了しました。 -> ok" "$work/install.log" || fail "not installed"
[ "$(cat "$work/viewer.args")" = "$disc/readme.txt" ] || fail "the readme was not opened"
for name in MIRUNE.EXE REMOVER.EXE readme.txt mg_data.vrd mg_gra.vrd mg_bgm.vrd mg_ogg1.vrd \
  mg_se0.vrd libogg.so.0 libvorbis.so.0 libvorbisfile.so.3; do
  [ -f "$install_dir/$name" ] || fail "$name not installed"
done
[ -x "$install_dir/MIRUNE.EXE" ] || fail "the game is not executable"
[ -d "$install_dir/save" ] || fail "no save folder"
[ -z "$(find "$install_dir" -name 'EXE.DAT' -o -name 'remover.dat' -o -name '.*.part')" ] ||
  fail "disc names or partial copies left"
grep -qx "GameDir=$install_dir/" "$settings" || fail "GameDir not written"
grep -qx "INSTALL_SAVE=$install_dir/save/" "$settings" || fail "INSTALL_SAVE not written"
grep -qx "CDDir=$disc" "$settings" || fail "CDDir not written"
grep -q 'SU_LAUNCHER' "$settings" && fail "the launcher's settings are left"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the installer's temporary copy is left: $(ls -A "$TMPDIR")"
menu=$home/.local/share/applications/QOR/MIRUNE
for entry in MIRUNE お読みください アンインストール; do
  [ -f "$menu/$entry.desktop" ] || fail "no $entry.desktop"
done
grep -qx "Exec=$install_dir/MIRUNE.EXE" "$menu/MIRUNE.desktop" || fail "wrong game shortcut"

# The installed copy plays from its own folder, with the settings the installer wrote.
(cd "$install_dir" && ./MIRUNE.EXE --headless --run-ms 3000 --click-every 500 \
  --dump-state "$work/state.json") > "$work/play.log" 2>&1 || fail "the installed game"
# It runs until three virtual seconds have passed (finishing what runs then).
grep -Eq '"virtual_time_ms":[3-9][0-9]{3}' "$work/state.json" || fail "did not play three seconds"

cat > "$work/simple.answers" <<EOF
[remover]
simple
answer ok   # start
answer ok   # done
run
EOF
(cd "$install_dir" && ./REMOVER.EXE --headless --answers "$work/simple.answers") \
  > "$work/simple.log" 2>&1 || fail "simple removal"
[ "$(ls -A "$install_dir")" = REMOVER.EXE ] || fail "simple removal left: $(ls -A "$install_dir")"
grep -q 'QOR\\MIRUNE' "$settings" && fail "simple removal left the game's settings"
[ -e "$home/.local/share/applications/QOR" ] && fail "simple removal left the menu entries"

# A saved game in the folder that is left survives installing over it.
mkdir -p "$install_dir/save"
echo "slot 3" > "$install_dir/save/save03.dat"

cat > "$work/again.answers" <<EOF
[setup]
game-args --headless --run-ms 1000 --dump-state $work/state-2.json
browse $home/games
answer yes   # overwrite
answer ok    # installed
install
start-game
EOF
(cd "$disc" && ./SETUP.EXE --headless --answers "$work/again.answers" "${mounts_option[@]}") \
  > "$work/again.log" 2>&1 || fail "installing again"
grep -q "setup: \[確認\] $install_dir は既に存在しています。" "$work/again.log" ||
  fail "no overwrite question"
[ -f "$install_dir/MIRUNE.EXE" ] || fail "not installed again"
[ "$(cat "$install_dir/save/save03.dat")" = "slot 3" ] || fail "installing again lost a saved game"
grep -q '"virtual_time_ms"' "$work/state-2.json" || fail "the installer did not start the game"

cat > "$work/full.answers" <<EOF
[remover]
full
run
[setup]
answer ok   # start the removal
answer ok   # done
uninstall
EOF
(cd "$install_dir" && ./REMOVER.EXE --headless --answers "$work/full.answers" \
  "${mounts_option[@]}") > "$work/full.log" 2>&1 || fail "full removal"
grep -q "setup: \[ＯＫ\] アンインストール完了しました。 -> ok" "$work/full.log" ||
  fail "the disc's installer did not remove"

[ -e "$install_dir" ] && fail "the install folder is left: $(ls -A "$install_dir")"
[ "$(snapshot)" = "$before" ] || fail "the home changed: $(diff <(echo "$before") <(snapshot))"
grep -q 'QOR\\MIRUNE\|SU_LAUNCHER' "$settings" && fail "settings left: $(cat "$settings")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "installed, played and removed from the $mode"
