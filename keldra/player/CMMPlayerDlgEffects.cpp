// The player's effect chains, the decompressor and splitter pages and the captions switch: the
// play control's property dialogs of kinds 0 (audio effects), 1 (video effects), 5 (video
// decompressor), 6 (audio decompressor) and 7 (MPEG splitter), and its effect filters of kinds
// 256 + i (audio effect i) and 512 + i (video effect i).
#include "CMMPlayerDlg.h"

#include "CCmdUI.h"
#include "CPlayerState.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "KMMCommon.h"
#include "CVxBstr.h"
#include "VxHResult.h"
#include "PlayerMessageBox.h"
#include "VexoraValues.h"

// One kind of effect chain: the control's collections and the kinds of its pages and filters.
struct CMMPlayerDlg::EffectChain
{
    // The two getters are member pointers, so the same code serves both chains and differs only in
    // the record passed to it.
    HRESULT (STDMETHODCALLTYPE IVexoraPlayControl::*registered)(IVexoraProcessorList** list);
    HRESULT (STDMETHODCALLTYPE IVexoraPlayControl::*selected)(IVexoraProcessorList** list);
    long dialogKind;
    // The base that an effect's position in the selected list is added to, giving the kind of its
    // filter and of its property page.
    long filterKind;
};

namespace {

const CMMPlayerDlg::EffectChain kAudioChain = {&IVexoraPlayControl::get_RegisteredAudioEffects,
                                               &IVexoraPlayControl::get_SelectedAudioEffects, VexoraAudioEffectsDialog,
                                               VexoraFirstAudioEffect};
const CMMPlayerDlg::EffectChain kVideoChain = {&IVexoraPlayControl::get_RegisteredVideoEffects,
                                               &IVexoraPlayControl::get_SelectedVideoEffects, VexoraVideoEffectsDialog,
                                               VexoraFirstVideoEffect};

long WindowValue(HWND window)
{
    // The control takes windows as long. Window handles have only 32 significant bits, even in
    // 64-bit Windows, so the narrowing loses nothing.
    return static_cast<long>(reinterpret_cast<LONG_PTR>(window));
}

// Calls the getter on the control and returns the list it hands out; a failed call throws, so
// callers need no check of their own.
RefPtr<IVexoraProcessorList> Chain(IVexoraPlayControl* control,
                                   HRESULT (STDMETHODCALLTYPE IVexoraPlayControl::*getter)(IVexoraProcessorList**))
{
    RefPtr<IVexoraProcessorList> list;
    VxCheck((control->*getter)(list.Receive()));
    return list;
}

long ChainCount(IVexoraProcessorList* list)
{
    long count = 0;
    VxCheck(list->get_Count(&count));
    return count;
}

// The settings interface of an effect filter; null when the filter has none.
RefPtr<IKMMCommon> EffectSettings(IVexoraPlayControl* control, long kind)
{
    RefPtr<IUnknown> filter;
    VxCheck(control->get_EffectFilter(kind, filter.Receive()));
    RefPtr<IKMMCommon> common;
    // The call can succeed and still give no filter. The result of QueryInterface is not checked
    // because a refusal leaves the pointer null, which is the answer for a filter without
    // settings.
    if (filter.Get() != nullptr)
        filter->QueryInterface(IID_IKMMCommon, reinterpret_cast<void**>(common.Receive()));
    return common;
}

} // namespace

void CMMPlayerDlg::RequirePlayControl() const
{
    if (m_control.Get() == nullptr)
        throw CVxNotInitializedException("");
}

void CMMPlayerDlg::ShowPropertyDialog(long kind, HWND owner)
{
    RequirePlayControl();
    VxCheck(m_control->ShowPropertyDialog(kind, WindowValue(owner)));
}

// For pages that can change the picture: both effect chains, the single effects and the video
// decompressor. The audio decompressor and the splitter use the unlocked ShowPropertyDialog.
void CMMPlayerDlg::ShowPropertyDialogLocked(long kind, HWND owner)
{
    RequirePlayControl();
    // A page that changes the picture makes the control resize its window; the lock keeps the
    // dialog in place until the page is closed, whether or not it opened.
    SetLockWindowPos(TRUE);
    // The result is held until the lock is off. Checking it right here would throw past the unlock
    // and leave the window position locked.
    HRESULT hr = m_control->ShowPropertyDialog(kind, WindowValue(owner));
    SetLockWindowPos(FALSE);
    VxCheck(hr);
}

