#!/usr/bin/env bash
# Synthesises the game's six effects with sox. Each effect is a few layers (a
# body tone, an overtone, a short noise transient for the attack) with its own
# envelope, mixed, given a little room and normalised below full scale so that
# nothing clips. -R fixes sox's random seed and -D turns dither off, so the
# noise, and so every file, is the same on each run.
set -euo pipefail

ART="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$ART/../.." && pwd)"
OUT="$ROOT/assets/sounds"
mkdir -p "$OUT"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

FMT=(-r 44100 -b 16 -c 1)
sx() { sox -R -D "$@"; }
# tone FILE LENGTH WAVE... [-- EFFECTS...]: one synthesised layer, made 12 dB
# below full scale so that its filters have room.
tone() {
  local file="$1"
  shift
  local synth=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do
    synth+=("$1")
    shift
  done
  [[ $# -gt 0 ]] && shift
  sx -n "${FMT[@]}" "$tmp/$file.wav" synth "${synth[@]}" gain -12 "$@"
}
# mix OUT PEAK_DB LENGTH LAYER VOLUME [LAYER VOLUME...] [-- EFFECTS...]: the
# layers summed, room for a tail, the effects (reverb makes two channels: they
# are folded back into one), then cut to LENGTH with a short
# fade and normalised to PEAK_DB.
mix() {
  local out="$1" peak="$2" length="$3"
  shift 3
  local inputs=()
  while [[ $# -gt 0 && "$1" != "--" ]]; do
    inputs+=(-v "$2" "$tmp/$1.wav")
    shift 2
  done
  [[ $# -gt 0 ]] && shift
  sx -m "${inputs[@]}" "${FMT[@]}" "$tmp/mixed.wav" pad 0 "$length" "$@" channels 1
  sx "$tmp/mixed.wav" "$out" trim 0 "$length" fade t 0 "$length" 0.03 gain -n "$peak"
}

# Interface click: a short woody tap, a rounded tone under a brief noise tick.
tone click_body 0.07 sine 1320 -- fade l 0.0015 0.07 0.066
tone click_low 0.07 sine 440 -- fade l 0.002 0.07 0.06
tone click_tick 0.012 whitenoise -- highpass 2500 lowpass 7000 fade l 0.0005 0.012 0.011
mix "$OUT/ButtonInterfacePressed.wav" -9 0.08 click_body 1 click_low 0.45 click_tick 0.35 -- \
  lowpass 7500

# Letter placed: a bright rising pop with an octave above and a tap at its start.
tone put_body 0.11 sine 560-940 -- fade l 0.002 0.11 0.1
tone put_over 0.11 sine 1120-1880 -- fade l 0.002 0.11 0.08
tone put_tap 0.015 pinknoise -- bandpass 3200 1.5q fade l 0.0005 0.015 0.014
mix "$OUT/InGameLetteraMessa.wav" -7 0.16 put_body 1 put_over 0.3 put_tap 0.5 -- \
  reverb 12 50 30

# Letter removed: the same gesture falling, lower and softer, with a little air.
tone take_body 0.12 sine 720-400 -- fade l 0.003 0.12 0.11
tone take_over 0.12 triangle 1440-800 -- fade l 0.003 0.12 0.09
tone take_air 0.05 pinknoise -- highpass 1500 lowpass 5000 fade q 0.01 0.05 0.04
mix "$OUT/InGameLetteraTolta.wav" -10 0.17 take_body 1 take_over 0.18 take_air 0.25 -- \
  lowpass 6000 reverb 10 50 30

# Success: a C major arpeggio C5 E5 G5 C6 in two layers (a plucked string and a
# soft bell an octave up), then the chord shimmering under a short room.
notes=(C5 E5 G5 C6)
bells=(C6 E6 G6 C7)
delays=(0 0.075 0.15 0.225)
lens=(0.5 0.45 0.45 0.6)
layers=()
for i in 0 1 2 3; do
  tone "pluck$i" "${lens[$i]}" pluck "${notes[$i]}" -- fade l 0.002 "${lens[$i]}" 0.4 pad "${delays[$i]}"
  tone "bell$i" "${lens[$i]}" sine "${bells[$i]}" -- fade l 0.003 "${lens[$i]}" 0.42 pad "${delays[$i]}"
  tone "shimmer$i" 0.5 sine "${notes[$i]}" -- fade h 0.1 0.5 0.38 pad 0.3
  layers+=("pluck$i" 1 "bell$i" 0.22 "shimmer$i" 0.1)
done
mix "$OUT/InGameIndovinato.wav" -4 0.95 "${layers[@]}" -- lowpass 7000 reverb 30 50 60 100 10

# Pass: a gust of wind, a low rumble and an airy hiss swelling one after the other.
tone wind_low 0.65 brownnoise -- lowpass 700 highpass 120 fade h 0.25 0.65 0.35
tone wind_high 0.6 pinknoise -- highpass 900 lowpass 3500 phaser 0.7 0.7 3 0.4 0.6 -t \
  fade h 0.3 0.6 0.28 pad 0.05
mix "$OUT/Vento.wav" -6 0.7 wind_low 1 wind_high 0.8 -- reverb 25 50 50

# Clock beep: a clean A5 with its octave and a quick tick on the attack, so it
# cuts through the board's sounds without being shrill.
tone beep_body 0.18 sine 880 -- fade h 0.004 0.18 0.12
tone beep_over 0.18 sine 1760 -- fade l 0.003 0.18 0.15
tone beep_tick 0.01 whitenoise -- highpass 3000 fade l 0.0005 0.01 0.009
mix "$OUT/Countdown.wav" -8 0.22 beep_body 1 beep_over 0.28 beep_tick 0.2 -- reverb 10 50 30

for f in "$OUT"/*.wav; do
  printf '%s: %ss, peak %s dBFS\n' "$(basename "$f")" "$(soxi -D "$f")" \
    "$(sox "$f" -n stats 2>&1 | awk '/Pk lev dB/ {print $4}')"
done
