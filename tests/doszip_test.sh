#!/usr/bin/env bash
# Checks the package for DOS users: its layout, the .LSM's fields, that every text in it is DOS
# text an 80-column screen shows whole, that the programs and the sources are the ones built and
# that the stamps come from the changelog, that the manuals hold the DOS parts of the manual
# pages' sources and the host's pages only the host's, and, in DOSBox, that the programs run from
# the unpacked tree.
# Usage: doszip_test.sh SOURCEDIR VERSION VELGARIN.1 VELGLIST.1 [ZIP VELGARIN.COM VELGLIST.COM]
# (the host's manual pages; the package where it was made). Exits 77 (skipped) when the package
# was not made or unzip is missing, and after the checks on the host when DOSBox is missing.
set -euo pipefail
export LC_ALL=C
source=$1
version=$2
hostpages=("$3" "$4")
zip=${5:-}
velgarincom=${6:-}
velglistcom=${7:-}

source "$(dirname "$0")/shelltest.sh"

# The host's pages keep their own parts and none of the DOS manuals'.
for page in "${hostpages[@]}"; do
  grep -q VELGARIN_ROOT "$page" || fail "$page lost the host's parts"
  if grep -n -e '\.DOC' -e 'same package' "$page"; then
    fail "$page holds the DOS manual's parts"
  fi
done

if [ -z "$zip" ]; then
  echo "the DOS package is not made here: skipped"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi
if ! command -v unzip >/dev/null 2>&1; then
  echo "unzip is not installed: skipped"
  exit 77
fi


unzip -tqq "$zip" || fail "the ZIP does not test clean"
expected='APPINFO/VELGARIN.LSM
BIN/VELGARIN.COM
BIN/VELGLIST.COM
DOC/VELGARIN/LICENSE.TXT
DOC/VELGARIN/VELGARIN.DOC
DOC/VELGARIN/VELGLIST.DOC
SOURCE/VELGARIN/SOURCES.ZIP'
entries=$(unzip -Z1 "$zip")
[ "$entries" = "$expected" ] || fail "the ZIP holds, in this order:"$'\n'"$entries"

