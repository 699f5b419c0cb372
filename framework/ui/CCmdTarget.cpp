/*
 * Finds the handler for a message in a chain of static tables and runs it for commands and command
 * updates. OnCmdMsg looks up the object's own map first and then its bases, so a derived class's
 * entry wins.
 */
#include "CCmdTarget.h"

#include "CCmdUI.h"
#include "CWinApp.h"

namespace kfw {

const MsgMapEntry* FindMessageEntry(const MsgMap* map, UINT message, UINT code, UINT id)
{
    const bool commandLike = message == WM_COMMAND || message == WM_NOTIFY;
    const bool reflected = message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY;
    for (; map; map = map->base ? map->base() : nullptr)
    {
        // Each table ends with an entry whose invoke is null.
        for (const MsgMapEntry* entry = map->entries; entry->invoke; ++entry)
        {
            UINT entryMessage = entry->message;
            if (entry->registered)
            {
                // Read through the pointer at each lookup, as the number is known only at run
                // time.
                entryMessage = *entry->registered;
                if (entryMessage == 0)
                    continue; // not registered yet
            }
            if (entryMessage != message)
                continue;
            // Reflected notifications match by code alone; the id range is not looked at.
            if (reflected && entry->code != code)
                continue;
            if (commandLike && (entry->code != code || id < entry->firstId || id > entry->lastId))
                continue;
            return entry;
        }
    }
    return nullptr;
}

} // namespace kfw

const kfw::MsgMap* CCmdTarget::GetThisMessageMap()
{
    static const kfw::MsgMapEntry entries[] = {{0, nullptr, 0, 0, 0, nullptr}};
    static const kfw::MsgMap map = {nullptr, entries};
    return &map;
}

const kfw::MsgMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, CMDHANDLERINFO* pHandlerInfo)
{
    const kfw::MsgMapEntry* entry = kfw::FindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!entry)
        return FALSE;
    // A query stops here, with the target filled in and no handler run.
    if (pHandlerInfo)
    {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    kfw::MsgCall call = {WM_COMMAND, 0, 0, nID, pExtra, nullptr, nullptr};
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI)
    {
        CCmdUI* cmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared before each handler, so that only this handler's ContinueRouting makes the
        // result FALSE and lets the caller try another target.
        cmdUI->m_bContinueRouting = FALSE;
        entry->invoke(this, call);
        return !cmdUI->m_bContinueRouting;
    }
    entry->invoke(this, call);
    return TRUE;
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}
