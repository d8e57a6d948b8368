# The settings of the test script's build, read by scripts/test.sh and scripts/buildcost.sh.
# Optimised as far as the pay runs need (-O1), without
# debug information (a developer's own build may still be RelWithDebInfo), each library and test
# program compiled in unity batches, the benchmarks built too (each is a ctest entry at a small
# size; together about three processor minutes of a cold build). No precompiled headers: with unity
# batches they save about as much as they cost to build, and take 150 MB a library or program.
QUORIN_TEST_CMAKE_ARGS=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG"
  -DQUORIN_UNITY=ON
  -DQUORIN_PCH=OFF
  -DQUORIN_BUILD_TESTS=ON
  -DQUORIN_BUILD_BENCH=ON
)
# The compiler cache (precompiled headers, where a build has them, through it too).
source "$(dirname "${BASH_SOURCE[0]}")/cachesettings.sh"

# Makes the folder for the tests' scratch files (every company database a test makes) and prints
# its name: in memory when the machine has room (4 GB), where a commit's synchronous writes cost
# nothing and the tests take about a third less time; else under the build folder $1.
quorin_test_scratch() {
  local free
  free=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [ -n "$free" ] && [ "$free" -gt $((4 * 1024 * 1024)) ]; then
    mktemp -d /dev/shm/quorin-tests.XXXXXX
  else
    mkdir -p "$1/scratch" && mktemp -d "$1/scratch/tests.XXXXXX"
  fi
}
