#include "CAnchorLayout.h"

namespace {

// One axis of a rectangle: its near and far coordinates.
struct Span
{
    LONG nearEdge;
    LONG farEdge;
    LONG At(CAnchorLayout::Edge edge) const { return edge == CAnchorLayout::Near ? nearEdge : farEdge; }
};

Span Horizontal(const RECT& rect)
{
    return {rect.left, rect.right};
}

Span Vertical(const RECT& rect)
{
    return {rect.top, rect.bottom};
}

// The child's span after its reference moved from `before` to `after`.
Span Follow(const Span& child, const CAnchorLayout::Axis& axis, const Span& before, const Span& after)
{
    return {after.At(axis.nearEdge) + (child.nearEdge - before.At(axis.nearEdge)),
            after.At(axis.farEdge) + (child.farEdge - before.At(axis.farEdge))};
}

} // namespace

void CAnchorLayout::Reset(const RECT& client)
{
    m_parent = nullptr;
    m_client = client;
    m_items.clear();
}

int CAnchorLayout::IndexOf(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool CAnchorLayout::Add(int id, const RECT& rect, Axis horizontal, Axis vertical)
{
    for (int reference : {horizontal.reference, vertical.reference})
    {
        if (reference != kClientArea && IndexOf(reference) < 0)
            return false;
    }
    m_items.push_back({id, rect, horizontal, vertical});
    return true;
}

std::vector<RECT> CAnchorLayout::Arrange(const RECT& client) const
{
    std::vector<RECT> placed;
    placed.reserve(m_items.size());
    for (const Item& item : m_items)
    {
        // References precede their followers, so their new places are known.
        const int h = item.horizontal.reference == kClientArea ? -1 : IndexOf(item.horizontal.reference);
        const int v = item.vertical.reference == kClientArea ? -1 : IndexOf(item.vertical.reference);
        const RECT& hBefore = h < 0 ? m_client : m_items[static_cast<size_t>(h)].rect;
        const RECT& hAfter = h < 0 ? client : placed[static_cast<size_t>(h)];
        const RECT& vBefore = v < 0 ? m_client : m_items[static_cast<size_t>(v)].rect;
        const RECT& vAfter = v < 0 ? client : placed[static_cast<size_t>(v)];
        const Span x = Follow(Horizontal(item.rect), item.horizontal, Horizontal(hBefore), Horizontal(hAfter));
        const Span y = Follow(Vertical(item.rect), item.vertical, Vertical(vBefore), Vertical(vAfter));
        placed.push_back({x.nearEdge, y.nearEdge, x.farEdge, y.farEdge});
    }
    return placed;
}

void CAnchorLayout::Attach(HWND parent)
{
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(parent, &client);
    Reset(client);
    m_parent = parent;
}

bool CAnchorLayout::AddChild(int id, Axis horizontal, Axis vertical)
{
    HWND child = m_parent ? ::GetDlgItem(m_parent, id) : nullptr;
    if (!child)
        return false;
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&rect), 2);
    return Add(id, rect, horizontal, vertical);
}

void CAnchorLayout::Apply() const
{
    if (!m_parent)
        return;
    RECT client;
    ::GetClientRect(m_parent, &client);
    const std::vector<RECT> placed = Arrange(client);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        HWND child = ::GetDlgItem(m_parent, m_items[i].id);
        if (!child)
            continue;
        const RECT& r = placed[i];
        // A moved child paints itself anew: the bits the system would copy from its old place
        // need not be on the screen yet (a window the window manager has just grown), and a
        // child whose look did not change would otherwise stay blank at its new place.
        ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
}
