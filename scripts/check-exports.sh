#!/usr/bin/env bash
# Checks a built libMarbleRush.so: it exports JNI_OnLoad, one entry point for every native
# method the activity declares (java/com/mintleaf/PocketLeap/AppActivity.java), 35 in all, and
# one for every native method of the engine's phone glue (java/com/mintleaf/engine/EngineGlue.java),
# and, when a pattern is given, `file` describes it with that pattern (e.g. "ARM aarch64").
# Usage: check-exports.sh path/to/libMarbleRush.so ["file pattern"]
set -euo pipefail
cd "$(dirname "$0")/.."
lib=${1:?"usage: check-exports.sh libMarbleRush.so [file pattern]"}
pattern=${2:-}
activity=java/com/mintleaf/PocketLeap/AppActivity.java
prefix=Java_com_mintleaf_PocketLeap_AppActivity_
expected_count=35

description=$(file -L "$lib")
echo "$description"
if [ -n "$pattern" ] && [[ "$description" != *"$pattern"* ]]; then
  echo "check-exports.sh: $lib is not $pattern" >&2
  exit 1
fi

natives=$(sed -nE 's/.*\bnative [A-Za-z]+ ([A-Za-z0-9_]+)\(.*/\1/p' "$activity" | sort -u)
count=$(echo "$natives" | grep -c .)
if [ "$count" -ne "$expected_count" ]; then
  echo "check-exports.sh: $activity declares $count native methods, not $expected_count" >&2
  exit 1
fi
# Defined (section index not UND), globally visible functions of the dynamic symbol table.
exported=$(readelf --dyn-syms -W "$lib" | awk '$4 == "FUNC" && ($5 == "GLOBAL" || $5 == "WEAK") && $7 != "UND" { print $8 }' |
  sed 's/@.*//' | sort -u)
missing=()
for name in JNI_OnLoad $(echo "$natives" | sed "s/^/$prefix/"); do
  grep -qx "$name" <<<"$exported" || missing+=("$name")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "check-exports.sh: $lib does not export: ${missing[*]}" >&2
  exit 1
fi
extra=$(grep "^$prefix" <<<"$exported" | sed "s/^$prefix//" | grep -vxF "$natives" || true)
if [ -n "$extra" ]; then
  echo "check-exports.sh: $lib exports entry points the activity does not declare: $extra" >&2
  exit 1
fi
# The phone glue: every native method of its Java class, and no entry point it does not declare.
glue=java/com/mintleaf/engine/EngineGlue.java
glue_prefix=Java_com_mintleaf_engine_EngineGlue_
glue_natives=$(sed -nE 's/.*\bnative [A-Za-z]+ ([A-Za-z0-9_]+)\(.*/\1/p' "$glue" | sort -u)
glue_count=$(echo "$glue_natives" | grep -c .)
glue_missing=()
for name in $(echo "$glue_natives" | sed "s/^/$glue_prefix/"); do
  grep -qx "$name" <<<"$exported" || glue_missing+=("$name")
done
if [ ${#glue_missing[@]} -gt 0 ]; then
  echo "check-exports.sh: $lib does not export the glue's: ${glue_missing[*]}" >&2
  exit 1
fi
glue_extra=$(grep "^$glue_prefix" <<<"$exported" | sed "s/^$glue_prefix//" | grep -vxF "$glue_natives" || true)
if [ -n "$glue_extra" ]; then
  echo "check-exports.sh: $lib exports glue entry points $glue does not declare: $glue_extra" >&2
  exit 1
fi
echo "$lib exports JNI_OnLoad, the $expected_count entry points and the glue's $glue_count"
