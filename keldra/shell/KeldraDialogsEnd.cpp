#include "KeldraDialogsEnd.h"

#include <cstring>
#include <vector>

#include "CVxMessageBoxEx.h"
#include "CWnd.h"
#include "KeldraQuestionWatch.h"

namespace {

// Deeper than any run of dialogs the program opens one over another.
const size_t kMostNested = 16;
// The static control of the platform's message box that holds its text.
const int kBoxTextId = 0xFFFF;

struct OwnedDialogSearch
{
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM data)
{
    OwnedDialogSearch* search = reinterpret_cast<OwnedDialogSearch*>(data);
    char className[16] = "";
    if (::GetWindow(window, GW_OWNER) != search->owner || !::IsWindowVisible(window) ||
        ::GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, "#32770") != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The visible dialog of this thread that the window owns, or null.
HWND OwnedDialog(HWND owner)
{
    OwnedDialogSearch search = {owner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The button that the platform's message box takes for its close box (Escape): Cancel, or OK
// in a box that has nothing else to answer; 0 for a question without Cancel, whose close box does
// nothing.
int BoxCloseButton(HWND box)
{
    if (::GetDlgItem(box, IDCANCEL))
        return IDCANCEL;
    const int answers[] = {IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE};
    for (int answer : answers)
    {
        if (::GetDlgItem(box, answer))
            return 0;
    }
    return ::GetDlgItem(box, IDOK) ? IDOK : 0;
}

// What the dialog's close box does, sent, so that a question the dialog asks then is answered by
// the time it returns: a dialog's Cancel (its close box posts it), the program's own box's close,
// a platform's message box's Cancel or lone OK. Agreed when the dialog ends: a dialog of the
// framework's says whether its run goes on; the platform's dialogs (a file dialog, a message box)
// end at that button. A dialog that stays was kept by the answer to a question it asked, else it
// cannot be closed so now.
KeldraDialogsEnd::Answer AskToClose(HWND dialog)
{
    const KeldraQuestionWatch questions;
    CWnd* window = CWnd::FromHandlePermanent(dialog);
    if (window && dynamic_cast<CVxMessageBoxEx*>(window))
    {
        ::SendMessageA(dialog, WM_CLOSE, 0, 0);
    }
    else
    {
        const BOOL platformBox = !window && ::GetDlgItem(dialog, kBoxTextId);
        const int button = platformBox ? BoxCloseButton(dialog) : IDCANCEL;
        if (button == 0)
            return KeldraDialogsEnd::CannotCloseNow;
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, button)));
    }
    if (!::IsWindow(dialog))
        return KeldraDialogsEnd::Agreed;
    // A run that looks at its end only between the messages it takes gets one.
    ::PostMessageA(dialog, WM_NULL, 0, 0);
    window = CWnd::FromHandlePermanent(dialog);
    if (!window || !window->ContinueModal())
        return KeldraDialogsEnd::Agreed;
    return questions.Asked() ? KeldraDialogsEnd::Refused : KeldraDialogsEnd::CannotCloseNow;
}

} // namespace

KeldraDialogsEnd KeldraCloseDialogsForEnd(HWND owner, HWND stopAt)
{
    std::vector<HWND> chain;
    for (HWND dialog = OwnedDialog(owner); dialog && chain.size() < kMostNested; dialog = OwnedDialog(dialog))
        chain.push_back(dialog);
    KeldraDialogsEnd end = {KeldraDialogsEnd::Agreed, 0, nullptr};
    for (auto dialog = chain.rbegin(); dialog != chain.rend() && *dialog != stopAt; ++dialog)
    {
        // One that agreed to an earlier end is not asked again.
        CWnd* window = CWnd::FromHandlePermanent(*dialog);
        if (window && !window->ContinueModal())
        {
            ++end.ended;
            continue;
        }
        end.answer = AskToClose(*dialog);
        if (end.answer != KeldraDialogsEnd::Agreed)
        {
            end.stays = *dialog;
            break;
        }
        ++end.ended;
    }
    return end;
}
