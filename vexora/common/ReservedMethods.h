// The reserved slots of the toolkit's dual interfaces: each answers E_NOTIMPL.
#pragma once

#define VEXORA_RESERVED(n)                                                                                             \
    STDMETHODIMP Reserved##n() override                                                                                \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }
