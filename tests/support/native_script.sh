# Sourced by the script tests of the native tools: the build folder and xanarc, a scratch folder
# that is the current folder and goes at exit, and fail() to record a failure in status.
# usage: source tests/support/native_script.sh BUILD_DIR PLATFORM_TAG   (skips, 77, under Wine)
build=$(cd "$1" && pwd)
[ "$2" = native ] || exit 77
xanarc=$build/tools/xanarc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }
