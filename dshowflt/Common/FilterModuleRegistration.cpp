/*
 * Carries out the registration a ModuleDesc describes. Registering goes from servers to category
 * entries to type library and stops at a failure; unregistering takes the reverse order and
 * attempts each step. Both share RegisterCategories, which walks the category table and adds or
 * removes one entry at a time through the filter mapper.
 */
#include "FilterModuleRegistration.h"

#include "ComPtr.h"
#include "TypeLibRegistration.h"

namespace {

// COM for the mapper while the registration runs: the caller of DllRegisterServer may not have
// initialised it on this thread.
class CComScope
{
public:
    CComScope() : m_hr(CoInitialize(NULL)) {}
    ~CComScope()
    {
        // S_FALSE, for a thread already initialised, also needs its CoUninitialize. A failure,
        // such as a different threading model already in use, must not be balanced.
        if (SUCCEEDED(m_hr))
        {
            CoUninitialize();
        }
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    HRESULT m_hr;
};

// *ppName may point into the caller's name buffer, so that buffer must live as long as the
// instance name is used.
HRESULT InstanceName(const CategoryEntry& entry, WCHAR (&name)[CHARS_IN_GUID], LPCWSTR* ppName)
{
    if (entry.instance == CategoryInstance::FilterName)
    {
        *ppName = entry.filter->strName;
        return S_OK;
    }
    if (StringFromGUID2(*entry.filter->clsID, name, CHARS_IN_GUID) == 0)
    {
        return E_UNEXPECTED;
    }
    *ppName = name;
    return S_OK;
}

HRESULT AddToCategory(IFilterMapper2* pMapper, const CategoryEntry& entry, LPCWSTR instance)
{
    const AMOVIESETUP_FILTER& filter = *entry.filter;
    const bool withPins = entry.listing == CategoryListing::ListedWithPins;
    REGFILTER2 rf2 = {};
    rf2.dwVersion = 1;
    rf2.dwMerit = filter.dwMerit;
    // A plain listing is written with no pins, even if the setup record has some.
    rf2.cPins = withPins ? filter.nPins : 0;
    rf2.rgPins = withPins ? filter.lpPin : NULL;
    return pMapper->RegisterFilter(*filter.clsID, filter.strName, NULL, entry.category, instance, &rf2);
}

HRESULT RemoveFromCategory(IFilterMapper2* pMapper, const CategoryEntry& entry, LPCWSTR instance)
{
    const HRESULT hr = pMapper->UnregisterFilter(entry.category, instance, *entry.filter->clsID);
    // An entry that is already gone counts as removed, so unregistering can be repeated, and a
    // kept-out entry that never existed does not stop registration.
    return hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : hr;
}

// Writes (bRegister) or removes the module's category entries; a kept-out entry is removed
// either way. Registering stops at the first failure, removing goes on and keeps it.
HRESULT RegisterCategories(const ModuleDesc& module, BOOL bRegister)
{
    if (module.categoryCount == 0)
    {
        return S_OK;
    }
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(mapper.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    HRESULT hrFirst = S_OK;
    for (size_t i = 0; i < module.categoryCount; i++)
    {
        const CategoryEntry& entry = module.categories[i];
        WCHAR text[CHARS_IN_GUID];
        LPCWSTR instance = NULL;
        hr = InstanceName(entry, text, &instance);
        if (SUCCEEDED(hr))
        {
            // Registering a kept-out entry takes the removal path, which clears away one left by
            // an earlier registration.
            const bool add = bRegister && entry.listing != CategoryListing::KeptOut;
            hr = add ? AddToCategory(mapper.Get(), entry, instance) : RemoveFromCategory(mapper.Get(), entry, instance);
        }
        if (FAILED(hr))
        {
            if (bRegister)
            {
                return hr;
            }
            if (SUCCEEDED(hrFirst))
            {
                // Only the first failure is kept; later ones do not replace it.
                hrFirst = hr;
            }
        }
    }
    return hrFirst;
}

HRESULT RegisterTypeLibrary(const ModuleDesc& module)
{
    if (module.typeLibrary == NULL)
    {
        return S_OK;
    }
    WCHAR path[MAX_PATH];
    const DWORD cch = GetModuleFileNameW(g_hInst, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off. The fallback code matters because
    // HRESULT_FROM_WIN32(ERROR_SUCCESS) would be S_OK and hide the failure.
    if (cch == 0 || cch >= MAX_PATH)
    {
        const DWORD err = GetLastError();
        return HRESULT_FROM_WIN32(err != ERROR_SUCCESS ? err : ERROR_FILENAME_EXCED_RANGE);
    }
    return K_RegisterTypeLibrary(path, TRUE);
}

} // namespace

HRESULT RegisterFilterModule(const ModuleDesc& module)
{
    return GuardedCall([&]() -> HRESULT {
        // Has to outlive the mapper, which RegisterCategories releases before it returns.
        CComScope com;
        HRESULT hr = AMovieDllRegisterServer2(TRUE);
        if (SUCCEEDED(hr))
        {
            hr = RegisterCategories(module, TRUE);
        }
        if (SUCCEEDED(hr))
        {
            hr = RegisterTypeLibrary(module);
        }
        // Other success codes, such as S_FALSE, become S_OK.
        return FAILED(hr) ? hr : S_OK;
    });
}

HRESULT UnregisterFilterModule(const ModuleDesc& module)
{
    return GuardedCall([&]() -> HRESULT {
        if (module.removeStoredState != NULL)
        {
            module.removeStoredState();
        }
        CComScope com;
        // Every step, in this order, whatever the one before answered.
        const HRESULT steps[] = {
            module.typeLibrary != NULL ? K_UnRegisterTypeLibrary(*module.typeLibrary) : S_OK,
            RegisterCategories(module, FALSE),
            AMovieDllRegisterServer2(FALSE),
        };
        // The braced list has already run the steps from left to right; this loop only picks the
        // first failure.
        for (const HRESULT hr : steps)
        {
            if (FAILED(hr))
            {
                return hr;
            }
        }
        return S_OK;
    });
}
