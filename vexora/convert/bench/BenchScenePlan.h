// The pictures the benchmarks code as a recording's video arrives: one of the screen codec's
// benchmark scenes as a push source's plan of 24-bit RGB frames.
#pragma once

#include "ScrBenchScenes.h"
#include "TestStreamPlan.h"

// `frames` pictures of the scene at the size, a frame every `frameTime`, from `firstStep` steps
// on: frame n is the scene after firstStep + n steps.
TestStreamPlan ScenePlan(CScrBenchScene::Kind kind, long width, long height, int frames, REFERENCE_TIME frameTime,
                         int firstStep = 0);
