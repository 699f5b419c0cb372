// The test thread in the multithreaded COM apartment while the holder lives.
#pragma once

#include <objbase.h>

class ComApartment {
public:
    ComApartment() : m_hr(CoInitializeEx(NULL, COINIT_MULTITHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    HRESULT m_hr;
};
