#include "CWavFileWriter.h"

#include <algorithm>

#include "CChunkBuilder.h"

namespace {

const WAVEFORMATEX* Header(const std::vector<uint8_t>& format)
{
    return reinterpret_cast<const WAVEFORMATEX*>(format.data());
}

// Formats coded in blocks of a fixed number of samples, named after cbSize.
bool HasSamplesPerBlock(const WAVEFORMATEX* wfx)
{
    return (wfx->wFormatTag == WAVE_FORMAT_IMA_ADPCM || wfx->wFormatTag == WAVE_FORMAT_ADPCM ||
            wfx->wFormatTag == WAVE_FORMAT_GSM610) &&
           wfx->cbSize >= 2;
}

} // namespace

CWavFileWriter::CWavFileWriter() : m_factPosition(0), m_dataPosition(0), m_dataBytes(0)
{
}

uint32_t CWavFileWriter::SampleCount(const std::vector<uint8_t>& format, uint64_t bytes)
{
    const WAVEFORMATEX* wfx = Header(format);
    uint64_t samples = 0;
    if (HasSamplesPerBlock(wfx) && wfx->nBlockAlign != 0)
    {
        const WORD perBlock = *reinterpret_cast<const WORD*>(format.data() + sizeof(WAVEFORMATEX));
        samples = bytes / wfx->nBlockAlign * perBlock;
    }
    else if (wfx->nAvgBytesPerSec != 0)
    {
        samples = bytes * wfx->nSamplesPerSec / wfx->nAvgBytesPerSec;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(samples, 0xFFFFFFFFu));
}

HRESULT CWavFileWriter::Open(const std::wstring& path, const std::vector<uint8_t>& format)
{
    if (format.size() < sizeof(WAVEFORMATEX) || format.size() != sizeof(WAVEFORMATEX) + Header(format)->cbSize)
    {
        return E_INVALIDARG;
    }
    m_format = format;
    m_dataBytes = 0;
    HRESULT hr = m_file.Open(path);
    if (FAILED(hr))
    {
        return hr;
    }
    CChunkBuilder b;
    b.U32(MakeFourCC('R', 'I', 'F', 'F'));
    b.U32(0);
    b.U32(MakeFourCC('W', 'A', 'V', 'E'));
    const size_t fmt = b.Begin(MakeFourCC('f', 'm', 't', ' '));
    b.Bytes(format.data(), format.size());
    b.End(fmt);
    m_factPosition = 0;
    if (Header(format)->wFormatTag != WAVE_FORMAT_PCM)
    {
        const size_t fact = b.Begin(MakeFourCC('f', 'a', 'c', 't'));
        m_factPosition = b.Size();
        b.U32(0);
        b.End(fact);
    }
    b.Begin(MakeFourCC('d', 'a', 't', 'a'));
    m_dataPosition = b.Size();
    hr = m_file.Write(b.Data().data(), b.Size());
    // The header goes to disk at once; the room kept past the data holds its pad byte, so a
    // full disk still leaves a file that can be closed.
    if (SUCCEEDED(hr))
    {
        m_file.SetReserve(1);
        hr = m_file.Flush();
    }
    if (FAILED(hr))
    {
        m_file.Close();
    }
    return hr;
}

HRESULT CWavFileWriter::Write(const void* data, uint32_t size)
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    // A RIFF file's sizes are 32-bit: the data must leave room for the headers.
    if (m_dataPosition + m_dataBytes + size + 1 > 0xFFFFFFFFull)
    {
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    }
    const HRESULT hr = m_file.Write(data, size);
    if (SUCCEEDED(hr))
    {
        m_dataBytes += size;
    }
    return hr;
}

HRESULT CWavFileWriter::CloseFile()
{
    HRESULT hr = S_OK;
    if (m_dataBytes & 1)
    {
        const uint8_t pad = 0;
        hr = m_file.Write(&pad, 1);
    }
    const uint32_t dataSize = static_cast<uint32_t>(m_dataBytes);
    const uint32_t riffSize = static_cast<uint32_t>(m_file.Position() - 8);
    if (SUCCEEDED(hr))
    {
        hr = m_file.WriteAt(m_dataPosition - 4, &dataSize, 4);
    }
    if (SUCCEEDED(hr))
    {
        hr = m_file.WriteAt(4, &riffSize, 4);
    }
    if (SUCCEEDED(hr) && m_factPosition != 0)
    {
        const uint32_t samples = SampleCount(m_format, m_dataBytes);
        hr = m_file.WriteAt(m_factPosition, &samples, 4);
    }
    return FAILED(hr) ? hr : m_file.Finish();
}

HRESULT CWavFileWriter::Finish()
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    const HRESULT hr = CloseFile();
    if (FAILED(hr) && m_file.IsOpen())
    {
        // The disk filled up while the last data went out: the file keeps what fits.
        FinishAfterFailure();
    }
    return hr;
}

HRESULT CWavFileWriter::FinishAfterFailure()
{
    if (!m_file.IsOpen())
    {
        return E_UNEXPECTED;
    }
    // The data ends with the last whole block that fits, with a pad byte, in the room the file
    // holds on disk.
    const uint64_t room = m_file.Room();
    if (room < m_dataPosition + 1)
    {
        m_file.Close();
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    }
    uint64_t kept = std::min(m_dataBytes, room - m_dataPosition - 1);
    const WORD blockAlign = Header(m_format)->nBlockAlign;
    if (blockAlign > 1)
    {
        kept -= kept % blockAlign;
    }
    m_file.RollBack(m_dataPosition + kept);
    m_dataBytes = kept;
    m_file.SetReserve(0);
    const HRESULT hr = CloseFile();
    if (FAILED(hr))
    {
        m_file.Close();
    }
    return hr;
}
