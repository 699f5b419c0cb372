/*
 * Shows a file's properties on three pages, filled once when the sheet's window is initialised.
 * The dialog message leads to ReadMediaInfo, which opens the file in a media information object,
 * picks one audio and one video stream, and has the stream readers write formatted text into the
 * page members; the facts from the file system come last. The pages are members of the sheet and
 * live as long as it does. A single value that cannot be read keeps the page's starting text,
 * while a failure to open the file or select a stream goes to VxCheck.
 */
#include "CMMFileInfoPropertySheet.h"

#include <windows.h>
#include <oleauto.h>

#include "CVxFileUtility.h"
#include "CWaitCursor.h"
#include "RefPtr.h"
#include "FileInfoTexts.h"
#include "CVxBstr.h"
#include "VxHResult.h"
#include "VexoraCapture.h"
#include "VxFormatting.h"

namespace {

const char kAudioMajorType[] = "{73647561-0000-0010-8000-00AA00389B71}";
const char kVideoMajorType[] = "{73646976-0000-0010-8000-00AA00389B71}";

// A value the object cannot give leaves its field as it was.
template <class T>
void ReadValue(IVexoraMediaInfo* info, HRESULT (STDMETHODCALLTYPE IVexoraMediaInfo::*getter)(T*), CString& field,
               CString (*format)(T))
{
    // T comes from both the getter and the formatter, so the two must agree on the value's type.
    // The formatter runs only after a successful read.
    T value = T();
    if (SUCCEEDED((info->*getter)(&value)))
        field = format(value);
}

void ReadFormatName(IVexoraMediaInfo* info, CString& field)
{
    CVxBstr name;
    if (SUCCEEDED(info->get_CompressionName(name.Receive())))
        field = name.ToString();
}

} // namespace

BEGIN_MESSAGE_MAP(CMMFileInfoPropertySheet, CPropertySheet)
    ON_MESSAGE(WM_INITDIALOG, OnSheetInitDialog)
END_MESSAGE_MAP()

CMMFileInfoPropertySheet::CMMFileInfoPropertySheet(const CString& file, CWnd* parent)
    : CPropertySheet("File Information", parent), m_file(file)
{
    // These flags leave out the Apply button and ask for a Help button. The pages then appear as
    // tabs in the order they are added.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    AddPage(&m_general);
    AddPage(&m_video);
    AddPage(&m_audio);
}

LRESULT CMMFileInfoPropertySheet::OnSheetInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The file is read before the message is passed on, so that pages set up from then on find
    // their members filled. The wait cursor covers the reading, which may look at many streams.
    CWaitCursor wait;
    ReadMediaInfo();
    return HandleInitDialog(wParam, lParam);
}

BOOL CMMFileInfoPropertySheet::OnInitDialog()
{
    // The base class goes first, then the buttons are changed. The sheet only displays values, so
    // OK is hidden and Cancel serves as the closing button.
    CPropertySheet::OnInitDialog();
    ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_HIDE);
    ::SetWindowTextA(::GetDlgItem(m_hWnd, IDCANCEL), "Close");
    return TRUE;
}

