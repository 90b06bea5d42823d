#!/bin/sh
# The package for DOS users: a ZIP in the layout FreeDOS installs. Every entry is stamped with the
# release's time, the entries are in name order and carry no host times or owners, so the same
# inputs give the same bytes.
#
#   doszip.sh list SOURCEDIR
#     prints the project's source files, one a line, relative to SOURCEDIR: where git tracks the
#     tree, the files it tracks as they are in the tree, so that they are the sources that were
#     built; in a tree without git, as an unpacked release is, every file but those of .git and of
#     build folders (any folder that holds a CMakeCache.txt); in both, less any FreeDOS floppy of
#     the tests (boot.img, boot12.img) found in the tree.
#   doszip.sh sources SOURCEDIR STAMP ZIP
#     zips those files as ZIP; a ZIP that holds the same bytes already is left as it is.
#   doszip.sh manual PAGE TEXT
#     makes the DOS manual TEXT, as DOS text, from the DOS manual's roff source PAGE.
#   doszip.sh package ZIP STAMP LSM LICENSE VELGARIN.COM VELGLIST.COM VELGARIN.DOC VELGLIST.DOC
#       SOURCES
#     makes the package ZIP: APPINFO\VELGARIN.LSM, the programs in BIN\, in DOC\VELGARIN\ their
#     manuals as the manual command made them and the licence, and the sources' ZIP as
#     SOURCE\VELGARIN\SOURCES.ZIP (their names are not all 8.3 names).
#
# STAMP is a time as touch -t takes it, in UTC. MANDOC and ZIPTOOL name the formatter and the
# archiver (mandoc and zip by default).
set -eu
export TZ=UTC0 LC_ALL=C
mandoc=${MANDOC:-mandoc}
ziptool=${ZIPTOOL:-zip}

list() {
  cd "$1"
  sourcefiles | grep -vE "$notsources"
}

# FreeDOS's boot floppies, which only the tests use and which are kept beside the project, not in
# it: they are FreeDOS's, not velgarin's, and the package never carries one that was put in the
# tree.
notsources='(^|/)boot(12)?\.img$'

sourcefiles() {
  if command -v git >/dev/null 2>&1 &&
    git ls-files --error-unmatch CMakeLists.txt >/dev/null 2>&1; then
    # A tracked file removed from the tree is not part of what was built.
    git ls-files -z | tr '\0' '\n' | while IFS= read -r file; do
      if [ -f "$file" ]; then printf '%s\n' "$file"; fi
    done
  else
    builds=$(find . -name .git -prune -o -name CMakeCache.txt -print |
      sed 's|^\./||; s|/\{0,1\}CMakeCache.txt$||')
    find . -name .git -prune -o -type f -print | sed 's|^\./||' | awk -v builds="$builds" '
      BEGIN { count = split(builds, build, "\n") }
      {
        for (i = 1; i <= count; ++i)
          if (index($0, build[i] "/") == 1)
            next
        print
      }'
  fi
}

# Zips the files in folder $2 as $1 (an absolute path), all of them stamped, without folder entries
# or extra fields.
stampzip() {
  rm -f "$1"
  (
    cd "$2"
    find . -exec touch -t "$stamp" {} +
    find . -type f | sed 's|^\./||' | sort | "$ziptool" -X -D -q -9 -@ "$1"
  )
}

# Text as DOS reads it, with CR LF line ends, of at most 78 columns (an 80-column screen, with room
# for the viewers that wrap before the last column): any longer line or control character fails
# the build.
dostext() {
  awk -v text="$1" '
    length($0) > 78 || /[^ -~]/ {
      printf "%s: line %d is longer than 78 characters or holds a control character\n", text, NR \
        >"/dev/stderr"
      bad = 1
    }
    { printf "%s\r\n", $0 }
    END { exit bad }' "$1" >"$2"
}

# A manual page as DOS text, as dostext makes it; the formatter's overstriking for bold and
# underline is dropped.
dosmanual() {
  "$mandoc" -T ascii -O width=78 "$1" >"$2.ascii"
  awk -v page="$1" '
    { gsub(/.\b/, "") }
    length($0) > 78 || /[^ -~]/ {
      printf "%s: line %d of the text is longer than 78 characters or holds a control character\n",
        page, NR >"/dev/stderr"
      bad = 1
    }
    { printf "%s\r\n", $0 }
    END { exit bad }' "$2.ascii" >"$2"
  rm -f "$2.ascii"
}

# A folder for the files to be zipped beside the ZIP, removed at the end.
makestage() {
  stage=$(mktemp -d "$1.XXXXXX")
  trap 'rm -rf "$stage"' EXIT
}

absolute() {
  case $1 in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s/%s\n' "$(pwd)" "$1" ;;
  esac
}

command=$1
shift
case $command in
  list)
    list "$1"
    ;;
  manual)
    dosmanual "$1" "$2"
    ;;
  sources)
    source=$1 stamp=$2 zip=$(absolute "$3")
    makestage "$zip"
    mkdir "$stage/tree"
    list "$source" >"$stage/files"
    while IFS= read -r file; do
      mkdir -p "$stage/tree/$(dirname "$file")"
      cp "$source/$file" "$stage/tree/$file"
      if [ -x "$source/$file" ]; then mode=755; else mode=644; fi
      chmod "$mode" "$stage/tree/$file"
    done <"$stage/files"
    stampzip "$stage/new.zip" "$stage/tree"
    if ! cmp -s "$stage/new.zip" "$zip"; then mv "$stage/new.zip" "$zip"; fi
    ;;
  package)
    zip=$(absolute "$1") stamp=$2
    # A package that cannot be made anew is no package: no old one stays behind.
    rm -f "$zip"
    makestage "$zip"
    tree=$stage/tree
    mkdir -p "$tree/APPINFO" "$tree/BIN" "$tree/DOC/VELGARIN" "$tree/SOURCE/VELGARIN"
    dostext "$3" "$tree/APPINFO/VELGARIN.LSM"
    dostext "$4" "$tree/DOC/VELGARIN/LICENSE.TXT"
    cp "$5" "$tree/BIN/VELGARIN.COM"
    cp "$6" "$tree/BIN/VELGLIST.COM"
    cp "$7" "$tree/DOC/VELGARIN/VELGARIN.DOC"
    cp "$8" "$tree/DOC/VELGARIN/VELGLIST.DOC"
    cp "$9" "$tree/SOURCE/VELGARIN/SOURCES.ZIP"
    find "$tree" -type f -exec chmod 644 {} +
    stampzip "$stage/new.zip" "$tree"
    mv "$stage/new.zip" "$zip"
    ;;
  *)
    echo "doszip.sh: no such command: $command" >&2
    exit 2
    ;;
esac
