// Test-only: AVI files of a known picture written by the toolkit's own AVI mux, uncompressed or
// through the screen codec's encoder, and where a screen shows that picture. The picture has four
// quadrants of four colours, none of them black, so its place, its size and its shape can be read
// off the screen: the edges where black turns to colour, the middle where one colour turns to
// another. The header names no DirectShow or framework type, so that a test of a dialog can use
// it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Uncompressed pictures are stored bottom-up, as the platform's bitmaps are, or top-down (a
// negative height), as other programs write them; the 16-bit picture is 5-6-5 with its masks. The
// 8-bit picture indexes a colour table stored
// in the stream's format, the colours at indexes far from a grey ramp's. The Motion JPEG stream
// holds a few bytes per frame under the code "MJPG": a code the session has no decoder for. The
// run-length stream holds as few under a 4-bit picture's header with the 8-bit run-length code
// (BI_RLE8, 1), which nothing decodes at that depth: a code that is no four letters.
enum class PatternCoding
{
    Rgb24,
    Rgb24TopDown,
    Rgb32,
    Rgb32TopDown,
    Rgb565TopDown,
    Kscr,
    Rgb8,
    Mjpeg,
    RunLengthAt4Bits,
};
const char* PatternCodingName(PatternCoding coding);

// The quadrants' colours as 0xRRGGBB: top left, top right, bottom left, bottom right.
extern const DWORD kPatternColours[4];

// Writes `frames` pictures of the pattern, each `frameSeconds` long, into the file (the toolkit's
// modules registered first); false, with the test's failures, when it cannot. Alternating, the
// pictures before the last are the pattern and its mirror image in turn, so each differs from the
// one before in every quadrant and the last is the pattern: a coded clip's every frame after its
// key frame then changes the whole picture. With sound, a quiet 8-bit mono stream at 8000 Hz as
// long as the pictures, to the nearest sample, goes beside them, as a recording's sound does.
bool WritePatternClip(const std::wstring& path, PatternCoding coding, SIZE size, int frames, double frameSeconds,
                      bool alternating = false, bool withSound = false);
// The colour, as 0xRRGGBB, of frame n's pixel, counted from its top-left corner, in an alternating
// clip of `frames` pictures of `size`.
DWORD AlternatingPatternColour(int n, int frames, SIZE size, LONG x, LONG y);

// Where a picture of `picture`'s size shows with its shape kept in an area of `area`'s size: the
// largest rectangle of its shape inside the area, centred, in the area's coordinates.
RECT KeptShape(SIZE area, SIZE picture);

// How a width-wide image of 0xRRGGBB pixels, row by row from the top, shows the pattern: "" when
// it shows it exactly in `picture` and black around it, else what differs (where the colour lies,
// how many pixels are wrong). Pixels within a pixel of the picture's edges and of its middle lines
// are not judged: a scaled picture may blend there; nor are those inside `covered`, when given.
std::string PatternMismatch(const std::vector<DWORD>& pixels, int width, const RECT& picture,
                            const RECT* covered = nullptr);
// How the window's client area, as the screen shows it, shows the pattern of `picture`'s size
// with its shape kept (KeptShape): PatternMismatch's answer.
std::string ClientPatternMismatch(HWND window, SIZE picture);

// The colour, as 0xRRGGBB, of a picture's pixel counted from its top-left corner.
using PictureColours = std::function<DWORD(LONG x, LONG y)>;
// How the window's client area, as the screen shows it, shows a picture of `picture`'s size and
// those colours with its shape kept (KeptShape): "" when it shows it and black around it, else
// what differs. A pixel is judged only where the picture has one colour all around the point it
// shows, so a scaled picture may blend its edges.
std::string ClientPictureMismatch(HWND window, SIZE picture, const PictureColours& colours);
// ClientPictureMismatch once the window shows that picture, or what it shows when `waitMs` have
// passed without it.
std::string AwaitedClientPictureMismatch(HWND window, SIZE picture, const PictureColours& colours, DWORD waitMs);
