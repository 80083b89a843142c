# What the screen says beyond the game, drawn over its frame: the paused banner after Alt and
# gone after Alt again; "Paused" while another window has the focus and gone when the game has
# it back; the sound banner after F3 for about a second; and the game's last frame shown again
# where a window that covered the paused game was closed. The window has the emblem's icon.
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
start_wm
start_game

# The banners stand centred over the playfield between y 430 and 520, black at the start.
BANNERS="150 430 300 90"
# shellcheck disable=SC2086
banner_shown() { [ "$(lit_count "$SHOT" $BANNERS)" -gt 2000 ]; }
# shellcheck disable=SC2086
banner_gone() { none_lit "$SHOT" $BANNERS; }
# shellcheck disable=SC2086
banner_rows() { convert "$SHOT" -crop 300x90+150+430 +repage -trim -format '%h' info:; }

shot "$SHOT"
banner_gone || fail "something is drawn where the banners go before any shows"
xprop -id "$GAME_WIN" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no icon"

key alt
wait_until 5 "the paused banner after Alt" banner_shown
keep_shot "$SHOT" paused.png
key alt
wait_until 5 "the paused banner gone after Alt again" banner_gone
e2e_log "Alt: the banner comes and goes"

# Another window takes the focus, away from the banners' place; then the game has it back.
xmessage -geometry 150x60+620+480 "another window" &
OTHER=$!
wait_until 10 "the paused banner while another window has the focus" banner_shown
xdotool windowactivate --sync "$GAME_WIN" 2>/dev/null || xdotool windowactivate "$GAME_WIN"
wait_until 10 "the banner gone with the focus back" banner_gone
kill "$OTHER" 2>/dev/null
wait "$OTHER" 2>/dev/null
e2e_log "the banner follows the focus"

# F3: one banner for about a second.
key F3
wait_until 5 "the sound banner after F3" banner_shown
keep_shot "$SHOT" sound.png
wait_until 5 "the sound banner gone" banner_gone
e2e_log "F3: the sound banner for a moment"

# Paused, a window covers part of the start logo and is closed: the game shows that part again.
key alt
wait_until 5 "the paused banner" banner_shown
BEFORE="$E2E_TMP/before-cover.png"
cp "$SHOT" "$BEFORE"
xmessage -geometry 300x200+250+100 "a window over the game" &
OTHER=$!
covered() { [ "$(changed_count "$BEFORE" "$SHOT" 250 100 300 200)" -gt 1000 ]; }
wait_until 10 "a window over the game" covered
kill "$OTHER"
wait "$OTHER" 2>/dev/null
xdotool windowactivate "$GAME_WIN" 2>/dev/null
uncovered() { [ "$(changed_count "$BEFORE" "$SHOT" 200 0 400 420)" -lt 50 ]; }
wait_until 10 "the game's frame where the window was" uncovered
e2e_log "uncovered while paused: the last frame again"
quit_game 2
pass
