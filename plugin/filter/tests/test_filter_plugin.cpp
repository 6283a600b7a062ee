// The selectors through a host of the test's own, with the application played in the test: what
// the request carries, what comes back into the host's image, and every way a run can fail.
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

using namespace plugintest;

namespace
{
    HostDocument inverted(HostDocument document)
    {
        for (auto& sample : document.samples)
            sample = (uint16_t) (255 - sample);
        return document;
    }

    class FilterPluginTest : public ::testing::Test
    {
    protected:
        TemporaryHome home;
        PluginInTest plugin;
        HostDocument document = makeGradientDocument(plugInModeRGBColor, 4, 24, 16);
        const HostDocument original = document;

        juce::File handOver(const char* name) const { return home.file(name); }
    };
}

TEST_F(FilterPluginTest, AnAppliedRunWritesTheWholeImageAndTakesTheResultBack)
{
    PluginRunOptions options;
    options.rowPadding = 3;
    const auto run = plugin.host().run(document, options);

    ASSERT_EQ(run.result, noErr) << run.errorText;
    EXPECT_EQ(run.continueCalls, 1);
    EXPECT_TRUE(plugin.application.flagPresentAtStart);
    EXPECT_EQ(plugin.application.requestFileMode, 0600) << "the exchange is the user's alone";
    EXPECT_EQ(plugin.application.flagFileMode, 0600);
    ASSERT_TRUE(plugin.application.request.has_value());
    const auto& request = *plugin.application.request;
    EXPECT_EQ(request.appKey, "Pintora - Sketch");
    EXPECT_TRUE(request.actionData.isEmpty());
    EXPECT_EQ(request.imageInfo.inHiPlane, 3);
    EXPECT_EQ(request.imageInfo.width(), 24);
    EXPECT_EQ(request.imageInfo.height(), 16);
    EXPECT_EQ(request.imageInfo.inRowBytes, 24 * 4 + 3);
    EXPECT_EQ(request.imageInfo.imageMode, HostExchangeMode::rgb8);
    EXPECT_EQ(request.imageInfo.haveMask, 0);
    EXPECT_TRUE(request.iccProfile.isEmpty());

    EXPECT_TRUE(document == inverted(original)) << "the application's image is the host's now";
    for (const char* name : { HandOverFileName::image, HandOverFileName::flag, HandOverFileName::done })
        EXPECT_FALSE(handOver(name).exists()) << name;
    EXPECT_EQ(run.recordedActionText, plugin.application.actionText);
    EXPECT_EQ(run.recordInfo, plugInDialogOptional);
}

TEST_F(FilterPluginTest, ASelectionAndAProfileTravelWithTheRequest)
{
    document.selectRectangle({ 2, 3, 10, 20 });
    const std::string profile = "profile bytes";
    document.iccProfile.assign(profile.begin(), profile.end());
    ASSERT_EQ(plugin.host().run(document).result, noErr);

    const auto& info = plugin.application.request->imageInfo;
    EXPECT_EQ(info.haveMask, 1);
    EXPECT_EQ(info.maskRectLeft, 3);
    EXPECT_EQ(info.maskRectTop, 2);
    EXPECT_EQ(info.maskRectRight, 20);
    EXPECT_EQ(info.maskRectBottom, 10);
    EXPECT_EQ(plugin.application.request->maskData.getSize(), (size_t) (17 * 8));
    EXPECT_EQ(plugin.application.request->iccProfile.toString(), "profile bytes");
}

TEST_F(FilterPluginTest, AReplayedActionSendsTheRecordedTextAndAReplayWithItsDialogDoesNot)
{
    ASSERT_EQ(plugin.host().run(document).result, noErr);
    const juce::String recorded = plugin.application.actionText;

    PluginRunOptions replay;
    replay.replay = true;
    ASSERT_EQ(plugin.host().run(document, replay).result, noErr);
    const auto& actionData = plugin.application.request->actionData;
    ASSERT_EQ(actionData.getSize(), (size_t) recorded.getNumBytesAsUTF8() + 1);
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(actionData.getData())), recorded);
    EXPECT_EQ(plugin.application.actionDataFileText, recorded);
    EXPECT_TRUE(handOver(HandOverFileName::actionData).existsAsFile()) << "it stays for the next replay";

    handOver(HandOverFileName::actionData).deleteFile();
    replay.playInfo = plugInDialogDisplay;
    ASSERT_EQ(plugin.host().run(document, replay).result, noErr);
    EXPECT_TRUE(plugin.application.request->actionData.isEmpty());
    EXPECT_FALSE(handOver(HandOverFileName::actionData).exists());
}

