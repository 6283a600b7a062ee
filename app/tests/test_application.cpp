// The application object, the main window and the main component's start-up, run in this
// process on the test display.
#include "CorvMainWindow.h"
#include "GenericAppComponent.h"
#include "GenericAppDocument.h"
#include "SxMainLookAndFeel.h"
#include "SxOnlineServices.h"
#include "Unihost.h"
#include "UnihostComponent.h"

#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourceBundleLookups.h"
#include "platform/SxWindowSystem.h"
#include "widgets/SxActivityContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Settings of these tests go to a home folder of their own, never the user's.
    class ApplicationEnvironment : public ::testing::Environment
    {
    public:
        // Runs once, before the first test of the binary. HOME has to be changed before the
        // toolkit starts and before any settings path is asked for, or the tests would work on the
        // real home folder.
        void SetUp() override
        {
            // createTempFile only picks an unused name and makes nothing on disk, hence the
            // createDirectory after it.
            home = juce::File::createTempFile("app-tests-home");
            home.createDirectory();
            // The toolkit's settings folder is always ~/.config, whatever XDG_CONFIG_HOME says.
            setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
            SxPlatform::ensureWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            // The toolkit goes down while its home folder still exists; the folder is removed
            // after that.
            gui.reset();
            home.deleteRecursively();
        }

    private:
        juce::File home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    // Registered during static initialisation, before the tests run, and owned by googletest from
    // then on. It covers the whole binary, so the tests in other source files get the same home
    // folder and toolkit.
    [[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment());

    // Remembers what the command line and the system ask it to open.
    class RecordingComponent : public UnihostComponent
    {
    public:
        // A file handed over by another instance is expected to arrive with fitCanvas set, so that
        // is checked on each call as well as the path being recorded.
        void openImage(const juce::File& file, bool fitCanvas) override
        {
            openedImages.add(file.getFullPathName());
            EXPECT_TRUE(fitCanvas);
        }
        void openProjectWithPrompt(const juce::File& file) override { openedProjects.add(file.getFullPathName()); }

        juce::StringArray openedImages, openedProjects;
    };

    class RecordingApplication : public Unihost
    {
    public:
        // Made on the first request and returned unchanged afterwards, so the test reads its
        // records from the same object the application talks to.
        GenericAppComponent* getMainComponent() override
        {
            if (recording == nullptr)
                recording = new RecordingComponent();
            return recording;
        }

        RecordingComponent* recording = nullptr;
    };

    // Online services that count what the main component asks of them instead of connecting.
    class CountingServices : public SxOnlineServices
    {
    public:
        // The object registers itself for as long as it lives. A test therefore declares it before
        // start() and calls stop() before it goes out of scope.
        CountingServices() { setOnlineServices(this); }
        ~CountingServices() { setOnlineServices(nullptr); }

        void openEmailSignup(juce::Component&) override {}
        void offerCrashReport(SxQuestionDialogs&) override {}
        // Visibility is sampled at the moment the feeds are asked for. Reading it later would not
        // tell whether the window was already showing at that time.
        std::unique_ptr<SxMainComponentFeeds> startFeeds(GenericAppComponent& owner) override
        {
            ++feedsStarted;
            windowShowedFirst = owner.isShowing();
            return std::make_unique<Feeds>(*this);
        }

        int feedsStarted = 0, announcementsAsked = 0;
        bool windowShowedFirst = false;

    private:
        // Holds a reference to the counting object, so the feeds must be gone before that object
        // is.
        struct Feeds : SxMainComponentFeeds
        {
            explicit Feeds(CountingServices& s) : services(s) {}
            void newsButtonClicked(juce::Component&) override {}
            void showNextNotification() override { ++services.announcementsAsked; }
            CountingServices& services;
        };
    };

    juce::File settingsFile()
    {
        return SxAppDataFolder::getFolder().getChildFile("Corvella.plist");
    }

    // Runs the real message loop for the given time, so posted messages and timers are delivered.
    // Between such calls nothing asynchronous happens, which several tests below rely on.
    void pumpMessages(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    // One run of the application, from initialise to the end of the application object; each
    // test starts without settings.
    class RunningApplication : public ::testing::Test
    {
    protected:
        // Deleting the folder makes the coming start a first start. The static flag would
        // otherwise keep the value left by the previous test in this process.
        void SetUp() override
        {
            SxAppDataFolder::getFolder().deleteRecursively();
            CorvMainWindow::trackingReady = false;   // as in a new process
        }
        // Also ends the application when an ASSERT left the test body early.
        void TearDown() override { stop(); }

        // Ends a running application first, so a second call within one test acts as a restart
        // that reads the settings the first run left. A failed ASSERT in here leaves start() but
        // not the calling test.
        template <typename Application = Unihost>
        void start()
        {
            stop();
            application = std::make_unique<Application>();
            application->initialise({});
            ASSERT_NE(application->getMainWindow(), nullptr);
        }

        // Does nothing when no application runs, so a test may call it and leave TearDown to call
        // it again. The shutdown comes before the object is destroyed, as in a normal end of the
        // program.
        void stop()
        {
            if (application == nullptr)
                return;
            application->shutdown();
            application.reset();
        }

        // These three are valid only between start() and stop(); they follow the pointers without
        // a check.
        CorvMainWindow& window() { return *application->getMainWindow(); }
        GenericAppComponent& component() { return *window().getMainComponent(); }
        juce::PropertiesFile& settings() { return *component().getSettings(); }

        std::unique_ptr<GenericApplication> application;
    };
}

TEST_F(RunningApplication, ShowsTheTitledWindowCentredAtTheComputedSize)
{
    start();

    EXPECT_EQ(window().getName(), "Corvella");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().getContentComponent(), &component());
    EXPECT_EQ(getGenericAppComponent(), &component());

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // The expected size is worked out from the width of all displays' user areas together, while
    // the position below is checked against the primary display alone.
    const auto expected = getMainComponentBounds(displays.getTotalBounds(true).getWidth());
    EXPECT_EQ(component().getWidth(), expected.getWidth());
    EXPECT_EQ(component().getHeight(), expected.getHeight());

    const auto centre = displays.getPrimaryDisplay()->userArea.getCentre();
    // One pixel is allowed for halving whole numbers. A window 801 wide on a 1920 wide area would
    // sit at (1920 - 801) / 2 = 559, which puts its centre at 559 + 400 = 959 and not 960.
    EXPECT_NEAR(window().getBounds().getCentreX(), centre.x, 1);
    EXPECT_NEAR(window().getBounds().getCentreY(), centre.y, 1);

    // The component's look-and-feel is everybody's default; the window has its own.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &component().getLookAndFeel());
    EXPECT_NE(dynamic_cast<SxMainWindowLookAndFeel*>(&window().getLookAndFeel()), nullptr);
    auto* menuBar = dynamic_cast<juce::MenuBarComponent*>(window().getMenuBarComponent());
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->getModel(), &component());
    EXPECT_TRUE(window().isUsingNativeTitleBar());

    // Stopped here and not in TearDown, because the next checks are about what remains afterwards.
    stop();
    EXPECT_EQ(getGenericAppComponent(), nullptr);
    // With no default set, the toolkit falls back to a look-and-feel of its own, so the cast gives
    // null.
    EXPECT_EQ(dynamic_cast<SxMainLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the default look-and-feel must not outlive the component";
}

TEST_F(RunningApplication, AFirstStartWritesTheVersionIntoTheSettingsFolder)
{
    start();
    EXPECT_TRUE(component().useImageLocation);
    // The first start finds no stored version and reads 0, although this run stores its own number
    // for the next one.
    EXPECT_EQ(component().lastVersionNumber, 0);
    EXPECT_EQ(component().hostCode, 0);

    // Gives the layer settings something to save; stop() then has to bring both files to disk.
    component().getDefaultLayerSettings()->setValue("layerCount", 2);
    stop();

    const auto xml = juce::parseXML(settingsFile());
    ASSERT_NE(xml, nullptr) << settingsFile().getFullPathName();
    juce::PropertiesFile::Options options;
    // The toolkit recognises the stored form from the content, so default options are enough for
    // reading.
    juce::PropertiesFile written(settingsFile(), options);
    EXPECT_EQ(written.getIntValue("lastVersionNumber"), 66071);
    EXPECT_TRUE(written.getBoolValue("freshProject"));

    // The layer settings lie beside it, in the toolkit's binary form.
    const auto layerSettings = SxAppDataFolder::getFolder().getChildFile("Corvella_DefaultLayerSettings.plist");
    ASSERT_TRUE(layerSettings.existsAsFile());
    EXPECT_FALSE(layerSettings.loadFileAsString().startsWith("<?xml"));

    // The same field was 0 on the first start, so this value can only have come from the file.
    start();
    EXPECT_EQ(component().lastVersionNumber, 66071) << "the next start reads the version that ran";
}

TEST_F(RunningApplication, MovesWithinTheDelayWriteTheWindowStateOnceAndItIsRestored)
{
    start();
    // SetUp cleared this flag, so a true value here was set by start().
    ASSERT_TRUE(CorvMainWindow::trackingReady);

    // Three moves, to x = 40, 50 and 60, each leave one save pending. No messages are pumped in
    // the loop, so the timer cannot fire between them.
    for (int i = 0; i < 3; ++i)
    {
        window().setTopLeftPosition(40 + 10 * i, 50);
        EXPECT_TRUE(window().isSaveStatePending());
        EXPECT_TRUE(window().isTimerRunning());
        EXPECT_EQ(window().getTimerInterval(), CorvMainWindow::saveStateDelayMs);
    }
    EXPECT_FALSE(settings().containsKey("windowSavedState")) << "nothing is written before the delay";

    // Called directly in place of waiting out the delay, which keeps the test independent of real
    // time.
    window().timerCallback();
    EXPECT_EQ(settings().getValue("windowSavedState"), window().getWindowStateAsString());
    EXPECT_FALSE(window().isSaveStatePending());
    EXPECT_FALSE(window().isTimerRunning());
    // Read from disk while the application still runs, so this write cannot be the one made at
    // shutdown.
    EXPECT_TRUE(settingsFile().loadFileAsString().contains("windowSavedState")) << "written at once";

    // Taken before stop(), since the window is gone after it.
    const auto savedBounds = window().getBounds();
    stop();
    start();
    // Restored within the resize limits: the computed window is lower than their minimum.
    EXPECT_EQ(window().getPosition(), savedBounds.getPosition());
    EXPECT_EQ(window().getWidth(), savedBounds.getWidth());
    // A saved height below 660 comes back as 660, so 640 would become 660, while 700 would stay
    // 700.
    EXPECT_EQ(window().getHeight(), juce::jmax(savedBounds.getHeight(), 660));
}

TEST_F(RunningApplication, TheCategoryIconsAreRegisteredWhenTheWindowOpens)
{
    start();
    auto& registry = getNamedImageRegistry();
    EXPECT_GE(registry.getNumEntries(), 18);
    // The caller owns the loaded image, hence the unique_ptr.
    std::unique_ptr<SxImageRgbaBytes> icon(registry.loadImage("Ondelle"));
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->width, 0);
}

