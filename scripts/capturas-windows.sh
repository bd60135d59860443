#!/usr/bin/env bash
# Takes a PNG of each Windows window of the project under Wine on a virtual X server (Xvfb), for the
# README, beside the Qt ones in docs/: the configurator connected to the payment host stand-in with a
# store's identification filled in, the selector with the standard set ticked, the tester showing the
# virtual PIN pad its search found, and the first page of the setup.
#   scripts/capturas-windows.sh
# The pictures are taken by the windows' own tests (tests/*/janela_win32_test.cpp), which write a BMP
# of the window at those moments when TEF_CAPTURAS names a folder. Installs what it needs (the Windows
# stage's packages, netpbm for BMP to PNG and Wine's own fonts, MS Sans Serif and the caption buttons'
# Marlett among them), builds the 64-bit test programs and the virtual PIN pad.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  "") ;;
  *) echo "opção desconhecida: $1" >&2; exit 2 ;;
esac

source "$raiz/scripts/wine-comum.sh"
bash "$raiz/scripts/instalar-dependencias.sh" --windows
bash "$raiz/scripts/instalar-dependencias.sh" netpbm fonts-wine x11-apps x11-utils
bash "$raiz/scripts/compilar.sh" --windows64 --depuracao nenhuma --alvo testes_configurador_janela \
  --alvo testes_seletor_janela --alvo testes_testador_janela --alvo InstaladorLoja --alvo ConfiguraRVEN \
  --alvo ConfiguraHSPKG --alvo VerificaPortas --alvo FonteTabelas
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo PinpadVirtual

trabalho=$(mktemp -d /tmp/tef-capturas-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" >/dev/null
wine_pinpad_controle "$trabalho" >/dev/null
wine_tela "$trabalho" >/dev/null
wine_servidor
mkdir -p "$trabalho/capturas"
TEF_CAPTURAS=$("$WINE64" winepath -w "$trabalho/capturas" 2>/dev/null | tr -d '\r')
export TEF_CAPTURAS

# test program | the case that takes the picture | its BMP | the PNG under docs/
capturas=(
  "testes_configurador_janela|Janela.ConfiguraEnviaNoTickSeguinteGravaEFecha|configurador-windows|configura-rven-windows.png"
  "testes_seletor_janela|JanelaComCaixas.*|seletor-windows|configura-hspkg-windows.png"
  "testes_testador_janela|Janela.ProcurarAchaOPinpadEDizOndeEQualE|testador-windows|verifica-portas-windows.png"
)
for captura in "${capturas[@]}"; do
  IFS='|' read -r programa caso bmp png <<<"$captura"
  "$WINE64" "$raiz/build-win64/bin/$programa.exe" --gtest_filter="$caso" >/dev/null
  bmptopnm "$trabalho/capturas/$bmp.bmp" 2>/dev/null | pnmtopng > "$raiz/docs/$png"
  echo "docs/$png"
done

# The setup's first page, as a technician sees it (the 64-bit build of the same setup: the pages are the
# same), taken from the X server: the window with the frame Wine draws.
bash "$raiz/scripts/setup-windows.sh" --64 "$trabalho/tef-loja-setup.exe" >/dev/null
"$WINE64" "$trabalho/tef-loja-setup.exe" >/dev/null 2>&1 &
pid_setup=$!
janela=""
for _ in $(seq 100); do
  janela=$(xwininfo -root -tree 2>/dev/null | awk '/"Instala[^"]*TEF da loja/ { print $1; exit }')
  [ -n "$janela" ] && break
  sleep 0.1
done
[ -n "$janela" ] || { echo "a janela do setup não apareceu" >&2; exit 1; }
sleep 1
xwd -silent -id "$janela" | xwdtopnm 2>/dev/null | pnmtopng > "$raiz/docs/setup-windows.png"
kill "$pid_setup" 2>/dev/null || true
echo "docs/setup-windows.png"
