#!/usr/bin/env bash
# check_exports.sh LIB: every dynamic symbol LIB defines is part of its
# interface (Emb_ functions and the named form helpers).
set -euo pipefail
lib=${1:?usage: check_exports.sh LIB}
allowed='^(Emb_[A-Za-z0-9_]+|ZQEMB_get_form_description|ZQEMB_get_form_description_with_prefix|ZQEMB_get_encoding_description|zqemb_form_get_names|zqemb_get_right_form|zqemb_form_validate_settings|zqemb_testdupmodel)$'
symbols=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sed 's/@.*//')
[ -n "$symbols" ] || { echo "no exported symbols in $lib"; exit 1; }
bad=$(grep -Ev "$allowed" <<<"$symbols" || true)
if [ -n "$bad" ]; then echo "unexpected exports:"; echo "$bad"; exit 1; fi
for name in Emb_Form_GetInt Emb_Job_OpenEx Emb_Job_Close; do
  grep -qx "$name" <<<"$symbols" || { echo "$name is not exported"; exit 1; }
done
echo "$(wc -l <<<"$symbols") exports, all in the interface"
