/*
 * Turns a mask of changed pixels into bounding rectangles and then merges those that lie close
 * together. The first stage scans the rows for runs of 255 and floods from each to the rows above
 * and below through a stack of segments, clearing the mask as it goes. The second stage works in
 * passes: it indexes the rectangles by edge value, lets those that have a turn collect candidates
 * as bits and absorb the ones that fit, then picks who gets a turn next. The merged flags last
 * through all passes, while the index is rebuilt for each.
 */
#include "ScrRectSearch.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr uint8_t kChanged = 255;
constexpr int32_t kNear = 10;
// Room the rectangle list starts with.
constexpr size_t kInitialRects = 50;
constexpr size_t kWordBits = 64;

bool IsNear(int32_t a, int32_t b)
{
    return std::abs(a - b) <= kNear;
}

bool StrictlyInside(int32_t value, int32_t low, int32_t high)
{
    return low < value && value < high;
}

// The kind number is also the position in m_edges, so the loops over kinds 0 to 3 and this switch
// have to agree.
int32_t EdgeOf(const ScrRect& rect, int kind)
{
    switch (kind)
    {
    case 0:
        return rect.left;
    case 1:
        return rect.right;
    case 2:
        return rect.top;
    default:
        return rect.bottom;
    }
}

// The builtin is undefined for 0, so the word has to hold at least one set bit; NextCandidate
// tests for that first.
size_t LowestBit(uint64_t word)
{
    return static_cast<size_t>(__builtin_ctzll(word));
}

// First column in [from, to) of `row` that holds `value`, or -1.
int32_t FindByte(const uint8_t* row, int32_t from, int32_t to, uint8_t value)
{
    if (from >= to)
        return -1;
    const void* hit = std::memchr(row + from, value, static_cast<size_t>(to - from));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - row) : -1;
}
} // namespace

CScrRectSearch::CScrRectSearch(CScrTracer& tracer) : m_tracer(tracer)
{
}

void CScrRectSearch::FindBitmapRects(const ScrMask& mask, std::vector<ScrRect>& rects)
{
    m_tracer.Line("FindBitmapRects");
    rects.clear();
    rects.reserve(kInitialRects);
    m_segments.clear();
    try
    {
        for (int32_t row = 0; row < mask.height; ++row)
        {
            if (!mask.liveRows[row])
                continue;
            uint8_t* bytes = mask.bytes + static_cast<size_t>(row) * mask.width;
            int32_t column = 0;
            while (column < mask.width)
            {
                const int32_t start = FindByte(bytes, column, mask.width, kChanged);
                if (start < 0)
                    break;
                const int32_t gap = FindByte(bytes, start, mask.width, 0);
                const int32_t end = gap < 0 ? mask.width - 1 : gap - 1;
                // The run is cleared before the flood starts, so no neighbouring row can lead back
                // to it and count it twice. With a run at columns 2 to 4 the gap is 5 and the end
                // 4, so 3 bytes are cleared.
                std::memset(bytes + start, 0, static_cast<size_t>(end - start + 1));
                AddSegment(row, start, end);
                // GetBoundingRect pops the segment pushed just above as its seed; the stack is
                // empty again when it returns.
                rects.push_back(GetBoundingRect(mask));
                column = end + 1;
            }
        }
    }
    catch (...)
    {
        m_segments.clear();
        throw;
    }
}

// Floods from the segment on top of the stack until the stack runs dry, widening the rectangle by
// each segment popped. Runs are cleared when pushed, not when popped, so none is on the stack
// twice.
ScrRect CScrRectSearch::GetBoundingRect(const ScrMask& mask)
{
    m_tracer.Line("GetBoundingRect");
    Segment segment = m_segments.back();
    m_segments.pop_back();
    ScrRect rect{segment.first, segment.row, segment.last, segment.row};
    for (;;)
    {
        if (segment.row > 0)
            AddLineSegments(mask, segment.row - 1, segment.first, segment.last);
        if (segment.row + 1 < mask.height)
            AddLineSegments(mask, segment.row + 1, segment.first, segment.last);
        if (m_segments.empty())
            break;
        segment = m_segments.back();
        m_segments.pop_back();
        if (segment.row < rect.top)
            rect.top = segment.row;
        else if (segment.row > rect.bottom)
            rect.bottom = segment.row;
        if (segment.first < rect.left)
            rect.left = segment.first;
        if (segment.last > rect.right)
            rect.right = segment.last;
    }
    // Up to here the edges are inclusive; a single pixel at column 3 ends as left 3, right 4.
    ++rect.right;
    ++rect.bottom;
    return rect;
}

