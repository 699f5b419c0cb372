#!/usr/bin/env python3
"""Writes the small damaged media files of vexora/tests/damaged and the extra AVI/WAV seeds of the
media fuzz corpora. Each damaged file is as small as shows its fault; the files are committed, this
script only tells how they were made. backwards-times.asf comes from the ASF test file builder
(vexora/asf/tests/AsfTestFile.h): one video stream, four objects at 2000, 1500, 1000 and 500 ms; so
does screen-codec-10922x8192.asf: its video stream alone (the first three objects of AsfTestObjects(3,
false)) in packets of 1000 bytes, with the stream's picture size and its bitmap header's both set to
10922 x 8192, a screen-codec picture of exactly 256 MB at 24 bits.  Usage: scripts/make-damaged-media.py [repository root]"""
import os
import struct
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
damaged = os.path.join(root, "vexora", "tests", "damaged")
media_fuzz = os.path.join(root, "vexora", "source", "fuzz")
avi_corpus = os.path.join(media_fuzz, "avi-corpus")
wav_corpus = os.path.join(media_fuzz, "wav-corpus")


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) & 1 else b"")


def riff_list(kind, list_type, items):
    return chunk(kind, list_type + b"".join(items))


def avih(streams, width, height):
    return chunk(b"avih", struct.pack("<14I", 66666, 0, 0, 0x10, 1, 0, streams, 0, width, height, 0, 0, 0, 0))


def strh(kind, handler, scale, rate, length, sample_size):
    return chunk(b"strh", kind + handler + struct.pack("<IHHIIIIIIII4h", 0, 0, 0, 0, scale, rate, 0, length, 0,
                                                      0xFFFFFFFF, sample_size, 0, 0, 0, 0))


def bitmap_info(width, height, bit_count, compression, image_size):
    return chunk(b"strf", struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, image_size, 0, 0,
                                      0, 0))


def bitmap_info_masked(width, height, bit_count, compression, masks=(), palette=b""):
    """A bitmap header followed by colour masks or a palette (biClrUsed counts its entries)."""
    colours = len(palette) // 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, 0, 0, 0, colours, 0)
    return chunk(b"strf", header + b"".join(struct.pack("<I", m) for m in masks) + palette)


def wave_format(tag, channels, rate, per_second, block_align, bits, extra=b""):
    return struct.pack("<HHIIHHH", tag, channels, rate, per_second, block_align, bits, len(extra)) + extra


def avi(streams, movi_items, extra=(), stream_count=None):
    hdrl = [avih(len(streams) if stream_count is None else stream_count, 0, 0)]
    hdrl += [riff_list(b"LIST", b"strl", s) for s in streams]
    return riff_list(b"RIFF", b"AVI ", [riff_list(b"LIST", b"hdrl", hdrl), riff_list(b"LIST", b"movi", movi_items)]
                     + list(extra))


def video_stream(width, height, bit_count, compression=0, scale=1, rate=15, length=1, extra=()):
    handler = struct.pack("<I", compression) if compression else b"DIB "
    return [strh(b"vids", handler, scale, rate, length, 0), bitmap_info(width, height, bit_count, compression, 0)] + list(
        extra)


KSCR = struct.unpack("<I", b"KSCR")[0]


def rgb_frames(count, width, height):
    stride = (width * 3 + 3) & ~3
    return [chunk(b"00db", bytes((i * 7 + j) & 0xFF for j in range(stride * height))) for i in range(count)]


def opendml_repeated_index(super_entries, index_entries):
    """Every super-index entry names the same 'ix00', which names one data chunk many times."""
    frame = b"frame-data"
    indx_size = 24 + 16 * super_entries
    strl_items = video_stream(64, 48, 24, KSCR, length=index_entries)
    strl_bytes = sum(len(i) for i in strl_items) + 8 + indx_size
    hdrl_bytes = 12 + len(avih(1, 0, 0)) + 12 + strl_bytes
    movi = 12 + hdrl_bytes
    data_chunk = movi + 12
    ix = data_chunk + len(chunk(b"00dc", frame))
    ix_data = struct.pack("<HBBI4sQI", 2, 0, 1, index_entries, b"00dc", movi + 8, 0)
    ix_data += struct.pack("<II", data_chunk + 8 - (movi + 8), len(frame)) * index_entries
    ix_chunk = chunk(b"ix00", ix_data)
    indx = struct.pack("<HBBI4s3I", 4, 0, 0, super_entries, b"00dc", 0, 0, 0)
    indx += struct.pack("<QII", ix, len(ix_chunk), index_entries) * super_entries
    data = avi([strl_items + [chunk(b"indx", indx)]], [chunk(b"00dc", frame), ix_chunk])
    assert data[ix:ix + 4] == b"ix00" and data[data_chunk:data_chunk + 4] == b"00dc"
    return data


