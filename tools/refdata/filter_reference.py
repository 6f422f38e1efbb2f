#!/usr/bin/env python3
"""Writes tests/data/filter_reference.csv: textbook values that the filter response tests hold
the program's curves to. Independent of the program's code: cookbook biquads evaluated by
scipy.signal.sosfreqz, analog Butterworth magnitudes, scipy's magnitude-normalised Bessel and
Linkwitz-Riley filters built as squared Butterworths.

Needs python3-scipy and python3-numpy (Debian); CI only reads the checked-in CSV.
Run from the repository root:  python3 tools/refdata/filter_reference.py
"""
import math
import pathlib
import re

import numpy as np
from scipy import signal

FS = 96000.0
ROOT = pathlib.Path(__file__).resolve().parents[2]


def graph_grid():
    """The 241-point response grid, read from the model's conversion table."""
    src = (ROOT / "model" / "Conversions.cpp").read_text()
    body = re.search(r"g_dGraphFreq\[kGraphPoints\] = \{(.*?)\};", src, re.S).group(1)
    grid = [float(v) for v in body.replace("\n", " ").split(",") if v.strip()]
    assert len(grid) == 241
    return np.array(grid)


GRID = graph_grid()


def index_of(hz):
    return int(np.argmin(np.abs(GRID - hz)))


def db_at_grid(sos):
    _, h = signal.sosfreqz(sos, worN=GRID, fs=FS)
    return 20 * np.log10(np.abs(h))


def cookbook_peak(f0, gain_db, bw_oct):
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * f0 / FS
    alpha = math.sin(w0) * math.sinh(math.log(2) / 2 * bw_oct * w0 / math.sin(w0))
    b = [1 + alpha * a, -2 * math.cos(w0), 1 - alpha * a]
    d = [1 + alpha / a, -2 * math.cos(w0), 1 - alpha / a]
    return np.array([b + d]) / d[0]


def cookbook_shelf(low, f0, gain_db, s):
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * f0 / FS
    c = math.cos(w0)
    alpha = math.sin(w0) / 2 * math.sqrt((a + 1 / a) * (1 / s - 1) + 2)
    beta = 2 * math.sqrt(a) * alpha
    if low:
        b = [a * ((a + 1) - (a - 1) * c + beta), 2 * a * ((a - 1) - (a + 1) * c),
             a * ((a + 1) - (a - 1) * c - beta)]
        d = [(a + 1) + (a - 1) * c + beta, -2 * ((a - 1) + (a + 1) * c),
             (a + 1) + (a - 1) * c - beta]
    else:
        b = [a * ((a + 1) + (a - 1) * c + beta), -2 * a * ((a - 1) + (a + 1) * c),
             a * ((a + 1) + (a - 1) * c - beta)]
        d = [(a + 1) - (a - 1) * c + beta, 2 * ((a - 1) - (a + 1) * c),
             (a + 1) - (a - 1) * c - beta]
    return np.array([b + d]) / d[0]


def analog_butterworth_db(order, fc, f, highpass):
    b, a = signal.butter(order, 2 * math.pi * fc, "highpass" if highpass else "lowpass",
                         analog=True)
    _, h = signal.freqs(b, a, worN=[2 * math.pi * f])
    return float(20 * np.log10(abs(h[0])))


rows = []  # case, type, freq, gain, bandwidth, characteristic, slope, check, index, dB, tolerance


def add(case, ftype, freq, gain, bw, ch, slope, check, index, value, tol):
    rows.append((case, ftype, freq, gain, bw, ch, slope, check, index, value, tol))


# Peaking bands: the cookbook curve at every 8th point, the centre value and the maximum.
for case, f0, gain, bw in (("peak +12 dB 0.19 oct", 1000, 12.0, 0.19),
                           ("peak +12 dB 1 oct", 1000, 12.0, 1.0),
                           ("peak -9.5 dB 2.5 oct", 125, -9.5, 2.5)):
    ref = db_at_grid(cookbook_peak(f0, gain, bw))
    for i in range(0, 241, 8):
        add(case, 0, f0, gain, bw, 0, 0, "at", i, ref[i], 0.01)
    add(case, 0, f0, gain, bw, 0, 0, "at", index_of(f0), gain, 0.01)
    add(case, 0, f0, gain, bw, 0, 0, "max", -1, max(gain, 0.0), 1e-6)
