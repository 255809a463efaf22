#!/usr/bin/env bash
# Folder links for the tests, made on the host's file system (the Wine of
# the tests cannot make them): a link from inside a Player tree back to
# its top, and a tree holding a link to a folder outside it.
set -euo pipefail
dir="$1"
rm -rf "$dir"
mkdir -p "$dir/player/Player/Skin" "$dir/doomed/sub" "$dir/outside"
ln -s .. "$dir/player/Player/Skin/loop"
echo keep > "$dir/outside/keep.txt"
ln -s ../outside "$dir/doomed/link"
