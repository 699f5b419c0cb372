/*
 * Keeps the settings of the recorded file and its streams, and takes a recording from the user's
 * request to the running capture control. Target format, compressors, master stream and interleave
 * live in the control and are read from it on demand; capture mode, frame delay and two switches
 * are fields here. Modes, formats and choice lists depend on which devices the owner has, so the
 * owner is asked each time. StartCapture joins the parts in a fixed order: folder, existing file,
 * source bounds, target file, preparation, start. The coordinators passed in answer the questions
 * that arise on the way.
 */
#include "CKeldraSourceStreamModel.h"

#include "CArchive.h"
#include "CVxBstr.h"
#include "CKeldraRenamingTemplateModel.h"
#include "CKeldraSourceModel.h"
#include "CKeldraTargetFormats.h"
#include "CVxFileUtility.h"
#include "CVxStringDepository.h"
#include "IKeldraInterleaveOptionsCoordinator.h"
#include "IKeldraOverwriteOptionsCoordinator.h"
#include "IKeldraRoundSourceBoundsOptionsCoordinator.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraCaptureRules.h"
#include "VxHResult.h"
#include "KeldraListHelpers.h"
#include "VexoraValues.h"

// These are full device names, not the friendly names shown to the user, and they go through the
// same setters as a name picked from the choice lists. The doubled backslash stands for a single
// one in the name.
const char CKeldraSourceStreamModel::DefaultVideoCompressor[] =
    "@device:sw:{33D9A760-90C8-11D0-BD43-00A0C911CE86}\\{E2B7DC23-38C5-11D5-91F6-00104BDB8FF9}";
const char CKeldraSourceStreamModel::DefaultAudioCompressor[] =
    "@device:cm:{33D9A761-90C8-11D0-BD43-00A0C911CE86}\\17IMA ADPCM";

namespace {
// The keys of the texts below. A new key needs a number of its own and an entry in StreamTexts.
enum StreamText
{
    NoAudioCompressorText = 0,
    NoVideoCompressorText = 1,
    DefaultTargetText = 2,
    MasterNoneText = 3,
    MasterVideoText = 4,
    MasterAudioText = 5,
    FolderText = 6,
    AccessDeniedText = 7,
    CannotStartText = 8,
    CannotRenameText = 9,
    NameTooLongText = 10,
    CodecHintText = 11
};

const CVxStringDepository& StreamTexts()
{
    static const CVxStringDepository texts{
        {NoAudioCompressorText, "<None>"},
        {NoVideoCompressorText, "<None>"},
        {DefaultTargetText, "Capture.avi"},
        {MasterNoneText, "None"},
        {MasterVideoText, "Video"},
        {MasterAudioText, "Audio"},
        {FolderText, "Can't Create Path Name Specified."},
        {AccessDeniedText, "Access is Denied."},
        {CannotStartText, "Can't start capturing using the current settings.\nThis could be because of unstable "
                          "compressors, or problem in target file or file system."},
        {CannotRenameText, "Couldn't rename file, please change your rename options, or rename the file(s) on your "
                           "file system to remove the naming conflict."},
        {NameTooLongText, "The file name or extension is too long.\nPlease modify the resulting file name or the "
                          "renaming options to get smaller file name."},
        // 0x85 is the ellipsis of the Windows-1252 code page the texts are shown in.
        {CodecHintText,
         "\nAlso this could be because we are unable to use the selected video codec. Some video codecs require the "
         "video width and height to be a multiple of 2, some multiple of 4, and some multiple of 8. Also some codecs "
         "require some fixed sizes (320X240, 640x480"
         "\x85"
         "etc). Using such a codec to capture a portion of the screen that does not match their requirements causes "
         "the capturing operation to fail.\nTry using another codec that supports all the video sizes (e.g.: Kova "
         "Screen Capture Encoder)."}};
    return texts;
}

const CVxStringDepository& CaptureModeTexts()
{
    static const CVxStringDepository texts{{0, "Continuous"}, {1, "Time Delay"}, {2, "Manual"}};
    return texts;
}

// In seconds. It applies once ResetToDefaults has run; the constructor starts with 0.0.
const double kDefaultFrameDelay = 2.0;
// Paths of this length or longer cannot be written.
const int kMaxPath = 260;

// The format that comes back means something only when found is true, so callers test found before
// they ask the format anything.
CKeldraTargetFormat LookupFormat(int number, BOOL& found)
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    CKeldraTargetFormat format;
    found = formats->Lookup(format, number);
    return format;
}

