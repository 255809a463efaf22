#!/usr/bin/env bash
# The slide-show runner's test, as a PC picture disc is used: the disc's
# folder is made, made read-only, and played by the test program in a Wine
# prefix made for this run alone (a computer with nothing installed); the
# folder must be unchanged afterwards.
#   run_tests.sh <gtest-run.sh> <sliderunner_tests.exe> <bin folder> <disc folder>
set -euo pipefail
gtest_run="$1"
tests="$2"
bin="$3"
disc="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../../tools/lib.sh"

bash "$here/make_disc.sh" "$bin" "$disc"
chmod -R a-w "$disc"
listing() { (cd "$disc" && find . -printf '%p %s %T@ %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before="$(listing)"

prefix="$(dirname "$disc")/fresh-prefix"
rm -rf "$prefix"
export WINEPREFIX="$prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
suite_prepare_prefix
(wineserver -f -p5 >/dev/null 2>&1 &)
suite_start_services

rc=0
SLIDERUNNER_DISC="$disc" "$gtest_run" "$tests" --gtest_color=no || rc=$?

after="$(listing)"
if [ "$before" != "$after" ]; then
  echo "TEST FAILED: the disc's folder was changed:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "The disc's folder is unchanged."
exit $rc
