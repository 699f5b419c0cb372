// The driver's open instances. Hosts open and close instances from several
// threads, so every access to the list holds its lock; an instance itself is
// driven only by the host that opened it.
#pragma once

#include "CRessikDriver.h"

#include <windows.h>

#include <memory>
#include <vector>

class CRessikInstanceList
{
public:
    CRessikInstanceList();
    ~CRessikInstanceList();
    CRessikInstanceList(const CRessikInstanceList&) = delete;
    CRessikInstanceList& operator=(const CRessikInstanceList&) = delete;

    // Takes ownership; false (and the instance destroyed) when it cannot be listed.
    bool Add(std::unique_ptr<CRessikDriver> instance);
    // Hands the instance with this driver id back to the caller, or null.
    std::unique_ptr<CRessikDriver> Remove(DWORD_PTR id);
    // The listed instance with this driver id, or null.
    CRessikDriver* Find(DWORD_PTR id);
    // Destroys every listed instance.
    void Clear();

private:
    CRITICAL_SECTION m_lock;
    std::vector<std::unique_ptr<CRessikDriver>> m_instances;
};
