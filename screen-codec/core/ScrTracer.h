// The codec's debugger trace: one line per traced member call ("Instance =
// 0x..., Function = ..."), written only while someone listens to the
// debugger output. Writing a line costs far more than the step it names (a
// scrolling frame makes tens of thousands), so with nobody listening a frame
// would spend nearly all its time on lines no one reads.
//
// Whether anyone listens is asked once per public call: the outermost Call
// asks, calls nested in it (a driver message running codec members) keep
// its answer, and every line of the call follows it, so a call's lines are
// either all written or none. Lines may come from the codec's worker threads
// while a call runs; they only read the answer.
#pragma once

#include <atomic>
#include <cstdint>

class CScrTracer
{
public:
    // `owner` is the object the lines name.
    explicit CScrTracer(const void* owner) : m_owner(owner) {}
    CScrTracer(const CScrTracer&) = delete;
    CScrTracer& operator=(const CScrTracer&) = delete;

    // One public call: the outermost asks whether anyone listens, then the
    // call's own line is written (none for a call opened without a name).
    class Call
    {
    public:
        explicit Call(CScrTracer& tracer);
        Call(CScrTracer& tracer, const char* function) : Call(tracer) { m_tracer.Line(function); }
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CScrTracer& m_tracer;
    };

    // A line of a step inside the open call; nothing outside a listened call.
    void Line(const char* function)
    {
        if (m_listened)
            Write(function);
    }

    // Lines formatted since construction (for tests: none while nobody listens).
    uint64_t FormattedLines() const { return m_formatted.load(); }

private:
    void Write(const char* function);

    const void* m_owner;
    int m_depth = 0;
    bool m_listened = false;
    std::atomic<uint64_t> m_formatted{0};
};
