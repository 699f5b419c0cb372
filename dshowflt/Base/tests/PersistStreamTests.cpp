// CPersistStream: the record of a filter in a stream, after the version text when the filter
// has a software version, round trip, size and dirty state; a stream ending inside the record
// is refused and changes nothing.
#include <gtest/gtest.h>
#include <streams.h>

#include <string>

#include "ComApartment.h"
#include "ComPtr.h"

namespace {

// A persisted object of the given software version whose record is one LONG.
class CPersistedValue : public CUnknown, public CPersistStream
{
public:
    CPersistedValue(DWORD version, LONG value)
        : CUnknown(NAME("Persisted value"), NULL), CPersistStream(NULL, NULL), m_version(version), m_value(value)
    {
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // IPersistStream derives from IPersist, so one pointer serves both ids. The cast picks
        // that base, and every other id goes on to CUnknown.
        if (riid == IID_IPersistStream || riid == IID_IPersist)
        {
            return GetInterface(static_cast<IPersistStream*>(this), ppv);
        }
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }
    STDMETHODIMP GetClassID(CLSID* pClsID) override
    {
        CheckPointer(pClsID, E_POINTER);
        *pClsID = CLSID_NULL;
        return S_OK;
    }

    DWORD GetSoftwareVersion() override { return m_version; }
    int SizeMax() override { return sizeof(LONG); }
    // Writes the raw four bytes of the LONG, the same count that SizeMax reports and
    // ReadFromStream expects back.
    HRESULT WriteToStream(IStream* pStream) override { return pStream->Write(&m_value, sizeof(m_value), NULL); }
    HRESULT ReadFromStream(IStream* pStream) override
    {
        // The bytes go into a local first and reach m_value only once the whole LONG has arrived,
        // so a failed Load leaves the old value in place.
        LONG value = 0;
        ULONG read = 0;
        const HRESULT hr = pStream->Read(&value, sizeof(value), &read);
        if (FAILED(hr))
        {
            return hr;
        }
        // A stream may report success although it held fewer bytes than asked for, so the count
        // decides. With two bytes left, read is 2 instead of 4 and the record is refused.
        if (read != sizeof(value))
        {
            return E_FAIL;
        }
        m_value = value;
        return S_OK;
    }

    LONG Value() const { return m_value; }
    void SetValue(LONG value)
    {
        // Marks the object as changed, which turns IsDirty from S_FALSE to S_OK. ReadFromStream
        // assigns m_value without this step, because a value that was just loaded matches its
        // stream.
        m_value = value;
        SetDirty(TRUE);
    }
    // The version a Load read.
    DWORD FileVersion() const { return mPS_dwFileVersion; }

private:
    const DWORD m_version;
    LONG m_value;
};

ComPtr<IStream> NewMemoryStream()
{
    ComPtr<IStream> stream;
    // TRUE hands the memory to the stream, which frees it with its last reference, so the tests
    // have nothing else to clean up.
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, stream.Receive()));
    return stream;
}

ULONGLONG StreamSize(IStream* pStream)
{
    STATSTG stat;
    // STATFLAG_NONAME keeps Stat from allocating a name that the caller would have to free.
    EXPECT_EQ(S_OK, pStream->Stat(&stat, STATFLAG_NONAME));
    return stat.cbSize.QuadPart;
}

void Rewind(IStream* pStream)
{
    // Reading and writing share one position, so after a Save or a Write it stands at the end and
    // a Load would find nothing without this.
    LARGE_INTEGER zero = {};
    EXPECT_EQ(S_OK, pStream->Seek(zero, STREAM_SEEK_SET, NULL));
}

// Holds a new object with one reference.
ComPtr<CPersistedValue> NewValue(DWORD version)
{
    ComPtr<CPersistedValue> object(new CPersistedValue(version, 0));
    return object;
}

TEST(PersistStreamTest, TheRecordFollowsTheVersionTextOfAVersionedFilterAndRoundTrips)
{
    ComApartment com;
    struct Case
    {
        DWORD version;
        ULONGLONG bytes;
        const wchar_t* text;
    };
    // Version 3 is written as ten spaces, the digit and a closing space, 12 characters in all,
    // followed by the 4 bytes of the LONG. Version 0 stands for no version, so the stream holds
    // the 4 bytes alone.
    const Case cases[] = {
        {3, CPersistStream::VERSION_TEXT_BYTES + 4, L"          3 "},
        {0, 4, NULL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        ComPtr<CPersistedValue> saved = NewValue(c.version);
        ComPtr<CPersistedValue> loaded = NewValue(c.version);
        EXPECT_EQ(S_FALSE, saved->IsDirty());
        saved->SetValue(77);
        EXPECT_EQ(S_OK, saved->IsDirty());

        ComPtr<IStream> stream = NewMemoryStream();
        ASSERT_TRUE(stream);
        // TRUE asks Save to clear the dirty state, which the next line checks.
        ASSERT_EQ(S_OK, saved->Save(stream.Get(), TRUE));
        EXPECT_EQ(S_FALSE, saved->IsDirty());
        EXPECT_EQ(c.bytes, StreamSize(stream.Get()));
        ULARGE_INTEGER max;
        // The record has a fixed size, so the maximum must equal the bytes actually written.
        ASSERT_EQ(S_OK, saved->GetSizeMax(&max));
        EXPECT_EQ(c.bytes, max.QuadPart);
        if (c.text != NULL)
        {
            Rewind(stream.Get());
            WCHAR text[12];
            ULONG read = 0;
            ASSERT_EQ(S_OK, stream->Read(text, sizeof(text), &read));
            // The text in the stream has no terminating null, so the length of 12 is given
            // explicitly.
            EXPECT_EQ(std::wstring(c.text), std::wstring(text, 12));
        }

        Rewind(stream.Get());
        ASSERT_EQ(S_OK, loaded->Load(stream.Get()));
        EXPECT_EQ(77, loaded->Value());
        EXPECT_EQ(c.version, loaded->FileVersion());
        EXPECT_EQ(S_FALSE, loaded->IsDirty());

        // A stream that ends inside the record is refused and changes nothing.
        ComPtr<IStream> shortStream = NewMemoryStream();
        ASSERT_TRUE(shortStream);
        // The version text is written whole, so that Load gets past it and fails inside the
        // record. Without a version the stream starts with the record itself.
        if (c.version != 0)
        {
            ASSERT_EQ(S_OK, CPersistStream::WriteInt(shortStream.Get(), static_cast<int>(c.version)));
        }
        const BYTE half[2] = {};
        ASSERT_EQ(S_OK, shortStream->Write(half, sizeof(half), NULL));
        Rewind(shortStream.Get());
        EXPECT_HRESULT_FAILED(loaded->Load(shortStream.Get()));
        // The 77 is left from the successful Load above, which shows that the failed one did not
        // store the partial zeros.
        EXPECT_EQ(77, loaded->Value());

        EXPECT_EQ(E_POINTER, saved->Save(NULL, TRUE));
        EXPECT_EQ(E_POINTER, saved->Load(NULL));
        EXPECT_EQ(E_POINTER, saved->GetSizeMax(NULL));
    }
}

} // namespace
