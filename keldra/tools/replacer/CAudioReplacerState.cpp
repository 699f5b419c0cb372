/*
 * Keeps a counted reference to the control but a plain pointer to the owner, which must outlive
 * the state.
 */
#include "CAudioReplacerState.h"

CAudioReplacerState::CAudioReplacerState(IVexoraPlayControl* control, IAudioReplacerStateOwner* owner)
    : m_control(control), m_owner(owner)
{
}

CAudioReplacerState::~CAudioReplacerState() = default;

void CAudioReplacerState::SetPlayControl(IVexoraPlayControl* control)
{
    m_control = RefPtr<IVexoraPlayControl>(control);
}
