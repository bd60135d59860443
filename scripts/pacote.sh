#!/usr/bin/env bash
# The release artefacts, in pacotes/:
#   - tef-loja_<versão>_amd64.deb: the Linux deliverables and tools (cpack, from a build without tests),
#     installed in /opt/tef-loja (programs and libraries in bin/, the host headers in include/);
#   - tef-loja-windows32-<versão>.zip: Pinvex.dll, Tessaly.dll, InstaladorLoja.exe and the three window programs
#     (ConfiguraRVEN.exe, ConfiguraHSPKG.exe, VerificaPortas.exe) for the stores' 32-bit Windows, checked
#     by scripts/verificar-dlls.sh, with the headers a point-of-sale client compiles against, the .def
#     files and LEIAME.txt (docs/windows/);
#   - tef-loja-setup-<versão>.exe: the Windows setup of the store kit (setup/tef-loja.nsi, NSIS), 32-bit,
#     checked by scripts/verificar-dlls.sh with everything in it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
saida=$raiz/pacotes
mkdir -p "$saida"
bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/instalar-dependencias.sh" --windows
# zip for the zip; file and dpkg-shlibdeps (dpkg-dev) for the .deb's library dependencies.
bash "$raiz/scripts/instalar-dependencias.sh" zip file dpkg-dev

echo "== pacote Debian (Linux) =="
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-pacote" --sem-testes
(cd "$raiz/build-pacote" && cpack -B "$saida" >/dev/null)
rm -rf "$saida/_CPack_Packages"

echo "== zip das DLLs (Windows 32 bits) =="
programas=(InstaladorLoja.exe ConfiguraRVEN.exe ConfiguraHSPKG.exe VerificaPortas.exe)
bash "$raiz/scripts/compilar.sh" --windows --alvo Pinvex --alvo Tessaly --alvo FonteTabelas --alvo InstaladorLoja \
  --alvo ConfiguraRVEN --alvo ConfiguraHSPKG --alvo VerificaPortas
bash "$raiz/scripts/verificar-dlls.sh" "$raiz/build-win32/bin"
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$raiz/build-win32/CMakeCache.txt")
montagem=$(mktemp -d)
trap 'rm -rf "$montagem"' EXIT
pasta=$montagem/tef-loja-windows32-$versao
mkdir -p "$pasta/include/DLL/Tessaly" "$pasta/include/DLL/Pinvex" "$pasta/include/Comum" "$pasta/include/plataforma" \
  "$pasta/def"
cp "$raiz/build-win32/bin/Pinvex.dll" "$raiz/build-win32/bin/Tessaly.dll" "$pasta/"
for programa in "${programas[@]}"; do cp "$raiz/build-win32/bin/$programa" "$pasta/"; done
# The build keeps its debugging information; the stores get the code alone.
(cd "$pasta" && i686-w64-mingw32-strip --strip-debug Pinvex.dll Tessaly.dll "${programas[@]}")
cp "$raiz"/DLL/Tessaly/{Tessaly.h,VTessaly.h,RegistrosTessaly.h,VGravadorPinpad.h,FuncoesPinvex.h} "$pasta/include/DLL/Tessaly/"
cp "$raiz/DLL/Pinvex/Pinvex.h" "$pasta/include/DLL/Pinvex/"
cp "$raiz/Comum/VPrintDeb.h" "$pasta/include/Comum/"
cp "$raiz/plataforma/exportacao.h" "$pasta/include/plataforma/"
cp "$raiz/DLL/Pinvex/Pinvex.def" "$raiz/DLL/Tessaly/Tessaly.def" "$pasta/def/"
# Texts for Windows: CRLF line ends.
sed 's/$/\r/' "$raiz/docs/windows/LEIAME.txt" > "$pasta/LEIAME.txt"
cp "$raiz/docs/windows/loja.bat" "$pasta/"
zip_final=$saida/tef-loja-windows32-$versao.zip
rm -f "$zip_final"
(cd "$montagem" && zip -qr -X "$zip_final" "$(basename "$pasta")")

echo "== setup do Windows (32 bits) =="
setup_final=$saida/tef-loja-setup-$versao.exe
bash "$raiz/scripts/setup-windows.sh" --32 "$setup_final"
bash "$raiz/scripts/verificar-dlls.sh" "$raiz/build-win32/bin" "$setup_final"

echo
ls -l "$saida"
