#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build_dir="${CORVELLA_BUILD_DIR:-build}"
if [ -x "$build_dir/app/Corvella" ]; then
  exec "$build_dir/app/Corvella" "$@"
fi
# Until the application exists, the main job is the foundation's test binary.
exec "$build_dir/foundation/foundation_tests"
