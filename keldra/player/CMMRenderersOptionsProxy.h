// A choice of renderer for the player's Audio Renderer or MIDI Renderer submenu. Entry 0 of the
// choice is the platform's default (the submenu's own "&Default" item) and entry k the dialog's
// renderer k - 1; the enumeration lists the dialog's renderers as (index, name). Counted: 0 after
// construction, deleted by the release that brings it back to 0. The renderer operations of the
// dialog are reached through member pointers, so the audio and MIDI choices differ only in them.
#pragma once

#include "CVxEnumeration.h"
#include "IVxOptionsProxy.h"
#include "KfwTypes.h"
#include "RefPtr.h"

class CMMPlayerDlg;

class CMMRenderersOptionsProxy : public IVxOptionsProxy<int>
{
public:
    struct Operations
    {
        void (CMMPlayerDlg::*list)(CVxEnumeration<int>& renderers);
        void (CMMPlayerDlg::*select)(int renderer);
        int (CMMPlayerDlg::*getSelected)();
        BOOL (CMMPlayerDlg::*canChange)();
    };

    // Answers the observer identifier with the object itself.
    bool QueryGuid(REFGUID guid, void** object) override;
    // The choice observes no model.
    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override;
    IVxEnumeration<int>& GetEnumeration() override;
    // Selects the dialog's renderer index - 1 (-1, the default, for entry 0).
    void Select(int index) override;
    // The dialog's selected renderer + 1; 0 when it cannot be read.
    int GetSelected() override;
    // Lists the dialog's renderers again. A failing listing shows its text; a missing item is
    // passed over.
    void Refresh() override;
    // FALSE when the dialog forbids a change now or cannot tell.
    BOOL CanChange();

protected:
    CMMRenderersOptionsProxy(CMMPlayerDlg* dialog, const Operations& operations);
    ~CMMRenderersOptionsProxy() override;

private:
    CMMPlayerDlg* m_dialog;
    Operations m_operations;
    RefPtr<CVxEnumeration<int>> m_enumeration;
};