// An extension that belongs to no known format, which FindByExtension reports as a negative
// number, counts as AVI. CheckExistingTarget relies on this for its AVI flag.
int FormatOfExtension(const CString& extension)
{
    RefPtr<CKeldraTargetFormats> formats;
    CKeldraTargetFormats::GetInstance(formats);
    const int number = formats->FindByExtension(extension);
    return number < 0 ? CKeldraTargetFormats::AviFormat : number;
}

// The file name without its extension.
CString BaseName(const CVxFileUtility& files, const CString& path)
{
    CString name = files.GetFileName(path);
    const CString extension = files.GetExtension(path);
    if (!extension.IsEmpty())
    {
        // The extension comes without its dot, hence the extra 1: "Capture.avi" has 11 characters,
        // and 11 - 3 - 1 leaves the 7 of "Capture".
        name = name.Left(name.GetLength() - extension.GetLength() - 1);
    }
    return name;
}
} // namespace

// Only the fields are set; the capture control is not touched. The owner is kept as a plain
// pointer, so it must outlive the use of this model.
CKeldraSourceStreamModel::CKeldraSourceStreamModel(CKeldraSourceModel* pOwner)
    : m_pOwner(pOwner), m_captureMode(KeldraContinuousMode), m_frameDelay(0.0), m_showFormatProperties(FALSE),
      m_roundVideoSize(TRUE)
{
}

CKeldraSourceStreamModel::~CKeldraSourceStreamModel() = default;

// The fields are written directly, without their setters, so no broadcast is sent for them.
// Listeners hear something only if EnsureUsableTargetFormat has to change the format.
void CKeldraSourceStreamModel::ResetToDefaults()
{
    m_frameDelay = kDefaultFrameDelay;
    m_captureMode = KeldraContinuousMode;
    m_showFormatProperties = FALSE;
    EnsureUsableTargetFormat();
    SetInterleave(0);
}

// Without a video device the mode reads as continuous whatever the field holds; the field keeps
// its value and counts again once a device is there. Serialize stores this reported mode, not the
// field.
int CKeldraSourceStreamModel::GetCaptureMode() const
{
    return m_pOwner->HasVideoDevice() ? m_captureMode : static_cast<int>(KeldraContinuousMode);
}

void CKeldraSourceStreamModel::SetCaptureMode(int mode)
{
    m_captureMode = mode;
    m_pOwner->NotifyCaptureModeChanged();
}

// Turns the user's capture mode into the mode the owner is started with, which also depends on
// whether audio is available. StartCapture uses the result for the check, the preparation and the
// start.
int CKeldraSourceStreamModel::GetStartMode(int captureMode) const
{
    return KeldraStartMode(captureMode, m_pOwner->IsAudioAvailable());
}

// The delay is only kept here; the owner receives it in StartCapture, just before the capture is
// prepared.
void CKeldraSourceStreamModel::SetFrameDelay(double seconds)
{
    m_frameDelay = seconds;
    m_pOwner->NotifySourceSettingsChanged();
}

void CKeldraSourceStreamModel::SetRoundVideoSize(BOOL round)
{
    m_roundVideoSize = round;
    m_pOwner->NotifySourceSettingsChanged();
}