# Every entry of both ZIPs has the time of the changelog's newest entry as written there (a DOS
# time has no zone) and no extra field (host times, owners).
trailer=$(grep -m 1 '^ -- ' "$source/packaging/changelog")
when=${trailer##*>  }
released=$(TZ=UTC0 date -d "${when% *}" +%Y%m%d.%H%M%S)
maintainer=${trailer#' -- '}
maintainer=${maintainer%% <*}
stamps() {
  zipinfo -T "$1" | awk 'NF >= 8 && $1 ~ /^-/ { print $7 }' | sort -u
}
[ "$(stamps "$zip")" = "$released" ] || fail "the ZIP's stamps are $(stamps "$zip"), not $released"
extras() {
  zipinfo -v "$1" | grep 'length of extra field' | grep -v ': *0 bytes' || true
}
[ -z "$(extras "$zip")" ] || fail "the ZIP's entries carry extra fields"

mkdir "$work/c"
unzip -q "$zip" -d "$work/c"
c=$work/c
cmp "$c/BIN/VELGARIN.COM" "$velgarincom" || fail "BIN/VELGARIN.COM is not the one built"
cmp "$c/BIN/VELGLIST.COM" "$velglistcom" || fail "BIN/VELGLIST.COM is not the one built"
cmp "$c/DOC/VELGARIN/LICENSE.TXT" <(awk '{ printf "%s\r\n", $0 }' "$source/LICENSE") ||
  fail "DOC/VELGARIN/LICENSE.TXT is not the licence as DOS text"

# DOS text: every line ends in CR LF, holds no other control character and, where WIDTH is
# given, at most WIDTH characters.
dostext() {
  local file=$1 width=${2:-0} problems
  [ -f "$file" ] || { fail "$file is missing"; return; }
  problems=$(awk -v width="$width" '
    !/\r$/ { print NR ": no CR LF"; next }
    { sub(/\r$/, "") }
    /[^ -~]/ { print NR ": a control character" }
    width && length($0) > width { print NR ": " length($0) " characters" }
    END { if (NR == 0) print "empty" }' "$file")
  [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || problems+=" the last line has no end"
  [ -z "$problems" ] || fail "$file: $problems"
}
# Every text in the package, whatever its folder: all but the programs and the sources' ZIP.
while IFS= read -r entry; do
  case $entry in
    *.COM | *.ZIP) ;;
    *) dostext "$c/$entry" 78 ;;
  esac
done <<<"$entries"
for manual in VELGARIN VELGLIST; do
  text=$c/DOC/VELGARIN/$manual.DOC
  head -n 1 "$text" | grep -q "^$manual(1) " || fail "$text does not begin with its title"
  grep -q "velgarin $version " "$text" || fail "$text does not name version $version"
  grep -q '/?' "$text" || fail "$text lost the DOS parts"
  if grep -n -e VELGARIN_ROOT -e POSIX -e 'symbolic link' -e 'velgarin --help' -e "'>>'" \
    -e 'beyond ASCII' "$text"; then
    fail "$text holds the host's parts"
  fi
  # How a DOS user installs it, and the call that works on every shell.
  grep -q '^INSTALLATION' "$text" || fail "$text has no install section"
  grep -q 'FDINST INSTALL VELGARIN.ZIP' "$text" || fail "$text does not say how FreeDOS installs it"
  grep -q 'VELGARIN.COM DEL ALLPATHS' "$text" || fail "$text has no DOS recipe"
done

tr -s '\r\n ' '   ' <"$c/DOC/VELGARIN/VELGLIST.DOC" |
  grep -q 'DOS found the name but would not open the folder' ||
  fail "VELGLIST.DOC leaves out the DOS message"

# The description: each field once, the version of the build, the date of the changelog's newest
# entry, who wrote and maintains it and its licence as the Debian package names them.
lsm=$(tr -d '\r' <"$c/APPINFO/VELGARIN.LSM")
[ "$(head -n 1 <<<"$lsm")" = Begin3 ] || fail "the LSM does not begin with Begin3"
[ "$(tail -n 1 <<<"$lsm")" = End ] || fail "the LSM does not end with End"
# The field NAME is there once, not empty, and where EXPECTED is given holds just that.
lsmfield() {
  local name=$1 value
  value=$(sed -n "s/^$name: *//p" <<<"$lsm")
  if [ "$(grep -c "^$name:" <<<"$lsm")" -ne 1 ] || [ -z "$value" ]; then
    fail "the LSM has no single $name field"
  elif [ $# -eq 2 ] && [ "$value" != "$2" ]; then
    fail "the LSM's $name is '$value', not '$2'"
  fi
}
lsmfield Title
lsmfield Description
lsmfield Keywords
lsmfield Platforms
lsmfield Version "$version"
lsmfield Entered-date "${released:0:4}-${released:4:2}-${released:6:2}"
lsmfield Author "$(sed -n 's/^Copyright: [-0-9, ]*//p' "$source/packaging/copyright")"
lsmfield Maintained-by "$maintainer"
if grep -n -e '@' -e example "$c/APPINFO/VELGARIN.LSM"; then
  fail "the LSM names an address"
fi
lsmfield Copying-policy "$(sed -n 's/^License: //p' "$source/packaging/copyright")"

# The sources: the files of the tree as they are (with their execute bits), and in a git work tree
# exactly those git tracks, none of them a FreeDOS floppy: those are kept beside the project.
sources=$c/SOURCE/VELGARIN/SOURCES.ZIP
[ "$(stamps "$sources")" = "$released" ] || fail "the sources' stamps are not $released"
[ -z "$(extras "$sources")" ] || fail "the sources' entries carry extra fields"
mkdir "$work/sources"
unzip -q "$sources" -d "$work/sources"
executable() {
  if [ -x "$1" ]; then echo yes; else echo no; fi
}
while IFS= read -r file; do
  cmp -s "$work/sources/$file" "$source/$file" || fail "$file in SOURCES.ZIP is not the tree's"
  [ "$(executable "$work/sources/$file")" = "$(executable "$source/$file")" ] ||
    fail "$file in SOURCES.ZIP has another execute bit"
done < <(unzip -Z1 "$sources")
if command -v git >/dev/null 2>&1 &&
  git -C "$source" ls-files --error-unmatch CMakeLists.txt >/dev/null 2>&1; then
  tracked=$(git -C "$source" ls-files -z | tr '\0' '\n' | while IFS= read -r file; do
    if [ -f "$source/$file" ]; then echo "$file"; fi
  done | sort)
  floppies=$(grep -E '(^|/)boot(12)?\.img$' <<<"$tracked" || true)
  [ -z "$floppies" ] ||
    fail "git tracks FreeDOS's floppies, which belong beside the project:" $floppies
  zipped=$(unzip -Z1 "$sources" | sort)
  [ "$zipped" = "$tracked" ] ||
    fail "SOURCES.ZIP and the tracked files differ: $(diff <(echo "$zipped") <(echo "$tracked"))"
  # A tree without git, as a release's: all its files but those of its build folders and the
  # FreeDOS floppies someone put in it.
  mkdir -p "$work/release/build/CMakeFiles" "$work/release/build-two" \
    "$work/release/tests/freedos" "$work/release/shared/freedos"
  git -C "$source" archive HEAD | tar -x -C "$work/release"
  touch "$work/release/build/CMakeCache.txt" "$work/release/build/CMakeFiles/made" \
    "$work/release/build-two/CMakeCache.txt" "$work/release/build-two/velgarin" \
    "$work/release/tests/freedos/boot.img" "$work/release/shared/freedos/boot.img" \
    "$work/release/shared/freedos/boot12.img"
  listed=$(sh "$source/packaging/doszip.sh" list "$work/release" | sort)
  committed=$(git -C "$source" ls-tree -r --name-only HEAD | sort)
  [ "$listed" = "$committed" ] || fail "the sources of a tree without git are not the release's" \
    "files: $(diff <(echo "$listed") <(echo "$committed"))"
else
  echo "no git work tree: the sources are not held to git's files"
fi

if ! command -v dosbox >/dev/null 2>&1; then
  echo "dosbox is not installed: the run in DOS is skipped"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi

# The unpacked tree is drive C:, the programs run from BIN\ on the PATH as the manual calls them,
# and the batch file they write cleans the listed folders, and only those.
printf 'Directory C:\\\r\nDirectory C:\\BIN\r\nDirectory C:\\DOC\\VELGARIN\r\n' >"$c/VELGARIN.TXT"
echo old >"$c/DOC/VELGARIN/OLD.BAK"
echo keep >"$c/SOURCE/VELGARIN/KEEP.BAK"
dosbox386 "$work/home" "$c" 'BIN\VELGARIN.COM /? > HELP.OUT' 'BIN\VELGLIST.COM /? > LHELP.OUT' \
  'PATH Z:\;C:\BIN' 'VELGARIN.COM DEL ALLPATHS\*.BAK > ECHO.OUT' 'IF ERRORLEVEL 2 ECHO S > AT2.OUT' \
  'IF ERRORLEVEL 3 ECHO S > AT3.OUT' 'COMMAND /C \VELGARIN.BAT'
head -n 1 "$c/HELP.OUT" | grep -q '^Usage: VELGARIN\.COM WORD\.\.\.'$'\r''$' ||
  fail "BIN\\VELGARIN.COM /? printed: $(cat "$c/HELP.OUT")"
head -n 1 "$c/LHELP.OUT" | grep -q '^Usage: VELGLIST\.COM \[FOLDER\] \[PATTERN\] > \\VELGARIN\.TXT'$'\r''$' ||
  fail "BIN\\VELGLIST.COM /? printed: $(cat "$c/LHELP.OUT")"
cmp "$c/VELGARIN.BAT" \
  <(printf 'DEL C:\\*.BAK \r\nDEL C:\\BIN\\*.BAK \r\nDEL C:\\DOC\\VELGARIN\\*.BAK \r\n') ||
  fail "the batch file holds: $(cat -A "$c/VELGARIN.BAT")"
cmp "$c/ECHO.OUT" "$c/VELGARIN.BAT" || fail "the echo is not the batch file"
if [ ! -s "$c/AT2.OUT" ] || [ -s "$c/AT3.OUT" ]; then
  fail "VELGARIN.COM did not end with ERRORLEVEL 2"
fi
[ ! -e "$c/DOC/VELGARIN/OLD.BAK" ] || fail "the batch file left DOC\\VELGARIN\\OLD.BAK"
[ -e "$c/SOURCE/VELGARIN/KEEP.BAK" ] || fail "the batch file removed SOURCE\\VELGARIN\\KEEP.BAK"

finish "all checks of the DOS package passed"
