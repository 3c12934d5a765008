# A school's older file, made by Firebird 2.5's isql (structure 11), in a folder named
# "Escuela vieja Ω": the folder's 2.5 engine opens it and leaves it of that structure. Beside
# it the look-alike "Escuela vieja O", and another program on the engine after ours.
source "$here/from-folder.sh"
from_folder "Escuela vieja Ω" isql25 after
passed "from \"Escuela vieja Ω\": the older file registered from the keyboard, read back on" \
    "Linux and still of structure 11, another program on the engine working beside it, and" \
    "the look-alike folder's database untouched"
