// Whether a question opened on this thread while the watch lived: a dialog box of its own (the
// platform's message box, a box or dialog of the program). A dialog that stays after its close box
// was pressed stayed by the answer to what it asked then; having asked nothing, it stayed because
// its close box does nothing now.
#pragma once

#include <windows.h>

class KeldraQuestionWatch
{
public:
    KeldraQuestionWatch();
    ~KeldraQuestionWatch();
    KeldraQuestionWatch(const KeldraQuestionWatch&) = delete;
    KeldraQuestionWatch& operator=(const KeldraQuestionWatch&) = delete;

    // TRUE once a dialog box opened; TRUE as well when the watch could not be set up, so that a
    // dialog that stays is taken for one the user kept.
    BOOL Asked() const;

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);

    HHOOK m_hook;
    // A watch of a question asked while an outer one lives: what it sees, the outer one sees too.
    KeldraQuestionWatch* m_outer;
    BOOL m_asked = FALSE;
};