void CMMFileInfoPropertySheet::ReadMediaInfo()
{
    RefPtr<IVexoraMediaInfo> info;
    VxCheck(::CoCreateInstance(CLSID_VexoraMediaInfo, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraMediaInfo,
                               reinterpret_cast<void**>(info.Receive())));
    CVxBstr path(m_file);
    // The source has to be set before the object can be asked about its streams.
    VxCheck(info->put_SourceFile(path.Get()));
    long count = 0;
    VxCheck(info->get_StreamCount(&count));
    // Of several streams of one kind the last one's values stand, so only that one is read: a
    // file of thousands of streams costs a look at each stream's type, not its values (naming a
    // sound format asks the platform's codecs each time).
    long lastAudio = -1;
    // -1 means no stream of that kind. For streams video, audio, audio the loop ends with
    // lastVideo 0 and lastAudio 2, so the values of stream 1 are never read.
    long lastVideo = -1;
    for (long i = 0; i < count; ++i)
    {
        VxCheck(info->put_SelectedStream(i));
        CVxBstr type;
        // A stream that cannot name its type is passed over, and the search goes on with the next.
        if (FAILED(info->get_MajorType(type.Receive())))
            continue;
        const CString major = type.ToString();
        if (major.CompareNoCase(kAudioMajorType) == 0)
            lastAudio = i;
        else if (major.CompareNoCase(kVideoMajorType) == 0)
            lastVideo = i;
    }
    if (lastAudio >= 0)
    {
        // The getters answer for the selected stream, and the loop left the last one selected, so
        // the wanted stream is chosen again before reading.
        VxCheck(info->put_SelectedStream(lastAudio));
        ReadAudioStream(info.Get());
    }
    if (lastVideo >= 0)
    {
        VxCheck(info->put_SelectedStream(lastVideo));
        ReadVideoStream(info.Get());
    }
    // The closing call's answer changes nothing the sheet shows.
    info->Close();
    // Reached only when no check above has thrown; otherwise the General page keeps its starting
    // texts as well.
    ReadFileFacts();
}

void CMMFileInfoPropertySheet::ReadVideoStream(IVexoraMediaInfo* info)
{
    // Each line pairs a getter with the formatter that adds the unit or layout; a failed one does
    // not stop those after it.
    ReadFormatName(info, m_video.m_compression);
    ReadValue(info, &IVexoraMediaInfo::get_FrameWidth, m_video.m_frameWidth, &FormatPixels);
    ReadValue(info, &IVexoraMediaInfo::get_FrameHeight, m_video.m_frameHeight, &FormatPixels);
    ReadValue(info, &IVexoraMediaInfo::get_PlayLength, m_video.m_playLength, &FormatSeconds);
    ReadValue(info, &IVexoraMediaInfo::get_FrameCount, m_video.m_frameCount, &FormatFrameCount);
    ReadValue(info, &IVexoraMediaInfo::get_FrameRate, m_video.m_frameRate, &FormatFrameRate);
    ReadValue(info, &IVexoraMediaInfo::get_VideoDataRate, m_video.m_dataRate, &FormatVideoDataRate);
    ReadValue(info, &IVexoraMediaInfo::get_BitsPerSample, m_video.m_sampleSize, &FormatBits);
}

void CMMFileInfoPropertySheet::ReadAudioStream(IVexoraMediaInfo* info)
{
    ReadFormatName(info, m_audio.m_format);
    ReadValue(info, &IVexoraMediaInfo::get_AudioDataRate, m_audio.m_dataRate, &FormatAudioDataRate);
    ReadValue(info, &IVexoraMediaInfo::get_SampleRate, m_audio.m_sampleRate, &FormatSampleRate);
    ReadValue(info, &IVexoraMediaInfo::get_BitsPerSample, m_audio.m_sampleSize, &FormatBits);
    ReadValue(info, &IVexoraMediaInfo::get_Channels, m_audio.m_channels, &FormatChannels);
}

void CMMFileInfoPropertySheet::ReadFileFacts()
{
    const CVxFileUtility files;
    m_general.m_fileName = files.GetFileName(m_file);
    CString folder = files.GetPath(m_file);
    // GetPath's result may end in a separator, which is taken off for display.
    files.SetTrailingSlash(folder, FALSE);
    m_general.m_location = folder;
    ULONGLONG size = 0;
    if (files.GetFileSize(m_file, size))
        m_general.m_size = FormatByteSize(static_cast<std::int64_t>(size));
    // One variable serves all three times; it is formatted only after the call that fills it
    // succeeds, so an earlier time is not shown under another heading.
    CTime time;
    if (files.GetFileModifyTime(m_file, time))
        m_general.m_modified = FormatLongDateTime(time);
    if (files.GetFileCreateTime(m_file, time))
        m_general.m_created = FormatLongDateTime(time);
    // The access time is shown as a date alone, unlike the other two.
    if (files.GetFileAccessTime(m_file, time))
        m_general.m_accessed = FormatLongDate(time);
}
