// The join destination's video or audio compressor list: "No Recompression" and every compressor
// of the target's convert control, our own first; a choice goes straight into the convert control.
// A codec the control holds but the list does not show (gone since it was chosen) gives way to
// entry 0. The dialog asks IsAllowed before it lets a codec known to misbehave be chosen.
#pragma once

#include "CMMOptionsProxy.h"
#include "CString.h"

class CMMCompressorsOptionsProxy : public CMMOptionsProxy<CString>
{
public:
    // The target's operations of one kind of compressor, and the kind's rules.
    struct Operations
    {
        void (CMMMediaTarget::*fill)(IVxEnumeration<CString>* choices);
        CString (CMMMediaTarget::*get)();
        void (CMMMediaTarget::*set)(const CString& name);
        void (*order)(IVxEnumeration<CString>& choices);
        BOOL (*allowed)(const CString& name);
    };

    void Select(int index) override;
    int GetSelected() override;
    void Refresh() override;

    // FALSE for a hidden codec's name (exact, with case).
    BOOL IsAllowed(const CString& name) const;
    // IsAllowed of entry index's text; CVxException for an index outside the list.
    BOOL IsAllowedAt(int index);

protected:
    // Fills the list from the target.
    CMMCompressorsOptionsProxy(CMMMediaTarget* pTarget, const Operations& operations);

private:
    CString Current() const;

    Operations m_operations;
};
