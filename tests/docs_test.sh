#!/usr/bin/env bash
# Holds the user docs to their shape: the README at most 250 lines with its prose in 80 columns,
# its test command the one .ci/run runs, and every file the README, HACKING.md and the pages of
# doc/ link to there.
# Usage: docs_test.sh SOURCEDIR
set -uo pipefail
source=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

readme=$source/README.md
lines=$(wc -l <"$readme")
[ "$lines" -le 250 ] || fail "README.md has $lines lines, more than 250"
# Prose and tables: every line but the code blocks' (indented by four spaces or more).
wide=$(awk 'length > 80 && !/^    / { print FNR ": " $0 }' "$readme")
[ -z "$wide" ] || fail "README.md has prose wider than 80 columns: $wide"

# The test command of the README, its lines as .ci/run has them, without their indent.
testcommand() { sed -n '/^ *cmake -S \. -B build && .*&&$/{N;/\n *ctest /p}' "$1" | sed 's/^ *//'; }
readmecommand=$(testcommand "$readme")
[ -n "$readmecommand" ] || fail "README.md has no test command"
[ "$readmecommand" = "$(testcommand "$source/.ci/run")" ] ||
  fail "README.md's test command is not .ci/run's: $readmecommand"

# Links to files of the tree, relative to the page that holds them.
for page in "$readme" "$source/HACKING.md" "$source"/doc/*.md; do
  while IFS= read -r target; do
    file=${target%%#*}
    [ -z "$file" ] || [ -e "$(dirname "$page")/$file" ] ||
      fail "${page#"$source"/} links to $target, which is not there"
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:')
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the docs keep their shape"
