/*
 * Keeps a fixed table of disc error messages and hands it out by reference.
 */
#include "PlayerDvdTexts.h"

// The table is a local static, built on the first call and kept until the program ends, so the
// returned reference stays valid between calls. The numbers are the lookup keys: renumbering an
// entry changes which error shows its text. Text 4 ends in a question, so whoever shows it has to
// offer an answer, while the others only state a failure.
const CVxStringDepository& PlayerDvdTexts()
{
    // The system's own wording, kept as it stands (text 3 included).
    static const CVxStringDepository texts{
        {1, "An unexpected error (possibly incorrectly authored content was encountered.\n"
            "Can't playback this DVD-Video disc."},
        {2, "Key exchange for DVD copy protection failed.\nCan't playback this DVD-Video disc."},
        {3, "This DVD-Video disc is incorrectly authored for v1.0  of the spec.\nCan't playback this disc."},
        {4, "This DVD-Video disc Can't be played, because it is not authored to play in the current system "
            "region.\nThe region mismatch may be fixed by changing the system region.\n\nDo you want to change "
            "system region now?"},
        {5, "Player parental level is set lower than the lowest parental level available in this DVD-Video "
            "content.\nCan't playback this DVD-Video disc."},
        {6, "This DVD-Video content is protected by Macrovision. The system does not satisfy Macrovision "
            "requirement.\nCan't continue playing this disc."},
        {7, "No DVD-Video disc can be played on this system, because the system region does not match the "
            "decoder region.\nPlease contact the manufacturer of this system."},
        {8, "This DVD-Video disc Can't be played on this system, because it is not authored to be played in the "
            "installed decoder's region.\nCan't playback this DVD-Video disc."},
    };
    return texts;
}
