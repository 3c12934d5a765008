# Beside the program, another program on the same engine with the engine's default lock
# folder: attached before ours in the first run, after it in the second, and both work.
source "$here/from-folder.sh"
from_folder KUVENTA20Lite isql before
from_folder KUVENTA20Lite isql after
passed "another program on the engine, attached before ours and after it, worked beside" \
    "it, and \"$director\" was registered from the keyboard and read back on Linux"
