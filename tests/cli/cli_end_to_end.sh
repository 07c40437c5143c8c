#!/usr/bin/env bash
# Runs tandemix-cli as a user would and checks exit statuses, output and written pages.
# Usage: cli_end_to_end.sh PATH_TO_TANDEMIX_CLI [PATH_TO_FAILING_READ_LIBRARY]
set -u

CLI=${1:?path to tandemix-cli}
FAILING_READ=${2:-}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandemix-cli-XXXXXX")
MOUNTED=""
cleanup() {
    [ -z "$MOUNTED" ] || umount "$MOUNTED"
    rm -rf "$WORK"
}
trap cleanup EXIT
# Another user may have to reach the inputs.
chmod 755 "$WORK"
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# run NAME ARGS...: runs the program with OUT, ERR and STATUS set afterwards, through the
# command in the array LAUNCH when it is set (another locale, another user).
LAUNCH=()
run() {
    local name=$1
    shift
    "${LAUNCH[@]}" "$CLI" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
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

# The pages name the code page of the locale right after "<HEAD>"; the container does not.
for locale in C.UTF-8:utf-8 de_DE.ISO-8859-1:windows-1252 C:; do
    name=${locale%%:*}
    charset=${locale#*:}
    OUTDIR="$WORK/charset-$name"
    mkdir "$OUTDIR"
    LAUNCH=(env "LC_ALL=$name")
    run "charset-$name" -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
    LAUNCH=()
    expect_status "charset-$name" 1
    for page in '~tandemixtop.htm' '~tandemix1.htm' '~tandemix2.htm'; do
        after_head=$(grep -A1 -x $'<HEAD>\r' "$OUTDIR/$page" | sed -n 2p)
        if [ -n "$charset" ]; then
            expected="<META http-equiv=\"Content-Type\" content=\"text/html; charset=$charset\">"$'\r'
        else
            expected=$'<TITLE> Tandemix Ergebnisse </TITLE>\r'
        fi
        [ "$after_head" = "$expected" ] || fail "charset-$name: $page has [$after_head] after <HEAD>"
    done
    ! grep -q META "$OUTDIR/Tandemix.htm" || fail "charset-$name: the container names a code page"
done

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
expect_err_contains unwritable "Das Ausgabeverzeichnis ist kein Verzeichnis."
case $ERR in
    *$'\r'*) fail "unwritable: stderr holds a carriage return" ;;
esac

# --- Inputs that cannot be taken in whole: refused at once, the old report untouched ---

# A checksum of every file in the folder, names included.
snapshot() {
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r cksum)
}

OUTDIR="$WORK/refused"
mkdir "$OUTDIR"
run refused-first -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
expect_status refused-first 1
BEFORE=$(snapshot "$OUTDIR")

# expect_refused NAME MESSAGE ARGS...: exit 2 within a time limit, the message on stderr,
# nothing on stdout, the report in OUTDIR as it was.
expect_refused() {
    local name=$1 message=$2
    shift 2
    local launch=("${LAUNCH[@]}")
    LAUNCH=(timeout 20 "${launch[@]}")
    run "$name" -o "$OUTDIR" "$@"
    LAUNCH=("${launch[@]}")
    [ "$STATUS" -ne 124 ] || fail "$name: still running after 20 s"
    expect_status "$name" 2
    expect_out "$name" ""
    expect_err_contains "$name" "$message"
    [ "$(snapshot "$OUTDIR")" = "$BEFORE" ] || fail "$name: the report changed"
}

mkfifo "$IN/pipe"
expect_refused pipe "Datei 2 ist keine regul$(printf '\xc3\xa4')re Datei: $IN/pipe" \
    "$IN/one.txt" "$IN/pipe"
expect_refused zero "Datei 1 ist keine regul" /dev/zero "$IN/one.txt"
expect_refused urandom "Datei 2 ist keine regul" "$IN/one.txt" /dev/urandom
expect_refused proc-mem "Datei 1 kann nicht gelesen werden: /proc/self/mem" \
    /proc/self/mem "$IN/one.txt"

