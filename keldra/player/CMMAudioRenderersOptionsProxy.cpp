/*
 * Binds the shared renderer options to the dialog's audio renderer methods.
 */
#include "CMMAudioRenderersOptionsProxy.h"

#include "CMMPlayerDlg.h"

namespace {

// The entries are matched by position, so their order must follow the members of Operations.
const CMMRenderersOptionsProxy::Operations kAudioRenderers = {
    &CMMPlayerDlg::ListAudioRenderers, &CMMPlayerDlg::SelectAudioRenderer, &CMMPlayerDlg::GetSelectedAudioRenderer,
    &CMMPlayerDlg::CanChangeAudioRenderer};

} // namespace

CMMAudioRenderersOptionsBase::CMMAudioRenderersOptionsBase(CMMPlayerDlg* dialog)
    : CMMRenderersOptionsProxy(dialog, kAudioRenderers)
{
}
