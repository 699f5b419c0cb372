/*
 * Keeps a model's settings as bytes in a memory file that the model's own Serialize writes and
 * reads. The file's length doubles as the state flag, so discarding a snapshot means swapping in
 * an empty file.
 */
#include "CKeldraStateDepository.h"

#include <vector>

#include "CArchive.h"

namespace {
const UINT kGrowBytes = 1024;
const int kArchiveBuffer = 4096;
} // namespace

CKeldraStateDepository::CKeldraStateDepository(IVxSerializable* pKept)
    : m_pKept(pKept), m_file(new CMemFile(kGrowBytes))
{
}

CKeldraStateDepository::~CKeldraStateDepository() = default;

void CKeldraStateDepository::Reset()
{
    m_file.reset(new CMemFile(kGrowBytes));
}

void CKeldraStateDepository::SaveState()
{
    Reset();
    CArchive ar(m_file.get(), CArchive::store, kArchiveBuffer);
    try
    {
        m_pKept->Serialize(ar);
        ar.Close();
    }
    catch (...)
    {
        // Abort drops the archive without flushing or throwing, so the original exception is the
        // one that reaches the caller.
        ar.Abort();
        throw;
    }
    m_file->SeekToBegin();
}

void CKeldraStateDepository::RestoreState()
{
    if (!HasState())
    {
        return;
    }
    m_file->SeekToBegin();
    CArchive ar(m_file.get(), CArchive::load, kArchiveBuffer);
    try
    {
        m_pKept->Serialize(ar);
        ar.Close();
    }
    catch (...)
    {
        ar.Abort();
        // A snapshot that failed to load is dropped as well, so it is not tried again.
        Reset();
        throw;
    }
    Reset();
}

void CKeldraStateDepository::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const UINT length = static_cast<UINT>(m_file->GetLength());
        std::vector<BYTE> bytes(length);
        m_file->SeekToBegin();
        if (length != 0)
        {
            m_file->Read(bytes.data(), length);
        }
        m_file->SeekToBegin();
        // An empty snapshot is stored as the length 0 alone, and loading that leaves HasState
        // false.
        ar << length;
        if (length != 0)
        {
            ar.Write(bytes.data(), length);
        }
        return;
    }
    UINT length = 0;
    ar >> length;
    Reset();
    if (length != 0)
    {
        std::vector<BYTE> bytes(length);
        ar.Read(bytes.data(), length);
        m_file->Write(bytes.data(), length);
        m_file->SeekToBegin();
    }
}
