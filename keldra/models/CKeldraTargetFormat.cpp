/*
 * Describes one format by its extensions and flags, and picks the extension that fits a
 * recording's streams.
 */
#include "CKeldraTargetFormat.h"

// A blank row for lookups to fill; with no flags set it allows no mix of streams.
CKeldraTargetFormat::CKeldraTargetFormat() : m_flags(0), m_hasFormatProperties(0)
{
}

CKeldraTargetFormat::CKeldraTargetFormat(const char* name, const char* videoExtension, const char* audioExtension,
                                         const char* combinedExtension, int hasFormatProperties, int flags)
    : m_name(name), m_videoExtension(videoExtension), m_audioExtension(audioExtension),
      m_combinedExtension(combinedExtension), m_flags(flags), m_hasFormatProperties(hasFormatProperties)
{
}

CKeldraTargetFormat::~CKeldraTargetFormat() = default;

CString CKeldraTargetFormat::GetExtension(BOOL video, BOOL audio) const
{
    // Tested first, since a file with both streams would otherwise get the video extension.
    if (video && audio)
    {
        return m_combinedExtension;
    }
    if (video)
    {
        return m_videoExtension;
    }
    if (audio)
    {
        return m_audioExtension;
    }
    return CString("*");
}
