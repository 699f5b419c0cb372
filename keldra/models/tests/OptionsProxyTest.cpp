// The options proxies on the real toolkit, screen capture filter and codecs: the lists the capture
// option dialogs bind to, what selecting in them writes into the models, the messages each list
// refreshes on, a proxy kept after the source model is gone, and the sound pages on a control
// that scripts which pages it has.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CForwardingCapture.h"
#include "CKeldraAudioAdvancedOptionsProxy.h"
#include "CKeldraAudioCompressorsOptionsProxy.h"
#include "CKeldraAudioDeviceOptionsProxy.h"
#include "CKeldraAudioRenderersOptionsProxy.h"
#include "CKeldraCursorOptionProxy.h"
#include "CKeldraCustomCursorsOptionsProxy.h"
#include "CKeldraFilterOnAreaChangedOptionsProxy.h"
#include "CKeldraFilterOnCloseOptionsProxy.h"
#include "CKeldraFilterOnMinimizeOptionsProxy.h"
#include "CKeldraFilterWindowCaptureOptionsProxy.h"
#include "CKeldraMasterStreamOptionsProxy.h"
#include "CKeldraPreviewTapsOptionsProxy.h"
#include "CKeldraPreviewZoomOptionsProxy.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraStreamModeOptionsProxy.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CKeldraVideoDeviceOptionsProxy.h"
#include "CKeldraVideoSizeOptionsProxy.h"
#include "CVxExceptionKinds.h"
#include "CVxMessage.h"
#include "CaptureTestSupport.h"
#include "KeldraMessageIds.h"
#include "ModelTestSupport.h"

namespace {

// The region measures 160 by 120, from 200 - 40 and 160 - 40.
const RECT kProxyRegion = {40, 40, 200, 160};
const char kEncoderName[] = "Kova Screen Capture Encoder";
// MarkerGone knows the marker by this text alone, so no proxy may offer a real entry with the same
// text.
const char kMarker[] = "marker";

// Every id the source model and its notification window use.
std::vector<unsigned int> AllMessageIds()
{
    // RefreshingIds tries just the ids listed here. An id left out is not sent to a proxy, so a
    // list that wrongly refreshes on it would go unnoticed; a new message id has to be added here
    // as well.
    return {SourceDevicesChangedMessageId,   SourceSettingsChangedMessageId,
            CaptureStateChangedMessageId,    PreviewChangedMessageId,
            TargetFormatChangedMessageId,    AudioRendererChangedMessageId,
            PreviewSettingsChangedMessageId, CaptureStartedMessageId,
            CaptureStateNotifiedMessageId,   CaptureProgressMessageId,
            CaptureCompletedMessageId,       PreviewStreamsChangedMessageId,
            CaptureModeChangedMessageId,     ReservedSourceMessageId,
            CaptureErrorMessageId,           FilterWindowOptionsChangedMessageId,
            FilterAreaChangedMessageId,      FilterCaptureSourceChangedMessageId,
            TargetFileChangedMessageId,      CaptureStateNotifyId,
            CaptureCompletedNotifyId,        CaptureErrorNotifyId,
            CaptureProgressNotifyId,         DelayedActionNotifyId};
}

// A refresh fills the list anew, so an entry added by hand is gone after one.
template <class T>
bool MarkerGone(IVxOptionsProxy<T>& proxy)
{
    // A marker that is found is also taken out, so after either answer the list holds no marker
    // and the next AddMarker starts from a clean state. A second check without a new marker would
    // report true even though nothing was refreshed.
    IVxEnumeration<T>& choices = proxy.GetEnumeration();
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        if (choices.GetText(i) == kMarker)
        {
            // The loop ends right after the removal, so the shift of the later indexes does no
            // harm.
            choices.RemoveAt(i);
            return false;
        }
    }
    return true;
}

// The value is only a default, such as 0 for a list of longs, and may equal that of a real entry.
// That is why the marker is looked up by its text.
template <class T>
void AddMarker(IVxOptionsProxy<T>& proxy)
{
    proxy.GetEnumeration().Add(T(), kMarker);
}

