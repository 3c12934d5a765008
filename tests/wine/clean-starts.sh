# Five clean starts leave the engine's lock folder and firebird.log as one start did, and
# the first makes its window without asking Direct3D 9 about the graphics card.
starts=$work/starts
folder_copy "$starts"
locks=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Local/firebird)
start_and_close() { # [STDERR_FILE]
    start_program "$starts" "$work/start" "${1:-/dev/null}"
    if main=$(main_window); then
        keys "$main" alt+F4
        status=$(status_of "$work/start")
        [ "$status" = 0 ] || fail "a clean start ended with status $status"
    else
        fail "a clean start showed no main window (windows: $(shown))"
    fi
    "$wineserver" -w
}
left_behind() { ls -A "$locks" 2>/dev/null; echo ---; cat "$starts/firebird.log" 2>/dev/null || true; }
# The first start also tells whether Qt asked Direct3D 9 about the graphics card as it made
# the first window: the program has it skip that look, which held the window back.
WINEDEBUG=trace+d3d9 start_and_close "$work/d3d9.log"
if grep -q Direct3DCreate9 "$work/d3d9.log"; then
    fail "the first window was made after a look at the graphics card:"$'\n'"$(
        grep -m3 d3d9 "$work/d3d9.log")"
fi
after_one=$(left_behind)
for _ in 1 2 3 4 5; do start_and_close; done
after_six=$(left_behind)
[ "$after_six" = "$after_one" ] ||
    fail "five more starts left"$'\n'"$after_six"$'\n'"where one left"$'\n'"$after_one"
passed "the first window was made without asking Direct3D 9, and five clean starts left the" \
    "lock folder and firebird.log as one did"
