#!/usr/bin/env bash
# Runs tandemix-cli as a user would and checks exit statuses, output and written pages.
# Usage: cli_end_to_end.sh PATH_TO_TANDEMIX_CLI
set -u

CLI=${1:?path to tandemix-cli}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandemix-cli-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# run NAME ARGS...: runs the program with OUT, ERR and STATUS set afterwards.
run() {
    local name=$1
    shift
    "$CLI" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    OUT=$(cat "$WORK/$name.out")
    ERR=$(cat "$WORK/$name.err")
}

expect_status() {
    [ "$STATUS" -eq "$2" ] || fail "$1: exit status $STATUS, expected $2 (stderr: $ERR)"
}

expect_out() {
    [ "$OUT" = "$2" ] || fail "$1: stdout was [$OUT], expected [$2]"
}

expect_err_contains() {
    case $ERR in
        *"$2"*) ;;
        *) fail "$1: stderr [$ERR] lacks [$2]" ;;
    esac
}

# Waits for a file that a detached program writes.
await_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits for a file to appear, empty or not.
await_creation() {
    for _ in $(seq 100); do
        [ -e "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

IN="$WORK/in"
mkdir -p "$IN/left" "$IN/right"
printf 'alpha\nbeta\ngamma\n' >"$IN/one.txt"
printf 'alpha\nBETA\ngamma\ndelta\n' >"$IN/two.txt"
printf 'one\n' >"$IN/left/a.txt"
printf 'one\n' >"$IN/right/a.txt"
printf 'extra\n' >"$IN/right/b.txt"
printf 'not a folder\n' >"$WORK/regular"

# --- Results and exit statuses ---

OUTDIR="$WORK/differ"
mkdir "$OUTDIR"
run differ -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status differ 1
expect_out differ "Ergebnis: 2 Unterschiede
$OUTDIR/Tandemix.htm"
[ -z "$ERR" ] || fail "differ: stderr not empty: [$ERR]"
for page in Tandemix.htm '~tandemixtop.htm' '~tandemix1.htm' '~tandemix2.htm'; do
    [ -f "$OUTDIR/$page" ] || fail "differ: $page not written"
done

TOP="$OUTDIR/~tandemixtop.htm"
for page in "$TOP" "$OUTDIR/~tandemix1.htm" "$OUTDIR/~tandemix2.htm"; do
    newlines=$(tr -cd '\n' <"$page" | wc -c)
    crlf=$(grep -c $'\r$' "$page")
    [ "$newlines" -gt 0 ] && [ "$newlines" -eq "$crlf" ] ||
        fail "page $page: $crlf of $newlines line ends are CR LF"
done
grep -F "$IN/one.txt" "$TOP" | grep -qF "$IN/two.txt" ||
    fail "top page: no row names both inputs"

OUTDIR="$WORK/same"
mkdir "$OUTDIR"
run same -o "$OUTDIR/" "$IN/one.txt" "$IN/one.txt"
expect_status same 0
expect_out same "Ergebnis: Keine Unterschiede
$OUTDIR/Tandemix.htm"

OUTDIR="$WORK/case"
mkdir "$OUTDIR"
printf 'alpha\nbeta\ngamma\ndelta\n' >"$IN/three.txt"
run case --ignore-case --output-dir="$OUTDIR" "$IN/three.txt" "$IN/two.txt"
expect_status case 0

OUTDIR="$WORK/folders"
mkdir "$OUTDIR"
run folders -o "$OUTDIR" "$IN/left" "$IN/right"
expect_status folders 1
expect_out folders "Ergebnis: 1 Unterschiede
$OUTDIR/Tandemix.htm"

# Equal contents at other times match only when compared by content.
mkdir -p "$IN/old" "$IN/new"
printf 'same\n' >"$IN/old/c.txt"
printf 'same\n' >"$IN/new/c.txt"
touch -d '2001-02-03 04:05' "$IN/old/c.txt"
OUTDIR="$WORK/contents"
mkdir "$OUTDIR"
run by-time -o "$OUTDIR" "$IN/old" "$IN/new"
expect_status by-time 1
run by-contents --folder-contents -o "$OUTDIR" "$IN/old" "$IN/new"
expect_status by-contents 0
[ -z "$ERR" ] || fail "by-contents: stderr not empty: [$ERR]"

# What a listing leaves out is a note on stderr, not trouble.
ln -s nowhere "$IN/new/dangling"
run left-out --folder-contents -o "$OUTDIR" "$IN/old" "$IN/new"
expect_status left-out 0
expect_err_contains left-out "Hinweis: Verzeichnis 2: 1 Eintrag ausgelassen (Verknüpfung ohne Ziel)"

OUTDIR="$WORK/hta"
mkdir "$OUTDIR"
run hta --container hta -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status hta 1
expect_out hta "Ergebnis: 2 Unterschiede
$OUTDIR/Tandemix.hta"
[ -f "$OUTDIR/Tandemix.hta" ] || fail "hta: Tandemix.hta not written"
[ ! -e "$OUTDIR/Tandemix.htm" ] || fail "hta: Tandemix.htm written too"

OUTDIR="$WORK/single"
mkdir "$OUTDIR"
run single --report single -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status single 1
expect_out single "Ergebnis: 2 Unterschiede
$OUTDIR/Tandemix-Bericht.html"
[ "$(ls "$OUTDIR")" = "Tandemix-Bericht.html" ] || fail "single: wrote [$(ls "$OUTDIR")]"

OUTDIR="$WORK/quiet"
mkdir "$OUTDIR"
run quiet -q -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status quiet 1
expect_out quiet ""
[ -z "$ERR" ] || fail "quiet: stderr not empty: [$ERR]"

# The documents folder is the default when no output folder is given.
OUTDIR="$WORK/home/Documents"
HOME="$WORK/home" XDG_CONFIG_HOME="" XDG_DOCUMENTS_DIR="" \
    run default-dir "$IN/one.txt" "$IN/one.txt"
expect_status default-dir 0
expect_out default-dir "Ergebnis: Keine Unterschiede
$OUTDIR/Tandemix.htm"

# --- Trouble ---

OUTDIR="$WORK/missing"
mkdir "$OUTDIR"
run missing -o "$OUTDIR" "$IN/nothing.txt" "$IN/two.txt"
expect_status missing 2
expect_out missing ""
expect_err_contains missing "Datei / Verzeichnis / Internet-Seite 1 existiert nicht"
[ -z "$(ls -A "$OUTDIR")" ] || fail "missing: files were written: $(ls -A "$OUTDIR")"

OUTDIR="$WORK/missing2"
mkdir "$OUTDIR"
run missing2 -o "$OUTDIR" "$IN/one.txt" "$IN/nothing.txt"
expect_status missing2 2
expect_err_contains missing2 "Datei / Verzeichnis / Internet-Seite 2 existiert nicht"

OUTDIR="$WORK/kinds"
mkdir "$OUTDIR"
run kinds -o "$OUTDIR" "$IN/left" "$IN/one.txt"
expect_status kinds 2
expect_err_contains kinds "Evtl. sind sie nicht vom selben Typ?"
[ -z "$(ls -A "$OUTDIR")" ] || fail "kinds: files were written"

# Being root, permissions would not stop the writing; a folder below a file cannot exist.
run unwritable -o "$WORK/regular/out" "$IN/one.txt" "$IN/two.txt"
expect_status unwritable 2
expect_out unwritable ""
expect_err_contains unwritable "Die Datei $WORK/regular/out/~tandemixtop.htm kann nicht ge"
case $ERR in
    *$'\r'*) fail "unwritable: stderr holds a carriage return" ;;
esac

run unknown --frobnicate "$IN/one.txt" "$IN/two.txt"
expect_status unknown 2
expect_err_contains unknown "--frobnicate"
expect_out unknown ""

run one-input "$IN/one.txt"
expect_status one-input 2

run container --container pdf "$IN/one.txt" "$IN/two.txt"
expect_status container 2

# A first line found again at the very end: the forward pass takes it there, the minimal
# alignment changes it in place.
OUTDIR="$WORK/alignment"
mkdir "$OUTDIR"
printf 'var\np\nq\nr\ns\n' >"$IN/far1.txt"
printf 'let\np\nq\nr\ns\nvar\n' >"$IN/far2.txt"
run greedy -o "$OUTDIR" "$IN/far1.txt" "$IN/far2.txt"
expect_out greedy "Ergebnis: 9 Unterschiede
$OUTDIR/Tandemix.htm"
run minimal --alignment minimal -o "$OUTDIR" "$IN/far1.txt" "$IN/far2.txt"
expect_status minimal 1
expect_out minimal "Ergebnis: 2 Unterschiede
$OUTDIR/Tandemix.htm"
run alignment --alignment=best "$IN/one.txt" "$IN/two.txt"
expect_status alignment 2
expect_err_contains alignment '"greedy" oder "minimal"'

# Nothing listens on port 1: both fetches fail, and only input 1 is reported.
run web-unreachable --web -o "$WORK" http://127.0.0.1:1/a http://127.0.0.1:1/b
expect_status web-unreachable 2
expect_err_contains web-unreachable "Internet-Seite 1 existiert nicht"
[ ! -e "$WORK/~tandemixurl1" ] && [ ! -e "$WORK/~tandemixurl2" ] ||
    fail "web-unreachable: fetched copies left behind"

# --- Help and version ---

run help --help
expect_status help 0
case $OUT in
    *--output-dir*) ;;
    *) fail "help: options not listed" ;;
