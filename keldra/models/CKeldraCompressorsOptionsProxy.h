// The common part of the video and audio compressor choices: the stream model fills the list,
// which is then put in our order; a codec name the list does not hold (the codec has gone since
// the choice was made) makes entry 0 the model's choice; a dialog asks IsAllowed before it lets
// an entry be chosen. Refreshed when the devices or the target format change.
#pragma once

#include "CKeldraOptionsProxy.h"
#include "CString.h"

class CKeldraSourceStreamModel;

class CKeldraCompressorsOptionsProxy : public CKeldraOptionsProxy<CString>
{
public:
    struct Operations
    {
        void (CKeldraSourceStreamModel::*fill)(IVxEnumeration<CString>& choices);
        CString (CKeldraSourceStreamModel::*get)() const;
        void (CKeldraSourceStreamModel::*set)(const CString& name);
        void (*order)(IVxEnumeration<CString>& choices);
        BOOL (*allowed)(const CString& name);
    };

    const VXOBSERVERMAPENTRY* GetObserverMap() const override;
    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;

    // FALSE for a hidden codec's name (exact, with case).
    BOOL IsAllowed(const CString& name) const;
    // IsAllowed of entry index's text; CVxException for an index outside the list.
    BOOL IsAllowedAt(int index);

protected:
    // Fills the list; a failure destroys the half-built proxy and goes on to the creator.
    CKeldraCompressorsOptionsProxy(CKeldraSourceModel* pModel, const Operations& operations);

private:
    CString Current() const;

    Operations m_operations;
};