// The ids, of all the model uses, on which the proxy's list was filled anew.
template <class T>
std::set<unsigned int> RefreshingIds(IVxOptionsProxy<T>& proxy)
{
    std::set<unsigned int> refreshing;
    for (unsigned int id : AllMessageIds())
    {
        // The marker has to be set for each id, because the previous round removed it, either by
        // the refresh or in MarkerGone.
        AddMarker(proxy);
        CVxMessage message(id);
        // The message goes straight to the proxy, without a sender and without the model's
        // broadcast. This shows how the proxy reacts to an id, not whether it is registered with
        // the model.
        proxy.OnUpdate(nullptr, &message);
        if (MarkerGone(proxy))
        {
            refreshing.insert(id);
        }
    }
    return refreshing;
}

// What a proxy without its model raises: CVxException with an empty text.
template <class Call>
std::string RaisedText(Call call)
{
    // CVxException and the classes derived from it are turned into their text. Any other exception
    // leaves this function and fails the test.
    try
    {
        call();
    }
    catch (const CVxException& error)
    {
        return static_cast<const char*>(error.GetText());
    }
    // A call that returns normally gives this text, so a comparison with the text of an exception
    // fails and names the reason.
    return "nothing raised";
}

// The values are copied in list order, so the result can be compared as a whole and does not
// change with a later refresh.
template <class T>
std::vector<T> Values(IVxEnumeration<T>& choices)
{
    std::vector<T> values;
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        values.push_back(choices.GetValue(i));
    }
    return values;
}

// The texts come in the same order as Values gives the values, so the same index in both results
// means the same entry.
template <class T>
std::vector<std::string> Texts(IVxEnumeration<T>& choices)
{
    std::vector<std::string> texts;
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        texts.push_back(static_cast<const char*>(choices.GetText(i)));
    }
    return texts;
}

// The members are built in the order of their declaration and destroyed in reverse: the COM
// apartment is entered first and left last. The holder is built only in SetUp, after the modules
// are registered, and TearDown releases it while the services and the apartment still exist.
class OptionsProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterModules();
        model.reset(new SourceModelHolder(services, kProxyRegion));
    }
    // A test may already have reset the holder to outlive the model; a second reset does nothing.
    void TearDown() override { model.reset(); }

    CKeldraSourceModel* Model() { return model->Get(); }

    ComApartment com{COINIT_APARTMENTTHREADED};
    TestServices services;
    std::unique_ptr<SourceModelHolder> model;
};

} // namespace

