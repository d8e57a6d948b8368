#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the program and the tests need.
# Idempotent: only what is missing is installed, non-interactively.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6printsupport6 libqt6test6
  qtkeychain-qt6-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev
  libzip-dev libxlsxwriter-dev libcurl4-openssl-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3 openssl
  # The faster linker of the test script's build.
  mold
  # The report fonts (Liberation: the widths of Arial, Times New Roman and Courier New), and the URW
  # fonts that one test adds to show that a report prints the same whatever else a machine has.
  fonts-liberation fonts-urw-base35 fontconfig
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
