// The capture filter's settings as records: the transfer record the property page edits
// (whose first 19 fields are also the persistent-stream record) and the memory block of
// IKMMCommon::WriteToMemory / LoadFromMemory. Shared by the filter and its clients.
#pragma once

#include <windows.h>
#include <stddef.h>

#include "TorvexE.h"

struct _tagSCRCAP_ATTRIBUTES
{
    LONG lLeft;
    LONG lTop;
    LONG lRight;
    LONG lBottom;
    CursorIconConstants CursorIcon;
    float fFrameRate;
    BOOL bEnableRgn;
    BOOL bShowCursor;
    BOOL bShowPanWindow;
    BOOL bShowCrossLines;
    BOOL bShowXYPosInfo;
    BOOL bShowWHInfo;
    BOOL bTrackWindow;
    COLORREF crFillColor;
    LONG NotifyCallback;
    SourceCloseConstants OnSourceClose;
    SourceMinimizeConstants OnSourceMinimize;
    SourceAreaChangeConstants OnSourceAreaChange;
    WindowCaptureOptionConstants WndCapOption;
    // The persistent-stream record ends here.
    LONG lSourceWidth;
    LONG lSourceHeight;
    CaptureSourceConstants CaptSource;
    LONG lWndHandle;
};
typedef _tagSCRCAP_ATTRIBUTES SCRCAP_ATTRIBUTES;

// Size of the persistent-stream record: the transfer record up to the window option.
const ULONG SCRCAP_STREAM_RECORD_SIZE = 76;

// The memory block: 23 little-endian 32-bit fields; the region is in source coordinates.
struct SCRCAP_SETTINGS_BLOCK
{
    LONG m_lWndHandle;
    LONG m_lLeft;
    LONG m_lTop;
    LONG m_lRight;
    LONG m_lBottom;
    LONG m_NotifyCallback;
    LONG m_lSourceWidth;
    LONG m_lSourceHeight;
    BOOL m_bEnableRgn;
    BOOL m_bShowCursor;
    BOOL m_bShowPanWindow;
    BOOL m_bShowCrossLines;
    BOOL m_bShowXYPosInfo;
    BOOL m_bShowWHInfo;
    BOOL m_bTrackWindow;
    COLORREF m_crFillColor;
    float m_fFrameRate;
    CaptureSourceConstants m_CaptSource;
    CursorIconConstants m_CursorIcon;
    SourceCloseConstants m_OnSourceClose;
    SourceMinimizeConstants m_OnSourceMinimize;
    SourceAreaChangeConstants m_OnSourceAreaChange;
    WindowCaptureOptionConstants m_WndCapOption;
};

static_assert(sizeof(_tagSCRCAP_ATTRIBUTES) == 92, "transfer record is 23 32-bit fields");
static_assert(offsetof(_tagSCRCAP_ATTRIBUTES, lSourceWidth) == SCRCAP_STREAM_RECORD_SIZE,
              "the stream record is the first 19 fields");
static_assert(sizeof(SCRCAP_SETTINGS_BLOCK) == 92, "memory block is 92 bytes");
static_assert(offsetof(SCRCAP_SETTINGS_BLOCK, m_fFrameRate) == 64, "frame rate at offset 64");
static_assert(offsetof(SCRCAP_SETTINGS_BLOCK, m_WndCapOption) == 88, "window option at offset 88");
