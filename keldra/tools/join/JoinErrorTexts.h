// The texts of the Join Files tool's failures, by the ids the code asks for them.
#pragma once

#include "CVxStringDepository.h"

enum JoinErrorText
{
    kJoinLibraryFailedText = 0,
    kJoinVideoCompressorFailedText = 3,
    kJoinAudioCompressorFailedText = 4,
    kJoinFailedText = 23,
    kJoinAbortedText = 24,
    kJoinDestinationIsSourceText = 25,
    kJoinCannotPlayText = 26,
    kJoinFileNotFoundText = 27,
};

const CVxStringDepository& JoinErrorTexts();
