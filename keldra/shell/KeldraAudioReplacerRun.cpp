/*
 * Runs the replacer dialog modally between reading its folder and warning flag from the settings
 * and writing the flag back.
 */
#include "KeldraAudioReplacerRun.h"

#include "CMMAudioReplacerDlg.h"
#include "CWinApp.h"
#include "KeldraShellResources.h"
#include "SECFileSystem.h"

namespace {

// The replacer's caption icon, freed when the run ends.
class ReplacerIcon
{
public:
    ReplacerIcon() : m_icon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_KELDRA_REPLACE_AUDIO))) {}
    ~ReplacerIcon()
    {
        if (m_icon)
            ::DestroyIcon(m_icon);
    }
    // A copy would hand the same handle to two destructors.
    ReplacerIcon(const ReplacerIcon&) = delete;
    ReplacerIcon& operator=(const ReplacerIcon&) = delete;
    HICON Get() const { return m_icon; }

private:
    HICON m_icon;
};

} // namespace

void RunAudioReplacer(CWnd* parent, CKeldraAppSettingsModel& settings, const std::function<void()>& beforeShow)
{
    // Declared before the dialog, so it is destroyed after it and the handle lasts for the
    // dialog's whole life.
    const ReplacerIcon icon;
    const CString folder = settings.GetTempFolder();
    SECFileSystem files;
    if (!files.FolderExists(folder))
        files.CreateFolder(folder);
    CMMAudioReplacerDlg replacer(parent, icon.Get());
    replacer.SetTempFolder(folder);
    replacer.SetShowUnstableCodecWarning(settings.GetAudioReplacerSettings());
    beforeShow();
    replacer.DoModal();
    // Written back whatever DoModal returned, so a cancelled run also stores the flag; an
    // exception skips it.
    settings.SetAudioReplacerSettings(replacer.GetShowUnstableCodecWarning());
}
