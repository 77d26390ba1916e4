# Helpers of the end-to-end walks: a private X server with a window manager, the program started
# from a copy of the demo installation, windows found by their geometry, clicks and keys through
# xdotool, database checks through the sqlcipher shell, and a screenshot at every step.
#
# Every wait polls with a time limit; nothing waits a fixed time for the program to be ready.

set -u

E2E_FAILS=0
E2E_SHOT=0
APP_PID=""
XVFB_PID=""
WM_PID=""

log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }

fail()
{
    log "FAIL: $*"
    E2E_FAILS=$((E2E_FAILS + 1))
    shot "failure"
}

# Ends the walk at once: later steps would only pile up follow-on failures.
die()
{
    fail "$*"
    exit 1
}

check() # description command...
{
    local what=$1
    shift
    if "$@"; then
        log "ok: $what"
    else
        fail "$what"
        return 1
    fi
}

# The walk's X server on a display number of its own, and openbox on it.
start_display()
{
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number=""
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    [ -n "$number" ] || die "Xvfb gave no display number"
    export DISPLAY=":$number"
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    wait_until 20 "the window manager" wm_running || die "openbox did not start"
    log "display $DISPLAY with openbox"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

stop_display()
{
    stop_program
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    WM_PID=""
    XVFB_PID=""
}

# wait_until seconds description command...: polls every 0.1 s.
wait_until()
{
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    while ! "$@"; do
        if [ "$SECONDS" -ge "$end" ]; then
            log "gave up waiting for $what after ${limit}s"
            return 1
        fi
        sleep 0.1
    done
    return 0
}

shot()
{
    E2E_SHOT=$((E2E_SHOT + 1))
    local name
    name=$(printf '%s/%s-%02d-%s.png' "$SHOTS" "$WALK" "$E2E_SHOT" "$1")
    import -window root "$name" 2>/dev/null || log "no screenshot $name"
}

# ---------------------------------------------------------------------------------------------
# The installation and the program

# A fresh copy of the demo installation, the executable included: the program folder is the
# executable's folder.
make_installation()
{
    INST=$(mktemp -d "${TMPDIR:-/tmp}/tarvessa-e2e.XXXXXX")
    cp -a "$DEMO/." "$INST/"
    rm -f "$INST/.installation-stamp"
    LEARNER_KEY=$(ini_value Databases Learner)
    WORDBOOK_KEY=$(ini_value Databases WordBook)
    KEY_ROUNDS=$(ini_value Databases KdfIter)
}

ini_value() # section key
{
    awk -F= -v s="[$1]" -v k="$2" '
        /^\[/ { in_section = ($0 == s) }
        in_section && $1 == k { sub(/^[^=]*=/, ""); print; exit }' "$INST/installation.ini"
}

start_program()
{
    (cd "$INST" && exec ./tarvessa >>"$SHOTS/$WALK-program.log" 2>&1) &
    APP_PID=$!
    log "program started (pid $APP_PID)"
}

# Where a program that does not answer is: the stacks of its threads, in the walk's log.
show_stacks()
{
    program_running || { log "the program has ended"; return 0; }
    command -v gdb >/dev/null || return 0
    local pid
    for pid in "$APP_PID" $(pgrep -P "$APP_PID"); do
        log "stacks of the threads of $(ps -o pid=,comm= -p "$pid"):"
        timeout 60 gdb -q -batch -p "$pid" -ex "thread apply all bt 30" 2>&1 | grep -E '^(Thread|#)' | head -400
    done
}

program_running() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }
program_ended() { ! program_running; }

stop_program()
{
    if program_running; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    APP_PID=""
}

# Waits for the program to end by itself; its exit status goes into APP_STATUS.
wait_program_end() # seconds
{
    APP_STATUS=""
    if wait_until "$1" "the program to end" program_ended; then
        wait "$APP_PID" 2>/dev/null
        APP_STATUS=$?
        APP_PID=""
        return 0
    fi
    return 1
}

# ---------------------------------------------------------------------------------------------
# Windows

# The program's visible top-level windows, one id a line.
visible_windows() { xdotool search --onlyvisible --class '^tarvessa$' 2>/dev/null | sort -n; }

# Sets WX WY WW WH to a window's place and size; fails for a window that went away meanwhile.
geometry()
{
    local X="" Y="" WIDTH="" HEIGHT="" SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    [ -n "$X" ] && [ -n "$Y" ] && [ -n "$WIDTH" ] && [ -n "$HEIGHT" ] || return 1
    WX=$X
    WY=$Y
    WW=$WIDTH
    WH=$HEIGHT
}

# The visible window of the given size, if there is one.
window_of_size() # width height
{
    local w
    for w in $(visible_windows); do
        geometry "$w" || continue
        if [ "$WW" = "$1" ] && [ "$WH" = "$2" ]; then
            echo "$w"
            return 0
        fi
    done
    return 1
}

# Waits for a visible window of the given size and puts it into FOUND.
wait_window_of_size() # seconds width height description
{
    FOUND=""
    local end=$((SECONDS + $1))
    while [ "$SECONDS" -lt "$end" ]; do
        FOUND=$(window_of_size "$2" "$3") && return 0
        program_running || { log "the program ended while waiting for $4"; return 1; }
        sleep 0.1
    done
    log "no $4 (${2}x$3) after $1 s"
    return 1
}

is_visible() { visible_windows | grep -qx "$1"; }
is_hidden() { ! is_visible "$1"; }

# The largest visible window other than the ones listed goes into FOUND (tip balloons and tool
# tips are windows too, but small ones).
other_window()
{
    local w best="" area=0
    for w in $(visible_windows); do
        case " $* " in *" $w "*) continue ;; esac
        geometry "$w" || continue
        if [ $((WW * WH)) -gt "$area" ] && [ $((WW * WH)) -ge "${OTHER_MIN_AREA:-1}" ]; then
            area=$((WW * WH))
            best=$w
        fi
    done
    [ -n "$best" ] || return 1
    FOUND=$best
}

wait_other_window() # seconds description known-window-ids...
{
    local limit=$1 what=$2
    shift 2
    FOUND=""
    wait_until "$limit" "$what" other_window "$@"
}

# Clicks at a point given relative to a window's client area.
click_in() # window x y
{
    geometry "$1" || return 1
    # (no --sync: it waits for a motion that never comes when the pointer is there already)
    xdotool mousemove $((WX + $2)) $((WY + $3)) sleep 0.05 click 1
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus "$1" >/dev/null 2>&1; }

type_text() { xdotool type --delay 25 -- "$1"; }
press() { xdotool key --delay 40 "$@"; }

# Window sizes in twips become pixels as the program rounds them (15 twips a pixel).
px() { echo $((($1 + 7) / 15)); }

# ---------------------------------------------------------------------------------------------
# Databases

learner_sql() { sqlcipher -cmd "PRAGMA key='$LEARNER_KEY'" -cmd "PRAGMA kdf_iter=$KEY_ROUNDS" "$INST/Memory/Course.dat" "$1" 2>&1; }
wordbook_sql() { sqlcipher -cmd "PRAGMA key='$WORDBOOK_KEY'" -cmd "PRAGMA kdf_iter=$KEY_ROUNDS" "$INST/Memory/NewWord.dat" "$1" 2>&1; }

sql_is() # expected function sql
{
    local got
    got=$("$2" "$3")
    [ "$got" = "$1" ] || { log "  $3 -> '$got', expected '$1'"; return 1; }
}

sql_nonempty() { [ -n "$("$1" "$2")" ]; }
