/*
 * Holds the replacer's wording in two tables that map a number to a string, one for general texts
 * and one for zoom levels. Each table is built on the first call of its function and then shared
 * by all callers through a const reference.
 */
#include "AudioReplacerTexts.h"

const CVxStringDepository& AudioReplacerTexts()
{
    // The keys must match the AudioReplacerText values, since callers look texts up by those
    // names. The placeholders are part of the contract too: text 6 takes eight integers, hours to
    // milliseconds for position and then duration, and text 7 takes one.
    static const CVxStringDepository texts = {
        {0, "Replace Audio"},
        {1, "Not Ready"},
        {2, "Stopped"},
        {3, "Paused"},
        {4, "Recording"},
        {5, "Playing"},
        {6, " %02d:%02d:%02d.%03d/%02d:%02d:%02d.%03d "},
        {7, "%d%%"},
        {8, "Left"},
        {9, "Right"},
        {10, "Center"},
        {11, "Can't instantiate player library."},
        {12, "Can't instantiate capture library."},
        {13, "Can't instantiate converter library."},
        {14, "KMMAudioTmp.wav"},
        {15, "KMMMergeTmp.avi"},
        {16, "Can't play file."},
        {17, "Unknown error."},
        {18, "Can't pause playback."},
        {19, "Can't stop playback."},
        {20, "00000000-0000-0000-0000-000000000000"},
        {21, "Could not play video, required codec is not installed\nFOURCC: %c%c%c%c."},
        {22, "Could not play video, required codec is not installed."},
        {23, "Could not play audio, required codec is not installed."},
        {24, "Playing - %s"},
        {25, "All Supported Formats (*.avi;*.asf)|*.avi;*.asf|AVI (*.avi)|*.avi|ASF (Custom Codecs - Kova Mux) "
             "(*.asf)|*.asf||"},
        {26, "AVI (*.avi)|*.avi||"},
        {27, "ASF (Custom Codecs - Kova Mux) (*.asf)|*.asf||"},
        {28, "Replace Audio"},
        {29, "Unknown"},
        {30, "Exit Full Screen"},
        {31, "Do you want to save the changes?"},
    };
    return texts;
}

const CVxStringDepository& AudioReplacerZoomTexts()
{
    static const CVxStringDepository texts = {
        {0, "25%"}, {1, "50%"}, {2, "75%"}, {3, "100%"}, {4, "200%"}, {5, "300%"}, {6, "400%"},
    };
    return texts;
}
