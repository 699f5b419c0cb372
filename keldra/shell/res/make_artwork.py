#!/usr/bin/env python3
"""Draws the program's drawing cursors, splash picture and thumbnail placeholder (our own
artwork). The tool-bar strips and icons come from the Tango icon theme: make_tango_artwork.py.

Run from this folder; the pictures it writes are committed beside it, so the build needs no
Python.
"""
import struct

MASK = (0xC0, 0xC0, 0xC0)

# A 5 x 7 pixel font for the letters and signs on the buttons and the splash picture.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "11110", "10001", "10001", "10001", "11110"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "11110", "10000", "10000", "10000", "11111"],
    'F': ["11111", "10000", "11110", "10000", "10000", "10000", "10000"],
    'H': ["10001", "10001", "11111", "10001", "10001", "10001", "10001"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'J': ["00111", "00010", "00010", "00010", "10010", "10010", "01100"],
    'K': ["10001", "10010", "11100", "10100", "10010", "10001", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'V': ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    'X': ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    'a': ["00000", "00000", "01110", "00001", "01111", "10001", "01111"],
    'c': ["00000", "00000", "01111", "10000", "10000", "10000", "01111"],
    'e': ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    'f': ["00110", "01000", "11100", "01000", "01000", "01000", "01000"],
    'n': ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    'o': ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    'r': ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    't': ["01000", "01000", "11100", "01000", "01000", "01001", "00110"],
    'v': ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    '?': ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    '>': ["01000", "01100", "01110", "01111", "01110", "01100", "01000"],
    '#': ["00000", "11011", "11011", "11011", "11011", "11011", "00000"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    '*': ["00000", "01110", "11111", "11111", "11111", "01110", "00000"],
    '=': ["00000", "11111", "00000", "11111", "00000", "11111", "00000"],
    '[': ["11111", "10001", "10001", "10001", "10001", "10001", "11111"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    ' ': ["00000"] * 7,
}

def write_bmp24(path, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def glyph_on(sign, x, y, left, top, scale=1):
    rows = FONT[sign]
    gx, gy = (x - left) // scale, (y - top) // scale
    return 0 <= gx < 5 and 0 <= gy < 7 and x >= left and y >= top and rows[gy][gx] == '1'


def write_placeholder(path):
    """The worklist's stand-in for a missing thumbnail: a film frame, 48 x 48, on the mask colour."""
    def pixel(x, y):
        if x < 4 or x > 43 or y < 8 or y > 39:
            return MASK
        if x < 10 or x > 37:
            # The perforated edges of the film.
            hole = x in (6, 7, 40, 41) and (y - 10) % 6 < 3
            return (250, 250, 250) if hole else (40, 40, 40)
        return (70, 110, 170) if y < 28 else (60, 140, 70)
    write_bmp24(path, 48, 48, pixel)


def write_splash(path):
    """256-colour splash picture: a blue gradient with the program's name."""
    width, height = 360, 200
    palette = [(0, 0, 0)] * 256
    for i in range(128):
        palette[i] = (10 + i // 4, 30 + i // 2, 90 + i)
    palette[250] = (255, 255, 255)
    palette[251] = (220, 30, 30)
    title, subtitle = 'Kova', 'Scenecraft'

    def index(x, y):
        if glyph_on_text(title, x, y, 40, 40, 6) or glyph_on_text(subtitle, x, y, 40, 100, 4):
            return 250
        dx, dy = x - 310, y - 52
        if dx * dx + dy * dy <= 18 * 18:
            return 251
        return min(127, (x + y) * 128 // (width + height))

    stride = (width + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytes(index(x, y) for x in range(width)) + b'\0' * (stride - width)
        rows.append(row)
    data = b''.join(rows)
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pal + data)


def glyph_on_text(text, x, y, left, top, scale):
    for n, sign in enumerate(text):
        if glyph_on(sign, x, y, left + n * 6 * scale, top, scale):
            return True
    return False


def cursor_image(draw):
    """32 x 32 monochrome cursor image: black and white ink, everything else transparent."""
    size = 32
    stride = 4
    xor = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        xor_row, mask_row = bytearray(stride), bytearray(stride)
        for x in range(size):
            ink = draw(x, y)
            if ink is None:
                mask_row[x // 8] |= 0x80 >> (x % 8)
            elif ink == 'white':
                xor_row[x // 8] |= 0x80 >> (x % 8)
        xor += xor_row
        mask += mask_row
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    colours = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    return info + colours + bytes(xor) + bytes(mask)


def write_cursor(path, draw, hotspot):
    image = cursor_image(draw)
    header = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)


def outlined(inside):
    """Black ink where `inside` holds, with a white rim one pixel wide around it."""
    def draw(x, y):
        if inside(x, y):
            return 'black'
        if any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return 'white'
        return None
    return draw


def pen_tip(x, y):
    # A pencil lying from the top left (its point, the hot spot) to the bottom right.
    return 0 <= x <= 20 and 0 <= y <= 20 and abs(x - y) <= min(3, x // 2)


def cross_hair(x, y):
    return (x == 15 and 4 <= y <= 26 and abs(y - 15) > 2) or (y == 15 and 4 <= x <= 26 and abs(x - 15) > 2)


def round_brush(x, y):
    dx, dy = x - 15, y - 15
    return 16 <= dx * dx + dy * dy <= 36


def square_marker(x, y):
    return 8 <= x <= 22 and 8 <= y <= 22 and (x in (8, 22) or y in (8, 22) or (x, y) == (15, 15))


def arrow(x, y):
    # The usual pointer: a triangle from the hot spot at the top left.
    return 0 <= y <= 16 and 0 <= x <= y * 2 // 3


# The drawing pad's five cursors, in the order the drawing options list them, with hot spots.
CURSORS = {
    'DrawingPen.cur': (pen_tip, (1, 1)),
    'DrawingCross.cur': (cross_hair, (15, 15)),
    'DrawingBrush.cur': (round_brush, (15, 14)),
    'DrawingMarker.cur': (square_marker, (14, 15)),
    'DrawingArrow.cur': (arrow, (0, 0)),
}


def main():
    write_splash('Splash.bmp')
    write_placeholder('Placeholder.bmp')
    for name, (draw, hotspot) in CURSORS.items():
        write_cursor(name, outlined(draw), hotspot)


if __name__ == '__main__':
    main()
