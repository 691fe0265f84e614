#!/usr/bin/env bash
# The manual pages render without a warning, and each names every option its
# program's --help lists, so a new option cannot go undocumented.
# Usage: man_pages_test.sh VRD VRDTOOL MAN_DIR
set -euo pipefail
vrd=$1
vrdtool=$2
pages=$3

if ! command -v man >/dev/null; then
  echo "man is not installed: skipped"
  exit 77
fi

status=0
for page in "$pages"/vrd.6 "$pages"/vrdtool.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    status=1
  fi
done

check_options() {
  local page=$1
  shift
  local source
  source=$(sed 's/\\-/-/g' "$page")
  for option in $("$@" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    if ! grep -qF -- "$option" <<<"$source"; then
      echo "$page does not describe $option"
      status=1
    fi
  done
}
check_options "$pages/vrd.6" "$vrd"
check_options "$pages/vrdtool.1" "$vrdtool"
exit $status
