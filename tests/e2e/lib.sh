# What every end-to-end test needs around the real game: a scratch folder, a private X server,
# a local answer for the connection probe, and the clean-up of all of them on any exit.
# Source it; set e2e_logs (a glob under $work) to the logs that fail should print.

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}

work=$(mktemp -d)
xvfb_pid="" game_pid="" web_pid=""
e2e_logs="game*.log"
cleanup() {
    set +e
    local pid
    for pid in "$game_pid" "$web_pid" "$xvfb_pid"; do
        if [[ -n "$pid" ]]; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
    echo "FAIL: $*"
    local log
    # shellcheck disable=SC2086 # the glob is meant to expand
    for log in "$work"/$e2e_logs; do
        [[ -f "$log" ]] && sed "s/^/  $(basename "$log"): /" "$log"
    done
    exit 1
}

e2e_shot() {  # $1: file name under $shots, $2: window id (default: the whole screen)
    # A real screen has many colours; a blank or single-colour window does not. A slow
    # machine (or a sanitised build) may not have drawn its first frame yet: try a while.
    local colours=0
    for _ in $(seq 15); do
        import -window "${2:-root}" "$shots/$1" || fail "no screenshot $1"
        colours=$(convert "$shots/$1" -format %k info:)
        ((colours > 50)) && return 0
        sleep 0.2
    done
    fail "$1 looks blank ($colours colours)"
}

e2e_start_xvfb() {  # $1: WIDTHxHEIGHT of the screen
    exec 3>"$work/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

e2e_stop_xvfb() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    rm -f "$work/display"
}

# The probe goes through a local proxy that answers every request, so the menus are not
# replaced by the offline screen on a machine without network.
e2e_start_probe_answer() {
    cat >"$work/web.py" <<'PY'
import http.server
class Ok(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"<html>ok</html>"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Ok)
print(server.server_port, flush=True)
server.serve_forever()
PY
    python3 "$work/web.py" >"$work/web.port" &
    web_pid=$!
    for _ in $(seq 100); do [[ -s "$work/web.port" ]] && break; sleep 0.1; done
    [[ -s "$work/web.port" ]] || fail "the local web server did not start"
    export http_proxy="http://127.0.0.1:$(cat "$work/web.port")"
    unset no_proxy NO_PROXY HTTP_PROXY
}
