#!/usr/bin/env bash
# The rule server stand-in against nginx serving a static copy of the same answers, on loopback
# with wrk: "/timestamp" and the signed POST "/v2/rule/get", with 2 and then 4 wrk threads,
# the two servers loaded in turn, round after round. Prints each run's requests per second and
# p99 latency and, per case, pipmerge-rules's share of nginx's figures; then the latency of a
# player's rule request while 1,000 connections trickle their headers.
#   bench/rules-wrk.sh [PROGRAM]     (default build/pipmerge-rules; build it with the release preset)
# Settings: DURATION (10s), CONNECTIONS (64), ROUNDS (2), SLOW (1000 slow connections),
# SERVER_THREADS (event loops of the server and workers of nginx; default: the cores that wrk's
# 4 threads leave). The servers run on those cores and wrk on cores of its own (taskset): a
# server whose loops share wrk's cores measures the scheduler, not itself.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/pipmerge-rules}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-64}
rounds=${ROUNDS:-2}
slow_count=${SLOW:-1000}
wrk_cores=4  # as many as wrk's threads at most
cores=$(nproc)
server_threads=${SERVER_THREADS:-$((cores > wrk_cores ? cores - wrk_cores : 1))}
if [ "$cores" -gt "$wrk_cores" ] && command -v taskset >/dev/null; then
  on_server_cores=(taskset -c "0-$((cores - wrk_cores - 1))")
  on_wrk_cores=(taskset -c "$((cores - wrk_cores))-$((cores - 1))")
else
  on_server_cores=()
  on_wrk_cores=()
fi
nginx_program=$(command -v nginx || echo /usr/sbin/nginx)
ulimit -n $((slow_count + 256)) 2>/dev/null || true
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk)" >&2; exit 2; }
[ -x "$nginx_program" ] || { echo "nginx is missing (Debian package nginx-light)" >&2; exit 2; }
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 2; }

work=$(mktemp -d)
chmod 755 "$work"  # nginx's workers may run as another user
rules_pid=""
nginx_pid=""
cleanup() {
  for pid in $rules_pid $nginx_pid; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# A fresh random key for this run only; it goes to the server through its environment.
key=$(openssl rand -hex 16)
PIPMERGE_SIGNING_KEY="$key" "${on_server_cores[@]}" "$program" --port 0 --db "$work/rules.db" --threads "$server_threads" \
  >"$work/out" 2>"$work/log" &
rules_pid=$!
for _ in $(seq 200); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
rules_port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/out")
[ -n "$rules_port" ] || { echo "the server did not start:" >&2; cat "$work/log" >&2; exit 1; }
rules="http://127.0.0.1:$rules_port"

body='{"puid":"bench-player","idfa":"","isVPN":"false","timezone":"+0","channel":"Organic","device_info":{"country":"US","language":"English","brand":"","model":"bench","system":"android","system_ver":"Linux"},"package_info":{"pn":"com.pipmerge.game","game_version":"gameversion","game_id":"gamdid"},"sdk_version":"noui-v2.0.5","timestamp":"'"$(date +%s000)"'"}'
sign=$(printf '%s%s' "$body" "$key" | md5sum | cut -d' ' -f1)
signed_post() {
  curl -s -H "sign: $sign" -H 'Content-Type: application/json;charset=utf-8' --data-binary "$body" "$@"
}

# The signed request must be answered before its speed means anything; its answer and the
# server's time answer become nginx's static files.
mkdir -p "$work/www/v2/rule"
status=$(signed_post -o "$work/www/v2/rule/get" -w '%{http_code}' "$rules/v2/rule/get")
[ "$status" = 200 ] || { echo "signed rule request answered $status" >&2; exit 1; }
curl -s -o "$work/www/timestamp" "$rules/timestamp"

nginx_port=$(free_port)
mkdir -p "$work/nginx-temp"
cat >"$work/nginx.conf" <<EOF
worker_processes $server_threads;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-temp/body;
  proxy_temp_path $work/nginx-temp/proxy;
  fastcgi_temp_path $work/nginx-temp/fastcgi;
  uwsgi_temp_path $work/nginx-temp/uwsgi;
  scgi_temp_path $work/nginx-temp/scgi;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    default_type application/json;
    # The static module answers a POST with 405; this serves the file to it all the same.
    error_page 405 =200 \$uri;
  }
}
EOF
"${on_server_cores[@]}" "$nginx_program" -p "$work/" -c "$work/nginx.conf" -g 'daemon off;' 2>"$work/nginx-out" &
nginx_pid=$!
for _ in $(seq 200); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/timestamp" && break; sleep 0.05; done
nginx="http://127.0.0.1:$nginx_port"
status=$(signed_post -o /dev/null -w '%{http_code}' "$nginx/v2/rule/get")
[ "$status" = 200 ] || { echo "nginx answered the rule request with $status" >&2; cat "$work/nginx-error.log" >&2; exit 1; }

