// Test-only: OK-only boxes are shown, not answered at once, while the holder lives, so that a case
// reads their texts. A test session answers them at once (KOVA_UNATTENDED=1) so that no run waits
// on one; the boxes read the run-time library's copy of the environment, which this changes.
#pragma once

#include <cstdlib>

class AttendedBoxes
{
public:
    AttendedBoxes() { _putenv("KOVA_UNATTENDED=0"); }
    ~AttendedBoxes() { _putenv("KOVA_UNATTENDED=1"); }
    AttendedBoxes(const AttendedBoxes&) = delete;
    AttendedBoxes& operator=(const AttendedBoxes&) = delete;
};
