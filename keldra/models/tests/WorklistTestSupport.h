// What the worklist's Windows tests share: a recorder of the worklist's and the items' broadcasts
// with the item index they carry, a worklist that empties itself when it goes (its items hold
// it as their observer), and a folder of the test's own.
#pragma once

#include <string>
#include <vector>

#include "CKeldraProjectModel.h"
#include "IObserver.h"
#include "TempFolder.h"

class CVxMemMappedRGBBmp;

struct WorklistBroadcast
{
    unsigned int typeId;
    int index; // of WorklistItemChangedMessageId; -1 for the others
};

class WorklistRecorder : public stingray::foundation::IObserver
{
public:
    bool QueryGuid(REFGUID guid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void OnUpdate(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message) override;

    const std::vector<WorklistBroadcast>& Received() const { return m_received; }
    size_t Count(unsigned int typeId) const;
    void Clear() { m_received.clear(); }

private:
    std::vector<WorklistBroadcast> m_received;
};

// A worklist as the application holds it; emptied, then released, when it goes.
class WorklistHolder
{
public:
    explicit WorklistHolder(IKeldraAppServices& services);
    ~WorklistHolder();
    WorklistHolder(const WorklistHolder&) = delete;
    WorklistHolder& operator=(const WorklistHolder&) = delete;

    CKeldraProjectModel* operator->() const { return m_model.Get(); }
    CKeldraProjectModel* Get() const { return m_model.Get(); }

private:
    RefPtr<CKeldraProjectModel> m_model;
};

// The test's own temporary folder, its paths in the program's CString.
class TestFolder
{
public:
    explicit TestFolder(const char* name) : m_folder(name), m_path(m_folder.Path().c_str()) {}

    // Without a trailing separator.
    const CString& Path() const { return m_path; }
    CString File(const char* name) const { return m_path + "\\" + name; }

private:
    TempFolder m_folder;
    CString m_path;
};

void WriteFile(const CString& path, const char* text);
std::string ReadFile(const CString& path);
// The Windows path of the folder the session's trash keeps recycled files in; empty outside a
// session that sets XDG_DATA_HOME.
CString TrashFilesFolder();
// A picture's pixel bytes, row padding included.
std::vector<BYTE> PixelsOf(const CVxMemMappedRGBBmp& bitmap);
