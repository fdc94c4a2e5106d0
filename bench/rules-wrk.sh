#!/usr/bin/env bash
# Loads the rule server stand-in with wrk on loopback: signed rule requests ("/v2/rule/get"),
# then server time requests ("/timestamp"), and prints wrk's figures with latency percentiles.
#   bench/rules-wrk.sh [PROGRAM]     (default build/pipmerge-rules; build it with the release preset)
# Settings: DURATION (10s), CONNECTIONS (64), WRK_THREADS (2), SERVER_THREADS (64).
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/pipmerge-rules}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-64}
wrk_threads=${WRK_THREADS:-2}
server_threads=${SERVER_THREADS:-64}
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 2; }
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh random key for this run only; it goes to the server through its environment.
key=$(openssl rand -hex 16)
PIPMERGE_SIGNING_KEY="$key" "$program" --port 0 --db "$work/rules.db" --threads "$server_threads" \
  >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 200); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out")
[ -n "$port" ] || { echo "the server did not start:" >&2; cat "$work/log" >&2; exit 1; }

body='{"puid":"bench-player","idfa":"","isVPN":"false","timezone":"+0","channel":"Organic","device_info":{"country":"US","language":"English","brand":"","model":"bench","system":"android","system_ver":"Linux"},"package_info":{"pn":"com.pipmerge.game","game_version":"gameversion","game_id":"gamdid"},"sdk_version":"noui-v2.0.5","timestamp":"'"$(date +%s000)"'"}'
sign=$(printf '%s%s' "$body" "$key" | md5sum | cut -d' ' -f1)

# The signed request must be answered before its speed means anything.
status=$(curl -s -o /dev/null -w '%{http_code}' -H "sign: $sign" -H 'Content-Type: application/json;charset=utf-8' \
  --data-binary "$body" "http://127.0.0.1:$port/v2/rule/get")
[ "$status" = 200 ] || { echo "signed rule request answered $status" >&2; exit 1; }

echo "== signed POST /v2/rule/get: $connections connections, $duration, server threads $server_threads"
wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency -s bench/rules-wrk-signed.lua \
  "http://127.0.0.1:$port/v2/rule/get" -- "$body" "$sign"
echo
echo "== GET /timestamp: $connections connections, $duration, server threads $server_threads"
wrk -t"$wrk_threads" -c"$connections" -d"$duration" --latency "http://127.0.0.1:$port/timestamp"
