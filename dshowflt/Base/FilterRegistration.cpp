/*
 * Writes and removes the registry entries that let COM find a class and DirectShow find a filter.
 * Class keys are handled directly under HKEY_CLASSES_ROOT, while filter entries go through the
 * filter mapper. Win32 errors are turned into HRESULTs, and removing something already absent
 * succeeds.
 */
#include "FilterRegistration.h"

namespace {

// "CLSID\{...}": 6 + 38 characters and the terminator.
const int CLSID_KEY_CCH = 48;

HRESULT ClsidKeyName(REFCLSID clsid, WCHAR (&buffer)[CLSID_KEY_CCH])
{
    // A GUID string takes 38 characters and a terminator, 39 of the 40 places.
    WCHAR guid[40];
    if (StringFromGUID2(clsid, guid, 40) == 0)
    {
        return E_FAIL;
    }
    lstrcpyW(buffer, L"CLSID\\");
    lstrcatW(buffer, guid);
    return S_OK;
}

HRESULT SetStringValue(HKEY hKey, LPCWSTR name, LPCWSTR value)
{
    // REG_SZ data is sized in bytes with its terminator: "Both" gives (4 + 1) * 2 = 10.
    const DWORD cb = static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(WCHAR));
    const LONG err = RegSetValueExW(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), cb);
    return HRESULT_FROM_WIN32(err);
}

} // namespace

HRESULT AMovieSetupRegisterServer(REFCLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName)
{
    WCHAR keyName[CLSID_KEY_CCH];
    HRESULT hr = ClsidKeyName(clsServer, keyName);
    if (FAILED(hr))
    {
        return hr;
    }
    HKEY hkey = NULL;
    LONG err = RegCreateKeyExW(HKEY_CLASSES_ROOT, keyName, 0, NULL, 0, KEY_WRITE, NULL, &hkey, NULL);
    if (err != ERROR_SUCCESS)
    {
        return HRESULT_FROM_WIN32(err);
    }
    // A NULL name sets the key's default value.
    hr = SetStringValue(hkey, NULL, szDescription);
    HKEY hsubkey = NULL;
    if (SUCCEEDED(hr))
    {
        err = RegCreateKeyExW(hkey, L"InprocServer32", 0, NULL, 0, KEY_WRITE, NULL, &hsubkey, NULL);
        hr = HRESULT_FROM_WIN32(err);
    }
    // Entered only when the subkey was opened, so hsubkey is closed exactly when it is valid.
    if (SUCCEEDED(hr))
    {
        hr = SetStringValue(hsubkey, NULL, szFileName);
        if (SUCCEEDED(hr))
        {
            hr = SetStringValue(hsubkey, L"ThreadingModel", L"Both");
        }
        RegCloseKey(hsubkey);
    }
    RegCloseKey(hkey);
    return hr;
}

HRESULT AMovieSetupUnregisterServer(REFCLSID clsServer)
{
    WCHAR keyName[CLSID_KEY_CCH];
    const HRESULT hr = ClsidKeyName(clsServer, keyName);
    if (FAILED(hr))
    {
        return hr;
    }
    const LONG err = RegDeleteTreeW(HKEY_CLASSES_ROOT, keyName);
    // A missing key counts as done, so unregistering can be repeated.
    return err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(err);
}

HRESULT RegisterFilterSetup(const AMOVIESETUP_FILTER* psetup, BOOL bRegister)
{
    CheckPointer(psetup, E_POINTER);
    IFilterMapper2* pMapper = NULL;
    // COM must already be initialised on this thread; AMovieDllRegisterServer2 sees to that before
    // calling.
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, NULL, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(&pMapper));
    if (FAILED(hr))
    {
        return hr;
    }
    if (bRegister)
    {
        REGFILTER2 rf2;
        ZeroMemory(&rf2, sizeof(rf2));
        // Version 1 selects the cPins and rgPins form of the structure, filled in below.
        rf2.dwVersion = 1;
        rf2.dwMerit = psetup->dwMerit;
        rf2.cPins = psetup->nPins;
        rf2.rgPins = psetup->lpPin;
        hr = pMapper->RegisterFilter(*psetup->clsID, psetup->strName, NULL, &CLSID_LegacyAmFilterCategory, NULL, &rf2);
    }
    else
    {
        hr = pMapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, NULL, *psetup->clsID);
        if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        {
            hr = S_OK;
        }
    }
    pMapper->Release();
    return hr;
}
