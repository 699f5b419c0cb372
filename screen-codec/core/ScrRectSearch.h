// Finding the changed rectangles of one frame from its difference mask and
// joining nearby ones. Part of the codec object; kept in its own class so
// the search can be checked on small masks.
#pragma once

#include "ScrTracer.h"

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
    // The steps are traced through the codec object's `tracer`.
    explicit CScrRectSearch(CScrTracer& tracer);

    // Scan-line flood fill: every changed pixel ends up in exactly one
    // rectangle, in the order the rows are scanned. Clears the mask.
    // Throws std::bad_alloc; the segment stack is then left empty.
    void FindBitmapRects(const ScrMask& mask, std::vector<ScrRect>& rects);

    // Merges rectangles whose edges lie close together, pass after pass,
    // until a pass merges nothing; the survivors keep their order. In a pass
    // each rectangle i, growing as it takes others, is checked against every
    // later rectangle still unmerged, in order. Only rectangles with an edge
    // within reach of the grown rectangle's edge can be merged, so the pass
    // visits just those, found through a per-edge index. After the first
    // pass only the rectangles that can still take another have a turn.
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
    // indices[end[v - minValue]]. Rectangles merged during the pass are
    // dropped from a group when a look-up meets them.
    struct EdgeIndex
    {
        int32_t minValue;
        int32_t maxValue;
        std::vector<uint32_t> start;
        std::vector<uint32_t> end;
        std::vector<uint32_t> indices;
    };

    ScrRect GetBoundingRect(const ScrMask& mask);
    void AddLineSegments(const ScrMask& mask, int32_t row, int32_t first, int32_t last);
    void AddSegment(int32_t row, int32_t first, int32_t last);
    bool JoinPass(std::vector<ScrRect>& rects);
    // Which rectangles may take others in the next pass.
    void MarkNextTurns(const std::vector<ScrRect>& rects);
    void IndexEdges(const std::vector<ScrRect>& rects);
    // Makes candidates of the rectangles after `after` whose edge of `kind`
    // has a value from `low` to `high`.
    void MarkCandidates(int kind, int32_t low, int32_t high, uint32_t after);
    // Appends the rectangles before `before` whose edge of `kind` has a value
    // from `low` to `high`.
    void GatherEarlier(int kind, int32_t low, int32_t high, uint32_t before, std::vector<uint32_t>& found);
    // The rectangles after `after` that may join the grown rectangle.
    void StartCandidates(const ScrRect& grown, uint32_t after);
    // Adds those that come within reach of the edges that moved from `before`.
    void AddCandidates(const ScrRect& before, const ScrRect& grown, uint32_t after);
    // The candidate of lowest index not merged meanwhile, taken out of the
    // set; false when there is none.
    bool NextCandidate(uint32_t* index);
    bool CheckCombineRect(const ScrRect& a, const ScrRect& b);

    CScrTracer& m_tracer;
    std::vector<Segment> m_segments;
    std::vector<uint8_t> m_merged;
    std::vector<uint8_t> m_takesTurn; // may take others in this pass
    std::vector<uint8_t> m_grew;      // took another in this pass
    EdgeIndex m_edges[4];
    std::vector<uint32_t> m_fill; // next free place per value while indexing
    // The candidates of a turn, one bit per rectangle; no bit lies before
    // the word the scan is at or after the last word.
    std::vector<uint64_t> m_candidateWords;
    size_t m_nextWord = 0;
    size_t m_lastWord = 0;
    std::vector<uint32_t> m_found;
    size_t m_peakDepth = 0;
};
