/*
 * Binds the shared renderer choice to four player methods for MIDI, which list, select, read back
 * and allow a change of renderer.
 */
#include "CMMMIDIRenderersOptionsProxy.h"

#include "CMMPlayerDlg.h"

namespace {

const CMMRenderersOptionsProxy::Operations kMIDIRenderers = {
    &CMMPlayerDlg::ListMIDIRenderers, &CMMPlayerDlg::SelectMIDIRenderer, &CMMPlayerDlg::GetSelectedMIDIRenderer,
    &CMMPlayerDlg::CanChangeMIDIRenderer};

} // namespace

CMMMIDIRenderersOptionsBase::CMMMIDIRenderersOptionsBase(CMMPlayerDlg* dialog)
    : CMMRenderersOptionsProxy(dialog, kMIDIRenderers)
{
}
