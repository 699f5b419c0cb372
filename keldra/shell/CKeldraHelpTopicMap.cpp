/*
 * Translates a help context into a help topic number in two steps: the context's range is stripped
 * to give a plain id, and the id is looked up in a hash map. The map is filled from a table of
 * single ids and two id ranges when the shared instance is first requested, and it is read through
 * a const reference after that. An id of 0 stands for "no id" throughout, and whatever has no
 * entry ends at the default topic.
 */
#include "CKeldraHelpTopicMap.h"

#include <initializer_list>

namespace {

// A prime well above the number of ids entered, which keeps the hash chains short. The size has to
// be set while the map is still empty.
const UINT kHashSize = 257;
// HTML Help's table-of-contents and index commands.
const UINT kDisplayToc = 1;
const UINT kDisplayIndex = 2;
// The framework's context bases: command help, resource (dialog and control) help, and the
// frame's own pane range, of which only the worklist list view's context is used.
const DWORD kCommandBase = 0x10000;
const DWORD kResourceBase = 0x20000;
const DWORD kPaneBase = 0x50000;
// The length of each range, not an address: a base covers the offsets 0 to 0xFFFF.
const DWORD kRangeEnd = 0x10000;
const DWORD kWorklistPaneContext = 0x5E8F9;
// Equals 59641 in decimal, which the table lists under topic 5680.
const DWORD kWorklistPaneId = 0xE8F9;
const DWORD kSystemCommandFirst = 0xEF00;
const DWORD kSystemCommandLast = 0xEFFF;

struct TopicIds
{
    DWORD topic;
    std::initializer_list<DWORD> ids;
};

// Command and dialog ids share this one table, since decoding removes the base that told them
// apart. An id entered twice keeps the topic added last, and the ranges are added after the table.
const TopicIds kTopics[] = {
    {5505, {2200}},
    {5518, {2400}},
    {5525, {2300}},
    {5529, {200}},
    {5534, {102}},
    {5552, {1021}},
    {5556, {2100}},
    {5565, {2101}},
    {5574, {9900}},
    {5587, {1300}},
    {5598, {3400}},
    {5606, {800, 801, 802}},
    {5628, {1023}},
    {5637, {9600}},
    {5641, {3000}},
    {5654, {139}},
    {5659, {1322, 203}},
    {5677, {202}},
    {5679, {128, 130}},
    {5680, {33104, 33103, 33102, 33108, 33111, 40008, 59641}},
    {5681, {228}},
    {5685, {32930, 32931, 32949, 32950, 32955, 32954, 32888, 32869, 32855, 32903, 32944, 57665}},
    {5686, {32924, 32925}},
    {5687, {32899}},
    {5688, {32901, 32902}},
    {5689, {32818}},
    {5690, {32813, 32815, 32816, 32817}},
    {5691, {32858}},
    {5693, {32926, 32927, 32928}},
    {5694, {32828, 32831, 32829, 32830, 32886, 32935}},
    {5695, {32821, 32873, 32874, 32823, 32940, 32934}},
    {5696, {32918, 32919, 32942}},
    {5697, {57667, 57669, 32836, 32835, 32834}},
    {5704, {1600, 1700, 1800, 1900}},
    {5705, {59646, 59644, 59643, 59642}},
};

// The recent-file commands and the zoom commands come as ranges.
const DWORD kRecentFileTopic = 5685;
const DWORD kRecentFileFirst = 57616;
const DWORD kRecentFileLast = 57631;
const DWORD kZoomTopic = 5692;
const DWORD kZoomFirst = 32859;
const DWORD kZoomLast = 32864;

} // namespace

CKeldraHelpTopicMap::CKeldraHelpTopicMap() : m_topics(10)
{
    m_topics.InitHashTable(kHashSize);
    for (const TopicIds& entry : kTopics)
    {
        for (DWORD id : entry.ids)
            Add(entry.topic, id);
    }
    AddRange(kRecentFileTopic, kRecentFileFirst, kRecentFileLast);
    AddRange(kZoomTopic, kZoomFirst, kZoomLast);
}

const CKeldraHelpTopicMap& CKeldraHelpTopicMap::Get()
{
    // Built on the first call; the language makes this initialization run once even when threads
    // race for it.
    static const CKeldraHelpTopicMap map;
    return map;
}

void CKeldraHelpTopicMap::Add(DWORD topic, DWORD id)
{
    m_topics[id] = topic;
}

void CKeldraHelpTopicMap::AddRange(DWORD topic, DWORD first, DWORD last)
{
    // Both ends belong to the range: 57616 to 57631 gives 16 entries.
    for (DWORD id = first; id <= last; ++id)
        Add(topic, id);
}

// Context 0x1E110 lies in the command range and gives 0xE110, which is 57616, the first
// recent-file command, and so topic 5685. Dialog context 0x20898 gives 2200 and topic 5505.
DWORD CKeldraHelpTopicMap::DecodeId(DWORD_PTR context)
{
    if (context >= kCommandBase && context < kCommandBase + kRangeEnd)
    {
        DWORD id = static_cast<DWORD>(context - kCommandBase);
        // System menu commands are reported as 0 and so lead to the default topic.
        return id >= kSystemCommandFirst && id <= kSystemCommandLast ? 0 : id;
    }
    if (context >= kResourceBase && context < kResourceBase + kRangeEnd)
        return static_cast<DWORD>(context - kResourceBase);
    if (context >= kPaneBase && context < kPaneBase + kRangeEnd)
        return context == kWorklistPaneContext ? kWorklistPaneId : 0;
    return 0;
}

DWORD_PTR CKeldraHelpTopicMap::GetTopic(DWORD_PTR context, UINT command) const
{
    if (command == kDisplayToc || command == kDisplayIndex)
        return context;
    DWORD id = DecodeId(context);
    DWORD topic = 0;
    // Lookup leaves topic untouched when it finds nothing, so its return value decides, not the
    // number.
    if (id != 0 && m_topics.Lookup(id, topic))
        return topic;
    return kDefaultTopic;
}
