// A VARIANT that receives an array of bytes from the toolkit. It gives back only what it took:
// the bytes are unaccessed only after an access that succeeded, and only a filled variant is
// cleared, so a holder that a failed grab left empty goes cleanly.
#pragma once

#include <windows.h>
#include <oleauto.h>

class CKeldraSafeArray
{
public:
    CKeldraSafeArray();
    CKeldraSafeArray(const CKeldraSafeArray&) = delete;
    CKeldraSafeArray& operator=(const CKeldraSafeArray&) = delete;
    virtual ~CKeldraSafeArray();

    // The address the toolkit fills; what was held is given back first.
    VARIANT* Receive();
    // Replaces what is held with a copy of the other holder's variant; a failed copy throws
    // CVxHRFailedException and leaves this holder empty.
    void CopyFrom(const CKeldraSafeArray& other);

    // The bytes of the array, or null when the variant holds no array or it cannot be accessed.
    // Accessing again gives the same pointer.
    const BYTE* Access();
    // How many bytes the array holds; 0 without an array.
    ULONG GetByteCount() const;

private:
    void Release();
    SAFEARRAY* Array() const;

    VARIANT m_variant;
    const BYTE* m_data;
};
