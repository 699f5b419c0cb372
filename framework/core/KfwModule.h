// The module whose resources the framework loads: the one that holds this
// code (the program or the library it is linked into).
#pragma once

#include "KfwTypes.h"

HINSTANCE KfwGetResourceHandle();
