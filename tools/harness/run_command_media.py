#!/usr/bin/env python3
"""The run command test's media and what it measures of them.

  run_command_media.py write <folder>   writes <folder>/tone.avi, a recording of a still picture of
                                        one colour with a steady tone, and <folder>/tone.mcw, a
                                        worklist naming it (the folder by its Wine drive path)
  run_command_media.py heard <raw>      whether the sound captured in <raw> (signed 16-bit mono at
                                        CAPTURE_RATE) carries the recording's tone for a second
  run_command_media.py shows <port> <password> <x> <y> <w> <h>
                                        whether the area of the display served by VNC on the
                                        local port is all the recording's colour, as a viewer
                                        given the password shows it
  run_command_media.py refused <port> <password>
                                        whether the VNC server refuses a viewer with no password
                                        and one with a wrong password (the right one changed)
  run_command_media.py complete <avi>   whether a recording is a finished AVI file: its RIFF
                                        chunks fill the file, and its headers and its index count
                                        every frame its 'movi' lists hold (at least one); prints
                                        the frames and their length in milliseconds
  run_command_media.py items <mcw>      whether a worklist file reads whole; prints its items'
                                        names, one "item <name>" line each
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


def read_archive_string(data, offset):
    """A string of the archive at the offset: its length (a byte, else 0xFF and a 16-bit length,
    else 0xFF, 0xFFFF and a 32-bit length), then its text; the string and the offset after it."""
    length = data[offset]
    offset += 1
    if length == 0xFF:
        length = struct.unpack_from("<H", data, offset)[0]
        offset += 2
        if length == 0xFFFF:
            length = struct.unpack_from("<I", data, offset)[0]
            offset += 4
    if offset + length > len(data):
        raise ValueError(f"a string of {length} bytes at {offset} runs past the file's end")
    return data[offset:offset + length].decode("latin-1"), offset + length


def items(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        signature, offset = read_archive_string(data, 0)
        if signature != SIGNATURE:
            raise ValueError(f"signature {signature!r}")
        _, count = struct.unpack_from("<ii", data, offset)
        offset += 8
        names = []
        for _ in range(count):
            _, offset = read_archive_string(data, offset)
            name, offset = read_archive_string(data, offset)
            names.append(name)
        if offset != len(data):
            raise ValueError(f"{len(data) - offset} bytes after the last item")
    except (ValueError, IndexError, struct.error) as error:
        print(f"{path}: not a whole worklist file ({error})")
        return 1
    for name in names:
        print(f"item {name}")
    return 0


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


# VNC authentication answers the server's challenge with it DES-encrypted under the password: one
# block of DES encryption, from the algorithm's standard tables.
IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
      64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
      61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]
FP = [IP.index(i) + 1 for i in range(1, 65)]
E = [(4 * i + j - 1) % 32 + 1 for i in range(8) for j in range(6)]
P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
     2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]
PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27,
       19, 11, 3, 60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
       14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]
PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
       41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]
SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]
S = [
    [14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7, 0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0, 15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13],
    [15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10, 3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15, 13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9],
    [10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8, 13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7, 1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12],
    [7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15, 13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4, 3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14],
    [2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9, 14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14, 11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3],
    [12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11, 10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6, 4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13],
    [4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1, 13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2, 6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12],
    [13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8, 2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11],
]


def permute(value, width, table):
    """The bits of value (width bits, bit 1 the highest) picked in the table's order."""
    result = 0
    for position in table:
        result = result << 1 | (value >> (width - position)) & 1
    return result