int CKeldraSourceStreamModel::GetTargetFormat() const
{
    long format = -1;
    VxCheck(m_pOwner->GetCaptureControl()->get_TargetFormat(&format));
    return format;
}

// Setting the format that is already in use does nothing and sends no broadcast. Otherwise the
// result is held back until the broadcast is out, so that listeners read the control again even
// when the put failed; only then does the failure go to the caller.
void CKeldraSourceStreamModel::SetTargetFormat(int number)
{
    if (number == GetTargetFormat())
    {
        return;
    }
    const HRESULT hr = m_pOwner->GetCaptureControl()->put_TargetFormat(number);
    m_pOwner->NotifyTargetFormatChanged();
    VxCheck(hr);
}

int CKeldraSourceStreamModel::GetDefaultTargetFormat() const
{
    return KeldraDefaultTargetFormat(m_pOwner->HasVideoDevice(), m_pOwner->IsAudioAvailable());
}

BOOL CKeldraSourceStreamModel::IsTargetFormatUsable(int number) const
{
    return KeldraIsTargetFormatUsable(number, m_pOwner->HasVideoDevice(), m_pOwner->IsAudioAvailable());
}

// Changes nothing while the format in use suits the present devices, so a choice of the user
// survives. Only an unusable format is replaced, by the default for those devices.
void CKeldraSourceStreamModel::EnsureUsableTargetFormat()
{
    if (!IsTargetFormatUsable(GetTargetFormat()))
    {
        SetTargetFormat(GetDefaultTargetFormat());
    }
}

// The numbers are those offered by FillMasterStreamChoices: -1 for none, 0 for video and 1 for
// audio.
int CKeldraSourceStreamModel::GetMasterStream() const
{
    long stream = -1;
    VxCheck(m_pOwner->GetCaptureControl()->get_MasterStream(&stream));
    return stream;
}

void CKeldraSourceStreamModel::SetMasterStream(int stream)
{
    const HRESULT hr = m_pOwner->GetCaptureControl()->put_MasterStream(stream);
    m_pOwner->NotifySourceSettingsChanged();
    VxCheck(hr);
}

int CKeldraSourceStreamModel::GetInterleave() const
{
    long mode = 0;
    VxCheck(m_pOwner->GetCaptureControl()->get_Interleave(&mode));
    return mode;
}

// Sends no broadcast, unlike the setters of the format, the master stream and the compressors.
void CKeldraSourceStreamModel::SetInterleave(int mode)
{
    VxCheck(m_pOwner->GetCaptureControl()->put_Interleave(mode));
}

CString CKeldraSourceStreamModel::GetAudioCompressor() const
{
    return GetCaptureAudioCompressorName(m_pOwner->GetCaptureControl().Get());
}

CString CKeldraSourceStreamModel::GetVideoCompressor() const
{
    return GetCaptureVideoCompressorName(m_pOwner->GetCaptureControl().Get());
}

CString CKeldraSourceStreamModel::GetVideoCompressorName() const
{
    return GetCaptureVideoCompressorFriendlyName(m_pOwner->GetCaptureControl().Get());
}

// The helper reports failure by an exception and not by an HRESULT, so the broadcast is written on
// both paths. It is the one for the target format, and it goes out before the failure travels on.
// SetVideoCompressor works the same way.
void CKeldraSourceStreamModel::SetAudioCompressor(const CString& name)
{
    try
    {
        SelectCaptureAudioCompressor(m_pOwner->GetCaptureControl().Get(), name);
    }
    catch (...)
    {
        m_pOwner->NotifyTargetFormatChanged();
        throw;
    }
    m_pOwner->NotifyTargetFormatChanged();
}

void CKeldraSourceStreamModel::SetVideoCompressor(const CString& name)
{
    try
    {
        SelectCaptureVideoCompressor(m_pOwner->GetCaptureControl().Get(), name);
    }
    catch (...)
    {
        m_pOwner->NotifyTargetFormatChanged();
        throw;
    }
    m_pOwner->NotifyTargetFormatChanged();
}

