// One selected effect of the player: the toolkit processor's names and its filter's settings
// block. A record holds its settings by value, so a copy is a whole record of its own.
#pragma once

#include <windows.h>

#include <vector>

#include "CArray.h"
#include "CString.h"

struct VXPROCESSORINFO
{
    // The processor's name, by which it is found among the registered effects.
    CString firstName;
    // The name the user sees.
    CString secondName;
    // The effect filter's settings block; empty when the filter keeps none.
    std::vector<BYTE> settings;
};

// A chain of effects in the order they are applied.
typedef CArray<VXPROCESSORINFO, const VXPROCESSORINFO&> VXPROCESSORLIST;
