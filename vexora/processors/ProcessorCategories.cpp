/*
 * Creates and removes the two processor categories, with kCategories as the shared table, so an
 * entry added there is covered both ways. Creation goes through the filter mapper and needs COM;
 * removal deletes the registry keys directly and does not.
 */
#include "ProcessorCategories.h"

#include <streams.h>

#include <string>

#include "ComPtr.h"

// {E526D606-22E7-494C-B81E-AC0A94BFE603}
const GUID CLSID_VexoraVideoProcessorCategory = {
    0xE526D606, 0x22E7, 0x494C, {0xB8, 0x1E, 0xAC, 0x0A, 0x94, 0xBF, 0xE6, 0x03}};
// {E526D605-22E7-494C-B81E-AC0A94BFE603}
const GUID CLSID_VexoraAudioProcessorCategory = {
    0xE526D605, 0x22E7, 0x494C, {0xB8, 0x1E, 0xAC, 0x0A, 0x94, 0xBF, 0xE6, 0x03}};

namespace {

struct CategoryName
{
    const GUID* category;
    const WCHAR* name;
};

const CategoryName kCategories[] = {
    {&CLSID_VexoraVideoProcessorCategory, L"Vexora Video Processors"},
    {&CLSID_VexoraAudioProcessorCategory, L"Vexora Audio Processors"},
};

// Deletes HKEY_CLASSES_ROOT\<path> with its subkeys; a missing key is no failure.
HRESULT DeleteClassesKey(const std::wstring& path)
{
    const LONG err = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(err);
}

// Stops at the first failure, leaving a category created before it in place.
HRESULT CreateCategories()
{
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(mapper.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    for (const CategoryName& c : kCategories)
    {
        hr = mapper->CreateCategory(*c.category, MERIT_NORMAL, c.name);
        if (FAILED(hr))
        {
            return hr;
        }
    }
    return S_OK;
}

} // namespace

HRESULT RegisterProcessorCategories()
{
    // The caller of DllRegisterServer may not have initialised COM on this thread.
    const HRESULT hrCom = CoInitialize(NULL);
    // A separate function, so that its mapper pointer is released on return, before CoUninitialize
    // can run.
    const HRESULT hr = CreateCategories();
    // S_FALSE, for a thread already initialised, counts as success and needs its matching call
    // too. RPC_E_CHANGED_MODE means COM is running in another mode: the work goes ahead, but there
    // is nothing to undo.
    if (SUCCEEDED(hrCom))
    {
        CoUninitialize();
    }
    return hr;
}

HRESULT UnregisterProcessorCategories()
{
    WCHAR activeMovie[CHARS_IN_GUID];
    if (StringFromGUID2(CLSID_ActiveMovieCategories, activeMovie, CHARS_IN_GUID) == 0)
    {
        return E_UNEXPECTED;
    }
    HRESULT hrFirst = S_OK;
    for (const CategoryName& c : kCategories)
    {
        WCHAR text[CHARS_IN_GUID];
        if (StringFromGUID2(*c.category, text, CHARS_IN_GUID) == 0)
        {
            return E_UNEXPECTED;
        }
        // Both deletions run while the array is built, before either result is examined, so a
        // failure in one does not skip the other. They cover the category's own key and its entry
        // in the list of categories.
        const HRESULT steps[] = {
            DeleteClassesKey(std::wstring(L"CLSID\\") + text),
            DeleteClassesKey(std::wstring(L"CLSID\\") + activeMovie + L"\\Instance\\" + text),
        };
        for (const HRESULT hr : steps)
        {
            // Keeps the first failure for the caller while the loop goes on to the remaining keys.
            if (FAILED(hr) && SUCCEEDED(hrFirst))
            {
                hrFirst = hr;
            }
        }
    }
    return hrFirst;
}
