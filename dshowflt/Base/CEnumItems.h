// The shape both enumerators of the base classes share (CEnumPins, CEnumMediaTypes): a position
// in a set its owner hands out item by item, and the version of that set when the enumerator
// began. Once the owner's set changes, every call but Reset answers VFW_E_ENUM_OUT_OF_SYNC.
// The enumerator holds a reference on its owner.
//
// Derived names the set with three static functions and is made from an owner and, for Clone,
// from the enumerator it copies:
//   LONG Version(Owner* pOwner)                               the set's current version
//   HRESULT TakeItem(Owner* pOwner, int position, Item* pItem)
//       S_OK with the item at the position for the caller, S_FALSE past the end
//   void FreeItem(Item item)                                  gives back an item TakeItem handed out
//   Derived(Owner* pOwner, const Derived* pFrom)
#pragma once

#include <new>

#include "BasePlatform.h"
#include "GuardedCall.h"

template <class Derived, class Interface, const IID* piid, class Owner, class Item>
class CEnumItems : public Interface
{
public:
    CEnumItems(const CEnumItems&) = delete;
    CEnumItems& operator=(const CEnumItems&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        CheckPointer(ppv, E_POINTER);
        if (riid == *piid || riid == IID_IUnknown)
        {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG cRef = InterlockedDecrement(&m_cRef);
        if (cRef == 0)
        {
            delete static_cast<Derived*>(this);
        }
        return static_cast<ULONG>(cRef);
    }

    // S_OK when all cItems came, S_FALSE when the set ended first. Without pcFetched only one
    // item may be asked for. A failure hands out nothing.
    STDMETHODIMP Next(ULONG cItems, Item* pItems, ULONG* pcFetched) override
    {
        CheckPointer(pItems, E_POINTER);
        if (pcFetched == NULL && cItems > 1)
        {
            return E_INVALIDARG;
        }
        if (pcFetched != NULL)
        {
            *pcFetched = 0;
        }
        ULONG fetched = 0;
        const HRESULT hr = GuardedCall([&]() -> HRESULT {
            if (OutOfSync())
            {
                return VFW_E_ENUM_OUT_OF_SYNC;
            }
            while (fetched < cItems)
            {
                const HRESULT hrItem = Derived::TakeItem(m_pOwner, m_position, &pItems[fetched]);
                if (hrItem != S_OK)
                {
                    return FAILED(hrItem) ? hrItem : S_FALSE;
                }
                m_position++;
                fetched++;
            }
            return S_OK;
        });
        if (FAILED(hr))
        {
            for (ULONG i = 0; i < fetched; i++)
            {
                Derived::FreeItem(pItems[i]);
            }
            return hr;
        }
        if (pcFetched != NULL)
        {
            *pcFetched = fetched;
        }
        return hr;
    }

    // Moves past cItems items: S_FALSE, at the end of the set, when fewer were left.
    STDMETHODIMP Skip(ULONG cItems) override
    {
        return GuardedCall([&]() -> HRESULT {
            if (OutOfSync())
            {
                return VFW_E_ENUM_OUT_OF_SYNC;
            }
            for (; cItems > 0; cItems--)
            {
                Item item;
                const HRESULT hr = Derived::TakeItem(m_pOwner, m_position, &item);
                if (hr != S_OK)
                {
                    return FAILED(hr) ? hr : S_FALSE;
                }
                Derived::FreeItem(item);
                m_position++;
            }
            return S_OK;
        });
    }

    // Back to the start of the set as it is now.
    STDMETHODIMP Reset() override
    {
        return GuardedCall([&]() -> HRESULT {
            m_version = Derived::Version(m_pOwner);
            m_position = 0;
            return S_OK;
        });
    }

    // A new enumerator at the same position.
    STDMETHODIMP Clone(Interface** ppEnum) override
    {
        CheckPointer(ppEnum, E_POINTER);
        *ppEnum = NULL;
        return GuardedCall([&]() -> HRESULT {
            if (OutOfSync())
            {
                return VFW_E_ENUM_OUT_OF_SYNC;
            }
            *ppEnum = new (std::nothrow) Derived(m_pOwner, static_cast<const Derived*>(this));
            return *ppEnum != NULL ? S_OK : E_OUTOFMEMORY;
        });
    }

protected:
    // A new enumerator at the start of the owner's set, or a copy of pFrom's position and version.
    CEnumItems(Owner* pOwner, const CEnumItems* pFrom)
        : m_pOwner(pOwner), m_position(pFrom != NULL ? pFrom->m_position : 0),
          m_version(pFrom != NULL ? pFrom->m_version : Derived::Version(pOwner)), m_cRef(1)
    {
        m_pOwner->AddRef();
    }

    virtual ~CEnumItems() { m_pOwner->Release(); }

private:
    bool OutOfSync() const { return Derived::Version(m_pOwner) != m_version; }

    Owner* const m_pOwner;
    int m_position;
    LONG m_version;
    volatile LONG m_cRef;
};