TEST_F(FilterPluginTest, EveryModeAndPlaneCountTravelsInItsOwnLayout)
{
    struct Case
    {
        int16_t mode;
        int planes;
        int exchangeMode;
        int bytesPerPixel;
    };
    const Case cases[] = {
        { plugInModeGrayScale, 1, HostExchangeMode::grey8, 1 },  { plugInModeGrayScale, 2, HostExchangeMode::grey8, 2 },
        { plugInModeRGBColor, 3, HostExchangeMode::rgb8, 3 },    { plugInModeRGBColor, 5, HostExchangeMode::rgb8, 5 },
        { plugInModeGray16, 2, HostExchangeMode::grey16, 4 },    { plugInModeRGB48, 4, HostExchangeMode::rgb16, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.mode) + " with " + juce::String(c.planes) + " planes");
        auto image = makeGradientDocument(c.mode, c.planes, 9, 5);
        auto expected = image;
        // The played application turns every byte over: a 16-bit sample s comes back as 65535 - s.
        for (auto& sample : expected.samples)
            sample = (uint16_t) ((image.bytesPerSample() == 2 ? 65535 : 255) - sample);

        PluginRunOptions options;
        options.rowPadding = 2;
        ASSERT_EQ(plugin.host().run(image, options).result, noErr);
        const auto& info = plugin.application.request->imageInfo;
        EXPECT_EQ(info.imageMode, c.exchangeMode);
        EXPECT_EQ(info.planes(), c.planes);
        EXPECT_EQ(info.inRowBytes, 9 * c.bytesPerPixel + 2);
        EXPECT_TRUE(image == expected);
    }
}

TEST_F(FilterPluginTest, TheAboutSelectorLeavesTheResultAlone)
{
    EXPECT_EQ(plugin.host().about(), 12345);
}

// Each way a run fails: the code the host gets, and the host's image stays as it was.
TEST_F(FilterPluginTest, FailedRunsReportTheirCodeAndLeaveTheImageUnchanged)
{
    struct Case
    {
        const char* what;
        std::function<void(PluginInTest&, PluginRunOptions&)> prepare;
        OSErr expected;
        const char* message;   // part of the error text, for errReportString
    };
    const Case cases[] = {
        { "the user quits without applying",
          [](PluginInTest& p, PluginRunOptions&) { p.application.behaviour = AppBehaviour::quitWithoutApplying; },
          userCanceledErr, nullptr },
        { "a stale done file from an earlier run",
          [this](PluginInTest& p, PluginRunOptions&)
          {
              p.application.behaviour = AppBehaviour::quitWithoutApplying;
              writeHostExchangeMarker(handOver(HandOverFileName::done));
          },
          userCanceledErr, nullptr },
        { "a result larger than the host's buffer",
          [](PluginInTest& p, PluginRunOptions&) { p.application.behaviour = AppBehaviour::applyWrongSize; }, errReportString,
          "does not match" },
        { "a result that ends early",
          [](PluginInTest& p, PluginRunOptions&) { p.application.behaviour = AppBehaviour::writeDamagedResult; }, errReportString,
          "could not be read" },
        { "no memory for the action text",
          [](PluginInTest& p, PluginRunOptions&) { p.setAllocationsFail(true); },
          memFullErr, nullptr },
        { "the application cannot be started",
          [](PluginInTest& p, PluginRunOptions& o)
          {
              p.application.failToStart = true;
              o.headlessWaitWindow = true;   // no alert to answer
          },
          errReportString, "could not be started" },
        { "an image beyond the 16-bit edges",
          [](PluginInTest&, PluginRunOptions& o) { o.bigDocumentSize = VPoint { 40000, 24 }; }, errReportString, "32767" },
        { "a missing host procedure", [](PluginInTest&, PluginRunOptions& o) { o.withoutDisplayPixels = true; }, userCanceledErr, nullptr },
        { "no handle for the globals", [](PluginInTest&, PluginRunOptions& o) { o.failHandleAllocation = true; }, memFullErr, nullptr },
        { "a host that refuses every plane count", [](PluginInTest&, PluginRunOptions& o) { o.largestPlaneCount = 0; }, -1, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PluginInTest subject;   // a plug-in and host of the case's own: no globals yet
        PluginRunOptions options;
        c.prepare(subject, options);

        const auto run = subject.host().run(document, options);
        EXPECT_EQ(run.result, c.expected);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(run.errorText.contains(c.message)) << run.errorText;
        }
        EXPECT_LE(run.continueCalls, 1) << "the rectangles were emptied";
        EXPECT_TRUE(document == original);
        EXPECT_FALSE(handOver(HandOverFileName::flag).exists()) << "no claim outlives the run";
        handOver(HandOverFileName::done).deleteFile();
    }
}

TEST_F(FilterPluginTest, AHostRefusingFourPlanesIsAskedForThree)
{
    PluginRunOptions options;
    options.largestPlaneCount = 3;
    const auto run = plugin.host().run(document, options);
    ASSERT_EQ(run.result, noErr) << run.errorText;
    EXPECT_EQ(run.planesRequested, 3);
    EXPECT_EQ(plugin.application.request->imageInfo.inHiPlane, 2);
}

TEST_F(FilterPluginTest, ASecondRunIsRefusedWhileTheFirstHoldsTheFlag)
{
    HandOverRunLock first;
    ASSERT_EQ(first.claim(handOver(HandOverFileName::flag)), HandOverRunLock::Claim::claimed);
    const auto run = plugin.host().run(document);
    EXPECT_EQ(run.result, errReportString);
    EXPECT_TRUE(run.errorText.contains("Another image")) << run.errorText;
    EXPECT_EQ(plugin.application.starts, 0);
    EXPECT_TRUE(handOver(HandOverFileName::flag).existsAsFile()) << "the first run's flag is left alone";
    first.release();

    // A flag left by a run that died holds no claim.
    writeHostExchangeMarker(handOver(HandOverFileName::flag));
    EXPECT_EQ(plugin.host().run(document).result, noErr);
}
