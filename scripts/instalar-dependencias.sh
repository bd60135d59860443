#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmarks need.
# Safe to run again: packages already present are left alone and nothing is fetched for them.
# Given package names, installs those instead (the tools of a helper script, such as scripts/capturas.sh).
set -euo pipefail

# The Windows stage (scripts/testes-windows.sh): the MinGW-w64 cross compilers with POSIX threads,
# libgcrypt for them, GoogleTest's sources, 64-bit Wine, and 32-bit Wine run through user-mode emulation
# (the i386 architecture is added for it).
pacotes_windows=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libgcrypt-mingw-w64-dev googletest
  wine64 qemu-user-static wine32:i386 wine32-preloader:i386 zip
)

pacotes=("$@")
[ ${#pacotes[@]} -gt 0 ] || pacotes=(
  build-essential cmake ninja-build pkg-config
  libcurl4-openssl-dev ca-certificates curl
  nlohmann-json3-dev
  liburiparser-dev
  libgcrypt20-dev
  qt6-base-dev fonts-dejavu-core
  libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libspdlog-dev
  socat
  "${pacotes_windows[@]}"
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
