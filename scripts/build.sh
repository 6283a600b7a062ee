#!/usr/bin/env bash
# Configures and builds Corvella into build/ (or $CORVELLA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${CORVELLA_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@"
# The load limit keeps several builds on one machine from thrashing it.
cmake --build "$build_dir" --parallel "$(nproc)" -- -l "$(nproc)"
