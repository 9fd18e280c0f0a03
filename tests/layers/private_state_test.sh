#!/usr/bin/env bash
# Fails when a library defines data with external linkage (nm's B, D, G or
# S): state another file could reach.
#   private_state_test.sh LIBRARY...
set -u
status=0
for library in "$@"; do
  shared=$(nm --defined-only -C "$library" 2>/dev/null | awk '$2 ~ /^[BDGS]$/ {print $3}')
  if [ -n "$shared" ]; then
    echo "FAIL: $(basename "$library") shares state: $shared"
    status=1
  else
    echo "ok: $(basename "$library") keeps its state private"
  fi
done
exit $status
