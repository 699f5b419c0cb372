/*
 * Completes a chosen file name with an extension, judging by its file-name part alone.
 */
#include "ReplacerSaveAsName.h"

#include "CVxFileNameString.h"

namespace {

const char kAviExtension[] = ".avi";
const int kMaxPath = 260;
const int kCutLength = 254;

} // namespace

CString ReplacerSaveAsName(const CString& chosen)
{
    if (CVxFileNameString(chosen).GetFileName().Find('.') >= 0)
        return chosen;
    // A name of 257 characters would reach 261, so it is cut to 254 and ends at 258; one of 256
    // reaches exactly 260 and stays whole.
    CString name = chosen.GetLength() + 4 > kMaxPath ? chosen.Left(kCutLength) : chosen;
    name += kAviExtension;
    return name;
}
