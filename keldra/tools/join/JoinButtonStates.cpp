/*
 * Derives the button states from three numbers, without touching the list.
 */
#include "JoinButtonStates.h"

JoinButtonStates ComputeJoinButtonStates(int count, int selectedCount, int selectedIndex)
{
    const bool single = selectedCount == 1;
    JoinButtonStates states;
    states.moveUp = single && selectedIndex != 0;
    // With 3 entries, index 2 is the last and cannot move down.
    states.moveDown = single && selectedIndex != count - 1;
    states.remove = selectedCount > 0;
    states.removeAll = count > 0;
    states.play = single;
    states.join = count > 1;
    return states;
}
