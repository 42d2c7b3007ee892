#!/usr/bin/env bash
# realworld.sh - formats real code of every bundled language and compares
# srcfmt's comment, string and keyword marks with Pygments' tokens.
#
#   bench/realworld.sh [--no-install] [--repick] [--lang NAME]... [BUILD_DIR]
#
# BUILD_DIR (default build) holds the srcfmt binary; the database is the
# bundled share/srcfmtdefs.  The work folder is BUILD_DIR/realworld
# (REALWORLD_WORK overrides it): the unpacked sources, the corpus, its
# manifest (manifest.txt: where each file came from, with the package
# version or the commit, and a checksum) and details.txt (per file: the
# agreement and the runaways).
#
# What it needs: the Debian packages below (installed with apt-get when
# missing, unless --no-install), the npm registry for the npm packages
# (packed into the work folder, nothing installed globally), and for the
# languages no Debian package ships, git snapshots of public repositories at
# the commits named in bench/realworld_compare.py, looked for under
# REALWORLD_MIRROR (default /work/.mirror, owner+name/repo).  A language
# whose sources are missing is reported and has no files.
#
# The files are those bench/realworld.manifest lists (the corpus of the
# recorded figures; a file that is gone or changed is reported and left
# out); --repick picks them afresh from what the machine has, by the rules
# in realworld_compare.py, and the new manifest.txt can replace the pinned
# one.
#
# Not part of ctest.  A run takes under 10 s on 15 cores (the first one
# a minute more for installing and unpacking).  The corpus is the same from run
# to run while the package versions and commits stay the same; the manifest
# tells.  How to read the table: docs/languages.md.
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
install=1
pins=(--pins "$here/realworld.manifest")
langs=()
build=
while [ $# -gt 0 ]; do
  case $1 in
    --no-install) install=0 ;;
    --repick) pins=() ;;
    --lang) langs+=(--lang "$2"); shift ;;
    *) build=$1 ;;
  esac
  shift
done
build=${build:-$top/build}
srcfmt=$build/srcfmt
[ -x "$srcfmt" ] || { echo "realworld: no $srcfmt (build first)" >&2; exit 1; }
work=${REALWORLD_WORK:-$build/realworld}
mkdir -p "$work/npm"
py=/usr/bin/python3

debs=(python3-pygments libstdc++-12-dev openjdk-17-source golang-1.19-src rust-src fpc-source-3.2.2
  libgnat-12 guile-3.0-libs postgresql-15 perl-modules-5.36 libruby3.1 lua-penlight gawk dpkg-dev
  texlive-base texlive-plain-generic texlive-latex-base libpython3.11-stdlib)
missing=()
for p in "${debs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ $install = 1 ]; then
    echo "realworld: installing ${missing[*]}" >&2
    apt-get install -y -qq "${missing[@]}" >&2
  else
    echo "realworld: missing Debian packages: ${missing[*]}" >&2
  fi
fi

for spec in express@4.21.2 marked@4.3.0 rxjs@7.8.1; do
  name=${spec%@*}
  ver=${spec##*@}
  [ -f "$work/npm/$name-$ver.tgz" ] || (cd "$work/npm" && npm pack --silent "$spec" >/dev/null)
done

start=$(date +%s)
"$py" "$here/realworld_compare.py" gather "$work" "${pins[@]}"
"$py" "$here/realworld_compare.py" compare "$work" "$srcfmt" "$top/share/srcfmtdefs" \
  --details "$work/details.txt" "${langs[@]}"
echo "($(($(date +%s) - start)) s; corpus $work/manifest.txt, per file $work/details.txt)"
