/*
 * Turns prepared samples into a plan whose functions look them up by index. The samples sit in one
 * shared block held by fill and sync, so the plan and its copies can outlive this call without
 * copying the bytes.
 */
#include "TestStreamPlan.h"

#include <algorithm>
#include <cstring>
#include <memory>

TestStreamPlan PlanOfSamples(const CMediaType& type, std::vector<TestSample> samples, REFERENCE_TIME frameTime)
{
    const std::shared_ptr<const std::vector<TestSample>> prepared =
        std::make_shared<const std::vector<TestSample>>(std::move(samples));
    TestStreamPlan plan;
    plan.type = type;
    plan.samples = static_cast<int>(prepared->size());
    // Starting at 1 keeps the buffer size above zero when there are no samples or all are empty.
    plan.bufferSize = 1;
    for (const TestSample& sample : *prepared)
    {
        plan.bufferSize = std::max(plan.bufferSize, static_cast<long>(sample.data.size()));
    }
    plan.fill = [prepared](int n, BYTE* data, long capacity) {
        const std::vector<BYTE>& bytes = (*prepared)[n].data;
        const long length = std::min(capacity, static_cast<long>(bytes.size()));
        if (length > 0)
        {
            std::memcpy(data, bytes.data(), length);
        }
        return length;
    };
    plan.sync = [prepared](int n) { return (*prepared)[n].sync; };
    // With a frameTime of 400000, sample 2 runs from 800000 to 1200000.
    plan.start = [frameTime](int n) { return n * frameTime; };
    plan.stop = [frameTime](int n) { return (n + 1) * frameTime; };
    return plan;
}
