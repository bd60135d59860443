#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmarks need.
# Safe to run again: packages already present are left alone and nothing is fetched for them.
# Given package names, installs those instead (the tools of a helper script, such as scripts/capturas.sh).
# --windows: the packages of the Windows stage only; --com-windows: the default ones and those.
set -euo pipefail

# With --windows, the packages of the Windows stage (scripts/testes-windows.sh): the MinGW-w64 cross
# compilers with POSIX threads, libgcrypt for them, GoogleTest's sources, 64-bit Wine with GnuTLS (its TLS,
# under the installer's HTTPS), dpkg-dev (to unpack the sources of libcurl and uriparser, which
# scripts/bibliotecas-windows.sh builds for Windows), openssl (the installer's test certificates), Xvfb (an
# X server without a screen, for the window programs' windows under Wine) and NSIS (the Windows setup). An i386 package
# (name:i386) adds the i386 architecture first.
pacotes_windows=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libgcrypt-mingw-w64-dev googletest wine64 libgnutls30
  dpkg-dev openssl xvfb nsis
)

pacotes=("$@")
com_windows=0
case "${1:-}" in
  --windows) pacotes=("${pacotes_windows[@]}") ;;
  # Everything the whole test run needs, in one installation (one look at the archive, one unpacking).
  --com-windows) pacotes=(); com_windows=1 ;;
esac
[ ${#pacotes[@]} -gt 0 ] || pacotes=(
  build-essential cmake ninja-build pkg-config mold
  clang libclang-rt-14-dev
  libcurl4-openssl-dev ca-certificates curl
  nlohmann-json3-dev
  liburiparser-dev
  libgcrypt20-dev
  qt6-base-dev fonts-dejavu-core
  libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libspdlog-dev
  socat
)
[ "$com_windows" = 0 ] || pacotes+=("${pacotes_windows[@]}")

faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltando+=("$p")
done

if [ ${#faltando[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando pacotes: ${faltando[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
for p in "${faltando[@]}"; do
  if [[ "$p" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
done
export DEBIAN_FRONTEND=noninteractive
opcoes_dpkg=()
if [ "${CI:-}" = true ]; then
  # A CI machine lives for one run: its package files need not survive a power cut, and nobody reads its
  # manual pages, whose index dpkg would otherwise rebuild after the installation.
  opcoes_dpkg=(-o Dpkg::Options::=--force-unsafe-io)
  echo 'man-db man-db/auto-update boolean false' | "${sudo_cmd[@]}" debconf-set-selections 2>/dev/null || true
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${opcoes_dpkg[@]}" "${faltando[@]}"
