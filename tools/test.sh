#!/usr/bin/env bash
# Installs what the suite needs, builds it and runs every test under Wine.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

suite_install_packages
suite_build
trap suite_stop EXIT
suite_start_session
ctest --test-dir "$SUITE_BUILD" --output-on-failure --timeout 600 -j"$(nproc)" "$@"