TEST_F(RunningApplication, FinishesStartUpOnTheMessageLoop)
{
    start();
    // The message loop has not run since start(), so the deferred step is still to come.
    EXPECT_FALSE(component().getWantsKeyboardFocus());

    // The posted message starts the deferred step, which runs 100 ms later.
    pumpMessages(400);
    EXPECT_TRUE(component().getWantsKeyboardFocus());
    // The step runs once; its timer must not keep going.
    EXPECT_FALSE(component().isTimerRunning(GenericAppComponentLayers::deferredStartUpTimer));
}

TEST_F(RunningApplication, TheBusyDisplaySitsCentredOnTheCanvas)
{
    start();
    auto& main = component();
    auto* canvas = main.getDocument();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(GenericAppDocument::mainDocument, canvas);

    // A display first made hidden still shows when asked later.
    main.showActivity("Preparing...", false, false);
    // The display exists but has no parent, so it is not on the canvas yet.
    ASSERT_NE(main.getActivityContainer(), nullptr);
    EXPECT_EQ(main.getActivityContainer()->getParentComponent(), nullptr);

    main.showActivity("Saving...", true, true);
    auto* busy = main.getActivityContainer();
    EXPECT_EQ(busy->getParentComponent(), canvas);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(busy->getTitle(), "Saving...");
    EXPECT_LE(busy->getBounds().getCentre().getDistanceFrom(canvas->getLocalBounds().getCentre()), 1);

    main.hideActivity();
    EXPECT_EQ(main.getActivityContainer(), nullptr);
    // Only the empty canvas's drop placeholder stays.
    EXPECT_EQ(canvas->getNumChildComponents(), 1);
    EXPECT_EQ(canvas->getChildComponent(0), canvas->getPlaceholder());
}

