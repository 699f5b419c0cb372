/*
 * Creates GDI fonts and keeps a per-thread map of temporary CFont objects for handles owned
 * elsewhere. FromHandle fills the map, and DeleteTempMap empties it without deleting the fonts.
 */
#include "CFont.h"

#include <map>
#include <memory>

#include "KfwThreadObjects.h"

namespace {

// The temporary objects of the thread's fonts: never delete a font that someone else owns.
struct TempFonts
{
    std::map<HFONT, std::unique_ptr<CFont>> fonts;

    ~TempFonts() { Clear(); }
    void Clear()
    {
        // Each object must drop its handle before it is destroyed, or the owner's font could be
        // deleted with it.
        for (auto& entry : fonts)
            entry.second->Detach();
        fonts.clear();
    }
};

kfw::ThreadObject<TempFonts> t_tempFonts;

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont)
{
    return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName)
{
    LOGFONTA font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, lpszFaceName, LF_FACESIZE);
    HDC screen = ::GetDC(nullptr);
    // 720 is 72 points per inch times ten. A size of 90 on a 96 dpi screen gives 90 * 96 / 720 =
    // 12, stored as -12; the minus sign asks for character height instead of cell height.
    font.lfHeight = -::MulDiv(nPointSize, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&font);
}

CFont* CFont::FromHandle(HFONT hFont)
{
    if (!hFont)
        return nullptr;
    // The reference is to the map's own slot, so filling it below stores the object, and repeated
    // calls for a handle return the same one until the map is cleared.
    std::unique_ptr<CFont>& temp = t_tempFonts.Get().fonts[hFont];
    if (!temp)
    {
        temp.reset(new CFont);
        temp->m_hObject = hFont;
    }
    return temp.get();
}

void CFont::DeleteTempMap()
{
    // Pointers obtained from FromHandle on this thread are invalid after this.
    if (TempFonts* temp = t_tempFonts.Find())
        temp->Clear();
}
