// Finding the changed rectangles of one frame from its difference mask and
// joining nearby ones. Part of the codec object; kept in its own class so
// the search can be checked on small masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A rectangle of the picture; right and bottom are exclusive.
struct ScrRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline bool operator==(const ScrRect& a, const ScrRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One byte per pixel, `width` bytes per row: 0 unchanged, 255 changed.
// `liveRows` (one byte per row) marks the rows that may hold a 255; the
// bytes of the other rows are never read.
struct ScrMask
{
    uint8_t* bytes;
    int32_t width;
    int32_t height;
    const uint8_t* liveRows;
};

// Whether `b` is to be merged into `a`: a pair of corresponding edges lies
// within 10 pixels and the other direction agrees. Not symmetric.
bool ScrRectsCombine(const ScrRect& a, const ScrRect& b);

class CScrRectSearch
{
public:
    // `traceOwner` is the codec object named in the trace lines.
    explicit CScrRectSearch(const void* traceOwner);

    // Scan-line flood fill: every changed pixel ends up in exactly one
    // rectangle, in the order the rows are scanned. Clears the mask.
    // Throws std::bad_alloc; the segment stack is then left empty.
    void FindBitmapRects(const ScrMask& mask, std::vector<ScrRect>& rects);

    // Merges rectangles whose edges lie close together, pass after pass,
    // until a pass merges nothing; the survivors keep their order. In a pass
    // each rectangle i, growing as it takes others, is checked against every
    // later rectangle still unmerged, in order. Only rectangles with an edge
    // within reach of the grown rectangle's edge can be merged, so the pass
    // visits just those, found through a per-edge index.
    void JoinRects(std::vector<ScrRect>& rects);

    // The deepest the segment stack has been since construction.
    size_t PeakSegmentDepth() const { return m_peakDepth; }

private:
    struct Segment
    {
        int32_t row;
        int32_t first;
        int32_t last; // inclusive
    };

    // The unmerged rectangles of one edge kind grouped by edge value: the
    // indices of value v, ascending, are indices[start[v - minValue]] up to
    // indices[start[v - minValue + 1]].
    struct EdgeIndex
    {
        int32_t minValue;
        int32_t maxValue;
        std::vector<uint32_t> start;
        std::vector<uint32_t> indices;
    };

    ScrRect GetBoundingRect(const ScrMask& mask);
    void AddLineSegments(const ScrMask& mask, int32_t row, int32_t first, int32_t last);
    void AddSegment(int32_t row, int32_t first, int32_t last);
    bool JoinPass(std::vector<ScrRect>& rects);
    void IndexEdges(const std::vector<ScrRect>& rects);
    // Appends the rectangles after `after` whose edge of `kind` has a value
    // from `low` to `high`.
    void GatherCandidates(int kind, int32_t low, int32_t high, uint32_t after, std::vector<uint32_t>& found);
    void SortCandidates(std::vector<uint32_t>& found);
    // The rectangles after `after` that may join the grown rectangle, in order.
    void StartCandidates(const ScrRect& grown, uint32_t after);
    // Adds those that come within reach of the edges that moved from `before`.
    void AddCandidates(const ScrRect& before, const ScrRect& grown, uint32_t after);
    // The next candidate not merged meanwhile; false when there is none.
    bool NextCandidate(uint32_t* index);
    bool CheckCombineRect(const ScrRect& a, const ScrRect& b);

    const void* m_traceOwner;
    std::vector<Segment> m_segments;
    std::vector<uint8_t> m_merged;
    EdgeIndex m_edges[4];
    std::vector<uint32_t> m_fill; // next free place per value while indexing
    std::vector<uint32_t> m_candidates;
    size_t m_nextCandidate = 0;
    std::vector<uint32_t> m_found;
    std::vector<uint32_t> m_joined;
    size_t m_peakDepth = 0;
};
