#!/usr/bin/env bash
# check_emb_copies.sh LIB: LIB defines its own (local) copies of the
# property-list store and the bundle helper, without wx class information.
set -euo pipefail
lib=${1:?usage: check_emb_copies.sh LIB}
symbols=$(nm -C --defined-only "$lib")
for name in 'zqwxMacNSDictionaryConfig::FlushToFile' 'zqwxMacBundle::GetResourceFullPath' 'zqwxPlistParse'; do
  grep -q "$name" <<<"$symbols" || { echo "$lib has no $name"; exit 1; }
done
if grep -q 'zqwxMacNSDictionaryConfig::ms_classInfo' <<<"$symbols"; then
  echo "$lib registers zqwxMacNSDictionaryConfig with wx"; exit 1
fi
echo "own copies, no class information"
