#!/usr/bin/env python3
"""Writes the seeds of sound_file_fuzz: a short tone as WAV and a one-pattern tracker module,
each once for the streamed and once for the decoded path. The first byte of a seed picks the
extension (index into the target's list) and, with bit 7, decoding whole. The FLAC, Ogg and
MP3 seeds beside them hold the same tone written by libsndfile."""
import io
import math
import os
import struct
import sys
import wave


def tone_wav():
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(22050)
        frames = b"".join(struct.pack("<hh", int(8000 * math.sin(i / 5)), 0) for i in range(600))
        w.writeframes(frames)
    return out.getvalue()


def one_pattern_mod():
    mod = bytearray(20)
    for s in range(31):
        used = s == 0
        mod += bytes(22) + struct.pack(">HBBHH", 16 if used else 0, 0, 64 if used else 0, 0,
                                       16 if used else 1)
    mod += bytes([1, 127]) + bytes(128) + b"M.K."
    pattern = bytearray(64 * 16)
    pattern[0:4] = bytes([428 >> 8, 428 & 0xFF, 0x10, 0])
    pattern[4:8] = bytes([0, 0, 0x0F, 1])
    pattern[15 * 16 + 4:15 * 16 + 8] = bytes([0, 0, 0x0D, 0])
    mod += pattern + bytes([0x60] * 16 + [0xA0] * 16)
    return bytes(mod)


def main(directory):
    os.makedirs(directory, exist_ok=True)
    seeds = {"wav": (0, tone_wav()), "mod": (3, one_pattern_mod()), "bin_mod": (7, one_pattern_mod())}
    for name, (index, data) in seeds.items():
        for whole in (0, 0x80):
            suffix = "whole" if whole else "stream"
            with open(os.path.join(directory, f"{name}_{suffix}"), "wb") as f:
                f.write(bytes([index | whole]) + data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "sound_file_fuzz"))
