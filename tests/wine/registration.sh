# The program from a copy of its folder as it is laid out, "KUVENTA20Lite", registering from
# the keyboard, with nothing else on the engine.
source "$here/from-folder.sh"
from_folder KUVENTA20Lite isql none
passed "from \"KUVENTA20Lite\": the main window, one box for a second start, \"$director\"" \
    "registered from the keyboard and read back on Linux, status 0"
