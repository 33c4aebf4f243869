#!/usr/bin/env bash
# The Debian package's checks, one per call, on a scratch folder that "build" fills:
#   check-package.sh build SCRATCH CPACK_CONFIG  the package from the build tree's install rules,
#                                                unpacked into SCRATCH/root as dpkg lays it out
#   check-package.sh contents SCRATCH SOURCE_DATA DESKTOP_ID "BINARIES" "MAN_PAGES" MAN_SOURCE
#   check-package.sh control SCRATCH VERSION
#   check-package.sh help SCRATCH HELP_SOURCE FROM_PROGRAM  docs/help where F1 looks for it
#   check-package.sh docs SCRATCH LICENSE CHANGELOG VERSION DESKTOP_ID  the copyright file and the
#                                                changelog, and the release the metainfo names
#   check-package.sh metainfo SCRATCH DESKTOP_ID  appstreamcli on the metainfo and the whole root
#   check-package.sh desktop SCRATCH DESKTOP_ID   desktop-file-validate on the desktop entry
#   check-package.sh lintian SCRATCH              lintian's findings; fails on any error
# A validator that is not installed skips its check (exit 77) with a note of what to install.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

skip_without() {
  if ! command -v "$1" >/dev/null; then
    echo "SKIP: $1 is not installed (Debian package $2; scripts/install-deps.sh installs it)"
    exit 77
  fi
}

