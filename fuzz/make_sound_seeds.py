#!/usr/bin/env python3
"""Writes the seeds of sound_file_fuzz: a short tone as WAV, as 32-bit floating-point WAV,
as 5.1 Ogg Vorbis and as two Ogg Vorbis files of different rates and channel counts joined
one after the other, and a one-pattern tracker module, each once for the streamed and once
for the decoded path. The first byte of a seed picks the extension (index into the target's
list) and, with bit 7, decoding whole. The Ogg seeds are encoded by oggenc (Debian package
vorbis-tools). The FLAC, Ogg and MP3 seeds beside them hold the same tone written by
libsndfile."""
import io
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave


def tone_wav(channels=2, rate=22050, frames=600, others=0):
    """The tone on the first channel; further channel c has one of amplitude others * c."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<%dh" % channels, int(8000 * math.sin(i / 5)),
                        *(int(others * c * math.sin(i / 7)) for c in range(1, channels)))
            for i in range(frames)))
    return out.getvalue()


def float_wav():
    """WAVE_FORMAT_IEEE_FLOAT, stereo, with the fact chunk that format asks for."""
    frames = 600
    data = b"".join(struct.pack("<ff", 0.25 * math.sin(i / 5), -0.5 * math.sin(i / 9))
                    for i in range(frames))
    fmt = struct.pack("<HHIIHHH", 3, 2, 22050, 22050 * 8, 8, 32, 0)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" +
            struct.pack("<II", 4, frames) + b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def vorbis(wav, serial):
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "in.wav")
        target = os.path.join(work, "out.ogg")
        with open(source, "wb") as f:
            f.write(wav)
        # A fixed serial number keeps the file the same from run to run.
        subprocess.run(["oggenc", "-Q", "-q", "0", "-s", str(serial), "-o", target, source],
                       check=True)
        with open(target, "rb") as f:
            return f.read()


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
    seeds = {"wav": (0, tone_wav()), "mod": (3, one_pattern_mod()),
             "bin_mod": (7, one_pattern_mod()), "float_wav": (0, float_wav()),
             "surround_ogg": (1, vorbis(tone_wav(channels=6, others=1000), 51)),
             "chained_ogg": (1, vorbis(tone_wav(), 1) +
                             vorbis(tone_wav(channels=1, rate=11025, frames=300), 2))}
    for name, (index, data) in seeds.items():
        for whole in (0, 0x80):
            suffix = "whole" if whole else "stream"
            with open(os.path.join(directory, f"{name}_{suffix}"), "wb") as f:
                f.write(bytes([index | whole]) + data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "sound_file_fuzz"))
