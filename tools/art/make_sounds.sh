#!/usr/bin/env bash
# Synthesises the game's six effects with sox. -R fixes sox's random seed so
# the noise in the wind, and so every file, is the same on each run.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
OUT="$ROOT/assets/sounds"
mkdir -p "$OUT"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

FMT=(-r 44100 -b 16 -c 1)
sx() { sox -R -D "$@"; }

# Interface click: a very short high blip with a quick decay, like a soft key.
sx -n "${FMT[@]}" "$tmp/click_a.wav" synth 0.05 sine 2200 fade p 0.001 0.05 0.045
sx -n "${FMT[@]}" "$tmp/click_b.wav" synth 0.05 sine 1100 fade p 0.001 0.05 0.048
sx -m "$tmp/click_a.wav" "$tmp/click_b.wav" "${FMT[@]}" "$OUT/ButtonInterfacePressed.wav" \
  lowpass 5000 gain -n -7

# Letter placed: a bright upward pop.
sx -n "${FMT[@]}" "$OUT/InGameLetteraMessa.wav" \
  synth 0.09 sine 520-1250 fade q 0.002 0.09 0.07 gain -n -5

# Letter removed: the same gesture downward, lower and quieter.
sx -n "${FMT[@]}" "$OUT/InGameLetteraTolta.wav" \
  synth 0.1 sine 620-300 fade q 0.002 0.1 0.08 gain -n -9

# Success: a major arpeggio C5 E5 G5 C6, each note a plucked tone, the last
# one left to ring.
notes=(C5 E5 G5 C6)
delays=(0 0.085 0.17 0.255)
lens=(0.35 0.35 0.4 0.65)
mix=()
for i in 0 1 2 3; do
  sx -n "${FMT[@]}" "$tmp/n$i.wav" synth "${lens[$i]}" pluck "${notes[$i]}" \
    fade t 0.002 "${lens[$i]}" 0.25 pad "${delays[$i]}"
  mix+=("$tmp/n$i.wav")
done
sx -m "${mix[@]}" "${FMT[@]}" "$OUT/InGameIndovinato.wav" lowpass 6000 gain -n -4

# Pass: a short gust of wind, filtered noise swelling and dying away.
sx -n "${FMT[@]}" "$tmp/wind.wav" synth 0.75 pinknoise synth 0.75 brownnoise mix
sx "$tmp/wind.wav" "${FMT[@]}" "$OUT/Vento.wav" \
  highpass 250 lowpass 2600 phaser 0.8 0.74 3 0.4 0.5 -t \
  fade h 0.3 0.75 0.42 gain -n -6

# Clock beep: a clean tone with a soft octave to make it carry.
sx -n "${FMT[@]}" "$tmp/beep_a.wav" synth 0.2 sine 880 fade h 0.004 0.2 0.06
sx -n "${FMT[@]}" "$tmp/beep_b.wav" synth 0.2 sine 1760 fade h 0.004 0.2 0.08 vol 0.25
sx -m "$tmp/beep_a.wav" "$tmp/beep_b.wav" "${FMT[@]}" "$OUT/Countdown.wav" gain -n -5

for f in "$OUT"/*.wav; do
  printf '%s: %ss\n' "$(basename "$f")" "$(soxi -D "$f")"
done
