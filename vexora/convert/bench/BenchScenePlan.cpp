/*
 * Builds a plan whose fill callback copies the scene's current picture and then advances the scene
 * one step. The callback shares ownership of the scene, which therefore outlives this function.
 */
#include "BenchScenePlan.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "TestMediaTypes.h"

TestStreamPlan ScenePlan(CScrBenchScene::Kind kind, long width, long height, int frames, REFERENCE_TIME frameTime,
                         int firstStep)
{
    TestStreamPlan plan;
    MakeVideoType(&plan.type, MEDIASUBTYPE_RGB24, 24, BI_RGB, width, height, frameTime);
    std::shared_ptr<CScrBenchScene> scene = std::make_shared<CScrBenchScene>(kind, width, height);
    for (int n = 0; n < firstStep; n++)
    {
        scene->Advance();
    }
    plan.samples = frames;
    plan.bufferSize = static_cast<long>(scene->ImageSize());
    // The frame number is ignored: the picture depends on how many fills came before, so frames
    // must be filled once each and in order.
    plan.fill = [scene](int, BYTE* data, long capacity) {
        const long bytes = std::min(capacity, static_cast<long>(scene->ImageSize()));
        std::memcpy(data, scene->Picture(), static_cast<size_t>(bytes));
        scene->Advance();
        return bytes;
    };
    plan.start = [frameTime](int n) { return REFERENCE_TIME(n) * frameTime; };
    plan.stop = [frameTime](int n) { return REFERENCE_TIME(n + 1) * frameTime; };
    return plan;
}
