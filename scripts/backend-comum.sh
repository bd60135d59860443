# The backend stand-in as the scripts run it (sourced, not run): BackendSimulado on loopback, answering
# until its standard input closes. The payment host stand-in (HostPagamento) runs the same way; its line
# is the port it listens on.
#   backend_iniciar PROGRAMA PASTA [opções do programa]...   # backend_url: the line it writes first
#   backend_parar                                            # closes its input and waits for it
# Start it after any long-lived process of the script (a Wine server): such a process would otherwise
# keep a copy of the stand-in's input open, and it would never end.
# shellcheck shell=bash
backend_pid=""
backend_fd=""
backend_url=""

backend_iniciar() {
  local programa=$1 pasta=$2
  shift 2
  backend_parar
  rm -f "$pasta/entrada-backend" "$pasta/url-backend"
  mkfifo "$pasta/entrada-backend"
  "$programa" "$@" <"$pasta/entrada-backend" >"$pasta/url-backend" &
  backend_pid=$!
  exec {backend_fd}>"$pasta/entrada-backend"
  for _ in $(seq 200); do [ -s "$pasta/url-backend" ] && break; sleep 0.05; done
  backend_url=$(head -1 "$pasta/url-backend")
  [ -n "$backend_url" ] || { echo "o BackendSimulado não disse onde atende" >&2; return 1; }
}

backend_parar() {
  if [ -n "$backend_fd" ]; then
    exec {backend_fd}>&-
    backend_fd=""
  fi
  if [ -n "$backend_pid" ]; then
    wait "$backend_pid" 2>/dev/null || true
    backend_pid=""
  fi
}
