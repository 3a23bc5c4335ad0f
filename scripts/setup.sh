#!/usr/bin/env bash
# Installs the Debian packages Vorlenz needs to build, test and run, if any are missing.
# Sourced by scripts/run and scripts/test; safe to run again.
set -euo pipefail

VORLENZ_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev
  libxbyak-dev
  # the Python package: its compiled part, its tables and the Dask cluster it can use
  pybind11-dev python3-dev python3-pandas python3-distributed
  fonts-liberation fontconfig
  xvfb xauth
  # the printing tests look at the pages of the PDF they print
  poppler-utils
  # installing and packaging: icons, checks of the installed tree, the Debian package
  librsvg2-bin desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin groff-base dpkg-dev
)
# Packages only some builds need (the clang sanitizer build names its compiler here).
read -r -a extra <<< "${VORLENZ_EXTRA_PACKAGES:-}"
VORLENZ_PACKAGES+=("${extra[@]}")

missing=()
for pkg in "${VORLENZ_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