TEST_F(RunningApplication, QuittingStandaloneDeletesTheUneditedCopy)
{
    start();
    const auto copy = SxAppDataFolder::getFile("origBeforeEdit.tmp");
    // createDirectory also succeeds when the folder is already there.
    ASSERT_TRUE(copy.getParentDirectory().createDirectory());
    ASSERT_TRUE(copy.replaceWithText("pixels"));

    EXPECT_TRUE(component().confirmQuit());
    EXPECT_TRUE(component().quitRequested);
    EXPECT_FALSE(copy.exists());
}

TEST_F(RunningApplication, AnotherInstancesFileOpensAsProjectOrImage)
{
    start<RecordingApplication>();
    // The cast holds because start() was given this application type. The pointer is set once
    // start-up has asked for the main component.
    auto& recorded = *static_cast<RecordingApplication&>(*application).recording;

    const auto folder = juce::File::createTempFile("second-instance");
    ASSERT_TRUE(folder.createDirectory());
    const auto photo = folder.getChildFile("my photo.jpg");
    ASSERT_TRUE(photo.replaceWithText("jpeg"));

    application->anotherInstanceStarted("");
    // No such file is written, yet it is expected to be recorded: a project path is passed on
    // without a check that it exists.
    application->anotherInstanceStarted(folder.getChildFile("work.qrp").getFullPathName());
    application->anotherInstanceStarted(folder.getFullPathName());                           // a folder
    application->anotherInstanceStarted(folder.getChildFile("missing.jpg").getFullPathName());
    // The quotes must be stripped and the space in the name kept for the file to be found.
    application->anotherInstanceStarted(photo.getFullPathName().quoted());

    // Comparing whole lists also proves that the empty command line, the folder and the missing
    // picture opened nothing.
    EXPECT_EQ(recorded.openedProjects, juce::StringArray { folder.getChildFile("work.qrp").getFullPathName() });
    EXPECT_EQ(recorded.openedImages, juce::StringArray { photo.getFullPathName() });
    folder.deleteRecursively();
}

