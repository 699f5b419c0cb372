// The values of the application settings that are stored, in their stored order, with the
// defaults that need no look-up of the system: the "Settings" archive is this record. The folders
// and the paths below them are found by the settings model when it is created.
#pragma once

#include <cstdint>

#include "CString.h"

class CArchive;

class CKeldraAppSettingsRecord
{
public:
    // The behaviour flags, in their stored order.
    enum Flag
    {
        WarnUnstableCompressors,
        ShowCapturingReport,
        ShowTrayIcon,
        ReservedFlag,
        PlayWholeScreen,
        WaitBeforeCapture,
        BeepOnStartStop,
        MinimizeOnCaptureStart,
        ActivateAfterCapture,
        MinimizeOnSelectingSource,
        ActivateAfterSelectingSource,
        MinimizeDuringAreaSelection,
        PreviewOnStart,
        VerifyAssociation,
        WarnLargePreview,
        WarnFullInterleave,
        NotifyPreviewDisabled,
        WarnRoundToFour,
        FlagCount
    };
    static const int kPlayerValueCount = 13;

    // A virtual key with the hot-key control's modifier flags (shift 1, control 2, alt 4).
    struct Hotkey
    {
        uint16_t key;
        uint16_t modifiers;
    };

    CKeldraAppSettingsRecord();

    // Stores the 50 values, or loads all of them before it returns; a load that ends early
    // leaves the values read so far in the record.
    void Serialize(CArchive& ar);

    int32_t flags[FlagCount];
    Hotkey startStop;
    Hotkey pauseResume;
    Hotkey captureFrame;
    int32_t startDelay;
    CString lastWorklistPath;
    CString tempFolder;
    CString documentsFolder;
    int32_t playerValues[kPlayerValueCount];
    int32_t audioReplacerValue;
    CString joinDestination;
    CString joinAddFilesFolder;
    CString joinVideoCompressor;
    CString joinAudioCompressor;
    int32_t joinWarning;
    CString wizardTargetFile;
    int32_t wizardSourceKind;
    int32_t wizardDesktopArea;
};
