// A class factory that stands in for a class's own in the test's apartment while it lives, so a
// test can watch or refuse what the code under test creates by class id. It lives on the test's
// stack: COM's references to it end with the revocation in its destructor.
#pragma once

#include <objbase.h>

class StandInClassFactory : public IClassFactory
{
public:
    StandInClassFactory() = default;
    virtual ~StandInClassFactory();
    StandInClassFactory(const StandInClassFactory&) = delete;
    StandInClassFactory& operator=(const StandInClassFactory&) = delete;

    // Whether COM took the stand-in for the class.
    bool Registered() const { return m_cookie != 0; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

protected:
    // Registers the stand-in for the class; a derived factory calls it once it can serve, after
    // it has taken what it needs of the class's own factory.
    void StandIn(REFCLSID clsid);

private:
    DWORD m_cookie = 0;
};
