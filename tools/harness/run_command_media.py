#!/usr/bin/env python3
"""The run command test's media and what it measures of them.

  run_command_media.py write <folder>   writes <folder>/tone.avi, a recording of a still picture of
                                        one colour with a steady tone, and <folder>/tone.mcw, a
                                        worklist naming it (the folder by its Wine drive path)
  run_command_media.py heard <raw>      whether the sound captured in <raw> (signed 16-bit mono at
                                        CAPTURE_RATE) carries the recording's tone for a second
  run_command_media.py shows <port> <x> <y> <w> <h>
                                        whether the area of the display served by VNC on the
                                        local port is all the recording's colour, as a viewer
                                        shows it
Each check prints what it measured and exits 0 when it holds, 1 when not."""
import array
import math
import os
import socket
import struct
import sys

WIDTH, HEIGHT = 160, 120
FRAMES_PER_SECOND = 5
SECONDS = 8
# Red, green, blue: a colour nothing else on the display shows.
COLOUR = (220, 60, 160)
SOUND_RATE = 22050
TONE_HZ = 1000
TONE_AMPLITUDE = 12000
CAPTURE_RATE = 22050
# A tenth of a second of the capture counts as tone when it is this loud (RMS) and its zero
# crossings give the tone's frequency within 5 %.
TONE_LEVEL = 1000
WINDOW = CAPTURE_RATE // 10
TONE_WINDOWS = 10
SIGNATURE = "KOVA SCENECRAFT WORKLIST"


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")


def riff_list(kind, list_type, items):
    return chunk(kind, list_type + b"".join(items))


def stream_header(kind, handler, scale, rate, length, buffer_size, sample_size):
    return chunk(b"strh", kind + handler + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, scale, rate, 0, length,
                                                      buffer_size, 0xFFFFFFFF, sample_size, 0, 0, WIDTH, HEIGHT))


def recording():
    """An interleaved AVI with an 'idx1' index: uncompressed 24-bit frames and 16-bit PCM."""
    stride = (WIDTH * 3 + 3) & ~3
    row = bytes([COLOUR[2], COLOUR[1], COLOUR[0]]) * WIDTH + bytes(stride - WIDTH * 3)
    frame = row * HEIGHT
    frame_count = FRAMES_PER_SECOND * SECONDS
    samples_per_frame = SOUND_RATE // FRAMES_PER_SECOND
    movi = []
    for i in range(frame_count):
        first = i * samples_per_frame
        tone = array.array("h", (round(TONE_AMPLITUDE * math.sin(2 * math.pi * TONE_HZ * (first + n) / SOUND_RATE))
                                 for n in range(samples_per_frame)))
        if sys.byteorder != "little":
            tone.byteswap()
        movi += [chunk(b"00db", frame), chunk(b"01wb", tone.tobytes())]
    index = b""
    offset = 4
    for item in movi:
        index += item[:4] + struct.pack("<III", 0x10, offset, len(item) - 8)
        offset += len(item)
    sound_bytes = samples_per_frame * 2
    avih = struct.pack("<14I", 1000000 // FRAMES_PER_SECOND, len(frame) * FRAMES_PER_SECOND + SOUND_RATE * 2, 0,
                       0x110, frame_count, 0, 2, len(frame), WIDTH, HEIGHT, 0, 0, 0, 0)
    video = [stream_header(b"vids", b"DIB ", 1, FRAMES_PER_SECOND, frame_count, len(frame), 0),
             chunk(b"strf", struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(frame), 0, 0, 0, 0))]
    sound = [stream_header(b"auds", bytes(4), 2, SOUND_RATE * 2, frame_count * samples_per_frame, sound_bytes, 2),
             chunk(b"strf", struct.pack("<HHIIHHH", 1, 1, SOUND_RATE, SOUND_RATE * 2, 2, 16, 0))]
    header = riff_list(b"LIST", b"hdrl", [chunk(b"avih", avih), riff_list(b"LIST", b"strl", video),
                                          riff_list(b"LIST", b"strl", sound)])
    return riff_list(b"RIFF", b"AVI ", [header, riff_list(b"LIST", b"movi", movi), chunk(b"idx1", index)])


def archive_string(text):
    data = text.encode("ascii")
    if len(data) >= 255:
        sys.exit(f"{text}: too long for the short string form")
    return bytes([len(data)]) + data


def worklist(folder, name):
    """The worklist file: its signature, the add-captured-files flag, the count, each item's
    folder and name."""
    return archive_string(SIGNATURE) + struct.pack("<ii", 1, 1) + archive_string(folder) + archive_string(name)


