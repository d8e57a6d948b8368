#!/usr/bin/env bash
# Installs what is missing, builds (through ccache) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The build's settings, the compiler cache's among them.
source scripts/testsettings.sh
BUILD=${QUORIN_BUILD_DIR:-build-test}
JOBS=$(nproc)
cmake -S . -B "$BUILD" "${QUORIN_TEST_CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
scratch=$(quorin_test_scratch "$BUILD")
trap 'rm -rf "$scratch"' EXIT
TMPDIR=$scratch ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 900
