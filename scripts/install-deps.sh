#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3
  libzip-dev unzip zip
  libgtest-dev libgmock-dev googletest
  fonts-liberation2 fontconfig
  poppler-utils ghostscript
  cups cups-client cups-bsd printer-driver-cups-pdf
  xvfb xauth
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info qt6-qpa-plugins
  clang-format-14
  tidy libreoffice-writer-nogui
  python3 libreoffice-calc-nogui
)

# One dpkg-query for the whole list: every make runs this script, so the check must stay cheap.
declare -A installed=()
while read -r name status; do
  [[ $status == *" ok installed" ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt run to finish instead of failing on its lock.
lock=(-o DPkg::Lock::Timeout=900)
$SUDO apt-get "${lock[@]}" update -q
$SUDO apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
