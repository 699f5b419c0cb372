// Which of the Join Files dialog's list buttons can be used, from the list alone: its entry count,
// how many entries are selected and which one (the first selected, -1 for none).
#pragma once

struct JoinButtonStates
{
    bool moveUp;
    bool moveDown;
    bool remove;
    bool removeAll;
    bool play;
    bool join;
};

JoinButtonStates ComputeJoinButtonStates(int count, int selectedCount, int selectedIndex);
