#!/usr/bin/env bash
# Installs what is missing, configures and builds; then, on request, starts the
# program or runs every test.
#   ./setup.sh        build only
#   ./setup.sh run    build, then start plexa-export
#   ./setup.sh test   build, then run all tests
set -euo pipefail
cd "$(dirname "$0")"

# Build, Qt's French texts, then the checks of the menu entry, metadata and package.
PAQUETS=(cmake g++ make pkg-config qt6-base-dev libzip-dev libexpat1-dev libgl-dev xvfb xauth qt6-translations-l10n
         desktop-file-utils appstream lintian dpkg-dev file)
manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done
if ((${#manquants[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${manquants[@]}"
  else
    echo "Paquets manquants. Lancez d'abord :" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${manquants[*]}" >&2
    exit 1
  fi
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

case "${1:-}" in
  run)
    exec ./build/plexa-export
    ;;
  test)
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  "") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 1
    ;;
esac
