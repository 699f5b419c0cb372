/*
 * Asks whether anyone listens when the call depth leaves zero, forgets the answer when it returns
 * there, and counts each line before writing it.
 */
#include "ScrTracer.h"

#include "ScrPlatform.h"

CScrTracer::Call::Call(CScrTracer& tracer) : m_tracer(tracer)
{
    if (m_tracer.m_depth++ == 0)
        m_tracer.m_listened = ScrTraceListened();
}

CScrTracer::Call::~Call()
{
    if (--m_tracer.m_depth == 0)
        m_tracer.m_listened = false;
}

void CScrTracer::Write(const char* function)
{
    m_formatted.fetch_add(1, std::memory_order_relaxed);
    ScrTrace(m_owner, function);
}
