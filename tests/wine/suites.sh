# Every suite of the Windows build through CTest with Wine as the emulator (the tests not
# labelled "wine"), those with a database on the engine the Windows folder carries, in the
# build's own prefix, without a display (the offscreen platform).
ctest --test-dir "$dir" -LE wine --output-on-failure --no-tests=error -j 4 || fail "a suite failed"
