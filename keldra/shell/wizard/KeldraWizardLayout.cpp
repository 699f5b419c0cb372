#include "KeldraWizardLayout.h"

namespace {

RECT Moved(const RECT& rect, int dy)
{
    return {rect.left, rect.top + dy, rect.right, rect.bottom + dy};
}

// The rectangle moved down and placed so that its right edge is at the given x.
RECT RightAt(const RECT& rect, int right, int dy)
{
    const int width = rect.right - rect.left;
    return {right - width, rect.top + dy, right, rect.bottom + dy};
}

} // namespace

KeldraWizardLayout KeldraLayOutWizard(const KeldraWizardLayoutInput& in)
{
    KeldraWizardLayout out = {};
    const int margin = in.client.right - in.help.right;
    const int grow = margin + (in.client.bottom - in.help.bottom) + (in.client.bottom - in.help.top);
    out.grow = grow;
    const int grownBottom = in.window.bottom + grow;
    out.separator = {margin, grownBottom - grow, in.window.right - margin, grownBottom - grow + 1};
    out.help = Moved(in.help, grow);
    out.tools = {in.help.right - 2 * in.toolsWidth, in.help.top, in.help.right, in.help.bottom};
    out.cancel = RightAt(in.cancel, out.help.left - margin, grow);
    out.finish = RightAt(in.finish, out.cancel.left - margin, grow);
    out.next = RightAt(in.next, out.finish.left - margin, grow);
    out.back = RightAt(in.back, out.next.left, grow);
    out.switchToFullMode = {margin, out.back.top, margin + in.switchWidth, out.back.bottom};
    out.alwaysStartWizard = {margin, in.help.top, margin + in.checkWidth, in.help.bottom};
    out.captureOptions = {out.alwaysStartWizard.right, in.help.top,
                          out.alwaysStartWizard.right + in.optionsWidth + margin, in.help.bottom};
    return out;
}
