#!/usr/bin/env bash
# The learner's walk through the built program, under a private X server with openbox, with real
# mouse and key input from xdotool, on a copy of the demo installation.
#
#   walk.sh <demo folder> <source folder> <screenshot folder> [walk...]
#
# Walks: main (the whole road, then a second start), damaged (a damaged learner database, then a
# damaged word book), nocontent (a missing content database), nodictionary (a damaged dictionary),
# foreign (a learning-record file of another learner), ended (the session ends under a learner in
# the middle of a lesson), dictionary (the docked dictionary's entry and its way back from every
# window that docks it), question (Alt+F4 on the main window while its close question is up),
# readonly (a study in a read-only learner folder), bigfile (learning-record files that are
# empty, one line, 200 MB of junk and 200 MB of valid lines).
# Without a walk named, all of them run. Exit status 0 on success, 77 when the tools are missing.
set -u
DEMO=$(cd "$1" && pwd)
SOURCE=$2
mkdir -p "$3"
SHOTS=$(cd "$3" && pwd)
shift 3
WALKS=${*:-main damaged nocontent nodictionary foreign ended dictionary question readonly bigfile}

for tool in Xvfb xdotool openbox import sqlcipher xprop chattr; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: the end-to-end walk needs $tool (see scripts/packages.txt)"
        exit 77
    fi
done
[ -x "$DEMO/tarvessa" ] || { echo "no program at $DEMO/tarvessa"; exit 1; }

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
mkdir -p "$SHOTS"
for WALK in $WALKS; do rm -f "$SHOTS/$WALK"-*.png "$SHOTS/$WALK-program.log"; done

export TARVESSA_AUDIO_SINK=fake
unset QT_QPA_PLATFORM
export LANG=C.UTF-8
E2E_SKIPS=""

cleanup()
{
    stop_display
    [ -n "${INST:-}" ] && [ -d "$INST" ] && chattr -i "$INST/Memory" 2>/dev/null
    [ -n "${INST:-}" ] && [ -d "$INST" ] && rm -rf "$INST"
}
trap cleanup EXIT

# ---------------------------------------------------------------------------------------------
# Places of the controls, in pixels from the client area of their window.

# The log-on window (460 x 300).
LOGON_W=460 LOGON_H=300
LOGON_NAME_X=304 LOGON_NAME_Y=53
LOGON_PASS_X=304 LOGON_PASS_Y=89
LOGON_GO_X=202 LOGON_GO_Y=202
LOGON_IMPORT_X=358 LOGON_IMPORT_Y=242

# The main study window: the command bar holds two rows of nine buttons, 1000 twips apart.
bar_x() { echo $(($(px $((120 + $1 * 1000))) + $(px 960) / 2)); }
BAR_UPPER_Y=$(($(px 720) + $(px 60) + $(px 375) / 2))
BAR_LOWER_Y=$(($(px 720) + $(px 450) + $(px 375) / 2))
BOOK_X=$(($(px 120) + $(px 3000) / 2)) BOOK_Y=$(($(px 300) + $(px 60) + $(px 330) / 2))
LESSON_X=$(($(px 3240) + $(px 6830) / 2)) LESSON_Y=$BOOK_Y
READ_TIMES_X=48 READ_TIMES_Y=309

# Buttons of the command bar: row, index, window opened.
SOUND="upper 0 frmSound"
CHOOSE="upper 1 frmChoose"
CONVERSE="upper 2 frmConverse"
SEARCH="upper 3 frmSearch"
KNOWLEDGE="upper 4 frmGame"
PREFECT="upper 5 frmPrefect"
NEWWORD="upper 7 frmNewWord"
SKIN="upper 8 frmSkin"
START="lower 0"
NEXT="lower 2"
REVIEW="lower 5 frmReview"
DICTIONARY="lower 7"

click_bar() # window row index
{
    local y=$BAR_UPPER_Y
    [ "$2" = lower ] && y=$BAR_LOWER_Y
    click_in "$1" "$(bar_x "$3")" "$y"
}

