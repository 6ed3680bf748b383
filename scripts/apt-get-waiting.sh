#!/bin/bash
# apt-get, waiting up to ten minutes for another install to let go of the package locks
# instead of failing. DPkg::Lock::Timeout covers dpkg's own lock; apt-get update (apt 2.6)
# does not wait for the lock of its lists, so a run that meets a held lock is retried.
#   scripts/apt-get-waiting.sh ARGUMENTS...     (as root, like apt-get)
set -euo pipefail

wait=600
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
began=$SECONDS
while :; do
  status=0
  apt-get -o DPkg::Lock::Timeout=$wait "$@" 2>"$errors" || status=$?
  cat "$errors" >&2
  [ $status -ne 0 ] || exit 0
  if ! grep -q 'Could not get lock' "$errors" || [ $((SECONDS - began)) -ge $wait ]; then
    exit $status
  fi
  echo "apt-get: another install holds the lock; trying again in 5 s" >&2
  sleep 5
done