// Each proxy is fed every id in turn and the refreshing ones are compared as a set, so both a
// missing refresh and a needless one fail. The second half checks that broadcasts of the model
// itself arrive at the proxies it hands out.
TEST_F(OptionsProxyTest, EachListRefreshesOnExactlyItsMessages)
{
    CKeldraSourceModel* source = Model();
    const std::set<unsigned int> none;
    const std::set<unsigned int> devices{SourceDevicesChangedMessageId};
    const std::set<unsigned int> compressors{SourceDevicesChangedMessageId, TargetFormatChangedMessageId,
                                             ReservedSourceMessageId};
    const struct
    {
        const char* name;
        // A function and not a result, so each proxy is built only when its case runs and is
        // released before the next one is built.
        std::function<std::set<unsigned int>()> refreshing;
        std::set<unsigned int> expected;
    } cases[] = {
        {"video device",
         [&] {
             // The temporary RefPtr lives until the end of the whole expression, so the proxy
             // outlasts the call that works on a plain reference to it. The other cases rely on
             // the same rule.
             return RefreshingIds(*RefPtr<CKeldraVideoDeviceOptionsProxy>(new CKeldraVideoDeviceOptionsProxy(source)));
         },
         devices},
        {"audio device",
         [&] {
             return RefreshingIds(*RefPtr<CKeldraAudioDeviceOptionsProxy>(new CKeldraAudioDeviceOptionsProxy(source)));
         },
         devices},
        {"video size",
         [&] { return RefreshingIds(*RefPtr<CKeldraVideoSizeOptionsProxy>(new CKeldraVideoSizeOptionsProxy(source))); },
         {SourceDevicesChangedMessageId, SourceSettingsChangedMessageId}},
        {"video compressors",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraVideoCompressorsOptionsProxy>(new CKeldraVideoCompressorsOptionsProxy(source)));
         },
         compressors},
        {"audio compressors",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraAudioCompressorsOptionsProxy>(new CKeldraAudioCompressorsOptionsProxy(source)));
         },
         compressors},
        {"preview zoom",
         [&] {
             return RefreshingIds(*RefPtr<CKeldraPreviewZoomOptionsProxy>(new CKeldraPreviewZoomOptionsProxy(source)));
         },
         none},
        {"preview taps",
         [&] {
             return RefreshingIds(*RefPtr<CKeldraPreviewTapsOptionsProxy>(new CKeldraPreviewTapsOptionsProxy(source)));
         },
         devices},
        {"audio renderers",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraAudioRenderersOptionsProxy>(new CKeldraAudioRenderersOptionsProxy(source)));
         },
         devices},
        {"master stream",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraMasterStreamOptionsProxy>(new CKeldraMasterStreamOptionsProxy(source)));
         },
         devices},
        {"stream mode",
         [&] {
             return RefreshingIds(*RefPtr<CKeldraStreamModeOptionsProxy>(new CKeldraStreamModeOptionsProxy(source)));
         },
         devices},
        {"audio advanced",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraAudioAdvancedOptionsProxy>(new CKeldraAudioAdvancedOptionsProxy(source)));
         },
         devices},
        {"window capture",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraFilterWindowCaptureOptionsProxy>(new CKeldraFilterWindowCaptureOptionsProxy(source)));
         },
         none},
        {"on close",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraFilterOnCloseOptionsProxy>(new CKeldraFilterOnCloseOptionsProxy(source)));
         },
         none},
        {"on minimize",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraFilterOnMinimizeOptionsProxy>(new CKeldraFilterOnMinimizeOptionsProxy(source)));
         },
         none},
        {"on area changed",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraFilterOnAreaChangedOptionsProxy>(new CKeldraFilterOnAreaChangedOptionsProxy(source)));
         },
         none},
        {"custom cursors",
         [&] {
             return RefreshingIds(
                 *RefPtr<CKeldraCustomCursorsOptionsProxy>(new CKeldraCustomCursorsOptionsProxy(source)));
         },
         {FilterWindowOptionsChangedMessageId}},
        {"cursor option",
         [&] { return RefreshingIds(*RefPtr<CKeldraCursorOptionProxy>(new CKeldraCursorOptionProxy(source))); }, none},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.refreshing(), c.expected) << c.name;
    }

    // The model's own proxies hear its broadcasts.
    RefPtr<CKeldraAudioDeviceOptionsProxy> audioDevices = source->GetAudioDeviceOptionsProxy();
    // These three are chosen because their expected sets in the table differ: devices only,
    // devices with the target format, and window options only. One broadcast can therefore
    // separate them.
    RefPtr<CKeldraVideoCompressorsOptionsProxy> videoCompressors = source->GetVideoCompressorsOptionsProxy();
    RefPtr<CKeldraCustomCursorsOptionsProxy> cursors = source->GetCustomCursorsOptionsProxy();
    AddMarker(*audioDevices);
    AddMarker(*videoCompressors);
    AddMarker(*cursors);
    // Only the compressor list has the target format among its ids, so its marker must go while
    // the other two stay.
    source->NotifyTargetFormatChanged();
    EXPECT_FALSE(MarkerGone(*audioDevices));
    EXPECT_TRUE(MarkerGone(*videoCompressors));
    EXPECT_FALSE(MarkerGone(*cursors));
    // The two checks that answered false took their markers out, so both lists need a new one
    // before the next broadcasts.
    AddMarker(*audioDevices);
    AddMarker(*cursors);
    // Both broadcasts can be sent before the checks, because by the table above the audio devices
    // refresh on the first alone and the cursors on the second alone.
    source->NotifyDevicesChanged();
    source->NotifyFilterWindowOptionsChanged();
    EXPECT_TRUE(MarkerGone(*audioDevices));
    EXPECT_TRUE(MarkerGone(*cursors));
}

