// The shared test recording sinks as the toolkit's tests use them: held through ComPtr, so that
// no test releases one by hand, and a graph run until every sink has had its end of stream.
#pragma once

#include <streams.h>

#include <vector>

#include "CTestGraph.h"
#include "CTestRecordingSink.h"
#include "ComPtr.h"

// Makes a recording sink taking any type and hands its one reference to `holder`; the sink, or
// NULL. The sink lives while the holder or a graph holding it does.
CTestRecordingSink* CreateHeldRecordingSink(ComPtr<IBaseFilter>& holder);

// Runs the graph until every sink has had its end of stream, or a filter aborts the run, or
// `timeoutMs` pass (VFW_E_TIMEOUT); then stops it. The sinks' own end of stream is waited on,
// not the graph's completion: a source pushes while the graph pauses, so a short stream can end
// before the graph runs, and the platform's graph drops a completion reported that early.
HRESULT RunUntilSinksEnd(CTestGraph& graph, const std::vector<CTestRecordingSink*>& sinks, DWORD timeoutMs);
