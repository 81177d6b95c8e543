#!/usr/bin/env bash
# Makes sure a CUPS scheduler runs with two PDF queues of the cups-pdf driver, the second one
# the default, and tells where their files land. Safe to run again: what exists is kept.
# Prints, on success, lines the printing test reads:
#   VORLANE_TEST_PRINTERS=<first> <second>
#   VORLANE_TEST_DEFAULT_PRINTER=<second>
#   VORLANE_TEST_PDF_DIRS=<dir>:<dir>...   (where cups-pdf may write the files of this user)
# Exits 77 (a skip for CTest) when CUPS or the driver is missing or the scheduler cannot be
# started, with the reason on stdout.
set -uo pipefail
queues=(vorlane-pdf-a vorlane-pdf-b)
skip() { echo "SKIPPED: $*"; exit 77; }

for tool in cupsd lpadmin lpstat lpinfo; do
  command -v "$tool" >/dev/null || skip "$tool not found (install cups and cups-client)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is missing (install printer-driver-cups-pdf)"

running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }
if ! running; then
  # No service manager here (CI runs in a container without systemd): start the scheduler
  # itself, which detaches on its own.
  [ "$(id -u)" -eq 0 ] || skip "the CUPS scheduler is not running and only root may start it here"
  cupsd >/dev/null 2>&1 || skip "cupsd did not start"
  for _ in $(seq 1 50); do
    running && break
    sleep 0.2
  done
  running || skip "the CUPS scheduler did not answer within 10 s"
fi

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
existing=$(lpstat -p 2>/dev/null)
for q in "${queues[@]}"; do
  if ! grep -q "^printer $q " <<<"$existing"; then
    if [ -f "$ppd" ]; then driver=(-P "$ppd")
    else
      model=$(timeout 30 lpinfo -m 2>/dev/null | awk '/CUPS-PDF_noopt\.ppd/ { print $1; exit }')
      [ -n "$model" ] || skip "no cups-pdf driver among the scheduler's models"
      driver=(-m "$model")
    fi
    # lpadmin warns that drivers are deprecated; the queue is made all the same.
    timeout 30 lpadmin -p "$q" -E -v cups-pdf:/ "${driver[@]}" 2>/dev/null || skip "lpadmin could not create the queue $q"
    # The PostScript step through Cairo keeps the text of the documents readable in the PDF
    # (the default one loses the fonts' character maps).
    timeout 30 lpadmin -p "$q" -o pdftops-renderer-default=pdftocairo || skip "lpadmin could not set up the queue $q"
  elif ! grep -q "^printer $q .*enabled" <<<"$existing"; then
    cupsenable "$q" 2>/dev/null
    cupsaccept "$q" 2>/dev/null
  fi
done
default=${queues[1]}
if [ "$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')" != "$default" ]; then
  timeout 30 lpadmin -d "$default" || skip "lpadmin could not make $default the default"
fi

# cups-pdf writes into the "Out" folder of its configuration (usually ${HOME}/PDF of the job's
# user), or into the anonymous folder when it does not take the job's user.
conf=/etc/cups/cups-pdf.conf
home=$(getent passwd "$(id -un)" | cut -d: -f6)
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\{1,\}//p' "$conf" 2>/dev/null | tail -n1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$(id -un)}
anon=$(sed -n 's/^[[:space:]]*AnonDirName[[:space:]]\{1,\}//p' "$conf" 2>/dev/null | tail -n1)
anon=${anon:-/var/spool/cups-pdf/ANONYMOUS}

echo "VORLANE_TEST_PRINTERS=${queues[*]}"
echo "VORLANE_TEST_DEFAULT_PRINTER=$default"
echo "VORLANE_TEST_PDF_DIRS=$out:$anon"