TEST_F(OptionsProxyTest, TheModelHandsOutItsProxies)
{
    CKeldraSourceModel* source = Model();
    EXPECT_TRUE(source->GetAudioDeviceOptionsProxy());
    EXPECT_TRUE(source->GetVideoCompressorsOptionsProxy());
    EXPECT_TRUE(source->GetAudioCompressorsOptionsProxy());
    EXPECT_TRUE(source->GetStreamModeOptionsProxy());
    EXPECT_TRUE(source->GetAudioAdvancedOptionsProxy());
    EXPECT_TRUE(source->GetFilterWindowCaptureOptionsProxy());
    EXPECT_TRUE(source->GetFilterOnCloseOptionsProxy());
    EXPECT_TRUE(source->GetFilterOnMinimizeOptionsProxy());
    EXPECT_TRUE(source->GetFilterOnAreaChangedOptionsProxy());
    EXPECT_TRUE(source->GetCustomCursorsOptionsProxy());
    EXPECT_TRUE(source->GetCursorOptionProxy());

    // Without the screen capture filter its proxies are not there.
    RefPtr<CKeldraSourceModel> bare(new CKeldraSourceModel(services));
    // The stream mode proxy does not depend on the filter and is handed out even here. The six
    // proxies for filter options raise instead of returning null, so a caller has to expect the
    // exception.
    EXPECT_TRUE(bare->GetStreamModeOptionsProxy());
    EXPECT_THROW(bare->GetFilterWindowCaptureOptionsProxy(), CVxExtensionNotInitializedException);
    EXPECT_THROW(bare->GetFilterOnCloseOptionsProxy(), CVxExtensionNotInitializedException);
    EXPECT_THROW(bare->GetFilterOnMinimizeOptionsProxy(), CVxExtensionNotInitializedException);
    EXPECT_THROW(bare->GetFilterOnAreaChangedOptionsProxy(), CVxExtensionNotInitializedException);
    EXPECT_THROW(bare->GetCustomCursorsOptionsProxy(), CVxExtensionNotInitializedException);
    EXPECT_THROW(bare->GetCursorOptionProxy(), CVxExtensionNotInitializedException);
}

// Each entry selected is the model's value afterwards, and the proxy finds it again.
TEST_F(OptionsProxyTest, SelectingWritesTheModelsValue)
{
    CKeldraSourceModel* source = Model();
    RefPtr<CKeldraSourceStreamModel> stream = source->GetStreamModel();
    RefPtr<CKeldraSourceScreenCaptureModel> screen = source->GetScreenCaptureModel();
    // The table holds raw pointers, and the RefPtrs they are taken from end with its
    // initialisation. The cases therefore rely on the source model keeping its proxies alive.
    const struct
    {
        const char* name;
        IVxOptionsProxy<long>* proxy;
        // The model is read when this is called, after each Select, and not when the table is
        // built.
        std::function<long()> modelValue;
    } cases[] = {
        {"stream mode", source->GetStreamModeOptionsProxy().Get(), [&] { return long(stream->GetCaptureMode()); }},
        {"window capture", source->GetFilterWindowCaptureOptionsProxy().Get(),
         [&] { return long(screen->GetWindowCaptureOption()); }},
        {"on close", source->GetFilterOnCloseOptionsProxy().Get(), [&] { return long(screen->GetOnSourceClose()); }},
        {"on minimize", source->GetFilterOnMinimizeOptionsProxy().Get(),
         [&] { return long(screen->GetOnSourceMinimize()); }},
        {"on area changed", source->GetFilterOnAreaChangedOptionsProxy().Get(),
         [&] { return long(screen->GetOnSourceAreaChange()); }},
        {"cursor option", source->GetCursorOptionProxy().Get(), [&] { return long(screen->GetCursorOption()); }},
    };
    for (const auto& c : cases)
    {
        IVxEnumeration<long>& choices = c.proxy->GetEnumeration();
        // With a single entry the model could hold the value from the start, and a Select that
        // writes nothing would pass.
        ASSERT_GE(choices.GetCount(), 2) << c.name;
        // Going down from the last entry makes every step after the first change the selection:
        // three entries are chosen as 2, 1, 0. Each write is thus visible in the model and in
        // GetSelected.
        for (int i = choices.GetCount() - 1; i >= 0; --i)
        {
            c.proxy->Select(i);
            EXPECT_EQ(c.modelValue(), choices.GetValue(i)) << c.name << " " << i;
            EXPECT_EQ(c.proxy->GetSelected(), i) << c.name;
        }
        // The count is the first index past the end, so this tests the exact upper limit.
        EXPECT_THROW(c.proxy->Select(choices.GetCount()), CVxException) << c.name;
    }

    // The cursor pictures are offered in the custom cursor mode only: choosing the mode refreshes them.
    RefPtr<CKeldraCursorOptionProxy> cursorMode = source->GetCursorOptionProxy();
    RefPtr<CKeldraCustomCursorsOptionsProxy> cursors = source->GetCustomCursorsOptionsProxy();
    IVxEnumeration<long>& modes = cursorMode->GetEnumeration();
    // The values equal their indexes here, so the Select calls below can be read as choosing mode
    // 0, 2 or 1.
    ASSERT_EQ(Values(modes), (std::vector<long>{0, 1, 2}));
    cursorMode->Select(0);
    EXPECT_EQ(cursors->GetEnumeration().GetCount(), 0);
    // The picture list is not refreshed by hand. The mode written into the model has to reach it
    // as a change of the window options, the one id this list refreshes on.
    cursorMode->Select(2);
    ASSERT_GE(cursors->GetEnumeration().GetCount(), 2);
    cursors->Select(1);
    EXPECT_EQ(long(screen->GetCursorIcon()), cursors->GetEnumeration().GetValue(1));
    EXPECT_EQ(cursors->GetSelected(), 1);
    // Leaving mode 2 must empty the list again, so pictures filled in earlier do not linger.
    cursorMode->Select(1);
    EXPECT_EQ(cursors->GetEnumeration().GetCount(), 0);

    RefPtr<CKeldraVideoSizeOptionsProxy> sizes(new CKeldraVideoSizeOptionsProxy(source));
    // Either state of the model passes, as long as both sides agree: a negative width goes with no
    // selection, and a width of 0 or more with a selected entry.
    EXPECT_EQ(sizes->GetSelected() >= 0, source->GetVideoSize().cx >= 0);
    RefPtr<CKeldraPreviewZoomOptionsProxy> zoom(new CKeldraPreviewZoomOptionsProxy(source));
    // Index 4 requires at least five zoom entries. The value is then read through a static method,
    // so the zoom does not belong to one model instance.
    zoom->Select(4);
    EXPECT_EQ(CKeldraSourcePreviewModel::GetPreviewZoom(), zoom->GetEnumeration().GetValue(4));
    EXPECT_EQ(zoom->GetSelected(), 4);
    RefPtr<CKeldraVideoDeviceOptionsProxy> videoDevices(new CKeldraVideoDeviceOptionsProxy(source));
    const int screenDevice = videoDevices->GetSelected();
    // This also guards the GetValue call below against -1, and it shows that the screen device is
    // not entry 0.
    ASSERT_GE(screenDevice, 1);
    EXPECT_EQ(
        videoDevices->GetEnumeration().GetValue(screenDevice).CompareNoCase(CKeldraSourceModel::ScreenCaptureMoniker),
        0);
}

