#!/usr/bin/env python3
"""Writes the media the sound and video tests and the demo play, into the
folder given: a short tone (media_tone.wav), a loop source
(media_loop.wav, which the build encodes to media_loop.mp3), three notes
as a standard MIDI file (media_notes.mid) and a one-second uncompressed
video (media_clip.avi, 64 x 48, 10 frames)."""
import math
import os
import struct
import sys


def chunk(tag, data):
    return tag + struct.pack('<I', len(data)) + data + (b'\0' if len(data) & 1 else b'')


def wav(path, seconds, rate=22050, freq=440.0):
    count = int(seconds * rate)
    samples = b''.join(struct.pack('<h', int(8000 * math.sin(2 * math.pi * freq * i / rate)))
                       for i in range(count))
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    with open(path, 'wb') as f:
        f.write(chunk(b'RIFF', b'WAVE' + chunk(b'fmt ', fmt) + chunk(b'data', samples)))


def midi(path):
    events = b''
    for note in (60, 64, 67):
        events += b'\x00\x90' + bytes([note, 100]) + b'\x60\x80' + bytes([note, 0])
    events += b'\x00\xff\x2f\x00'
    with open(path, 'wb') as f:
        f.write(b'MThd' + struct.pack('>IHHH', 6, 0, 1, 96))
        f.write(b'MTrk' + struct.pack('>I', len(events)) + events)


def avi(path, width=64, height=48, frames=10, fps=10):
    stride = (width * 3 + 3) // 4 * 4
    size = stride * height
    movi, index, offset = b'', b'', 4
    for n in range(frames):
        # Bottom-up BGR rows: a colour that shifts from frame to frame.
        row = bytes([(n * 25) & 255, 128, (255 - n * 25) & 255]) * width + b'\0' * (stride - width * 3)
        frame = chunk(b'00db', row * height)
        index += b'00db' + struct.pack('<III', 0x10, offset, size)
        offset += len(frame)
        movi += frame
    avih = struct.pack('<10I4I', 1000000 // fps, size * fps, 0, 0x10, frames, 0, 1, size, width, height,
                       0, 0, 0, 0)
    strh = b'vids' + b'DIB ' + struct.pack('<IHHIIIIIIIIhhhh', 0, 0, 0, 0, 1, fps, 0, frames, size,
                                           0xFFFFFFFF, 0, 0, 0, width, height)
    strf = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    strl = chunk(b'LIST', b'strl' + chunk(b'strh', strh) + chunk(b'strf', strf))
    hdrl = chunk(b'LIST', b'hdrl' + chunk(b'avih', avih) + strl)
    body = b'AVI ' + hdrl + chunk(b'LIST', b'movi' + movi) + chunk(b'idx1', index)
    with open(path, 'wb') as f:
        f.write(chunk(b'RIFF', body))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    wav(os.path.join(out, 'media_tone.wav'), 0.5)
    wav(os.path.join(out, 'media_loop.wav'), 1.0, freq=330.0)
    midi(os.path.join(out, 'media_notes.mid'))
    avi(os.path.join(out, 'media_clip.avi'))


if __name__ == '__main__':
    main()
