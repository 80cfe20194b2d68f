# A fresh Debian 12 (debootstrap minbase) in a folder of its own, for checks of what a new
# machine gets. Sourced; needs root. fresh_debian_make PACKAGES... makes it (PACKAGES beside
# minbase), in_fresh COMMAND runs a shell command in it as root, and the exit trap ends what
# it left running, unmounts and removes the folder.

fresh_root=
fresh_mounts=()

fresh_debian_cleanup() {
  [[ -n $fresh_root ]] || return 0
  local pid i
  for pid in /proc/[0-9]*; do
    [[ $(readlink "$pid/root" 2>/dev/null) == "$fresh_root" ]] && kill -9 "${pid#/proc/}" 2>/dev/null
  done
  sleep 1
  for ((i = ${#fresh_mounts[@]} - 1; i >= 0; i--)); do umount -l "${fresh_mounts[i]}" 2>/dev/null || true; done
  # Removing the folder must never reach into this machine's own file systems.
  if findmnt -rn -o TARGET | grep -q "^$fresh_root/"; then
    echo "still mounted under $fresh_root: left in place" >&2
    return 0
  fi
  rm -rf --one-file-system "$fresh_root"
}

fresh_mount() {  # type source target [options]
  mkdir -p "$fresh_root/$3"
  mount -t "$1" ${4:+-o "$4"} "$2" "$fresh_root/$3"
  fresh_mounts+=("$fresh_root/$3")
}

fresh_debian_make() {
  if ((EUID != 0)); then
    echo "needs root: debootstrap, chroot and mounts" >&2
    exit 2
  fi
  command -v debootstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get update >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
  }
  # The mirror this machine's apt already uses, so the check reaches what CI reaches.
  local mirror
  mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)[[:space:]]*$/\1/p' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [[ -n $mirror ]] || mirror=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
  [[ -n $mirror ]] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 2; }

  fresh_root=$(mktemp -d /var/tmp/brovik-fresh.XXXXXX)
  # It becomes the root folder: every user must reach into it.
  chmod 755 "$fresh_root"
  trap fresh_debian_cleanup EXIT
  local include
  include=$(IFS=,; echo "$*")
  echo "== debootstrap bookworm (minbase${include:+, with $include}) into $fresh_root"
  debootstrap --variant=minbase ${include:+--include="$include"} bookworm "$fresh_root" "$mirror" \
    >"$fresh_root.log" 2>&1 || { tail -n 20 "$fresh_root.log"; rm -f "$fresh_root.log"; exit 1; }
  rm -f "$fresh_root.log"
  printf 'deb %s bookworm main\ndeb %s bookworm-updates main\n' "$mirror" "$mirror" >"$fresh_root/etc/apt/sources.list"
  # Debian's stock hosts file, as an installer writes it.
  printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\nff02::1\t\tip6-allnodes\nff02::2\t\tip6-allrouters\n' \
    >"$fresh_root/etc/hosts"
  # As in a container: packages install their services but do not start them.
  printf '#!/bin/sh\nexit 101\n' >"$fresh_root/usr/sbin/policy-rc.d"
  chmod 755 "$fresh_root/usr/sbin/policy-rc.d"

  fresh_mount proc proc proc
  fresh_mount sysfs sys sys
  # A /dev of its own (not this machine's, bound in) with the usual nodes.
  fresh_mount tmpfs dev dev mode=755
  local node
  for node in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0"; do
    set -- $node
    mknod -m 666 "$fresh_root/dev/$1" c "$2" "$3"
  done
  ln -s /proc/self/fd "$fresh_root/dev/fd"
  ln -s /proc/self/fd/0 "$fresh_root/dev/stdin"
  ln -s /proc/self/fd/1 "$fresh_root/dev/stdout"
  ln -s /proc/self/fd/2 "$fresh_root/dev/stderr"
  fresh_mount devpts devpts dev/pts newinstance,ptmxmode=0666
  ln -s pts/ptmx "$fresh_root/dev/ptmx"
  fresh_mount tmpfs shm dev/shm mode=1777
  fresh_mount tmpfs run run mode=755
  fresh_mount tmpfs tmp tmp mode=1777
}

in_fresh() {
  chroot "$fresh_root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"
}
