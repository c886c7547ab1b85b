#!/usr/bin/env bash
# scripts/check-layers on copies of the source tree without .git, as a source
# archive unpacks: the clean copy passes, a copy with a file that breaks a
# rule fails and names it, and a tree with no sources fails. With git at
# hand, the same copy made a git work tree still catches a new file.
# Usage: check_layers_test.sh <source root>
set -u
root=$(cd "${1:?source root}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect <name> <exit status> <text the output holds> <tree>
expect() {
  local name=$1 want=$2 text=$3 tree=$4 out rc
  out=$("$tree/scripts/check-layers" 2>&1)
  rc=$?
  if [ "$rc" != "$want" ]; then
    fail "$name: exit $rc, expected $want"
    echo "$out" | sed 's/^/    /'
  elif ! grep -qF -- "$text" <<<"$out"; then
    fail "$name: the output lacks \"$text\""
    echo "$out" | sed 's/^/    /'
  else
    echo "ok: $name"
  fi
}

# The source tree without .git and without what the build puts beside it.
copy=$work/tree
mkdir "$copy"
tar -C "$root" --exclude=./.git --exclude=./build --exclude=./third_party_src --exclude=./demo-out -cf - . \
  | tar -C "$copy" -xf -
[ ! -e "$copy/.git" ] || fail "the copy still has .git"
[ -f "$copy/graphics2d/display/font_text.cpp" ] || fail "the copy lacks the sources"

expect "a clean copy passes" 0 "keeps to its folder's layer" "$copy"

# A Windows header outside win/, and pixel code that names the display.
printf '#include <windows.h>\nint planted;\n' >"$copy/core/planted_layer.cpp"
expect "a platform header outside win/ fails" 1 "core/planted_layer.cpp includes a platform header" "$copy"
rm "$copy/core/planted_layer.cpp"
printf 'class iDisplay;\nint Planted(iDisplay*);\n' >"$copy/graphics2d/blit/pixel/planted_layer.h"
expect "pixel code naming the display fails" 1 "graphics2d/blit/pixel/planted_layer.h is pixel code" "$copy"
rm "$copy/graphics2d/blit/pixel/planted_layer.h"
# The same header inside a win/ folder is where it belongs.
printf '#include <windows.h>\n' >"$copy/core/win/planted_layer.cpp"
expect "a platform header inside win/ passes" 0 "keeps to its folder's layer" "$copy"
rm "$copy/core/win/planted_layer.cpp"

# No sources at all: only the script.
empty=$work/empty
mkdir -p "$empty/scripts"
cp "$root/scripts/check-layers" "$empty/scripts/"
expect "a tree without sources fails" 1 "no source files found" "$empty"
# Source folders holding no source files fail as well.
mkdir -p "$empty/core" "$empty/tests"
echo text >"$empty/core/notes.txt"
expect "folders without sources fail" 1 "no source files found" "$empty"

# The copy as a git work tree: git lists the files, new ones included.
if command -v git >/dev/null 2>&1; then
  git -C "$copy" init -q
  git -C "$copy" add -A
  expect "the copy as a git work tree passes" 0 "keeps to its folder's layer" "$copy"
  printf '#include <ddraw.h>\n' >"$copy/media/planted_layer.h"
  expect "a new file in a git work tree is checked" 1 "media/planted_layer.h includes a platform header" "$copy"
fi

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
