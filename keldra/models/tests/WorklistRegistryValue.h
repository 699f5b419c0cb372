// The worklist's registry value in the run's shared prefix, for the worklist's Windows tests.
// The header names no framework type, so that a test including the DirectShow headers can use
// it: the framework's window class and those headers do not meet in one source.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

class IVxSerializable;

// While it lives, the application object stores below the product's key, and the worklist's
// section is gone at the start and at the end; the company's and the product's keys go again
// when the test made them.
class WorklistRegistryValue
{
public:
    WorklistRegistryValue();
    ~WorklistRegistryValue();
    WorklistRegistryValue(const WorklistRegistryValue&) = delete;
    WorklistRegistryValue& operator=(const WorklistRegistryValue&) = delete;

    // The worklist stored into, or loaded from, its value through the registry store.
    void Save(IVxSerializable* worklist) const;
    void Load(IVxSerializable* worklist) const;
    // The value's bytes as the registry holds them; empty when there is none.
    std::vector<BYTE> Raw() const;

private:
    bool m_companyExisted;
    bool m_productExisted;
    struct Names;
    std::unique_ptr<Names> m_oldNames;
};
