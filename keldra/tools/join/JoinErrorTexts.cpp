#include "JoinErrorTexts.h"

// The apostrophes of texts 25 to 27 are the typographic ones of the system's code page (0x92).
const CVxStringDepository& JoinErrorTexts()
{
    static const CVxStringDepository texts{
        {kJoinLibraryFailedText, "Can't instantiate convert library."},
        {kJoinVideoCompressorFailedText,
         "Unexpected error occurred while trying to select the video compressor.\nThis situation may occur when you "
         "select unstable codecs and try to perform join process.\n\nThe Join Files dialog has become unstable and "
         "will be closed."},
        {kJoinAudioCompressorFailedText,
         "Unexpected error occurred while trying to select the audio compressor.\nThis situation may occur when you "
         "select unstable codecs and try to perform join process.\n\nThe Join Files dialog has become unstable and "
         "will be closed."},
        {kJoinFailedText,
         "Join failed.\n\nPlease make sure that all source files have same characteristics; video size, sample size, "
         "video frame rate, compression...etc. Also make sure that no source file is using inter-frame video or audio "
         "compression.\n(You can modify the source files to make them have same characteristics by using the Kova "
         "Convert Application)."},
        {kJoinAbortedText, "Join aborted."},
        {kJoinDestinationIsSourceText,
         "Destination file can\x92t be one of the sources files.\nPlease remove the destination file from the sources "
         "files list, or select another destination file name."},
        {kJoinCannotPlayText, "Can\x92t play file."},
        {kJoinFileNotFoundText, "Can\x92t find file."}};
    return texts;
}
