# The part of scripts/firebird-2.5.sh and scripts/windows-firebird-2.5.sh that decides
# whether a folder is built at all, sourced by both (and hashed into their stamps): a folder
# or an archive made from what the script is now is used as it is, a folder the script did
# not make is never deleted, and anything else is built anew.
#
# The script sets: name (for its messages), prefix and prefix_variable (the folder and the
# variable that names it), archive (a ready .tar.xz, or empty), patches, source_sha256, and
# marks (files, relative to a folder, that a whole folder holds). It has standard output on
# descriptor 3. Sets origin, the stamp; exits with the folder on descriptor 3 when it is
# already there or was unpacked; else leaves an empty place for the build.

origin="source $( (cat "$0" "${BASH_SOURCE[0]}" | grep -v '^\s*#'; cat "$patches"/*;
    echo "$source_sha256") | sha256sum | cut -d' ' -f1)"

whole_folder() {
    local mark
    for mark in "${marks[@]}"; do [ -f "$1/$mark" ] || return 1; done
}

if whole_folder "$prefix" && [ "$(cat "$prefix/.made-from" 2>/dev/null)" = "$origin" ]; then
    echo "$prefix" >&3
    exit 0
fi
# Only a folder this script made is replaced: the variable may name anybody's folder.
if [ -e "$prefix" ] && [ ! -f "$prefix/.made-from" ] &&
    [ -n "$(find "$prefix" -maxdepth 0 ! -empty 2>/dev/null)" ]; then
    echo "$name: $prefix is not a folder this script made (it has no .made-from);" \
        "name another in $prefix_variable, or remove it yourself" >&2
    exit 1
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"

if [ -n "$archive" ]; then
    made_from=$(tar -xJOf "$archive" --wildcards '*/.made-from' 2>/dev/null || true)
    if [ "$made_from" = "$origin" ]; then
        unpack=$(mktemp -d "$(dirname "$prefix")/unpack.XXXXXX")
        trap 'rm -rf "$unpack"' EXIT
        tar -xJf "$archive" -C "$unpack"
        top=$(find "$unpack" -mindepth 1 -maxdepth 1 -type d)
        if [ "$(echo "$top" | wc -l)" -ne 1 ] || ! whole_folder "$top"; then
            echo "$name: $archive does not hold one Firebird 2.5 folder" >&2
            exit 1
        fi
        mv "$top" "$prefix"
        echo "$prefix" >&3
        exit 0
    fi
    echo "$name: $archive was made from another script, patches or source" \
        "(${made_from:-no stamp}, not $origin); building from source" >&2
fi
[ -f "$source" ] || { echo "$name: no source archive $source" >&2; exit 1; }
# A damaged or different archive would build something else under the same stamp.
[ "$(sha256sum "$source" | cut -d' ' -f1)" = "$source_sha256" ] ||
    { echo "$name: $source is not Firebird 2.5.9's source (SHA-256 differs)" >&2; exit 1; }
