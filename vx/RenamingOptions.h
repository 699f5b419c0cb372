// The user's options for expanding file-name templates, in the order in
// which the renaming model stores them.
#pragma once

#include "CString.h"

struct RenamingOptions
{
    int numUseMask = 0;
    int numReserved = 1;
    CString numMask;
    int numStep = 1;
    int numStart = 0;

    int alphaUseMask = 0;
    int alphaReserved = 1;
    CString alphaMask;
    int alphaStep = 1;
    int alphaStart = 0;
    int alphaUpperCase = 0;
    int alphaFirstLetter = 'a';
    int alphaLastLetter = 'z';

    int alphaNumUseMask = 0;
    int alphaNumReserved = 1;
    CString alphaNumMask;
    int alphaNumStep = 1;
    int alphaNumStart = 0;
    int alphaNumUpperCase = 0;
    int alphaNumFirstLetter = 'a';
    int alphaNumLastLetter = 'z';
    int alphaNumFirstDigit = '0';
    int alphaNumLastDigit = '9';

    int dateFormat = 0; // 0 long, 1 short
    int timeFormat = 0; // 0 long 24 h, 1 short 24 h, 2 long 12 h, 3 short 12 h
    int letterCase = 0; // source name: 0 keep, 1 upper, 2 lower, 3 toggle
};
