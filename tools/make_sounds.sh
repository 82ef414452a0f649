#!/usr/bin/env bash
# Makes the game's sounds in content/sounds (or the folder given as the first
# argument): short synthesised effects and a music loop, all mono, 22050 Hz,
# 16-bit WAV. The output is repeatable (no dither, seeded noise), so running
# it again gives the same files.
set -euo pipefail

if ! command -v sox >/dev/null 2>&1; then
    echo "make_sounds.sh needs sox (Sound eXchange)." >&2
    echo "  Debian/Ubuntu: sudo apt-get install sox" >&2
    echo "  Fedora:        sudo dnf install sox" >&2
    echo "  macOS:         brew install sox" >&2
    exit 1
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/content/sounds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Global options: repeatable, no dither; every file mono 22050 Hz 16-bit.
sx() { sox -R -D "$@"; }
format=(-r 22050 -c 1 -b 16)

# tone FILE SECONDS SYNTH-ARGS... [-- EFFECTS...]: one synthesised part.
tone() {
    local file="$1" seconds="$2"
    shift 2
    local synth=() effects=()
    while (($#)) && [[ "$1" != "--" ]]; do
        synth+=("$1")
        shift
    done
    (($#)) && shift
    effects=("$@")
    sx -n "${format[@]}" "$work/$file.wav" synth "$seconds" "${synth[@]}" "${effects[@]}"
}

# join OUT PARTS...: the parts one after another.
join() {
    local target="$1"
    shift
    local parts=()
    for p in "$@"; do parts+=("$work/$p.wav"); done
    sx "${parts[@]}" "$work/$target.wav"
}

# finish NAME: normalise to -3 dBFS and write content/sounds/NAME.wav.
finish() {
    sx "$work/$1.wav" "${format[@]}" "$out/$1.wav" gain -n -3
    echo "wrote $out/$1.wav"
}

# click: a short bright tick for buttons.
tone click 0.05 sine 2200 -- fade l 0 0.05 0.045
finish click

# purchase: a two-note rising chime.
tone p1 0.12 pluck 1318.5 -- fade l 0 0.12 0.03
tone p2 0.45 pluck 1975.5 -- fade l 0 0.45 0.35
join purchase p1 p2
finish purchase

# hit: a dull thud, a low tone under a burst of brown noise.
tone hit_body 0.3 sine 90:45 -- fade l 0 0.3 0.25
tone hit_noise 0.3 brownnoise -- fade l 0 0.3 0.27 gain -8
sx -m "$work/hit_body.wav" "$work/hit_noise.wav" "$work/hit.wav"
finish hit

# hit2: a hollow knock of plastic, a short falling tone over a burst of pink noise.
tone hit2_body 0.22 triangle 240:120 -- fade l 0 0.22 0.18
tone hit2_noise 0.22 pinknoise -- fade l 0 0.22 0.2 gain -10 lowpass 2500
sx -m "$work/hit2_body.wav" "$work/hit2_noise.wav" "$work/hit2.wav"
finish hit2

# checkpoint: a quick upward ding.
tone c1 0.1 sine 987.8 -- fade l 0 0.1 0.02
tone c2 0.35 sine 1480 -- fade l 0 0.35 0.3
join checkpoint c1 c2
finish checkpoint

# fail: two falling tones.
tone f1 0.3 square 392 -- fade l 0.01 0.3 0.05 gain -10
tone f2 0.6 square 277.2:261.6 -- fade l 0.01 0.6 0.45 gain -10
join fail f1 f2
finish fail

# success: a rising major arpeggio that rings out.
tone s1 0.14 pluck 523.25 -- fade l 0 0.14 0.02
tone s2 0.14 pluck 659.25 -- fade l 0 0.14 0.02
tone s3 0.14 pluck 783.99 -- fade l 0 0.14 0.02
tone s4 0.8 pluck 1046.5 -- fade l 0 0.8 0.6
join success s1 s2 s3 s4
finish success

# music: four bars of C, Am, F, G at 120 beats a minute (4 s), an arpeggio
# over a bass line. Every note fades in and out, so the loop joins cleanly.
melody=()
bass=()
bar=0
for chord in "523.25 659.25 783.99 659.25" "440 523.25 659.25 523.25" \
    "349.23 440 523.25 440" "392 493.88 587.33 493.88"; do
    i=0
    for f in $chord $chord; do
        tone "m${bar}_${i}" 0.125 pluck "$f" -- fade l 0.005 0.125 0.04 gain -4
        melody+=("m${bar}_${i}")
        i=$((i + 1))
    done
    bar=$((bar + 1))
done
bar=0
for f in 130.81 110 87.31 98; do
    tone "b$bar" 1 sine "$f" -- fade l 0.02 1 0.15
    bass+=("b$bar")
    bar=$((bar + 1))
done
join melody "${melody[@]}"
join bass "${bass[@]}"
sx -m "$work/melody.wav" "$work/bass.wav" "$work/music.wav"
finish music
