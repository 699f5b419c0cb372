#include "CVxCoInitializer.h"

#include <objbase.h>

CVxCoInitializer::CVxCoInitializer() : m_result(::CoInitialize(nullptr))
{
}

CVxCoInitializer::~CVxCoInitializer()
{
    // S_FALSE, COM already initialised here, also succeeds and needs balancing.
    if (SUCCEEDED(m_result))
        ::CoUninitialize();
}
