// The process-wide table of recordable file formats, keyed by the capture control's target
// format number. It is created on first use and lives until the process ends; its rows never
// change. Enumeration follows the hash map's buckets, which puts AVI (0) before ASF (9).
#pragma once

#include "CKeldraRefCounted.h"
#include "CKeldraTargetFormat.h"
#include "CMap.h"
#include "RefPtr.h"
#include "VexoraValues.h"

class CKeldraTargetFormats : public CKeldraRefCounted
{
public:
    static constexpr int AviFormat = VexoraTargetAvi;
    static constexpr int AudioOnlyFormat = VexoraTargetWav;
    static constexpr int AsfFormat = VexoraTargetAsf;

    // The table with a reference added for the caller.
    static void GetInstance(RefPtr<CKeldraTargetFormats>& table);

    POSITION GetStartPosition() const;
    void GetNextFormat(POSITION& pos, CKeldraTargetFormat& format, int& number) const;
    BOOL Lookup(CKeldraTargetFormat& format, int number) const;
    // The number of the first row whose combined extension equals the text (no dot), ignoring
    // case; -1 when none does.
    int FindByExtension(const CString& extension) const;

private:
    CKeldraTargetFormats();
    ~CKeldraTargetFormats() override;

    CMap<int, int, CKeldraTargetFormat, const CKeldraTargetFormat&> m_formats;
};
