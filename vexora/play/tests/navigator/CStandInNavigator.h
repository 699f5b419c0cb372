// A stand-in for the platform's DVD navigator, registered under the navigator's class id while a
// test plays a disc folder (the platform's navigator in the test session opens no folder). It is a
// filter with one video output, so the play control's graph renders it as it renders a real
// navigator, and it answers the disc control and information calls the play control makes: the
// prohibited-operations mask and domain are what the test scripted, every disc command is
// written to a log the test takes, and the test can have it send disc events into its graph.
// The script, the log and the event trigger are the module's exports (StandInNavigator.def).
#pragma once

#include <streams.h>

#include <string>

class CStandInNavigator;

// The navigator's IDvdControl2, apart from the filter: its Stop and Pause would otherwise be the
// filter's own.
class CStandInDvdControl : public IDvdControl2
{
public:
    explicit CStandInDvdControl(CStandInNavigator* pOwner) : m_pOwner(pOwner) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP SetDVDDirectory(LPCWSTR pszwPath) override;
    STDMETHODIMP ShowMenu(DVD_MENU_ID MenuID, DWORD dwFlags, IDvdCmd** ppCmd) override;
    STDMETHODIMP Resume(DWORD dwFlags, IDvdCmd** ppCmd) override;
    STDMETHODIMP ReturnFromSubmenu(DWORD dwFlags, IDvdCmd** ppCmd) override;
    STDMETHODIMP PlayPrevChapter(DWORD dwFlags, IDvdCmd** ppCmd) override;
    STDMETHODIMP PlayNextChapter(DWORD dwFlags, IDvdCmd** ppCmd) override;

