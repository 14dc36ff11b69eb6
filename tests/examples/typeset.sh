#!/usr/bin/env bash
# Runs the example as its users do, and checks its exit status and what it writes on each stream:
# ./typeset.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The machine's font configuration, which the example reads and the tests do not, keeps a little memory that the font
# library never gives back.
printf 'leak:libfontconfig.so\n' >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Exits nonzero with one line on standard error that holds `wanted`, and nothing on standard output.
refuses() {
    local wanted=$1
    shift
    "$program" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    local said
    said=$(cat "$work/err")
    [ "$status" -ne 0 ] || fail "$* exits with 0"
    [ ! -s "$work/out" ] || fail "$* writes on standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* writes on standard error: $said"
    [[ $said == *"$wanted"* ]] || fail "$* says '$said', not '$wanted'"
}

printf 'one two\nthree\n' >"$work/plain.txt"
printf 'fine\n\xff\n' >"$work/latin1.txt"
printf 'cut\x00off\n' >"$work/null.txt"
printf 'one\rtwo\n' >"$work/return.txt"
printf 'short\n%*s\n' 33000 '' | tr ' ' x >"$work/long.txt"

refuses "cannot read" "$work/missing.txt"
refuses "cannot read" "$work"
refuses "line 2 is not UTF-8 at byte 1" "$work/latin1.txt"
refuses "line 1 holds a null character at byte 4" "$work/null.txt"
refuses "line 1 holds a carriage return at byte 4" "$work/return.txt"
refuses "--bogus" "$work/plain.txt" --bogus
refuses "'2' is not left, centre, right or justify" "$work/plain.txt" --align 2
refuses "'abc' is not a number from 1 to 1000" "$work/plain.txt" --size abc
refuses "'0' is not a whole number from 1 to 8" "$work/plain.txt" --columns 0
refuses "no room for 5 columns" "$work/plain.txt" --width 1 --columns 5
refuses "does not fit" "$work/plain.txt" --size 1000 --width 0.5
refuses "no font is installed" "$work/plain.txt" --font "No Such Family"
refuses "cannot write" "$work/plain.txt" -o "$work/no/such/folder/page.png"
# The engine's warning becomes the error, rather than a line of its own.
refuses "paragraph 2 does not go in whole" "$work/long.txt"

# The engine is loaded as a host loads it, from its shared library.
# The list is read whole first: under pipefail, grep -q stopping early would break the pipe.
libraries="$(ldd "$program")"
grep -q 'libQmkTxt\.so' <<<"$libraries" || fail "the example does not load libQmkTxt.so"

# The lines, and nothing else.
"$program" "$work/plain.txt" --lines --align justify >"$work/out" 2>"$work/err" || fail "--lines exits with $?"
[ "$(cat "$work/out")" == $'one two\nthree' ] || fail "--lines prints: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--lines writes on standard error: $(cat "$work/err")"

# A picture, and nothing on either stream.
"$program" "$work/plain.txt" -o "$work/page.png" --columns 2 --width 3 >"$work/out" 2>"$work/err" ||
    fail "drawing exits with $?"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "drawing writes: $(cat "$work/out" "$work/err")"
cmp -s -n 8 "$work/page.png" <(printf '\x89PNG\r\n\x1a\n') || fail "drawing writes no PNG file"

exit $((failures > 0))
