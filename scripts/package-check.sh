#!/usr/bin/env bash
# Installs the Debian package (scripts/package.sh) in a fresh Debian 12 as an administrator
# would, with apt, and checks it: every dependency comes along, the program answers, it is
# the handler of brovik: links, a normal user exports the demo batch through
# /etc/brovik/Alias.ini, remove keeps only the configuration and purge leaves nothing.
# A few minutes; not part of the test command. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(scripts/package.sh | tail -n 1)
scripts/make-demo-db.sh build/demo/demo.fdb
batch=$(cat db/demo-batch.txt)
source scripts/fresh-debian.sh
# xdg-utils: what a desktop has, to ask who opens brovik: links.
fresh_debian_make xdg-utils

failures=0
check() {  # description command
  local out status=0
  out=$(in_fresh "$2" 2>&1) || status=$?
  if ((status == 0)); then echo "ok: $1"; else echo "FAILED: $1 (status $status)"; failures=$((failures + 1)); fi
  [[ -z $out ]] || sed 's/^/    /' <<<"$out" | tail -n 8
}

cp "$deb" "$fresh_root/tmp/"
in_fresh "apt-get update -qq"
check "apt-get install brings every dependency" \
  "apt-get install -y -qq /tmp/$(basename "$deb") >/tmp/install.log 2>&1 || { tail -n 20 /tmp/install.log; exit 1; }
   apt-get check"
check "brovik --version" "brovik --version"
check "the handler of brovik: links" \
  "test \"\$(xdg-mime query default x-scheme-handler/brovik)\" = brovik.desktop && xdg-mime query default x-scheme-handler/brovik"
check "the manual page is installed" "test -s /usr/share/man/man1/brovik.1.gz"

useradd -R "$fresh_root" -m clerk
install -o "$(stat -c %u "$fresh_root/home/clerk")" -m 600 build/demo/demo.fdb "$fresh_root/home/clerk/demo.fdb"
check "the administrator points /etc/brovik/Alias.ini at the demo database" \
  "printf '[PATH]\nMV=/home/clerk/demo.fdb\n' >/etc/brovik/Alias.ini && readlink -f /usr/lib/brovik/Alias.ini"
check "a normal user exports the demo batch" \
  "runuser -u clerk -- env HOME=/home/clerk brovik --export /home/clerk/demo.pdf brovik:$batch"
check "the database missing: status 5, no file" \
  "rm -f /home/clerk/demo.fdb /home/clerk/demo.pdf; status=0
   runuser -u clerk -- env HOME=/home/clerk brovik --export /home/clerk/demo.pdf brovik:$batch || status=\$?
   test \$status = 5 && test ! -e /home/clerk/demo.pdf"
check "apt-get remove keeps only the configuration" \
  "apt-get remove -y -qq brovik >/dev/null 2>&1
   test -z \"\$(dpkg -L brovik 2>/dev/null | grep -v -x -e /etc -e /etc/brovik -e /etc/brovik/Alias.ini)\" &&
   test -f /etc/brovik/Alias.ini && test ! -e /usr/lib/brovik && test ! -e /usr/bin/brovik &&
   dpkg -l brovik | tail -n 1"
check "apt-get purge leaves nothing" \
  "apt-get purge -y -qq brovik >/dev/null 2>&1
   test ! -e /etc/brovik && ! dpkg -L brovik >/dev/null 2>&1 && echo 'no trace of brovik'"

if ((failures)); then
  echo "== $failures checks of the package failed"
  exit 1
fi
echo "== every check of the package passed in a fresh Debian 12"
