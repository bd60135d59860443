# What the scripts that run this project's Windows programs under Wine share (sourced, not run):
# a private prefix per run, copied from a model made once, with the COM ports mapped in its registry
# before Wine starts; and the virtual PIN pad that the programs reach through those ports.
#
#   source scripts/wine-comum.sh
#   wine_preparar "$trabalho" [32]       # WINEPREFIX=$trabalho/prefixo, COM1..COM32 -> $trabalho/portas/COMn;
#                                        # 32: a 32-bit prefix, for 32-bit Wine under emulation
#   wine_pinpad_controle "$trabalho"     # PinpadVirtual --controle; exports PINPAD_VIRTUAL_CONTROLE
#   wine_tela "$trabalho"                # an X server without a screen (Xvfb) for the windows; exports DISPLAY
#   wine_pinpad_na_porta "$trabalho" N FABRICANTE   # a virtual PIN pad of that maker at COMn, until the
#                                        # next call or wine_encerrar
#   wine_servidor                        # one Wine server and Wine's own services for the whole run
#   wine_encerrar "$trabalho"            # stops Wine and the PIN pad of the run, removes $trabalho
# shellcheck shell=bash

wine_raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver
WINE_MODELO=${TEF_WINE_MODELO:-${XDG_CACHE_HOME:-$HOME/.cache}/tef/wine-modelo}
export WINEDEBUG=-all
# No .NET or HTML engine is needed; without these Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_pid_pinpad=""
wine_pid_tela=""
wine_pid_pinpad_porta=""
wine_programa=$WINE64  # the wine of the prefix's architecture, set by wine_preparar

wine_preparar() {
  local trabalho=$1 bits=${2:-64} modelo=$WINE_MODELO reg ini n
  wine_programa=$WINE64
  if [ "$bits" = 32 ]; then
    modelo=$WINE_MODELO-32
    wine_programa=$WINE32
  fi
  if [ ! -f "$modelo/system.reg" ]; then
    echo "-- prefixo modelo do Wine de $bits bits em $modelo (só desta vez)"
    rm -rf "$modelo"
    mkdir -p "$(dirname "$modelo")"
    if [ "$bits" = 32 ]; then
      WINEARCH=win32 WINEPREFIX=$modelo "$WINE32" wineboot -i
    else
      WINEPREFIX=$modelo "$WINE64" wineboot -i
    fi
    WINEPREFIX=$modelo "$WINESERVER" -w
  fi
  # The copy shares the model's files through hard links, which Wine only reads; what Wine writes in
  # place (the registry, the ini files of the Windows directory) is copied for real.
  export WINEPREFIX=$trabalho/prefixo
  cp -al "$modelo" "$WINEPREFIX"
  for reg in "$modelo"/*.reg; do cp --remove-destination "$reg" "$WINEPREFIX/"; done
  for ini in "$modelo"/drive_c/windows/*.ini; do
    [ -e "$ini" ] && cp --remove-destination "$ini" "$WINEPREFIX/drive_c/windows/"
  done
  # COMn is the link dosdevices/comN. Wine's mount manager may point it elsewhere when it starts, so the
  # ports are also mapped in the registry, which it reads then (where it does not run, as under
  # emulation, the links alone serve).
  mkdir -p "$trabalho/portas"
  {
    printf '\n[Software\\\\Wine\\\\Ports] %s\n' "$(date +%s)"
    for n in $(seq 1 32); do printf '"COM%d"="%s/COM%d"\n' "$n" "$trabalho/portas" "$n"; done
  } >> "$WINEPREFIX/system.reg"
  for n in $(seq 1 32); do ln -sfn "$trabalho/portas/COM$n" "$WINEPREFIX/dosdevices/com$n"; done
  # Windows that no window manager looks after: Wine draws their frames itself and does not wait, when
  # one closes, for a manager that Xvfb does not have (two seconds for every window and message box).
  printf '\n[Software\\\\Wine\\\\X11 Driver] %s\n"Managed"="N"\n' "$(date +%s)" >> "$WINEPREFIX/user.reg"
}

wine_tela() {
  local trabalho=$1 tela
  mkfifo "$trabalho/tela.saida"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$trabalho/tela.saida" >/dev/null 2>&1 &
  wine_pid_tela=$!
  read -r -t 30 tela < "$trabalho/tela.saida"
  export DISPLAY=":$tela"
  echo "-- Xvfb na tela $DISPLAY"
}

wine_pinpad_controle() {
  local trabalho=$1 linha
  mkfifo "$trabalho/pinpad.saida"
  "$wine_raiz/build/bin/PinpadVirtual" --controle 0 --pasta-portas "$trabalho/portas" > "$trabalho/pinpad.saida" &
  wine_pid_pinpad=$!
  # Its one line on the standard output says where it listens, once it does.
  read -r -t 30 linha < "$trabalho/pinpad.saida"
  export PINPAD_VIRTUAL_CONTROLE=${linha##*:}
  echo "-- $linha"
}

wine_pinpad_na_porta() {
  local trabalho=$1 porta=$2 nome
  wine_parar_pinpad_porta
  # The general information (GIN) with the maker's name in its 20 characters.
  nome=$(printf '%-20s' "$3")
  printf 'resposta GIN 000 %s  PPV-100          C 1.0.0              1.08PPV 1.0.0       PPV00000000000000001\n' \
    "$nome" > "$trabalho/cenario-COM$porta.txt"
  "$wine_raiz/build/bin/PinpadVirtual" --porta "$trabalho/portas/COM$porta" --cenario "$trabalho/cenario-COM$porta.txt" \
    >/dev/null &
  wine_pid_pinpad_porta=$!
  for _ in $(seq 100); do [ -L "$trabalho/portas/COM$porta" ] && break; sleep 0.05; done
}

wine_parar_pinpad_porta() {
  if [ -n "$wine_pid_pinpad_porta" ]; then
    kill "$wine_pid_pinpad_porta" 2>/dev/null || true
    wait "$wine_pid_pinpad_porta" 2>/dev/null || true
    wine_pid_pinpad_porta=""
  fi
}

wine_servidor() {
  "$WINESERVER" -p >/dev/null 2>&1
  # The first Wine program starts Wine's own services (services.exe, plugplay, winedevice...), which live
  # as long as the server and keep the standard output they were born with. Started here, that is
  # /dev/null, not the pipe of a test whose end ctest waits for.
  "$wine_programa" cmd.exe /c exit >/dev/null 2>&1 || true
}

wine_encerrar() {
  local trabalho=$1
  wine_parar_pinpad_porta
  WINEPREFIX=$trabalho/prefixo "$WINESERVER" -k 2>/dev/null || true
  if [ -n "$wine_pid_tela" ]; then
    kill "$wine_pid_tela" 2>/dev/null || true
    wait "$wine_pid_tela" 2>/dev/null || true
  fi
  if [ -n "$wine_pid_pinpad" ]; then
    kill "$wine_pid_pinpad" 2>/dev/null || true
    wait "$wine_pid_pinpad" 2>/dev/null || true
  fi
  rm -rf "$trabalho"
}
