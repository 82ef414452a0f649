#!/usr/bin/env python3
"""Makes content/sounds/engine.wav (or the file given as the first argument):
the car's engine hum, one second that loops without a seam, mono, 22050 Hz,
16-bit. The hum is a few harmonics of 55 Hz under a slight firing pulse.

Every part repeats a whole number of times in the second, so the last sample
runs straight into the first when the clip loops. The output is the same on
every run."""

import math
import os
import struct
import sys
import wave

RATE = 22050
SECONDS = 1
BASE_HZ = 55
# Relative strength of the harmonics of BASE_HZ: a low, rounded hum.
HARMONICS = [1.0, 0.55, 0.35, 0.22, 0.12, 0.07]
# The firing pulse swells the hum 25 times a second.
PULSE_HZ = 25
PULSE_DEPTH = 0.3
PEAK = 0.6  # of full scale


def hum(t):
    return sum(a * math.sin(2 * math.pi * BASE_HZ * (k + 1) * t) for k, a in enumerate(HARMONICS))


def pulse(t):
    # Sharp bumps rather than a smooth swell: the engine's strokes.
    return max(0.0, math.sin(2 * math.pi * PULSE_HZ * t)) ** 4


def samples():
    raw = []
    for i in range(RATE * SECONDS):
        t = i / RATE
        raw.append(hum(t) * (1 - PULSE_DEPTH / 2 + PULSE_DEPTH * pulse(t)))
    scale = PEAK * 32767 / max(abs(s) for s in raw)
    return [round(s * scale) for s in raw]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds", "engine.wav")
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()
