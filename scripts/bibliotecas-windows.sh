#!/usr/bin/env bash
# Builds, for a MinGW-w64 cross-build, the C libraries that Debian does not package for Windows: libcurl
# (HTTP and HTTPS only, TLS and certificates from the Windows system: Schannel; its cookie engine with
# libpsl and Debian's public suffix list built in) and uriparser, all static, from Debian's own source
# packages of the archive this machine uses.
#   scripts/bibliotecas-windows.sh i686|x86_64
# Prints the folder where they are installed (include/, lib/, lib/cmake/). The folder is kept in a cache
# named for the architecture and the source versions (TEF_CACHE, by default ~/.cache/tef-loja), so that a
# second build reuses it and a new source version is built anew. The sources come through a private apt
# configuration (deb-src entries in the cache), so the machine's own sources stay as they are.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

arquitetura=${1:-}
case "$arquitetura" in
  i686|x86_64) ;;
  -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "uso: $0 i686|x86_64" >&2; exit 2 ;;
esac
triplo=$arquitetura-w64-mingw32
toolchain="$raiz/cmake/toolchain/mingw-$arquitetura.cmake"

# dpkg-dev unpacks a source package and applies Debian's patches; the compilers come with the Windows
# stage's packages.
bash "$raiz/scripts/instalar-dependencias.sh" dpkg-dev cmake ninja-build meson python3 publicsuffix \
  "g++-mingw-w64-${arquitetura//_/-}-posix" >&2

cache=${TEF_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tef-loja}
apt_privado="$cache/apt"
mkdir -p "$apt_privado/fontes" "$apt_privado/listas/partial" "$apt_privado/arquivos/archives/partial"

# The deb-src entries of the same archive and suites that the machine installs its packages from.
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
           gsub(/Types:[^\n]*/, "Types: deb-src"); print; print "" }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}/deb-src \1/p' "$f"
  done
} >"$apt_privado/fontes/tef.sources.novo"
# One-line entries go to a .list file, deb822 stanzas to a .sources file.
grep '^deb-src ' "$apt_privado/fontes/tef.sources.novo" >"$apt_privado/fontes/tef.list" || true
grep -v '^deb-src ' "$apt_privado/fontes/tef.sources.novo" >"$apt_privado/fontes/tef.sources" || true
rm -f "$apt_privado/fontes/tef.sources.novo"
apt_opcoes=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_privado/fontes"
            -o Dir::State::Lists="$apt_privado/listas" -o Dir::Cache="$apt_privado/arquivos"
            -o APT::Sandbox::User=root -q)

# The index is fetched again when it is more than a day old.
if [ -z "$(find "$apt_privado/listas" -name '*Sources*' -mtime -1 -print -quit)" ]; then
  apt-get "${apt_opcoes[@]}" update >&2
fi
versao() { apt-cache "${apt_opcoes[@]}" showsrc "$1" | awk '/^Version:/ { print $2; exit }'; }
v_curl=$(versao curl)
v_uriparser=$(versao uriparser)
v_psl=$(versao libpsl)
v_lista=$(dpkg-query -W -f='${Version}' publicsuffix)
[ -n "$v_curl" ] && [ -n "$v_uriparser" ] && [ -n "$v_psl" ] ||
  { echo "fontes de curl, uriparser ou libpsl não encontradas" >&2; exit 1; }

destino="$cache/mingw-$arquitetura/curl-$v_curl+uriparser-$v_uriparser+psl-$v_psl+lista-$v_lista"
if [ -f "$destino/.pronto" ]; then
  echo "$destino"
  exit 0
fi

trabalho=$(mktemp -d "$cache/construcao.XXXXXX")
trap 'rm -rf "$trabalho"' EXIT
rm -rf "$destino"
(cd "$trabalho" && apt-get "${apt_opcoes[@]}" source "curl=$v_curl" "uriparser=$v_uriparser" "libpsl=$v_psl" >&2)

construir() {
  local nome=$1 fonte; shift
  fonte=$(find "$trabalho" -maxdepth 1 -type d -name "$nome-*" | head -n 1)
  echo "-- $nome para Windows ($arquitetura)" >&2
  cmake -S "$fonte" -B "$trabalho/build-$nome" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$destino" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  ninja -C "$trabalho/build-$nome" install >&2
}

# libpsl with the public suffix list built in (no run-time list, no IDN library): only the library, its
# command-line tool is not needed.
echo "-- libpsl para Windows ($arquitetura)" >&2
cat >"$trabalho/cruzada.txt" <<FIM
[binaries]
c = '$triplo-gcc-posix'
ar = '$triplo-ar'
strip = '$triplo-strip'
windres = '$triplo-windres'

[host_machine]
system = 'windows'
cpu_family = '${arquitetura/i686/x86}'
cpu = '$arquitetura'
endian = 'little'
FIM
fonte_psl=$(find "$trabalho" -maxdepth 1 -type d -name "libpsl-*" | head -n 1)
meson setup "$trabalho/build-psl" "$fonte_psl" --cross-file "$trabalho/cruzada.txt" --buildtype=release \
  -Ddefault_library=static -Druntime=no -Dbuiltin=true -Dpsl_file=/usr/share/publicsuffix/public_suffix_list.dat \
  -Ddocs=false >&2
ninja -C "$trabalho/build-psl" src/libpsl.a >&2
mkdir -p "$destino/include" "$destino/lib"
cp "$trabalho/build-psl/include/libpsl.h" "$destino/include/"
cp "$trabalho/build-psl/src/libpsl.a" "$destino/lib/"

# Only what the installer uses: HTTP and HTTPS, the cookie engine with the public suffix list, proxies.
# No other protocol, no compression, no IDN, no SSH.
construir curl -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON -DCURL_DISABLE_LDAP=ON \
  -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_USE_LIBSSH2=OFF \
  -DCURL_USE_LIBPSL=ON -DLIBPSL_INCLUDE_DIR="$destino/include" -DLIBPSL_LIBRARY="$destino/lib/libpsl.a" \
  -DCMAKE_C_FLAGS=-DPSL_STATIC -DENABLE_MANUAL=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_UNICODE=OFF \
  -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
construir uriparser -DURIPARSER_BUILD_DOCS=OFF -DURIPARSER_BUILD_TESTS=OFF -DURIPARSER_BUILD_TOOLS=OFF \
  -DURIPARSER_BUILD_WCHAR_T=OFF

touch "$destino/.pronto"
echo "$destino"
