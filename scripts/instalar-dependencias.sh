#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmarks need.
# Safe to run again: packages already present are left alone and nothing is fetched for them.
# Given package names, installs those instead (the tools of a helper script, such as scripts/capturas.sh).
set -euo pipefail

pacotes=("$@")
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
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${faltando[@]}"
