// The map from the framework's help contexts of dialogs and commands to the topic numbers of the
// program's HTML help file. Filled once, when the global map is first used.
#pragma once

#include <windows.h>

#include "CMap.h"

class CKeldraHelpTopicMap
{
public:
    // The topic of everything the map does not know.
    static const DWORD kDefaultTopic = 5679;

    CKeldraHelpTopicMap();
    CKeldraHelpTopicMap(const CKeldraHelpTopicMap&) = delete;
    CKeldraHelpTopicMap& operator=(const CKeldraHelpTopicMap&) = delete;

    // The program's one map.
    static const CKeldraHelpTopicMap& Get();

    // The topic for a help context. HTML Help's commands 1 and 2 (contents and index) carry no
    // context, so their data comes back unchanged.
    DWORD_PTR GetTopic(DWORD_PTR context, UINT command) const;

private:
    void Add(DWORD topic, DWORD id);
    void AddRange(DWORD topic, DWORD first, DWORD last);
    static DWORD DecodeId(DWORD_PTR context);

    CMap<DWORD, DWORD, DWORD, DWORD> m_topics;
};
