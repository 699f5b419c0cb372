/*
 * Loads filter modules straight from their files and makes the audio that the speech tests push
 * through them. Objects come from a module's exported class-object function rather than from
 * CoCreateInstance. Test audio starts as doubles in sample units, becomes PCM bytes, is cut into
 * buffers and wrapped as samples. On the way back the sample data is joined, turned into doubles
 * and compared with the original.
 */
#include "SpeechTestSupport.h"

#include <cmath>

#include "ComPtr.h"
#include "TestMediaTypes.h"
#include "WinePath.h"

FilterModule::FilterModule(const wchar_t* unixPath) : m_module(LoadLibraryW(WinePath(unixPath).c_str()))
{
}

// The module stays loaded: objects made from it may outlive this holder.
FilterModule::~FilterModule() = default;

HRESULT FilterModule::Create(REFCLSID clsid, REFIID iid, void** ppv)
{
    typedef HRESULT(STDAPICALLTYPE * GetClassObject)(REFCLSID, REFIID, void**);
    // The step through void (*)() keeps GCC's -Wcast-function-type quiet, which a direct cast
    // between unlike function types would set off.
    GetClassObject get =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, "DllGetClassObject")));
    if (get == NULL)
    {
        return E_FAIL;
    }
    ComPtr<IClassFactory> factory;
    const HRESULT hr = get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.Receive()));
    if (FAILED(hr))
    {
        return hr;
    }
    // With no outer unknown the object is not aggregated, so COM lets iid be an interface other
    // than IUnknown.
    return factory->CreateInstance(NULL, iid, ppv);
}

// Fits only exports without arguments. A missing export gives E_FAIL, the same value the export
// itself could return.
HRESULT FilterModule::Call(const char* entryPoint)
{
    typedef HRESULT(STDAPICALLTYPE * Entry)();
    Entry entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, entryPoint)));
    return entry != NULL ? entry() : E_FAIL;
}

std::vector<double> SpeechLikeSignal(size_t samples, uint32_t rate, double amplitude)
{
    const double pi = 3.14159265358979323846;
    std::vector<double> signal(samples);
    double phase = 0.0;
    for (size_t i = 0; i < samples; i++)
    {
        const double t = double(i) / rate;
        const double pitch = 140.0 + 40.0 * std::sin(2 * pi * 1.5 * t);
        // The phase is summed because the pitch glides between 100 and 180 Hz; sin(2 * pi * pitch
        // * t) would give wrong frequencies as t grows. At 8000 Hz a pitch of 140 adds about 0.11
        // radians.
        phase += 2 * pi * pitch / rate;
        const double envelope = 0.55 + 0.45 * std::sin(2 * pi * 4.0 * t);
        double v = 0.0;
        for (int h = 1; h <= 6; h++)
        {
            v += std::sin(h * phase) / h;
        }
        // The six harmonics peak near 1.62, so a sample can pass the amplitude by about 8 percent.
        // ToPcm clamps what no longer fits.
        signal[i] = amplitude * envelope * v / 1.5;
    }
    return signal;
}

std::vector<BYTE> ToPcm(const std::vector<double>& signal, int bits)
{
    std::vector<BYTE> pcm;
    for (double v : signal)
    {
        if (bits == 8)
        {
            // 8-bit silence is 128: 100 becomes 228, and -200 becomes -72, clamped to 0.
            const long s = std::lround(v) + 128;
            pcm.push_back(static_cast<BYTE>(s < 0 ? 0 : (s > 255 ? 255 : s)));
        }
        else
        {
            long s = std::lround(v);
            s = s < -32768 ? -32768 : (s > 32767 ? 32767 : s);
            pcm.push_back(static_cast<BYTE>(s & 0xFF));
            pcm.push_back(static_cast<BYTE>((s >> 8) & 0xFF));
        }
    }
    return pcm;
}

std::vector<double> FromPcm(const std::vector<BYTE>& pcm, int bits)
{
    std::vector<double> signal;
    if (bits == 8)
    {
        for (BYTE b : pcm)
        {
            signal.push_back(double(b) - 128.0);
        }
    }
    else
    {
        // An odd byte at the end is dropped, as it is only half a sample.
        for (size_t i = 0; i + 1 < pcm.size(); i += 2)
        {
            // The cast to int16_t brings the sign back: bytes FE FF give 65534, which becomes -2.
            signal.push_back(double(static_cast<int16_t>(pcm[i] | (pcm[i + 1] << 8))));
        }
    }
    return signal;
}

double SnrDb(const std::vector<double>& original, const std::vector<double>& decoded)
{
    double signal = 0.0;
    double noise = 0.0;
    for (size_t i = 0; i < original.size() && i < decoded.size(); i++)
    {
        signal += original[i] * original[i];
        noise += (original[i] - decoded[i]) * (original[i] - decoded[i]);
    }
    // 200 dB stands for an exact match, where the division would be by zero. Signal 1000000 over
    // noise 100 gives 40 dB.
    return noise == 0.0 ? 200.0 : 10.0 * std::log10(signal / noise);
}

std::vector<std::vector<BYTE>> Chunks(const std::vector<BYTE>& pcm, size_t bytesPerChunk)
{
    std::vector<std::vector<BYTE>> chunks;
    for (size_t i = 0; i < pcm.size(); i += bytesPerChunk)
    {
        // 1000 bytes cut by 320 give 320, 320, 320 and 40.
        const size_t end = i + bytesPerChunk < pcm.size() ? i + bytesPerChunk : pcm.size();
        chunks.emplace_back(pcm.begin() + i, pcm.begin() + end);
    }
    return chunks;
}

std::vector<TestSample> AsSamples(const std::vector<std::vector<BYTE>>& buffers)
{
    std::vector<TestSample> samples(buffers.size());
    for (size_t i = 0; i < buffers.size(); i++)
    {
        samples[i].data = buffers[i];
    }
    return samples;
}

std::vector<BYTE> JoinedData(const std::vector<TestSample>& samples)
{
    std::vector<BYTE> data;
    for (const TestSample& s : samples)
    {
        data.insert(data.end(), s.data.begin(), s.data.end());
    }
    return data;
}

CMediaType PcmType(WORD channels, DWORD rate, WORD bits)
{
    CMediaType mt;
    MakePcmType(&mt, rate, channels, bits);
    return mt;
}