registered() { cat "$SOURCE"/src/app/*.cpp | grep -q "registerForm(QStringLiteral(\"$1\")"; }

# ---------------------------------------------------------------------------------------------
# Steps

module_loaded() { grep -q '/tarvessa-lessons\.so$' "/proc/$APP_PID/maps"; }

# Waits for the log-on window; LOGON is its id.
wait_logon()
{
    if ! wait_window_of_size 30 $LOGON_W $LOGON_H "log-on window"; then
        show_stacks
        return 1
    fi
    LOGON=$FOUND
    activate "$LOGON"
}

# Logs on as name with password; MAIN is the main window's id.
log_on() # name password
{
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text "$1"
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    press ctrl+a BackSpace
    type_text "$2"
    shot "logon-filled"
    click_in "$LOGON" $LOGON_GO_X $LOGON_GO_Y
    wait_until 20 "the log-on window to close" is_hidden "$LOGON" || return 1
    wait_other_window 20 "the main study window" || return 1
    MAIN=$FOUND
    geometry "$MAIN" || { fail "the main study window went away"; return 1; }
    MAIN_W=$WW
    log "main window $MAIN ${WW}x$WH at $WX,$WY"
    # Only the main window is up.
    wait_until 10 "the main window alone" main_alone
}

main_only() { [ "$(visible_windows)" = "$MAIN" ]; }

# Only the main window is up, tip balloons and tool tips aside.
main_alone() { ! OTHER_MIN_AREA=40000 other_window "$MAIN"; }

# Picks the first item of a combo box of the main window.
pick_first() # x y
{
    click_in "$MAIN" "$1" "$2"
    wait_other_window 5 "the list of the combo box" "$MAIN" || return 1
    press Home Return
    wait_until 5 "the list to close" main_alone
}

# Opens a window from the command bar; CHILD is its id. With a letter given, the window is opened
# by Alt and that letter instead of the mouse. A window that has not been built is skipped (status 2).
open_child() # row index form [letter]
{
    local row=$1 index=$2 form=$3 letter=${4:-}
    CHILD=""
    if ! registered "$form"; then
        log "SKIPPED: $form has not been built: its command-bar button opens nothing"
        E2E_SKIPS="$E2E_SKIPS $form"
        return 2
    fi
    activate "$MAIN"
    if [ -n "$letter" ]; then
        alt_key "$letter"
    else
        click_bar "$MAIN" "$row" "$index"
    fi
    if ! wait_until 10 "the main window to hand over to $form" is_hidden "$MAIN" \
        || ! OTHER_MIN_AREA=40000 wait_other_window 10 "$form" "$MAIN"; then
        fail "$form did not open from the command bar"
        return 1
    fi
    CHILD=$FOUND
    geometry "$CHILD" || { fail "$form went away as it opened"; return 1; }
    log "$form open: ${WW}x$WH"
    sleep 0.3 # the skin is painted after the window is mapped
}

# Closes the window opened last with Alt+F4: the main window comes back alone.
close_child() # form
{
    activate "$CHILD"
    press alt+F4
    if ! wait_until 10 "$1 to close" is_hidden "$CHILD" || ! wait_until 10 "the main window back" is_visible "$MAIN"; then
        fail "$1 did not close and give the screen back to the main window"
        return 1
    fi
    wait_until 5 "the main window alone" main_alone || fail "a window stayed up after $1 closed"
}

# Opens a window from the command bar, looks at it and closes it again.
child_walk() # row index form [letter]
{
    local status=0
    open_child "$@" || status=$?
    [ "$status" = 2 ] && return 0
    [ "$status" = 0 ] || return 1
    shot "$3"
    if [ -n "${BODY_POINT[$3]:-}" ]; then
        # shellcheck disable=SC2086
        check "$3 drags by an empty point of its body" drag_by "$CHILD" ${BODY_POINT[$3]}
        shot "$3-dragged"
    fi
    close_child "$3" || return 1
    log "ok: $3 opened and closed"
}

# Windows checked to drag by an empty point of their body: that point, in pixels from the
# window's top-left corner (below the caption bar, clear of every control).
declare -A BODY_POINT=([frmChoose]="4 24" [frmConverse]="4 24")

# Presses the left button at a point of the window, moves the mouse by 80 x 60 and lets go:
# the window follows the mouse.
drag_by() # window x y
{
    geometry "$1" || return 1
    local to_x=$((WX + 80)) to_y=$((WY + 60))
    xdotool mousemove $((WX + $2)) $((WY + $3)) sleep 0.1 mousedown 1 sleep 0.1 \
        mousemove_relative -- 40 30 sleep 0.1 mousemove_relative -- 40 30 sleep 0.1 mouseup 1
    wait_until 5 "the window at $to_x,$to_y" placed_at "$1" "$to_x" "$to_y"
}

placed_at() { geometry "$1" && [ "$WX" = "$2" ] && [ "$WY" = "$3" ]; }

# Alt held down while a letter is pressed, as fingers do it (a chord sent within microseconds
# reaches the program before the X server has told it that Alt is down).
alt_key()
{
    xdotool keydown alt sleep 0.1 key "$1" sleep 0.1 keyup alt
}

# Answers the main window's close question with its default button and waits for the end.
close_program()
{
    # A tip balloon may lie over the caption buttons for its 10 seconds.
    wait_until 15 "the tip balloons to fade" main_only || fail "a window stays over the main window"
    activate "$MAIN"
    click_in "$MAIN" $((MAIN_W - 20)) 10
    if ! wait_other_window 10 "the close question" "$MAIN"; then
        fail "no close question"
        return 1
    fi
    local question=$FOUND
    sleep 0.3
    shot "close-question"
    activate "$question"
    press Return
    if ! wait_program_end 20; then
        fail "the program did not end after the close question"
        return 1
    fi
    if ! check "the program ended cleanly (status $APP_STATUS)" [ "$APP_STATUS" = 0 ]; then
        log "the end of the program's output:"
        grep -v -e '^$' -e 'XDG_RUNTIME_DIR' -e 'GStreamer-Audio-CRITICAL' "$SHOTS/$WALK-program.log" | tail -n 60
    fi
}

# Types the sentence the learner heard; the main window has the input box focused after Start.
dictate() # text
{
    activate "$MAIN"
    type_text "$1"
    press Return
}

# Steps with Next until the lesson is over (the given check holds), at most 40 sentences.
next_until() # description check...
{
    local what=$1 n
    shift
    for n in $(seq 1 40); do
        "$@" && return 0
        log "  Next ($n)"
        click_bar "$MAIN" $NEXT
        sleep 0.15
    done
    wait_until 3 "$what" "$@"
}

count_rows() { learner_sql "select count(*) from RecStudy where UserName='Tester'"; }
review_num() { learner_sql "select ReviewNum from RecStudy where UserName='Tester' and BookID=1 and LessonID=1"; }
study_row() { [ "$(count_rows)" = 1 ]; }
reviewed_once() { [ "$(review_num)" = 1 ]; }

# Minutes from now to the review date of book 1 lesson 1 (the program writes local time).
minutes_to_review()
{
    learner_sql "select cast(round((julianday(ReviewDate) - julianday('now','localtime')) * 1440) as integer)
                 from RecStudy where UserName='Tester' and BookID=1 and LessonID=1"
}

# ---------------------------------------------------------------------------------------------
# The main walk

walk_main()
{
    make_installation
    start_program
    wait_logon || die "no log-on window"
    sleep 0.3
    shot "logon"
    # The lesson windows' module comes in while the learner types the name.
    check "the lesson module is loaded once the log-on window is up" \
        wait_until 10 "the lesson module" module_loaded

    # A new learner with a password, smart review (the mode checked at first start).
    log_on Tester "pw-Tester1" || die "log-on as a new learner failed"
    sleep 0.5
    shot "main-window"
    check "the learner Tester exists with a hashed password" \
        sql_is "1" learner_sql "select count(*) from RecUser where UserName='Tester' and UserPass like 'pbkdf2%'"
    check "smart review chosen" sql_is "1" learner_sql "select chkStudyPlan from RecUser where UserName='Tester'"

    # Read once: the learner's option, kept over the next start.
    click_in "$MAIN" $READ_TIMES_X $READ_TIMES_Y
    wait_other_window 5 "the read-times list" "$MAIN" && press Home Return
    wait_until 5 "the list to close" main_alone

    # Book 1, lesson 1, Start.
    pick_first $BOOK_X $BOOK_Y || die "no book list"
    pick_first $LESSON_X $LESSON_Y || die "no lesson list"
    shot "lesson-chosen"
    click_bar "$MAIN" $START
    sleep 2.5 # the first reading; the input box takes the typing from Start on
    shot "sentence-1"

    # The sentence typed with two errors: "stap" and "bas".
    dictate "Excuse me, is this the stap for the number 12 bas?"
    check "the two missed words are in the word book" wait_until 10 "the word book" sql_is \
        "bus|1|1|1
stop|1|1|1" wordbook_sql "select NewWord, Book, Lesson, Number from OurWord where User='Tester' order by NewWord"
    sleep 0.5
    shot "dictation-errors-marked"

    # The sentence editor works on the sentence at hand.
    child_walk $PREFECT

    # Finish the lesson: its review comes 20 minutes later.
    next_until "the lesson in the review schedule" study_row || fail "the finished lesson did not enter the review schedule"
    sleep 0.5
    shot "lesson-finished"
    local minutes
    minutes=$(minutes_to_review)
    check "the review is due 20 minutes later (in $minutes)" [ "$minutes" = 20 ]
    check "the review starts at number 0" [ "$(review_num)" = 0 ]

    # Every window of the command bar opens and closes again.
    local button
    for button in SOUND CHOOSE CONVERSE SEARCH KNOWLEDGE NEWWORD SKIN; do
        # shellcheck disable=SC2086
        child_walk ${!button}
    done

    # The keyboard: Alt+K opens the video lessons, Alt+W the word book.
    child_walk $KNOWLEDGE k
    child_walk $NEWWORD w

    # The about panel opens and closes with Esc; it is a panel of the main window.
    click_bar "$MAIN" upper 6
    sleep 0.5
    shot "about"
    press Escape

    close_program
    check "the read-times option was saved" sql_is 1 learner_sql "select cmbReadTimes from RecUser where UserName='Tester'"

    # Twenty-one minutes later (the review date is moved back): the review is due.
    learner_sql "update RecStudy set ReviewDate = datetime(ReviewDate, '-21 minutes') where UserName='Tester'" >/dev/null

    start_program
    wait_logon || die "no log-on window at the second start"
    sleep 0.3
    shot "second-start-logon"
    # The wrong password is refused with a message.
    log_on_expect_refusal Tester "wrong" || fail "a wrong password was not refused"
    log_on Tester "pw-Tester1" || die "log-on at the second start failed"
    sleep 0.5
    shot "second-start-main"

    # The review button lights up within the first check of the schedule (3 s after load).
    open_review_list || die "the review list did not open"
    shot "review-list"
    local list=$FOUND
    # The due lesson is the first row under the heading: Down, Enter starts it.
    click_in "$list" 300 $((26 + 22 + 8))
    press Down Return
    wait_until 10 "the review list to close" is_hidden "$list" || fail "the review did not start from the list"
    wait_until 10 "the main window back" is_visible "$MAIN"
    click_bar "$MAIN" $START
    sleep 1
    shot "review-started"
    next_until "the review finished" reviewed_once || fail "the finished review did not move along the schedule"
    sleep 0.3
    shot "review-finished"

    close_program
    check "the read-times option was restored and kept" sql_is 1 learner_sql "select cmbReadTimes from RecUser where UserName='Tester'"
    check "the word book kept its words" sql_is 2 wordbook_sql "select count(*) from OurWord where User='Tester'"
    check "the learner logged on twice" sql_is 2 learner_sql "select LogOnNum from RecUser where UserName='Tester'"
}

# A wrong password: the message box tells, the learner answers it, the log-on window stays.
log_on_expect_refusal() # name password
{
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text "$1"
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    press ctrl+a BackSpace
    type_text "$2"
    click_in "$LOGON" $LOGON_GO_X $LOGON_GO_Y
    wait_other_window 10 "the wrong-password message" "$LOGON" || return 1
    local box=$FOUND
    sleep 0.3
    shot "wrong-password"
    activate "$box"
    press Return
    wait_until 10 "the message to close" is_hidden "$box" || return 1
    is_visible "$LOGON"
}

open_review_list()
{
    local n
    for n in $(seq 1 30); do
        activate "$MAIN"
        click_bar "$MAIN" $REVIEW
        if wait_until 1 "the review list" is_hidden "$MAIN"; then
            OTHER_MIN_AREA=40000 wait_other_window 10 "the review list" "$MAIN"
            sleep 0.3
            return $?
        fi
    done
    return 1
}

# ---------------------------------------------------------------------------------------------
# The docked dictionary: every line of an entry can be read, and every window that docks it gives
# it back to the main window's bottom-right corner.

# The panel's size, and the colour of the line around it.
DICT_W=264 DICT_H=172
DICT_EDGE="#786E50"
# The status line under a child window's client area.
STATUS_H=$(px 360)

# The colours of a rectangle of the screen as it is now, each once.
screen_colours() # x y width height
{
    import -window root -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- 2>/dev/null \
        | awk 'NR > 1 { print $3 }' | sort -u
}

# Whether the dictionary is seen with its bottom-right corner on the window's: the line around the
# panel runs along the whole top and left edges of a panel-sized rectangle in that corner.
dictionary_in_corner() # window
{
    geometry "$1" || return 1
    local x=$((WX + WW - DICT_W)) y=$((WY + WH - DICT_H))
    [ "$(screen_colours $x $y $DICT_W 1)" = "$DICT_EDGE" ] && [ "$(screen_colours $x $y 1 $DICT_H)" = "$DICT_EDGE" ]
}

# Whether no part of the line around the panel is seen in the window's bottom-right corner.
no_dictionary_in_corner() # window
{
    geometry "$1" || return 1
    ! screen_colours $((WX + WW - DICT_W)) $((WY + WH - DICT_H)) $DICT_W $DICT_H | grep -qx "$DICT_EDGE"
}

# A screenshot of the panel alone, beside the step's screenshot of the whole screen; PANEL is its file.
shot_dictionary() # name x y (the panel's top-left corner on the screen)
{
    shot "$1"
    local last
    last=$(printf '%s/%s-%02d-%s.png' "$SHOTS" "$WALK" "$E2E_SHOT" "$1")
    PANEL=${last%.png}-panel.png
    convert "$last" -crop "${DICT_W}x${DICT_H}+${2}+${3}" +repage "$PANEL" 2>/dev/null
}

# Types a word into the word box of the dictionary whose top-left corner is at x y on the screen.
look_up() # x y word
{
    xdotool mousemove $(($1 + 40)) $(($2 + 20)) sleep 0.05 click 1
    press ctrl+a BackSpace
    type_text "$3"
    sleep 0.5
}

# Turns the mouse wheel over the meaning of the dictionary at x y, down (5) or up (4).
wheel_meaning() # x y button
{
    xdotool mousemove $(($1 + DICT_W / 2)) $(($2 + DICT_H - 40)) sleep 0.05 click --repeat 10 --delay 30 "$3"
    sleep 0.3
}

# Whether the meaning (the panel below its word box and phonetic) differs between two panel pictures.
meaning_moved() # picture picture
{
    [ "$(compare -metric AE -extract $((DICT_W - 16))x$((DICT_H - 72))+8+64 "$1" "$2" null: 2>&1)" != 0 ]
}

# Opens a window that docks the dictionary, maximised or not, and closes it: the main window has
# the dictionary back in its bottom-right corner, shown or hidden as DICT_SHOWN (yes or no) says
# it was there before.
hand_back_walk() # row index form [maximised]
{
    local status=0
    open_child "$1" "$2" "$3" || status=$?
    [ "$status" = 2 ] && return 0
    [ "$status" = 0 ] || return 1
    if [ "${4:-}" = maximised ]; then
        geometry "$CHILD" || return 1
        click_in "$CHILD" $((WW - 39)) 10
        wait_until 10 "$3 maximised" child_covers_screen || fail "$3 did not maximise"
        sleep 0.3
    fi
    shot "$3${4:+-$4}"
    close_child "$3" || return 1
    if [ "$DICT_SHOWN" = yes ]; then
        check "$3${4:+ ($4)} gave the dictionary back to the main window's bottom-right corner" \
            wait_until 5 "the dictionary in the corner" dictionary_in_corner "$MAIN"
    else
        sleep 0.5
        check "$3${4:+ ($4)} gave the dictionary back hidden, as it was" no_dictionary_in_corner "$MAIN"
    fi
    shot "back-from-$3${4:+-$4}"
}

child_covers_screen() { geometry "$CHILD" && [ "$WW" = 1280 ] && [ "$WH" = 1024 ]; }

walk_dictionary()
{
    make_installation
    # A word in Tester's word book, so that "单词W" opens.
    wordbook_sql "insert into OurWord (User, NewWord, NewBool, Times, RightTimes, ErrTimes, Book, Lesson, Number)
                  values ('Tester', 'stop', 1, 0, 0, 1, 1, 1, 1)" >/dev/null
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on as a new learner failed"
    # A lesson at hand, for the windows that work on one.
    pick_first $BOOK_X $BOOK_Y || die "no book list"
    pick_first $LESSON_X $LESSON_Y || die "no lesson list"
    DICT_SHOWN=yes
    check "the dictionary starts in the main window's bottom-right corner" \
        wait_until 10 "the dictionary in the corner" dictionary_in_corner "$MAIN"
    geometry "$MAIN" || die "the main window went away"
    local x=$((WX + WW - DICT_W)) y=$((WY + WH - DICT_H))

    # An entry longer than the panel: its last line is brought into view with the wheel.
    look_up $x $y "I'm"
    shot_dictionary "dictionary-im" $x $y
    local before=$PANEL
    wheel_meaning $x $y 5
    shot_dictionary "dictionary-im-scrolled" $x $y
    check "the wheel scrolls the meaning of \"I'm\" on to its last line" meaning_moved "$before" "$PANEL"
    wheel_meaning $x $y 4

    # In the search window.
    local status=0
    open_child $SEARCH || status=$?
    if [ "$status" = 0 ]; then
        geometry "$CHILD"
        local sx=$((WX + WW - DICT_W)) sy=$((WY + WH - DICT_H - STATUS_H))
        look_up $sx $sy "good"
        shot_dictionary "search-good" $sx $sy
        before=$PANEL
        wheel_meaning $sx $sy 5
        shot_dictionary "search-good-scrolled" $sx $sy
        check "the wheel scrolls the meaning of \"good\" on to its last line in the search window" \
            meaning_moved "$before" "$PANEL"
        close_child frmSearch
    fi

    # Every window that docks it gives it back; the dictation restored and maximised.
    hand_back_walk $CONVERSE
    hand_back_walk $CONVERSE maximised
    # The dictionary button hides it and shows it again, in the corner.
    activate "$MAIN"
    click_bar "$MAIN" $DICTIONARY
    check "\"词典I\" hides the dictionary" wait_until 5 "the dictionary hidden" no_dictionary_in_corner "$MAIN"
    shot "dictionary-hidden"
    DICT_SHOWN=no
    hand_back_walk $SOUND
    DICT_SHOWN=yes
    click_bar "$MAIN" $DICTIONARY
    check "\"词典I\" shows the dictionary again in the corner" \
        wait_until 5 "the dictionary in the corner" dictionary_in_corner "$MAIN"
    hand_back_walk $SEARCH maximised
    hand_back_walk $NEWWORD

    close_program
}

# ---------------------------------------------------------------------------------------------
# Bad input: the program keeps going, shows what it has to show, and loses nothing.

LOGON_CLOSE_X=446 LOGON_CLOSE_Y=11
LOGON_EXPORT_X=202 LOGON_EXPORT_Y=242

fingerprint() { (cd "$INST" && md5sum "$@" 2>/dev/null); }

# Closes the log-on window with its close button: the program ends.
close_logon()
{
    activate "$LOGON"
    click_in "$LOGON" $LOGON_CLOSE_X $LOGON_CLOSE_Y
    if ! wait_program_end 20; then
        fail "the program did not end when the log-on window closed"
        return 1
    fi
    if ! check "the program ended cleanly (status $APP_STATUS)" [ "$APP_STATUS" = 0 ]; then
        log "the end of the program's output:"
        grep -v -e '^$' -e 'XDG_RUNTIME_DIR' -e 'GStreamer-Audio-CRITICAL' "$SHOTS/$WALK-program.log" | tail -n 60
    fi
}

# The program's own message that comes up by itself over a window (the log-on window, the main
# window), looked at and answered with Enter.
message_by_itself() # window what
{
    wait_other_window 10 "the message: $2" "$1" || return 1
    local box=$FOUND
    sleep 0.3
    shot "message"
    activate "$box"
    press Return
    wait_until 10 "the message to close" is_hidden "$box"
}

# A log-on that cannot work: a message says why, no main window comes up, the log-on window stays
# and the program runs.
log_on_refused() # name password
{
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text "$1"
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    press ctrl+a BackSpace
    type_text "$2"
    click_in "$LOGON" $LOGON_GO_X $LOGON_GO_Y
    # The message box is answered; no main study window may open.
    local end=$((SECONDS + 4)) answered=0
    while [ "$SECONDS" -lt "$end" ]; do
        # (A window that goes away before its size is read is no window to answer.)
        if other_window "$LOGON" && geometry "$FOUND"; then
            if [ "$WW" -ge 700 ]; then
                fail "the main study window opened without its databases"
                return 1
            fi
            shot "logon-message"
            activate "$FOUND"
            press Return
            answered=$((answered + 1))
        fi
        sleep 0.2
    done
    shot "logon-refused"
    [ "$answered" -gt 0 ] || log "no message said why the log-on went nowhere"
    [ "$answered" -gt 0 ] && program_running && is_visible "$LOGON"
}

# Starts the program on the installation with one file spoilt, expects the message over the log-on
# window and a refused log-on, closes the log-on window and finds every file as it was.
walk_unopened() # file how
{
    local files="Memory/Course.dat Memory/NewWord.dat data/tarvessa.ecp data/ResourceAl.dat"
    local before
    # shellcheck disable=SC2086
    before=$(fingerprint $files)
    start_program
    wait_logon || die "no log-on window with $1 $2"
    check "a message names $1 ($2) when the log-on window comes up" message_by_itself "$LOGON" "$1 $2"
    sleep 0.3
    shot "logon"
    check "a log-on with $1 $2 goes nowhere" log_on_refused Tester "pw-Tester1"
    close_logon
    # shellcheck disable=SC2086
    check "every database file is as it was" [ "$(fingerprint $files)" = "$before" ]
    [ "$2" = missing ] && check "no file was made in place of $1" [ ! -e "$INST/$1" ]
    return 0
}

walk_damaged()
{
    make_installation
    # The learner database's first pages are overwritten: the file no longer opens.
    dd if=/dev/urandom of="$INST/Memory/Course.dat" bs=1024 count=4 conv=notrunc status=none
    walk_unopened Memory/Course.dat damaged
    # The word book replaced by random bytes of its size.
    rm -rf "$INST"
    make_installation
    head -c "$(stat -c %s "$INST/Memory/NewWord.dat")" /dev/urandom >"$INST/Memory/NewWord.dat"
    walk_unopened Memory/NewWord.dat damaged
}

walk_nocontent()
{
    make_installation
    rm "$INST/data/tarvessa.ecp"
    walk_unopened data/tarvessa.ecp missing
}

# A dictionary that does not open: the log-on works, and the main window says which file the
# dictionary could not open; the file stays as it was.
walk_nodictionary()
{
    make_installation
    head -c "$(stat -c %s "$INST/data/ResourceAl.dat")" /dev/urandom >"$INST/data/ResourceAl.dat"
    local before
    before=$(fingerprint data/ResourceAl.dat)
    start_program
    wait_logon || die "no log-on window"
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text Tester
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    type_text "pw-Tester1"
    click_in "$LOGON" $LOGON_GO_X $LOGON_GO_Y
    wait_until 20 "the log-on window to close" is_hidden "$LOGON" || die "the log-on went nowhere"
    OTHER_MIN_AREA=400000 wait_other_window 20 "the main study window" || die "no main study window"
    MAIN=$FOUND
    geometry "$MAIN" || die "the main study window went away"
    MAIN_W=$WW
    check "a message names the dictionary file over the main window" \
        message_by_itself "$MAIN" "data/ResourceAl.dat damaged"
    wait_until 10 "the main window alone" main_alone
    shot "main-window"
    close_program
    check "the dictionary file is as it was" [ "$(fingerprint data/ResourceAl.dat)" = "$before" ]
}

# The desktop session ends (a termination signal) while the learner is in a lesson: the program
# ends without a question and keeps the learner's options.
walk_ended()
{
    make_installation
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on as a new learner failed"
    click_in "$MAIN" $READ_TIMES_X $READ_TIMES_Y
    wait_other_window 5 "the read-times list" "$MAIN" && press Home Return
    wait_until 5 "the list to close" main_alone
    start_first_lesson || die "book 1, lesson 1 could not be started"
    sleep 1.5
    shot "reading"
    kill -TERM "$APP_PID"
    if wait_program_end 20; then
        check "the program ended cleanly (status $APP_STATUS)" [ "$APP_STATUS" = 0 ]
    else
        fail "the program did not end on SIGTERM"
    fi
    check "the read-times option was saved" sql_is 1 learner_sql "select cmbReadTimes from RecUser where UserName='Tester'"
    check "the lesson at hand was saved" sql_is "1|1" learner_sql "select BookID, LessonID from RecUser where UserName='Tester'"
}

# The learner brings the main window to the front while its close question is up and presses
# Alt+F4 there: the program goes on, the question stays and its answer ends the program.
walk_question()
{
    make_installation
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on as a new learner failed"
    wait_until 15 "the tip balloons to fade" main_only || fail "a window stays over the main window"
    activate "$MAIN"
    click_in "$MAIN" $((MAIN_W - 20)) 10
    OTHER_MIN_AREA=40000 wait_other_window 10 "the close question" "$MAIN" || die "no close question"
    local question=$FOUND
    shot "close-question"
    # (The question answers itself with its default button after ten seconds.)
    activate "$MAIN"
    check "the main window is the active window" [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]
    press alt+F4
    if wait_program_end 3; then
        fail "Alt+F4 on the main window ended the program past its close question (status $APP_STATUS)"
        return 1
    fi
    shot "alt-f4-under-the-question"
    check "the close question is still up" is_visible "$question"
    activate "$question"
    press Return
    if ! wait_program_end 20; then
        fail "the program did not end after the close question"
        return 1
    fi
    check "the program ended cleanly (status $APP_STATUS)" [ "$APP_STATUS" = 0 ]
    check "the run was counted once" sql_is 1 learner_sql "select LogOnNum from RecUser where UserName='Tester'"
}

# Waits for a message box over the given windows, keeps a screenshot of it and answers it with
# Enter; MESSAGE_BOX is its id.
answer_message() # description shot-name known-window-ids...
{
    local what=$1 name=$2
    shift 2
    OTHER_MIN_AREA=40000 wait_other_window 10 "$what" "$@" || return 1
    MESSAGE_BOX=$FOUND
    sleep 0.3
    shot "$name"
    activate "$MESSAGE_BOX"
    press Return
    wait_until 10 "the message to close" is_hidden "$MESSAGE_BOX"
}

learner_rows()
{
    learner_sql "select * from RecUser; select * from RecStudy; select * from RecOption;"
    wordbook_sql "select * from OurWord;"
}

# A learner who studied here once comes back to find the learner folder read only (for everyone,
# root included): the log-on, the missed words, the end of the lesson and the closing each tell what
# could not be saved; no congratulation; the program ends cleanly and every row is as it was.
walk_readonly()
{
    make_installation
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on as a new learner failed"
    close_program
    local before
    before=$(learner_rows)
    if ! chattr +i "$INST/Memory" 2>/dev/null; then
        log "SKIPPED: the file system here keeps no read-only attribute"
        E2E_SKIPS="$E2E_SKIPS readonly"
        return 0
    fi

    start_program
    wait_logon || die "no log-on window with a read-only learner folder"
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text Tester
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    type_text "pw-Tester1"
    click_in "$LOGON" $LOGON_GO_X $LOGON_GO_Y
    check "the log-on says what it could not save" answer_message "the log-on message" "logon-not-saved" "$LOGON"
    wait_until 20 "the log-on window to close" is_hidden "$LOGON" || die "the log-on went nowhere"
    wait_other_window 20 "the main study window" || die "no main study window"
    MAIN=$FOUND
    geometry "$MAIN" || die "the main study window went away"
    MAIN_W=$WW
    wait_until 10 "the main window alone" main_alone

    start_first_lesson || die "book 1, lesson 1 could not be started"
    sleep 1
    dictate "Excuse me, is this the stap for the number 12 bas?"
    sleep 0.5
    shot "words-not-saved"
    local lesson_end=0 n
    for n in $(seq 1 40); do
        if OTHER_MIN_AREA=40000 other_window "$MAIN"; then
            lesson_end=1
            break
        fi
        click_bar "$MAIN" $NEXT
        sleep 0.15
    done
    check "the end of the lesson says it was not saved" [ "$lesson_end" = 1 ]
    check "the end-of-lesson message is answered" answer_message "the lesson message" "lesson-not-saved" "$MAIN"
    shot "after-the-lesson"

    wait_until 15 "the tip balloons to fade" main_only || fail "a window stays over the main window"
    activate "$MAIN"
    click_in "$MAIN" $((MAIN_W - 20)) 10
    check "the close question is answered" answer_message "the close question" "close-question" "$MAIN"
    check "the closing says what it could not save" answer_message "the closing message" "closing-not-saved"
    if wait_program_end 20; then
        check "the program ended cleanly (status $APP_STATUS)" [ "$APP_STATUS" = 0 ]
    else
        fail "the program did not end"
    fi
    chattr -i "$INST/Memory"
    check "every row of the learner database and the word book is as it was" [ "$(learner_rows)" = "$before" ]
}

# Runs a file dialog of the log-on window: the file name typed, Enter.
file_dialog() # path
{
    wait_other_window 10 "the file dialog" "$LOGON" || return 1
    local dialog=$FOUND
    sleep 0.5
    activate "$dialog"
    shot "file-dialog"
    type_text "$1"
    press Return
    wait_until 10 "the file dialog to close" is_hidden "$dialog"
}

# Imports a file in the log-on window and expects the given message (within the seconds given,
# 10 unless told); Enter answers it.
import_refused() # path what [seconds]
{
    activate "$LOGON"
    click_in "$LOGON" $LOGON_IMPORT_X $LOGON_IMPORT_Y
    file_dialog "$1" || return 1
    wait_other_window "${3:-10}" "the message: $2" "$LOGON" || return 1
    local box=$FOUND
    sleep 0.3
    shot "import-refused"
    activate "$box"
    press Return
    wait_until 10 "the message to close" is_hidden "$box"
}

# Types a password into the log-on window's password box ("" empties it).
type_password() # password
{
    activate "$LOGON"
    click_in "$LOGON" $LOGON_PASS_X $LOGON_PASS_Y
    press ctrl+a BackSpace
    if [ -n "$1" ]; then type_text "$1"; fi
}

# Book 1, lesson 1 picked in the main window and Start pressed.
start_first_lesson()
{
    pick_first $BOOK_X $BOOK_Y || { log "no book list"; return 1; }
    pick_first $LESSON_X $LESSON_Y || { log "no lesson list"; return 1; }
    click_bar "$MAIN" $START
}

# Book 1, lesson 1 from Start to its end: it enters Tester's review schedule.
finish_first_lesson()
{
    start_first_lesson || return 1
    sleep 1
    next_until "the lesson in the review schedule" study_row
}

# Exports a learner's records from the log-on window (it needs his password) to the file given.
export_records() # name password path
{
    click_in "$LOGON" $LOGON_NAME_X $LOGON_NAME_Y
    press ctrl+a BackSpace
    type_text "$1"
    type_password "$2"
    click_in "$LOGON" $LOGON_EXPORT_X $LOGON_EXPORT_Y
    file_dialog "$3" || { log "the export dialog did not work"; return 1; }
    wait_until 10 "the learning-record file" test -s "$3"
}

# On another computer a learner named Tester logs on with the password given (with "lesson",
# he also finishes book 1, lesson 1) and exports his learning records to the file given.
records_from_another_computer() # password path [lesson]
{
    make_installation
    local other=$INST
    start_program
    wait_logon || return 1
    log_on Tester "$1" || return 1
    if [ "${3:-}" = lesson ]; then
        finish_first_lesson || return 1
    fi
    close_program
    start_program
    wait_logon || return 1
    export_records Tester "$1" "$2" || return 1
    shot "exported"
    close_logon
    rm -rf "$other"
}

walk_foreign()
{
    local files
    files=$(mktemp -d "${TMPDIR:-/tmp}/tarvessa-e2e-files.XXXXXX")
    # Another learner named Tester, with a password of his own.
    records_from_another_computer "someone-else" "$files/Tester.mem" \
        || die "no learning-record file from the other computer"

    # Here Tester is someone else with another password and a lesson in the review schedule.
    make_installation
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on failed"
    finish_first_lesson || fail "the finished lesson did not enter the review schedule"
    close_program
    local before
    before=$(learner_sql "select UserName, UserPass, LogOnNum from RecUser; select * from RecStudy;")
    start_program
    wait_logon || die "no log-on window"
    # Two accounts made apart: only Tester's password can tell whether the file is his.
    check "the other learner's file asks for the password of Tester here" \
        import_refused "$files/Tester.mem" "存在相同“姓名”的学习记录，请在密码框中输入这个用户的密码后重新导入！"
    type_password "pw-Tester1"
    check "with Tester's password the other learner's file is refused: same name, other password" \
        import_refused "$files/Tester.mem" "存在相同“姓名”的学习记录，但是密码不同，导入停止！"
    type_password "nonsense"
    check "a password that opens neither account is refused as wrong" \
        import_refused "$files/Tester.mem" "用户密码错误！"
    # The same file with its last line cut short is a damaged file.
    head -c -3 "$files/Tester.mem" >"$files/cut.mem"
    check "a cut file is refused as damaged" import_refused "$files/cut.mem" "学习记录文件无效或被损坏，导入停止！"
    close_logon
    check "the learner's own records are as they were" \
        [ "$(learner_sql "select UserName, UserPass, LogOnNum from RecUser; select * from RecStudy;")" = "$before" ]
    rm -rf "$files"
}

every_row()
{
    learner_sql "select * from RecUser; select * from RecStudy; select * from RecOption;"
    wordbook_sql "select * from OurWord;"
}

# The filled part of the log-on window's progress bar, in pixels (0 while it is hidden).
PROGRESS_X=131 PROGRESS_Y=272 PROGRESS_W=298
progress_width()
{
    import -window "$LOGON" -crop ${PROGRESS_W}x1+$PROGRESS_X+$PROGRESS_Y +repage txt:- 2>/dev/null \
        | grep -c 'srgb(46,117,182)'
}
progress_shown() { [ "$(progress_width)" -gt 0 ]; }
progress_hidden() { [ "$(progress_width)" = 0 ]; }

# Learning-record files of 0 bytes, one line and 200 MB of junk are refused; 200 MB of valid lines
# (Tester's review row, again and again) exported where Tester has the same password as here are
# read through while the log-on window paints its progress, ask for his password, and import as a
# whole once it is typed.
walk_bigfile()
{
    local files
    files=$(mktemp -d "${TMPDIR:-/tmp}/tarvessa-e2e-files.XXXXXX")
    records_from_another_computer "pw-Tester1" "$files/Tester.mem" lesson \
        || die "no learning-record file from the other computer"

    : >"$files/empty.mem"
    head -n 1 "$files/Tester.mem" >"$files/one-line.mem"
    head -c 200M /dev/urandom >"$files/junk.mem"
    local line copies
    line=$(sed -n 4p "$files/Tester.mem")
    copies=$((200 * 1024 * 1024 / (${#line} + 1)))
    { head -n 4 "$files/Tester.mem"; yes "$line" | head -n "$copies"; } >"$files/big.mem"
    log "big.mem: $(stat -c %s "$files/big.mem") bytes, $((copies + 1)) review rows"

    # Here Tester was made apart, with the same password.
    make_installation
    start_program
    wait_logon || die "no log-on window"
    log_on Tester "pw-Tester1" || die "log-on failed"
    close_program
    local before
    before=$(every_row)
    start_program
    wait_logon || die "no log-on window"
    local f
    for f in empty one-line junk; do
        check "the file $f.mem is refused as damaged" import_refused "$files/$f.mem" "学习记录文件无效或被损坏，导入停止！"
        check "after $f.mem every row is as it was" [ "$(every_row)" = "$before" ]
    done
    # Two accounts made apart: the whole file is read, then Tester's password is asked for.
    type_password ""
    check "the big file asks for Tester's password" \
        import_refused "$files/big.mem" "存在相同“姓名”的学习记录，请在密码框中输入这个用户的密码后重新导入！" 120
    check "after the big file without password every row is as it was" [ "$(every_row)" = "$before" ]

    type_password "pw-Tester1"
    activate "$LOGON"
    click_in "$LOGON" $LOGON_IMPORT_X $LOGON_IMPORT_Y
    file_dialog "$files/big.mem" || die "the import dialog did not work"
    if check "the progress bar shows while the big file is read" wait_until 30 "the progress bar" progress_shown; then
        local first second
        first=$(progress_width)
        shot "importing"
        sleep 1
        second=$(progress_width)
        shot "importing-later"
        check "the progress bar grows on the screen while the file is read ($first, then $second pixels)" \
            [ "$second" -gt "$first" ]
    fi
    check "the import ends" wait_until 150 "the import to end" progress_hidden
    sleep 0.5
    shot "imported"
    check "no message: the import went through" [ -z "$(OTHER_MIN_AREA=40000 other_window "$LOGON" && echo "$FOUND")" ]
    check "Tester's whole review schedule came in" \
        sql_is "$((copies + 1))" learner_sql "select count(*) from RecStudy where UserName='Tester'"
    close_logon
    rm -rf "$files"
}

# ---------------------------------------------------------------------------------------------

for WALK in $WALKS; do
    log "=== walk $WALK"
    E2E_SHOT=0
    start_display
    "walk_$WALK"
    stop_display
    rm -rf "$INST"
    INST=""
done

[ -n "$E2E_SKIPS" ] && log "SKIPPED windows not built yet:$E2E_SKIPS"
log "screenshots in $SHOTS"
if [ "$E2E_FAILS" -gt 0 ]; then
    log "$E2E_FAILS step(s) failed"
    exit 1
fi
log "every step passed"
