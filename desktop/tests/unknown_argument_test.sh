#!/usr/bin/env bash
# An unknown argument neither stops the program nor hides the arguments after it: each is
# logged on one line of the error stream, and --version after them still answers.
#   unknown_argument_test.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --bogus $'two\nlines' --version >"$scratch/out" 2>"$scratch/err"
rc=$?
fail() { echo "FAILED: $*"; echo "--- stdout"; cat "$scratch/out"; echo "--- stderr"; cat "$scratch/err"; exit 1; }
[ $rc -eq 0 ] || fail "exit code $rc"
[ "$(cat "$scratch/out")" = "vorlane $version" ] || fail "the version did not answer"
expected='vorlane: ignoring the unknown argument "--bogus"
vorlane: ignoring the unknown argument "two\x0alines"'
[ "$(cat "$scratch/err")" = "$expected" ] || fail "the log is not one line per unknown argument"
echo "PASS"
