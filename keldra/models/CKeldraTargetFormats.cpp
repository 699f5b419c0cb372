/*
 * Builds the table of formats on the first request and hands out counted references to it. The
 * global pointer holds a reference of its own, which keeps the table alive between callers until
 * the exit handler gives it back. Walking the rows and looking one up both copy the row into the
 * caller's object.
 */
#include "CKeldraTargetFormats.h"

#include <cstdlib>

namespace {
const UINT kHashBuckets = 257;

CKeldraTargetFormats* g_instance = nullptr;

void ReleaseInstance()
{
    CKeldraTargetFormats* instance = g_instance;
    // Cleared before the release, so the global never points at a table being destroyed.
    g_instance = nullptr;
    if (instance != nullptr)
    {
        instance->Release();
    }
}

// The table's one reference is given back when the process ends, after every static user.
struct InstanceReleaser
{
    InstanceReleaser() { std::atexit(&ReleaseInstance); }
} g_instanceReleaser;
} // namespace

CKeldraTargetFormats::CKeldraTargetFormats()
{
    // The bucket count has to be set while the map is still empty.
    m_formats.InitHashTable(kHashBuckets);
    const int asfFlags = CKeldraTargetFormat::AudioOnly | CKeldraTargetFormat::VideoOnly |
                         CKeldraTargetFormat::VideoAndAudio | CKeldraTargetFormat::SelectableCompressors |
                         CKeldraTargetFormat::ExplicitOnly;
    const int aviFlags = CKeldraTargetFormat::VideoOnly | CKeldraTargetFormat::VideoAndAudio |
                         CKeldraTargetFormat::SelectableCompressors;
    m_formats.SetAt(AsfFormat, CKeldraTargetFormat("ASF (Custom Codecs - Kova Mux)", "asf", "asf", "asf", 0, asfFlags));
    m_formats.SetAt(AviFormat, CKeldraTargetFormat("AVI", "avi", "", "avi", 1, aviFlags));
}

CKeldraTargetFormats::~CKeldraTargetFormats() = default;

void CKeldraTargetFormats::GetInstance(RefPtr<CKeldraTargetFormats>& table)
{
    if (g_instance == nullptr)
    {
        CKeldraTargetFormats* created = new CKeldraTargetFormats();
        // This reference belongs to the global pointer and is the one ReleaseInstance gives back.
        created->AddRef();
        g_instance = created;
    }
    table = RefPtr<CKeldraTargetFormats>(g_instance);
}

POSITION CKeldraTargetFormats::GetStartPosition() const
{
    return m_formats.GetStartPosition();
}

void CKeldraTargetFormats::GetNextFormat(POSITION& pos, CKeldraTargetFormat& format, int& number) const
{
    m_formats.GetNextAssoc(pos, number, format);
}

BOOL CKeldraTargetFormats::Lookup(CKeldraTargetFormat& format, int number) const
{
    return m_formats.Lookup(number, format);
}

int CKeldraTargetFormats::FindByExtension(const CString& extension) const
{
    POSITION pos = GetStartPosition();
    while (pos != nullptr)
    {
        CKeldraTargetFormat format;
        int number = -1;
        GetNextFormat(pos, format, number);
        // Only the combined extension is compared: "AVI" finds row 0 despite its case, while "wav"
        // matches no row and gives -1.
        if (format.GetExtension(TRUE, TRUE).CompareNoCase(extension) == 0)
        {
            return number;
        }
    }
    return -1;
}
