// The application object every framework test runs under. It keeps the texts of the message
// boxes the framework showed, so a test sees what the user would have been told.
#pragma once

#include <vector>

#include "CWinApp.h"

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("KfwUiTest") {}

    std::vector<CString> boxes;

    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        boxes.push_back(CString(lpszPrompt));
        return CWinApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }
};

TestApp& TheTestApp();
