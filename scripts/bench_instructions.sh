#!/usr/bin/env bash
# The data-file comparisons counted in instructions instead of timed: on a busy machine wall
# times move by tens of percent, an instruction count of the same work does not. Each side of a
# comparison is one pass in a function of its own (MR_BENCH_COUNTED in bench/); the binaries run
# under callgrind and every such function's instructions per call are read from its callers'
# records. Instructions leave out the kernel's part (opening and reading the files), which both
# sides share, and count a cache miss as one instruction: a ratio here is the code's own.
#
# Usage: scripts/bench_instructions.sh [build-dir]     (default build-bench, made by scripts/bench.sh)
# Prints "figure instructions_<pass>: N per call" and "figure instruction_ratio_<name>: R x"
# lines (scripts/bench.sh adds them to its summary), and keeps the callgrind files in
# <build-dir>/bench-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
command -v valgrind >/dev/null || { echo "bench_instructions.sh: valgrind is not installed" >&2; exit 1; }
for name in bench_datafiles bench_startup; do
  [ -x "$dir/bench/$name" ] || { echo "bench_instructions.sh: no $dir/bench/$name (run scripts/bench.sh first)" >&2; exit 1; }
done
logs="$dir/bench-logs"
mkdir -p "$logs"

run() {  # name filter
  # The start-up bench measures the host in a window only with a display: not here.
  env -u DISPLAY nice valgrind --tool=callgrind --callgrind-out-file="$logs/$1.callgrind" \
    "$dir/bench/$1" --benchmark_filter="$2" --benchmark_min_time=0.01 --benchmark_repetitions=1 \
    >"$logs/$1.callgrind.txt" 2>&1
}
run bench_datafiles 'BM_ReaderLoadsEveryShippedDataFile|BM_ReaderOnExpatAlone|BM_PugixmlParsesTheSameBytesBare|BM_SaxReaderReadsTheSameFilesBare'
run bench_startup 'BM_StartupDataFiles'

python3 - "$logs/bench_datafiles.callgrind" "$logs/bench_startup.callgrind" <<'EOF'
import re, sys

def per_call(path):
    """Instructions per call of every function called, summed over its callers' records."""
    names, calls, cost = {}, {}, {}
    def name(field):
        m = re.match(r'\((\d+)\)(?: (.*))?', field)
        if not m:
            return field
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), field)
    target, pending = None, None
    with open(path) as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith(('fn=', 'cfn=')):
                key, _, field = line.partition('=')
                n = name(field)
                if key == 'cfn':
                    target = n
            elif line.startswith('calls='):
                pending = (target, int(line[6:].split()[0]))
            elif pending and line and (line[0].isdigit() or line[0] in '+-*'):
                parts = line.split()
                t, c = pending
                calls[t] = calls.get(t, 0) + c
                cost[t] = cost.get(t, 0) + (int(parts[1]) if len(parts) > 1 else 0)
                pending = None
    return {n: cost[n] / calls[n] for n in calls if calls[n]}

def find(table, fragment):
    hits = [v for n, v in table.items() if fragment in n and 'lambda' not in n]
    if len(hits) != 1:
        sys.exit(f"bench_instructions.sh: {len(hits)} functions named like {fragment}")
    return hits[0]

datafiles, startup = per_call(sys.argv[1]), per_call(sys.argv[2])
passes = [
    ('datafiles_readers', datafiles, 'countedReadersPass'),
    ('datafiles_readers_on_expat', datafiles, 'countedExpatReadersPass'),
    ('datafiles_sax_reader_bare', datafiles, 'countedSaxBarePass'),
    ('datafiles_pugixml_bare', datafiles, 'countedPugixmlPass'),
    ('startup_datafiles_readers', startup, 'countedStartupReadersPass'),
    ('startup_datafiles_expat_readers', startup, 'countedStartupExpatReadersPass'),
    ('startup_datafiles_tree_readers', startup, 'countedStartupTreeReadersPass'),
    ('startup_datafiles_sax_reader_bare', startup, 'countedStartupSaxBarePass'),
    ('startup_datafiles_pugixml_bare', startup, 'countedStartupPugixmlPass'),
]
n = {}
for label, table, fragment in passes:
    n[label] = find(table, fragment)
    print(f"figure instructions_{label}: {n[label]:.0f} per call")
for prefix in ('datafiles', 'startup_datafiles'):
    readers = n[prefix + '_readers']
    expat = n[prefix + ('_readers_on_expat' if prefix == 'datafiles' else '_expat_readers')]
    pugixml = n[prefix + '_pugixml_bare']
    print(f"figure instruction_ratio_{prefix}_readers_vs_pugixml: {readers / pugixml:.3f} x (target <= 1.2)")
    print(f"figure instruction_ratio_{prefix}_sax_reader_bare_vs_pugixml: {n[prefix + '_sax_reader_bare'] / pugixml:.3f} x")
    print(f"figure instruction_ratio_{prefix}_speedup_vs_expat_readers: {expat / readers:.3f} x (target >= 3)")
EOF
