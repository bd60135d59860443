#!/usr/bin/env bash
# The Windows InstaladorLoja.exe end to end, under wine64, against the same stand-ins as the Linux one:
# case by case, both programs run with the same arguments in a store of their own (the Linux one in a
# folder, the Windows one in the Wine prefix's C: drive, where %windir%, %TEMP%, %ALLUSERSPROFILE% and
# %ProgramData% are Windows' own), and must end with the same status, print the same texts and leave the
# same files byte for byte. The Linux program's behaviour is what tests/instalador checks against the
# Parts; here the Windows build must not differ from it. Then HTTPS through the Windows certificate store:
# a server whose authority the prefix trusts is accepted, one it does not know is refused.
#   tests/instalador/windows_e2e.sh     (after scripts/compilar.sh --windows64 and the Linux build)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
source "$raiz/scripts/wine-comum.sh"
source "$raiz/scripts/backend-comum.sh"
linux=$raiz/build/bin
windows=$raiz/build-win64/bin
for programa in "$linux/InstaladorLoja" "$linux/BackendSimulado" "$linux/librvendrv.so" \
                "$windows/InstaladorLoja.exe" "$windows/rvendrv.dll" "$windows/ConfiaCertificado.exe"; do
  [ -e "$programa" ] || { echo "falta $programa" >&2; exit 1; }
done

