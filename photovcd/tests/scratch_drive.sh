#!/usr/bin/env bash
# Gives a scratch folder a drive letter of its own in the Wine prefix, for
# the test of a work folder that cannot be made (nothing may be made or
# deleted at the current drive's root), and takes it away again.
#   scratch_drive.sh setup|cleanup <wine prefix> <scratch folder> <letter file>
set -euo pipefail
action="$1" prefix="$2" folder="$3" file="$4"
devices="$prefix/dosdevices"
case "$action" in
  setup)
    rm -rf "$folder"
    mkdir -p "$folder"
    for letter in q r s t u v w x y; do
      if [ ! -e "$devices/$letter:" ] && ln -s "$folder" "$devices/$letter:" 2>/dev/null; then
        echo "$letter" >"$file"
        exit 0
      fi
    done
    echo "no free drive letter in $devices" >&2
    exit 1
    ;;
  cleanup)
    if [ -f "$file" ]; then
      letter="$(cat "$file")"
      # Only the link this set-up made.
      if [ "$(readlink "$devices/$letter:" 2>/dev/null)" = "$folder" ]; then rm -f "$devices/$letter:"; fi
      rm -f "$file"
    fi
    rm -rf "$folder"
    ;;
esac