seq 10000 >"$IN/long.txt"
if [ -n "$FAILING_READ" ]; then
    # Under AddressSanitizer its runtime would insist on coming first.
    LAUNCH=(env "LD_PRELOAD=$FAILING_READ" "TANDEMIX_FAIL_READ_PATH=$IN/long.txt"
        ASAN_OPTIONS=verify_asan_link_order=0)
    expect_refused read-error "Datei 2 kann nicht gelesen werden: $IN/long.txt" \
        "$IN/one.txt" "$IN/long.txt"
    LAUNCH=()
else
    echo "skipped: read error midway (no failing-read library given)"
fi

# Permissions stop everybody but root, so as root these run as nobody.
AS_OTHER=()
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null; then
        AS_OTHER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown -R nobody "$OUTDIR"
    else
        AS_OTHER=(skip)
    fi
fi
if [ "${AS_OTHER[*]}" = skip ]; then
    echo "skipped: unreadable inputs (root without setpriv)"
else
    printf 'secret\n' >"$IN/secret.txt"
    chmod 000 "$IN/secret.txt"
    mkdir "$IN/closed"
    chmod 000 "$IN/closed"
    LAUNCH=("${AS_OTHER[@]}")
    expect_refused no-permission "Datei 2 kann nicht gelesen werden: $IN/secret.txt
Der Zugriff wurde verweigert." "$IN/one.txt" "$IN/secret.txt"
    expect_refused closed-folder "Verzeichnis 1 kann nicht gelesen werden: $IN/closed" \
        "$IN/closed" "$IN/left"
    LAUNCH=()
    chmod 755 "$IN/closed"
fi

# --- The output folder ---

run made-output -o "$WORK/made/deeper/out" "$IN/one.txt" "$IN/two.txt"
expect_status made-output 1
[ -f "$WORK/made/deeper/out/Tandemix.htm" ] || fail "made-output: the folder was not made"

run web-unwritable --web -o "$WORK/regular/out" http://127.0.0.1:1/a http://127.0.0.1:1/b
expect_status web-unwritable 2
expect_err_contains web-unwritable "Die Datei $WORK/regular/out/~tandemixtop.htm kann nicht ge"
expect_err_contains web-unwritable "Das Ausgabeverzeichnis ist kein Verzeichnis."
case $ERR in
    *"existiert nicht"*) fail "web-unwritable: an unusable folder read as a missing page" ;;
esac

# --- Reports are replaced all or nothing, one command at a time ---

# Lines of a pair that differs in every tenth line and ends with a mark of its own.
make_pair() {
    seq "$1" >"$2"
    seq "$1" | sed 's/5$/five/' >"$3"
    printf '%s side 1\n' "$4" >>"$2"
    printf '%s side 2\n' "$4" >>"$3"
}

parts_in() {
    find "$1" -maxdepth 1 -name '.~tandemix-*' | wc -l
}

# Entries of the folder besides the four files of a report.
strays_in() {
    find "$1" -mindepth 1 -maxdepth 1 ! -name Tandemix.htm ! -name '~tandemixtop.htm' \
        ! -name '~tandemix1.htm' ! -name '~tandemix2.htm' | wc -l
}

# Four commands into one folder at once, five times: what is left is always one command's
# report, whole.
OUTDIR="$WORK/concurrent"
mkdir "$OUTDIR"
for k in 1 2 3 4; do
    make_pair 20000 "$IN/c$k-1.txt" "$IN/c$k-2.txt" "run $k"
