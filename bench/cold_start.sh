#!/usr/bin/env bash
# Times the application's cold start with an empty $HOME: from starting the program to its
# first window on screen, on a virtual screen of its own. Build first (bash scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${CORVELLA_BUILD_DIR:-build}"
for program in "$build_dir/app/Corvella" "$build_dir/bench/bench_cold_start"; do
  if [ ! -x "$program" ]; then
    echo "missing $program: build first (bash scripts/build.sh)" >&2
    exit 1
  fi
done
CORVELLA_APP="$(realpath "$build_dir/app/Corvella")" \
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/bench/bench_cold_start" "$@"
