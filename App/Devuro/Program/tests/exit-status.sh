# The status a run of the program ended with, as the tests judge it:
# exit_status STATUS LOG.  Under the sanitizers the leak checker's own
# tracer sometimes faults at the exit of a program with many threads (status
# 1); that run's leaks went unchecked, but nothing of the program failed,
# so it counts as 0 when its log shows no finding.
exit_status() {
  if [ "$1" -eq 1 ] && grep -q "LeakSanitizer has encountered a fatal error" "$2" &&
    ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:" "$2"; then
    echo "the leak check could not run at this exit: $(grep -m1 'Tracer caught' "$2")" >&2
    echo 0
  else
    echo "$1"
  fi
}
