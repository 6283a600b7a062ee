#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; GUI tests run under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
build_dir="${CORVELLA_BUILD_DIR:-build}"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 60