def speech_wav():
    """A coded-speech WAV whose data is cut into frames by their sync words and lengths."""
    frames = b""
    for i in range(6):
        body = bytes((i * 13 + j) & 0xFF for j in range(22 + 2 * i))
        length = 10 + len(body)
        frames += bytes([0xFF, 0xF1, 0, 0, 0, 0, length >> 8, length & 0xFF, 0, 0]) + body
    fmt = wave_format(0x514B, 1, 8000, 1000, 1, 0)
    return riff_list(b"RIFF", b"WAVE", [chunk(b"fmt ", fmt), chunk(b"data", frames)])


def pcm_avi():
    """A small uncompressed video with PCM sound, read through 'idx1'."""
    video = rgb_frames(3, 4, 3)
    sound = [chunk(b"01wb", bytes(range(i, i + 32))) for i in range(3)]
    movi = [c for pair in zip(video, sound) for c in pair]
    idx1 = b""
    at = 4
    for c in movi:
        idx1 += c[:4] + struct.pack("<III", 0x10, at, len(c) - 8)
        at += len(c)
    streams = [video_stream(4, 3, 24), [strh(b"auds", b"\0\0\0\0", 4, 32000, 24, 4),
                                        chunk(b"strf", wave_format(1, 2, 8000, 32000, 4, 16))]]
    return avi(streams, movi, [chunk(b"idx1", idx1)])


BI_RLE8 = 1
BI_BITFIELDS = 3
MASKS_565 = (0xF800, 0x07E0, 0x001F)


