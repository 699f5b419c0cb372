// Test-only: a slow input for the merge. While it lives, the toolkit's sample targets created in
// this apartment are the module's own, and the first one created holds one of its samples back
// for a while before handing it on, as a reader slowed down by a busy machine would; its
// convert control keeps running meanwhile. The header names no DirectShow or framework type.
#pragma once

#include <windows.h>

class SlowSampleTargets
{
public:
    // The sample of that number (from 1) of the first target is handed on `holdMs` late.
    SlowSampleTargets(int heldSample, DWORD holdMs);
    ~SlowSampleTargets();
    SlowSampleTargets(const SlowSampleTargets&) = delete;
    SlowSampleTargets& operator=(const SlowSampleTargets&) = delete;

    bool Registered() const { return m_cookie != 0; }
    // How many waits of the first target ended without a sample while the sample was held.
    int TimedOutWaits() const;

private:
    class Factory;
    Factory* m_factory;
    DWORD m_cookie = 0;
};
