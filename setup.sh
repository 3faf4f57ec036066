#!/usr/bin/env bash
# Installs what is missing, configures and builds; then, on request, starts the
# program or runs every test.
#   ./setup.sh        build everything (programs, tests, benchmark)
#   ./setup.sh run    build the two programs only, then start plexa-export
#   ./setup.sh test   build everything, then run all tests
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
  run|test|"") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 1
    ;;
esac

# Building and running: compiler, Qt, libzip, expat, and Qt's French texts.
PAQUETS=(cmake g++ make pkg-config qt6-base-dev libzip-dev libexpat1-dev libgl-dev qt6-translations-l10n)
if [[ $mode != run ]]; then
  # The checks of the menu entry, file types, metadata, package and licences, and the
  # directory server the LDIF test loads its file into.
  PAQUETS+=(xvfb xauth desktop-file-utils appstream lintian dpkg-dev file reuse shared-mime-info libglib2.0-bin
            xdg-utils slapd ldap-utils)
fi
manquants=()
for p in "${PAQUETS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$p")
  fi
done
if ((${#manquants[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    # Waits for another package manager (e.g. unattended upgrades) to finish rather than fail.
    attente=(-o DPkg::Lock::Timeout=900)
    apt-get "${attente[@]}" update
    DEBIAN_FRONTEND=noninteractive apt-get "${attente[@]}" install -y --no-install-recommends "${manquants[@]}"
  else
    echo "Paquets manquants. Lancez d'abord :" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${manquants[*]}" >&2
    exit 1
  fi
fi

if [[ $mode == run ]]; then
  tests=OFF
else
  tests=ON
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXA_TESTS=$tests >/dev/null
cmake --build build -j"$(nproc)"

case "$mode" in
  run)
    exec ./build/plexa-export
    ;;
  test)
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
esac
