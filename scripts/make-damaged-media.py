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
reader_corpus = os.path.join(root, "vexora", "avi", "fuzz", "corpus")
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


def bitmap_info_masked(width, height, bit_count, compression, masks=(), palette=b"", clr_used=None):
    """A bitmap header followed by colour masks or a palette (biClrUsed counts its entries unless
    `clr_used` says otherwise)."""
    colours = len(palette) // 4 if clr_used is None else clr_used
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


def masked_rgb_avi(bit_count, masks, pixel, handler=None, width=16, height=12, frames=3, clr_used=None):
    """An uncompressed BI_BITFIELDS picture of one colour: `pixel` packed to the depth."""
    stride = (width * bit_count // 8 + 3) & ~3
    row = pixel * width + bytes(stride - width * bit_count // 8)
    data = [chunk(b"00db", row * height) for _ in range(frames)]
    stream = [strh(b"vids", struct.pack("<I", BI_BITFIELDS) if handler is None else handler, 1, 15, frames, 0),
              bitmap_info_masked(width, height, bit_count, BI_BITFIELDS, masks, clr_used=clr_used)]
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


def palette_change(first, colours, count=None):
    """AVIPALCHANGE: first entry, entry count (the colours given, or `count` as stored), flags 0,
    then a PALETTEENTRY (red, green, blue, flags) for each (red, green, blue) colour."""
    stored = len(colours) if count is None else count
    return struct.pack("<BBH", first, stored & 0xFF, 0) + b"".join(struct.pack("<4B", r, g, b, 0)
                                                                  for r, g, b in colours)


# The blocks' own colours as (red, green, blue), entries 1 to 4.
BLOCK_RGB = [(r, g, b) for b, g, r in BLOCK_COLOURS]
# New colours for the blocks: cyan, magenta, yellow and black.
CHANGED_RGB = [(0, 255, 255), (255, 0, 255), (255, 255, 0), (0, 0, 0)]


def frame_chunks(frames, changes, key, frame_id):
    """The 'movi' list's chunks of an 8-bit video stream's frames, with palette changes ('00pc')
    before the frames whose numbers `changes` pairs them with, and each chunk's 'idx1' flags (a
    change AVIIF_NOTIME, a key frame AVIIF_KEYFRAME)."""
    movi = []
    flags = []
    for n, frame in enumerate(frames):
        for before, data in changes:
            if before == n:
                movi.append(chunk(b"00pc", data))
                flags.append(0x100)
        movi.append(chunk(frame_id, frame))
        flags.append(0x10 if key(n) else 0)
    return movi, flags


def legacy_index(movi, flags):
    """'idx1' of every chunk of the 'movi' list, its offsets from the list's type."""
    idx1 = b""
    at = 4
    for item, flag in zip(movi, flags):
        idx1 += item[:4] + struct.pack("<III", flag, at, struct.unpack("<I", item[4:8])[0])
        at += len(item)
    return chunk(b"idx1", idx1)


def indexed_avi(format_block, frames, changes=(), key=lambda n: True, handler=b"DIB ", frame_id=b"00db", index=True,
                scale=1, rate=15):
    """An 8-bit video stream of the given frames, with palette changes before the frames whose
    numbers `changes` pairs them with; 'idx1', where asked for, indexes every chunk."""
    movi, flags = frame_chunks(frames, changes, key, frame_id)
    stream = [strh(b"vids", handler, scale, rate, len(frames), 0), chunk(b"strf", format_block)]
    return avi([stream], movi, [legacy_index(movi, flags)] if index else [])


def opendml_indexed_avi(format_block, frames, changes=(), legacy=False, scale=1, rate=15):
    """An uncompressed 8-bit video stream indexed by OpenDML: its super index ('indx') names one
    standard index ('ix00', after the chunks in the 'movi' list) of its frames alone, the palette
    changes lying between the frames in the list as indexed_avi places them; 'idx1' too where
    `legacy` asks for it."""
    movi, flags = frame_chunks(frames, changes, lambda n: True, b"00db")

    def stream(ix_at, ix_bytes):
        indx = struct.pack("<HBBI4s3I", 4, 0, 0, 1, b"00db", 0, 0, 0) + struct.pack("<QII", ix_at, ix_bytes,
                                                                                   len(frames))
        return [strh(b"vids", b"DIB ", scale, rate, len(frames), 0), chunk(b"strf", format_block),
                chunk(b"indx", indx)]

    hdrl = riff_list(b"LIST", b"hdrl", [avih(1, 0, 0), riff_list(b"LIST", b"strl", stream(0, 0))])
    # The 'movi' list follows the RIFF header and 'hdrl'; its chunks start after the list's type.
    movi_at = 12 + len(hdrl)
    at = movi_at + 12
    entries = b""
    for item in movi:
        if item[:4] == b"00db":
            entries += struct.pack("<II", at + 8 - movi_at, struct.unpack("<I", item[4:8])[0])
        at += len(item)
    ix = chunk(b"ix00", struct.pack("<HBBI4sQI", 2, 0, 1, len(frames), b"00db", movi_at, 0) + entries)
    data = avi([stream(at, len(ix))], movi + [ix], [legacy_index(movi, flags)] if legacy else [])
    assert data[movi_at + 8:movi_at + 12] == b"movi" and data[at:at + 4] == b"ix00"
    return data


def palettised_avi(size_field, table, clr_used=0, header_bytes=40, width=64, height=48, frames=3,
                   changes=(), compression=0, frame=None, key=lambda n: True, index=True, scale=1, rate=15,
                   opendml=False):
    """An 8-bit picture of the four blocks whose header says it is `size_field` bytes, stored in
    `header_bytes` bytes (a V5 header's further fields are zero), with `table` behind them, its
    palette changes before the frames `changes` names, a frame `scale` / `rate` seconds long;
    `frame(n)`, where given, is frame n's data in place of the blocks' raw pixels (a run-length
    frame, say), `key(n)` whether it is a key frame. An uncompressed one is indexed by OpenDML
    where `opendml` asks, with 'idx1' too where `index` does."""
    header = struct.pack("<IiiHHIIiiII", size_field, width, height, 1, 8, compression, 0, 0, 0, clr_used, 0)
    header += bytes(header_bytes - len(header))
    pictures = [blocks_frame(width, height) if frame is None else frame(n) for n in range(frames)]
    if opendml:
        return opendml_indexed_avi(header + table, pictures, changes, legacy=index, scale=scale, rate=rate)
    return indexed_avi(header + table, pictures, changes, key,
                       handler=b"mrle" if compression == BI_RLE8 else b"DIB ",
                       frame_id=b"00dc" if compression == BI_RLE8 else b"00db", index=index, scale=scale, rate=rate)


def rle8_blocks_frame(width, height, key):
    """The four blocks run-length coded, rows bottom-up (two runs and an end of line a row, the
    end of the picture after the last); a frame after the key frame changes nothing (the end of
    the picture alone)."""
    if not key:
        return bytes([0, 1])
    rows = b""
    for y in range(height):
        upper = y >= height // 2
        left = 1 if upper else 3
        rows += bytes([width // 2, left, width // 2, left + 1, 0, 0 if y + 1 < height else 1])
    return rows


def rle8_deltas_frame(width, height, n):
    """Frame n of a run-length picture whose frames after its key frame add up: frame 0, the key
    frame, is the whole picture in entry 1 (red); frame n after it moves up to its band of four
    rows, the (n - 1)th from the bottom, and makes it entry 2 (green), leaving every other pixel as
    the frames before left it."""
    if n == 0:
        return b"".join(bytes([width, 1, 0, 0 if y + 1 < height else 1]) for y in range(height))
    band = bytes([0, 2, 0, 4 * (n - 1)]) + bytes([width, 2, 0, 0]) * 4
    return band[:-2] + bytes([0, 1])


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
# Run-length coded blocks: a key frame of the whole picture, then two frames that change nothing;
# the same key frame followed by a frame whose run passes its row's end; and the blocks' raw
# pixels under a run-length header, which decode to no whole frame.
write(damaged, "rle8-blocks.avi",
      palettised_avi(40, BLOCKS_TABLE, compression=BI_RLE8, frame=lambda n: rle8_blocks_frame(64, 48, n == 0),
                     key=lambda n: n == 0))
write(damaged, "rle8-broken-second-frame.avi",
      palettised_avi(40, BLOCKS_TABLE, compression=BI_RLE8, key=lambda n: n == 0,
                     frame=lambda n: rle8_blocks_frame(64, 48, True) if n == 0 else bytes([65, 1, 0, 1])))
write(damaged, "rle8-raw-pixels.avi", palettised_avi(40, BLOCKS_TABLE, compression=BI_RLE8, frame=lambda n: blocks_frame(64, 48)))
# A run-length picture of seven frames, six seconds each, whose frames after its key frame (the
# whole picture red) each make a band of four rows green, the lowest first: its picture at frame n
# is n bands of green below red. Indexed with its one key frame, and without any index, which
# tells no frame's key flag.
for name, index in (("rle8-deltas.avi", True), ("rle8-deltas-no-index.avi", False)):
    write(damaged, name, palettised_avi(40, BLOCKS_TABLE, frames=7, compression=BI_RLE8, index=index, scale=6, rate=1,
                                        frame=lambda n: rle8_deltas_frame(64, 48, n), key=lambda n: n == 0))
# A 5-6-5 picture whose header promises an optimising table of 16 entries that is not there: its
# colours are its pixels'.
write(damaged, "rgb565-promised-table-missing.avi", masked_rgb_avi(16, MASKS_565, red565, clr_used=16))

# 8-bit pictures of four coloured blocks. Valid: a V5 header (124 bytes) with the colour table
# after it, and a palette change between two frames. Damaged: header sizes that place the table
# outside the block (far past it, where a renderer that trusts the header reads from, or just past
# it), no table, a table of 4 entries where the header implies 256, and every entry used with no
# table.
write(damaged, "palette-v5-header.avi", palettised_avi(124, BLOCKS_TABLE, header_bytes=124))
write(damaged, "palette-change.avi", palettised_avi(40, BLOCKS_TABLE, frames=2, changes=[(1, palette_change(1, BLOCK_RGB))]))
# A palette change after frame 5 of 10 gives the blocks new colours; a file's first change comes
# before its first frame, and two damaged changes after frame 5 (four entries named and three
# stored; entries past the table's 256) are skipped.
write(damaged, "palette-change-after-frame-5.avi",
      palettised_avi(40, BLOCKS_TABLE, frames=10, changes=[(5, palette_change(1, CHANGED_RGB))]))
write(damaged, "palette-change-damaged.avi",
      palettised_avi(40, BLOCKS_TABLE, frames=10,
                     changes=[(0, palette_change(1, CHANGED_RGB)), (5, palette_change(1, BLOCK_RGB[:3], count=4)),
                              (5, palette_change(254, BLOCK_RGB))]))
# The blocks in four frames of ten seconds, a palette change giving them new colours after frame 2,
# indexed by OpenDML, which indexes the frames alone, without and with 'idx1'.
for name, index in (("palette-change-opendml.avi", False), ("palette-change-opendml-idx1.avi", True)):
    write(damaged, name, palettised_avi(40, BLOCKS_TABLE, frames=4, changes=[(2, palette_change(1, CHANGED_RGB))],
                                        index=index, scale=10, rate=1, opendml=True))
# A header of 26000 x 27000 8-bit pixels over five empty frames and a palette change: no frame
# holds its picture, which decoded to 24 bits would take 2 GB.
write(damaged, "huge-palette-picture-26000x27000.avi",
      palettised_avi(40, BLOCKS_TABLE, width=26000, height=27000, frames=5, frame=lambda n: b"",
                     changes=[(0, palette_change(1, CHANGED_RGB))]))
# The same without the palette change: converted to 24 bits it would take 2 GB too.
write(damaged, "huge-picture-8bit-26000x27000-empty-frames.avi",
      palettised_avi(40, BLOCKS_TABLE, width=26000, height=27000, frames=5, frame=lambda n: b""))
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
# Palette changes found by a walk of the lists (no index), and run-length frames of a small
# picture changed by palette changes, for the reader and the source's decoding.
small_changes = [(0, palette_change(1, CHANGED_RGB)), (2, palette_change(0, BLOCK_RGB, count=0)),
                 (2, palette_change(3, CHANGED_RGB[:1]))]
write(avi_corpus, "palette-changes-no-index", palettised_avi(40, BLOCKS_TABLE, width=8, height=6, frames=4,
                                                             changes=small_changes, index=False))
write(avi_corpus, "rle8-palette-changes",
      palettised_avi(40, BLOCKS_TABLE, width=8, height=6, frames=4, changes=small_changes, compression=BI_RLE8,
                     frame=lambda n: rle8_blocks_frame(8, 6, n % 2 == 0), key=lambda n: n % 2 == 0))
write(avi_corpus, "rle8-deltas-no-index",
      palettised_avi(40, BLOCKS_TABLE, width=8, height=6, frames=4, changes=small_changes, compression=BI_RLE8,
                     index=False, frame=lambda n: rle8_deltas_frame(8, 6, min(n, 1)), key=lambda n: n == 0))
write(avi_corpus, "palette-changes-opendml", palettised_avi(40, BLOCKS_TABLE, width=8, height=6, frames=4,
                                                            changes=small_changes, opendml=True))
write(reader_corpus, "palette-changes-opendml-idx1", palettised_avi(40, BLOCKS_TABLE[:64], clr_used=16, width=8,
                                                                    height=6, frames=4, changes=small_changes,
                                                                    opendml=True))
write(reader_corpus, "palette-changes-idx1", palettised_avi(40, BLOCKS_TABLE[:64], clr_used=16, width=8, height=6,
                                                            frames=4, changes=small_changes))
write(reader_corpus, "palette-changes-no-index", palettised_avi(40, BLOCKS_TABLE[:64], clr_used=16, width=8,
                                                                height=6, frames=4, changes=small_changes,
                                                                index=False))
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
