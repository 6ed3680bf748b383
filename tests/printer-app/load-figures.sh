#!/bin/bash
# velkora-printer-app's figures under load, at full size, as a table for docs/printer-app.md:
# the time per job at the start and at the end of many jobs one after another and the
# memory then, bursts from many clients at once with Get-Printer-Attributes asked beside
# them, and the printer-app test groups run again and again on two cores with two busy
# loops beside them. Figures only: the test groups check what must hold.
#   tests/printer-app/load-figures.sh [--build DIR] [--jobs N] [--bursts N] [--clients N]
#                                     [--runs N] [--groups "A B"] [--cores A,B]
# Defaults: build, 5000 jobs, 10 bursts of 100 jobs from 1 and from 200 clients, 20 runs
# of every group labelled printer-app, on cores 0 and 1. --jobs 0 or --bursts 0 leaves that
# part out, so that two of these can run at once on two pairs of cores for the group runs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=build jobs=5000 bursts=10 clients=200 runs=20 groups="" cores=0,1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2 ;;
    --jobs) jobs=$2 ;;
    --bursts) bursts=$2 ;;
    --clients) clients=$2 ;;
    --runs) runs=$2 ;;
    --groups) groups=$2 ;;
    --cores) cores=$2 ;;
    *) echo "load-figures.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2 || { echo "load-figures.sh: $1 needs a value" >&2; exit 2; }
done
build=$(cd "$build" && pwd)
for tool in velkora-printer-app velkora-print rastertovelkora9 tests/printer-app/velkora-printer-app-samples; do
  [ -x "$build/$tool" ] || { echo "load-figures.sh: no $tool in $build (build it first)" >&2; exit 2; }
done
command -v taskset >/dev/null || { echo "load-figures.sh: taskset is missing (util-linux)" >&2; exit 2; }

work=$(mktemp -d /tmp/velkora-load-figures.XXXXXX)
busy=()
finish() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

loadTest() {
  python3 "$here/loadTest.py" --app "$build/velkora-printer-app" --print "$build/velkora-print" \
    --filter "$build/rastertovelkora9" --samples "$build/tests/printer-app/velkora-printer-app-samples" \
    --figures "$work/figures" "$@" >"$work/last.log" 2>&1 || { cat "$work/last.log" >&2; exit 1; }
}
figure() { sed -n "s/^$1=//p" "$work/figures" | tail -n 1; }
# The mean of a figure over the runs that measured it.
mean() { sed -n "s/^$1=//p" "$work/figures" | awk '{ sum += $1 } END { if (NR) printf "%.1f", sum / NR }'; }
largest() { sed -n "s/^$1=//p" "$work/figures" | sort -g | tail -n 1; }
total() { sed -n "s/^$1=//p" "$work/figures" | awk '{ sum += $1 } END { print sum + 0 }'; }

figureRows=""
if [ "$jobs" -gt 0 ]; then
  echo "== $jobs jobs one after another" >&2
  loadTest --jobs "$jobs" ManyJobs
  fifth=$((jobs / 5))
  figureRows+="| Time per job, jobs 1–$fifth of $jobs | $(figure "ms_per_job_first_$fifth") ms |
| Time per job, jobs $((jobs - fifth + 1))–$jobs | $(figure "ms_per_job_last_$fifth") ms |
| Resident memory after $fifth / $jobs jobs | $(figure "resident_kb_after_$fifth") / $(figure "resident_kb_after_$jobs") kB |
| Completed jobs down to 100 after the last job | $(figure seconds_until_trimmed) s |"$'\n'
fi
if [ "$bursts" -gt 0 ]; then
  echo "== $bursts bursts of 100 jobs from 1 and from $clients clients" >&2
  loadTest --bursts "$bursts" --clients "$clients" Bursts
  figureRows+="| A burst of 100 from 1 client, mean of $bursts | $(mean burst_seconds_1_clients) s |
| A burst of 100 from $clients clients, mean of $bursts | $(mean "burst_seconds_${clients}_clients") s, $(total "burst_refused_${clients}_clients") jobs refused as busy |
| Get-Printer-Attributes during the bursts | median $(figure get_printer_attributes_median_ms) ms, slowest $(largest get_printer_attributes_max_ms) ms, $(figure get_printer_attributes_asked) asked |"$'\n'
fi

echo "== $runs runs of each group, on cores $cores with two busy loops beside them" >&2
for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  busy+=($!)
done
if [ -z "$groups" ]; then
  groups=$(ctest --test-dir "$build" -N -L printer-app | sed -n 's/.*Test *#[0-9]*: printerApp\.//p')
fi
runRows=""
for group in $groups; do
  passed=0 slowest=0
  for run in $(seq "$runs"); do
    if taskset -c "$cores" ctest --test-dir "$build" -R "^printerApp\.$group\$" --output-on-failure \
      >"$work/ctest.log" 2>&1; then
      passed=$((passed + 1))
    else
      tail -n 30 "$work/ctest.log" >&2
    fi
    seconds=$(sed -n 's/.*printerApp\.[A-Za-z]* .*Passed *\([0-9.]*\) sec.*/\1/p' "$work/ctest.log")
    slowest=$(printf '%s\n%s\n' "$slowest" "${seconds:-0}" | sort -g | tail -n 1)
    # How far a long series got, should it be stopped before its table.
    echo "printerApp.$group: run $run of $runs, $passed passed, the slowest in $slowest s" >&2
  done
  runRows+="| printerApp.$group, $runs runs loaded | $passed passed, the slowest in $slowest s |"$'\n'
done

cat <<EOF
| Under load ($(basename "$build"), $(nproc) cores here, the runs on $cores) | Measured |
|---|---|
$figureRows${runRows%$'\n'}
EOF
