/*
 * Runs the toolkit's convert control far enough to take one scaled RGB frame from a media file.
 * The constructor creates the control, the sample target and the resize processor once, and they
 * are reused by each Grab. Grab connects the target and the file, derives the output size from the
 * input size, starts the run, and takes first the format and then the sample. It ends by closing
 * the conversion, on success as on failure, so that the shared control is let go before the next
 * picture.
 */
#include "CKeldraThumbnailsFactory.h"

#include "CVxBstr.h"
#include "CRect.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "KeldraConvertHelpers.h"
#include "VxHResult.h"
#include "VxFileFunctions.h"
#include "VexoraValues.h"

namespace {
const int kLibraryText = 0;

const CVxStringDepository& FactoryTexts()
{
    static const CVxStringDepository texts{{kLibraryText, "multimedia library"}};
    return texts;
}

// The toolkit's resize processor in its video processor category.
const char kResizeProcessorName[] =
    "@device:sw:{E526D606-22E7-494C-B81E-AC0A94BFE603}\\{E2B7DCDD-38C5-11D5-91F6-00104BDB8FF9}";
const char kVideoMajorType[] = "{73646976-0000-0010-8000-00AA00389B71}";
const char kRgb24Subtype[] = "{e436eb7d-524f-11ce-9f53-0020af0ba770}";
const DWORD kSampleTimeoutMs = 10000;

template <class T>
RefPtr<T> CreateToolkitObject(REFCLSID clsid, REFIID iid)
{
    RefPtr<T> object;
    // Each creation failure, whatever its HRESULT, becomes the same exception.
    if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.Receive()))))
    {
        throw CVxNoInterfaceException(FactoryTexts().GetString(kLibraryText));
    }
    return object;
}

// Stops the run and lets go of the target and the source, in that order; the first failure.
HRESULT CloseConversion(IVexoraConvert* pConvert)
{
    // All three calls are made even when an earlier one fails. If Stop succeeds and both resets
    // fail, the target's failure is returned.
    const HRESULT stopped = pConvert->Stop();
    const HRESULT targetReset = pConvert->ResetTarget();
    const HRESULT sourceReset = pConvert->ResetSource();
    return FAILED(stopped) ? stopped : FAILED(targetReset) ? targetReset : sourceReset;
}
} // namespace

CKeldraThumbnailsFactory::CKeldraThumbnailsFactory()
{
    m_convert = CreateToolkitObject<IVexoraConvert>(CLSID_VexoraConvert, IID_IVexoraConvert);
    m_target = CreateToolkitObject<IVexoraSampleTarget>(CLSID_VexoraSampleTarget, IID_IVexoraSampleTarget);
    AddConvertProcessor(m_convert.Get(), kResizeProcessorName, 0, VexoraVideoProcessors);
    RefPtr<IUnknown> processor;
    // The processor has to be added before its object can be fetched; the resize interface is then
    // kept for Grab to set sizes on.
    VxCheck(m_convert->get_ProcessorObject(VexoraFirstVideoProcessorObject, processor.Receive()));
    VxCheck(processor->QueryInterface(IID_IVexoraResize, reinterpret_cast<void**>(m_resize.Receive())));
    VxCheck(m_resize->put_Option1(-1));
    VxCheck(m_resize->put_Option2(0));
    VxCheck(m_resize->put_Option3(0));
    VxCheck(m_resize->put_Option4(4));

    RefPtr<IVexoraMediaType> accepted =
        CreateToolkitObject<IVexoraMediaType>(CLSID_VexoraMediaType, IID_IVexoraMediaType);
    CVxBstr major(kVideoMajorType);
    VxCheck(accepted->put_MajorType(major.Get()));
    CVxBstr subtype(kRgb24Subtype);
    VxCheck(accepted->put_Subtype(subtype.Get()));
    // Limiting the target to RGB24 video fixes the pixel layout of the bytes that Grab hands out.
    VxCheck(m_target->put_AcceptedType(accepted.Get()));
}

CKeldraThumbnailsFactory::~CKeldraThumbnailsFactory() = default;

RefPtr<IVexoraConvert> CKeldraThumbnailsFactory::GetConvertControl() const
{
    return m_convert;
}

void CKeldraThumbnailsFactory::Grab(const CString& path, const CSize& box, CKeldraSafeArray& format,
                                    CKeldraSafeArray& bits)
{
    // Made before the try block, since a failure here has no conversion to close.
    CVxBstr source(path);
    try
    {
        VxCheck(m_convert->put_TargetObject(m_target.Get()));
        VxCheck(m_convert->put_SourceFile(source.Get()));
        long width = 0;
        // The input size belongs to the file, so it can be read only after the source is set, and
        // the output size has to be in place before Start.
        VxCheck(m_resize->get_InputWidth(&width));
        long height = 0;
        VxCheck(m_resize->get_InputHeight(&height));
        CRect size(0, 0, width, height);
        // A 640 x 480 input in a box of 100 x 77 becomes 100 x 75, because the width is the
        // tighter limit.
        FitRectKeepAspect(size, CRect(0, 0, box.cx, box.cy), FALSE);
        VxCheck(m_resize->put_OutputWidth(size.Width()));
        VxCheck(m_resize->put_OutputHeight(size.Height()));
        VxCheck(m_convert->Start());
        {
            // The inner scope releases the connected type before the wait for the sample.
            RefPtr<IVexoraMediaType> connected;
            VxCheck(m_target->get_ConnectedType(connected.Receive()));
            VxCheck(connected->get_Format(format.Receive()));
        }
        RefPtr<IVexoraSample> sample;
        // Blocks the calling thread for up to 10 seconds.
        VxCheck(m_target->NextSample(kSampleTimeoutMs, sample.Receive()));
        VxCheck(sample->get_Data(bits.Receive()));
    }
    catch (...)
    {
        // The conversion is closed whatever failed; the first failure is the one reported.
        CloseConversion(m_convert.Get());
        throw;
    }
    // After a good grab a failing close is still thrown, although format and bits are already
    // filled.
    VxCheck(CloseConversion(m_convert.Get()));
}
