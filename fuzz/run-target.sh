#!/usr/bin/env bash
# Runs one fuzz target: first every committed seed and everything found before, then new inputs
# for SECONDS. Fails on a crash, a leak, a sanitizer report, a hang (10 s on one input) or an
# input that needs more than 2 GB. Prints one summary line: "fuzz NAME: N inputs in S s ...".
#
#   run-target.sh BINARY NAME SECONDS SEED_DIR BUILD_DIR [DICTIONARY]
set -uo pipefail
bin=$1 name=$2 seconds=$3 seeds=$4 build=$5 dict=${6:-}
work=$build/corpus/$name
artifacts=$build/artifacts
mkdir -p "$work" "$artifacts"
log=$build/logs/$name.log
summary=$build/logs/$name.summary
mkdir -p "$(dirname "$log")"
rm -f "$summary"
# The target's scratch files go here, so a crashed run (which skips its clean-up) leaves nothing
# in the system's temporary folder.
export TMPDIR=$build/tmp/$name
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"

args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1
      -artifact_prefix="$artifacts/$name-" -close_fd_mask=0)
[ -n "$dict" ] && args+=(-dict="$dict")
# Inputs long enough to reach the size limits the targets enforce, so the refusal at the limit
# is fuzzed too (libFuzzer's default is the largest seed).
case $name in
  particle_plist) args+=(-max_len=$(( (1 << 20) + 4096 ))) ;;  # ParticleConfig::kMaxFileBytes
  user_defaults) args+=(-max_len=$(( (256 << 10) + 4096 ))) ;;  # UserDefault::kMaxFileBytes
esac

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$(date +%s.%N)
"$bin" "${args[@]}" "$work" "$seeds" >"$log" 2>&1
status=$?
end=$(date +%s.%N)

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
corpus=$(find "$work" -type f | wc -l)
elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')
if [ "$status" -ne 0 ] || grep -q -E 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log"; then
  echo "fuzz $name: FAILED (status $status) after ${runs:-?} inputs; log $log" | tee "$summary"
  grep -n -E -m1 -A40 'runtime error:|ERROR: |==[0-9]+==|FUZZ_CHECK|deadly signal|Test unit written' "$log" | head -60
  ls -t "$artifacts"/"$name"-* 2>/dev/null | head -1 | sed 's/^/reproduce with: '"${bin//\//\\/}"' /'
  exit 1
fi
rm -rf "$TMPDIR"
echo "fuzz $name: ${runs:-0} inputs in ${elapsed} s, coverage ${cov:-?} edges, corpus $corpus (+ $(find "$seeds" -type f | wc -l) seeds)" |
  tee "$summary"