def masked_rgb_avi(bit_count, masks, pixel, handler=None, width=16, height=12, frames=3):
    """An uncompressed BI_BITFIELDS picture of one colour: `pixel` packed to the depth."""
    stride = (width * bit_count // 8 + 3) & ~3
    row = pixel * width + bytes(stride - width * bit_count // 8)
    data = [chunk(b"00db", row * height) for _ in range(frames)]
    stream = [strh(b"vids", struct.pack("<I", BI_BITFIELDS) if handler is None else handler, 1, 15, frames, 0),
              bitmap_info_masked(width, height, bit_count, BI_BITFIELDS, masks)]
    return avi([stream], data)


def rle8_avi(width=16, height=12, frames=3):
    """An 8-bit run-length picture of palette entry 1 (red): one run and an end of line per row."""
    rows = (bytes([width, 1, 0, 0]) * height)[:-2] + bytes([0, 1])
    palette = struct.pack("<4B4B", 0, 0, 0, 0, 0, 0, 255, 0)
    stream = [strh(b"vids", b"mrle", 1, 15, frames, 0), bitmap_info_masked(width, height, 8, BI_RLE8, palette=palette)]
    return avi([stream], [chunk(b"00dc", rows) for _ in range(frames)])


# The colours of four blocks, red, green, blue and white from the top left, as colour table
# entries 1 to 4 (blue, green, red, unused); every other entry is grey.
BLOCK_COLOURS = ((0, 0, 255), (0, 255, 0), (255, 0, 0), (255, 255, 255))
BLOCKS_TABLE = b"".join(struct.pack("<4B", *(BLOCK_COLOURS[i - 1] if 1 <= i <= 4 else (128, 128, 128)), 0)
                        for i in range(256))


def blocks_frame(width, height):
    """An 8-bit picture of the four blocks, rows bottom-up: entries 3 and 4 below, 1 and 2 above."""
    rows = b""
    for y in range(height):
        upper = y >= height // 2
        rows += bytes((1 if upper else 3) + (0 if x < width // 2 else 1) for x in range(width))
    return rows


def palettised_avi(size_field, table, clr_used=0, header_bytes=40, width=64, height=48, frames=3,
                   palette_change=False):
    """An 8-bit picture of the four blocks whose header says it is `size_field` bytes, stored in
    `header_bytes` bytes (a V5 header's further fields are zero), with `table` behind them. A
    palette change between the first two frames sets entries 1 to 4 to their own colours again
    (AVIPALCHANGE: first entry 1, 4 entries, flags 0; PALETTEENTRY red, green, blue, flags); 'idx1'
    indexes every chunk."""
    header = struct.pack("<IiiHHIIiiII", size_field, width, height, 1, 8, 0, 0, 0, 0, clr_used, 0)
    header += bytes(header_bytes - len(header))
    picture = blocks_frame(width, height)
    movi = [chunk(b"00db", picture) for _ in range(frames)]
    flags = [0x10] * frames
    if palette_change:
        change = struct.pack("<BBH", 1, 4, 0) + b"".join(struct.pack("<4B", r, g, b, 0)
                                                         for b, g, r in BLOCK_COLOURS)
        movi.insert(1, chunk(b"00pc", change))
        flags.insert(1, 0x100)
    idx1 = b""
    at = 4
    for item, flag in zip(movi, flags):
        idx1 += item[:4] + struct.pack("<III", flag, at, len(item) - 8)
        at += len(item)
    stream = [strh(b"vids", b"DIB ", 1, 15, frames, 0), chunk(b"strf", header + table)]
    return avi([stream], movi, [chunk(b"idx1", idx1)])


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# A picture far larger than its 16-byte frame: a 32-bit size check wraps for both.
write(damaged, "huge-picture-30000x30000.avi", avi([video_stream(30000, 30000, 24)], [chunk(b"00db", bytes(16))]))
write(damaged, "huge-picture-21845x65536.avi", avi([video_stream(21845, 65536, 24)], [chunk(b"00db", bytes(16))]))
# 2500 super-index entries naming one 'ix00' of 2500 entries.
write(damaged, "opendml-repeated-index.avi", opendml_repeated_index(2500, 2500))
# 1e7 * frames * scale / rate passes what a 64-bit time holds.
write(damaged, "overflowing-duration.avi",
      avi([video_stream(64, 48, 24, KSCR, scale=0xFFFFFFFF, rate=1, length=300)], [chunk(b"00dc", b"")] * 300))
write(damaged, "zero-block-align.avi",
      avi([[strh(b"auds", b"\0\0\0\0", 1, 8000, 16, 0), chunk(b"strf", wave_format(1, 1, 8000, 8000, 0, 8))]],
          [chunk(b"00wb", bytes(16))]))
write(damaged, "zero-block-align.wav",
      riff_list(b"RIFF", b"WAVE", [chunk(b"fmt ", wave_format(1, 1, 8000, 8000, 0, 8)), chunk(b"data", bytes(16))]))
whole = pcm_avi()
write(damaged, "truncated.avi", whole[:len(whole) * 2 // 3])
past_end = bytearray(whole)
first_frame = past_end.index(b"00db")
past_end[first_frame + 4:first_frame + 8] = struct.pack("<I", 0x7FFFFFF0)
write(damaged, "chunk-past-end.avi", bytes(past_end[:first_frame + 64]))
write(damaged, "huge-stream-count.avi",
      avi([video_stream(4, 3, 24)] * 120, rgb_frames(1, 4, 3), stream_count=0xFFFFFFFF))

# Valid uncompressed pictures with colour masks, each one red frame three times: RGB565 with its
# masks (handler the code 3, or 'DIB ' as the toolkit's writer stores it), without masks (16-bit
# BI_BITFIELDS without masks is read as 5-6-5), and RGB32 with its masks; 16-bit masks no RGB subtype has; and an 8-bit
# run-length picture for the platform's decompressor.
red565 = struct.pack("<H", 0xF800)
write(damaged, "rgb565-bitfields.avi", masked_rgb_avi(16, MASKS_565, red565))
write(damaged, "rgb565-bitfields-dib.avi", masked_rgb_avi(16, MASKS_565, red565, handler=b"DIB "))
write(damaged, "rgb16-bitfields-no-masks.avi", masked_rgb_avi(16, (), red565))
write(damaged, "rgb32-bitfields.avi", masked_rgb_avi(32, (0xFF0000, 0xFF00, 0xFF), struct.pack("<I", 0xFF0000)))
write(damaged, "rgb16-bitfields-odd-masks.avi", masked_rgb_avi(16, (0x0F00, 0x00F0, 0x000F), red565))
write(damaged, "rle8-control.avi", rle8_avi())

# 8-bit pictures of four coloured blocks. Valid: a V5 header (124 bytes) with the colour table
# after it, and a palette change between two frames. Damaged: header sizes that place the table
# outside the block (far past it, where a renderer that trusts the header reads from, or just past
# it), no table, a table of 4 entries where the header implies 256, and every entry used with no
# table.
write(damaged, "palette-v5-header.avi", palettised_avi(124, BLOCKS_TABLE, header_bytes=124))
write(damaged, "palette-change.avi", palettised_avi(40, BLOCKS_TABLE, frames=2, palette_change=True))
for size_name, size_field in (("0xffffffff", 0xFFFFFFFF), ("0x80000000", 0x80000000), ("0x10000000", 0x10000000),
                              ("65536", 65536), ("2000", 2000)):
    write(damaged, "palette-header-size-%s.avi" % size_name,
          palettised_avi(size_field, BLOCKS_TABLE, width=16, height=12, frames=1))
write(damaged, "palette-no-table.avi", palettised_avi(40, b"", width=16, height=12, frames=1))
write(damaged, "palette-short-table.avi", palettised_avi(40, BLOCKS_TABLE[:16], width=16, height=12, frames=1))
write(damaged, "palette-all-used-no-table.avi",
      palettised_avi(40, b"", clr_used=0xFFFFFFFF, width=16, height=12, frames=1))

# Screen-codec pictures no screen gives, 16384 x 16384 and 23000 x 23000, with the codec's format
# tail, over three 64-byte frames of noise: a decoder sized from the header alone takes gigabytes.
# And two within every side a screen gives whose decoded picture passes 256 MB (at the codec's 24
# bits just past it; at 32 bits well past it).
for width, height in ((16384, 16384), (23000, 23000), (16384, 5462), (10923, 8192)):
    kscr_format = chunk(b"strf", struct.pack("<IiiHHIIiiII", 52, width, height, 1, 24, KSCR, 0, 0, 0, 0, 0)
                        + b"Kova" + struct.pack("<II", 12, 1))
    write(damaged, "screen-codec-%dx%d.avi" % (width, height),
          avi([[strh(b"vids", b"KSCR", 1, 15, 3, 0), kscr_format]],
              [chunk(b"00dc", bytes((i * 41 + j * 7 + 3) & 0xFF for j in range(64))) for i in range(3)]))

write(avi_corpus, "pcm-video-idx1", pcm_avi())
write(avi_corpus, "speech-wav", speech_wav())
write(wav_corpus, "speech", speech_wav())
write(wav_corpus, "pcm-8bit-mono-odd",
      riff_list(b"RIFF", b"WAVE", [chunk(b"fmt ", wave_format(1, 1, 11025, 11025, 1, 8)), chunk(b"data", bytes(range(37)))]))
write(wav_corpus, "pcm-list-before-format",
      riff_list(b"RIFF", b"WAVE", [riff_list(b"LIST", b"INFO", [chunk(b"INAM", b"take 1\0")]),
                                   chunk(b"fmt ", wave_format(1, 2, 22050, 88200, 4, 16)),
                                   chunk(b"fact", struct.pack("<I", 16)), chunk(b"data", bytes(64))]))
write(wav_corpus, "data-before-format",
      riff_list(b"RIFF", b"WAVE", [chunk(b"data", bytes(range(48))), chunk(b"fmt ", wave_format(1, 1, 8000, 16000, 2, 16))]))
write(wav_corpus, "extensible-24bit",
      riff_list(b"RIFF", b"WAVE", [chunk(b"fmt ", wave_format(0xFFFE, 2, 48000, 288000, 6, 24,
                                                               struct.pack("<HI", 24, 3) + bytes(16))),
                                   chunk(b"data", bytes(120))]))
write(wav_corpus, "pcm-long", riff_list(b"RIFF", b"WAVE", [chunk(b"fmt ", wave_format(1, 1, 8000, 8000, 1, 8)),
                                                            chunk(b"data", bytes((i * 5) & 0xFF for i in range(20000)))]))
