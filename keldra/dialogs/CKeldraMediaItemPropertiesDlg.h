// The "Speedup Capturing" dialog of one worklist item: it pre-allocates the item's file to a
// chosen number of megabytes before a recording (fewer disk allocations while capturing) or
// resets the file to nothing, and shows the file's size and the free space of its drive,
// refreshed every 10 seconds; Help opens the dialog's help topic. The opener binds the item with
// SetModel before DoModal.
//
// Replacing the contents of a non-empty file is asked about once per dialog: after the user
// agreed, neither Allocate nor Reset asks again; an empty file is never asked about.
#pragma once

#include "CDialog.h"
#include "CKeldraItemModel.h"
#include "CVxValueCombo.h"
#include "CVxView.h"

class CKeldraMediaItemPropertiesDlg : public CDialog, public CVxView<CKeldraItemModel>
{
public:
    enum TextId
    {
        TextAllocateFailed = 0,
        TextResetFailed = 1,
        TextBadSize = 2,
        TextConfirm = 3
    };
    static const char* Text(TextId id);

    static constexpr UINT_PTR kRefreshTimer = 1;
    static constexpr UINT kRefreshPeriodMs = 10000;
    static constexpr int kMinMegabytes = 1;
    static constexpr int kMaxMegabytes = 1024;

    explicit CKeldraMediaItemPropertiesDlg(CWnd* pParent = nullptr);

    // The size proposed for a file of that many bytes: whole megabytes, within 1 to 1024.
    static int InitialMegabytes(ULONGLONG fileBytes);

    // Throws CVxException with an empty text without a bound item.
    BOOL OnInitDialog() override;

protected:
    void OnAllocate();
    void OnReset();
    void OnHelp();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Whether the operation may replace the file's contents.
    BOOL Confirm();
    void ShowFigures();
    // Runs a file operation with the wait cursor, shows the figures again, and shows a failure:
    // its own text, or the fallback text for one without.
    template <class Operation>
    void RunFileOperation(Operation operation, TextId fallback);

    CVxValueCombo m_size;
    UINT_PTR m_timer = 0;
    BOOL m_confirmPending = FALSE;
};
