# Sourced by scripts/setup.sh and scripts/run.sh: a long stage shows one line saying how far it
# has come, while everything its command says goes to a log.
#
#   progress_run <label> <log> <counter> <command...>
#
# runs the command with its output (both streams) appended to the log, and shows "<label>: <how
# far> (<time>)" on the standard output. On a terminal that line is rewritten in place as the
# output comes and its time every second; otherwise a line is written at the start, each time
# another tenth of a counted stage is done and at the end. The last form of the line stays.
# Answers the command's exit status.
#
# Counters, each reading the command's output as it comes:
#   apt-update   the package lists apt-get update fetched or found ("Get:", "Hit:", "Ign:")
#   apt-install  apt-get install's packages: the count it installs, then each one downloaded
#                ("Get:"), unpacked and set up (dpkg's "Unpacking", "Setting up")
#   ninja        the build's steps ("[n/N]"), "configuring" until the first one
#   none         only the time
#
# A stage whose command the caller runs and waits for itself (in the background, say, so that a
# trap of the caller's acts on a signal at once, which it does not while a pipeline runs in the
# foreground) shows the same line with only its time:
#
#   progress_begin <label>   shows "<label>: running (<time>)", kept up to date as progress_run does
#   progress_end             shows its last form, as at the end of progress_run
#   progress_cut             leaves it as it is shown (the stage was stopped); on a terminal, where
#                            the line has no end yet, it is ended, so that what follows starts on a
#                            line of its own. Fails when it ended no line there.

progress_reset() {
  progress_total=0
  progress_downloaded=0
  progress_unpacked=0
  progress_set_up=0
  progress_step=0
  progress_lists=0
}

# progress_count <counter> <line>: takes in one line of the output.
progress_count() {
  local line=$2
  case "$1" in
    apt-update)
      [[ $line =~ ^(Get|Hit|Ign):[0-9]+[[:space:]] ]] && progress_lists=$((progress_lists + 1))
      ;;
    apt-install)
      if [[ $line =~ ^[0-9]+\ upgraded,\ ([0-9]+)\ newly\ installed ]]; then
        progress_total=${BASH_REMATCH[1]}
      elif [[ $line =~ ^Get:([0-9]+)[[:space:]] ]]; then
        progress_downloaded=${BASH_REMATCH[1]}
      elif [[ $line =~ ^Unpacking[[:space:]] ]]; then
        progress_unpacked=$((progress_unpacked + 1))
      elif [[ $line =~ ^Setting\ up[[:space:]] ]]; then
        progress_set_up=$((progress_set_up + 1))
      fi
      ;;
    ninja)
      if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        progress_step=${BASH_REMATCH[1]}
        progress_total=${BASH_REMATCH[2]}
      fi
      ;;
  esac
}

# progress_state <counter>: sets progress_text to how far the stage has come and progress_tenth
# to the tenths of it done (-1 when the stage has no count).
progress_state() {
  progress_tenth=-1
  case "$1" in
    apt-update)
      progress_text="$progress_lists lists"
      ;;
    apt-install)
      if [ "$progress_total" -gt 0 ]; then
        progress_text="$progress_total packages: $progress_downloaded downloaded, $progress_unpacked unpacked,"
        progress_text+=" $progress_set_up set up"
        # Downloading, unpacking and setting up weigh the same.
        progress_tenth=$(((progress_downloaded + progress_unpacked + progress_set_up) * 10 / (3 * progress_total)))
      else
        progress_text="reading the package lists"
      fi
      ;;
    ninja)
      if [ "$progress_total" -gt 0 ]; then
        progress_text="step $progress_step of $progress_total"
        progress_tenth=$((progress_step * 10 / progress_total))
      else
        progress_text="configuring"
      fi
      ;;
    *)
      progress_text="running"
      ;;
  esac
}

