// The driver's entry point: every driver and compressor message the
// compression manager sends. No exception leaves it: it is a system callback.
#include "CRessikDriver.h"
#include "CRessikInstanceList.h"
#include "RessikInstances.h"

#include <windows.h>
#include <mmsystem.h>
#include <vfw.h>

#include <memory>
#include <new>

namespace {
// Owns the open driver objects. Open adds to it, Close takes out of it, and an instance message
// goes through Find, so the id a host passes is looked up here and not simply cast to a pointer.
CRessikInstanceList g_instances;

// The result doubles as the instance id for later messages: the object's address, or 0 when the
// open failed. The reason goes into dwError, which can only be set when the manager passed a
// record.
LRESULT Open(ICOPEN* open)
{
    // The manager also opens the driver without an open-parameters record.
    if (open && open->fccType != ICTYPE_VIDEO)
        return 0;
    // With nothrow, a failed allocation shows as null and is reported below as a memory error. An
    // exception thrown by the constructor still leaves Open and becomes 0 in DriverProc.
    std::unique_ptr<CRessikDriver> instance(new (std::nothrow) CRessikDriver);
    if (!instance)
    {
        if (open)
            open->dwError = static_cast<DWORD>(ICERR_MEMORY);
        return 0;
    }
    // The settings are loaded before the instance joins the list, so no message can find it half
    // set up.
    instance->RetrieveRegSettings();
    // The address is taken before the move, because the unique_ptr may no longer hold it
    // afterwards.
    CRessikDriver* const id = instance.get();
    if (!g_instances.Add(std::move(instance)))
    {
        if (open)
            open->dwError = static_cast<DWORD>(ICERR_MEMORY);
        return 0;
    }
    if (open)
        open->dwError = ICERR_OK;
    return reinterpret_cast<LRESULT>(id);
}

LRESULT Close(DWORD_PTR id)
{
    // Remove hands the ownership back, so the object is already out of the list while its settings
    // are written, and it is destroyed when this function returns. An id that yields no instance
    // is still answered with 1.
    std::unique_ptr<CRessikDriver> instance = g_instances.Remove(id);
    if (instance)
        instance->WriteRegSettings();
    return 1;
}

const BITMAPINFOHEADER* Header(LPARAM param)
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(param);
}

// The messages that act on an open instance.
LRESULT InstanceMessage(CRessikDriver* driver, UINT message, LPARAM param1, LPARAM param2)
{
    // Whether the codec's trace is written is decided once for the whole message.
    const CScrTracer::Call call(driver->Tracer());
    // What param1 and param2 hold depends on the message: two format headers, a buffer and its
    // size, or a record. Each case only casts them and returns the driver's result unchanged.
    switch (message)
    {
    case DRV_CONFIGURE:
    case ICM_CONFIGURE:
        return driver->ConfigDlg(reinterpret_cast<HWND>(param1));
    case ICM_ABOUT:
        return driver->AboutDlg(reinterpret_cast<HWND>(param1));
    case ICM_GETSTATE:
        return driver->SaveSettings(reinterpret_cast<void*>(param1), param2);
    case ICM_SETSTATE:
        return driver->LoadSettings(reinterpret_cast<const void*>(param1), param2);
    case ICM_GETINFO:
        return driver->GetInfo(reinterpret_cast<ICINFO*>(param1), param2);
    case ICM_COMPRESS_QUERY:
        return driver->CheckTransform(Header(param1), Header(param2));
    case ICM_COMPRESS_GET_FORMAT:
        return driver->GetFormat(Header(param1), reinterpret_cast<BITMAPINFOHEADER*>(param2));
    case ICM_COMPRESS_GET_SIZE:
        return driver->GetMaxFrameSize(Header(param1), Header(param2));
    case ICM_COMPRESS_BEGIN:
        return driver->CompressBegin(Header(param1), Header(param2));
    case ICM_COMPRESS:
        return driver->Compress(reinterpret_cast<ICCOMPRESS*>(param1));
    case ICM_COMPRESS_END:
        return driver->CompressEnd();
    case ICM_DECOMPRESS_QUERY:
        return driver->CheckDecompressTransform(Header(param1), Header(param2));
    case ICM_DECOMPRESS_GET_FORMAT:
        return driver->GetDecodedFormat(Header(param1), reinterpret_cast<BITMAPINFOHEADER*>(param2));
    case ICM_DECOMPRESS_BEGIN:
        return driver->DecompressBegin(Header(param1), Header(param2));
    // Both decompress messages end in the same Decompress call. The record is unpacked here, which
    // is why a null one has to be refused here, while most other cases pass their pointers on
    // unread.
    case ICM_DECOMPRESS:
    {
        const auto* params = reinterpret_cast<const ICDECOMPRESS*>(param1);
        if (!params)
            return ICERR_BADPARAM;
        return driver->Decompress(params->dwFlags, params->lpbiInput, params->lpInput, params->lpbiOutput,
                                  params->lpOutput);
    }
    case ICM_DECOMPRESS_END:
    case ICM_DECOMPRESSEX_END:
        return driver->DecompressEnd();
    // These three share one record type, so the null check is made once and the message is looked
    // at again below.
    case ICM_DECOMPRESSEX_QUERY:
    case ICM_DECOMPRESSEX_BEGIN:
    case ICM_DECOMPRESSEX:
    {
        const auto* params = reinterpret_cast<const ICDECOMPRESSEX*>(param1);
        if (!params)
            return ICERR_BADPARAM;
        if (message == ICM_DECOMPRESSEX_QUERY)
            return driver->CheckDecompressTransform(params->lpbiSrc, params->lpbiDst);
        if (message == ICM_DECOMPRESSEX_BEGIN)
            return driver->DecompressBegin(params->lpbiSrc, params->lpbiDst);
        return driver->Decompress(params->dwFlags, params->lpbiSrc, params->lpSrc, params->lpbiDst, params->lpDst);
    }
    // Not reached through Dispatch as long as NeedsInstance lists exactly the cases above.
    default:
        return ICERR_UNSUPPORTED;
    }
}

