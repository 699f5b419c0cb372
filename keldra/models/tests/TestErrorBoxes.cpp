#include "TestErrorBoxes.h"

#include "CWinApp.h"

namespace {

class TestApp : public CWinApp
{
public:
    TestApp() : CWinApp("KeldraModelsTest") {}
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override
    {
        errorBoxes.push_back(lpszPrompt != nullptr ? lpszPrompt : "");
        return IDOK;
    }
    std::vector<std::string> errorBoxes;
};

TestApp& TheApp()
{
    static TestApp app;
    return app;
}

} // namespace

void ClearErrorBoxes()
{
    TheApp().errorBoxes.clear();
}

const std::vector<std::string>& ErrorBoxesShown()
{
    return TheApp().errorBoxes;
}