TEST_F(RunningApplication, TheFeedsStartOnceStartUpIsOverAndTheWindowHasShownAFrame)
{
    // Declared before start(), so it is already registered when the main component looks for its
    // services.
    CountingServices services;
    start();
    EXPECT_EQ(services.feedsStarted, 0) << "building the window starts no feed";

    // Start-up finishes while the window shows nothing; an image prepared meanwhile asks for
    // the announcement, which waits for the feeds.
    window().setVisible(false);
    component().checkNotifications();
    // Far longer than the 100 ms deferral, so start-up is certain to be over with the window still
    // hidden.
    pumpMessages(600);
    EXPECT_FALSE(component().isTimerRunning(GenericAppComponentLayers::deferredStartUpTimer));
    EXPECT_EQ(services.feedsStarted, 0) << "no frame was shown yet";

    window().setVisible(true);
    // Waits at most 100 x 50 ms = 5 s for the first frame and leaves as soon as the feeds have
    // started.
    for (int i = 0; i < 100 && services.feedsStarted == 0; ++i)
        pumpMessages(50);
    EXPECT_EQ(services.feedsStarted, 1);
    EXPECT_TRUE(services.windowShowedFirst);
    EXPECT_EQ(services.announcementsAsked, 1) << "the waiting announcement is asked for once";

    // Forces one more frame, to show that the start is tied to the first frame and not to each
    // one.
    component().repaint();
    pumpMessages(300);
    EXPECT_EQ(services.feedsStarted, 1) << "later frames start nothing more";
    // Needed here: the services object dies at the end of this body, before TearDown would stop
    // the application.
    stop();
}