BOOL CMMPlayerDlg::HasPropertyDialog(long kind)
{
    RequirePlayControl();
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(m_control->HasPropertyDialog(kind, &has));
    // VARIANT_TRUE is -1, so the comparison turns it into a plain BOOL of 1 or 0.
    return has == VARIANT_TRUE;
}

void CMMPlayerDlg::ShowAudioEffectsDialog()
{
    ShowPropertyDialogLocked(kAudioChain.dialogKind, m_hWnd);
}

void CMMPlayerDlg::ShowVideoEffectsDialog()
{
    ShowPropertyDialogLocked(kVideoChain.dialogKind, m_hWnd);
}

void CMMPlayerDlg::ShowAudioDecompressorProperties()
{
    ShowPropertyDialog(VexoraAudioDecompressorDialog, m_hWnd);
    // Reached only when the dialog call succeeded, since a failure throws first. The call order is
    // the same in the video decompressor and splitter methods.
    m_videoWindow.RedrawWindow();
}

void CMMPlayerDlg::ShowVideoDecompressorProperties()
{
    ShowPropertyDialogLocked(VexoraVideoDecompressorDialog, m_hWnd);
    m_videoWindow.RedrawWindow();
}

void CMMPlayerDlg::ShowMPEGSplitterProperties()
{
    ShowPropertyDialog(VexoraMpegSplitterDialog, m_hWnd);
    m_videoWindow.RedrawWindow();
}

BOOL CMMPlayerDlg::HasAudioDecompressorProperties()
{
    return HasPropertyDialog(VexoraAudioDecompressorDialog);
}

BOOL CMMPlayerDlg::HasVideoDecompressorProperties()
{
    return HasPropertyDialog(VexoraVideoDecompressorDialog);
}

BOOL CMMPlayerDlg::HasMPEGSplitterProperties()
{
    return HasPropertyDialog(VexoraMpegSplitterDialog);
}

void CMMPlayerDlg::ToggleCaptions()
{
    RequirePlayControl();
    VARIANT_BOOL shown = VARIANT_FALSE;
    VxCheck(m_control->get_Captions(&shown));
    // Writes the opposite of what was just read from the control; no copy of the switch is kept in
    // the dialog, so the two cannot disagree.
    VxCheck(m_control->put_Captions(shown == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE));
}

BOOL CMMPlayerDlg::AreCaptionsShown()
{
    RequirePlayControl();
    VARIANT_BOOL shown = VARIANT_FALSE;
    VxCheck(m_control->get_Captions(&shown));
    return shown == VARIANT_TRUE;
}

BOOL CMMPlayerDlg::GetAudioEffect(int index, VXPROCESSORINFO& record)
{
    return GetEffect(kAudioChain, index, record);
}

BOOL CMMPlayerDlg::GetVideoEffect(int index, VXPROCESSORINFO& record)
{
    return GetEffect(kVideoChain, index, record);
}

void CMMPlayerDlg::SetAudioEffects(const VXPROCESSORLIST& effects)
{
    SetEffects(kAudioChain, effects);
}

void CMMPlayerDlg::SetVideoEffects(const VXPROCESSORLIST& effects)
{
    SetEffects(kVideoChain, effects);
}

void CMMPlayerDlg::ShowAudioEffectProperties(int index)
{
    ShowEffectProperties(kAudioChain, index);
}

void CMMPlayerDlg::ShowVideoEffectProperties(int index)
{
    ShowEffectProperties(kVideoChain, index);
}

