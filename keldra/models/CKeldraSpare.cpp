/*
 * Holds the one capture control behind the device and compressor lists, either created here
 * through COM or handed in by the caller.
 */
#include "CKeldraSpare.h"

#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"

namespace {
const int kSpareLibraryText = 0;

const CVxStringDepository& SpareTexts()
{
    static const CVxStringDepository texts{{kSpareLibraryText, "multimedia library"}};
    return texts;
}
} // namespace

CKeldraSpare::CKeldraSpare()
{
    // COM must already be initialised on this thread; otherwise the creation fails and the
    // constructor throws.
    if (FAILED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                reinterpret_cast<void**>(m_control.Receive()))))
    {
        throw CVxNoInterfaceException(SpareTexts().GetString(kSpareLibraryText));
    }
}

CKeldraSpare::CKeldraSpare(IVexoraCapture* control) : m_control(control)
{
}

CKeldraSpare::~CKeldraSpare() = default;
