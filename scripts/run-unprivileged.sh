#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", so that permission checks are real
# even when the suites run as root (root reads and writes files whatever their mode).
# Exit 77 tells CTest the run was skipped.
set -u
if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "setpriv is not installed; permission cases not run as an unprivileged user"
  exit 77
fi
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if ! "${as_nobody[@]}" test -x "$1"; then
  echo "the test program is not reachable by an unprivileged user here; skipped"
  exit 77
fi
export HOME=/tmp
unset XDG_RUNTIME_DIR
exec "${as_nobody[@]}" "$@"
