#include "ShellAppFixture.h"

#include "CVxFileUtility.h"

void ShellAppFixture::SetUp()
{
    m_app.SetRegistryKey(kCompanyName);
    m_app.SetCaptureControl(m_captureControl.get());
    m_app.LoadStdProfileSettings(4);
    m_app.CreateModels();
    m_app.GetProjectModel(m_worklist);
    m_app.GetCurrentState(m_state);
}

void ShellAppFixture::TearDown()
{
    m_state.Reset();
    m_worklist.Reset();
}

CString ShellAppFixture::PathOf(const char* name) const
{
    return CString(m_folder.File(name).c_str());
}

CString ShellAppFixture::MakeWorklistFile(const char* fileName, std::initializer_list<const char*> items)
{
    RefPtr<CKeldraProjectModel> worklist(new CKeldraProjectModel(m_app));
    for (const char* item : items)
        worklist->AddFile(m_folder.Path().c_str(), item);
    const CString path = PathOf(fileName);
    m_app.WriteSerializableFile(path, worklist.Get());
    return path;
}

std::string ShellAppFixture::ItemNames() const
{
    std::string names;
    for (int i = 0; i < m_worklist->GetCount(); ++i)
    {
        if (!names.empty())
            names += ",";
        names += m_worklist->GetItem(i)->GetFileName().GetString();
    }
    return names;
}

Registration RegisterHotkeys(CKeldraApp& app)
{
    app.RegisterHotkeys();
    return Registration([&app] { app.UnregisterHotkeys(); });
}

void ExpectMessageBox(DialogDriver& driver, std::string& text, int answer)
{
    driver.Expect([&text, answer](DriverWindow& w) {
        text = w.Text(kMessageBoxTextId);
        w.Click(answer);
    });
}

void SelectItems(CKeldraProjectModel& worklist, const std::vector<int>& flags)
{
    CArray<int> selection;
    for (int flag : flags)
        selection.Add(flag);
    worklist.SetSelection(selection);
}
