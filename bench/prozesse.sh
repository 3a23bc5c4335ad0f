#!/usr/bin/env bash
# Whole processes: `vorlenz-cli run MODEL --method M --quiet` against the plain twin bench_zwilling
# for every family, size and method, printed as a Markdown table.
#
#   bench/prozesse.sh [--build DIR] [--ende E] [--runden R] [--familien "A B"] [--groessen "10 100"]
#                     [--methoden "euler rk4"] [--ohne-jit]
#
# Sizes count stocks (kette, funktionen, gemischt) or pairs of stocks (raeuberbeute, verkettet).
# Every case first compares the stocks' values of both processes' last rows, text for text, and
# stops at a difference. Then it runs one warm-up of each and R pairs (default 5), the tool and
# the twin in turn; a figure is the CPU time (user + system) of the whole process as the shell's
# `time` reports it, in milliseconds. The table gives the medians of both and the median of the
# ratios taken pair by pair. --ohne-jit adds the ratio of the tool run with VORLENZ_JIT=0 (again
# R pairs, against the twin).
set -euo pipefail

BUILD=build
ENDE=1000
RUNDEN=5
FAMILIEN="verkettet raeuberbeute kette funktionen gemischt"
GROESSEN="10 100 1000"
METHODEN="euler rk4"
OHNE_JIT=0
while [ $# -gt 0 ]; do
    case "$1" in
    --build) BUILD=$2; shift 2 ;;
    --ende) ENDE=$2; shift 2 ;;
    --runden) RUNDEN=$2; shift 2 ;;
    --familien) FAMILIEN=$2; shift 2 ;;
    --groessen) GROESSEN=$2; shift 2 ;;
    --methoden) METHODEN=$2; shift 2 ;;
    --ohne-jit) OHNE_JIT=1; shift ;;
    *) sed -n '2,16p' "$0" >&2; exit 2 ;;
    esac
done

CLI=$BUILD/vorlenz-cli
ZWILLING=$BUILD/bench_zwilling
MODELLE=$BUILD/bench_prozesse
for p in "$CLI" "$ZWILLING" "$MODELLE"; do
    [ -x "$p" ] || { echo "$p fehlt: cmake --build $BUILD --target vorlenz-cli bench_prozesse" >&2; exit 1; }
done
ORDNER=$(mktemp -d)
trap 'rm -rf "$ORDNER"' EXIT

# CPU seconds (user + system) of one run of the command, its output thrown away.
cpu() {
    local TIMEFORMAT='%3U %3S' t
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk '{ printf "%.3f\n", $1 + $2 }' <<<"$t"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Medians of R pairs, A and B in turn: "A B A/B" (the ratio's median over the pairs).
paare() {
    local a b i
    local -a A=() B=() Q=()
    local -n ErsterBefehl=$1 ZweiterBefehl=$2
    cpu "${ErsterBefehl[@]}" >/dev/null
    cpu "${ZweiterBefehl[@]}" >/dev/null
    for ((i = 0; i < RUNDEN; ++i)); do
        a=$(cpu "${ErsterBefehl[@]}")
        b=$(cpu "${ZweiterBefehl[@]}")
        A+=("$a")
        B+=("$b")
        Q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) print a / b; else print "inf" }')")
    done
    echo "$(printf '%s\n' "${A[@]}" | median) $(printf '%s\n' "${B[@]}" | median) $(printf '%s\n' "${Q[@]}" | median)"
}

name() {
    case "$1" in
    verkettet) echo "Chained predator-prey" ;;
    raeuberbeute) echo "Predator-prey" ;;
    kette) echo "Chain (SIN)" ;;
    funktionen) echo "Function calls" ;;
    gemischt) echo "WENN, TABELLE, ALTERWERT" ;;
    *) echo "$1" ;;
    esac
}

printf '| Family | Size | Method | vorlenz-cli (s) | Twin (s) | Ratio |'
[ "$OHNE_JIT" = 1 ] && printf ' Ratio, VORLENZ_JIT=0 |'
printf '\n|---|---:|---|---:|---:|---:|'
[ "$OHNE_JIT" = 1 ] && printf -- '---:|'
printf '\n'

for f in $FAMILIEN; do
    for g in $GROESSEN; do
        case "$f" in
        raeuberbeute | verkettet) n=$((2 * g)); einheit=pairs ;;
        *) n=$g; einheit=stocks ;;
        esac
        modell=$ORDNER/$f-$n.vlz
        "$MODELLE" --modell "$f" "$n" "$ENDE" "$modell"
        for m in $METHODEN; do
            cli=("$CLI" run "$modell" --method "$m" --quiet)
            zwilling=("$ZWILLING" "$f" "$n" "$ENDE" "$m")
            c=$("${cli[@]}" | tail -n 1 | cut -d, -f2-$((n + 1)))
            z=$("${zwilling[@]}")
            if [ -z "$c" ] || [ "$c" != "$z" ]; then
                echo "$f $n $m: verschiedene Endwerte" >&2
                echo "vorlenz-cli: ${c:0:120}" >&2
                echo "Zwilling:    ${z:0:120}" >&2
                exit 1
            fi
            echo "$f $g $einheit $m ..." >&2
            read -r a b q < <(paare cli zwilling)
            zeile="| $(name "$f") | $g $einheit | $([ "$m" = euler ] && echo Euler-Cauchy || echo Runge-Kutta) | $a | $b | $(printf '%.2f' "$q") |"
            if [ "$OHNE_JIT" = 1 ]; then
                interpretiert=(env VORLENZ_JIT=0 "${cli[@]}")
                read -r _ _ q0 < <(paare interpretiert zwilling)
                zeile="$zeile $(printf '%.2f' "$q0") |"
            fi
            echo "$zeile"
        done
    done
done
