#!/usr/bin/env bash
# The install rules and the Debian package: `cmake --install` puts xanarc, velanto-sign and the
# updater in bin/; `cpack -G DEB` makes a package of the two tools with their libraries as
# dependencies, their manual pages, bash completion, copyright and changelog. Installed by dpkg
# into a throwaway root, `man xanarc` reads its page there and the tools work; lintian finds no
# error and no warning.
set -euo pipefail
build=$(cd "$1" && pwd)
[ "$2" = native ] || exit 77
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

cmake --install "$build" --prefix "$work/prefix" > install.log
for installed in bin/xanarc bin/velanto-sign bin/maj share/man/man1/xanarc.1.gz share/man/man1/velanto-sign.1.gz \
  share/bash-completion/completions/xanarc share/bash-completion/completions/velanto-sign; do
  [ -e "prefix/$installed" ] || fail "cmake --install: no $installed: $(cat install.log)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls package/*.deb)
[ "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -c '^\./usr/bin/.')" = 2 ] || fail "package content: $(dpkg-deb -c "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libgcrypt20 zlib1g; do
  grep -q "$library" <<< "$depends" || fail "the package does not depend on $library: '$depends'"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "no extended description: $(dpkg-deb -f "$deb" Description)"

# A root of its own: dpkg's database there, the libraries of the machine, documentation kept
# even where the machine's dpkg leaves it out.
mkdir -p root/var/lib/dpkg/updates root/var/lib/dpkg/info
: > root/var/lib/dpkg/status
dpkg --root="$work/root" --force-depends --force-not-root --force-script-chrootless \
  --path-include='/usr/share/man/*' --path-include='/usr/share/doc/*' -i "$deb" > dpkg.log 2>&1 ||
  { cat dpkg.log; exit 1; }
installed=$(dpkg --root="$work/root" -s velanto-tools | sed -n 's/^Status: //p')
[ "$installed" = "install ok installed" ] || fail "dpkg did not install the package: $installed"
cmp -s root/usr/share/doc/velanto-tools/copyright "$source_dir/tools/debian/copyright" || fail "no copyright file"
grep -q "The velanto updater authors" root/usr/share/doc/velanto-tools/copyright || fail "the copyright holder is not named"
page=$(MANWIDTH=100 man --manpath="$work/root/usr/share/man" -P cat xanarc 2> man.err) || fail "man xanarc: $(cat man.err)"
for text in "xanarc - list, test and extract ZIP archives" "--strip-components" "-P PASSWORD" "EXIT STATUS"; do
  grep -qF -- "$text" <<< "$page" || fail "man xanarc does not say '$text'"
done
MANWIDTH=100 man --manpath="$work/root/usr/share/man" -P cat velanto-sign 2> man.err | grep -q -- "--force" ||
  fail "man velanto-sign: $(cat man.err)"
# The completion offers each command's options.
completion_cases=(
  "xanarc extract a.zip --str|--strip-components"
  "xanarc test a.zip --j|--jobs"
  "xanarc ex|extract"
  "velanto-sign pu|pubkey publish"
  "velanto-sign publish k r s --f|--force"
)
for row in "${completion_cases[@]}"; do
  IFS='|' read -r line expected <<< "$row"
  offered=$(bash -c 'shopt -s extglob; source "$1"; read -ra COMP_WORDS <<< "$2"; COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "_${COMP_WORDS[0]//-/_}"; echo "${COMPREPLY[*]}"' - "root/usr/share/bash-completion/completions/${line%% *}" "$line")
  [ "$offered" = "$expected" ] || fail "completion of '$line': '$offered', '$expected' expected"
done

printf 'packed by zip\n' > note.txt
zip -q -X note.zip note.txt
[ "$(root/usr/bin/xanarc extract -O note.zip note.txt)" = "packed by zip" ] || fail "the installed xanarc did not extract"
root/usr/bin/xanarc test note.zip > /dev/null || fail "the installed xanarc did not verify"
usage=$(root/usr/bin/velanto-sign --help) || fail "velanto-sign --help: status $?"
grep -q "velanto-sign keygen" <<< "$usage" || fail "the installed velanto-sign does not start: $usage"

# No error, no warning, and the hardening Debian asks for (bindnow, fortify, read-only relocations).
lcode=0; lintian --display-info --fail-on error,warning "$deb" > lintian.txt 2>&1 || lcode=$?
[ "$lcode" = 0 ] || fail "lintian: status $lcode: $(grep -v 'root privileges' lintian.txt)"
! grep -q 'hardening-' lintian.txt || fail "lintian: $(grep 'hardening-' lintian.txt)"
[ $status = 0 ] && echo "install rules and Debian package: as expected"
exit $status
