#!/usr/bin/env bash
# The check for any change to the install steps: a fresh Debian 12 (debootstrap minbase) in a
# folder of its own, this repository's committed HEAD cloned into its /root, README's two
# commands run there as written; prints their last lines and exit statuses, then removes
# what it made. About half an hour; not part of the test command. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
if ((EUID != 0)); then
  echo "needs root: debootstrap, chroot and mounts" >&2
  exit 2
fi
command -v debootstrap >/dev/null || {
  DEBIAN_FRONTEND=noninteractive apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
}

# The mirror this machine's apt already uses, so the check reaches what CI reaches.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)[[:space:]]*$/\1/p' /etc/apt/sources.list.d/*.sources \
  2>/dev/null | head -n 1)
[[ -n $mirror ]] || mirror=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
[[ -n $mirror ]] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 2; }

root=$(mktemp -d /var/tmp/brovik-fresh.XXXXXX)
mounts=()
# Ends what the fresh system left running and unmounts before anything is removed, so that
# removing the folder can never reach into this machine's own file systems.
cleanup() {
  local pid
  for pid in /proc/[0-9]*; do
    [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && kill -9 "${pid#/proc/}" 2>/dev/null
  done
  sleep 1
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "still mounted under $root: left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

mount_in() {  # type source target [options]
  mkdir -p "$root/$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$root/$3"
  mounts+=("$root/$3")
}

echo "== debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase --include=ca-certificates,git,sudo bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
SOURCES
# Debian's stock hosts file, as an installer writes it.
cat >"$root/etc/hosts" <<'HOSTS'
127.0.0.1	localhost
::1		localhost ip6-localhost ip6-loopback
ff02::1		ip6-allnodes
ff02::2		ip6-allrouters
HOSTS
# As in a container: packages install their services but do not start them.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mount_in proc proc proc
mount_in sysfs sys sys
# A /dev of its own (not this machine's, bound in) with the usual nodes.
mount_in tmpfs dev dev mode=755
for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
  set -- $node
  mknod -m 666 "$root/dev/$1" c "$2" "$3"
done
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mount_in devpts devpts dev/pts newinstance,ptmxmode=0666
ln -s pts/ptmx "$root/dev/ptmx"
mount_in tmpfs shm dev/shm mode=1777
mount_in tmpfs run run mode=755
mount_in tmpfs tmp tmp mode=1777

echo "== clone into /root/brovik"
git clone -q "$repo" "$root/root/brovik"

in_fresh() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd /root/brovik && $1"
}

statuses=()
for command in "sudo ./run.sh" "sudo ./test.sh"; do
  echo "== $command"
  log=$root/root/$(echo "$command" | tr -c 'a-z' '_').log
  status=0
  SECONDS=0
  in_fresh "$command" </dev/null >"$log" 2>&1 || status=$?
  tail -n 15 "$log"
  echo "== $command: exit status $status after $SECONDS s"
  statuses+=("$status")
done

for s in "${statuses[@]}"; do ((s == 0)) || exit 1; done
echo "== both commands passed in a fresh Debian 12"
