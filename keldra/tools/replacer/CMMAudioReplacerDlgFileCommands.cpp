// The replacer's file commands: the temporary files, the save question, Open, Close, Save,
// Save As, Settings and Exit. The opened video changes only by Save and Save As.
#include "AudioReplacerTexts.h"
#include "CAudioReplacerState.h"
#include "CCmdUI.h"
#include "CFileDialog.h"
#include "CMMAudioReplacerDlg.h"
#include "CMMAudioReplacerSettingsDlg.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CVxFileNameString.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "ReplacerFileCopy.h"
#include "ReplacerSaveAsName.h"
#include "VexoraValues.h"

namespace {

BOOL FileExists(const CString& path)
{
    return !path.IsEmpty() && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void DeleteIfPresent(const CString& path)
{
    if (FileExists(path))
        ::DeleteFileA(path);
}

} // namespace

void CMMAudioReplacerDlg::SetTempFolder(const CString& folder)
{
    m_tempFolder = folder;
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += "\\";
    m_audioTempPath = path + AudioReplacerTexts().GetString(AudioTempFileText);
    SetMergeTempPath(path + AudioReplacerTexts().GetString(MergeTempFileText));
    if (FAILED(m_capture->put_TargetFile(CVxBstr(m_audioTempPath).Get())) ||
        FAILED(m_convert->put_TargetFile(CVxBstr(GetMergeTempPath()).Get())))
        throw CVxInvalidArgumentException("");
}

BOOL CMMAudioReplacerDlg::AskToSave()
{
    if (m_saved)
        return TRUE;
    switch (ReplacerBox(AudioReplacerTexts().GetString(SaveChangesText), MB_YESNOCANCEL | MB_ICONWARNING))
    {
    case IDYES:
        // A save that failed keeps the merge: the caller must not discard it.
        return SaveToVideo();
    case IDNO:
        m_saved = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

void CMMAudioReplacerDlg::Reopen(const CString& name)
{
    try
    {
        SetFileName(name, FALSE);
    }
    catch (const CVxInvalidArgumentException&)
    {
        ReplacerBox("Can't play file");
    }
}

void CMMAudioReplacerDlg::OnOpen()
{
    if (!AskToSave())
        return;
    const CString video = GetVideoPath();
    const CString folder = CVxFileNameString(video).GetDirectory();
    const CString filter = AudioReplacerTexts().GetString(OpenFilterText);
    CFileDialog dialog(TRUE, nullptr, video, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter, this);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    SetVideoPath(dialog.GetPathName());
    try
    {
        SetFileName(GetVideoPath(), TRUE);
    }
    catch (const CVxInvalidArgumentException&)
    {
        AfxMessageBox("Can't play file");
    }
    m_saved = TRUE;
}

void CMMAudioReplacerDlg::OnUpdateOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_state->CanOpen());
}

void CMMAudioReplacerDlg::OnClose()
{
    if (!AskToSave())
        return;
    m_saved = TRUE;
    SetVideoPath(CString());
    CloseAll();
}

void CMMAudioReplacerDlg::OnUpdateClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_state->CanClose());
}

BOOL CMMAudioReplacerDlg::SaveToVideo()
{
    CWaitCursor wait;
    CloseAll();
    if (ReplaceFileWithCopy(GetMergeTempPath(), GetVideoPath()))
    {
        m_saved = TRUE;
        Reopen(GetVideoPath());
        return TRUE;
    }
    AfxMessageBox("Can't save file");
    m_saved = FALSE;
    if (FileExists(GetMergeTempPath()))
    {
        Reopen(GetMergeTempPath());
    }
    else
    {
        AfxMessageBox("Can't find temp file");
        SetVideoPath(CString());
        CloseAll();
    }
    return FALSE;
}

void CMMAudioReplacerDlg::OnSave()
{
    SaveToVideo();
}

void CMMAudioReplacerDlg::OnUpdateSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_state->CanSave());
}

void CMMAudioReplacerDlg::OnSaveAs()
{
    const int filter = GetVideoFileFormat() == VexoraMediaAsf ? AsfSaveFilterText : AviSaveFilterText;
    const CString filterText = AudioReplacerTexts().GetString(filter);
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                       filterText, this);
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const CString source = m_state->CanSave() ? GetMergeTempPath() : GetVideoPath();
    const CString target = ReplacerSaveAsName(dialog.GetPathName());
    CloseAll();
    if (ReplaceFileWithCopy(source, target))
    {
        m_saved = TRUE;
        SetVideoPath(target);
        Reopen(target);
        return;
    }
    AfxMessageBox("Can't save file.");
    if (FileExists(source))
    {
        Reopen(source);
    }
    else
    {
        AfxMessageBox("Can't find source file.");
        SetVideoPath(CString());
        CloseAll();
    }
}

void CMMAudioReplacerDlg::OnSettings()
{
    AudioReplacerSettings settings;
    settings.capture = m_capture;
    settings.convert = m_convert;
    settings.showUnstableCodecWarning = m_showUnstableCodecWarning;
    CMMAudioReplacerSettingsDlg dialog(nullptr);
    dialog.SetSettings(&settings);
    dialog.DoModal();
    SetShowUnstableCodecWarning(settings.showUnstableCodecWarning);
}

void CMMAudioReplacerDlg::OnExit()
{
    if (!AskToSave())
        return;
    CloseAll();
    DeleteIfPresent(m_audioTempPath);
    DeleteIfPresent(GetMergeTempPath());
    m_trackPlacement = FALSE;
    EndDialog(IDCANCEL);
}

void CMMAudioReplacerDlg::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
