/*
 * Registers or removes the whole g_Templates table, stopping at the first failure. It relies on
 * g_hInst, so DllEntryPoint must have run before.
 */
#include "CFactoryTemplate.h"
#include "DllEntry.h"
#include "FilterRegistration.h"
#include "GuardedCall.h"

STDAPI AMovieDllRegisterServer2(BOOL bRegister)
{
    return GuardedCall([&]() -> HRESULT {
        WCHAR path[MAX_PATH];
        const DWORD cch = GetModuleFileNameW(g_hInst, path, MAX_PATH);
        // A truncated path is reported as a length of MAX_PATH: with 260, a result of 259 is
        // accepted and 260 is refused.
        if (cch == 0 || cch >= MAX_PATH)
        {
            return HRESULT_FROM_WIN32(GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
        }
        const HRESULT hrInit = CoInitialize(NULL);

        HRESULT hr = S_OK;
        if (bRegister)
        {
            for (int i = 0; i < g_cTemplates && SUCCEEDED(hr); i++)
            {
                hr = AMovieSetupRegisterServer(*g_Templates[i].m_ClsID, g_Templates[i].m_Name, path);
            }
        }
        // Filters are registered after their servers and removed before them.
        for (int i = 0; i < g_cTemplates && SUCCEEDED(hr); i++)
        {
            if (g_Templates[i].m_pAMovieSetup_Filter != NULL)
            {
                hr = RegisterFilterSetup(g_Templates[i].m_pAMovieSetup_Filter, bRegister);
            }
        }
        if (!bRegister)
        {
            for (int i = 0; i < g_cTemplates && SUCCEEDED(hr); i++)
            {
                hr = AMovieSetupUnregisterServer(*g_Templates[i].m_ClsID);
            }
        }

        // S_FALSE, for a thread already initialised, also needs its CoUninitialize. A failed call,
        // such as one on a thread with another threading model, must not be balanced.
        if (SUCCEEDED(hrInit))
        {
            CoUninitialize();
        }
        return hr;
    });
}