def des_encrypt(key, block):
    """One 8-byte block encrypted with the 8-byte key."""
    cd = permute(int.from_bytes(key, "big"), 64, PC1)
    c, d = cd >> 28, cd & 0xFFFFFFF
    keys = []
    for shift in SHIFTS:
        c = (c << shift | c >> (28 - shift)) & 0xFFFFFFF
        d = (d << shift | d >> (28 - shift)) & 0xFFFFFFF
        keys.append(permute(c << 28 | d, 56, PC2))
    lr = permute(int.from_bytes(block, "big"), 64, IP)
    left, right = lr >> 32, lr & 0xFFFFFFFF
    for k in keys:
        x = permute(right, 32, E) ^ k
        f = 0
        for i in range(8):
            six = x >> (42 - 6 * i) & 0x3F
            f = f << 4 | S[i][(six & 0x20) | (six & 1) << 4 | (six >> 1) & 0xF]
        left, right = right, left ^ permute(f, 32, P)
    return permute(right << 32 | left, 64, FP).to_bytes(8, "big")


def vnc_response(password, challenge):
    """The answer to a VNC authentication challenge: each half DES-encrypted with the password's
    first eight bytes (zero-padded), each byte's bits reversed, as VNC takes its key."""
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in password.encode("latin-1")[:8].ljust(8, b"\0"))
    return des_encrypt(key, challenge[:8]) + des_encrypt(key, challenge[8:16])


class Refused(Exception):
    """The VNC server would not let the viewer in."""


def receive(connection, size):
    data = b""
    while len(data) < size:
        part = connection.recv(size - len(data))
        if not part:
            raise EOFError("the VNC server closed the connection")
        data += part
    return data


def log_in(connection, password):
    """The RFB 3.8 handshake up to the security result: VNC authentication with the password, or
    with None no authentication, which the server must offer for that."""
    if not receive(connection, 12).startswith(b"RFB 003."):
        raise ValueError("not a VNC server")
    connection.sendall(b"RFB 003.008\n")
    count = receive(connection, 1)[0]
    if count == 0:
        raise Refused(receive(connection, struct.unpack(">I", receive(connection, 4))[0]).decode("latin-1"))
    security = receive(connection, count)
    wanted = 1 if password is None else 2
    if wanted not in security:
        raise Refused(f"security type {wanted} not offered (the server offers {list(security)})")
    connection.sendall(bytes([wanted]))
    if password is not None:
        connection.sendall(vnc_response(password, receive(connection, 16)))
    if struct.unpack(">I", receive(connection, 4))[0] != 0:
        raise Refused(receive(connection, struct.unpack(">I", receive(connection, 4))[0]).decode("latin-1"))


