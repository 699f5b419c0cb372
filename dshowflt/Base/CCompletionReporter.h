// How a renderer tells the graph that its streams ended. The graph takes EC_COMPLETE only while
// it runs, yet a source pushes while the graph is paused, so a short stream can end before the
// graph runs; a completion reached while the filter does not run is held and sent when it runs,
// or the graph never hears of it. Stopping forgets a held completion.
#pragma once

#include "BasePlatform.h"
#include "CCritSec.h"

class CBaseFilter;

class CCompletionReporter
{
public:
    explicit CCompletionReporter(CBaseFilter* pFilter);
    CCompletionReporter(const CCompletionReporter&) = delete;
    CCompletionReporter& operator=(const CCompletionReporter&) = delete;

    // The filter's state changes, each called once the filter's own change succeeded.
    void Running();
    void Paused();
    void Stopped();
    // Every stream of the filter ended: reported now while the filter runs, else once it runs.
    void StreamsEnded();

private:
    CBaseFilter* const m_pFilter;
    CCritSec m_lock;
    bool m_running;
    bool m_pending;
};
