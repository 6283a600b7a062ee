#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvella (arguments are passed on to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build_dir="${CORVELLA_BUILD_DIR:-build}"
exec "$build_dir/app/Corvella" "$@"
