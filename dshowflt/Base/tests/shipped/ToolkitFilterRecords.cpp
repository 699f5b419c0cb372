// The toolkit's own filters for the contract tables. The sound capture filter, the AVI and ASF
// muxes and the AVI and ASF sources are made inside the toolkit and never through the registry:
// the test program links them and makes and prepares each as the toolkit does (a source loads its
// file, a mux is given its file's name). The sample target and the multi-stream source and target
// come by class id from the registered module, given their types through the toolkit's own media
// type objects, as the program's join and audio replacer give them.
#include "ShippedFilterRecords.h"

#include "AviTestPlans.h"
#include "CAsfMux.h"
#include "CAsfSourceFilter.h"
#include "CAviMux.h"
#include "CAviSourceFilter.h"
#include "CTestGraph.h"
#include "CWaveInSource.h"
#include "TempPath.h"
#include "TestGraphPins.h"
#include "TestMediaTypes.h"
#include "VexoraCapture.h"
#include "VexoraFilterIds.h"

namespace {

const wchar_t kAudioType[] = L"{73647561-0000-0010-8000-00AA00389B71}";
const int kPcmSamples = 5;

// Loads a file recorded once, on first use, through one of the toolkit's muxes: a short PCM stream.
HRESULT LoadRecording(IBaseFilter* source, const TempPath& file, LPFNNewCOMObject mux)
{
    if (!file.Exists())
    {
        ComPtr<IBaseFilter> writer;
        HRESULT hr = CreateFilter(mux, writer);
        if (SUCCEEDED(hr))
        {
            hr = RecordPlans(writer.Get(), {PcmPlan(kPcmSamples)}, file.Path());
        }
        if (FAILED(hr))
        {
            return hr;
        }
    }
    ComPtr<IFileSourceFilter> load;
    HRESULT hr = source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(load.Receive()));
    return SUCCEEDED(hr) ? load->Load(file.Path().c_str(), NULL) : hr;
}

HRESULT LoadAviRecording(IBaseFilter* source)
{
    static TempPath file(L"contract.avi");
    return LoadRecording(source, file, CAviMux::CreateInstance);
}

HRESULT LoadAsfRecording(IBaseFilter* source)
{
    static TempPath file(L"contract.asf");
    return LoadRecording(source, file, CAsfMux::CreateInstance);
}

// A mux is given its file's name before the graph pauses.
HRESULT NameTargetFile(IBaseFilter* mux)
{
    static TempPath target(L"contract-target.bin");
    ComPtr<IFileSinkFilter> sink;
    HRESULT hr = mux->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(sink.Receive()));
    return SUCCEEDED(hr) ? sink->SetFileName(target.Path().c_str(), NULL) : hr;
}

// A toolkit media type object naming sound by its major type alone.
HRESULT SoundRequest(ComPtr<IVexoraMediaType>& type)
{
    HRESULT hr = CoCreateInstance(CLSID_VexoraMediaType, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraMediaType,
                                  reinterpret_cast<void**>(type.Receive()));
    if (SUCCEEDED(hr))
    {
        BSTR major = SysAllocString(kAudioType);
        hr = major != NULL ? type->put_MajorType(major) : E_OUTOFMEMORY;
        SysFreeString(major);
    }
    return hr;
}

HRESULT AcceptSound(IBaseFilter* target)
{
    ComPtr<IVexoraSampleTarget> sampleTarget;
    ComPtr<IVexoraMediaType> type;
    HRESULT hr = target->QueryInterface(IID_IVexoraSampleTarget, reinterpret_cast<void**>(sampleTarget.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = SoundRequest(type);
    }
    return SUCCEEDED(hr) ? sampleTarget->put_AcceptedType(type.Get()) : hr;
}

HRESULT OneSoundStreamIn(IBaseFilter* target)
{
    ComPtr<IVexoraMultiStreamTarget> streams;
    ComPtr<IVexoraMediaType> type;
    HRESULT hr = target->QueryInterface(IID_IVexoraMultiStreamTarget, reinterpret_cast<void**>(streams.Receive()));
    if (SUCCEEDED(hr))
    {
        hr = streams->put_StreamCount(1);
    }
    if (SUCCEEDED(hr))
    {
        hr = SoundRequest(type);
    }
    return SUCCEEDED(hr) ? streams->put_MediaType(0, type.Get()) : hr;
}

// A multi-stream source takes a whole type, format block and all: the one a sample target was
// connected with, as the audio replacer hands it on.
HRESULT OneSoundStreamOut(IBaseFilter* source)
{
    ComPtr<IVexoraMultiStreamSource> streams;
    HRESULT hr = source->QueryInterface(IID_IVexoraMultiStreamSource, reinterpret_cast<void**>(streams.Receive()));
    ComPtr<IBaseFilter> target;
    if (SUCCEEDED(hr))
    {
        hr = CoCreateInstance(CLSID_VexoraSampleTarget, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(target.Receive()));
    }
    if (SUCCEEDED(hr))
    {
        hr = AcceptSound(target.Get());
    }
    ComPtr<IVexoraMediaType> connected;
    if (SUCCEEDED(hr))
    {
        CTestGraph graph;
        ComPtr<CTestPushSource> pcm;
        *pcm.Receive() = CTestPushSource::Create(PcmPlan(0));
        hr = pcm ? graph.Add(pcm.Get(), L"PCM") : E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
        {
            hr = graph.Add(target.Get(), L"Sample target");
        }
        if (SUCCEEDED(hr))
        {
            hr = graph.ConnectDirect(pcm.Get(), target.Get());
        }
        ComPtr<IVexoraSampleTarget> sampleTarget;
        if (SUCCEEDED(hr))
        {
            hr = target->QueryInterface(IID_IVexoraSampleTarget, reinterpret_cast<void**>(sampleTarget.Receive()));
        }
        if (SUCCEEDED(hr))
        {
            hr = sampleTarget->get_ConnectedType(connected.Receive());
        }
    }
    if (SUCCEEDED(hr))
    {
        hr = streams->put_StreamCount(1);
    }
    return SUCCEEDED(hr) ? streams->put_MediaType(0, connected.Get()) : hr;
}

} // namespace

