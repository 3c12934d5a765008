# The program from a folder named "Escuela Año Ω", beside "Escuela Año O", which Windows'
# best-fit letters make of its name: its database stays as it was. Another program on the
# engine attaches after ours.
source "$here/from-folder.sh"
from_folder "Escuela Año Ω" isql after
passed "from \"Escuela Año Ω\": \"$director\" registered from the keyboard and read back on" \
    "Linux, another program on the engine working beside it, and the look-alike folder's" \
    "database untouched"