TEST_F(OptionsProxyTest, OurEncoderLeadsTheRealVideoCompressors)
{
    RefPtr<CKeldraVideoCompressorsOptionsProxy> compressors = Model()->GetVideoCompressorsOptionsProxy();
    IVxEnumeration<CString>& choices = compressors->GetEnumeration();
    ASSERT_GE(choices.GetCount(), 2);
    // Entry 0 stands for no compressor, and the encoder follows at index 1, ahead of whatever else
    // is installed. Code that selects by index depends on this order.
    EXPECT_STREQ("", choices.GetValue(0));
    EXPECT_STREQ("<None>", choices.GetText(0));
    EXPECT_STREQ(kEncoderName, choices.GetText(1));
    EXPECT_STREQ(CKeldraSourceStreamModel::DefaultVideoCompressor, choices.GetValue(1));
    EXPECT_EQ(compressors->GetSelected(), 1) << "the holder chose our encoder";
    EXPECT_TRUE(compressors->IsAllowedAt(1));
    EXPECT_THROW(compressors->IsAllowedAt(choices.GetCount()), CVxException);
    // The hidden names are compared with case: the same name in small letters counts as another
    // one and is allowed.
    EXPECT_FALSE(compressors->IsAllowed("WMVideo9 Encoder DMO"));
    EXPECT_TRUE(compressors->IsAllowed("wmvideo9 encoder dmo"));
    // Every entry may be chosen but the hidden ones, which stay in the list.
    for (int i = 0; i < choices.GetCount(); ++i)
    {
        // The answer for an index must match the answer for the text at that index, so both ways
        // of asking follow one rule.
        EXPECT_EQ(compressors->IsAllowedAt(i), compressors->IsAllowed(choices.GetText(i))) << i;
    }
}

