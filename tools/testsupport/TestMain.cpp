// The main of every Windows test program: GoogleTest's run, then a record of the status main
// returns, for the runner (ExitRecord.h).
#include "ExitRecord.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RecordExit(RUN_ALL_TESTS());
}
