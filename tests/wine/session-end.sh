# The end of a Windows session (log-off, shutdown) reaching the program's ending: Wine ends
# its session as Windows does, asking every window and then telling it. A probe beside the
# program's DLLs, as the program would be.
folder_copy "$work/session" tests/session_probe.exe
(cd "$work/session" && "$wine" ./session_probe.exe 'Z:'"$work/session.txt" > /dev/null 2>&1) &
program=$!
# Ended only once its event loop runs: before, the session's end may find it not yet there.
deadline=$((SECONDS + 60))
until grep -qx ready "$work/session.txt" 2>/dev/null || [ $SECONDS -ge $deadline ]; do
    sleep 0.1
done
"$wine" wineboot --end-session
wait "$program" || true
grep -qx ended "$work/session.txt" 2>/dev/null ||
    fail "the end of the session did not reach the program's ending"
passed "the end of the session ended the program"
