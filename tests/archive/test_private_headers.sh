#!/usr/bin/env bash
# The archive component's insides (archive/internal/ and its inflate engines' folders) stay its
# own: the updater, the tools, the benchmarks and the lower layers include only the headers at
# the top of archive/, which say what a caller may use. The directory and the records are insides
# wherever they lie. Its own unit tests may reach inside.
set -euo pipefail
source_dir=${VELANTO_SOURCE_DIR:?}
[ "$2" = native ] || exit 77
cd "$source_dir"
inside='#[[:space:]]*include[[:space:]]*["<]archive/([^">]*/|(DirManager|Records)\.h)'

# The pattern must catch every form of such an include before its silence can mean anything.
for line in '#include "archive/internal/DirManager.h"' '#include "archive/DirManager.h"' \
  '#include "archive/Records.h"' '#  include <archive/internal/Records.h>' '#include "archive/isal/Inflate.h"'; do
  grep -qE "$inside" <<< "$line" || { echo "FAIL: the check misses: $line"; exit 1; }
done
for line in '#include "archive/Xanarc.h"' '#include "archive/Item.h"'; do
  ! grep -qE "$inside" <<< "$line" || { echo "FAIL: the check refuses a public header: $line"; exit 1; }
done

offending=$(grep -rnE "$inside" app tools bench toolkit net platform crypto --include='*.h' --include='*.cpp' || true)
if [ -n "$offending" ]; then
  echo "Includes of the archive component's insides outside it:"
  echo "$offending"
  exit 1
fi
