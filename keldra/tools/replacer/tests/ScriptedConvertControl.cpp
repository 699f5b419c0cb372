#include "ScriptedConvertControl.h"

namespace {

// One entry of a scripted list; it lives as long as the caller holds it.
class Entry final : public IVexoraDeviceEntry
{
public:
    Entry(const std::wstring& name, const std::wstring& friendlyName) : m_name(name), m_friendlyName(friendlyName) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IVexoraDeviceEntry)
        {
            *ppv = static_cast<IVexoraDeviceEntry*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* pName) override { return Give(pName, m_name); }
    HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* pName) override { return Give(pName, m_friendlyName); }

private:
    ~Entry() = default;

    static HRESULT Give(BSTR* p, const std::wstring& text)
    {
        if (!p)
            return E_POINTER;
        *p = SysAllocString(text.c_str());
        return *p ? S_OK : E_OUTOFMEMORY;
    }

    LONG m_refs = 1;
    std::wstring m_name;
    std::wstring m_friendlyName;
};

} // namespace

HRESULT ScriptedProcessorList::get_Count(long* pCount)
{
    if (!pCount)
        return E_POINTER;
    *pCount = static_cast<long>(entries.size());
    return S_OK;
}

HRESULT ScriptedProcessorList::get_Item(long index, IVexoraDeviceEntry** ppEntry)
{
    if (!ppEntry)
        return E_POINTER;
    *ppEntry = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return E_INVALIDARG;
    *ppEntry = new Entry(entries[index].first, entries[index].second);
    return S_OK;
}

HRESULT ScriptedProcessorList::get_SelectedIndex(long* pIndex)
{
    if (!pIndex)
        return E_POINTER;
    *pIndex = selected;
    return S_OK;
}

HRESULT ScriptedProcessorList::Select(long index)
{
    if (index < -1 || index >= static_cast<long>(entries.size()))
        return E_INVALIDARG;
    selected = index;
    return S_OK;
}

HRESULT ScriptedConvertControl::get_VideoCompressors(IVexoraProcessorList** ppList)
{
    if (!ppList)
        return E_POINTER;
    *ppList = &videoCompressors;
    return S_OK;
}

HRESULT ScriptedConvertControl::get_AudioCompressors(IVexoraProcessorList** ppList)
{
    if (!ppList)
        return E_POINTER;
    *ppList = &audioCompressors;
    return S_OK;
}

HRESULT ScriptedConvertControl::HasPropertyPage(long kind, VARIANT_BOOL* pHas)
{
    if (!pHas)
        return E_POINTER;
    const ScriptedProcessorList& list = kind == 0 ? videoCompressors : audioCompressors;
    *pHas = list.selected >= 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}
