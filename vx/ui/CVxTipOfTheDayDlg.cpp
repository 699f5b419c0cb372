/*
 * Keeps an open stream of tips as its central state: the stream's position is the bookmark, which
 * ReadNextTip moves on and the destructor stores. The constructor settles the file name, reads the
 * profile, opens the file and fetches the first tip before there is a window. OnInitDialog then
 * makes the fonts and works out the rectangles from the frame control, and OnPaint draws heading
 * and tip into them. OnNextTip reads on and has the frame painted again.
 */
#include "CVxTipOfTheDayDlg.h"

#include <sys/stat.h>

#include <ctime>

#include "CDataExchange.h"
#include "CFileFind.h"
#include "CWinApp.h"
#include "DeviceContexts.h"
#include "VxUiResources.h"

namespace {

// The profile entries carry the state from one run to the next, so a renamed key loses what the
// user had stored under it.
const char kSection[] = "Tip";
const char kStartUp[] = "StartUp";
const char kFilePos[] = "FilePos";
const char kTimeStamp[] = "TimeStamp";
const char kDefaultTipsFile[] = "tips.txt";

// Lines arrive in chunks of at most 999 characters.
const int kLineBuffer = 1000;
// Where the shadow band ends and the tip area begins, in client pixels.
const int kBandEdge = 65;

// Blank lines and lines that begin with a space or tab are no tips, so the tips file can hold
// indented text that is passed over.
bool IsTipLine(const char* line)
{
    return line[0] != ' ' && line[0] != '\t' && line[0] != '\r' && line[0] != '\n' && line[0] != '\0';
}

// The file's time stamp as ctime writes it, without the line end.
CString FileTimeStamp(std::FILE* file)
{
    struct _stat status;
    if (_fstat(_fileno(file), &status) != 0)
        return CString();
    // ctime answers null for a time it cannot express, which becomes an empty stamp.
    const char* text = std::ctime(&status.st_ctime);
    CString stamp(text ? text : "");
    stamp.TrimRight();
    return stamp;
}

// Makes a brush for the one call and deletes it again. Inside this namespace the helper hides the
// Windows function of the same name, hence the :: on the inner call.
void FillRect(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Draw3dRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left edges stop one pixel short, so the top right and bottom left corners take
    // the second colour. For a 10 x 10 rectangle at 0, 0 the top edge covers x 0 to 8 and the
    // right edge the whole column 9.
    FillRect(dc, {r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillRect(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillRect(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    FillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

} // namespace

BEGIN_MESSAGE_MAP(CVxTipOfTheDayDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_VX_TIP_NEXT, OnNextTip)
END_MESSAGE_MAP()

CVxTipOfTheDayDlg::CVxTipOfTheDayDlg(const char* tipsFile, CWnd* pParent)
    : CDialog(IDD_VX_TIP_OF_THE_DAY, pParent), m_heading("Did you know...")
{
    // Has to come before the file is opened below. During construction the virtual call runs this
    // class's version, even for a derived dialog.
    SetTipsFile(tipsFile);
    CWinApp* app = AfxGetApp();
    // The flag is stored inverted, 0 for showing tips, so that a profile without the entry shows
    // them.
    m_bStartup = app->GetProfileInt(kSection, kStartUp, 0) == 0;
    long position = static_cast<long>(app->GetProfileInt(kSection, kFilePos, 0));

    // Binary, so that the position kept between runs is the file's own byte offset whatever its
    // line ends (a text stream's ftell miscounts a file with bare line feeds).
    m_file = std::fopen(m_tipsFile, "rb");
    if (!m_file)
    {
        // The message takes the place of the tip. m_file stays null, which later disables the Next
        // button and leaves the stored position alone.
        m_tip = "Tips file does not exist in the prescribed directory";
        return;
    }
    CString stamp = FileTimeStamp(m_file);
    // The position belongs to the file with the stored stamp; for another stamp, or none on a
    // first run, reading starts at 0.
    if (stamp != app->GetProfileString(kSection, kTimeStamp, ""))
    {
        app->WriteProfileString(kSection, kTimeStamp, stamp);
        position = 0;
    }
    if (std::fseek(m_file, position, SEEK_SET) != 0)
        ReportTroubleReading();
    else
        ReadNextTip(m_tip);
}

CVxTipOfTheDayDlg::~CVxTipOfTheDayDlg()
{
    if (m_file)
    {
        // The position must be asked for while the stream is still open.
        AfxGetApp()->WriteProfileInt(kSection, kFilePos, static_cast<int>(std::ftell(m_file)));
        std::fclose(m_file);
    }
}

void CVxTipOfTheDayDlg::ReportTroubleReading()
{
    AfxMessageBox("Trouble reading the tips file", MB_OK);
}

void CVxTipOfTheDayDlg::SetFonts(CFont* pHeadingFont, CFont* pTipFont)
{
    // The fonts are borrowed, so they must live as long as the dialog paints. With a null pointer
    // OnPaint keeps the font already selected.
    m_pPaintHeadingFont = pHeadingFont;
    m_pPaintTipFont = pTipFont;
}

void CVxTipOfTheDayDlg::ReadNextTip(CString& tip)
{
    if (!m_file)
        return;
    char line[kLineBuffer];
    // One pass round to the top at most: a file without a single tip line ends with no tip.
    bool wrapped = false;
    for (;;)
    {
        if (!std::fgets(line, kLineBuffer, m_file))
        {
            if (wrapped)
            {
                tip.Empty();
                return;
            }
            // Seeking also clears the stream's end-of-file state, so fgets can read again.
            if (std::fseek(m_file, 0, SEEK_SET) != 0)
            {
                ReportTroubleReading();
                return;
            }
            wrapped = true;
            continue;
        }
        if (IsTipLine(line))
        {
            tip = line;
            // The binary stream leaves the carriage returns in, and they must not reach DrawText.
            tip.Replace("\r\n", "\n");
            return;
        }
    }
}

void CVxTipOfTheDayDlg::SetHeading(const char* heading)
{
    m_heading = heading;
}

void CVxTipOfTheDayDlg::SetTipsFile(const char* name)
{
    CFileFind find;
    if (name && find.FindFile(name))
        m_tipsFile = name;
    else
        m_tipsFile = kDefaultTipsFile;
}

void CVxTipOfTheDayDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDOK, m_close);
    DDX_Control(pDX, IDC_VX_TIP_STARTUP, m_startupCheck);
    DDX_Control(pDX, IDC_VX_TIP_NEXT, m_nextTip);
    DDX_Control(pDX, IDC_VX_TIP_FRAME, m_frame);
    DDX_Check(pDX, IDC_VX_TIP_STARTUP, m_bStartup);
}

BOOL CVxTipOfTheDayDlg::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the control members; m_nextTip and
    // m_frame cannot be used before it.
    CDialog::OnInitDialog();
    m_headingFont.CreateFont(22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, FF_SWISS, "Times");
    m_tipFont.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, FF_SWISS, "Arial");
    SetFonts(&m_headingFont, &m_tipFont);
    m_nextTip.EnableWindow(m_file != nullptr);

    m_frame.GetWindowRect(&m_frameRect);
    ScreenToClient(&m_frameRect);
    --m_frameRect.bottom;
    // Band and tip area lie one pixel inside the frame, so filling them leaves its edge lines
    // visible. They meet at x 65, the band's last column being 64.
    m_leftBand = m_frameRect;
    ::InflateRect(&m_leftBand, -1, -1);
    m_leftBand.right = kBandEdge;
    m_rightArea = m_frameRect;
    ::InflateRect(&m_rightArea, -1, -1);
    m_rightArea.left = kBandEdge;
    // Leaves 5 pixels of margin beside the band (65 + 5 = 70) and starts below the dividing line
    // that OnPaint draws at y 60.
    m_tipRect.SetRect(70, 72, m_rightArea.right - 5, m_rightArea.bottom - 5);

    // The buttons in the interface font of the desktop rather than the template's.
    CFont* interfaceFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    m_close.SetFont(interfaceFont);
    m_startupCheck.SetFont(interfaceFont);
    m_nextTip.SetFont(interfaceFont);
    return TRUE;
}

void CVxTipOfTheDayDlg::OnPaint()
{
    CPaintDC dc(this);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // Dark at the top left and light at the bottom right makes the frame look sunken.
    Draw3dRect(dc, m_frameRect, shadow, window);
    FillRect(dc, m_leftBand, shadow);
    FillRect(dc, m_rightArea, window);
    FillRect(dc, {kBandEdge, 60, m_rightArea.right, 61}, shadow);

    HBITMAP bulb = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_VX_TIP_BULB),
                                                     IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (bulb)
    {
        ::DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bulb), 0, 26, 26, 25, 34, DST_BITMAP);
        ::DeleteObject(bulb);
    }

    // Kept so that the fonts selected below can be taken out of the device context again before it
    // goes.
    HGDIOBJ previous = ::GetCurrentObject(dc, OBJ_FONT);
    if (m_pPaintHeadingFont)
        dc.SelectObject(*m_pPaintHeadingFont);
    ::TextOutA(dc, 71, 30, m_heading, m_heading.GetLength());
    if (m_pPaintTipFont)
        dc.SelectObject(*m_pPaintTipFont);
    ::DrawTextA(dc, m_tip, m_tip.GetLength(), &m_tipRect, DT_WORDBREAK | DT_END_ELLIPSIS);
    dc.SelectObject(previous);
}

void CVxTipOfTheDayDlg::OnNextTip()
{
    ReadNextTip(m_tip);
    InvalidateRect(m_frameRect, TRUE);
    UpdateData(FALSE);
}

void CVxTipOfTheDayDlg::OnOK()
{
    // Fetches the check box into m_bStartup before it is stored. Cancelling skips this, while the
    // destructor stores the reading position either way.
    UpdateData(TRUE);
    AfxGetApp()->WriteProfileInt(kSection, kStartUp, m_bStartup ? 0 : 1);
    CDialog::OnOK();
}
