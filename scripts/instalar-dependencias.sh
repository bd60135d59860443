#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmarks need.
# Safe to run again: packages already present are left alone and nothing is fetched for them.
# Given package names, installs those instead (the tools of a helper script, such as scripts/capturas.sh).
set -euo pipefail

# With --windows, the packages of the Windows stage (scripts/testes-windows.sh): the MinGW-w64 cross
# compilers with POSIX threads, libgcrypt for them, GoogleTest's sources and 64-bit Wine. An i386 package
# (name:i386) adds the i386 architecture first.
pacotes_windows=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libgcrypt-mingw-w64-dev googletest wine64
)

pacotes=("$@")
if [ "${1:-}" = --windows ]; then pacotes=("${pacotes_windows[@]}"); fi
[ ${#pacotes[@]} -gt 0 ] || pacotes=(
  build-essential cmake ninja-build pkg-config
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
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${faltando[@]}"
