#include "CKeldraAppSettingsRecord.h"

#include <algorithm>
#include <iterator>

#include "CArchive.h"

namespace {

const uint16_t kVkF8 = 0x77;
const uint16_t kVkF10 = 0x79;
const uint16_t kHotkeyShiftControl = 0x03;

// Fit player to video, keep the aspect ratio, fit video to player, position and size unset, the
// placement, balance, volume, mute, zoom and position lock: the player's first start.
const int32_t kPlayerDefaults[CKeldraAppSettingsRecord::kPlayerValueCount] = {1, 1, 0,     -1, -1, -1, -1,
                                                                              0, 0, -2000, 0,  3,  0};

// Writes or reads each field in turn, as the archive's direction says.
class FieldArchive
{
public:
    explicit FieldArchive(CArchive& ar) : m_ar(ar) {}
    template <class T>
    FieldArchive& operator&(T& field)
    {
        if (m_ar.IsStoring())
        {
            m_ar << field;
        }
        else
        {
            m_ar >> field;
        }
        return *this;
    }

private:
    CArchive& m_ar;
};

} // namespace

CKeldraAppSettingsRecord::CKeldraAppSettingsRecord()
    : startStop{kVkF10, 0}, pauseResume{kVkF8, 0}, captureFrame{'N', kHotkeyShiftControl}, startDelay(0),
      audioReplacerValue(1), joinWarning(1), wizardSourceKind(0), wizardDesktopArea(0)
{
    std::fill(std::begin(flags), std::end(flags), 1);
    flags[WaitBeforeCapture] = 0;
    flags[PreviewOnStart] = 0;
    std::copy(std::begin(kPlayerDefaults), std::end(kPlayerDefaults), playerValues);
}

void CKeldraAppSettingsRecord::Serialize(CArchive& ar)
{
    FieldArchive fields(ar);
    for (int32_t& flag : flags)
    {
        fields& flag;
    }
    fields& startStop.key& startStop.modifiers& pauseResume.key& pauseResume.modifiers& captureFrame.key& captureFrame
        .modifiers;
    fields& startDelay& lastWorklistPath& tempFolder& documentsFolder;
    for (int32_t& value : playerValues)
    {
        fields& value;
    }
    fields& audioReplacerValue;
    fields& joinDestination& joinAddFilesFolder& joinVideoCompressor& joinAudioCompressor& joinWarning;
    fields& wizardTargetFile& wizardSourceKind& wizardDesktopArea;
}
