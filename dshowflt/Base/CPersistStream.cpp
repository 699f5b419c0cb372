/*
 * Saves and loads a filter's record through the virtual WriteToStream and ReadFromStream, with an
 * optional version text in front. GetSoftwareVersion decides on both sides whether that text is
 * present, since the stream has no mark for it. The dirty flag is cleared only after the record
 * succeeds.
 */
#include "CPersistStream.h"

#include "GuardedCall.h"
#include "VersionText.h"

static_assert(CPersistStream::VERSION_TEXT_BYTES == kVersionTextBytes, "the version text is the portable reader's");

namespace {

// 24 bytes of two-byte characters give 12 characters.
const int INT_TEXT_CHARS = CPersistStream::VERSION_TEXT_BYTES / sizeof(WCHAR);

} // namespace

CPersistStream::CPersistStream(IUnknown*, HRESULT*) : mPS_dwFileVersion(0), m_fDirty(FALSE)
{
}

CPersistStream::~CPersistStream() = default;

STDMETHODIMP CPersistStream::IsDirty()
{
    return m_fDirty ? S_OK : S_FALSE;
}

STDMETHODIMP CPersistStream::Load(LPSTREAM pStm)
{
    CheckPointer(pStm, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        HRESULT hr = S_OK;
        mPS_dwFileVersion = 0;
        if (GetSoftwareVersion() != 0)
        {
            // Read before the record, so ReadFromStream can choose its layout by
            // mPS_dwFileVersion.
            mPS_dwFileVersion = static_cast<DWORD>(ReadInt(pStm, hr));
            if (FAILED(hr))
            {
                return hr;
            }
        }
        hr = ReadFromStream(pStm);
        if (SUCCEEDED(hr))
        {
            SetDirty(FALSE);
        }
        return hr;
    });
}

STDMETHODIMP CPersistStream::Save(LPSTREAM pStm, BOOL fClearDirty)
{
    CheckPointer(pStm, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        const DWORD version = GetSoftwareVersion();
        if (version != 0)
        {
            const HRESULT hr = WriteInt(pStm, static_cast<int>(version));
            if (FAILED(hr))
            {
                return hr;
            }
        }
        const HRESULT hr = WriteToStream(pStm);
        if (SUCCEEDED(hr) && fClearDirty)
        {
            SetDirty(FALSE);
        }
        return hr;
    });
}

STDMETHODIMP CPersistStream::GetSizeMax(ULARGE_INTEGER* pcbSize)
{
    CheckPointer(pcbSize, E_POINTER);
    return GuardedCall([&]() -> HRESULT {
        // A record of at most 100 bytes gives 124 with a version and 100 without.
        pcbSize->QuadPart = static_cast<ULONGLONG>(SizeMax()) + (GetSoftwareVersion() != 0 ? VERSION_TEXT_BYTES : 0);
        return S_OK;
    });
}

HRESULT CPersistStream::WriteToStream(IStream*)
{
    return S_OK;
}

HRESULT CPersistStream::ReadFromStream(IStream*)
{
    return S_OK;
}

HRESULT CPersistStream::WriteInt(IStream* pIStream, int n)
{
    WCHAR text[INT_TEXT_CHARS + 1];
    // Version 3 becomes ten spaces, the digit and a space. The longest int, -2147483648, fills the
    // 11 columns exactly, so the length never varies. The terminator needs the extra array element
    // but is not written.
    wsprintfW(text, L"%11d ", n);
    ULONG written = 0;
    const HRESULT hr = pIStream->Write(text, VERSION_TEXT_BYTES, &written);
    if (FAILED(hr))
    {
        return hr;
    }
    // A stream may report success yet take fewer bytes; that counts as a full medium.
    return written == static_cast<ULONG>(VERSION_TEXT_BYTES) ? S_OK : STG_E_MEDIUMFULL;
}

// A return of 0 can be a stored value or a failure, so callers must test hr.
int CPersistStream::ReadInt(IStream* pIStream, HRESULT& hr)
{
    uint8_t text[kVersionTextBytes];
    ULONG read = 0;
    hr = pIStream->Read(text, VERSION_TEXT_BYTES, &read);
    if (FAILED(hr))
    {
        return 0;
    }
    // A short read means the stream ended inside the text, so nothing is parsed.
    if (read != static_cast<ULONG>(VERSION_TEXT_BYTES))
    {
        hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
        return 0;
    }
    int32_t value = 0;
    if (!ReadVersionText(text, &value))
    {
        hr = E_FAIL;
        return 0;
    }
    return value;
}
