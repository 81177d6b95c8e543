#!/usr/bin/env bash
# The updater end to end against the devserver as the update host: HTTPS with a certificate
# made for this run (trusted by this test alone), a minisign key pair made for this run (no key
# is kept in the repository), manifests publishing 2026.9.7 with a good and a bad signature and
# a few broken ones under --updates, then the GUI scenario drives `check` and
# `download_and_install` through the bridge.
# Exits 77 (skipped) when openssl or minisign is missing.
#
#   updater_test.sh <desktop_gui_tests> <vorlane> <vorlane-devserver>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in openssl minisign base64; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool not found"; exit 77; }
done
devserver=${3:?usage: updater_test.sh <desktop_gui_tests> <vorlane> <vorlane-devserver>}
[ -x "$devserver" ] || { echo "FAILED: no devserver at $devserver"; exit 1; }
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1" -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 \
  || { echo "FAILED: openssl could not make a certificate"; exit 1; }
minisign -G -W -p "$work/update.pub" -s "$work/update.key" >/dev/null 2>&1 </dev/null || { echo "FAILED: minisign -G"; exit 1; }

# The update folder: what the devserver serves under /vorlane2/.
www="$work/updates"
mkdir -p "$www/files"
# The new "executable": large enough to come in many chunks.
{ printf '#!/bin/sh\necho Vorlane2 2026.9.7\n'; head -c 400000 /dev/urandom | base64; } >"$www/files/vorlane-2026.9.7"
printf 'something else\n' >"$www/files/other"
sign() { minisign -S -s "$work/update.key" -m "$1" -x "$2" -t "Vorlane2 2026.9.7" >/dev/null 2>&1 </dev/null; }
sign "$www/files/vorlane-2026.9.7" "$work/good.minisig" || { echo "FAILED: minisign -S"; exit 1; }
sign "$www/files/other" "$work/bad.minisig" || { echo "FAILED: minisign -S"; exit 1; }
good_sig=$(base64 -w0 "$work/good.minisig")
bad_sig=$(base64 -w0 "$work/bad.minisig")

"$devserver" --port 0 --db :memory: --demo none --threads 2 --updates "$www" \
  --tls-cert "$work/cert.pem" --tls-key "$work/key.pem" >"$work/server.out" 2>"$work/server.err" &
server=$!
port=
for _ in $(seq 1 200); do
  port=$(sed -n 's|^listening on https://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "FAILED: the devserver did not start"; cat "$work/server.err"; exit 1; }
base="https://127.0.0.1:$port"

publish() {  # publish <folder under /vorlane2/> <version> <signature> [url]
  mkdir -p "$www/$1"
  printf '{"version": "%s", "notes": "Corrections du planning", "pub_date": "2026-10-01T08:00:00Z", "platforms": {"linux-x86_64": {"url": "%s", "signature": "%s"}}}\n' \
    "$2" "${4:-$base/vorlane2/files/vorlane-2026.9.7}" "$3" >"$www/$1/update.json"
}
# The published release at the update host's own address, the broken ones beside it.
publish . 2026.9.7 "$good_sig"
publish bad 2026.9.7 "$bad_sig"
publish same 2026.9.6 "$good_sig"
publish nosig 2026.9.7 ""
publish badversion "la prochaine" "$good_sig"
publish plainurl 2026.9.7 "$good_sig" "http://127.0.0.1:$port/vorlane2/files/vorlane-2026.9.7"

# The file the install replaces stands in for the program.
printf 'old program\n' >"$work/vorlane-installed"
chmod 755 "$work/vorlane-installed"

export VORLANE_TEST_UPDATE_BASE="$base"
export VORLANE_TEST_UPDATE_PUBKEY="$(base64 -w0 "$work/update.pub")"
export VORLANE_TEST_UPDATE_CA="$work/cert.pem"
export VORLANE_TEST_UPDATE_TARGET="$work/vorlane-installed"
export VORLANE_TEST_UPDATE_PAYLOAD="$www/files/vorlane-2026.9.7"
bash "$here/run_gui_test.sh" --expect "PASS updater" -- "$1" updater "$2"
