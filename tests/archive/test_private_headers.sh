#!/usr/bin/env bash
# The archive component's insides (archive/internal/ and its inflate engines' folders) stay its
# own: the updater, the tools, the benchmarks and the lower layers include only the headers at
# the top of archive/. Its own unit tests may reach inside.
set -euo pipefail
source_dir=${VELANTO_SOURCE_DIR:?}
[ "$2" = native ] || exit 77
cd "$source_dir"
offending=$(grep -rnE '#[[:space:]]*include[[:space:]]*["<]archive/[^">]*/' app tools bench toolkit net platform crypto \
  --include='*.h' --include='*.cpp' || true)
if [ -n "$offending" ]; then
  echo "Includes of the archive component's insides outside it:"
  echo "$offending"
  exit 1
fi