// Two things must hold: audio is available, and the target format in use lets the user choose
// compressors. A format number missing from the table counts as not selectable. The video twin
// below asks for a video device instead.
BOOL CKeldraSourceStreamModel::IsAudioCompressorSelectable() const
{
    if (!m_pOwner->IsAudioAvailable())
    {
        return FALSE;
    }
    BOOL found = FALSE;
    const CKeldraTargetFormat format = LookupFormat(GetTargetFormat(), found);
    return found && format.HasSelectableCompressors();
}

BOOL CKeldraSourceStreamModel::IsVideoCompressorSelectable() const
{
    if (!m_pOwner->HasVideoDevice())
    {
        return FALSE;
    }
    BOOL found = FALSE;
    const CKeldraTargetFormat format = LookupFormat(GetTargetFormat(), found);
    return found && format.HasSelectableCompressors();
}

BOOL CKeldraSourceStreamModel::HasAudioCompressorProperties() const
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_pOwner->GetCaptureControl()->HasPropertyPage(VexoraCaptureAudioCompressorPage, &has));
    return has != VARIANT_FALSE;
}

BOOL CKeldraSourceStreamModel::HasVideoCompressorProperties() const
{
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_pOwner->GetCaptureControl()->HasPropertyPage(VexoraCaptureVideoCompressorPage, &has));
    return has != VARIANT_FALSE;
}

// The control takes the parent window as a long. Windows keeps window handles within 32 bits in
// 64-bit programs too, so HandleToLong loses nothing.
void CKeldraSourceStreamModel::ShowAudioCompressorProperties(HWND parent)
{
    VxCheck(m_pOwner->GetCaptureControl()->ShowPropertyPage(VexoraCaptureAudioCompressorPage, HandleToLong(parent)));
}

void CKeldraSourceStreamModel::ShowVideoCompressorProperties(HWND parent)
{
    VxCheck(m_pOwner->GetCaptureControl()->ShowPropertyPage(VexoraCaptureVideoCompressorPage, HandleToLong(parent)));
}

BOOL CKeldraSourceStreamModel::HasFormatProperties() const
{
    BOOL found = FALSE;
    const CKeldraTargetFormat avi = LookupFormat(CKeldraTargetFormats::AviFormat, found);
    return found && avi.HasFormatProperties();
}

// The page works on the control itself and may change the interleave there, which is why
// StartCapture reads the interleave before and after this call.
void CKeldraSourceStreamModel::ShowFormatProperties(HWND parent)
{
    RefPtr<IVexoraCapture> control = m_pOwner->GetCaptureControl();
    VxCheck(control->put_PageSettingsFlag(VARIANT_TRUE));
    VxCheck(control->ShowPropertyPage(VexoraCaptureFormatPage, HandleToLong(parent)));
}

// Acts only when no compressor is set, so an existing choice is kept. A CVxException is dropped
// because the default may not be installed on this machine; other exceptions go on to the caller.
// EnsureDefaultAudioCompressor follows the same rule.
void CKeldraSourceStreamModel::EnsureDefaultVideoCompressor()
{
    try
    {
        if (GetVideoCompressor().IsEmpty())
        {
            SetVideoCompressor(DefaultVideoCompressor);
        }
    }
    catch (const CVxException&)
    {
        // Without the default encoder the user chooses one.
    }
}

void CKeldraSourceStreamModel::EnsureDefaultAudioCompressor()
{
    try
    {
        if (GetAudioCompressor().IsEmpty())
        {
            SetAudioCompressor(DefaultAudioCompressor);
        }
    }
    catch (const CVxException&)
    {
        // Without the default codec the sound is recorded as it comes.
    }
}