def screen_area(port, password, x, y, width, height):
    """The area's pixels as (red, green, blue), read as a VNC viewer reads them: the RFB 3.8
    handshake with the password, then one whole update of the area in raw 32-bit pixels."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
        log_in(connection, password)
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


def shows(port, password, x, y, width, height):
    try:
        pixels = screen_area(port, password, x, y, width, height)
    except (OSError, ValueError, EOFError, KeyError, Refused) as error:
        print(f"the VNC server's picture cannot be read: {error}")
        return 1
    colours = set(pixels)
    wrong = [c for c in colours if max(abs(a - b) for a, b in zip(c, COLOUR)) > 8]
    print(f"{width}x{height} pixels at {x},{y} as the VNC viewer shows them, colours {sorted(colours)[:4]}")
    return 0 if len(pixels) == width * height and not wrong else 1


def refused(port, password):
    wrong = chr(ord(password[0]) ^ 1) + password[1:]
    let_in = []
    for name, attempt in (("no password", None), ("a wrong password", wrong)):
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=10) as connection:
                log_in(connection, attempt)
            let_in.append(name)
            print(f"a viewer with {name} is let in")
        except Refused as reason:
            print(f"a viewer with {name} is refused: {reason}")
        except (OSError, ValueError, EOFError) as error:
            let_in.append(name)
            print(f"a viewer with {name}: {error}")
    return 1 if let_in else 0


def riff_chunks(data, start, end):
    """The chunks between the offsets: (fourcc, list type or None, data start, data end)."""
    chunks = []
    offset = start
    while offset + 8 <= end:
        fourcc = data[offset:offset + 4]
        size = struct.unpack_from("<I", data, offset + 4)[0]
        body = offset + 8
        if body + size > end:
            raise ValueError(f"chunk {fourcc!r} at {offset} runs {body + size - end} bytes past its parent")
        if fourcc in (b"RIFF", b"LIST"):
            chunks.append((fourcc, data[body:body + 4], body + 4, body + size))
        else:
            chunks.append((fourcc, None, body, body + size))
        offset = body + size + (size & 1)
    if offset != end and offset != end + 1:
        raise ValueError(f"{end - offset} bytes at {offset} are no chunk")
    return chunks


def complete(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        riffs = riff_chunks(data, 0, len(data))
        if not riffs or riffs[0][:2] != (b"RIFF", b"AVI ") or any(c[0] != b"RIFF" for c in riffs):
            raise ValueError("the file is not RIFF 'AVI ' chunks alone")
        top = riff_chunks(data, riffs[0][2], riffs[0][3])
        hdrl = next(c for c in top if c[:2] == (b"LIST", b"hdrl"))
        header = riff_chunks(data, hdrl[2], hdrl[3])
        avih = next(c for c in header if c[0] == b"avih")
        header_frames = struct.unpack_from("<I", data, avih[2] + 16)[0]
        odml = [c for c in header if c[:2] == (b"LIST", b"odml")]
        if odml:
            dmlh = next(c for c in riff_chunks(data, odml[0][2], odml[0][3]) if c[0] == b"dmlh")
            header_frames = struct.unpack_from("<I", data, dmlh[2])[0]
        video = None
        for number, strl in enumerate(c for c in header if c[:2] == (b"LIST", b"strl")):
            strh = next(c for c in riff_chunks(data, strl[2], strl[3]) if c[0] == b"strh")
            if data[strh[2]:strh[2] + 4] == b"vids":
                scale, rate = struct.unpack_from("<II", data, strh[2] + 20)
                length = struct.unpack_from("<I", data, strh[2] + 32)[0]
                video = (b"%02d" % number, scale, rate, length)
                break
        if video is None:
            raise ValueError("no video stream")
        tag, scale, rate, length = video
        frames = 0
        first_movi_frames = 0
        for number, riff in enumerate(riffs):
            movi = next(c for c in riff_chunks(data, riff[2], riff[3]) if c[:2] == (b"LIST", b"movi"))
            count = sum(1 for c in riff_chunks(data, movi[2], movi[3]) if c[0][:2] == tag and c[0][2:] in (b"dc", b"db"))
            frames += count
            if number == 0:
                first_movi_frames = count
        idx1 = next(c for c in top if c[0] == b"idx1")
        indexed = sum(1 for offset in range(idx1[2], idx1[3] - 15, 16)
                      if data[offset:offset + 2] == tag and data[offset + 2:offset + 4] in (b"dc", b"db"))
    except (ValueError, StopIteration, struct.error) as error:
        print(f"{path}: not a finished AVI file ({error or 'a chunk is missing'})")
        return 1
    milliseconds = frames * scale * 1000 / rate if rate else 0
    print(f"{frames} frames in {len(riffs)} RIFF chunk(s) ({milliseconds:.0f} ms); the headers count {header_frames} "
          f"and {length}, the index {indexed} of the {first_movi_frames} in the first chunk")
    print(f"milliseconds {milliseconds:.0f} {scale * 1000 / rate if rate else 0:.0f}")
    return 0 if frames > 0 and header_frames == frames and length == frames and indexed == first_movi_frames else 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        sys.exit(write(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "heard":
        sys.exit(heard(sys.argv[2]))
    if len(sys.argv) == 8 and sys.argv[1] == "shows":
        sys.exit(shows(int(sys.argv[2]), sys.argv[3], *(int(a) for a in sys.argv[4:])))
    if len(sys.argv) == 4 and sys.argv[1] == "refused":
        sys.exit(refused(int(sys.argv[2]), sys.argv[3]))
    if len(sys.argv) == 3 and sys.argv[1] == "complete":
        sys.exit(complete(sys.argv[2]))
    if len(sys.argv) == 3 and sys.argv[1] == "items":
        sys.exit(items(sys.argv[2]))
    sys.exit(__doc__)