esac

run version --version
expect_status version 0
[[ $OUT =~ ^tandemix-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version: [$OUT]"

# --- Opening the report ---

BIN="$WORK/bin"
mkdir "$BIN"
RECORD="$WORK/opened"
cat >"$BIN/xdg-open" <<SCRIPT
#!/bin/sh
printf 'xdg-open %s\n' "\$@" >"$RECORD"
exit 0
SCRIPT
chmod +x "$BIN/xdg-open"

OUTDIR="$WORK/open"
mkdir "$OUTDIR"
PATH="$BIN:$PATH" run open --open -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status open 1
[ "$(cat "$RECORD" 2>/dev/null)" = "xdg-open $OUTDIR/Tandemix.htm" ] ||
    fail "open: xdg-open was asked [$(cat "$RECORD" 2>/dev/null)]"
expect_out open "Ergebnis: 2 Unterschiede
$OUTDIR/Tandemix.htm"

rm -f "$RECORD"
cat >"$BIN/xdg-open" <<SCRIPT
#!/bin/sh
exit 4
SCRIPT
cat >"$BIN/tandemix-viewer" <<SCRIPT
#!/bin/sh
printf 'viewer %s\n' "\$@" >"$RECORD.part" && mv "$RECORD.part" "$RECORD"
SCRIPT
chmod +x "$BIN/tandemix-viewer"
[ ! -e "$(dirname "$CLI")/tandemix-viewer" ] || fail "viewer: one lies beside the program"

OUTDIR="$WORK/viewer"
mkdir "$OUTDIR"
PATH="$BIN:$PATH" run viewer --open -o "$OUTDIR" "$IN/one.txt" "$IN/one.txt"
expect_status viewer 0
await_file "$RECORD" || fail "viewer: not started"
[ "$(cat "$RECORD" 2>/dev/null)" = "viewer $OUTDIR/Tandemix.htm" ] ||
    fail "viewer: was asked [$(cat "$RECORD" 2>/dev/null)]"

# --- Two web pages from a server on loopback ---

SITE="$WORK/site"
mkdir "$SITE"
printf '<html><body><p>Hallo</p><p>Welt</p></body></html>\n' >"$SITE/a.html"
printf '<html><body><p>Hallo</p><p>Leute</p></body></html>\n' >"$SITE/b.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$SITE" >"$WORK/server.log" 2>&1 &
SERVER=$!
PORT=""
for _ in $(seq 100); do
    PORT=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$WORK/server.log" | head -n 1)
    [ -n "$PORT" ] && break
    sleep 0.05
done
if [ -z "$PORT" ]; then
    fail "web: the loopback server did not start"
else
    URL1="http://127.0.0.1:$PORT/a.html"
    URL2="http://127.0.0.1:$PORT/b.html"
    OUTDIR="$WORK/web"
    mkdir "$OUTDIR"
    run web --web -o "$OUTDIR" "$URL1" "$URL2"
    expect_status web 1
    expect_out web "Ergebnis: 1 Unterschiede
$OUTDIR/Tandemix.htm"
    grep -qF "&nbsp;$URL1</font></td>" "$OUTDIR/~tandemixtop.htm" || fail "web: address 1 not shown"
    grep -qF "&nbsp;$URL2</font></code>" "$OUTDIR/~tandemixtop.htm" || fail "web: address 2 not shown"
    # Broken after each tag: "<p>" and "Welt</p>" are rows of their own.
    grep -qF "> &lt;p&gt;</p>" "$OUTDIR/~tandemix1.htm" || fail "web: rows not broken after tags"
    grep -qF "class='C'><strong>5</strong> Welt&lt;/p&gt;</p>" "$OUTDIR/~tandemix1.htm" ||
        fail "web: changed row not where expected"
    [ ! -e "$OUTDIR/~tandemixurl1" ] && [ ! -e "$OUTDIR/~tandemixurl2" ] ||
        fail "web: fetched copies left behind"

    run web-missing --web -o "$OUTDIR" "http://127.0.0.1:$PORT/none.html" "$URL2"
    expect_status web-missing 1
fi
kill "$SERVER" 2>/dev/null
wait "$SERVER" 2>/dev/null

# --- Web pages from the test server: logins, statuses, certificates, signals ---

LOOPBACK_SCRIPT="$(cd "$(dirname "$0")/.." && pwd)/web/loopback_server.py"
CERTS="$WORK/certs"
mkdir "$CERTS"
new_key=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
# A test authority and a certificate it signed for another name than 127.0.0.1.
openssl req -x509 "${new_key[@]}" -days 30 -subj "/CN=Tandemix test CA" \
    -keyout "$CERTS/ca.key" -out "$CERTS/ca.pem" \
    -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" >/dev/null 2>&1 &&
    openssl req -new "${new_key[@]}" -subj "/CN=other.example" \
        -keyout "$CERTS/other.key" -out "$CERTS/other.csr" >/dev/null 2>&1 &&
    printf 'subjectAltName=DNS:other.example\nbasicConstraints=CA:FALSE\n' >"$CERTS/other.ext" &&
    openssl x509 -req -in "$CERTS/other.csr" -CA "$CERTS/ca.pem" -CAkey "$CERTS/ca.key" \
        -CAcreateserial -days 30 -extfile "$CERTS/other.ext" -out "$CERTS/other.pem" \
        >/dev/null 2>&1 ||
    fail "certificates: openssl failed"

# The server runs until its standard input, a pipe held open here, closes.
mkfifo "$WORK/to-server"
python3 "$LOOPBACK_SCRIPT" "$SITE" 0 "0,$CERTS/other.pem,$CERTS/other.key" \
    <"$WORK/to-server" >"$WORK/ports" &
LOOPBACK=$!
exec {TO_SERVER}>"$WORK/to-server"
for _ in $(seq 200); do
    grep -q '^ports ' "$WORK/ports" && break
    sleep 0.05
done
read -r _ HTTP_PORT TLS_PORT <"$WORK/ports"
if [ -z "${TLS_PORT:-}" ]; then
    fail "web: the test server did not start"
else
    BASE="http://127.0.0.1:$HTTP_PORT"
    OUTDIR="$WORK/web2"
    mkdir "$OUTDIR"
    unset TANDEMIX_PASSWORD

    run status404 --web -o "$OUTDIR" "$BASE/respond?status=404&body=gone" "$BASE/files/b.html"
    expect_status status404 1
    expect_err_contains status404 "Warnung: Internet-Seite 1 antwortete mit 404"

    TANDEMIX_PASSWORD=s3cret run user-env --web -o "$OUTDIR" --user tandem \
        "$BASE/basic" "$BASE/files/b.html"
    expect_status user-env 1
    [ -z "$ERR" ] || fail "user-env: stderr not empty: [$ERR]"
    grep -qF "welcome basic" "$OUTDIR/~tandemix1.htm" || fail "user-env: page 1 not the welcome"

    # Nobody at a terminal: the login counts as cancelled.
    setsid -w "$CLI" --web -o "$OUTDIR" --user tandem "$BASE/basic" "$BASE/files/b.html" \
        >/dev/null 2>"$WORK/user-none.err" </dev/null
    STATUS=$? ERR=$(cat "$WORK/user-none.err")
    expect_status user-none 2
    expect_err_contains user-none "Internet-Seite 1 existiert nicht"
    expect_err_contains user-none "Warnung: Internet-Seite 1 antwortete mit 401"

    TANDEMIX_PASSWORD=wrong run user-wrong --web -o "$OUTDIR" --user tandem \
        "$BASE/files/a.html" "$BASE/basic"
    expect_status user-wrong 1
    expect_err_contains user-wrong "Warnung: Internet-Seite 2 antwortete mit 401"

    run user-old --web -o "$OUTDIR" --user tandem:s3cret "$BASE/basic" "$BASE/basic"
    expect_status user-old 0
    expect_err_contains user-old "Warnung: Mit --user NAME:PASSWORT"

    # The password typed at a terminal is read without echo.
    python3 - "$CLI" "$WORK/pty.out" --web -o "$OUTDIR" --user tandem "$BASE/basic" \
        "$BASE/basic" <<'PY'
import os, pty, select, sys, time
cli, transcript = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    os.execv(cli, [cli] + sys.argv[3:])
seen, deadline, typed = b"", time.time() + 20, False
while time.time() < deadline:
    if not typed and b"Passwort" in seen:
        os.write(fd, b"s3cret\n")
        typed = True
    if not select.select([fd], [], [], 0.5)[0]:
        continue
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
for _ in range(200):
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    time.sleep(0.05)
else:
    os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
open(transcript, "wb").write(seen + b"\nexit %d\n" % os.waitstatus_to_exitcode(status))
PY
    TRANSCRIPT=$(cat "$WORK/pty.out" 2>/dev/null)
    case $TRANSCRIPT in
        *"Passwort für tandem bei $BASE/basic: "*"exit 0") ;;
        *) fail "pty: [$TRANSCRIPT]" ;;
    esac
    case $TRANSCRIPT in
        *s3cret*) fail "pty: the password was echoed" ;;
    esac

    # A password typed into an address is used, but the names row shows "***".
    run masked --web -o "$OUTDIR" "http://tandem:s3cret@127.0.0.1:$HTTP_PORT/basic" \
        "$BASE/files/b.html"
    expect_status masked 1
    grep -qF "http://tandem:***@127.0.0.1:$HTTP_PORT/basic" "$OUTDIR/~tandemixtop.htm" ||
        fail "masked: names row not masked"
    ! grep -qF "s3cret" "$OUTDIR/~tandemixtop.htm" || fail "masked: password in the report"

    # A certificate for another name is refused, unless --insecure accepts it.
    TLS="https://127.0.0.1:$TLS_PORT/files"
    SSL_CERT_FILE="$CERTS/ca.pem" run tls-name --web -o "$OUTDIR" "$TLS/a.html" "$TLS/b.html"
    expect_status tls-name 2
    expect_err_contains tls-name "Das Zertifikat von 127.0.0.1 ist ungültig (für einen anderen Namen ausgestellt). Mit --insecure"
    expect_err_contains tls-name "Internet-Seite 1 existiert nicht"
    [ "$(grep -c Zertifikat "$WORK/tls-name.err")" -eq 1 ] || fail "tls-name: asked more than once"
    SSL_CERT_FILE="$CERTS/ca.pem" run tls-insecure --web --insecure -o "$OUTDIR" \
        "$TLS/a.html" "$TLS/b.html"
    expect_status tls-insecure 1
    [ -z "$ERR" ] || fail "tls-insecure: stderr not empty: [$ERR]"

    # A signal while page 2 drips in: the downloads go, the exit status tells the signal.
    # Job control keeps SIGINT from being ignored in the background job.
    for signal in INT TERM; do
        set -m
        "$CLI" --web -o "$OUTDIR" "$BASE/files/a.html" "$BASE/drip?every=0.1" \
            >"$WORK/signal.out" 2>"$WORK/signal.err" &
        pid=$!
        set +m
        await_creation "$OUTDIR/~tandemixurl2" || fail "signal $signal: download not started"
        kill -s "$signal" "$pid"
        wait "$pid"
        STATUS=$?
        expected=$((128 + $(kill -l "$signal")))
        [ "$STATUS" -eq "$expected" ] || fail "signal $signal: exit status $STATUS, expected $expected"
        [ ! -e "$OUTDIR/~tandemixurl1" ] && [ ! -e "$OUTDIR/~tandemixurl2" ] ||
            fail "signal $signal: downloads left behind"
    done
fi
exec {TO_SERVER}>&-
wait "$LOOPBACK" 2>/dev/null

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