# progress_draw <label> <counter> <start> <final>: shows the line; see progress_run for when.
progress_draw() {
  local label=$1 counter=$2 start=$3 final=$4 spent line
  progress_state "$counter"
  spent=$((SECONDS - start))
  line=$(printf '%s: %s (%dm%02ds)' "$label" "$progress_text" $((spent / 60)) $((spent % 60)))
  if [ "$progress_terminal" = 1 ]; then
    printf '\r%s\033[K' "$line"
    [ "$final" = 0 ] || printf '\n'
  elif [ "$final" = 1 ] || { [ "$progress_tenth" -gt "$progress_shown_tenth" ] && [ "$progress_tenth" -lt 10 ]; }; then
    printf '%s\n' "$line"
    progress_shown_tenth=$progress_tenth
  fi
}

# progress_show <label> <log> <counter>: reads the output on its standard input to its end.
progress_show() {
  local label=$1 log=$2 counter=$3 start=$SECONDS line partial= status out
  progress_terminal=0
  [ -t 1 ] && progress_terminal=1
  # The first line is shown at once, whatever the count.
  progress_shown_tenth=-2
  progress_reset
  exec {out}>>"$log"
  progress_draw "$label" "$counter" "$start" 0
  while :; do
    status=0
    # On a terminal the wait for a line ends every second, to show the time; a line cut off by
    # the wait is kept until its end comes.
    if [ "$progress_terminal" = 1 ]; then
      IFS= read -r -t 1 line || status=$?
    else
      IFS= read -r line || status=$?
    fi
    if [ "$status" -gt 128 ]; then
      partial+=$line
      progress_draw "$label" "$counter" "$start" 0
      continue
    fi
    line=$partial$line
    partial=
    # The end of the output, after a last line that may lack its line end.
    [ "$status" = 0 ] || [ -n "$line" ] || break
    printf '%s\n' "$line" >&"$out"
    progress_count "$counter" "$line"
    progress_draw "$label" "$counter" "$start" 0
    [ "$status" = 0 ] || break
  done
  exec {out}>&-
  progress_draw "$label" "$counter" "$start" 1
}

progress_run() {
  local label=$1 log=$2 counter=$3 statuses
  shift 3
  # The command's own status, whether or not the caller has set pipefail (without it the pipe's
  # status is the reader's), and without set -e ending the caller at a failed command.
  "$@" 2>&1 </dev/null | progress_show "$label" "$log" "$counter" && statuses=("${PIPESTATUS[@]}") ||
    statuses=("${PIPESTATUS[@]}")
  return "${statuses[0]}"
}

progress_begin() {
  local label=$1 start=$SECONDS
  progress_terminal=0
  [ -t 1 ] && progress_terminal=1
  progress_shown_tenth=-2
  progress_reset
  progress_label=$label
  progress_began=$start
  # The line's own process: it draws the line every second, and its last form when sent SIGTERM;
  # it ends by itself with the shell that started it.
  (
    trap 'progress_draw "$label" none "$start" 1; exit 0' TERM
    trap 'exit 0' USR1
    while kill -0 "$$" 2>/dev/null; do
      progress_draw "$label" none "$start" 0
      sleep 1 </dev/null >/dev/null 2>&1 &
      wait "$!"
    done
  ) &
  progress_shower=$!
}

progress_end() {
  [ -n "${progress_shower:-}" ] || return 0
  local status=0
  kill -TERM "$progress_shower" 2>/dev/null || true
  wait "$progress_shower" 2>/dev/null || status=$?
  progress_shower=
  # It ended before it could draw the last form.
  [ "$status" = 0 ] || progress_draw "$progress_label" none "$progress_began" 1
}

progress_cut() {
  [ -n "${progress_shower:-}" ] || return 1
  kill -USR1 "$progress_shower" 2>/dev/null || true
  wait "$progress_shower" 2>/dev/null || true
  progress_shower=
  [ "$progress_terminal" = 1 ] && [ -t 1 ] || return 1
  printf '\n'
}
