// The surface the user draws on while a recording runs: a full-screen, topmost, transparent popup
// that paints the strokes drawn with the left mouse button over whatever the screen shows, and
// closes on any key, a right click or the loss of the focus. One pad at a time; it tells its
// observers when it opens and closes, keeps its owner disabled while it is open, and deletes
// itself once its window has gone.
#pragma once

#include <windows.h>

#include <vector>

#include "CArray.h"
#include "CNoRefCountImpl.h"
#include "CWnd.h"
#include "ISubjectImpl.h"

extern unsigned int DrawingPadOpenedMessageId;
extern unsigned int DrawingPadClosedMessageId;

class CKeldraDrawingPadWnd : public CWnd,
                             public stingray::foundation::CNoRefCountImpl<stingray::foundation::ISubjectImpl>
{
public:
    // Becomes the current pad.
    explicit CKeldraDrawingPadWnd(CWnd* owner);
    ~CKeldraDrawingPadWnd() override;

    // Creates the window over the primary screen with a copy of the cursor, then disables the
    // owner (when it exists and is enabled). FALSE, with the owner left as it was, when the
    // window cannot be created.
    BOOL Create(HICON cursor, int penWidth, COLORREF penColor);

    // How an opener puts a pad up: the cursor at the chosen index of the list (the first one when
    // the index lies outside it), the observer told of opening and closing. Null, with nothing
    // left behind, when the window cannot be created.
    static CKeldraDrawingPadWnd* Open(CWnd* owner, const CArray<UINT>& cursorIds, int cursorIndex, int penWidth,
                                      COLORREF penColor, stingray::foundation::IObserver* observer);
    // The resource id the pad shows for that choice; 0 for an empty list.
    static UINT PickCursorId(const CArray<UINT>& cursorIds, int cursorIndex);

    // The pad that exists now, or null.
    static CKeldraDrawingPadWnd* GetInstance();

    // Whether the drawing hot key, with these hot-key control modifiers (HOTKEYF_*), fired while the
    // modifier whose press closed the last pad is still down from that same press. A user presses a
    // chord one key after another: its first key closes the pad, as any key does, before its last
    // key fires the hot key, and that hot key is the close the user asked for, not a new pad. Each
    // closing press answers once; a new pad forgets it.
    static BOOL TakeClosingChord(UINT hotkeyModifiers);

    // The strokes drawn so far, in window coordinates.
    const std::vector<std::vector<POINT>>& GetStrokes() const { return m_strokes; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void Broadcast(unsigned int typeId);
    void Paint();

    HICON m_cursor = nullptr;
    int m_penWidth = 0;
    COLORREF m_penColor = 0;
    std::vector<std::vector<POINT>> m_strokes;
    BOOL m_ownerDisabled = FALSE;
    CWnd* m_owner;
};
