// The rectangle search and join on small hand-made masks. Expected lists are
// worked out by hand from the search rules: '#' is a changed pixel, rows are
// buffer rows.
#include "ScrRectSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& out, const ScrRect& rect)
{
    return out << '{' << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom << '}';
}

namespace {
class TestMask
{
public:
    explicit TestMask(const std::vector<std::string>& rows)
        : m_width(static_cast<int32_t>(rows.at(0).size())), m_height(static_cast<int32_t>(rows.size())),
          m_live(rows.size(), 1)
    {
        for (const std::string& row : rows)
        {
            for (char c : row)
                m_bytes.push_back(c == '#' ? 255 : 0);
        }
    }

    TestMask(int32_t width, int32_t height)
        : m_width(width), m_height(height), m_bytes(static_cast<size_t>(width) * height, 0),
          m_live(static_cast<size_t>(height), 1)
    {
    }

    void Set(int32_t column, int32_t row) { m_bytes[static_cast<size_t>(row) * m_width + column] = 255; }
    ScrMask Mask() { return ScrMask{m_bytes.data(), m_width, m_height, m_live.data()}; }
    bool AllClear() const
    {
        return std::all_of(m_bytes.begin(), m_bytes.end(), [](uint8_t b) { return b == 0; });
    }

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_live;
};

// A square outline of `side` pixels with one pixel in its middle.
std::vector<std::string> RingWithDot(int side)
{
    std::vector<std::string> rows(side, std::string(side, '.'));
    for (int i = 0; i < side; ++i)
    {
        rows[0][i] = rows[side - 1][i] = '#';
        rows[i][0] = rows[i][side - 1] = '#';
    }
    rows[side / 2][side / 2] = '#';
    return rows;
}

std::vector<std::string> Checkerboard(int side)
{
    std::vector<std::string> rows(side, std::string(side, '.'));
    for (int row = 0; row < side; ++row)
    {
        for (int column = row % 2; column < side; column += 2)
            rows[row][column] = '#';
    }
    return rows;
}

// Row 0: columns 20..39; a filled block at columns 2..17, rows 5..34; two
// pixels at row 30, columns 22..23. The block and the short run join in the
// first pass; the grown block then joins the top run in the second.
std::vector<std::string> TwoPassJoin()
{
    std::vector<std::string> rows(36, std::string(45, '.'));
    for (int column = 20; column < 40; ++column)
        rows[0][column] = '#';
    for (int row = 5; row < 35; ++row)
    {
        for (int column = 2; column < 18; ++column)
            rows[row][column] = '#';
    }
    rows[30][22] = rows[30][23] = '#';
    return rows;
}

struct SearchCase
{
    const char* name;
    std::vector<std::string> mask;
    std::vector<ScrRect> found;
    std::vector<ScrRect> joined;
};

std::vector<SearchCase> SearchCases()
{
    return {
        {"SinglePixel", {".....", "..#..", "....."}, {{2, 1, 3, 2}}, {{2, 1, 3, 2}}},
        {"RunInLastColumn", {"..###", "....."}, {{2, 0, 5, 1}}, {{2, 0, 5, 1}}},
        {"ColumnsTenApartJoin", {"...#.........#................"}, {{3, 0, 4, 1}, {13, 0, 14, 1}}, {{3, 0, 14, 1}}},
        {"ColumnsElevenApartStay",
         {"...#..........#..............."},
         {{3, 0, 4, 1}, {14, 0, 15, 1}},
         {{3, 0, 4, 1}, {14, 0, 15, 1}}},
        // A run touching the end of the run above diagonally down-right is
        // not reached from it; the join puts the two together.
        {"DownRightNotLinked", {".##...", "...#.."}, {{1, 0, 3, 1}, {3, 1, 4, 2}}, {{1, 0, 4, 2}}},
        {"DownLeftLinked", {"...##.", "..#..."}, {{2, 0, 5, 2}}, {{2, 0, 5, 2}}},
        {"RingKeepsDotApart", RingWithDot(25), {{0, 0, 25, 25}, {12, 12, 13, 13}}, {{0, 0, 25, 25}, {12, 12, 13, 13}}},
        {"TwoPassJoin", TwoPassJoin(), {{20, 0, 40, 1}, {2, 5, 18, 35}, {22, 30, 24, 31}}, {{2, 0, 40, 35}}},
        // Pixels link only to the row above or below one column to the left.
        {"Checkerboard", Checkerboard(4), {{0, 0, 1, 1}, {0, 0, 3, 3}, {1, 1, 4, 4}, {3, 3, 4, 4}}, {{0, 0, 4, 4}}},
    };
}

class RectSearchTable : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(RectSearchTable, FindsAndJoinsExpectedRectangles)
{
    const SearchCase& c = GetParam();
    TestMask mask(c.mask);
    CScrTracer tracer(this);
    CScrRectSearch search(tracer);
    std::vector<ScrRect> rects;
    search.FindBitmapRects(mask.Mask(), rects);
    EXPECT_EQ(rects, c.found);
    EXPECT_TRUE(mask.AllClear()) << "every changed pixel is taken by exactly one rectangle";
    if (rects.size() >= 2)
        search.JoinRects(rects);
    EXPECT_EQ(rects, c.joined);
}

INSTANTIATE_TEST_SUITE_P(Masks, RectSearchTable, ::testing::ValuesIn(SearchCases()),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Rows of three-pixel bricks with one-pixel joints, every other row shifted
// by two: one connected area whose flood fill keeps far more than 30,000
// runs waiting at once.
TEST(RectSearch, BrickWallBeyondThirtyThousandPendingRunsIsOneRectangle)
{
    const int32_t width = 1920;
    const int32_t height = 1080;
    TestMask mask(width, height);
    int32_t right = 0;
    for (int32_t row = 0; row < height; ++row)
    {
        for (int32_t column = (row % 2) * 2; column < width; ++column)
        {
            if ((column - (row % 2) * 2) % 4 != 3)
            {
                mask.Set(column, row);
                right = std::max(right, column + 1);
            }
        }
    }
    CScrTracer tracer(this);
    CScrRectSearch search(tracer);
    std::vector<ScrRect> rects;
    search.FindBitmapRects(mask.Mask(), rects);
    EXPECT_GT(search.PeakSegmentDepth(), 30000u);
    EXPECT_EQ(rects, (std::vector<ScrRect>{{0, 0, right, height}}));
    EXPECT_TRUE(mask.AllClear());
}
} // namespace

namespace {
// The join as plainly defined: every pair (i, j > i) in order, pass after pass.
std::vector<ScrRect> PlainJoin(std::vector<ScrRect> rects)
{
    std::vector<bool> merged(rects.size(), false);
    for (bool mergedAny = true; mergedAny;)
    {
        mergedAny = false;
        for (size_t i = 0; i + 1 < rects.size(); ++i)
        {
            for (size_t j = i + 1; j < rects.size() && !merged[i]; ++j)
            {
                if (merged[j] || !ScrRectsCombine(rects[i], rects[j]))
                    continue;
                merged[j] = mergedAny = true;
                rects[i] = {std::min(rects[i].left, rects[j].left), std::min(rects[i].top, rects[j].top),
                            std::max(rects[i].right, rects[j].right), std::max(rects[i].bottom, rects[j].bottom)};
            }
        }
    }
    std::vector<ScrRect> kept;
    for (size_t i = 0; i < rects.size(); ++i)
    {
        if (!merged[i])
            kept.push_back(rects[i]);
    }
    return kept;
}

// Small clusters of random rectangles: a few passes over a few dozen.
std::vector<ScrRect> SmallCluster(std::mt19937& random)
{
    const int32_t span = 20 + static_cast<int32_t>(random() % 200);
    std::vector<ScrRect> rects(2 + random() % 40);
    for (ScrRect& r : rects)
    {
        r.left = static_cast<int32_t>(random() % span);
        r.top = static_cast<int32_t>(random() % span);
        r.right = r.left + 1 + static_cast<int32_t>(random() % 30);
        r.bottom = r.top + 1 + static_cast<int32_t>(random() % 30);
    }
    return rects;
}

// Glyph strokes on lines of text, as a scrolled window gives them: well
// over a thousand, most of them joined over many passes into a few dozen
// overlapping rectangles, while some only meet a grown one late.
std::vector<ScrRect> TextLines(std::mt19937& random)
{
    std::vector<ScrRect> rects;
    for (int32_t line = 0; line < 20; ++line)
    {
        for (int32_t column = static_cast<int32_t>(random() % 40); column < 600; column += 8)
        {
            if (random() % 5 == 0)
                continue;
            const int32_t left = column + static_cast<int32_t>(random() % 6);
            const int32_t top = line * 16 + static_cast<int32_t>(random() % 10);
            rects.push_back({left, top, left + 1 + static_cast<int32_t>(random() % 6),
                             top + 1 + static_cast<int32_t>(random() % 12)});
        }
    }
    return rects;
}

// Thousands of rectangles of all sizes spread over a 1920x1080 screen.
std::vector<ScrRect> ScatteredScreen(std::mt19937& random)
{
    std::vector<ScrRect> rects(2000 + random() % 1000);
    for (ScrRect& r : rects)
    {
        r.left = static_cast<int32_t>(random() % 1900);
        r.top = static_cast<int32_t>(random() % 1060);
        r.right = r.left + 1 + static_cast<int32_t>(random() % (random() % 8 == 0 ? 200 : 12));
        r.bottom = r.top + 1 + static_cast<int32_t>(random() % (random() % 8 == 0 ? 120 : 12));
    }
    return rects;
}

struct JoinCase
{
    const char* name;
    std::vector<ScrRect> (*make)(std::mt19937&);
    int trials;
};

class RectJoinTable : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(RectJoinTable, IndexedJoinMatchesThePlainPairLoop)
{
    const JoinCase& c = GetParam();
    std::mt19937 random(2024);
    CScrTracer tracer(&random);
    CScrRectSearch search(tracer);
    for (int trial = 0; trial < c.trials; ++trial)
    {
        std::vector<ScrRect> rects = c.make(random);
        const std::vector<ScrRect> expected = PlainJoin(rects);
        search.JoinRects(rects);
        ASSERT_EQ(rects, expected) << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(RectSets, RectJoinTable,
                         ::testing::Values(JoinCase{"SmallClusters", SmallCluster, 1000},
                                           JoinCase{"TextLines", TextLines, 6},
                                           JoinCase{"ScatteredScreen", ScatteredScreen, 3}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });
} // namespace
