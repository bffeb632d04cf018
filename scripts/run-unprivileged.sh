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

# The inherited TMPDIR (and HOME) are root's and may be out of the user's reach: the run gets a
# fresh folder of its own, in the first place the user can reach, removed afterwards.
work=""
for base in "${TMPDIR:-}" /tmp /var/tmp; do
  [ -n "$base" ] && [ -d "$base" ] || continue
  work=$(mktemp -d "$base/rs-unprivileged.XXXXXX" 2>/dev/null) || { work=""; continue; }
  mkdir -p "$work/home" "$work/tmp" && chown -R 65534:65534 "$work" \
    && "${as_nobody[@]}" test -w "$work/tmp" -a -x "$work/tmp" -a -w "$work/home" && break
  rm -rf "$work"
  work=""
done
if [ -z "$work" ]; then
  echo "no folder an unprivileged user can write was found for the run; skipped"
  exit 77
fi
trap 'rm -rf "$work"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export HOME="$work/home" TMPDIR="$work/tmp"
unset XDG_RUNTIME_DIR
"${as_nobody[@]}" "$@"