cnpj=12345678000199
senha=segredo
trabalho=$(mktemp -d /tmp/tef-instalador-windows.XXXXXX)
trap 'backend_parar; wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" >/dev/null
wine_servidor
c=$WINEPREFIX/drive_c
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY CURL_CA_BUNDLE SSL_CERT_FILE
variavel() { "$WINE64" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
caminho_unix() { "$WINE64" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
win_windir=$(caminho_unix "$(variavel windir)")
win_temp=$(caminho_unix "$(variavel TEMP)")
win_todos=$(caminho_unix "$(variavel ALLUSERSPROFILE)")
win_dados=$(caminho_unix "$(variavel ProgramData)")

# The backend stand-in, started anew with these options (the store above knows the password).
inicia_backend() {
  backend_iniciar "$linux/BackendSimulado" "$trabalho" --pasta "$trabalho/servidos" --loja "$cnpj:$senha" "$@"
  url=$backend_url
}
mkdir -p "$trabalho/servidos"
printf 'Pacote do PDV\r\n\x00\xff fim' >"$trabalho/servidos/pacote.txt"
: >"$trabalho/servidos/vazio.bin"

# Each side's store, emptied: the Linux one a folder with the variables pointing into it, the Windows one
# the prefix's own places.
L=$trabalho/loja-linux
limpa_lojas() {
  rm -rf "$L" "$c/Instalador" "$c/Cliente" "$c/Baixados" "$win_dados/Corvina" "$c/chamadas-driver.txt"
  rm -f "$win_windir/RVEN.INI" "$win_windir/rven_gh.ini" "$win_temp/equip.tmp" "$win_todos/implantacao.ini"
  mkdir -p "$L/instalador" "$L/windows" "$L/temp" "$L/todos" "$L/ProgramData" "$L/cliente/bin" "$L/baixados"
  mkdir -p "$c/Instalador" "$c/Cliente/bin" "$c/Baixados"
  cp "$linux/InstaladorLoja" "$L/instalador/"
  cp "$windows/InstaladorLoja.exe" "$c/Instalador/"
  cp "$linux/librvendrv.so" "$L/cliente/bin/"
  cp "$windows/rvendrv.dll" "$c/Cliente/bin/"
  local settings
  settings=$(printf '{"UrlBackendInstaladorTef":"%s/api/"}' "${url%/}")
  printf '%s' "$settings" >"$L/instalador/appsettings.json"
  printf '%s' "$settings" >"$c/Instalador/appsettings.json"
}
# The same file on both sides (a relative name: of the store; else one of the four Windows places).
lugar_linux() {
  case "$1" in
    windir/*) echo "$L/windows/${1#windir/}" ;; temp/*) echo "$L/temp/${1#temp/}" ;;
    todos/*) echo "$L/todos/${1#todos/}" ;; dados/*) echo "$L/ProgramData/${1#dados/}" ;;
    instalador/*) echo "$L/instalador/${1#instalador/}" ;; cliente/*) echo "$L/cliente/${1#cliente/}" ;;
    baixados/*) echo "$L/baixados/${1#baixados/}" ;;
  esac
}
lugar_windows() {
  case "$1" in
    windir/*) echo "$win_windir/${1#windir/}" ;; temp/*) echo "$win_temp/${1#temp/}" ;;
    todos/*) echo "$win_todos/${1#todos/}" ;; dados/*) echo "$win_dados/${1#dados/}" ;;
    instalador/*) echo "$c/Instalador/${1#instalador/}" ;; cliente/*) echo "$c/Cliente/${1#cliente/}" ;;
    baixados/*) echo "$c/Baixados/${1#baixados/}" ;;
  esac
}
grava_nos_dois() {  # place, bytes (printf format)
  # shellcheck disable=SC2059
  printf "$2" >"$(lugar_linux "$1")"
  # shellcheck disable=SC2059
  printf "$2" >"$(lugar_windows "$1")"
}

# Runs the verb on both sides. Arguments: place words "@cliente" and "@baixados/x" stand for each side's
# own folder. Leaves the statuses and texts in $trabalho/{linux,windows}.{status,saida,erros}.
executa() {
  local args_l=() args_w=() a
  for a in "$@"; do
    case "$a" in
      @cliente) args_l+=("$L/cliente"); args_w+=('C:\Cliente') ;;
      @baixados/*) args_l+=("$L/baixados/${a#@baixados/}"); args_w+=("C:\\Baixados\\${a#@baixados/}") ;;
      *) args_l+=("$a"); args_w+=("$a") ;;
    esac
  done
  local s=0
  (cd "$L/instalador" && WINDIR="$L/windows" TEMP="$L/temp" ALLUSERSPROFILE="$L/todos" ProgramData="$L/ProgramData" \
    DRIVER_PDV_REGISTRO="$L/chamadas-driver.txt" ./InstaladorLoja "${args_l[@]}" \
    >"$trabalho/linux.saida" 2>"$trabalho/linux.erros") || s=$?
  echo "$s" >"$trabalho/linux.status"
  s=0
  (cd "$c/Instalador" && DRIVER_PDV_REGISTRO='C:\chamadas-driver.txt' "$WINE64" InstaladorLoja.exe "${args_w[@]}" \
    >"$trabalho/windows.saida" 2>"$trabalho/windows.erros") || s=$?
  echo "$s" >"$trabalho/windows.status"
}

falhas=0
casos=0
falha() { echo "FALHA [$caso]: $*" >&2; falhas=$((falhas + 1)); }
# Same status and texts, each side's store folder written as "@" in them; "~" compares the error text
# without what follows a message's ":  " (a path and the system's own wording).
confere_execucao() {
  local modo=${1:-}
  casos=$((casos + 1))
  [ "$(cat "$trabalho/linux.status")" = "$(cat "$trabalho/windows.status")" ] ||
    falha "status: Linux $(cat "$trabalho/linux.status"), Windows $(cat "$trabalho/windows.status")"
  cmp -s "$trabalho/linux.saida" <(tr -d '\r' <"$trabalho/windows.saida") || falha "saída padrão difere"
  local corte='s/$^//'
  [ "$modo" = "~" ] && corte='s/:  .*//'
  [ "$(sed "s|$L/instalador/|@|; $corte" "$trabalho/linux.erros")" = \
    "$(tr -d '\r' <"$trabalho/windows.erros" | sed 's|C:\\Instalador\\|@|' | sed "$corte")" ] ||
    falha "erros diferem: $(cat "$trabalho/linux.erros") | $(cat "$trabalho/windows.erros")"
}
# The same file on both sides, byte for byte, or missing on both. "cookies" compares the cookie file
# with its instants blanked (each run stamps its own).
confere_arquivo() {
  local lugar=$1 modo=${2:-} a b
  a=$(lugar_linux "$lugar"); b=$(lugar_windows "$lugar")
  if [ ! -e "$a" ] || [ ! -e "$b" ]; then
    [ ! -e "$a" ] && [ ! -e "$b" ] || falha "$lugar existe só de um lado"
    return
  fi
  if [ "$modo" = cookies ]; then
    local instante='"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+(Z|[+-][0-9:]+)"'
    # and the session, which the stand-in numbers login by login
    local sessao='"s[0-9]+-'
    cmp -s <(sed -E "s/$instante/T/g; s/$sessao/\"S-/g" "$a") <(sed -E "s/$instante/T/g; s/$sessao/\"S-/g" "$b") ||
      falha "$lugar difere"
  else
    cmp -s "$a" "$b" || falha "$lugar difere"
  fi
}
novo_caso() { caso=$1; limpa_lojas; }

inicia_backend

novo_caso "validacoesini: arquivo de hoje, outra loja, sem arquivo, validador errado, com BOM"
validador=$(printf '%s%s' "$cnpj" "$(date +%d%m%Y)" | md5sum | cut -d' ' -f1)
for texto in "[IMPLANTACAO]\r\ncnpj=$cnpj\r\nvalidador=$validador\r\n" "[IMPLANTACAO]\r\ncnpj=99\r\nvalidador=$validador\r\n" \
             "" "[IMPLANTACAO]\r\ncnpj=$cnpj\r\nvalidador=00\r\n" "\xef\xbb\xbf[IMPLANTACAO]\r\ncnpj=$cnpj\r\nvalidador=$validador\r\n"; do
  rm -f "$(lugar_linux todos/implantacao.ini)" "$(lugar_windows todos/implantacao.ini)"
  [ -n "$texto" ] && grava_nos_dois todos/implantacao.ini "$texto"
  executa validacoesini "$cnpj"; confere_execucao
done

novo_caso "login aceito: cookies.txt"
executa login "$cnpj" "$senha" 7; confere_execucao; confere_arquivo instalador/cookies.txt cookies
novo_caso "login recusado, pdv que não é número, cookies.txt que não é JSON"
executa login "$cnpj" errada 7; confere_execucao; confere_arquivo instalador/cookies.txt
executa login "$cnpj" "$senha" 12a; confere_execucao; confere_arquivo instalador/cookies.txt
grava_nos_dois instalador/cookies.txt '[{"Name":'
executa login "$cnpj" "$senha" 7; confere_execucao; confere_arquivo instalador/cookies.txt
novo_caso "sem appsettings.json"
rm -f "$L/instalador/appsettings.json" "$c/Instalador/appsettings.json"
executa login "$cnpj" "$senha" 7; confere_execucao "~"

novo_caso "download: corpo inteiro, corpo vazio, 404"
executa login "$cnpj" "$senha" 7
executa download pacote.txt @baixados/pacote.txt; confere_execucao; confere_arquivo baixados/pacote.txt
executa download vazio.bin @baixados/vazio.bin; confere_execucao; confere_arquivo baixados/vazio.bin
executa download falta.txt @baixados/falta.txt; confere_execucao; confere_arquivo baixados/falta.txt

novo_caso "configurarvenini novo e sobre um RVEN.INI de outros programas; configuraclientcfg"
executa login "$cnpj" "$senha" 7
executa configurarvenini "$cnpj" 7; confere_execucao; confere_arquivo windir/RVEN.INI
grava_nos_dois windir/RVEN.INI '[PDV]\r\nPASTA=C:\\TEF\\\r\nLOG=1\r\n[Comunicacao K-PAG]\r\nip=1.2.3.4\r\n'
executa configurarvenini "$cnpj" 7; confere_execucao; confere_arquivo windir/RVEN.INI
grava_nos_dois cliente/bin/clientcompartilhado.cfg '[CLIENTE]\r\nPorta=9\r\n'
executa configuraclientcfg "$cnpj" 7 @cliente; confere_execucao
confere_arquivo temp/equip.tmp; confere_arquivo windir/rven_gh.ini; confere_arquivo cliente/bin/clientcompartilhado.cfg

novo_caso "configurapdv: o driver chamado; o driver que sinaliza falha; sem driver"
executa login "$cnpj" "$senha" 7
executa configurapdv "$cnpj" @cliente; confere_execucao
[ "$(head -1 "$L/chamadas-driver.txt")" = "$(head -1 "$c/chamadas-driver.txt" | tr -d '\r')" ] || falha "chamadas ao driver diferem"
[ -d "$(lugar_linux dados/Corvina/certificado)" ] && [ -d "$(lugar_windows dados/Corvina/certificado)" ] ||
  falha "pasta do certificado"
DRIVER_PDV_FALHA=BuscaCertificado executa configurapdv "$cnpj" @cliente; confere_execucao
rm -f "$L/cliente/bin/librvendrv.so" "$c/Cliente/bin/rvendrv.dll"
executa configurapdv "$cnpj" @cliente; confere_execucao "~"

novo_caso "Config respondido com 500: nenhum arquivo"
inicia_backend --status Config=500
limpa_lojas
executa configurarvenini "$cnpj" 7; confere_execucao; confere_arquivo windir/RVEN.INI

# HTTPS: a server certificate of an authority made here; the prefix trusts it only once it is in the
# Windows store of trusted roots (the installer verifies through the system's store, as at a store).
novo_caso "HTTPS: autoridade desconhecida recusada, a da loja aceita"
pki=$trabalho/pki
mkdir -p "$pki"
# By name: libcurl's own check of a chain on Windows matches a server's DNS names only, not its address.
(cd "$pki" &&
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj '/CN=AC de teste' \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
  openssl req -newkey rsa:2048 -nodes -keyout servidor.key -out servidor.csr -subj '/CN=localhost' &&
  printf 'subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' >ext.cnf &&
  openssl x509 -req -in servidor.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext.cnf \
    -out servidor.pem && openssl x509 -in ca.pem -outform der -out ca.der) >/dev/null 2>&1
inicia_backend --cert "$pki/servidor.pem" --chave "$pki/servidor.key"
url=${url/127.0.0.1/localhost}
limpa_lojas
s=0; (cd "$c/Instalador" && "$WINE64" InstaladorLoja.exe login "$cnpj" "$senha" 7 >/dev/null 2>&1) || s=$?
[ "$s" = 1 ] || falha "autoridade desconhecida: status $s, não 1"
[ ! -e "$c/Instalador/cookies.txt" ] || falha "autoridade desconhecida: cookies.txt gravado"
cp "$pki/ca.der" "$c/ca.der"
"$WINE64" "$windows/ConfiaCertificado.exe" 'C:\ca.der' || falha "a autoridade não entrou no repositório do Windows"
s=0; (cd "$c/Instalador" && "$WINE64" InstaladorLoja.exe login "$cnpj" "$senha" 7 >/dev/null 2>&1) || s=$?
[ "$s" = 0 ] || falha "autoridade confiável: status $s, não 0"
[ -s "$c/Instalador/cookies.txt" ] || falha "autoridade confiável: sem cookies.txt"

if [ "$falhas" -gt 0 ]; then
  echo "InstaladorLoja.exe sob o wine64: $falhas diferença(s) em $casos casos" >&2
  exit 1
fi
echo "InstaladorLoja.exe sob o wine64: $casos casos como o InstaladorLoja do Linux, e o HTTPS pelo repositório do Windows"
