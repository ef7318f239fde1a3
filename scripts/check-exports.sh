#!/usr/bin/env bash
# Checks a built libMarbleRush.so: `file` describes it with the given pattern (e.g. "ARM aarch64"),
# it exports JNI_OnLoad, and for each Java class with native methods (the activity,
# java/com/mintleaf/PocketLeap/AppActivity.java, and the engine's phone glue,
# java/com/mintleaf/engine/EngineGlue.java), the entry points listed for it are exactly the
# native methods the class declares and exactly the functions the library exports under the
# class's JNI prefix. The activity's are read from the game's call table
# (platform/KRPlatformCalls.h) with the C preprocessor, so their names are written only there.
# Usage: check-exports.sh path/to/libMarbleRush.so ["file pattern"]
set -euo pipefail
cd "$(dirname "$0")/.."
lib=${1:?"usage: check-exports.sh libMarbleRush.so [file pattern]"}
pattern=${2:-}
fail() {
  echo "check-exports.sh: $*" >&2
  exit 1
}

description=$(file -L "$lib")
echo "$description"
if [ -n "$pattern" ] && [[ "$description" != *"$pattern"* ]]; then
  fail "$lib is not $pattern"
fi

# Defined (section index not UND), globally visible functions of the dynamic symbol table.
exported=$(readelf --dyn-syms -W "$lib" | awk '$4 == "FUNC" && ($5 == "GLOBAL" || $5 == "WEAK") && $7 != "UND" { print $8 }' |
  sed 's/@.*//' | sort -u)
grep -qx JNI_OnLoad <<<"$exported" || fail "$lib does not export: JNI_OnLoad"

# table_symbols <header> <expansion>: the names the preprocessor makes of <expansion> (a table's
# rows, each expanded to its exported symbol) after including <header>, one a line.
table_symbols() {
  printf '#include "%s"\n%s\n' "$1" "$2" | ${CXX:-c++} -E -P -x c++ -I. - | tr -s ' \t' '\n\n' | grep . | sort -u
}

# java_natives <Java source>: the names of the class's native methods, one a line.
java_natives() {
  sed -nE 's/.*\bnative [A-Za-z]+ ([A-Za-z0-9_]+)\(.*/\1/p' "$1" | sort -u
}

# check_class <Java source> <JNI prefix> <symbols>: the class's natives, the listed symbols and
# the library's exports under the prefix are the same names. Prints how many.
check_class() {
  local java=$1 prefix=$2 symbols=$3
  local natives listed missing extra
  natives=$(java_natives "$java")
  listed=$(sed -n "s/^$prefix//p" <<<"$symbols")
  [ -n "$listed" ] || fail "the table of $java lists no entry points"
  if [ "$natives" != "$listed" ]; then
    fail "$java and its table differ:"$'\n'"$(diff <(echo "$natives") <(echo "$listed") | grep '^[<>]')"
  fi
  missing=$(grep -vxF -f <(echo "$exported") <<<"$symbols" || true)
  [ -z "$missing" ] || fail "$lib does not export: $(echo $missing)"
  extra=$(grep "^$prefix" <<<"$exported" | grep -vxF -f <(echo "$symbols") || true)
  [ -z "$extra" ] || fail "$lib exports entry points $java does not declare: $(echo $extra)"
  grep -c . <<<"$listed"
}

activity=$(check_class java/com/mintleaf/PocketLeap/AppActivity.java Java_com_mintleaf_PocketLeap_AppActivity_ \
  "$(table_symbols platform/KRPlatformCalls.h 'KR_ENTRY_POINTS(KR_ENTRY_POINT_SYMBOL)')")
glue=$(check_class java/com/mintleaf/engine/EngineGlue.java Java_com_mintleaf_engine_EngineGlue_ \
  "$(java_natives java/com/mintleaf/engine/EngineGlue.java | sed s/^/Java_com_mintleaf_engine_EngineGlue_/)")
echo "$lib exports JNI_OnLoad, the $activity entry points of the activity and the glue's $glue"
