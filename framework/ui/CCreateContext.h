// What a frame is created with: the runtime class of its client view.
#pragma once

#include "CRuntimeClass.h"

struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
};
