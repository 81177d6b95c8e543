#!/usr/bin/env bash
# Installs what the build and the tests need, only when it is missing: Debian's packages
# (as root, or through sudo) and the page's npm packages from the committed lock file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential lld cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libicu-dev
  libsodium-dev libbrotli-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev libboost-dev libqrencode-dev zlib1g-dev libzbar-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libcups2-dev libsecret-1-dev webkit2gtk-driver
  emscripten
  chromium xvfb xauth dbus openbox x11-utils xdotool python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0 at-spi2-core
  cups cups-client printer-driver-cups-pdf poppler-utils minisign openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "[install] Debian packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "[install] Node.js and npm are needed (Node 20 or later)" >&2
  exit 1
fi

# npm ci only when the lock file or a patch of an installed package (web/patches/, applied by
# the postinstall script; a patch that no longer applies fails the install) changed since the
# last install.
if [ -f "$root/web/package-lock.json" ]; then
  stamp="$root/web/node_modules/.vorlane-lock-hash"
  shopt -s nullglob
  hash=$(cat "$root/web/package-lock.json" "$root"/web/patches/*.patch | sha256sum | cut -d' ' -f1)
  shopt -u nullglob
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$hash" ]; then
    echo "[install] npm packages"
    (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$hash" > "$stamp"
  fi
fi
