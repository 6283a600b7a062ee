#!/usr/bin/env bash
# Configures and builds Corvella into build/ (or $CORVELLA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${CORVELLA_BUILD_DIR:-build}"
# The compiler cache sees paths inside the checkout relative to the build folder, so a clone at
# another path compiles from the objects this or any other checkout put there. -g records the
# build folder; it is not hashed, so the debug info may name the folder that filled the cache.
export CCACHE_BASEDIR="$(pwd -P)" CCACHE_NOHASHDIR=true
# The toolkit's and CImg's sources expand __DATE__ and __TIME__, which would make them miss on
# every build; the program shows neither (no Time::getCompilationDate, no cimg::info).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}time_macros"
if command -v ccache >/dev/null; then
  # Room for the three builds CI makes (optimised, address and thread sanitizer): under 1 GB
  # together today, compressed, so the code can grow several times over.
  limit_gb=12
  current="$(ccache -k max_size 2>/dev/null || echo 1)"
  current_bytes="$(numfmt --from=auto "${current%B}" 2>/dev/null || echo 1)"
  # 0 is no limit at all.
  if [ "$current_bytes" -ne 0 ] && [ "$current_bytes" -lt $((limit_gb * 1000 * 1000 * 1000)) ]; then
    ccache -M "${limit_gb}G" >/dev/null
  fi
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@"
# The load limit keeps several builds on one machine from thrashing it; it counts the machine's
# processors, not those this process may use, or a build pinned to some of them would hold
# itself back. CI has the machine to itself.
load_limit=(-l "$(getconf _NPROCESSORS_ONLN)")
[ "${CI:-}" = true ] && load_limit=()
# CORVELLA_BUILD_TARGETS (space-separated) builds only those targets, as the sanitizer runs do.
cmake --build "$build_dir" --parallel "$(nproc)" ${CORVELLA_BUILD_TARGETS:+--target $CORVELLA_BUILD_TARGETS} -- "${load_limit[@]}"
