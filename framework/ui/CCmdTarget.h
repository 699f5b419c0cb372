// Base of every object that handles commands: windows, dialogs and the application object.
#pragma once

#include "MessageMap.h"

#include "CObject.h"

class CCmdTarget : public CObject
{
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler of a command (CN_COMMAND or a control's code) or of a command update
    // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) from this object's message map. With
    // pHandlerInfo only tells whether a handler exists. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor of the application while the count is above 0.
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    static const kfw::MsgMap* GetThisMessageMap();
    virtual const kfw::MsgMap* GetMessageMap() const;
};
