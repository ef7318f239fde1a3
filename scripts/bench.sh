#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, in their own folder) and runs every bench binary, then prints
# one table of every figure and every ratio against its target.
#
# Output convention: after its benchmarks run, every bench binary prints to stdout (the printers
# are in bench/BenchSummary.h)
#   figure <name>: <value> <unit>
#   ratio <name>: <x> (target <= <y>) met|missed        or (target >= <y>)
#   ratio <name>: n/a (not measured)
# A ratio compares a figure with its reference measured in the same run (ours / reference); a
# bound uses the same line with the value itself as <x> (allocations per frame, megabytes).
# Beside each ratio, figures <name>_worst and <name>_reference_worst give both sides' slowest
# repetition; distributions print _median, _p99, _p99_9, _max and _mean figures.
#
# Usage: scripts/bench.sh [build-dir]          (default build-bench)
#   MR_BENCH_ONLY="bench_frames bench_startup"  runs only those binaries
#   MR_BENCH_JOBS=6                             build jobs (default: all cores)
#   MR_BENCH_ARGS="--benchmark_min_time=0.2"    extra arguments for every binary
#   MR_BENCH_CPU=5                              runs each binary pinned to that core (taskset; the
#                                               build is not pinned)
# Each binary's whole output is kept in <build-dir>/bench-logs/<binary>.txt. With valgrind
# installed, the data-file comparisons are counted in instructions too (scripts/bench_instructions.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
dir=${1:-build-bench}
jobs=${MR_BENCH_JOBS:-$(nproc)}

binaries=()
for src in bench/bench_*.cpp; do
  name=$(basename "$src" .cpp)
  if [ -n "${MR_BENCH_ONLY:-}" ] && [[ " $MR_BENCH_ONLY " != *" $name "* ]]; then continue; fi
  binaries+=("$name")
done
if [ ${#binaries[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark selected" >&2
  exit 1
fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMR_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target "${binaries[@]}"

logs="$dir/bench-logs"
mkdir -p "$logs"
summary="$logs/summary.txt"
: >"$summary"
failed=()
for name in "${binaries[@]}"; do
  log="$logs/$name.txt"
  start=$(date +%s)
  echo "== $name" >&2
  # The start-up bench also measures the host in a window: without a display, on a virtual one.
  runner=()
  if [ -n "${MR_BENCH_CPU:-}" ]; then runner=(taskset -c "$MR_BENCH_CPU"); fi
  if [ "$name" = bench_startup ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    runner=("${runner[@]}" xvfb-run -a -s "-screen 0 1280x720x24")
  fi
  # shellcheck disable=SC2086 # MR_BENCH_ARGS is a list of arguments
  if ! "${runner[@]}" "$dir/bench/$name" ${MR_BENCH_ARGS:-} >"$log" 2>&1; then
    failed+=("$name")
  fi
  echo "   $(( $(date +%s) - start )) s, output in $log" >&2
  # Colour codes of the console reporter may precede a line: drop them before matching.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^(figure|ratio) ' | sed "s|^|$name |" >>"$summary" || true
done

# The data-file comparisons again, counted in instructions (wall times move on a busy machine).
if [[ " ${binaries[*]} " == *" bench_datafiles "* && " ${binaries[*]} " == *" bench_startup "* ]] &&
   command -v valgrind >/dev/null; then
  echo "== instruction counts (callgrind)" >&2
  if bash scripts/bench_instructions.sh "$dir" >"$logs/instructions.txt" 2>&1; then
    grep -E '^figure ' "$logs/instructions.txt" | sed "s|^|instructions |" >>"$summary" || true
  else
    failed+=("bench_instructions.sh")
  fi
fi

awk '
  function row(bin, kind, name, value, target, result) {
    printf "%-22s %-6s %-48s %-16s %-12s %s\n", bin, kind, name, value, target, result
  }
  BEGIN { row("binary", "kind", "name", "value", "target", "result"); met = missed = unmeasured = 0 }
  {
    bin = $1; kind = $2
    line = $0; sub(/^[^ ]+ [^ ]+ /, "", line)
    colon = index(line, ": "); name = substr(line, 1, colon - 1); rest = substr(line, colon + 2)
    if (kind == "figure") { row(bin, kind, name, rest, "", ""); next }
    if (rest ~ /^n\/a/) { row(bin, kind, name, "n/a", "", "not measured"); ++unmeasured; next }
    split(rest, w, " ")
    target = rest; sub(/^[^(]*\(target /, "", target); sub(/\).*$/, "", target)
    result = w[length(w)]
    row(bin, kind, name, w[1], target, result)
    if (result == "met") ++met; else ++missed
  }
  END { printf "\n%d ratios: %d met, %d missed, %d not measured\n", met + missed + unmeasured, met, missed, unmeasured }
' "$summary"

if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: failed: ${failed[*]} (see $logs)" >&2
  exit 1
fi
