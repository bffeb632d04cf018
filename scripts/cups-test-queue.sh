#!/usr/bin/env bash
# Starts or stops a CUPS queue that prints to PDF files (cups-pdf), for the printing tests.
#   cups-test-queue.sh start   starts cupsd when it is not running and adds the queue
#   cups-test-queue.sh stop    removes the queue and stops cupsd when start had started it
# Exit 77 (the tests' skip code) when this cannot be done here: not root, or CUPS not installed.
set -u
QUEUE="${RS_CUPS_QUEUE:-RsTestPDF}"
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
STATE="${TMPDIR:-/tmp}/reelshelf-cups-test.pid"

cupsd_running() {
  [ -s /run/cups/cupsd.pid ] && kill -0 "$(cat /run/cups/cupsd.pid)" 2>/dev/null
}

start() {
  if [ "$(id -u)" -ne 0 ]; then echo "not root: no CUPS queue" >&2; exit 77; fi
  if [ ! -x /usr/sbin/cupsd ] || [ ! -f "$PPD" ]; then echo "cups or cups-pdf missing" >&2; exit 77; fi
  if ! cupsd_running; then
    /usr/sbin/cupsd || { echo "cupsd did not start" >&2; exit 77; }
    for _ in $(seq 1 50); do cupsd_running && break; sleep 0.1; done
    cupsd_running || { echo "cupsd did not start" >&2; exit 77; }
    cat /run/cups/cupsd.pid > "$STATE"
  fi
  for _ in $(seq 1 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
  if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
    lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$PPD" || { echo "lpadmin failed" >&2; exit 1; }
  fi
  cupsenable "$QUEUE" 2>/dev/null || true
  cupsaccept "$QUEUE" 2>/dev/null || true
  for _ in $(seq 1 100); do
    if lpstat -p "$QUEUE" 2>/dev/null | grep -q "enabled"; then
      echo "queue $QUEUE ready"
      exit 0
    fi
    sleep 0.1
  done
  echo "queue $QUEUE did not come up" >&2
  exit 1
}

stop() {
  if [ "$(id -u)" -ne 0 ]; then exit 0; fi
  lpadmin -x "$QUEUE" 2>/dev/null || true
  # Only the cupsd that start launched is stopped, by its own process id.
  if [ -s "$STATE" ]; then
    pid="$(cat "$STATE")"
    if [ -s /run/cups/cupsd.pid ] && [ "$(cat /run/cups/cupsd.pid)" = "$pid" ]; then
      kill "$pid" 2>/dev/null || true
    fi
    rm -f "$STATE"
  fi
  exit 0
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
