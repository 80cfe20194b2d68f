#!/usr/bin/env bash
# The check for any change to the install steps: a fresh Debian 12 (debootstrap minbase), this
# repository's committed HEAD cloned into its /root, README's two commands run there as
# written; prints their last lines and exit statuses, then removes what it made. About half
# an hour; not part of the test command. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fresh-debian.sh
fresh_debian_make ca-certificates git sudo

echo "== clone into /root/brovik"
git clone -q "$PWD" "$fresh_root/root/brovik"

# The whole logs stay after the fresh system is gone.
logs=$(mktemp -d /var/tmp/brovik-fresh-logs.XXXXXX)
statuses=()
for command in "sudo ./run.sh" "sudo ./test.sh"; do
  echo "== $command"
  log=$logs/$(echo "$command" | tr -cs 'a-z' '-' | sed 's/^-//; s/-$//').log
  status=0
  SECONDS=0
  in_fresh "cd /root/brovik && $command" </dev/null >"$log" 2>&1 || status=$?
  tail -n 15 "$log"
  echo "== $command: exit status $status after $SECONDS s (whole log: $log)"
  statuses+=("$status")
done

for s in "${statuses[@]}"; do ((s == 0)) || exit 1; done
echo "== both commands passed in a fresh Debian 12"