// Time delay and manual need a video device, in step with GetCaptureMode, which reports continuous
// without one.
void CKeldraSourceStreamModel::FillCaptureModeChoices(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    choices.Add(KeldraContinuousMode, CaptureModeTexts().GetString(KeldraContinuousMode));
    if (m_pOwner->HasVideoDevice())
    {
        choices.Add(KeldraTimeDelayMode, CaptureModeTexts().GetString(KeldraTimeDelayMode));
        choices.Add(KeldraManualMode, CaptureModeTexts().GetString(KeldraManualMode));
    }
}

// A master stream makes sense only with two streams to keep together, so the list stays empty
// unless both audio and video are there. The keys are the values SetMasterStream passes to the
// control.
void CKeldraSourceStreamModel::FillMasterStreamChoices(IVxEnumeration<long>& choices)
{
    choices.RemoveAll();
    if (!m_pOwner->IsAudioAvailable() || !m_pOwner->HasVideoDevice())
    {
        return;
    }
    choices.Add(-1, StreamTexts().GetString(MasterNoneText));
    choices.Add(0, StreamTexts().GetString(MasterVideoText));
    choices.Add(1, StreamTexts().GetString(MasterAudioText));
}

// Serves both kinds of compressor. The list is emptied first, so it also ends up empty when the
// target format leaves no choice.
void CKeldraSourceStreamModel::FillCompressorChoices(IVxEnumeration<CString>& choices, BOOL video)
{
    choices.RemoveAll();
    if (!(video ? IsVideoCompressorSelectable() : IsAudioCompressorSelectable()))
    {
        return;
    }
    // The names are taken from the spare's capture control, so that listing does not involve the
    // control that holds the user's settings.
    RefPtr<CKeldraSpare> spare;
    m_pOwner->GetServices().GetSpare(spare);
    RefPtr<IVexoraCapture> control = spare->GetCaptureControl();
    RefPtr<IVexoraDeviceList> list;
    VxCheck(video ? control->get_VideoCompressors(list.Receive()) : control->get_AudioCompressors(list.Receive()));
    CStringArray names;
    CStringArray friendlyNames;
    const int count = ListEntryNames(list.Get(), names, friendlyNames);
    // The empty name stands for no compressor, the same meaning EnsureDefaultVideoCompressor and
    // GetCaptureFailureHint give it. It comes before the installed ones.
    choices.Add(CString(), StreamTexts().GetString(video ? NoVideoCompressorText : NoAudioCompressorText));
    for (int i = 0; i < count; ++i)
    {
        choices.Add(names[i], friendlyNames[i]);
    }
}

void CKeldraSourceStreamModel::FillAudioCompressorChoices(IVxEnumeration<CString>& choices)
{
    FillCompressorChoices(choices, FALSE);
}

void CKeldraSourceStreamModel::FillVideoCompressorChoices(IVxEnumeration<CString>& choices)
{
    FillCompressorChoices(choices, TRUE);
}

// Gives the extra advice about codecs for the message that a capture cannot start. There is none
// when no video compressor is set. The friendly name is put in lower case first, so the search for
// the encoder that needs no hint does not depend on capitals.
CString CKeldraSourceStreamModel::GetCaptureFailureHint() const
{
    try
    {
        if (GetVideoCompressor().IsEmpty())
        {
            return CString();
        }
        CString name = GetVideoCompressorName();
        name.MakeLower();
        return name.Find("kova ") < 0 ? StreamTexts().GetString(CodecHintText) : CString();
    }
    catch (const CVxException&)
    {
        return CString();
    }
}

// A target without a folder part needs nothing created, and neither does a folder that already
// exists. A folder that cannot be made ends the start with an exception, before the user is asked
// anything.
void CKeldraSourceStreamModel::PrepareTargetFolder(const CString& targetPath)
{
    CVxFileUtility files;
    const CString folder = files.GetPath(targetPath);
    if (folder.IsEmpty() || files.FolderExists(folder))
    {
        return;
    }
    if (!files.CreateFolder(folder))
    {
        throw CVxException(StreamTexts().GetString(FolderText));
    }
}