// Pushes and clears the runs of `row` that touch columns `first` to `last`, taking them whole even
// where they stick out on either side. The two sides differ: for a segment at 5 to 8, a run ending
// at column 4 is taken, one starting at column 9 is not.
void CScrRectSearch::AddLineSegments(const ScrMask& mask, int32_t row, int32_t first, int32_t last)
{
    m_tracer.Line("AddLineSegments");
    if (!mask.liveRows[row])
        return;
    uint8_t* bytes = mask.bytes + static_cast<size_t>(row) * mask.width;
    // A run that covers `first`, or ends just left of it, is taken from its start.
    int32_t begin = first;
    while (begin > 0 && bytes[begin - 1] == kChanged)
        --begin;
    // A zero here means nothing was found to the left, so begin still equals first; a one-column
    // segment then has nothing more to look at.
    if (bytes[begin] == 0)
    {
        if (begin >= last)
            return;
        begin = FindByte(bytes, begin + 1, last + 1, kChanged);
        if (begin < 0)
            return;
    }
    while (begin <= last)
    {
        const int32_t gap = FindByte(bytes, begin, mask.width, 0);
        const int32_t end = gap < 0 ? mask.width - 1 : gap - 1;
        std::memset(bytes + begin, 0, static_cast<size_t>(end - begin + 1));
        AddSegment(row, begin, end);
        if (gap < 0 || gap > last)
            return;
        begin = FindByte(bytes, gap + 1, mask.width, kChanged);
        if (begin < 0)
            return;
    }
}

void CScrRectSearch::AddSegment(int32_t row, int32_t first, int32_t last)
{
    m_tracer.Line("AddSegment");
    m_segments.push_back(Segment{row, first, last});
    if (m_segments.size() > m_peakDepth)
        m_peakDepth = m_segments.size();
}

void CScrRectSearch::JoinRects(std::vector<ScrRect>& rects)
{
    m_tracer.Line("JoinRects");
    // Merged flags refer to positions in `rects`, which is why the list is only compacted after
    // the last pass. In the first pass every rectangle has a turn.
    m_merged.assign(rects.size(), 0);
    m_takesTurn.assign(rects.size(), 1);
    m_candidateWords.assign((rects.size() + kWordBits - 1) / kWordBits, 0);
    while (JoinPass(rects))
        MarkNextTurns(rects);
    size_t kept = 0;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        if (!m_merged[i])
            rects[kept++] = rects[i];
    }
    rects.resize(kept);
}

bool CScrRectSearch::JoinPass(std::vector<ScrRect>& rects)
{
    // A rectangle grows only while it is the one taking others, so every
    // rectangle after it still has the edges the index was built from.
    IndexEdges(rects);
    m_grew.assign(rects.size(), 0);
    bool mergedAny = false;
    const auto count = static_cast<uint32_t>(rects.size());
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        if (m_merged[i] || !m_takesTurn[i])
            continue;
        ScrRect& grown = rects[i];
        StartCandidates(grown, i);
        uint32_t j = 0;
        while (NextCandidate(&j))
        {
            if (!CheckCombineRect(grown, rects[j]))
                continue;
            m_merged[j] = 1;
            m_grew[i] = 1;
            mergedAny = true;
            const ScrRect before = grown;
            const ScrRect& other = rects[j];
            grown.left = std::min(grown.left, other.left);
            grown.top = std::min(grown.top, other.top);
            grown.right = std::max(grown.right, other.right);
            grown.bottom = std::max(grown.bottom, other.bottom);
            // Growth can bring later rectangles within reach in the same turn; those before j are
            // not looked at again in it.
            AddCandidates(before, grown, j);
        }
    }
    return mergedAny;
}

