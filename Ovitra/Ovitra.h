// The player library's interface for outside programs: StartPlayer runs the media player dialog
// modally on the caller's thread and writes the user's final settings back into the caller's
// parameter block. The block is sixteen 32-bit fields on the shipped 32-bit build; callers in
// any language lay it out from the offsets checked below.
#pragma once

#include <windows.h>

#include <cstddef>

// Which input fields of PLAYERPARAMS are valid.
#define PPF_FILENAME 0x1u
#define PPF_ICON 0x2u
#define PPF_POSITION 0x4u
#define PPF_SIZE 0x8u
#define PPF_MAXIMIZED 0x10u
#define PPF_MINIMIZED 0x20u
#define PPF_FITPLAYER 0x40u
#define PPF_ZOOM 0x80u
#define PPF_BALANCE 0x100u
#define PPF_VOLUME 0x200u
#define PPF_MUTE 0x400u
#define PPF_FITVIDEO 0x800u
// Written to dwFlags on return: every field holds the player's final value.
#define PPF_ALL 0xFFFFu

struct PLAYERPARAMS
{
    DWORD dwFlags;
    // A media file or URL.
    const char* pszFileName;
    HICON hIcon;
    int x;
    int y;
    int cx;
    int cy;
    BOOL bMaximized;
    BOOL bMinimized;
    BOOL bFitPlayerToVideo;
    // One bit: 1, 2, 4, 8, 16, 32, 64 for 25%, 50%, 75%, 100%, 200%, 300%, 400%.
    DWORD dwZoomLevel;
    // -100 (left) .. 100 (right).
    int nBalance;
    // -40 .. 0 dB.
    int nVolume;
    BOOL bMute;
    BOOL bFitVideoToPlayer;
    BOOL bMaintainAspectRatio;
};

// The layout outside programs were built against: checked where pointers are 32 bits wide.
#define OVITRA_LAYOUT_32(expression) static_assert(sizeof(void*) != 4 || (expression), #expression)
OVITRA_LAYOUT_32(sizeof(PLAYERPARAMS) == 64);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, dwFlags) == 0x00);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, pszFileName) == 0x04);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, hIcon) == 0x08);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, x) == 0x0C);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, y) == 0x10);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, cx) == 0x14);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, cy) == 0x18);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bMaximized) == 0x1C);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bMinimized) == 0x20);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bFitPlayerToVideo) == 0x24);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, dwZoomLevel) == 0x28);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, nBalance) == 0x2C);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, nVolume) == 0x30);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bMute) == 0x34);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bFitVideoToPlayer) == 0x38);
OVITRA_LAYOUT_32(offsetof(PLAYERPARAMS, bMaintainAspectRatio) == 0x3C);
#undef OVITRA_LAYOUT_32

// Exported by name and as ordinal 100. Returns the dialog's modal result: IDCANCEL when the user
// closed it, 101 when the file could not be opened, 102 when the player could not start; 2 for
// a null block. The block is written back whatever the dialog's result.
extern "C" int WINAPI StartPlayer(HWND parent, PLAYERPARAMS* params);
typedef int(WINAPI* StartPlayerFunction)(HWND parent, PLAYERPARAMS* params);
