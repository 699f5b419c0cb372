/*
 * Makes an icon from a bitmap resource by way of a one-picture masked image list, and builds the
 * five built-in palettes. Each palette function returns a plain list of entries, put together from
 * the colour cube, grey ramps and single colours; CreateBuiltInPalette picks one and packs it into
 * the block that the system call reads. The order of the entries matters, since a palette colour
 * is addressed by its index.
 */
#include "VxPictureFunctions.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "CBitmap.h"
#include "CImageList.h"

namespace {
typedef std::vector<PALETTEENTRY> Entries;

const BYTE kLevels[6] = {0, 51, 102, 153, 204, 255};

PALETTEENTRY Entry(int red, int green, int blue)
{
    return PALETTEENTRY{static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue), 0};
}

// The 6 x 6 x 6 colour cube with red varying slowest.
Entries CubeRedSlowest()
{
    Entries cube;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                cube.push_back(Entry(kLevels[r], kLevels[g], kLevels[b]));
    return cube;
}

// Appends an even ramp from black to white, both included. The count must be at least 2, as the
// step divides by count - 1: with 28 greys, entry 1 is 255 / 27 = 9 and entry 27 is 255.
void AddGreys(Entries& entries, int count)
{
    for (int i = 0; i < count; ++i)
    {
        int level = 255 * i / (count - 1);
        entries.push_back(Entry(level, level, level));
    }
}

Entries Palette0()
{
    // Starts with white: entry 36(5-r) + 6(5-g) + (5-b) is (51r, 51g, 51b).
    Entries entries = CubeRedSlowest();
    return Entries(entries.rbegin(), entries.rend());
}

// 9 single colours, 216 of the cube and 28 greys make 253.
Entries Palette1()
{
    Entries entries = {Entry(0, 0, 255),   Entry(0, 255, 0),   Entry(255, 0, 0),
                       Entry(255, 234, 0), Entry(255, 0, 255), Entry(255, 127, 0),
                       Entry(0, 255, 255), Entry(64, 64, 64),  Entry(192, 192, 192)};
    Entries cube = CubeRedSlowest();
    entries.insert(entries.end(), cube.begin(), cube.end());
    AddGreys(entries, 28);
    return entries;
}

Entries Palette2()
{
    Entries entries = CubeRedSlowest();
    // 173 is 36 * 4 + 6 * 4 + 5, the cube's (204, 204, 255); only its green changes.
    entries[173] = Entry(204, 201, 255);
    AddGreys(entries, 20);
    // Copied out first, because a vector must not insert a range of itself. The 17 entries fill up
    // the palette: 216 + 20 + 17 + 3 = 256.
    Entries repeat(entries.begin() + 199, entries.begin() + 216);
    entries.insert(entries.end(), repeat.begin(), repeat.end());
    entries.push_back(Entry(255, 0, 255));
    entries.push_back(Entry(0, 255, 255));
    entries.push_back(Entry(255, 255, 255));
    return entries;
}

Entries Palette3()
{
    Entries entries;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r)
                entries.push_back(Entry(kLevels[r], kLevels[g], kLevels[b]));
    // Red varies fastest here, so the same index is (255, 204, 204) before the change.
    entries[173] = Entry(255, 201, 204);
    AddGreys(entries, 40);
    return entries;
}

Entries Palette4()
{
    Entries entries;
    for (int level : {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255})
        entries.push_back(Entry(level, level, level));
    // Hue ring: blue, cyan, green, yellow, red, magenta in steps of 51.
    int rgb[3] = {0, 0, 255};
    entries.push_back(Entry(rgb[0], rgb[1], rgb[2]));
    // Each move is a channel and its step, taken five times: the first leads from (0, 0, 255)
    // through (0, 51, 255) to (0, 255, 255). With the start that makes 26 entries, and 11 + 26 +
    // 216 + 3 = 256.
    const int moves[5][2] = {{1, +51}, {2, -51}, {0, +51}, {1, -51}, {2, +51}};
    for (const auto& move : moves)
    {
        for (int step = 0; step < 5; ++step)
        {
            rgb[move[0]] += move[1];
            entries.push_back(Entry(rgb[0], rgb[1], rgb[2]));
        }
    }
    Entries cube = CubeRedSlowest();
    entries.insert(entries.end(), cube.begin(), cube.end());
    entries.push_back(Entry(128, 0, 0));
    entries.push_back(Entry(0, 128, 0));
    entries.push_back(Entry(0, 0, 128));
    return entries;
}
} // namespace

HICON CreateIconFromBitmap(UINT bitmapId, int width, int height, COLORREF maskColor)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId))
        return nullptr;
    CImageList images;
    if (!images.Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 1) || images.Add(&bitmap, maskColor) < 0)
        return nullptr;
    // The icon is a copy of its own and outlives the local image list.
    return images.ExtractIcon(0);
}

BOOL CreateBuiltInPalette(int number, CPalette& palette)
{
    Entries entries;
    switch (number)
    {
    case 0:
        entries = Palette0();
        break;
    case 1:
        entries = Palette1();
        break;
    case 2:
        entries = Palette2();
        break;
    case 3:
        entries = Palette3();
        break;
    case 4:
        entries = Palette4();
        break;
    default:
        return FALSE;
    }
    // LOGPALETTE already contains one entry, hence the size less one.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + (entries.size() - 1) * sizeof(PALETTEENTRY));
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(entries.size());
    std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(),
                entries.size() * sizeof(PALETTEENTRY));
    return palette.CreatePalette(logical);
}
