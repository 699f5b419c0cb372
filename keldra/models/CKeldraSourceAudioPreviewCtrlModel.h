// The audio preview control's place in the source archive: it keeps nothing of its own yet, so
// its archive is empty.
#pragma once

#include "CKeldraRefCounted.h"
#include "IVxSerializable.h"

class CKeldraSourceModel;

class CKeldraSourceAudioPreviewCtrlModel : public CKeldraRefCounted, public IVxSerializable
{
public:
    explicit CKeldraSourceAudioPreviewCtrlModel(CKeldraSourceModel* pOwner) : m_pOwner(pOwner) {}

    CKeldraSourceModel* GetOwner() const { return m_pOwner; }
    void Serialize(CArchive&) override {}

private:
    ~CKeldraSourceAudioPreviewCtrlModel() override = default;

    CKeldraSourceModel* m_pOwner;
};
