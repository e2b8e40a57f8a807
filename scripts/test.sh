#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build with warnings as errors (preset ci), whose Debian package is then
# built and checked, the core, carlune-check and the window cross-built for
# Windows (with a Qt for Windows built from Debian's source) and run under
# Wine, the Windows installer installed, upgraded, used and uninstalled under Wine, once
# under AddressSanitizer and UndefinedBehaviorSanitizer (preset sanitize), then
# each fuzz target for a bounded time (preset fuzz).
# Each step prints how long it took, and a table of the steps ends the run,
# also when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."

steps=() step_seconds=() step='' step_start=0 run_start=$SECONDS
duration() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
end_step() {
  [[ -n $step ]] || return 0
  steps+=("$step${1:-}") step_seconds+=($((SECONDS - step_start)))
  echo "-- $step: $(duration "${step_seconds[-1]}")${1:-}"
  step=''
}
begin_step() {
  end_step
  step=$1 step_start=$SECONDS
  echo "== $1"
}
timings() {
  local status=$?
  end_step " (failed)"
  echo "== Time taken by each step"
  for i in "${!steps[@]}"; do
    printf '%-70s %s\n' "${steps[i]}" "$(duration "${step_seconds[i]}")"
  done
  printf '%-70s %s\n' "Total" "$(duration $((SECONDS - run_start)))"
  return "$status"
}
trap timings EXIT

begin_step "Packages"
scripts/install-deps.sh build test

# The builds and the test runs take every core; the workflow presets pass
# these on to Ninja and ctest.
export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)

begin_step "Layout of the sources (clang-format, check mode)"
scripts/check-format.sh

begin_step "Build and test (RelWithDebInfo, warnings as errors)"
cmake --workflow --preset ci

begin_step "Build as most CMake projects are built: no preset, CMake's default generator"
# Unix Makefiles here, where the presets use Ninja: the two differ in what
# they do for a rule (an output's folder made or not, for one).
rm -rf build/default-generator
env -u CMAKE_GENERATOR cmake -S . -B build/default-generator -DBUILD_TESTING=OFF
cmake --build build/default-generator

begin_step "Debian package"
scripts/check-package.sh ci

begin_step "Qt for Windows, from Debian's source (built once, then taken from its cache)"
scripts/build-qt-windows.sh

begin_step "The core, carlune-check and the window on Windows (mingw-w64, under Wine)"
scripts/test-windows.sh build/ci/src/check/carlune-check

begin_step "The Windows installer under Wine: upgrade, both windows, uninstall"
scripts/test-windows-window.sh build/ci/src/app/Carlune build/ci/src/check/carlune-check

begin_step "Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --workflow --preset sanitize

begin_step "Fuzz targets, a bounded run"
scripts/fuzz.sh

end_step
echo "== All tests passed"
