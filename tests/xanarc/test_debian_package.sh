#!/usr/bin/env bash
# The install rules and the Debian package: `cmake --install` puts xanarc, velanto-sign and the
# updater in bin/; `cpack -G DEB` makes a package of the two tools with their libraries as
# dependencies, and the xanarc it unpacks works on an archive.
set -euo pipefail
build=$(cd "$1" && pwd)
[ "$2" = native ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

cmake --install "$build" --prefix "$work/prefix" > install.log
for program in xanarc velanto-sign maj; do
  [ -x "prefix/bin/$program" ] || fail "cmake --install: no bin/$program: $(cat install.log)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls package/*.deb)
[ "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -c '^\./usr/bin/.')" = 2 ] || fail "package content: $(dpkg-deb -c "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libgcrypt20 zlib1g; do
  grep -q "$library" <<< "$depends" || fail "the package does not depend on $library: '$depends'"
done

dpkg-deb -x "$deb" root
printf 'packed by zip\n' > note.txt
zip -q -X note.zip note.txt
[ "$(root/usr/bin/xanarc extract -O note.zip note.txt)" = "packed by zip" ] || fail "the unpacked xanarc did not extract"
root/usr/bin/xanarc test note.zip > /dev/null || fail "the unpacked xanarc did not verify"
usage=$(root/usr/bin/velanto-sign --help 2>&1 || true)
grep -q "velanto-sign keygen" <<< "$usage" || fail "the unpacked velanto-sign does not start: $usage"
[ $status = 0 ] && echo "install rules and Debian package: as expected"
exit $status
