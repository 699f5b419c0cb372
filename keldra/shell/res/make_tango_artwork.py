#!/usr/bin/env python3
"""Converts icons of the Tango icon theme (public domain; Debian's tango-icon-theme) into the
program's tool-bar strips, the player's and the audio replacer's transport buttons and mute
button pictures, and the program's, tools' and tray icons.

Run by hand from this folder after `apt-get install tango-icon-theme imagemagick`; the pictures
it writes are committed, so the build needs neither. Each strip keeps its resource's image size,
button order (the command ids of its tool-bar resource, 0 a separator) and the mask colour
0xC0C0C0 that marks transparent pixels.
"""
import os
import struct
import subprocess

from make_artwork import MASK, write_bmp24

TANGO = '/usr/share/icons/Tango'
HERE = os.path.dirname(os.path.abspath(__file__))
PLAYER = os.path.join(HERE, '..', '..', 'player')
REPLACER = os.path.join(HERE, '..', '..', 'tools', 'replacer')

# Half-transparent edge pixels are blended over a light button face.
FACE = (0xE0, 0xE0, 0xE0)

# Each command's Tango icon: what the symbol shows is what the command does.
COMMANDS = {
    # the program's bars and menus
    32930: 'actions/media-record',                   # new video recording
    32931: 'actions/list-add',                       # add existing videos
    32949: 'actions/document-new',                   # new worklist
    32950: 'actions/document-open',                  # open worklist
    32955: 'actions/document-save',                  # save worklist
    32954: 'actions/document-save-as',               # save worklist as
    32888: 'categories/preferences-system',          # preferences
    32944: 'places/start-here',                      # switch to the wizard
    32858: 'devices/video-display',                  # toggle preview
    32918: 'mimetypes/video-x-generic',              # the media player
    32919: 'devices/audio-input-microphone',         # replace audio (record a narration)
    32942: 'actions/edit-paste',                     # join files into one
    32835: 'apps/internet-web-browser',              # web site
    57669: 'apps/help-browser',                      # what's this
    57667: 'mimetypes/x-office-document',            # help contents
    32836: 'status/dialog-information',              # tip of the day
    32834: 'devices/camera-video',                   # about (the program's own picture)
    32828: 'actions/media-record',                   # start capturing
    32831: 'actions/media-playback-stop',            # stop capturing
    32829: 'actions/media-playback-pause',           # pause capturing
    32830: 'actions/media-playback-start',           # resume capturing
    32886: 'actions/media-skip-forward',             # capture the next frame
    32935: 'actions/document-properties',            # capture options
    32821: 'places/user-desktop',                    # the whole desktop
    32873: 'apps/preferences-system-windows',        # the active window
    32874: 'actions/view-fullscreen',                # the active window's client area
    32823: 'actions/edit-find',                      # pick a window
    32940: 'actions/edit-select-all',                # choose an area
    32934: 'categories/preferences-desktop',         # source options
    # the worklist's items
    33104: 'actions/media-playback-start',           # play
    33105: 'actions/media-playback-start',           # play normal
    33106: 'actions/view-fullscreen',                # play full screen
    33103: 'apps/accessories-text-editor',           # rename
    33102: 'actions/list-remove',                    # remove from the worklist
    33110: 'places/user-trash',                      # remove to the recycle bin
    33109: 'actions/edit-delete',                    # remove permanently
    33108: 'status/dialog-information',              # file information
    33111: 'devices/drive-harddisk',                 # prepare the file for faster capturing
    40008: 'actions/media-record',                   # start capturing
}

# The player's and the replacer's transport buttons.
TRANSPORT = {
    'record': 'actions/media-record',
    'play': 'actions/media-playback-start',
    'pause': 'actions/media-playback-pause',
    'stop': 'actions/media-playback-stop',
    'start': 'actions/media-skip-backward',
    'rewind': 'actions/media-seek-backward',
    'forward': 'actions/media-seek-forward',
    'end': 'actions/media-skip-forward',
    'repeat': 'actions/view-refresh',
}

