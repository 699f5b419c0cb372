// The kit's tool bar: the framework's tool bar as the kit's frames dock it.
#pragma once

#include "CToolBar.h"

class SECToolBar : public CToolBar
{
public:
    SECToolBar() = default;
};
