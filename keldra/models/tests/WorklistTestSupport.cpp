/*
 * Supplies the pieces the worklist tests share. The recorder turns each message it is sent into a
 * small record of type and index, the holder owns a model and empties it before letting go, and
 * the free functions read and write whole files, find the trash folder and copy pixels for
 * comparison.
 */
#include "WorklistTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CFile.h"
#include "CKeldraItemChangedMessage.h"
#include "CVxMemMappedRGBBmp.h"
#include "FoundationGuids.h"
#include "KeldraWorklistMessageIds.h"

// Hands out the pointer without counting a reference, as AddRef and Release here are constants;
// the recorder has to outlive its registration.
bool WorklistRecorder::QueryGuid(REFGUID guid, void** object)
{
    const bool match = guid == stingray::foundation::IID_IObserver;
    if (object != nullptr)
    {
        *object = match ? static_cast<stingray::foundation::IObserver*>(this) : nullptr;
    }
    return match;
}

void WorklistRecorder::OnUpdate(stingray::foundation::ISubject*, stingray::foundation::IMessage* message)
{
    WorklistBroadcast broadcast = {message->GetTypeID(), -1};
    // The type id decides the cast: only this message is read as carrying an index.
    if (broadcast.typeId == WorklistItemChangedMessageId)
    {
        broadcast.index = static_cast<CKeldraItemChangedMessage*>(message)->GetValue();
    }
    m_received.push_back(broadcast);
}

size_t WorklistRecorder::Count(unsigned int typeId) const
{
    size_t count = 0;
    for (const WorklistBroadcast& b : m_received)
    {
        count += b.typeId == typeId ? 1 : 0;
    }
    return count;
}

WorklistHolder::WorklistHolder(IKeldraAppServices& services) : m_model(new CKeldraProjectModel(services))
{
}

WorklistHolder::~WorklistHolder()
{
    m_model->RemoveAll();
}

void WriteFile(const CString& path, const char* text)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    file.Write(text, static_cast<UINT>(std::strlen(text)));
}

std::string ReadFile(const CString& path)
{
    CFile file(path, CFile::modeRead);
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    file.Read(&text[0], static_cast<UINT>(text.size()));
    return text;
}

CString TrashFilesFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome == nullptr || *dataHome == '\0')
    {
        return CString();
    }
    // With XDG_DATA_HOME set to /tmp/data the result is Z:\tmp\data\Trash\files\, trailing
    // separator included.
    CString unixPath = CString(dataHome) + "/Trash/files/";
    unixPath.Replace('/', '\\');
    return "Z:" + unixPath;
}

std::vector<BYTE> PixelsOf(const CVxMemMappedRGBBmp& bitmap)
{
    return std::vector<BYTE>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetByteCount());
}
