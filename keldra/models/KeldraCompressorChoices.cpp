/*
 * Reorders a compressor list in place and tells whether a codec may be chosen. Ordering only swaps
 * pairs of entries, so none is added or lost, and an entry that makes way lands wherever the other
 * came from. A first pass brings forward the entries with the maker's word; for video a second
 * pass puts the preferred codecs in front by exact text. The hidden tables play no part in the
 * ordering and are read only by the allowed checks.
 */
#include "KeldraCompressorChoices.h"

#include "CVxStringDepository.h"

namespace {

// The word our codecs' names share.
const CVxStringDepository& MakerWord()
{
    static const CVxStringDepository texts{{0, "Kova"}};
    return texts;
}

// Our video codecs as the toolkit lists them, most wanted first. The ids we have no codec for
// hold names no list shows: an empty text would match an entry without a name.
const int kPreferredVideoCount = 6;
const CVxStringDepository& PreferredVideoCompressors()
{
    static const CVxStringDepository texts{{0, "Kova Screen Capture Encoder"}, {1, "Kova Screen Capture Codec (VFW)"},
                                           {2, "Kova (no codec 2)"},           {3, "Kova (no codec 3)"},
                                           {4, "Kova (no codec 4)"},           {5, "Kova (no codec 5)"}};
    return texts;
}

const CVxStringDepository& HiddenVideoCompressors()
{
    static const CVxStringDepository texts{{0, "Microsoft H.263 Video Codec"}, {1, "Microsoft H.261 Video Codec"},
                                           {2, "WMVideo Encoder DMO"},         {3, "WMVideo8 Encoder DMO"},
                                           {4, "MSScreen encoder DMO"},        {5, "VDOnet VDOWave"},
                                           {6, "Intel 4 :2:0 Video V2.5"},     {7, "MSScreen 9 encoder DMO"},
                                           {8, "Intel 4:2:0 Video V2.50"},     {9, "WMVideo9 Encoder DMO"}};
    return texts;
}

const CVxStringDepository& HiddenAudioCompressors()
{
    static const CVxStringDepository texts{{0, "IAC2"},
                                           {1, "Lernout & Hauspie SBC 8kbit/s"},
                                           {2, "Lernout & Hauspie SBC 12kbit/s"},
                                           {3, "Lernout & Hauspie SBC 16kbit/s"},
                                           {4, "Windows Media Audio V1"},
                                           {5, "WMAudio Encoder DMO"},
                                           {6, "ACELP.net"},
                                           {7, "WM Speech Encoder DMO"},
                                           {8, "Microsoft G.723.1"}};
    return texts;
}

// Value and text move together, because a text must keep naming its own value. The first entry's
// pair is copied before it is overwritten; equal indices leave the entry as it was.
void SwapChoices(IVxEnumeration<CString>& choices, int first, int second)
{
    const CString value = choices.GetValue(first);
    const CString text = choices.GetText(first);
    choices.SetValue(first, choices.GetValue(second));
    choices.SetText(first, choices.GetText(second));
    choices.SetValue(second, value);
    choices.SetText(second, text);
}

// Moves the entries from `first` on whose text holds our maker's word, in turn, to indices 1, 2, ...
void MoveMakerEntriesForward(IVxEnumeration<CString>& choices, int first)
{
    const CString word = MakerWord().GetString(0);
    int next = 1;
    for (int i = first; i < choices.GetCount(); ++i)
    {
        if (choices.GetText(i).Find(word) >= 0)
        {
            // next never passes i, so a swap does not disturb the entries already placed. With
            // first = 2, the list none, A, B, Kova X swaps 1 and 3 and becomes none, Kova X, B, A.
            SwapChoices(choices, next, i);
            ++next;
        }
    }
}

// Returns the first entry whose whole text is equal, so of two entries with the same text only the
// earlier one gets moved.
int FindChoiceText(const IVxEnumeration<CString>& choices, const CString& text)
{
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        if (choices.GetText(i) == text)
        {
            return i;
        }
    }
    return -1;
}

void PreferOwnVideoCompressors(IVxEnumeration<CString>& choices)
{
    int next = 1;
    for (int id = 0; id < kPreferredVideoCount; ++id)
    {
        const int found = FindChoiceText(choices, PreferredVideoCompressors().GetString(id));
        if (found >= 0)
        {
            SwapChoices(choices, found, next);
            // Advances on a match only, so an absent codec leaves no gap: if id 1 is listed and id
            // 0 is not, id 1 takes index 1.
            ++next;
        }
    }
}

} // namespace

void KeldraOrderVideoCompressors(IVxEnumeration<CString>& choices)
{
    // This pass has to come first: starting at 2, it swaps index 1 away for the first maker entry
    // it finds, which would displace the most preferred codec.
    MoveMakerEntriesForward(choices, 2);
    PreferOwnVideoCompressors(choices);
}

void KeldraOrderAudioCompressors(IVxEnumeration<CString>& choices)
{
    MoveMakerEntriesForward(choices, 2);
}

void KeldraOrderJoinVideoCompressors(IVxEnumeration<CString>& choices)
{
    // Starting at 1, a maker entry already in front is swapped with itself and stays.
    MoveMakerEntriesForward(choices, 1);
    PreferOwnVideoCompressors(choices);
}

void KeldraOrderJoinAudioCompressors(IVxEnumeration<CString>& choices)
{
    MoveMakerEntriesForward(choices, 1);
}

BOOL KeldraIsVideoCompressorAllowed(const CString& name)
{
    // The table's ids start at 0, so a negative result means that the name is not in it.
    return HiddenVideoCompressors().FindId(name, -1) < 0;
}

BOOL KeldraIsAudioCompressorAllowed(const CString& name)
{
    return HiddenAudioCompressors().FindId(name, -1) < 0;
}