// Returns FALSE only when the user cancels. The path is both input and output: Rename replaces it
// with a free name, while the other answers leave it as it was.
BOOL CKeldraSourceStreamModel::CheckExistingTarget(CString& targetPath, IKeldraOverwriteOptionsCoordinator& overwrite)
{
    CVxFileUtility files;
    if (!files.FileExists(targetPath))
    {
        return TRUE;
    }
    const CString extension = files.GetExtension(targetPath);
    const BOOL aviFlag = FormatOfExtension(extension) == CKeldraTargetFormats::AviFormat;
    switch (overwrite.ConfirmOverwrite(targetPath, aviFlag))
    {
    case IKeldraOverwriteOptionsCoordinator::Overwrite:
    case IKeldraOverwriteOptionsCoordinator::OverwriteAll:
        return TRUE;
    case IKeldraOverwriteOptionsCoordinator::Cancel:
        return FALSE;
    case IKeldraOverwriteOptionsCoordinator::DeleteFirst:
        // Asked again because the file may have disappeared while the question was open.
        if (files.FileExists(targetPath))
        {
            files.RemoveFile(targetPath);
        }
        return TRUE;
    case IKeldraOverwriteOptionsCoordinator::Rename:
        // One attempt more than there are files counted: with 3 files of this extension there are
        // 4 attempts, and as three names at most are taken, one is free, provided the template
        // gives a different name each time.
        MakeNumberedTargetName(targetPath, files.CountFiles(files.GetPath(targetPath), extension) + 1);
        return TRUE;
    default:
        throw CVxException("");
    }
}

// Tries names from the renaming template until one is free. The path is written only on success,
// so a caller that gets an exception still has the old one.
void CKeldraSourceStreamModel::MakeNumberedTargetName(CString& targetPath, int attempts)
{
    CVxFileUtility files;
    const CString folder = files.GetPath(targetPath);
    const CString baseName = BaseName(files, targetPath);
    const CString extension = files.GetExtension(targetPath);
    RefPtr<CKeldraRenamingTemplateModel> renaming = m_pOwner->GetRenamingModel();
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        // The base name is the same on each pass, so progress depends on the template giving a new
        // name with each call.
        CString name = renaming->ApplyTemplate(baseName);
        if (!extension.IsEmpty())
        {
            name += ".";
            name += extension;
        }
        // The folder keeps its separator, so the name goes straight after it.
        const CString path = folder + name;
        // The Windows limit of 260 counts the terminating null, so 259 characters are the most
        // that fit. A name that is too long ends the search at once.
        if (path.GetLength() >= kMaxPath)
        {
            throw CVxException(StreamTexts().GetString(NameTooLongText));
        }
        if (!files.FileExists(path))
        {
            targetPath = path;
            return;
        }
    }
    throw CVxException(StreamTexts().GetString(CannotRenameText));
}

// Returns TRUE when the recording may go on. With the rounding option off, the area is still
// checked for ASF targets. An area that is already rounded raises no question, and any answer
// other than Round calls the recording off.
BOOL CKeldraSourceStreamModel::CheckSourceBounds(IKeldraRoundSourceBoundsOptionsCoordinator& round)
{
    if (!m_roundVideoSize && GetTargetFormat() != CKeldraTargetFormats::AsfFormat)
    {
        return TRUE;
    }
    if (m_pOwner->IsCaptureAreaRounded())
    {
        return TRUE;
    }
    if (round.ConfirmRoundSourceBounds() != IKeldraRoundSourceBoundsOptionsCoordinator::Round)
    {
        return FALSE;
    }
    try
    {
        m_pOwner->RoundCaptureArea();
    }
    catch (const CVxException&)
    {
        // The recording goes on with the area as it is.
    }
    return TRUE;
}

