// One recordable file format: its display name, the extension of a file for each mix of
// streams, which mixes it can hold and whether the capture control offers a properties dialog
// for it.
#pragma once

#include "CString.h"

class CKeldraTargetFormat
{
public:
    enum Flags
    {
        AudioOnly = 0x01,
        VideoOnly = 0x02,
        VideoAndAudio = 0x04,
        SelectableCompressors = 0x08,
        // Never the automatic choice: used only when a target file's extension names it.
        ExplicitOnly = 0x10
    };

    CKeldraTargetFormat();
    CKeldraTargetFormat(const char* name, const char* videoExtension, const char* audioExtension,
                        const char* combinedExtension, int hasFormatProperties, int flags);
    CKeldraTargetFormat(const CKeldraTargetFormat& other) = default;
    CKeldraTargetFormat& operator=(const CKeldraTargetFormat& other) = default;
    virtual ~CKeldraTargetFormat();

    const CString& GetName() const { return m_name; }
    int AllowsAudioOnly() const { return m_flags & AudioOnly; }
    int AllowsVideoOnly() const { return m_flags & VideoOnly; }
    int AllowsVideoAndAudio() const { return m_flags & VideoAndAudio; }
    int HasSelectableCompressors() const { return m_flags & SelectableCompressors; }
    int IsExplicitOnly() const { return m_flags & ExplicitOnly; }
    int HasFormatProperties() const { return m_hasFormatProperties; }
    // The extension of a file holding these streams; "*" for neither.
    CString GetExtension(BOOL video, BOOL audio) const;

private:
    CString m_name;
    CString m_videoExtension;
    CString m_audioExtension;
    CString m_combinedExtension;
    int m_flags;
    int m_hasFormatProperties;
};