TEST_F(OptionsProxyTest, ACompressorNoLongerInstalledGivesWayToEntryZero)
{
    RefPtr<CKeldraSourceStreamModel> stream = Model()->GetStreamModel();
    RefPtr<CKeldraVideoCompressorsOptionsProxy> compressors = Model()->GetVideoCompressorsOptionsProxy();
    // The removal below touches only the list. The stream model still names the encoder, which is
    // the state a codec leaves behind when it disappears.
    const int encoder = compressors->GetSelected();
    ASSERT_GE(encoder, 1);
    // The list as it was before our encoder went away.
    compressors->GetEnumeration().RemoveAt(encoder);
    // Reading the selection has a side effect here: when the model's compressor is not in the
    // list, GetSelected returns 0 and also writes the value of entry 0 into the stream model, as
    // the next check shows.
    EXPECT_EQ(compressors->GetSelected(), 0);
    EXPECT_STREQ("", stream->GetVideoCompressor()) << "entry 0 was not written into the stream model";

    // The refresh brings the encoder back into the list, but the model has meanwhile taken over
    // entry 0. The encoder must therefore be selected again before it is used.
    compressors->Refresh();
    ASSERT_GE(compressors->GetEnumeration().GetCount(), 2);
    EXPECT_STREQ(kEncoderName, compressors->GetEnumeration().GetText(1));
    compressors->Select(1);
    EXPECT_STREQ(CKeldraSourceStreamModel::DefaultVideoCompressor, stream->GetVideoCompressor());
    EXPECT_EQ(compressors->GetSelected(), 1);
}

TEST_F(OptionsProxyTest, AProxyKeptAfterTheModelRaisesInsteadOfReadingIt)
{
    // These references keep the proxies alive beyond the model, as an open dialog would.
    RefPtr<CKeldraVideoCompressorsOptionsProxy> compressors = Model()->GetVideoCompressorsOptionsProxy();
    RefPtr<CKeldraStreamModeOptionsProxy> modes = Model()->GetStreamModeOptionsProxy();
    RefPtr<CKeldraCursorOptionProxy> cursor = Model()->GetCursorOptionProxy();
    RefPtr<CKeldraAudioDeviceOptionsProxy> audioDevices = Model()->GetAudioDeviceOptionsProxy();
    // The count is taken while the model exists, to be compared after the failed refresh.
    const int compressorCount = compressors->GetEnumeration().GetCount();
    model.reset();

    EXPECT_EQ(RaisedText([&] { compressors->Refresh(); }), "");
    EXPECT_EQ(RaisedText([&] { compressors->Select(1); }), "");
    // Reading the selection answers -1 without raising, unlike Refresh and Select, so a dialog can
    // still ask for it.
    EXPECT_EQ(compressors->GetSelected(), -1);
    // The check follows the failed Refresh on purpose: Refresh has to raise before it empties the
    // list.
    EXPECT_EQ(compressors->GetEnumeration().GetCount(), compressorCount) << "the list the dialog shows stays";
    EXPECT_EQ(RaisedText([&] { modes->Refresh(); }), "");
    EXPECT_EQ(RaisedText([&] { modes->Select(0); }), "");
    EXPECT_EQ(modes->GetSelected(), -1);
    EXPECT_EQ(RaisedText([&] { cursor->Select(0); }), "");
    EXPECT_EQ(cursor->GetSelected(), -1);
    EXPECT_EQ(RaisedText([&] { audioDevices->Select(0); }), "");
    EXPECT_EQ(audioDevices->GetSelected(), -1);
}