// A turn that takes nothing checked every later rectangle against the taker
// as it still is; such a pair can only combine in the next pass when the
// later one has grown since. So the next pass gives a turn to the rectangles
// that grew in this one and to those that combine with a later one that
// grew; the others would take nothing. The index still holds the edges of
// every rectangle that did not grow.
void CScrRectSearch::MarkNextTurns(const std::vector<ScrRect>& rects)
{
    const auto count = static_cast<uint32_t>(rects.size());
    // The growth flags of the pass become the turn flags; what lands in m_grew is overwritten by
    // the next JoinPass.
    m_takesTurn.swap(m_grew);
    for (uint32_t j = 1; j < count; ++j)
    {
        // Turns granted below go to indices lower than j, so this test sees only rectangles that
        // grew themselves.
        if (!m_takesTurn[j] || m_merged[j])
            continue;
        m_found.clear();
        for (int kind = 0; kind < 4; ++kind)
        {
            const int32_t edge = EdgeOf(rects[j], kind);
            GatherEarlier(kind, edge - kNear, edge + kNear, j, m_found);
        }
        for (const uint32_t i : m_found)
        {
            // The order of arguments matters: i would be the taker. An index found through several
            // edges is merely tested again.
            if (!m_merged[i] && !m_takesTurn[i] && ScrRectsCombine(rects[i], rects[j]))
                m_takesTurn[i] = 1;
        }
    }
}

void CScrRectSearch::IndexEdges(const std::vector<ScrRect>& rects)
{
    const auto count = static_cast<uint32_t>(rects.size());
    for (int kind = 0; kind < 4; ++kind)
    {
        EdgeIndex& index = m_edges[kind];
        index.minValue = INT32_MAX;
        index.maxValue = INT32_MIN;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (m_merged[i])
                continue;
            index.minValue = std::min(index.minValue, EdgeOf(rects[i], kind));
            index.maxValue = std::max(index.maxValue, EdgeOf(rects[i], kind));
        }
        // A counting sort by value; equal values keep ascending indices.
        index.start.assign(static_cast<size_t>(int64_t{index.maxValue} - index.minValue + 2), 0);
        // Counts go one slot above their value, so that adding them up yields each group's start.
        // Left edges 10, 12, 10 give counts 0 2 0 1, starts 0 2 2 3 and indices 0 2 1.
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!m_merged[i])
                ++index.start[EdgeOf(rects[i], kind) - index.minValue + 1];
        }
        for (size_t v = 1; v < index.start.size(); ++v)
            index.start[v] += index.start[v - 1];
        index.indices.resize(index.start.back());
        m_fill.assign(index.start.begin(), index.start.end() - 1);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!m_merged[i])
                index.indices[m_fill[EdgeOf(rects[i], kind) - index.minValue]++] = i;
        }
        // Each fill position has moved from its group's start to one past its last entry, which is
        // what `end` holds; in the example 2 2 3. Swapping keeps both buffers for reuse.
        index.end.swap(m_fill);
    }
}

void CScrRectSearch::MarkCandidates(int kind, int32_t low, int32_t high, uint32_t after)
{
    EdgeIndex& index = m_edges[kind];
    low = std::max(low, index.minValue);
    high = std::min(high, index.maxValue);
    for (int32_t value = low; value <= high; ++value)
    {
        const size_t group = static_cast<size_t>(value - index.minValue);
        uint32_t* begin = index.indices.data() + index.start[group];
        uint32_t* end = index.indices.data() + index.end[group];
        // Groups are ascending, so the search lands on the first index beyond `after`. Entries
        // before it stay, because GatherEarlier may still need them; those from there on are
        // packed in place without the merged ones.
        uint32_t* kept = std::upper_bound(begin, end, after);
        for (const uint32_t* at = kept; at != end; ++at)
        {
            // A merged rectangle never takes part again.
            if (m_merged[*at])
                continue;
            *kept++ = *at;
            const size_t word = *at / kWordBits;
            m_candidateWords[word] |= uint64_t{1} << (*at % kWordBits);
            m_lastWord = std::max(m_lastWord, word);
        }
        index.end[group] = static_cast<uint32_t>(kept - index.indices.data());
    }
}