    STDMETHODIMP PlayTitle(ULONG /*ulTitle*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP PlayChapterInTitle(ULONG /*ulTitle*/, ULONG /*ulChapter*/, DWORD /*dwFlags*/,
                                    IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP PlayAtTimeInTitle(ULONG /*ulTitle*/, DVD_HMSF_TIMECODE* /*pStartTime*/, DWORD /*dwFlags*/,
                                   IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP PlayAtTime(DVD_HMSF_TIMECODE* /*pTime*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP PlayChapter(ULONG /*ulChapter*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP ReplayChapter(DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP PlayForwards(double /*dSpeed*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP PlayBackwards(double /*dSpeed*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectRelativeButton(DVD_RELATIVE_BUTTON /*buttonDir*/) override { return E_NOTIMPL; }
    STDMETHODIMP ActivateButton() override { return E_NOTIMPL; }
    STDMETHODIMP SelectButton(ULONG /*ulButton*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectAndActivateButton(ULONG /*ulButton*/) override { return E_NOTIMPL; }
    STDMETHODIMP StillOff() override { return E_NOTIMPL; }
    STDMETHODIMP Pause(WINBOOL /*bState*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectAudioStream(ULONG /*ulAudio*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SelectSubpictureStream(ULONG /*ulSubPicture*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetSubpictureState(WINBOOL /*bState*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SelectAngle(ULONG /*ulAngle*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectParentalLevel(ULONG /*ulParentalLevel*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectParentalCountry(BYTE /*bCountry*/[2]) override { return E_NOTIMPL; }
    STDMETHODIMP SelectKaraokeAudioPresentationMode(ULONG /*ulMode*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectVideoModePreference(ULONG /*ulPreferredDisplayMode*/) override { return E_NOTIMPL; }
    STDMETHODIMP ActivateAtPosition(POINT /*point*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectAtPosition(POINT /*point*/) override { return E_NOTIMPL; }
    STDMETHODIMP PlayChaptersAutoStop(ULONG /*ulTitle*/, ULONG /*ulChapter*/, ULONG /*ulChaptersToPlay*/,
                                      DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP AcceptParentalLevelChange(WINBOOL /*bAccept*/) override { return E_NOTIMPL; }
    STDMETHODIMP SetOption(DVD_OPTION_FLAG /*flag*/, WINBOOL /*fState*/) override { return E_NOTIMPL; }
    STDMETHODIMP SetState(IDvdState* /*pState*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override { return E_NOTIMPL; }
    STDMETHODIMP PlayPeriodInTitleAutoStop(ULONG /*ulTitle*/, DVD_HMSF_TIMECODE* /*pStartTime*/,
                                           DVD_HMSF_TIMECODE* /*pEndTime*/, DWORD /*dwFlags*/,
                                           IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SetGPRM(ULONG /*ulIndex*/, WORD /*wValue*/, DWORD /*dwFlags*/, IDvdCmd** /*ppCmd*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SelectDefaultMenuLanguage(LCID /*Language*/) override { return E_NOTIMPL; }
    STDMETHODIMP SelectDefaultAudioLanguage(LCID /*Language*/, DVD_AUDIO_LANG_EXT /*audioExtension*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP SelectDefaultSubpictureLanguage(LCID /*Language*/,
                                                 DVD_SUBPICTURE_LANG_EXT /*subpictureExtension*/) override
    {
        return E_NOTIMPL;
    }

private:
    CStandInNavigator* m_pOwner;
};

class CStandInDvdInfo : public IDvdInfo2
{
public:
    explicit CStandInDvdInfo(CStandInNavigator* pOwner) : m_pOwner(pOwner) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetCurrentUOPS(ULONG* pulUOPs) override;
    STDMETHODIMP GetCurrentDomain(DVD_DOMAIN* pDomain) override;
    STDMETHODIMP GetDVDDirectory(LPWSTR pszwPath, ULONG ulMaxSize, ULONG* pulActualSize) override;

    STDMETHODIMP GetCurrentLocation(DVD_PLAYBACK_LOCATION2* /*pLocation*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetTotalTitleTime(DVD_HMSF_TIMECODE* /*pTotalTime*/, ULONG* /*ulTimeCodeFlags*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCurrentButton(ULONG* /*pulButtonsAvailable*/, ULONG* /*pulCurrentButton*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCurrentAngle(ULONG* /*pulAnglesAvailable*/, ULONG* /*pulCurrentAngle*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCurrentAudio(ULONG* /*pulStreamsAvailable*/, ULONG* /*pulCurrentStream*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetCurrentSubpicture(ULONG* /*pulStreamsAvailable*/, ULONG* /*pulCurrentStream*/,
                                      WINBOOL* /*pbIsDisabled*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetAllSPRMs(SPRMARRAY* /*pRegisterArray*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetAllGPRMs(GPRMARRAY* /*pRegisterArray*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetAudioLanguage(ULONG /*ulStream*/, LCID* /*pLanguage*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetSubpictureLanguage(ULONG /*ulStream*/, LCID* /*pLanguage*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetTitleAttributes(ULONG /*ulTitle*/, DVD_MenuAttributes* /*pMenu*/,
                                    DVD_TitleAttributes* /*pTitle*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetVMGAttributes(DVD_MenuAttributes* /*pATR*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentVideoAttributes(DVD_VideoAttributes* /*pATR*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetAudioAttributes(ULONG /*ulStream*/, DVD_AudioAttributes* /*pATR*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetKaraokeAttributes(ULONG /*ulStream*/, DVD_KaraokeAttributes* /*pAttributes*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetSubpictureAttributes(ULONG /*ulStream*/, DVD_SubpictureAttributes* /*pATR*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDVDVolumeInfo(ULONG* /*pulNumOfVolumes*/, ULONG* /*pulVolume*/, DVD_DISC_SIDE* /*pSide*/,
                                  ULONG* /*pulNumOfTitles*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDVDTextNumberOfLanguages(ULONG* /*pulNumOfLangs*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetDVDTextLanguageInfo(ULONG /*ulLangIndex*/, ULONG* /*pulNumOfStrings*/, LCID* /*pLangCode*/,
                                        enum DVD_TextCharSet* /*pbCharacterSet*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDVDTextStringAsNative(ULONG /*ulLangIndex*/, ULONG /*ulStringIndex*/, BYTE* /*pbBuffer*/,
                                          ULONG /*ulMaxBufferSize*/, ULONG* /*pulActualSize*/,
                                          enum DVD_TextStringType* /*pType*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDVDTextStringAsUnicode(ULONG /*ulLangIndex*/, ULONG /*ulStringIndex*/, WCHAR* /*pchwBuffer*/,
                                           ULONG /*ulMaxBufferSize*/, ULONG* /*pulActualSize*/,
                                           enum DVD_TextStringType* /*pType*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetPlayerParentalLevel(ULONG* /*pulParentalLevel*/, BYTE /*pbCountryCode*/[2]) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetNumberOfChapters(ULONG /*ulTitle*/, ULONG* /*pulNumOfChapters*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetTitleParentalLevels(ULONG /*ulTitle*/, ULONG* /*pulParentalLevels*/) override { return E_NOTIMPL; }
    STDMETHODIMP IsAudioStreamEnabled(ULONG /*ulStreamNum*/, WINBOOL* /*pbEnabled*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetDiscID(LPCWSTR /*pszwPath*/, ULONGLONG* /*pullDiscID*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetState(IDvdState** /*pStateData*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetMenuLanguages(LCID* /*pLanguages*/, ULONG /*ulMaxLanguages*/,
                                  ULONG* /*pulActualLanguages*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetButtonAtPosition(POINT /*point*/, ULONG* /*pulButtonIndex*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetCmdFromEvent(LONG_PTR /*lParam1*/, IDvdCmd** /*pCmdObj*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetDefaultMenuLanguage(LCID* /*pLanguage*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetDefaultAudioLanguage(LCID* /*pLanguage*/, DVD_AUDIO_LANG_EXT* /*pAudioExtension*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDefaultSubpictureLanguage(LCID* /*pLanguage*/,
                                              DVD_SUBPICTURE_LANG_EXT* /*pSubpictureExtension*/) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDecoderCaps(DVD_DECODER_CAPS* /*pCaps*/) override { return E_NOTIMPL; }
    STDMETHODIMP GetButtonRect(ULONG /*ulButton*/, RECT* /*pRect*/) override { return E_NOTIMPL; }
    STDMETHODIMP IsSubpictureStreamEnabled(ULONG /*ulStreamNum*/, WINBOOL* /*pbEnabled*/) override { return E_NOTIMPL; }

private:
    CStandInNavigator* m_pOwner;
};

class CStandInNavigator : public CBaseFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CStandInNavigator() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // The folder the play control pointed the navigator at.
    std::wstring Folder();
    void SetFolder(const std::wstring& folder);

private:
    CStandInNavigator(LPUNKNOWN pUnk, HRESULT* phr);

    CCritSec m_lock;
    CBaseOutputPin* m_pOutput;
    CStandInDvdControl m_control;
    CStandInDvdInfo m_info;
    std::wstring m_folder;
};
