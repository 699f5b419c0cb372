/*
 * Reads lists of hidden menu entries, passing each to a callback once it is complete, so entries
 * before a failed read have already been acted on. Neither function rewinds the archive, so calls
 * must follow the stored order.
 */
#include "VxHiddenItems.h"

#include "CArchive.h"

namespace vx {

void ReadHiddenCommands(CArchive& ar, const std::function<void(int id)>& hide)
{
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i)
    {
        int id = 0;
        ar >> id;
        hide(id);
    }
}

void ReadHiddenPopupPaths(CArchive& ar, const std::function<void(const std::vector<int>& path)>& hide)
{
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i)
    {
        // A new path for each popup, so positions do not carry over from the one before.
        std::vector<int> path;
        for (int position = 0;;)
        {
            ar >> position;
            if (position == -1)
                break;
            path.push_back(position);
        }
        hide(path);
    }
}

} // namespace vx
