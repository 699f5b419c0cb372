/*
 * Offers those audio property pages that the source model reports as present. Refresh walks a
 * fixed table of page kinds and adds each one the model has, with the kind as the entry's value.
 * ShowPropertyPage turns an index back into that kind and passes it to the model.
 */
#include "CKeldraAudioAdvancedOptionsProxy.h"

#include "CKeldraSourceModel.h"
#include "CVxStringDepository.h"
#include "KeldraMessageIds.h"

namespace {

// The page kinds, by the control's numbering; listed from the highest kind down.
const CVxStringDepository& AudioPages()
{
    static const CVxStringDepository texts{{5, "Audio device filter"},
                                           {7, "Audio capture pin"},
                                           {9, "Audio preview pin"},
                                           {11, "TV audio controls"},
                                           {13, "Audio or secondary crossbar"}};
    return texts;
}

const VXOBSERVERMAPENTRY kAudioAdvancedObserverMap[] = {KELDRA_PROXY_REFRESH_ENTRY(SourceDevicesChangedMessageId, long),
                                                        VX_OBSERVER_MAP_END};

} // namespace

CKeldraAudioAdvancedOptionsProxy::CKeldraAudioAdvancedOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraOptionsProxy<long>(pModel), m_selected(0)
{
    Refresh();
}

const VXOBSERVERMAPENTRY* CKeldraAudioAdvancedOptionsProxy::GetObserverMap() const
{
    return kAudioAdvancedObserverMap;
}

void CKeldraAudioAdvancedOptionsProxy::Select(int index)
{
    // Called only for its range check: a bad index throws here, before the remembered choice
    // changes.
    GetEnumeration().GetValue(index);
    m_selected = index;
}

int CKeldraAudioAdvancedOptionsProxy::GetSelected()
{
    return GetEnumeration().GetCount() == 0 ? -1 : m_selected;
}

void CKeldraAudioAdvancedOptionsProxy::Refresh()
{
    CKeldraSourceModel& model = Model();
    IVxEnumeration<long>& choices = GetEnumeration();
    choices.RemoveAll();
    // Back to the first entry, as the old index could mean another page, or none, in the refilled
    // list.
    m_selected = 0;
    if (!model.IsAudioAvailable())
    {
        // The list stays empty, so GetSelected gives -1.
        return;
    }
    for (POSITION pos = AudioPages().GetStartPosition(); pos;)
    {
        CString text;
        int kind = 0;
        AudioPages().GetNextEntry(pos, text, kind);
        // Kinds are not indexes: if the model has only 5 and 11, the list holds two entries, at
        // indexes 0 and 1.
        if (model.HasPropertyPage(kind))
        {
            choices.Add(kind, text);
        }
    }
}

void CKeldraAudioAdvancedOptionsProxy::ShowPropertyPage(int index, HWND parent)
{
    const long kind = GetEnumeration().GetValue(index);
    Model().ShowPropertyPage(static_cast<int>(kind), parent);
}
