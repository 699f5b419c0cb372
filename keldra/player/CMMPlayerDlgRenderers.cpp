// The player's audio and MIDI renderer choices: the play control's renderer collections, the
// Audio Renderer and MIDI Renderer submenus ("&Default" 700 or 800, then renderer i as 701 + i or
// 801 + i) and their commands.
#include "CMMPlayerDlg.h"

#include "CCmdUI.h"
#include "CMMAudioRenderersOptionsProxy.h"
#include "CMMMIDIRenderersOptionsProxy.h"
#include "CVxHRFailedException.h"
#include "MMPlayerFeature.h"
#include "CVxBstr.h"
#include "VxHResult.h"
#include "PlayerMessageBox.h"
#include "PlayerResources.h"
#include "PlayerTexts.h"
#include "VexoraValues.h"

namespace {

// A pointer to one of the control's collection getters, which lets the helpers below serve audio
// and MIDI alike. The calling convention is part of the type and has to match the interface's
// methods.
typedef HRESULT (STDMETHODCALLTYPE IVexoraPlayControl::*RendererListGetter)(IVexoraRendererList** list);

RefPtr<IVexoraRendererList> Renderers(IVexoraPlayControl* control, RendererListGetter getter)
{
    RefPtr<IVexoraRendererList> list;
    VxCheck((control->*getter)(list.Receive()));
    return list;
}

// Each renderer is added under its zero-based place in the control's list, the same numbering that
// get_SelectedIndex reports and Select takes. Any failed call throws, so renderers may be left
// partly filled.
void ListRenderers(IVexoraPlayControl* control, RendererListGetter getter, CVxEnumeration<int>& renderers)
{
    RefPtr<IVexoraRendererList> list = Renderers(control, getter);
    long count = 0;
    VxCheck(list->get_Count(&count));
    for (long i = 0; i < count; ++i)
    {
        RefPtr<IVexoraDeviceEntry> entry;
        VxCheck(list->get_Item(i, entry.Receive()));
        CVxBstr name;
        VxCheck(entry->get_FriendlyName(name.Receive()));
        const CString text = name.ToString();
        // An entry without a name still gets a row, under the Unknown text, so no renderer in the
        // list is dropped.
        renderers.Add(static_cast<int>(i), text.IsEmpty() ? PlayerText(PlayerTextUnknown) : text);
    }
}

int SelectedRenderer(IVexoraPlayControl* control, RendererListGetter getter)
{
    long index = -1;
    // A failure throws, so the starting -1 is returned only if the control itself leaves or
    // reports that value.
    VxCheck(Renderers(control, getter)->get_SelectedIndex(&index));
    return static_cast<int>(index);
}

// The popup of the menu (or of one of its popups) that holds the command.
HMENU PopupHolding(HMENU menu, UINT id)
{
    // GetMenuItemCount gives -1 for a bad handle, in which case the loop does not run and the
    // result is null.
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        HMENU popup = ::GetSubMenu(menu, i);
        if (popup == nullptr)
        {
            if (::GetMenuItemID(menu, i) == id)
                return menu;
            continue;
        }
        // The search goes down into each popup before it looks at the next item, and the first
        // match wins.
        if (HMENU holding = PopupHolding(popup, id))
            return holding;
    }
    return nullptr;
}

void AppendRenderers(HMENU menu, UINT defaultId, CMMRenderersOptionsProxy& choice)
{
    // The Default item marks the popup to extend, so it has to be in the menu already; without it
    // nothing is appended.
    HMENU popup = PopupHolding(menu, defaultId);
    if (popup == nullptr)
        return;
    IVxEnumeration<int>& renderers = choice.GetEnumeration();
    for (int i = 0; i < renderers.GetCount(); ++i)
        ::AppendMenuA(popup, MF_STRING, defaultId + 1 + static_cast<UINT>(i), renderers.GetText(i));
}

} // namespace

void CMMPlayerDlg::ListAudioRenderers(CVxEnumeration<int>& renderers)
{
    RequirePlayControl();
    ListRenderers(m_control.Get(), &IVexoraPlayControl::get_AudioRenderers, renderers);
}

void CMMPlayerDlg::SelectAudioRenderer(int renderer)
{
    RequirePlayControl();
    VxCheck(Renderers(m_control.Get(), &IVexoraPlayControl::get_AudioRenderers)->Select(renderer));
}