# The tool bars and the hidden bars whose images the menus take, as their resources list them.
STRIPS = {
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

PLAYER_BAR = ['play', 'pause', 'stop', 'start', 'rewind', 'forward', 'end', 'repeat']
REPLACER_BAR = ['record'] + PLAYER_BAR

# Icons: (32 x 32 and 16 x 16 picture, dimmed) for the blinking tray states' dark phase.
ICONS = {
    'Keldra.ico': ('devices/camera-video', False),
    'Player.ico': ('mimetypes/video-x-generic', False),
    'ReplaceAudio.ico': ('devices/audio-input-microphone', False),
    'TrayIdle.ico': ('devices/camera-video', False),
    'TrayContinuous.ico': ('actions/media-record', False),
    'TrayContinuousBlink.ico': ('actions/media-record', True),
    'TrayTimeDelay.ico': ('actions/appointment-new', False),
    'TrayTimeDelayBlink.ico': ('actions/appointment-new', True),
    'TrayManual.ico': ('actions/media-skip-forward', False),
    'TrayManualBlink.ico': ('actions/media-skip-forward', True),
    'TrayDrawing.ico': ('categories/applications-graphics', False),
    'TrayPaused.ico': ('actions/media-playback-pause', False),
    'RecordContinuous.ico': ('actions/media-record', False),
    'RecordContinuousBlink.ico': ('actions/media-record', True),
    'RecordTimeDelay.ico': ('actions/appointment-new', False),
    'RecordTimeDelayBlink.ico': ('actions/appointment-new', True),
    'RecordManual.ico': ('actions/media-skip-forward', False),
    'RecordManualBlink.ico': ('actions/media-skip-forward', True),
    'RecordPaused.ico': ('actions/media-playback-pause', False),
}


def tango_rgba(name, width, height):
    """The icon as rows of (r, g, b, a), fitted into width x height without stretching."""
    size = 32 if min(width, height) > 16 else 16
    path = os.path.join(TANGO, '%dx%d' % (size, size), name + '.png')
    side = min(width, height)
    raw = subprocess.run(['convert', path, '-background', 'none', '-resize', '%dx%d' % (side, side),
                          '-gravity', 'center', '-extent', '%dx%d' % (width, height), '-depth', '8', 'rgba:-'],
                         check=True, capture_output=True).stdout
    assert len(raw) == width * height * 4, name
    return [[tuple(raw[(y * width + x) * 4:(y * width + x) * 4 + 4]) for x in range(width)] for y in range(height)]


def on_mask(rgba, look):
    """An opaque pixel for a strip: mostly transparent ones become the mask colour, the rest are
    blended over the face and never equal the mask colour."""
    r, g, b, a = rgba
    if a < 128:
        return MASK
    colour = tuple((c * a + f * (255 - a)) // 255 for c, f in zip((r, g, b), FACE))
    colour = look(colour)
    return (colour[0] ^ 1, colour[1], colour[2]) if colour == MASK else colour


def normal(colour):
    return colour


def disabled(colour):
    grey = (colour[0] * 299 + colour[1] * 587 + colour[2] * 114) // 1000
    grey = 112 + grey * 110 // 255
    return (grey, grey, grey)


def hot(colour):
    return tuple(min(255, c + (255 - c) // 5) for c in colour)


def write_strip(path, names, width, height, look):
    pictures = [tango_rgba(name, width, height) for name in names]

    def pixel(x, y):
        return on_mask(pictures[x // width][y][x % width], look)
    write_bmp24(path, width * len(pictures), height, pixel)


def write_mute_button(path, name, pushed):
    picture = tango_rgba(name, 16, 15)

    def pixel(x, y):
        # A pushed button's picture sits one pixel lower and to the right.
        if pushed:
            x, y = x - 1, y - 1
        if x < 0 or y < 0:
            return MASK
        return on_mask(picture[y][x], normal)
    write_bmp24(path, 16, 15, pixel)


def icon_image(name, size, dimmed):
    """A 32-bit BGRA image with its AND mask, as stored in an icon file."""
    picture = tango_rgba(name, size, size)
    xor = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = picture[y][x]
            if dimmed:
                r, g, b, a = r // 2, g // 2, b // 2, a * 2 // 3
            xor += bytes((b, g, r, a))
            if a == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def write_icon(path, name, dimmed):
    images = [icon_image(name, 32, dimmed), icon_image(name, 16, dimmed)]
    header = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for size, image in zip((32, 16), images):
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(header + entries + b''.join(images))


def main():
    os.chdir(HERE)
    for strip, ids in STRIPS.items():
        names = [COMMANDS[i] for i in ids if i != 0]
        write_strip(strip + '.bmp', names, 16, 15, normal)
        write_strip(strip + 'Disabled.bmp', names, 16, 15, disabled)
    pane = [COMMANDS[i] for i in PANE_BAR if i != 0]
    write_strip('PaneBar.bmp', pane, 16, 15, normal)
    write_strip('PaneBarHot.bmp', pane, 16, 15, hot)
    for name, (picture, dimmed) in ICONS.items():
        write_icon(name, picture, dimmed)
    for folder, prefix, bar in ((PLAYER, 'Player', PLAYER_BAR), (REPLACER, 'Replacer', REPLACER_BAR)):
        write_strip(os.path.join(folder, prefix + 'ToolBar.bmp'), [TRANSPORT[b] for b in bar], 16, 16, normal)
        write_mute_button(os.path.join(folder, prefix + 'Sound.bmp'), 'status/audio-volume-high', False)
        write_mute_button(os.path.join(folder, prefix + 'Muted.bmp'), 'status/audio-volume-muted', False)
        write_mute_button(os.path.join(folder, prefix + 'MutePushed.bmp'), 'status/audio-volume-muted', True)


if __name__ == '__main__':
    main()
