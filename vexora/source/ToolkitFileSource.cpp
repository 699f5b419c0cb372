/*
 * Decides between ASF and AVI in one place, ReadsAsAsf, so that building a playable source and
 * merely listing streams agree on a file's container.
 */
#include "ToolkitFileSource.h"

#include "AsfGuid.h"
#include "AsfStreamDescription.h"
#include "CAsfReader.h"
#include "CAsfSourceFilter.h"
#include "CAviFileSource.h"
#include "CAviSourceFilter.h"
#include "MediaFileReading.h"

bool IsAsfPath(const std::wstring& path)
{
    const std::wstring extension = L".asf";
    // The length test keeps the pointer inside the string; for "a.ASF" the comparison starts at 5
    // - 4 = 1 and ignores case.
    return path.size() >= extension.size() &&
           _wcsicmp(path.c_str() + path.size() - extension.size(), extension.c_str()) == 0;
}

namespace {

bool ReadsAsAsf(const std::wstring& path, CAviByteSource& file)
{
    uint8_t id[sizeof(AsfGuid)] = {};
    if (file.Size() >= sizeof(id) && file.Read(0, id, sizeof(id)))
    {
        return ReadAsfGuid(id) == kAsfHeaderObject;
    }
    return IsAsfPath(path);
}

} // namespace

bool IsAsfFile(const std::wstring& path)
{
    CAviFileSource file;
    if (FAILED(file.Open(path)))
    {
        return IsAsfPath(path);
    }
    return ReadsAsAsf(path, file);
}

HRESULT CreateToolkitFileSource(const std::wstring& path, ComPtr<IBaseFilter>& filter)
{
    filter.Reset();
    HRESULT hr = S_OK;
    // The new object has no references yet, and a constructor failure is reported through hr,
    // separately from the pointer.
    CUnknown* pObject =
        IsAsfFile(path) ? CAsfSourceFilter::CreateInstance(NULL, &hr) : CAviSourceFilter::CreateInstance(NULL, &hr);
    if (pObject == NULL)
    {
        return E_OUTOFMEMORY;
    }
    ComPtr<IBaseFilter> source;
    const HRESULT hrQuery =
        pObject->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(source.Receive()));
    if (FAILED(hrQuery))
    {
        // The failed query took no reference, so the object is deleted directly; after a
        // successful one, releasing `source` frees it.
        delete pObject;
        return hrQuery;
    }
    if (FAILED(hr))
    {
        return hr;
    }
    ComPtr<IFileSourceFilter> file;
    hr = source.As(IID_IFileSourceFilter, file);
    if (SUCCEEDED(hr))
    {
        hr = file->Load(path.c_str(), NULL);
    }
    if (FAILED(hr))
    {
        return hr;
    }
    // Set only once the file is loaded, so the caller's pointer stays empty on every failure.
    filter = source;
    return S_OK;
}

AviReadStatus ReadToolkitFileStreams(const std::wstring& path, CAviByteSource& file, std::vector<AviStream>& streams,
                                     bool& asf)
{
    streams.clear();
    asf = ReadsAsAsf(path, file);
    if (!asf)
    {
        return ReadMediaStreams(file, streams);
    }
    CAsfReader reader;
    switch (reader.Read(file))
    {
    case AsfReadStatus::Ok:
        break;
    case AsfReadStatus::NothingReadable:
        return AviReadStatus::NothingReadable;
    // Callers know only the AVI layer's statuses, so both refusals become NotAvi; `asf` still
    // tells which reader refused.
    case AsfReadStatus::NotAsf:
    case AsfReadStatus::Damaged:
        return AviReadStatus::NotAvi;
    }
    for (const AsfStream& stream : reader.Streams())
    {
        streams.push_back(DescribeAsfStream(stream));
    }
    return AviReadStatus::Ok;
}