int CMMPlayerDlg::GetSelectedAudioRenderer()
{
    RequirePlayControl();
    return SelectedRenderer(m_control.Get(), &IVexoraPlayControl::get_AudioRenderers);
}

BOOL CMMPlayerDlg::CanChangeAudioRenderer()
{
    RequirePlayControl();
    long state = 0;
    // A state that cannot be read counts as 0 here, while CanChangeMIDIRenderer throws in the same
    // case. In both, only the paused and running states refuse a change.
    if (FAILED(m_control->get_State(&state)))
        state = 0;
    return state != VexoraPlayPaused && state != VexoraPlayRunning;
}

void CMMPlayerDlg::ListMIDIRenderers(CVxEnumeration<int>& renderers)
{
    RequirePlayControl();
    ListRenderers(m_control.Get(), &IVexoraPlayControl::get_MidiRenderers, renderers);
}

void CMMPlayerDlg::SelectMIDIRenderer(int renderer)
{
    RequirePlayControl();
    VxCheck(Renderers(m_control.Get(), &IVexoraPlayControl::get_MidiRenderers)->Select(renderer));
}

int CMMPlayerDlg::GetSelectedMIDIRenderer()
{
    RequirePlayControl();
    return SelectedRenderer(m_control.Get(), &IVexoraPlayControl::get_MidiRenderers);
}

BOOL CMMPlayerDlg::CanChangeMIDIRenderer()
{
    RequirePlayControl();
    long state = 0;
    VxCheck(m_control->get_State(&state));
    return state != VexoraPlayPaused && state != VexoraPlayRunning;
}

// Needs a menu that has no renderer items yet, since it appends and removes nothing. A feature
// that is switched off keeps its proxy member as it was.
void CMMPlayerDlg::FillRendererMenus(HMENU menu)
{
    if (m_features & MMPlayerFeatureAudioRenderer)
    {
        // The proxy is kept in a member because OnRendererCommand and OnUpdateRendererCommand use
        // it after this call returns. Each fill replaces the one from the fill before.
        m_audioRenderers = RefPtr<CMMRenderersOptionsProxy>(new CMMAudioRenderersOptionsProxy(this));
        AppendRenderers(menu, ID_MMPLAYER_AUDIO_RENDERER_DEFAULT, *m_audioRenderers);
    }
    if (m_features & MMPlayerFeatureMIDIRenderer)
    {
        m_midiRenderers = RefPtr<CMMRenderersOptionsProxy>(new CMMMIDIRenderersOptionsProxy(this));
        AppendRenderers(menu, ID_MMPLAYER_MIDI_RENDERER_DEFAULT, *m_midiRenderers);
    }
}

void CMMPlayerDlg::OnRendererCommand(UINT id)
{
    // Ids below the MIDI default belong to audio, so this relies on the audio ids staying under
    // 800: 99 audio renderers fit, from 701 to 799.
    const bool audio = id < ID_MMPLAYER_MIDI_RENDERER_DEFAULT;
    CMMRenderersOptionsProxy* choice = audio ? m_audioRenderers.Get() : m_midiRenderers.Get();
    // The choice is the distance from the Default id: 700 gives 0 for Default, and 703 gives 3,
    // which is renderer 2 of the list. Without a proxy the command does nothing.
    if (choice != nullptr)
        choice->Select(
            static_cast<int>(id - (audio ? ID_MMPLAYER_AUDIO_RENDERER_DEFAULT : ID_MMPLAYER_MIDI_RENDERER_DEFAULT)));
}

void CMMPlayerDlg::OnUpdateRendererCommand(CCmdUI* pCmdUI)
{
    const bool audio = pCmdUI->m_nID < ID_MMPLAYER_MIDI_RENDERER_DEFAULT;
    CMMRenderersOptionsProxy* choice = audio ? m_audioRenderers.Get() : m_midiRenderers.Get();
    if (choice == nullptr)
        return;
    const UINT first = audio ? ID_MMPLAYER_AUDIO_RENDERER_DEFAULT : ID_MMPLAYER_MIDI_RENDERER_DEFAULT;
    pCmdUI->Enable(choice->CanChange());
    // GetSelected counts from the Default item as Select does, so 0 checks 700 and 2 checks 702.
    // Exactly one id can match, which keeps the check marks exclusive.
    pCmdUI->SetCheck(pCmdUI->m_nID == first + static_cast<UINT>(choice->GetSelected()) ? 1 : 0);
}
