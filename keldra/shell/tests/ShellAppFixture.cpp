/*
 * Gives each shell test an application object with its models, and a scratch folder that is
 * emptied and removed afterwards. Helpers build paths in that folder, write worklist files there
 * and read back the held worklist's item names. SetUp has to run first, since the helpers use the
 * folder and models it fills in.
 */
#include "ShellAppFixture.h"

#include "CVxFileUtility.h"

void ShellAppFixture::SetUp()
{
    m_app.SetRegistryKey(kCompanyName);
    m_app.LoadStdProfileSettings(4);
    m_app.CreateModels();
    m_app.GetProjectModel(m_worklist);
    m_app.GetCurrentState(m_state);
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so the name follows directly; the process id
    // keeps concurrent runs apart.
    m_folder = std::string(temp) + "KeldraShellTest" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(m_folder.c_str(), nullptr);
}

void ShellAppFixture::TearDown()
{
    m_state.Reset();
    m_worklist.Reset();
    std::string pattern = m_folder + "\\*";
    WIN32_FIND_DATAA found = {};
    HANDLE search = ::FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        // The pattern also yields "." and "..", on which DeleteFileA merely fails; a subfolder
        // would survive and keep RemoveDirectoryA from succeeding.
        do
        {
            ::DeleteFileA((m_folder + "\\" + found.cFileName).c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(m_folder.c_str());
}

CString ShellAppFixture::PathOf(const char* name) const
{
    return CString((m_folder + "\\" + name).c_str());
}

CString ShellAppFixture::MakeWorklistFile(const char* fileName, std::initializer_list<const char*> items)
{
    SmartPtr<CKeldraProjectModel> worklist(new CKeldraProjectModel(m_app));
    for (const char* item : items)
        worklist->AddFile(m_folder.c_str(), item);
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