// Reads one selected effect with its names and settings, in the form that SetEffects takes back.
// The record is filled only on success.
BOOL CMMPlayerDlg::GetEffect(const EffectChain& chain, int index, VXPROCESSORINFO& record)
{
    RequirePlayControl();
    RefPtr<IVexoraProcessorList> selected = Chain(m_control.Get(), chain.selected);
    // An index at or past the end gives FALSE and not an exception, so a caller can count up from
    // 0 until the answer is FALSE.
    if (index >= ChainCount(selected.Get()))
        return FALSE;
    RefPtr<IVexoraDeviceEntry> entry;
    VxCheck(selected->get_Item(index, entry.Receive()));
    CVxBstr firstName;
    CVxBstr secondName;
    VxCheck(entry->get_Name(firstName.Receive()));
    VxCheck(entry->get_FriendlyName(secondName.Receive()));
    VXPROCESSORINFO read;
    read.firstName = firstName.ToString();
    read.secondName = secondName.ToString();
    // The filter is found by position: audio effect 2 has kind 256 + 2 = 258. A filter without the
    // settings interface leaves the settings empty, which AppendEffect later takes as nothing to
    // load.
    if (RefPtr<IKMMCommon> common = EffectSettings(m_control.Get(), chain.filterKind + index))
    {
        long size = 0;
        // The first call, without a buffer, asks for the size; the second fills a buffer of that
        // size. A size of 0 skips the second call.
        VxCheck(common->WriteToMemory(nullptr, &size));
        if (size > 0)
        {
            read.settings.resize(static_cast<size_t>(size));
            VxCheck(common->WriteToMemory(read.settings.data(), &size));
        }
    }
    // Copied last, so a call that throws on the way leaves the caller's record as it was.
    record = read;
    return TRUE;
}

// Replaces the whole chain while no file is open: the file is closed, the list emptied and
// refilled in the given order, and the file opened again.
void CMMPlayerDlg::SetEffects(const EffectChain& chain, const VXPROCESSORLIST& effects)
{
    RequirePlayControl();
    RefPtr<IVexoraProcessorList> selected = Chain(m_control.Get(), chain.selected);
    // With nothing to remove and nothing to add, the return spares the file from being closed and
    // opened again.
    if (effects.GetSize() == 0 && ChainCount(selected.Get()) == 0)
        return;
    // Kept before the next line opens the empty name, because the last line needs it to bring the
    // file back.
    const CString name = m_fileName;
    SetFileName(CString(), TRUE);
    VxCheck(selected->RemoveAll());
    RefPtr<IVexoraProcessorList> registered = Chain(m_control.Get(), chain.registered);
    for (INT_PTR i = 0; i < effects.GetSize(); ++i)
    {
        // The try is inside the loop, so an effect that fails is reported and the ones after it
        // are still added.
        try
        {
            AppendEffect(chain, registered.Get(), selected.Get(), effects[i]);
        }
        catch (const CVxHRFailedException& error)
        {
            PlayerMessageBox(m_hWnd, error.GetText());
        }
    }
    SetFileName(name, TRUE);
}

// Adds one effect at the end of the selected list and gives it its saved settings. The entry comes
// from the registered list, looked up by firstName; secondName plays no part. A record without a
// firstName is skipped.
void CMMPlayerDlg::AppendEffect(const EffectChain& chain, IVexoraProcessorList* registered,
                                IVexoraProcessorList* selected, const VXPROCESSORINFO& effect)
{
    if (effect.firstName.IsEmpty())
        return;
    CVxBstr name(effect.firstName);
    long index = -1;
    VxCheck(registered->Find(name.Get(), &index));
    RefPtr<IVexoraDeviceEntry> entry;
    VxCheck(registered->get_Item(index, entry.Receive()));
    VARIANT position;
    ::VariantInit(&position);
    position.vt = VT_I4;
    // The position -1 asks for the end of the list, and the settings step below relies on the new
    // entry being the last one.
    position.lVal = -1;
    VxCheck(selected->Insert(entry.Get(), position));
    if (effect.settings.empty())
        return;
    // The position comes from the list and not from the caller's loop, because skipped or failed
    // effects leave no gap. If the first of two audio effects fails, the second becomes entry 0
    // and its filter has kind 256, not 257.
    const long appended = ChainCount(selected) - 1;
    if (RefPtr<IKMMCommon> common = EffectSettings(m_control.Get(), chain.filterKind + appended))
        VxCheck(common->LoadFromMemory(const_cast<BYTE*>(effect.settings.data())));
}