done
for try in 1 2 3 4 5; do
    pids=()
    for k in 1 2 3 4; do
        "$CLI" -q -o "$OUTDIR" "$IN/c$k-1.txt" "$IN/c$k-2.txt" 2>"$WORK/concurrent-$k.err" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid"
        status=$?
        [ "$status" -eq 1 ] || fail "concurrent try $try: a command exited with $status"
    done
    k=$(grep -o 'c[1-4]-1\.txt' "$OUTDIR/~tandemixtop.htm" | head -n 1 | cut -c 2)
    grep -qF "c$k-2.txt" "$OUTDIR/~tandemixtop.htm" &&
        grep -qF "run $k side 1" "$OUTDIR/~tandemix1.htm" &&
        grep -qF "run $k side 2" "$OUTDIR/~tandemix2.htm" ||
        fail "concurrent try $try: the pages are not one command's report"
    [ "$(parts_in "$OUTDIR")" -eq 0 ] || fail "concurrent try $try: temporary files left"
done

# A killed command leaves temporary files; the next command into the folder removes them.
OUTDIR="$WORK/killed"
mkdir "$OUTDIR"
make_pair 1000000 "$IN/huge-1.txt" "$IN/huge-2.txt" huge
"$CLI" -q -o "$OUTDIR" "$IN/huge-1.txt" "$IN/huge-2.txt" 2>/dev/null &
pid=$!
for _ in $(seq 3000); do
    [ "$(strays_in "$OUTDIR")" -eq 0 ] || break
    sleep 0.01
done
kill -STOP "$pid" 2>/dev/null
seen=$(strays_in "$OUTDIR")
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ "$seen" -eq 0 ]; then
    echo "skipped: killed command (it ended before its temporary files were seen)"
else
    run after-kill -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
    expect_status after-kill 1
    [ "$(strays_in "$OUTDIR")" -eq 0 ] ||
        fail "after-kill: files of the killed command left: $(ls -A "$OUTDIR")"
fi
make_pair 100000 "$IN/big-1.txt" "$IN/big-2.txt" big

# A write that fails midway (here a file size limit) leaves the old report whole.
OUTDIR="$WORK/limited"
mkdir "$OUTDIR"
run limited-first -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
BEFORE=$(snapshot "$OUTDIR")
LAUNCH=(bash -c 'ulimit -f 512; trap "" XFSZ; exec "$@"' limited)
run limited -o "$OUTDIR" "$IN/big-1.txt" "$IN/big-2.txt"
LAUNCH=()
expect_status limited 2
expect_err_contains limited "kann nicht ge"
[ "$(snapshot "$OUTDIR")" = "$BEFORE" ] || fail "limited: the old report changed"
[ "$(parts_in "$OUTDIR")" -eq 0 ] || fail "limited: temporary files left"

# A full disk: the old report stays whole, and the message says the disk is full, also
# when fetching pages into the full folder.
OUTDIR="$WORK/full"
mkdir "$OUTDIR"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=2m tmpfs "$OUTDIR" 2>/dev/null; then
    MOUNTED=$OUTDIR
    run full-first -o "$OUTDIR" "$IN/one.txt" "$IN/two.txt"
    expect_status full-first 1
    BEFORE=$(snapshot "$OUTDIR")
    run full -o "$OUTDIR" "$IN/big-1.txt" "$IN/big-2.txt"
    expect_status full 2
    expect_err_contains full "Der Datentr$(printf '\xc3\xa4')ger ist voll."
    [ "$(snapshot "$OUTDIR")" = "$BEFORE" ] || fail "full: the old report changed"
    [ "$(parts_in "$OUTDIR")" -eq 0 ] || fail "full: temporary files left"
    dd if=/dev/zero of="$OUTDIR/filler" bs=64k 2>/dev/null
    run web-full --web -o "$OUTDIR" http://127.0.0.1:1/a http://127.0.0.1:1/b
    expect_status web-full 2
    expect_err_contains web-full "Der Datentr$(printf '\xc3\xa4')ger ist voll."
    case $ERR in
        *"existiert nicht"*) fail "web-full: a full folder read as a missing page" ;;
    esac
    umount "$OUTDIR" && MOUNTED=""
else
    echo "skipped: full disk (no tmpfs can be mounted here)"
fi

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
