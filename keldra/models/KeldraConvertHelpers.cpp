/*
 * Inserts a registered processor into the convert control's selected list. The kind picks a pair
 * of lists, the name is looked up in both, and the entry found in the registered list is handed to
 * the selected one.
 */
#include "KeldraConvertHelpers.h"

#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "RefPtr.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {
// Lets TakeList fetch and check any of the four lists through one path.
typedef HRESULT (STDMETHODCALLTYPE IVexoraConvert::*ProcessorListGetter)(IVexoraProcessorList**);

RefPtr<IVexoraProcessorList> TakeList(IVexoraConvert* pControl, ProcessorListGetter getter)
{
    RefPtr<IVexoraProcessorList> list;
    VxCheck((pControl->*getter)(list.Receive()));
    return list;
}
} // namespace

void AddConvertProcessor(IVexoraConvert* pControl, const CString& name, long position, long kind)
{
    if (kind != VexoraAudioProcessors && kind != VexoraVideoProcessors)
    {
        throw CVxException("");
    }
    const bool audio = kind == VexoraAudioProcessors;
    RefPtr<IVexoraProcessorList> registered =
        TakeList(pControl, audio ? &IVexoraConvert::get_RegisteredAudioProcessors
                                 : &IVexoraConvert::get_RegisteredVideoProcessors);
    RefPtr<IVexoraProcessorList> selected = TakeList(pControl, audio ? &IVexoraConvert::get_SelectedAudioProcessors
                                                                     : &IVexoraConvert::get_SelectedVideoProcessors);
    // Both lists are fetched before this test, so a control that fails to supply them throws even
    // for an empty name.
    if (name.IsEmpty())
    {
        return;
    }
    CVxBstr text(name);
    long registeredIndex = -1;
    VxCheck(registered->Find(text.Get(), &registeredIndex));
    long selectedIndex = -1;
    VxCheck(selected->Find(text.Get(), &selectedIndex));
    // The test against -1 matters when appending: a processor not yet selected has selectedIndex
    // -1, which would equal position -1 and be refused.
    if (registeredIndex == -1 || (selectedIndex != -1 && selectedIndex == position))
    {
        throw CVxNoInterfaceException("");
    }
    RefPtr<IVexoraDeviceEntry> entry;
    VxCheck(registered->get_Item(registeredIndex, entry.Receive()));
    VARIANT at;
    VariantInit(&at);
    V_VT(&at) = VT_I4;
    V_I4(&at) = position;
    VxCheck(selected->Insert(entry.Get(), at));
}