// Leaves the groups untouched, so merged rectangles may be among those found; the caller filters
// them.
void CScrRectSearch::GatherEarlier(int kind, int32_t low, int32_t high, uint32_t before, std::vector<uint32_t>& found)
{
    const EdgeIndex& index = m_edges[kind];
    low = std::max(low, index.minValue);
    high = std::min(high, index.maxValue);
    for (int32_t value = low; value <= high; ++value)
    {
        const size_t group = static_cast<size_t>(value - index.minValue);
        const uint32_t* begin = index.indices.data() + index.start[group];
        const uint32_t* end = index.indices.data() + index.end[group];
        found.insert(found.end(), begin, std::lower_bound(begin, end, before));
    }
}

void CScrRectSearch::StartCandidates(const ScrRect& grown, uint32_t after)
{
    m_nextWord = (after + 1) / kWordBits;
    m_lastWord = m_nextWord;
    for (int kind = 0; kind < 4; ++kind)
    {
        const int32_t edge = EdgeOf(grown, kind);
        MarkCandidates(kind, edge - kNear, edge + kNear, after);
    }
}

void CScrRectSearch::AddCandidates(const ScrRect& before, const ScrRect& grown, uint32_t after)
{
    // Candidates found for the old edges stay (checking one that is no longer
    // within reach just answers false); only edge values that came within
    // reach are looked up. They all lie after the scan's place.
    for (int kind = 0; kind < 4; ++kind)
    {
        const int32_t was = EdgeOf(before, kind);
        const int32_t now = EdgeOf(grown, kind);
        // An edge moving from 100 to 105 looks up 111 to 115, one moving from 100 to 130 looks up
        // 120 to 140.
        if (now > was)
            MarkCandidates(kind, std::max(was + kNear + 1, now - kNear), now + kNear, after);
        else if (now < was)
            MarkCandidates(kind, now - kNear, std::min(was - kNear - 1, now + kNear), after);
    }
}

bool CScrRectSearch::NextCandidate(uint32_t* index)
{
    // Every candidate taken is cleared, so the set is empty again when this
    // answers false.
    while (m_nextWord <= m_lastWord)
    {
        uint64_t& word = m_candidateWords[m_nextWord];
        if (word == 0)
        {
            ++m_nextWord;
            continue;
        }
        const auto candidate = static_cast<uint32_t>(m_nextWord * kWordBits + LowestBit(word));
        // Clears the lowest set bit: binary 10100 yields bit 2 and leaves 10000. The scan stays on
        // this word, so bits AddCandidates adds to it are still met.
        word &= word - 1;
        if (!m_merged[candidate])
        {
            *index = candidate;
            return true;
        }
    }
    return false;
}

bool CScrRectSearch::CheckCombineRect(const ScrRect& a, const ScrRect& b)
{
    m_tracer.Line("CheckCombineRect");
    return ScrRectsCombine(a, b);
}

// With equal left and right edges, `a` spanning rows 40 to 60 and `b` rows 0 to 100 combine, since
// a's top lies inside b. Swapped, neither edge of the taker lies inside the other and the answer
// is false, so callers pass the taker first.
bool ScrRectsCombine(const ScrRect& a, const ScrRect& b)
{
    const bool leftNear = IsNear(a.left, b.left);
    const bool rightNear = IsNear(a.right, b.right);
    const bool topNear = IsNear(a.top, b.top);
    const bool bottomNear = IsNear(a.bottom, b.bottom);
    const bool vertical =
        topNear || bottomNear || StrictlyInside(a.top, b.top, b.bottom) || StrictlyInside(a.bottom, b.top, b.bottom);
    const bool horizontal =
        leftNear || rightNear || StrictlyInside(a.left, b.left, b.right) || StrictlyInside(a.right, b.left, b.right);
    return ((leftNear || rightNear) && vertical) || ((topNear || bottomNear) && horizontal);
}