void CMMPlayerDlg::ShowEffectProperties(const EffectChain& chain, int index)
{
    RequirePlayControl();
    // This check stands before the try, so a bad index goes to the caller as an exception, while a
    // page that fails to open is reported in a message box here.
    if (index >= ChainCount(Chain(m_control.Get(), chain.selected).Get()))
        throw CVxInvalidArgumentException("");
    HWND parent = ::GetParent(m_hWnd);
    // The page is owned by a window above the player, not by the player itself; the main window
    // steps in when the parent yields none.
    HWND owner = CWnd::GetSafeOwner_(parent);
    if (owner == nullptr && AfxGetMainWnd() != nullptr)
        owner = AfxGetMainWnd()->m_hWnd;
    try
    {
        ShowPropertyDialogLocked(chain.filterKind + index, owner);
    }
    catch (const CVxHRFailedException& error)
    {
        PlayerMessageBox(m_hWnd, error.GetText());
    }
}

void CMMPlayerDlg::ClearMedia()
{
    try
    {
        // The file must be closed first. SetEffects opens again whatever name it finds, so
        // clearing a chain earlier would reload the file; now it finds the empty name. All three
        // steps share one try, so a failure skips the rest.
        SetFileName(CString(), TRUE);
        SetAudioEffects(VXPROCESSORLIST());
        SetVideoEffects(VXPROCESSORLIST());
    }
    catch (const CVxHRFailedException& error)
    {
        PlayerMessageBox(m_hWnd, error.GetText());
    }
}

// Menu commands 644 to 649: a failure shows its text; an update that fails leaves the item.

void CMMPlayerDlg::OnEffectCommand(UINT id)
{
    try
    {
        switch (id)
        {
        case ID_MMPLAYER_AUDIO_EFFECTS:
            ShowAudioEffectsDialog();
            break;
        case ID_MMPLAYER_VIDEO_EFFECTS:
            ShowVideoEffectsDialog();
            break;
        case ID_MMPLAYER_CLOSE_CAPTIONING:
            ToggleCaptions();
            break;
        case ID_MMPLAYER_AUDIO_DECOMPRESSOR:
            ShowAudioDecompressorProperties();
            break;
        case ID_MMPLAYER_VIDEO_DECOMPRESSOR:
            ShowVideoDecompressorProperties();
            break;
        case ID_MMPLAYER_MPEG_SPLITTER:
            ShowMPEGSplitterProperties();
            break;
        }
    }
    catch (const CVxHRFailedException& error)
    {
        PlayerMessageBox(m_hWnd, error.GetText());
    }
}

void CMMPlayerDlg::OnUpdateEffectCommand(CCmdUI* pCmdUI)
{
    try
    {
        switch (pCmdUI->m_nID)
        {
        case ID_MMPLAYER_AUDIO_EFFECTS:
            // The two effect items follow what the state reports for the media, while the
            // decompressor and splitter items below ask the control whether it has such a page.
            pCmdUI->Enable(m_state->HasAudio());
            break;
        case ID_MMPLAYER_VIDEO_EFFECTS:
            pCmdUI->Enable(m_state->HasVideo());
            break;
        case ID_MMPLAYER_CLOSE_CAPTIONING:
            pCmdUI->Enable(m_state->HasCaptions());
            // Enabling comes first, so if reading the switch throws, the item is already enabled
            // or disabled correctly and only its check mark stays as it was.
            pCmdUI->SetCheck(AreCaptionsShown());
            break;
        case ID_MMPLAYER_AUDIO_DECOMPRESSOR:
            pCmdUI->Enable(HasAudioDecompressorProperties());
            break;
        case ID_MMPLAYER_VIDEO_DECOMPRESSOR:
            pCmdUI->Enable(HasVideoDecompressorProperties());
            break;
        case ID_MMPLAYER_MPEG_SPLITTER:
            pCmdUI->Enable(HasMPEGSplitterProperties());
            break;
        }
    }
    catch (const CVxException&)
    {
    }
}
