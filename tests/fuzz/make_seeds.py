#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora under tests/fuzz/corpus/<fuzzer>/.

Small valid (and a few deliberately odd) inputs of every form each reader
takes, built from the instrument's fixture files or from scratch, so the
fuzzers start from inputs that reach deep into the readers. Run it again
after changing it; the files it writes are kept in the tree.
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(TREE, "tests", "fixtures", "instrument")
IMAGES = os.path.join(TREE, "Examples", "QuillotoneDemo", "resources", "img")
HOST_FIXTURES = os.path.join(TREE, "tests", "host", "fixtures")
CORPUS = os.path.join(HERE, "corpus")

N_PARAMS = 31
N_PRESETS = 10
STATE_HEADER = struct.pack("<ii", 0x70666674, 0x00010000)  # "tffp", version 1.0.0


def write(fuzzer, name, data):
    folder = os.path.join(CORPUS, fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def be32(v):
    return struct.pack(">i", v)


# ------------------------------------------------------------ state chunks
def state_chunks(program_file):
    size = struct.unpack(">i", program_file[56:60])[0]
    chunk = program_file[60:60 + size]
    write("state_chunk", "bling", chunk)
    write("state_chunk", "bling_without_header", chunk[8:])
    write("state_chunk", "header_only", chunk[:8])
    write("state_chunk", "one_value_short", chunk[:-8])
    odd = [float("nan"), float("inf"), -float("inf"), 1e308, -1e308, 0.0, -0.0, 5e-324]
    values = [odd[i % len(odd)] for i in range(N_PARAMS)]
    write("state_chunk", "extreme_values", STATE_HEADER + struct.pack("<%dd" % N_PARAMS, *values))


# ------------------------------------------------------- program and bank files
def program_header(form, count, name):
    body = form + be32(1) + b"qt4x" + be32(20000) + be32(count) + name.ljust(28, b"\0")[:28]
    return body


def with_size(body):
    return b"CcnK" + be32(len(body)) + body


def preset_files(program_file, bank_file):
    write("preset_files", "bling.fxp", program_file)
    write("preset_files", "factory.fxb", bank_file)
    size = struct.unpack(">i", program_file[56:60])[0]
    chunk = program_file[60:60 + size]
    headerless = program_header(b"FPCh", N_PARAMS, b"no header") + be32(size - 8) + chunk[8:]
    write("preset_files", "program_chunk_without_header.fxp", with_size(headerless))
    floats = b"".join(struct.pack(">f", (i % 11) / 10.0) for i in range(N_PARAMS))
    write("preset_files", "program_params.fxp", with_size(program_header(b"FxCk", N_PARAMS, b"params") + floats))
    programs = b""
    for p in range(N_PRESETS):
        floats = b"".join(struct.pack(">f", ((i + p) % 7) / 6.0) for i in range(N_PARAMS))
        programs += with_size(program_header(b"FxCk", N_PARAMS, b"program %d" % p) + floats)
    bank = b"FxBk" + be32(2) + b"qt4x" + be32(20000) + be32(N_PRESETS) + be32(3) + bytes(124) + programs
    write("preset_files", "bank_params.fxb", with_size(bank))


# ------------------------------------------------------------- MIDI events
# The MIDI events fuzzer's own input form (see MidiEventsFuzzer.cpp): a setup
# byte (block size index | sample rate index << 2), then rounds.
def midi_event(kind, delta, b0, b1=0, b2=0, dump=b""):
    return struct.pack("<BiBBB", kind, delta, b0, b1, b2) + dump


def midi_round(events, frames, process_kind=0, repeats=0):
    return bytes([len(events)]) + b"".join(events) + struct.pack("<BHB", repeats, frames, process_kind)


def midi_events():
    chord = [midi_event(0, d, 0x90, n, 100) for d, n in ((0, 60), (10, 64), (20, 67))]
    release = [midi_event(0, 100 + d, 0x80, n, 0) for d, n in ((0, 60), (1, 64), (2, 67))]
    write("midi_events", "chord", bytes([1]) + midi_round(chord, 512) + midi_round(release, 2048, 2))
    bend = [midi_event(0, 0, 0x91, 72, 90)] + [midi_event(0, 32 * i, 0xE1, 0, 16 * i) for i in range(8)]
    write("midi_events", "pitch_bend", bytes([0]) + midi_round(bend, 300, 1) + midi_round([], 64))
    mixed = [
        midi_event(1, 5, 6, dump=b"\xf0\x7e\x7f\x09\x01\xf7"),
        midi_event(2, 0, 0),
        midi_event(3, 0, 0x90, 60, 100),
        midi_event(0, 0, 0xB0, 123, 0),
        midi_event(0, 7, 0x99, 36, 0),  # velocity 0: a note off
        midi_event(0, -5, 0x90, 48, 127),
    ]
    write("midi_events", "mixed_types", bytes([2 | 2 << 2]) + midi_round(mixed, 1000))
    late = [midi_event(0, 1000000000, 0x90, 60, 100), midi_event(0, 4000, 0x90, 62, 100)]
    write("midi_events", "late_offsets", bytes([3 | 3 << 2]) + midi_round(late, 4095) + midi_round([], 4095, 2))
    # More messages in one block than the queue holds: 65 notes on, sent 256
    # times, then as many notes off.
    notes_on = [midi_event(0, i, 0x90, 30 + i, 1 + i) for i in range(65)]
    notes_off = [midi_event(0, i, 0x80, 30 + i, 0) for i in range(65)]
    write("midi_events", "burst_past_queue", bytes([1]) + midi_round(notes_on, 0, repeats=255) +
          midi_round(notes_off, 512, repeats=255))


# ------------------------------------------------------------------- PNG
def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def adam7_passes(width, height):
    starts = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
    for x0, y0, dx, dy in starts:
        yield [(x, y) for y in range(y0, height, dy) for x in range(x0, width, dx)], x0, y0, dx, dy


def png(width, height, color_type, depth, pixel, interlace=False, extra=b""):
    """pixel(x, y) gives the samples of one pixel (a tuple of ints at depth)."""
    def row_bytes(xs, y):
        bits, nbits, out = 0, 0, bytearray()
        for x in xs:
            for sample in pixel(x, y):
                if depth == 16:
                    out += struct.pack(">H", sample)
                    continue
                bits = (bits << depth) | sample
                nbits += depth
                if nbits == 8:
                    out.append(bits)
                    bits, nbits = 0, 0
        if nbits:
            out.append(bits << (8 - nbits))
        return b"\0" + bytes(out)  # filter type 0

    raw = b""
    if interlace:
        for _, x0, y0, dx, dy in adam7_passes(width, height):
            xs = list(range(x0, width, dx))
            if xs:
                raw += b"".join(row_bytes(xs, y) for y in range(y0, height, dy))
    else:
        raw = b"".join(row_bytes(range(width), y) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def pngs():
    write("png", "rgba_1x1.png", png(1, 1, 6, 8, lambda x, y: (255, 0, 0, 128)))
    palette = png_chunk(b"PLTE", bytes([0, 0, 0, 255, 255, 255, 200, 30, 30])) + png_chunk(b"tRNS", bytes([0, 255]))
    write("png", "palette_trns_3x2.png", png(3, 2, 3, 2, lambda x, y: ((x + y) % 3,), extra=palette))
    write("png", "gray_1bit_9x3.png", png(9, 3, 0, 1, lambda x, y: ((x ^ y) & 1,)))
    write("png", "gray_alpha_16bit_2x2.png", png(2, 2, 4, 16, lambda x, y: (x * 40000, 65535 - y * 30000)))
    write("png", "rgb_interlaced_5x5.png", png(5, 5, 2, 8, lambda x, y: (x * 50, y * 50, 100), interlace=True))
    shutil.copy(os.path.join(IMAGES, "logo_BrassLantern_183x50.png"), os.path.join(CORPUS, "png", "logo_183x50.png"))
    # Far above the loader's size bound, with the first rows only: refused
    # before anything of its size is allocated.
    header = struct.pack(">IIBBBBB", 16384, 16384, 8, 6, 0, 0, 0)
    rows = zlib.compress(bytes(16384 * 4 + 1) * 16)
    write("png", "too_large_16384.png", b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
          png_chunk(b"IDAT", rows) + png_chunk(b"IEND", b""))


# -------------------------------------------------------------- MIDI files
def var_len(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track(events):
    body = b"".join(var_len(delta) + data for delta, data in events) + b"\0\xff\x2f\0"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def midi_file(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


def midi_files():
    tempo = (0, b"\xff\x51\x03" + struct.pack(">I", 400000)[1:])
    notes = [tempo, (0, b"\x90\x3c\x64"), (0, b"\x40\x50"), (96, b"\x3c\x00"), (0, b"\x80\x40\x00"),
             (10, b"\xe0\x00\x50"), (0, b"\xf0\x03\x43\x12\xf7"), (0, b"\xff\x01\x04text")]
    write("midi_file", "format0.mid", midi_file(0, 96, [track(notes)]))
    conductor = track([tempo, (480, b"\xff\x51\x03\x07\xa1\x20")])
    lead = track([(0, b"\xc0\x05"), (0, b"\x91\x48\x7f"), (240, b"\xd1\x40"), (240, b"\x81\x48\x40")])
    write("midi_file", "format1_two_tracks.mid", midi_file(1, 480, [conductor, lead]))
    # The host tests' file whose tempo and delta would put a note 143 years in.
    shutil.copy(os.path.join(HOST_FIXTURES, "notes_143_years_in.mid"), os.path.join(CORPUS, "midi_file"))


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    program_file = fixture("bling_program_windows.fxp")
    bank_file = fixture("factory_bank_windows.fxb")
    state_chunks(program_file)
    preset_files(program_file, bank_file)
    midi_events()
    pngs()
    midi_files()


if __name__ == "__main__":
    main()