# The single .deb that "build" left.
package_file() {
  local debs=("$1"/out/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $1/out, found: ${debs[*]}"
  echo "${debs[0]}"
}

build() {
  local scratch=$1 config=$2
  rm -rf "$scratch"
  mkdir -p "$scratch/out"
  cpack -G DEB --config "$config" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack -G DEB failed"; }
  dpkg-deb -x "$(package_file "$scratch")" "$scratch/root"
  echo "built and unpacked: $(package_file "$scratch")"
}

contents() {
  local scratch=$1 data=$2 id=$3 binaries=$4 man_pages=$5 man_source=$6
  local root=$scratch/root
  for b in $binaries; do
    local f=$root/usr/bin/$b
    [ -f "$f" ] && [ -x "$f" ] || fail "usr/bin/$b is missing or not executable"
    [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "usr/bin/$b is not an ELF file"
  done
  cmp -s "$data/$id.desktop" "$root/usr/share/applications/$id.desktop" ||
    fail "usr/share/applications/$id.desktop is not the tool's desktop entry"
  cmp -s "$data/vorn-manager.svg" "$root/usr/share/icons/hicolor/scalable/apps/vorn-manager.svg" ||
    fail "the icon is not in usr/share/icons/hicolor/scalable/apps"
  grep -qx 'Icon=vorn-manager' "$root/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not name the installed icon"
  local metainfo=$root/usr/share/metainfo/$id.metainfo.xml
  [ -f "$metainfo" ] || fail "usr/share/metainfo/$id.metainfo.xml is missing"
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  if grep -q '@[A-Za-z_]\+@' "$metainfo"; then fail "the metainfo holds an unreplaced @name@"; fi
  # Each page compressed as Debian wants it (gzip -9n): the gzip magic, no source name (FLG 0),
  # no time (MTIME 0), the best compression (XFL 2), and the page of docs/man within.
  for m in $man_pages; do
    local page=$root/usr/share/man/man1/$m
    [ ! -e "$page" ] || fail "usr/share/man/man1/$m is installed uncompressed"
    [ -s "$page.gz" ] || fail "usr/share/man/man1/$m.gz is missing or empty"
    gzip -t "$page.gz" || fail "usr/share/man/man1/$m.gz is not a whole gzip file"
    local header
    header=$(head -c 10 "$page.gz" | od -An -tx1 | tr -d ' \n')
    [ "${header:0:6}" = 1f8b08 ] || fail "usr/share/man/man1/$m.gz has no gzip header: $header"
    [ "${header:6:2}" = 00 ] || fail "usr/share/man/man1/$m.gz names its source (gzip without -n)"
    [ "${header:8:8}" = 00000000 ] || fail "usr/share/man/man1/$m.gz holds a time (gzip without -n)"
    [ "${header:16:2}" = 02 ] || fail "usr/share/man/man1/$m.gz is not compressed with gzip -9"
    gzip -dc "$page.gz" | cmp -s - "$man_source/$m" ||
      fail "usr/share/man/man1/$m.gz is not docs/man/$m"
    gzip -dc "$page.gz" | grep -qE '^\.(TH|Dt) ' ||
      fail "usr/share/man/man1/$m.gz has no man page title line"
  done
  local stray
  stray=$(find "$root/usr/share/man" -type f ! -name '*.gz')
  [ -z "$stray" ] || fail "uncompressed files under usr/share/man: $stray"
  # Only /usr, and no libraries of its own: everything it links comes from Debian's packages.
  [ "$(ls "$root")" = usr ] || fail "the package installs outside /usr: $(ls "$root")"
  local libraries
  libraries=$(find "$root" -name '*.so' -o -name '*.so.*')
  [ -z "$libraries" ] || fail "the package bundles libraries: $libraries"
  echo "contents: $binaries, desktop entry, icon, metainfo, $man_pages (gzip -9n)"
}

# Every file of docs/help, installed where the tool looks for its help: FROM_PROGRAM is the
# help's index relative to the folder of the binaries, as the code has it.
help() {
  local scratch=$1 source=$2 from_program=$3
  local root=$scratch/root index folder
  index=$(realpath -m "$root/usr/bin/$from_program")
  folder=$(dirname "$index")
  [ -f "$index" ] || fail "the help is not at usr/bin/$from_program"
  case "$index" in
    "$root"/usr/share/*) ;;
    *) fail "the help lies outside usr/share: $index" ;;
  esac
  local count=0
  for f in "$source"/*; do
    cmp -s "$f" "$folder/$(basename "$f")" || fail "${folder#"$root"/}/$(basename "$f") is not docs/help's"
    count=$((count + 1))
  done
  [ "$(find "$folder" -type f | wc -l)" -eq "$count" ] || fail "${folder#"$root"/} holds files docs/help does not"
  echo "help: $count file(s) of docs/help in ${folder#"$root"/}"
}

control() {
  local scratch=$1 version=$2 deb
  deb=$(package_file "$scratch")
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = vorn-manager ] || fail "Package is '$(field Package)'"
  [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture is '$(field Architecture)'"
  [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not a name and an address"
  [ -n "$(field Section)" ] && [ -n "$(field Description)" ] || fail "Section or Description is empty"
  local depends
  depends=$(field Depends)
  # Each name, without its version and alternatives, is a Debian package this machine knows.
  local names
  names=$(echo "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/^ +//; s/ +$//' | grep .)
  for n in $names; do
    dpkg-query -W "$n" >/dev/null 2>&1 || fail "Depends names '$n', which is no installed package"
  done
  for n in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6svg6 libqt6charts6 \
    fonts-nanum; do
    echo "$names" | grep -qx "$n" || fail "Depends lacks $n: $depends"
  done
  echo "control: $(field Package) $(field Version) $(field Architecture); Depends: $depends"
}

# The copyright file in the machine-readable format, made from LICENSE; the changelog compressed
# as Debian wants it (gzip -9n), docs/changelog within, its newest entry the project's version;
# and the metainfo's release the changelog's newest, by version and by day.
docs() {
  local scratch=$1 license=$2 changelog=$3 version=$4 id=$5
  local doc=$scratch/root/usr/share/doc/vorn-manager
  local copyright=$doc/copyright
  [ -f "$copyright" ] || fail "usr/share/doc/vorn-manager/copyright is missing"
  [ "$(head -n 1 "$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
  grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no 'Files: *' paragraph"
  local holder
  holder=$(sed -nE 's/^Copyright \(c\) //p' "$license")
  [ -n "$holder" ] || fail "LICENSE names no copyright holder"
  grep -qxF "Copyright: $holder" "$copyright" || fail "the copyright file does not name '$holder'"
  grep -qx 'License: Expat' "$copyright" || fail "the copyright file's licence is not Expat (MIT)"
  # The licence's text, its continuation lines unindented and " ." as empty lines, is LICENSE's.
  sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed -E 's/^ //; s/^\.$//' |
    cmp -s - <(sed -n '/^Permission is hereby granted/,$p' "$license") ||
    fail "the copyright file's licence text is not LICENSE's"

  local log=$doc/changelog.gz
  [ -s "$log" ] || fail "usr/share/doc/vorn-manager/changelog.gz is missing or empty"
  local header
  header=$(head -c 10 "$log" | od -An -tx1 | tr -d ' \n')
  [ "${header:6:10}" = 0000000000 ] && [ "${header:16:2}" = 02 ] ||
    fail "changelog.gz is not compressed with gzip -9n: $header"
  gzip -dc "$log" | cmp -s - "$changelog" || fail "changelog.gz is not docs/changelog"
  local top top_date
  top=$(head -n 1 "$changelog" | sed -nE 's/^vorn-manager \(([^)]+)\) .*/\1/p')
  [ "$top" = "$version" ] || fail "the changelog's newest entry is '$top', the project's is $version"
  top_date=$(sed -nE 's/^ -- .+>  (.+)$/\1/p' "$changelog" | head -n 1)
  top_date=$(date -u -d "$top_date" +%Y-%m-%d) || fail "the changelog's newest date is unreadable"
  local metainfo=$scratch/root/usr/share/metainfo/$id.metainfo.xml
  grep -qF "<release version=\"$version\" date=\"$top_date\"/>" "$metainfo" ||
    fail "the metainfo's release is not $version of $top_date, as the changelog has it"
  echo "docs: copyright (Expat, $holder), changelog.gz ($top, $top_date)"
}

metainfo() {
  local scratch=$1 id=$2
  skip_without appstreamcli appstream
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/$id.metainfo.xml"
  appstreamcli validate-tree --no-net "$scratch/root"
}

desktop() {
  local scratch=$1 id=$2
  skip_without desktop-file-validate desktop-file-utils
  desktop-file-validate "$scratch/root/usr/share/applications/$id.desktop"
  echo "desktop-file-validate: $id.desktop is valid"
}

# lintian's findings on the package, all printed; the check fails on any error (E:), and on the
# tags of what the package was made to do right (its compressed man pages, the description's
# line lengths) at any level, so warnings and notes of the rest are reported and left to a reader.
lintian_findings() {
  local scratch=$1 deb findings
  skip_without lintian lintian
  deb=$(package_file "$scratch")
  findings=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
  echo "lintian on $(basename "$deb"):"
  echo "${findings:-(no findings)}"
  local fixed='uncompressed-manual-page|poor-compression-in-manual-page'
  fixed+='|wrong-compression-in-manual-page|package-contains-timestamped-gzip'
  fixed+='|extended-description-line-too-long'
  if echo "$findings" | grep -E ": ($fixed)( |$)"; then
    fail "lintian finds what the package was made to do right done wrong (above)"
  fi
  if echo "$findings" | grep -E '^E: '; then
    fail "lintian finds errors (above)"
  fi
}

case "${1:-}" in
  build | contents | control | help | docs | metainfo | desktop) "$@" ;;
  lintian) shift && lintian_findings "$@" ;;
  *) fail "unknown check '${1:-}'" ;;
esac
