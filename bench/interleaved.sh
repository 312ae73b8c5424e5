# Timing for the benchmarks that set tools side by side: each round runs every tool once, so that
# a change of the machine's load falls on all of them alike. Sourced; the caller defines
# `run TOOL`, and `prepare TOOL` when a run needs a fresh start.

# interleave ROUNDS DIR TOOL...: the wall time of each run, in microseconds, one line a run in DIR/TOOL.
interleave() {
  local rounds=$1 dir=$2 tool start
  shift 2
  for ((r = 0; r < rounds; r++)); do
    for tool in "$@"; do
      if declare -F prepare > /dev/null; then prepare "$tool"; fi
      start=$(date +%s%N)
      run "$tool" > /dev/null
      echo $(( ($(date +%s%N) - start) / 1000 )) >> "$dir/$tool"
    done
  done
}

# median DIR TOOL: the median of its runs, in seconds with three decimals.
median() { sort -n "$1/$2" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'; }
