// The test thread in a COM apartment while the holder lives: the multithreaded one, or a
// single-threaded one for tests that show windows and property pages.
#pragma once

#include <objbase.h>

class ComApartment
{
public:
    explicit ComApartment(DWORD model = COINIT_MULTITHREADED) : m_hr(CoInitializeEx(NULL, model)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr))
        {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_hr;
};
