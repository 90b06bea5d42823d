#!/usr/bin/env bash
# Renders the manual pages with the checkers at hand and fails on any warning. Exits 77 (skipped)
# when neither mandoc nor man is installed.
set -uo pipefail
checked=0 failed=0
for page in "$@"; do
  if command -v mandoc >/dev/null 2>&1; then
    checked=1
    mandoc -T lint "$page" || failed=1
  fi
  if command -v man >/dev/null 2>&1; then
    checked=1
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings"; failed=1; }
  fi
done
[ "$checked" -eq 1 ] || { echo "neither mandoc nor man is installed: skipped"; exit 77; }
exit "$failed"