# "Requests/sec" and the 99th percentile in microseconds from wrk's report.
requests_per_second() { awk '/^Requests\/sec:/ { print $2 }' "$1"; }
p99_us() {
  awk '$1 == "99%" { v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v);
         f = (u == "us") ? 1 : (u == "ms") ? 1000 : (u == "s") ? 1000000 : 0; printf "%.0f", v * f }' "$1"
}

run_wrk() {  # URL THREADS OUT [lua arguments…]
  local url=$1 threads=$2 out=$3
  shift 3
  if [ $# -gt 0 ]; then
    "${on_wrk_cores[@]}" wrk -t"$threads" -c"$connections" -d"$duration" --latency -s bench/rules-wrk-signed.lua "$url" -- "$@" >"$out"
  else
    "${on_wrk_cores[@]}" wrk -t"$threads" -c"$connections" -d"$duration" --latency "$url" >"$out"
  fi
  grep -q "Non-2xx" "$out" && { echo "non-2xx answers from $url:" >&2; cat "$out" >&2; exit 1; }
  return 0
}

echo "pipmerge-rules ($server_threads threads) against nginx ($server_threads workers), wrk ${on_wrk_cores[*]:-on any core}," \
  "$connections connections, $duration per run, $rounds rounds"
printf '%-16s %7s %5s %12s %12s %10s %10s\n' route threads round "nginx req/s" "rules req/s" "nginx p99" "rules p99"
summary=()
for route in /timestamp /v2/rule/get; do
  for threads in 2 4; do
    sum_ratio=0 sum_p99_ratio=0
    for round in $(seq "$rounds"); do
      for target in nginx rules; do
        base=$nginx; [ "$target" = rules ] && base=$rules
        if [ "$route" = /timestamp ]; then
          run_wrk "$base$route" "$threads" "$work/$target.txt"
        else
          run_wrk "$base$route" "$threads" "$work/$target.txt" "$body" "$sign"
        fi
      done
      n_rps=$(requests_per_second "$work/nginx.txt") r_rps=$(requests_per_second "$work/rules.txt")
      n_p99=$(p99_us "$work/nginx.txt") r_p99=$(p99_us "$work/rules.txt")
      printf '%-16s %7s %5s %12.0f %12.0f %8sus %8sus\n' "$route" "$threads" "$round" "$n_rps" "$r_rps" "$n_p99" "$r_p99"
      sum_ratio=$(awk -v s="$sum_ratio" -v r="$r_rps" -v n="$n_rps" 'BEGIN { print s + r / n }')
      sum_p99_ratio=$(awk -v s="$sum_p99_ratio" -v r="$r_p99" -v n="$n_p99" 'BEGIN { print s + r / n }')
    done
    summary+=("$(awk -v route="$route" -v t="$threads" -v a="$sum_ratio" -v b="$sum_p99_ratio" -v n="$rounds" \
      'BEGIN { printf "%-16s %2s threads: %.2f x nginx req/s, p99 %.2f x nginx", route, t, a / n, b / n }')")
  done
done
echo
echo "== pipmerge-rules as a share of nginx (mean of the rounds; goal at 4 threads: req/s >= 0.8 x, p99 <= 1.5 x)"
printf '%s\n' "${summary[@]}"

# Connections that sent the start of a request and then a byte now and then, never the end.
echo
echo "== a signed rule request while $slow_count connections trickle their headers"
slow_fds=()
for _ in $(seq "$slow_count"); do
  exec {fd}<>"/dev/tcp/127.0.0.1/$rules_port"
  printf 'POST /v2/rule/get HTTP/1.1\r\nHost: bench\r\nX-Slow: a' >&"$fd"
  slow_fds+=("$fd")
done
for fd in "${slow_fds[@]}"; do printf 'a' >&"$fd" 2>/dev/null || true; done
for _ in $(seq 50); do
  signed_post -o /dev/null -w '%{time_total}\n' "$rules/v2/rule/get"
  for fd in "${slow_fds[@]:0:20}"; do printf 'a' >&"$fd" 2>/dev/null || true; done
done | sort -n | awk '{ t[NR] = $1 * 1000 } END {
  printf "50 requests: median %.2f ms, slowest %.2f ms (goal: at most 100 ms)\n", t[int((NR + 1) / 2)], t[NR] }'
for fd in "${slow_fds[@]}"; do exec {fd}>&-; done
