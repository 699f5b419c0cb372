// The application object every bar and frame test runs under. It keeps the help requests that
// frames and views made, so a test sees which help the user would have got.
#pragma once

#include <vector>

#include "CWinApp.h"

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("KfwControlsTest") {}

    std::vector<DWORD_PTR> helpContexts;

    void WinHelpInternal(DWORD_PTR dwData, UINT) override { helpContexts.push_back(dwData); }
};

TestApp& TheTestApp();
