#!/usr/bin/env python3
"""Draws the program's tool-bar strips, icons, drawing cursors and splash picture (our own
artwork).

Run from this folder; the pictures it writes are committed beside it, so the build needs no
Python. Tool-bar images are 16 x 15 pixels, 24-bit, on the mask colour 0xC0C0C0.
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

# Each command's picture: a coloured tile and a sign.
BUTTONS = {
    32930: ((200, 40, 40), '*'),    # new video recording
    32931: ((40, 130, 40), '+'),    # add existing videos
    32949: ((250, 250, 250), 'N'),  # new worklist
    32950: ((230, 190, 60), 'O'),   # open worklist
    32955: ((40, 80, 180), 'S'),    # save worklist
    32954: ((70, 110, 200), 'A'),   # save worklist as
    32888: ((120, 120, 120), 'P'),  # preferences
    32858: ((20, 20, 20), 'V'),     # preview
    32918: ((30, 140, 160), '>'),   # media player
    32919: ((150, 60, 160), 'R'),   # replace audio
    32942: ((160, 110, 40), 'J'),   # join files
    32835: ((40, 120, 220), 'W'),   # web site
    57669: ((250, 230, 120), '?'),  # what's this
    57667: ((250, 230, 120), 'H'),  # help contents
    32834: ((40, 120, 220), 'I'),   # about
    32836: ((250, 210, 60), 'T'),   # tip of the day
    32944: ((130, 60, 200), 'Z'),   # wizard
    32828: ((210, 30, 30), '*'),    # start capturing
    32831: ((40, 40, 40), '#'),     # stop
    32829: ((220, 150, 30), '='),   # pause
    32830: ((40, 160, 60), '>'),    # resume
    32886: ((60, 100, 200), '1'),   # next frame
    32935: ((120, 120, 120), 'C'),  # capture options
    32821: ((30, 90, 160), 'D'),    # desktop
    32873: ((30, 120, 160), 'W'),   # active window
    32874: ((30, 150, 160), 'c'),   # active client
    32823: ((30, 170, 120), '['),   # selected window
    32940: ((160, 80, 30), 'K'),    # clipping
    32934: ((120, 120, 120), 'o'),  # source options
    # the worklist list view's commands
    33104: ((40, 160, 60), '>'),    # play
    33105: ((40, 160, 60), 'n'),    # play normal
    33106: ((40, 160, 60), 'F'),    # play full screen
    33103: ((120, 120, 120), 'r'),  # rename
    33102: ((200, 40, 40), 'X'),    # remove from worklist
    33110: ((160, 60, 60), 'e'),    # recycle bin
    33109: ((120, 20, 20), 'X'),    # permanently
    33108: ((40, 120, 220), 'I'),   # file information
    33111: ((160, 110, 40), 'f'),   # speed up capturing
    40008: ((210, 30, 30), '*'),    # start capturing
}

# The tool bars and the two hidden bars whose images the menus take (0 is a separator).
TOOLBARS = {
    'Standard': [32888, 0, 32858, 0, 32918, 32919, 32942, 0, 32835, 57669],
    'Worklist': [32930, 32931, 0, 32949, 32950, 32955, 32954],
    'Capture': [32828, 32831, 32829, 32830, 32886, 0, 32935],
    'Source': [32821, 32873, 32874, 32823, 0, 32940, 0, 32934],
    'MenuImages': [32930, 32931, 32949, 32950, 32955, 32954, 32888, 32944, 32858, 32828, 32831, 32829, 32830,
                   32886, 32935, 32821, 32873, 32874, 32823, 32940, 32934, 32918, 32919, 32942, 57667, 57669,
                   32836, 32835, 32834],
    'ListMenuImages': [33104, 33105, 33106, 33103, 33102, 33110, 33109, 33108, 33111, 40008],
}

# The worklist pane's own bar: its normal and its hot (mouse over) pictures.
PANE_BAR = [33104, 33103, 33102, 33108, 33111, 0, 40008]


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


def luminance(colour):
    r, g, b = colour
    return (r * 299 + g * 587 + b * 114) // 1000


def button_pixel(colour, sign, disabled, hot=False):
    ink = (255, 255, 255) if luminance(colour) < 140 else (0, 0, 0)
    if hot:
        colour = tuple(min(255, c + 40) for c in colour)
    if disabled:
        grey = 128 + luminance(colour) // 4
        colour, ink = (grey, grey, grey), (grey - 60, grey - 60, grey - 60)

    def pixel(x, y):
        if x < 1 or x > 14 or y < 1 or y > 13:
            return MASK
        if (x in (1, 14)) and (y in (1, 13)):
            return MASK  # rounded corners
        if x in (1, 14) or y in (1, 13):
            return tuple(max(0, c - 70) for c in colour)
        if glyph_on(sign, x, y, 6, 4):
            return ink
        return colour
    return pixel


def write_strip(path, ids, disabled, hot=False):
    pictures = [BUTTONS[i] for i in ids if i != 0]

    def pixel(x, y):
        colour, sign = pictures[x // 16]
        return button_pixel(colour, sign, disabled, hot)(x % 16, y)
    write_bmp24(path, 16 * len(pictures), 15, pixel)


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


def icon_image(size, draw):
    """32-bit BGRA image with its AND mask, as stored in an icon file."""
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            rgba = draw(x * 32 // size, y * 32 // size)
            if rgba is None:
                xor += b'\0\0\0\0'
            else:
                r, g, b = rgba
                xor += bytes((b, g, r, 255))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if draw(x * 32 // size, y * 32 // size) is None:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def write_icon(path, draw):
    images = [icon_image(32, draw), icon_image(16, draw)]
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for size, image in zip((32, 16), images):
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(header + entries + b''.join(images))


def disc(colour, sign=None, ring=None):
    def draw(x, y):
        dx, dy = x - 15.5, y - 15.5
        d = dx * dx + dy * dy
        if d > 15 * 15:
            return None
        if sign and glyph_on(sign, x, y, 11, 9, 2):
            return (255, 255, 255)
        if d > 13 * 13:
            return ring or tuple(max(0, c - 80) for c in colour)
        return colour
    return draw


def program_icon(x, y):
    # A film frame with a red recording light.
    if x < 2 or x > 29 or y < 5 or y > 26:
        return None
    if (y < 8 or y > 23) and (x % 4 in (0, 1)):
        return (240, 240, 240)
    if y < 8 or y > 23:
        return (30, 30, 40)
    dx, dy = x - 16, y - 16
    if dx * dx + dy * dy <= 25:
        return (220, 30, 30)
    return (40, 90, 170)


ICONS = {
    'Keldra.ico': program_icon,
    'Player.ico': disc((30, 140, 160), '>'),
    'ReplaceAudio.ico': disc((150, 60, 160), 'R'),
    'TrayIdle.ico': disc((120, 120, 120)),
    'TrayContinuous.ico': disc((220, 30, 30)),
    'TrayContinuousBlink.ico': disc((110, 20, 20)),
    'TrayTimeDelay.ico': disc((230, 140, 20)),
    'TrayTimeDelayBlink.ico': disc((120, 70, 10)),
    'TrayManual.ico': disc((40, 160, 60)),
    'TrayManualBlink.ico': disc((20, 80, 30)),
    'TrayDrawing.ico': disc((130, 60, 200), 'D'),
    'TrayPaused.ico': disc((220, 150, 30), '='),
    'RecordContinuous.ico': disc((220, 30, 30), 'C'),
    'RecordContinuousBlink.ico': disc((110, 20, 20), 'C'),
    'RecordTimeDelay.ico': disc((230, 140, 20), 'T'),
    'RecordTimeDelayBlink.ico': disc((120, 70, 10), 'T'),
    'RecordManual.ico': disc((40, 160, 60), 'N'),
    'RecordManualBlink.ico': disc((20, 80, 30), 'N'),
    'RecordPaused.ico': disc((220, 150, 30), '='),
}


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
    for name, ids in TOOLBARS.items():
        write_strip(name + '.bmp', ids, False)
        write_strip(name + 'Disabled.bmp', ids, True)
    for name, draw in ICONS.items():
        write_icon(name, draw)
    write_splash('Splash.bmp')
    write_strip('PaneBar.bmp', PANE_BAR, False)
    write_strip('PaneBarHot.bmp', PANE_BAR, False, hot=True)
    write_placeholder('Placeholder.bmp')
    for name, (draw, hotspot) in CURSORS.items():
        write_cursor(name, outlined(draw), hotspot)


if __name__ == '__main__':
    main()