# A one-octave band reads half its gain at f0 * 2^(+-1/2) (707 and 1414 Hz are grid points).
for edge in (1000 / math.sqrt(2), 1000 * math.sqrt(2)):
    add("peak +12 dB 1 oct edge", 0, 1000, 12.0, 1.0, 0, 0, "at", index_of(edge), 6.0, 0.05)

# Shelves: the cookbook shelf at the device's scaled design frequency and slope parameter.
for ftype, slope, scale, s in ((1, 0, 2.0, 0.5), (1, 1, 1.2727272727, 1.3),
                               (2, 0, 0.4545454546, 0.5), (2, 1, 0.76923076923, 1.3)):
    ref = db_at_grid(cookbook_shelf(ftype == 1, 1000 * scale, 6.0, s))
    for i in range(0, 241, 16):
        add(f"shelf type {ftype} slope {slope} +6 dB", ftype, 1000, 6.0, 0.19, 0, slope, "at", i,
            ref[i], 0.01)

# Linkwitz-Riley 12 dB/oct: a squared first-order Butterworth, -6.02 dB at the cut-off.
for ftype, kind in ((3, "highpass"), (4, "lowpass")):
    sos = signal.butter(1, 1000, kind, fs=FS, output="sos")
    lr = 2 * db_at_grid(sos)
    add(f"LR12 type {ftype} cut-off", ftype, 1000, 0.0, 0.19, 0, 1, "at", index_of(1000),
        lr[index_of(1000)], 0.01)
# Linkwitz-Riley 6 dB/oct is a single first-order section: -3.01 dB.
add("LR6 high-pass cut-off", 3, 1000, 0.0, 0.19, 0, 0, "at", index_of(1000),
    float(db_at_grid(signal.butter(1, 1000, "highpass", fs=FS, output="sos"))[index_of(1000)]),
    0.01)

# Butterworth 12..48 dB/oct one octave away, against the analog magnitude.
for slope in range(1, 8):
    order = slope + 1
    add(f"BW{6 * order} high-pass octave below", 3, 1000, 0.0, 0.19, 1, slope, "at",
        index_of(500), analog_butterworth_db(order, 1000, 500, True), 0.15)
    add(f"BW{6 * order} low-pass octave above", 4, 1000, 0.0, 0.19, 1, slope, "at",
        index_of(2000), analog_butterworth_db(order, 1000, 2000, False), 0.15)

# Bessel low-passes, magnitude-normalised: -3.01 dB at the cut-off.
for slope in range(0, 8):
    sos = signal.bessel(slope + 1, 1000, "lowpass", fs=FS, norm="mag", output="sos")
    add(f"Bessel low-pass slope {slope} cut-off", 4, 1000, 0.0, 0.19, 2, slope, "at",
        index_of(1000), float(db_at_grid(sos)[index_of(1000)]), 0.05)

# Flat cases: every point 0 dB.
for case, ftype, freq, gain, ch, slope in (("high-pass at 20 Hz", 3, 20, 0.0, 1, 7),
                                           ("low-pass at 20 kHz", 4, 20000, 0.0, 0, 7),
                                           ("high-pass OFF", 3, 1000, 0.0, 1, 8),
                                           ("low-pass OFF", 4, 1000, 0.0, 2, 8),
                                           ("peak at 0 dB", 0, 1000, 0.0, 0, 0),
                                           ("low shelf at 0 dB", 1, 500, 0.0, 0, 1)):
    add(case, ftype, freq, gain, 0.19, ch, slope, "flat", -1, 0.0, 1e-12)

out = ROOT / "tests" / "data" / "filter_reference.csv"
with out.open("w") as fh:
    fh.write("# Written by tools/refdata/filter_reference.py; do not edit by hand.\n")
    fh.write("# case,type,freq,gain,bandwidth,characteristic,slope,check,index,db,tolerance\n")
    for r in rows:
        fh.write(f"{r[0]},{r[1]},{r[2]},{r[3]:.2f},{r[4]:.2f},{r[5]},{r[6]},{r[7]},{r[8]},"
                 f"{r[9]:.6f},{r[10]:g}\n")
print(f"{len(rows)} rows -> {out.relative_to(ROOT)}")
