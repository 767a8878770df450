#!/usr/bin/env bash
# The editor as installed: `cmake --install` into a fresh prefix, the program's version
# from there, and a manual page and bash completion that name every option of the usage.
#   installed_tool_test.sh CMAKE BUILD_DIR
set -uo pipefail

cmake_command=$1
build_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

"$cmake_command" --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }
program=$prefix/bin/v7edit
man_page=$prefix/share/man/man1/v7edit.1
completion=$prefix/share/bash-completion/completions/v7edit
for file in "$program" "$man_page" "$completion"; do
    [ -f "$file" ] || { echo "FAILED: not installed: ${file#"$prefix"/}"; exit 1; }
done
[ -x "$program" ] || fail "bin/v7edit is not executable"

version=$("$program" --version)
[[ $version =~ ^v7edit\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$version'"

# Every option the usage names: a word that starts with - or -- and a letter, standing
# after a blank or a bracket ("--party=N" gives --party).
options=$("$program" --help | grep -oE -- '(^|[][ |(])--?[a-z][a-z0-9-]*' | sed 's/^[][ |(]//' | sort -u)
[ -n "$options" ] || fail "no option found in the usage"

# The manual page's text as the reader sees the words: \- is a hyphen, \fB and the
# like only change the font.
man_text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' "$man_page")
for option in $options; do
    grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" <<<"$man_text" || fail "the manual page does not name $option"
    grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" "$completion" || fail "the completion does not name $option"
done

if ! command -v groff >/dev/null; then
    fail "groff is not installed (package groff-base): the manual page cannot be checked"
else
    warnings=$(groff -man -ww -z "$man_page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi

# The completion in a shell of its own: options, party sizes, and saved games of any
# case, matched in any case, with the directories, but not other files nor the game's
# own data files.
games=$(mktemp -d)
trap 'rm -rf "$prefix" "$games"' EXIT
mkdir -p "$games/saves/V7BACKUP"
touch "$games/GAME1.DBS" "$games/camp3.dbs" "$games/notes.txt" "$games/saves/QUEST2.DBS" \
    "$games/SCENARIO.DBS" "$games/msg.dbs" "$games/saves/PCFILE.DBS" \
    "$games/saves/V7BACKUP/QUEST2.DBS.20261221-003015" "$games/saves/V7BACKUP/QUEST2.DBS.20261221-003015-2" \
    "$games/saves/V7BACKUP/camp3.dbs.20261221-003015"
complete_words() {  # the completions of the command line's words, the last one being completed
    (cd "$games" && bash --norc -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _v7edit
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' _ "$completion" "$@")
}
expect_completion() {  # expected (lines joined by blanks), then the words
    local expected=$1; shift
    local got
    got=$(complete_words "$@" | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$expected" ] || fail "completing '$*': got '$got', expected '$expected'"
}
expect_completion "--print" v7edit --pri
expect_completion "1 2 3 4" v7edit --print --party ""
expect_completion "--party=2" v7edit --party=2
expect_completion "1 2 3 4" v7edit --copy-character --party=2 GAME1.DBS ""
expect_completion "1 2 3 4" v7edit --party =
expect_completion "1 2 3 4" v7edit --party = ""
expect_completion "1 2 3 4" v7edit --copy-character --party = 2 GAME1.DBS ""
expect_completion "GAME1.DBS camp3.dbs saves" v7edit --print ""
expect_completion "camp3.dbs" v7edit --diff GAME1.DBS c
expect_completion "" v7edit -- --pri
expect_completion "GAME1.DBS SCENARIO.DBS camp3.dbs msg.dbs notes.txt saves" v7edit --apply ""
expect_completion "camp3.dbs" v7edit --apply edits.json c
expect_completion "1 2 3 4" v7edit --copy-character GAME1.DBS ""
expect_completion "GAME1.DBS camp3.dbs saves" v7edit --copy-character --party 2 GAME1.DBS 1 ""
expect_completion "1 2 3 4" v7edit --copy-character GAME1.DBS 1 camp3.dbs ""
expect_completion "GAME1.DBS camp3.dbs saves" v7edit --restore ""
expect_completion "saves/V7BACKUP/QUEST2.DBS.20261221-003015 saves/V7BACKUP/QUEST2.DBS.20261221-003015-2" \
    v7edit --restore saves/QUEST2.DBS ""
expect_completion "saves/V7BACKUP/QUEST2.DBS.20261221-003015-2" \
    v7edit --restore --dry-run saves/QUEST2.DBS saves/V7BACKUP/QUEST2.DBS.20261221-003015-
expect_completion "GAME1.DBS" v7edit g
expect_completion "camp3.dbs" v7edit C
expect_completion "saves" v7edit s
expect_completion "saves/QUEST2.DBS" v7edit saves/q
expect_completion "saves/QUEST2.DBS saves/V7BACKUP" v7edit --backups saves/
expect_completion "" v7edit --print m

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed: bin/v7edit ($version), its manual page and completion; every option named"
