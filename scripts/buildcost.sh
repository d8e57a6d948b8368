#!/usr/bin/env bash
# What the test script costs: a cold build in a fresh folder with the test script's settings (no
# compiler cache), then every test, each at -j2 (a two-core machine) unless JOBS says otherwise.
# Prints the processor time (user + system) and the wall time of the build and of the tests, the
# number of tests run, and last "build+test CPU minutes <x>".
#   scripts/buildcost.sh [empty folder]     (default: a new temporary folder, removed at the end)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/testsettings.sh
JOBS=${JOBS:-2}
if [ $# -gt 0 ]; then
  BUILD=$(realpath -m "$1")
  mkdir -p "$BUILD"
  [ -z "$(ls -A "$BUILD")" ] || { echo "buildcost: $BUILD is not empty" >&2; exit 1; }
  made=""
else
  BUILD=$(mktemp -d "${TMPDIR:-/tmp}/quorin-buildcost.XXXXXX")
  made=$BUILD
fi
scratch=""
trap 'rm -rf "$scratch" "$made"' EXIT
export CCACHE_DISABLE=1
# The build's and the tests' output, kept after the folder goes.
LOG=$(mktemp "${TMPDIR:-/tmp}/quorin-buildcost-log.XXXXXX")
echo "buildcost: output in $LOG, building in $BUILD at -j$JOBS"

# Runs a command with its output in the log; leaves its exit status, its wall seconds and its
# processor seconds (user + system, its children's included) in `status`, `wall` and `cpu`.
measure() {
  status=0
  { TIMEFORMAT='%R %U %S'; time "$@" >>"$LOG" 2>&1; } 2>"$LOG.took" || status=$?
  read -r wall user sys <"$LOG.took"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
}
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

measure cmake -S . -B "$BUILD" "${QUORIN_TEST_CMAKE_ARGS[@]}"
[ "$status" = 0 ] || { echo "buildcost: the configuration failed (see $LOG)" >&2; exit 1; }
measure cmake --build "$BUILD" -j "$JOBS"
[ "$status" = 0 ] || { echo "buildcost: the build failed (see $LOG)" >&2; tail -30 "$LOG" >&2; exit 1; }
build_wall=$wall build_cpu=$cpu
echo "build: $(minutes "$build_cpu") CPU minutes, $(minutes "$build_wall") minutes at -j$JOBS"

# A test that fails is counted as run; the script says so and fails at the end.
scratch=$(quorin_test_scratch "$BUILD")
measure env TMPDIR="$scratch" ctest --test-dir "$BUILD" -j "$JOBS" --timeout 900 --output-on-failure
failed=$status test_wall=$wall test_cpu=$cpu
run=$(grep -Eo 'tests? failed out of [0-9]+' "$LOG" | tail -1 | grep -Eo '[0-9]+$' || echo 0)
echo "tests: $(minutes "$test_cpu") CPU minutes, $(minutes "$test_wall") minutes at -j$JOBS, $run tests run"
[ "$failed" = 0 ] || { echo "buildcost: some tests failed (see $LOG)" >&2; grep -E '^\s+[0-9]+ - ' "$LOG" | tail -20 >&2; }
echo "build+test CPU minutes $(awk -v a="$build_cpu" -v b="$test_cpu" 'BEGIN { printf "%.1f", (a + b) / 60 }')"
[ "$failed" = 0 ]
