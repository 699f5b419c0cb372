// Keeps a window's children in place as the window is resized. Each edge of a child keeps the
// distance it had, when the child was added, to one edge of a reference: the parent's client
// area or a child added before it. A child whose two edges on an axis follow the same edge of
// its reference moves with it; one whose edges follow the reference's two edges stretches with
// it. Rules are recorded once, after the children have their first places; every arrangement
// starts from those places, so rounding never accumulates.
//
//   CAnchorLayout layout;
//   layout.Attach(dialog);
//   layout.AddChild(IDC_AREA, CAnchorLayout::Stretch(), CAnchorLayout::Stretch());
//   layout.AddChild(IDC_SLIDER, CAnchorLayout::Stretch(), CAnchorLayout::FollowFar(IDC_AREA));
//   ... on WM_SIZE: layout.Apply();
#pragma once

#include <windows.h>

#include <vector>

class CAnchorLayout
{
public:
    // The near edge is the left or top one, the far edge the right or bottom one.
    enum Edge
    {
        Near,
        Far,
    };
    // The reference that stands for the parent's client area.
    static const int kClientArea = 0;

    // How a child follows its reference on one axis.
    struct Axis
    {
        int reference;
        Edge nearEdge; // the reference edge the child's near edge keeps its distance to
        Edge farEdge;  // the reference edge the child's far edge keeps its distance to
    };
    // Keeps its place and size relative to the reference's near edge.
    static Axis Fixed(int reference = kClientArea) { return {reference, Near, Near}; }
    // Grows and shrinks with the reference.
    static Axis Stretch(int reference = kClientArea) { return {reference, Near, Far}; }
    // Keeps its size and its distance to the reference's far edge.
    static Axis FollowFar(int reference = kClientArea) { return {reference, Far, Far}; }

    // Starts over with a client area of the given rectangle (no window involved).
    void Reset(const RECT& client);
    // Records a child's rectangle (in client coordinates) and its rules. FALSE, recording
    // nothing, when the reference is neither the client area nor a child recorded before.
    bool Add(int id, const RECT& rect, Axis horizontal, Axis vertical);
    // The children's rectangles for a client area of the given rectangle, in the order added.
    std::vector<RECT> Arrange(const RECT& client) const;

    // Starts over with the parent's client area as it is now.
    void Attach(HWND parent);
    // Records the parent's child of the id where it is now; FALSE when there is no such child
    // or its reference is unknown.
    bool AddChild(int id, Axis horizontal, Axis vertical);
    // Moves the recorded children for the parent's client area as it is now. Nothing before
    // Attach.
    void Apply() const;

private:
    struct Item
    {
        int id;
        RECT rect;
        Axis horizontal;
        Axis vertical;
    };
    // The index of the recorded child of the id; -1 when none.
    int IndexOf(int id) const;

    HWND m_parent = nullptr;
    RECT m_client = {0, 0, 0, 0};
    std::vector<Item> m_items;
};
