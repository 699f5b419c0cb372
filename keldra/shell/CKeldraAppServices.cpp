// What the application offers the rest of the program besides its models: the global hot keys,
// the message box with a check box, the start-in-wizard-mode flag and the worklist association.
#include "CKeldraApp.h"
#include "CVxException.h"
#include "CVxMessageBoxEx.h"
#include "KeldraAppConstants.h"
#include "KeldraAppTexts.h"
#include "KeldraRegistryNames.h"
#include "KeldraWorklistFile.h"
#include "VxFileAssociation.h"

namespace {

// A start in wizard mode when the value is missing.
const int kWizardModeMissing = 1;

} // namespace

// Does nothing unless both models exist, so the settings model's keys are not registered without
// the drawing options model. Each model is then given the window before its keys are registered.
void CKeldraApp::RegisterHotkeys()
{
    if (!m_settingsModel || !m_drawingOptionsModel)
        return;
    CWnd* window = m_hotkeyWnd.Get();
    // Runs one registration and shows its CVxException in a box, with a general text when the
    // exception has none. Because each model gets a call of its own, a failure in the first still
    // lets the second register; exceptions of other types pass to the caller.
    const auto tryRegister = [](auto registerKeys) {
        try
        {
            registerKeys();
        }
        catch (const CVxException& error)
        {
            const CString text = error.GetText();
            AfxMessageBox(text.IsEmpty() ? KeldraAppTexts.GetString(SetHotkeysFailedTextId) : text,
                          MB_OK | MB_ICONERROR);
        }
    };
    tryRegister([&] {
        m_settingsModel->SetHotkeyWnd(window);
        m_settingsModel->RegisterHotkeys();
    });
    tryRegister([&] {
        m_drawingOptionsModel->SetHotkeyWnd(window);
        m_drawingOptionsModel->RegisterHotkey();
    });
}

void CKeldraApp::UnregisterHotkeys()
{
    if (!m_settingsModel || !m_drawingOptionsModel)
        return;
    try
    {
        m_settingsModel->UnregisterHotkeys();
        m_drawingOptionsModel->UnregisterHotkey();
    }
    catch (const CVxException&)
    {
        AfxMessageBox(KeldraAppTexts.GetString(RemoveHotkeysFailedTextId), MB_OK | MB_ICONERROR);
    }
}

// Returns the id of the button that ended the box. The check box state is copied out whatever the
// answer, and a caller that has no use for it may pass null for checked.
int CKeldraApp::MessageBoxWithCheck(const CString& text, BOOL* checked, BOOL yesNo, CWnd* owner)
{
    CVxMessageBoxEx box(owner != nullptr ? owner : AfxGetMainWnd());
    box.m_caption = GetAppName();
    box.SetText(text);
    box.m_showCheckBox = TRUE;
    if (yesNo)
    {
        box.AddButton(CheckBoxYesButtonId, TRUE, FALSE, KeldraCheckBoxButtonTexts.GetString(CheckBoxYesButtonId));
        box.AddButton(CheckBoxNoButtonId, FALSE, TRUE, KeldraCheckBoxButtonTexts.GetString(CheckBoxNoButtonId));
        box.SetStandardIcon(IDI_QUESTION);
    }
    else
    {
        box.AddButton(CheckBoxOkButtonId, TRUE, FALSE, KeldraCheckBoxButtonTexts.GetString(CheckBoxOkButtonId));
        box.SetStandardIcon(IDI_WARNING);
    }
    const int answer = static_cast<int>(box.DoModal());
    if (checked != nullptr)
        *checked = box.m_checkBoxState;
    return answer;
}

BOOL CKeldraApp::GetStoredStartInWizardMode()
{
    const CString section = GetRegistrySectionName(ModeSectionId);
    const CString entry = GetRegistryEntryName(ModeEntryId);
    // Just the number 1 means wizard mode. A missing value reads as 1, so a program started
    // without stored settings opens the wizard.
    return GetProfileInt(section, entry, kWizardModeMissing) == 1;
}

BOOL CKeldraApp::IsStartInWizardMode()
{
    if (!GetStoredStartInWizardMode())
        return FALSE;
    // A start that brings a file or a DDE request shows the main window even when wizard mode is
    // stored; the stored value stays as it is.
    return m_commandLine.m_nShellCommand != CCommandLineInfo::FileOpen &&
           m_commandLine.m_nShellCommand != CCommandLineInfo::FileDDE;
}

void CKeldraApp::SetStartInWizardMode(BOOL wizardMode)
{
    // Stored as 1 or 0 because the reader compares with 1: a BOOL of 2 written as it is would read
    // back as FALSE.
    WriteProfileInt(GetRegistrySectionName(ModeSectionId), GetRegistryEntryName(ModeEntryId), wizardMode ? 1 : 0);
}

void CKeldraApp::AssociateWorklistFiles()
{
    SetFileAssociation(WorklistFileExtension, WorklistProgId);
}
