#!/usr/bin/env bash
# Runs a command on an X server of its own, which goes when the command ends: CTest runs every
# GUI test through it, so GUI tests run side by side and none sees another's windows, focus or
# pointer. The server takes the first free display number itself (-displayfd), which two servers
# starting at once cannot both take, as they can with `xvfb-run -a`. Listing a binary's tests
# needs no display.
set -u
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done
# The server's messages, shown if it does not start, go to a file removed at once, so that
# nothing is left when CTest kills a test that ran past its time.
log="$(mktemp "${TMPDIR:-/tmp}/own-display.XXXXXX")"
exec {messages}<>"$log"
rm -f "$log"
server=""
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# The server writes its display number to its standard output once it takes connections.
exec {ready}< <(exec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>&"$messages")
server=$!
if ! read -r -t 30 -u "$ready" number; then
  echo "run-on-own-display: Xvfb did not start:" >&2
  cat "/dev/fd/$messages" >&2
  exit 1
fi
exec {ready}<&-
DISPLAY=":$number" "$@" {messages}>&-