// The toolkit offers every tap of the sound preview and no page of the sound kinds.
TEST_F(OptionsProxyTest, TheRealToolkitsTapsAndSoundPages)
{
    CKeldraSourceModel* source = Model();
    // The sound lists are empty without a sound device, so the device has to be there first;
    // otherwise the empty page list below would prove nothing about the toolkit.
    source->EnsureAudioDevice();
    ASSERT_TRUE(source->IsAudioAvailable()) << "the session's null sink gives a sound capture device";
    RefPtr<CKeldraPreviewTapsOptionsProxy> taps(new CKeldraPreviewTapsOptionsProxy(source));
    EXPECT_EQ(Values(taps->GetEnumeration()), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(Texts(taps->GetEnumeration()), (std::vector<std::string>{"Input", "Input & Effects", "Output"}));
    RefPtr<CKeldraAudioAdvancedOptionsProxy> pages = source->GetAudioAdvancedOptionsProxy();
    EXPECT_EQ(pages->GetEnumeration().GetCount(), 0);
    EXPECT_EQ(pages->GetSelected(), -1);

    // The page list is empty before and after this call, but for different reasons: first the
    // control offers no page, then the model has no sound.
    source->SetAudioDevice("");
    ASSERT_FALSE(source->IsAudioAvailable());
    EXPECT_EQ(pages->GetEnumeration().GetCount(), 0);
    EXPECT_EQ(pages->GetSelected(), -1);
}

namespace {

// A control that has exactly the pages a case gives it and logs the pages it is asked to show.
class ScriptedPages : public CForwardingCapture
{
public:
    // Only the two property page methods are answered by this class. Everything else is left to
    // the base, which is given the real control.
    explicit ScriptedPages(IVexoraCapture* pReal) : CForwardingCapture(pReal) {}

    // A kind that is not offered is a successful answer of VARIANT_FALSE and not an error.
    HRESULT STDMETHODCALLTYPE HasPropertyPage(LONG kind, VARIANT_BOOL* pHas) override
    {
        *pHas = offered.count(kind) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // No window is opened, so the test cannot hang on a dialog. The kind is logged because callers
    // pass the proxy an index, and the log shows which kind it became.
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(LONG kind, LONG) override
    {
        shown.push_back(kind);
        return S_OK;
    }

    // The set may change at any time, but the proxy's list follows only at its next refresh.
    std::set<LONG> offered;
    std::vector<LONG> shown;
};

} // namespace

TEST(OptionsProxyScriptedPages, SoundPagesInTheirOrderFilteredByTheControl)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    TestServices services;
    RefPtr<IVexoraCapture> real;
    // The class is found through its registration, so the apartment and the registered modules
    // come before this call.
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(real.Receive())));
    // Declared after the real control, so it is destroyed before it.
    ScriptedPages scripted(real.Get());
    {
        // The inner block ends the holder while the scripted control still exists, so the
        // references can be counted after it.
        SourceModelHolder model(services, kProxyRegion, &scripted);
        model->EnsureAudioDevice();
        ASSERT_TRUE(model->IsAudioAvailable()) << "the session's null sink gives a sound capture device";
        RefPtr<CKeldraAudioAdvancedOptionsProxy> pages = model->GetAudioAdvancedOptionsProxy();
        const struct
        {
            std::set<LONG> offered;
            std::vector<long> kinds;
        } cases[] = {
            {{3, 5, 7, 9, 11, 13, 14}, {13, 11, 9, 7, 5}},
            {{7, 13}, {13, 7}},
            {{5}, {5}},
            {{1, 2, 14}, {}},
        };
        for (const auto& c : cases)
        {
            scripted.offered = c.offered;
            // Changing the set alone does nothing; this broadcast makes the proxy ask the control
            // again.
            model->NotifyDevicesChanged();
            EXPECT_EQ(Values(pages->GetEnumeration()), c.kinds);
            // A refreshed list starts with its first entry selected, or with -1 when it is empty.
            EXPECT_EQ(pages->GetSelected(), c.kinds.empty() ? -1 : 0);
        }

        scripted.offered = {5, 7, 9, 11, 13};
        model->NotifyDevicesChanged();
        // The texts follow the order of the kinds, so the first belongs to 13 and the last to 5.
        EXPECT_EQ(Texts(pages->GetEnumeration()),
                  (std::vector<std::string>{"Audio or secondary crossbar", "TV audio controls", "Audio preview pin",
                                            "Audio capture pin", "Audio device filter"}));
        pages->Select(2);
        EXPECT_EQ(pages->GetSelected(), 2);
        // With five entries the last valid index is 4. A refused choice leaves the earlier
        // selection in place.
        EXPECT_THROW(pages->Select(5), CVxException);
        EXPECT_EQ(pages->GetSelected(), 2);
        pages->ShowPropertyPage(2, NULL);
        pages->ShowPropertyPage(4, NULL);
        // Index 2 stands for kind 9 and index 4 for kind 5. Nothing else is in the log, so Select
        // opened no page by itself.
        EXPECT_EQ(scripted.shown, (std::vector<LONG>{9, 5}));
        EXPECT_THROW(pages->ShowPropertyPage(5, NULL), CVxException);

        // Without sound the list is empty whatever the control offers.
        model->SetAudioDevice("");
        ASSERT_FALSE(model->IsAudioAvailable());
        EXPECT_EQ(pages->GetEnumeration().GetCount(), 0);
        EXPECT_EQ(pages->GetSelected(), -1);
    }
    // The scripted control lives on the stack, so a reference kept beyond the block would soon
    // point to a dead object.
    EXPECT_EQ(scripted.References(), 0) << "the model gave back every reference";
}
