// A snapshot of a model's settings, taken through the model's own Serialize and put back through
// it (so restoring goes through the model's setters). A snapshot is put back at most once.
#pragma once

#include <memory>

#include "CKeldraRefCounted.h"
#include "CMemFile.h"
#include "IVxSerializable.h"

class CKeldraStateDepository : public CKeldraRefCounted, public IVxSerializable
{
public:
    explicit CKeldraStateDepository(IVxSerializable* pKept);

    void Reset();
    void SaveState();
    // Puts a saved snapshot back and forgets it; nothing without one.
    void RestoreState();
    BOOL HasState() const { return m_file->GetLength() != 0; }
    // The snapshot's length and bytes.
    void Serialize(CArchive& ar) override;

private:
    ~CKeldraStateDepository() override;

    IVxSerializable* m_pKept;
    std::unique_ptr<CMemFile> m_file;
};