def write(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "tone.avi"), "wb") as f:
        f.write(recording())
    drive_path = "Z:" + os.path.abspath(folder).replace("/", "\\")
    with open(os.path.join(folder, "tone.mcw"), "wb") as f:
        f.write(worklist(drive_path, "tone.avi"))
    return 0


def heard(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    # The recorder may be half-way through a sample.
    samples.frombytes(data[:len(data) & ~1])
    if sys.byteorder != "little":
        samples.byteswap()
    tone_windows = 0
    loudest = 0.0
    frequencies = []
    for start in range(0, len(samples) - WINDOW + 1, WINDOW):
        window = samples[start:start + WINDOW]
        level = math.sqrt(sum(s * s for s in window) / WINDOW)
        loudest = max(loudest, level)
        if level < TONE_LEVEL:
            continue
        crossings = sum(1 for a, b in zip(window, window[1:]) if (a < 0) != (b < 0))
        frequency = crossings / 2 * CAPTURE_RATE / WINDOW
        frequencies.append(frequency)
        if abs(frequency - TONE_HZ) <= TONE_HZ * 0.05:
            tone_windows += 1
    seconds = len(samples) / CAPTURE_RATE
    shown = ", ".join(f"{f:.0f}" for f in frequencies[:8])
    print(f"{seconds:.1f} s captured, loudest tenth {loudest:.0f} RMS, {tone_windows} tenths of the "
          f"{TONE_HZ} Hz tone (loud tenths' frequencies: {shown})")
    return 0 if tone_windows >= TONE_WINDOWS else 1


def receive(connection, size):
    data = b""
    while len(data) < size:
        part = connection.recv(size - len(data))
        if not part:
            raise EOFError("the VNC server closed the connection")
        data += part
    return data


def screen_area(port, x, y, width, height):
    """The area's pixels as (red, green, blue), read as a VNC viewer reads them: the RFB 3.8
    handshake with no password, then one whole update of the area in raw 32-bit pixels."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        if not receive(connection, 12).startswith(b"RFB 003."):
            raise ValueError("not a VNC server")
        connection.sendall(b"RFB 003.008\n")
        security = receive(connection, receive(connection, 1)[0])
        if 1 not in security:
            raise ValueError(f"the server asks for a password (security types {list(security)})")
        connection.sendall(b"\x01")
        if struct.unpack(">I", receive(connection, 4))[0] != 0:
            raise ValueError("the server refused the viewer")
        connection.sendall(b"\x01")  # shared
        receive(connection, 20)
        receive(connection, struct.unpack(">I", receive(connection, 4))[0])
        # 32 bits a pixel, little-endian, true colour, blue in the low byte; raw encoding only.
        connection.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        connection.sendall(struct.pack(">BxHi", 2, 1, 0))
        connection.sendall(struct.pack(">BBHHHH", 3, 0, x, y, width, height))
        pixels = {}
        while len(pixels) < width * height:
            kind = receive(connection, 1)[0]
            if kind == 0:  # framebuffer update
                receive(connection, 1)
                for _ in range(struct.unpack(">H", receive(connection, 2))[0]):
                    left, top, w, h, encoding = struct.unpack(">HHHHi", receive(connection, 12))
                    if encoding != 0:
                        raise ValueError(f"encoding {encoding}, not raw")
                    data = receive(connection, w * h * 4)
                    for i in range(w * h):
                        pixels[(left + i % w, top + i // w)] = (data[4 * i + 2], data[4 * i + 1], data[4 * i])
            elif kind == 1:  # colour map entries
                receive(connection, 1)
                receive(connection, 6 * struct.unpack(">HH", receive(connection, 4))[1])
            elif kind == 3:  # cut text
                receive(connection, 3)
                receive(connection, struct.unpack(">I", receive(connection, 4))[0])
            elif kind != 2:  # 2: bell
                raise ValueError(f"unknown server message {kind}")
        return [pixels[(x + i, y + j)] for j in range(height) for i in range(width) if (x + i, y + j) in pixels]


def shows(port, x, y, width, height):
    try:
        pixels = screen_area(port, x, y, width, height)
    except (OSError, ValueError, EOFError, KeyError) as error:
        print(f"the VNC server's picture cannot be read: {error}")
        return 1
    colours = set(pixels)
    wrong = [c for c in colours if max(abs(a - b) for a, b in zip(c, COLOUR)) > 8]
    print(f"{width}x{height} pixels at {x},{y} as the VNC viewer shows them, colours {sorted(colours)[:4]}")
    return 0 if len(pixels) == width * height and not wrong else 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        sys.exit(write(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "heard":
        sys.exit(heard(sys.argv[2]))
    if len(sys.argv) == 7 and sys.argv[1] == "shows":
        sys.exit(shows(*(int(a) for a in sys.argv[2:])))
    sys.exit(__doc__)