// A refusal by the user ends the method without an exception, so a normal return does not prove
// that a capture is running. After Rename, targetPath holds the new name for the caller.
void CKeldraSourceStreamModel::StartCapture(IKeldraOverwriteOptionsCoordinator& overwrite,
                                            IKeldraInterleaveOptionsCoordinator& interleave,
                                            IKeldraRoundSourceBoundsOptionsCoordinator& round, HWND parent,
                                            CString& targetPath)
{
    try
    {
        // Worked out once, so that the mode checked, the mode prepared and the mode started are
        // the same.
        const int startMode = GetStartMode(GetCaptureMode());
        PrepareTargetFolder(targetPath);
        // The file question comes first, and after a cancel the rounding question is not asked.
        // Nothing has been prepared yet, so returning needs no stop.
        if (!CheckExistingTarget(targetPath, overwrite) || !CheckSourceBounds(round))
        {
            return;
        }
        CVxBstr widePath(targetPath);
        // The target is put in before CanCaptureInMode, so that the check is made with the control
        // already pointing at the file to be written.
        VxCheck(m_pOwner->GetCaptureControl()->put_TargetFile(widePath.Get()));
        if (!m_pOwner->CanCaptureInMode(startMode))
        {
            m_pOwner->AfterCaptureStopped();
            throw CVxException(StreamTexts().GetString(CannotStartText) + GetCaptureFailureHint());
        }
        m_pOwner->SetFrameDelay(m_frameDelay);
        m_pOwner->PrepareCapture(startMode);
        if (m_showFormatProperties && HasFormatProperties())
        {
            // The user is asked only when the page has just switched to full interleave. If it was
            // full before the page opened, the two readings agree and no question comes up.
            const int before = GetInterleave();
            ShowFormatProperties(parent);
            const int after = GetInterleave();
            if (before != VexoraFullInterleave && after == VexoraFullInterleave &&
                interleave.ConfirmFullInterleave() == IKeldraInterleaveOptionsCoordinator::Decline)
            {
                // The control was prepared: stop it, so it is never left preparing.
                m_pOwner->StopCapture();
                return;
            }
        }
        m_pOwner->StartCapture(startMode);
    }
    catch (...)
    {
        // Failures from before PrepareCapture arrive here too, for example a folder that could not
        // be created. Both calls must therefore cope with a control that was never started.
        m_pOwner->StopCapture();
        m_pOwner->AfterCaptureStopped();
        throw;
    }
}

// The nine values carry no names, so the order of reading below must match the order of writing.
void CKeldraSourceStreamModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << GetMasterStream() << GetTargetFormat() << GetAudioCompressor() << GetVideoCompressor();
        ar << GetCaptureMode() << m_frameDelay << static_cast<int>(m_showFormatProperties) << GetInterleave();
        ar << static_cast<int>(m_roundVideoSize);
        return;
    }
    // Everything is read into locals first, so an archive that fails midway changes neither the
    // control nor the fields.
    int masterStream = 0;
    int targetFormat = 0;
    CString audioCompressor;
    CString videoCompressor;
    int captureMode = 0;
    double frameDelay = 0.0;
    int showFormatProperties = 0;
    int interleave = 0;
    int roundVideoSize = 0;
    ar >> masterStream >> targetFormat >> audioCompressor >> videoCompressor >> captureMode >> frameDelay >>
        showFormatProperties >> interleave >> roundVideoSize;
    SetMasterStream(masterStream);
    SetTargetFormat(targetFormat);
    // The settings may have been stored with other devices present, so a format that does not suit
    // the present ones is replaced by the default.
    EnsureUsableTargetFormat();
    SetAudioCompressor(audioCompressor);
    SetVideoCompressor(videoCompressor);
    SetCaptureMode(captureMode);
    SetFrameDelay(frameDelay);
    // Written straight to the field, so this switch sends no broadcast, unlike the frame delay and
    // the rounding option around it.
    m_showFormatProperties = showFormatProperties;
    SetInterleave(interleave);
    SetRoundVideoSize(roundVideoSize);
}
