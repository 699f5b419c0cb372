/*
 * Finds texts for result codes and builds the file filters for media dialogs. Error texts come
 * from a chain of sources, each asked only when the one before has nothing. Filters sit in a table
 * by id, which the list and the joined dialog string both read through GetMediaFileFilter.
 */
#include "VxErrorTexts.h"

namespace {
const CVxStringDepository& DefaultTexts()
{
    static const CVxStringDepository table{{0, "Unknown error occurred."}};
    return table;
}

const CVxStringDepository& MediaFileFilters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const CVxStringDepository table{
        {0, "All Supported Media Files|*.avi;*.qt;*.mov;*.mpg;*.mpeg;*.m1v;*.wav;*.mpa;*.mp2;*.mp3;*.au;*.aif;*.aiff;"
            "*.snd;*.asf;*.wma;*.wmv;*.mid;*.midi;*.rmi;*.ogg;*.dic;*.ifo;*.dat"},
        {1, "AVI Files (*.avi)|*.avi"},
        {2, "QT Files (*.qt)|*.qt"},
        {3, "MOV Files (*.mov)|*.mov"},
        {4, "MPEG Files (*.mpg;*.mpeg)|*.mpg;*.mpeg"},
        {5, "M1V Files (*.m1v)|*.m1v"},
        {6, "WAV Files (*.wav)|*.wav"},
        {7, "MPA Files (*.mpa)|*.mpa"},
        {8, "MP2 Files (*.mp2)|*.mp2"},
        {9, "MP3 Files (*.mp3)|*.mp3"},
        {10, "AU Files (*.au)|*.au"},
        {11, "AIF Files (*.aif;*.aiff)|*.aif;*.aiff"},
        {12, "SND Files (*.snd)|*.snd"},
        {13, "ASF Files (*.asf)|*.asf"},
        {14, "WMA Files (*.wma)|*.wma"},
        {15, "WMV Files (*.wmv)|*.wmv"},
        {16, "MIDI Files (*.mid;*.midi;*.rmi)|*.mid;*.midi;*.rmi"},
        {17, "OGG Files (*.ogg)|*.ogg"},
        {18, "DIC Files (*.dic)|*.dic"},
        {19, "DVD Video/VR IFO File (*.ifo)|*.ifo"},
        {20, "VCD File (*.dat)|*.dat"},
    };
    return table;
}

// Must match the table, whose ids run from 0 without gaps; a larger count would make
// GetMediaFileFilters throw.
const int kMediaFileFilterCount = 21;
} // namespace

CString GetHResultText(HRESULT hr)
{
    CString text;
    if (GetDirectShowTextTable().Lookup(static_cast<int>(hr), text))
        return text;
    text = GetSystemMessageText(hr);
    if (text.IsEmpty())
        return DefaultTexts().GetString(0);
    text.Trim();
    return text;
}

CString GetMediaFileFilter(int id)
{
    return MediaFileFilters().GetString(id);
}

void GetMediaFileFilters(CStringList& list)
{
    // Asks by id because iterating the table would give bucket order, where ids 0 to 15 share a
    // bucket and 15 would come first.
    for (int id = 0; id < kMediaFileFilterCount; ++id)
        list.AddTail(GetMediaFileFilter(id));
}

CString GetMediaOpenFileFilter()
{
    CStringList filters;
    GetMediaFileFilters(filters);
    CString joined;
    for (POSITION pos = filters.GetHeadPosition(); pos != nullptr;)
    {
        joined += filters.GetNext(pos);
        joined += "|";
    }
    // Each filter already ends with "|", so this one makes the closing "||" that marks the end of
    // the dialog's filter string.
    if (!joined.IsEmpty())
        joined += "|";
    return joined;
}
