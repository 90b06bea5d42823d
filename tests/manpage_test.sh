#!/usr/bin/env bash
# Renders the manual pages with the checkers at hand and fails on any warning, and on a line over
# 80 columns at MANWIDTH=80. Exits 77 (skipped) when neither mandoc nor man is installed.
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
    # An 80-column terminal shows every line whole.
    wide=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | awk 'length > 80')
    [ -z "$wide" ] || { echo "$page has lines over 80 columns:"$'\n'"$wide"; failed=1; }
  fi
done
[ "$checked" -eq 1 ] || { echo "neither mandoc nor man is installed: skipped"; exit 77; }
exit "$failed"
