// One use of an output pin that can be reconnected while the graph runs: started when the guard
// is made (waiting while the pin is blocked), ended when it goes if it started.
#pragma once

#include "CPinFlowControl.h"

class CPinUse
{
public:
    explicit CPinUse(CPinFlowControl& flowControl) : m_flowControl(flowControl), m_hr(flowControl.StartUsing()) {}
    ~CPinUse()
    {
        if (SUCCEEDED(m_hr))
        {
            m_flowControl.StopUsing();
        }
    }
    CPinUse(const CPinUse&) = delete;
    CPinUse& operator=(const CPinUse&) = delete;

    // S_OK while the pin is in use; VFW_E_STATE_CHANGED when the filter stopped first.
    HRESULT Result() const { return m_hr; }

private:
    CPinFlowControl& m_flowControl;
    const HRESULT m_hr;
};