const std::vector<ShippedFilter>& ToolkitFilters()
{
    const PinRecord muxIn = {L"Input 01", L"Input 01", PINDIR_INPUT};
    const std::vector<IID> fileWriter = {IID_IFileSinkFilter, IID_IAMFilterMiscFlags};
    const std::vector<IID> fileSource = {IID_IFileSourceFilter};
    static const std::vector<ShippedFilter> filters = {
        {"VexoraSoundCapture",
         NULL,
         CLSID_VexoraWaveInSource,
         {{L"Capture", L"Capture", PINDIR_OUTPUT}},
         MEDIATYPE_Audio,
         NULL,
         {},
         {IID_IFileSourceFilter, IID_IFileSinkFilter},
         CWaveInSource::CreateInstance,
         NULL,
         VFW_S_CANT_CUE},
        {"VexoraAviMux",
         NULL,
         CLSID_VexoraAviMux,
         {muxIn},
         GUID_NULL,
         MonoPcm16,
         {IID_IFileSinkFilter, IID_IAMFilterMiscFlags, IID_IConfigAviMux, IID_IConfigInterleaving},
         {IID_IFileSourceFilter, IID_IMediaSeeking},
         CAviMux::CreateInstance,
         NameTargetFile},
        {"VexoraAsfMux",
         NULL,
         CLSID_VexoraAsfMux,
         {muxIn},
         GUID_NULL,
         MonoPcm16,
         fileWriter,
         {IID_IFileSourceFilter, IID_IConfigAviMux, IID_IConfigInterleaving},
         CAsfMux::CreateInstance,
         NameTargetFile},
        {"VexoraAviSource",
         NULL,
         CLSID_VexoraAviSource,
         {{L"Audio 0", L"Audio 0", PINDIR_OUTPUT}},
         MEDIATYPE_Audio,
         NULL,
         fileSource,
         {IID_IFileSinkFilter},
         CAviSourceFilter::CreateInstance,
         LoadAviRecording},
        {"VexoraAsfSource",
         NULL,
         CLSID_VexoraAsfSource,
         {{L"Audio 0", L"Audio 0", PINDIR_OUTPUT}},
         MEDIATYPE_Audio,
         NULL,
         fileSource,
         {IID_IFileSinkFilter},
         CAsfSourceFilter::CreateInstance,
         LoadAsfRecording},
        {"VexoraSampleTarget",
         VEXORA_DLL_PATH,
         CLSID_VexoraSampleTarget,
         {{L"In", L"In", PINDIR_INPUT}},
         GUID_NULL,
         MonoPcm16,
         {IID_IVexoraSampleTarget, IID_IDispatch, IID_IAMFilterMiscFlags},
         {IID_IFileSinkFilter, IID_IFileSourceFilter, IID_IVexoraMultiStreamTarget},
         NULL,
         AcceptSound},
        {"VexoraMultiStreamSource",
         VEXORA_DLL_PATH,
         CLSID_VexoraMultiStreamSource,
         {{L"Out 01", L"Out 01", PINDIR_OUTPUT}},
         MEDIATYPE_Audio,
         NULL,
         {IID_IVexoraMultiStreamSource, IID_IDispatch},
         {IID_IFileSourceFilter, IID_IVexoraSampleTarget, IID_IAMFilterMiscFlags},
         NULL,
         OneSoundStreamOut},
        {"VexoraMultiStreamTarget",
         VEXORA_DLL_PATH,
         CLSID_VexoraMultiStreamTarget,
         {{L"In 01", L"In 01", PINDIR_INPUT}},
         GUID_NULL,
         MonoPcm16,
         {IID_IVexoraMultiStreamTarget, IID_IDispatch, IID_IAMFilterMiscFlags},
         {IID_IFileSinkFilter, IID_IVexoraSampleTarget, IID_IVexoraMultiStreamSource},
         NULL,
         OneSoundStreamIn},
    };
    return filters;
}