// Has to name the same messages as the switch in InstanceMessage. A message added only there never
// arrives: Dispatch hands it to DefDriverProc or answers ICERR_UNSUPPORTED.
bool NeedsInstance(UINT message)
{
    switch (message)
    {
    case DRV_CONFIGURE:
    case ICM_CONFIGURE:
    case ICM_ABOUT:
    case ICM_GETSTATE:
    case ICM_SETSTATE:
    case ICM_GETINFO:
    case ICM_COMPRESS_QUERY:
    case ICM_COMPRESS_GET_FORMAT:
    case ICM_COMPRESS_GET_SIZE:
    case ICM_COMPRESS_BEGIN:
    case ICM_COMPRESS:
    case ICM_COMPRESS_END:
    case ICM_DECOMPRESS_QUERY:
    case ICM_DECOMPRESS_GET_FORMAT:
    case ICM_DECOMPRESS_BEGIN:
    case ICM_DECOMPRESS:
    case ICM_DECOMPRESS_END:
    case ICM_DECOMPRESSEX_QUERY:
    case ICM_DECOMPRESSEX_BEGIN:
    case ICM_DECOMPRESSEX:
    case ICM_DECOMPRESSEX_END:
        return true;
    default:
        return false;
    }
}

// Messages that need no instance are answered first, then those that do. What is left goes to the
// system's default handler if it is a general driver message, and is refused if it is a codec
// message.
LRESULT Dispatch(DWORD_PTR id, HDRVR driver, UINT message, LPARAM param1, LPARAM param2)
{
    switch (message)
    {
    case DRV_OPEN:
        return Open(reinterpret_cast<ICOPEN*>(param2));
    case DRV_CLOSE:
        return Close(id);
    // No state hangs on these, so 1 is a plain success; for DRV_QUERYCONFIGURE it says that there
    // is a settings dialog.
    case DRV_LOAD:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_FREE:
    case DRV_QUERYCONFIGURE:
    case DRV_INSTALL:
    case DRV_REMOVE:
        return 1;
    // A null param1 is tolerated and still gets ICERR_OK; nothing is written then.
    case ICM_GETDEFAULTKEYFRAMERATE:
        if (param1)
            *reinterpret_cast<DWORD*>(param1) = 0;
        return ICERR_OK;
    case ICM_GET:
        return 0;
    case ICM_DECOMPRESS_SET_PALETTE:
    case ICM_DECOMPRESS_GET_PALETTE:
    case ICM_COMPRESS_FRAMES_INFO:
    case ICM_GETDEFAULTQUALITY:
    case ICM_GETQUALITY:
    case ICM_SETQUALITY:
        return ICERR_UNSUPPORTED;
    default:
        break;
    }
    if (NeedsInstance(message))
    {
        // An id that no open made (0 among them) reaches no instance.
        CRessikDriver* const instance = g_instances.Find(id);
        // DRV_CONFIGURE is a general driver message with 0 as its negative answer, whereas the ICM
        // messages report ICERR codes.
        if (!instance)
            return message == DRV_CONFIGURE ? 0 : ICERR_BADHANDLE;
        return InstanceMessage(instance, message, param1, param2);
    }
    // Codec messages start at DRV_USER, so only numbers below it mean anything to DefDriverProc.
    if (message < DRV_USER)
        return DefDriverProc(id, driver, message, param1, param2);
    return ICERR_UNSUPPORTED;
}
} // namespace

void RessikDestroyInstances()
{
    g_instances.Clear();
}

extern "C" LRESULT CALLBACK DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM param1, LPARAM param2)
{
    try
    {
        return Dispatch(id, driver, message, param1, param2);
    }
    catch (...)
    {
        // A failed open must give 0, since a non-zero result such as ICERR_INTERNAL would be taken
        // for an instance id.
        return message == DRV_OPEN ? 0 : ICERR_INTERNAL;
    }
}
