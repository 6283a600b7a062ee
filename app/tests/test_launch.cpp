// The application started as a program of its own: its window on screens of given sizes, its
// host detection and exit codes, and the batch form of its command line.
#include "LaunchTestSupport.h"
#include "foundation/tests/ImageFileFixtures.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace launchtest;
using SxPlatform::ProcessExit;

namespace
{
    // Upper limit in milliseconds for one program run. It goes to runToEnd and waitForExit, and it
    // also bounds the polling loop in windowsMappedWhileRunning, so a program that hangs ends as a
    // failed check and not as a stuck test run.
    constexpr int startTimeoutMs = 60000;

    // Splits each line at its first '=', so "title=a=b" gives the key "title" and the value "a=b".
    // Lines without '=' are skipped, and a report that does not exist reads as empty text and
    // gives no values, which the comparisons in the test then catch.
    juce::StringPairArray readReport(const juce::File& report)
    {
        juce::StringPairArray values;
        juce::StringArray lines;
        lines.addLines(report.loadFileAsString());
        for (const auto& line : lines)
            if (line.containsChar('='))
                values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
        return values;
    }

    // Expects x, y, width and height separated by single blanks. Any other number of parts, an
    // empty text included, gives an empty rectangle, which the caller asserts against before it
    // samples pixels.
    juce::Rectangle<int> parseBounds(const juce::String& text)
    {
        juce::StringArray numbers;
        numbers.addTokens(text, " ", "");
        if (numbers.size() != 4)
            return {};
        return { numbers[0].getIntValue(), numbers[1].getIntValue(), numbers[2].getIntValue(), numbers[3].getIntValue() };
    }

    struct ScreenCase
    {
        int width, height;
        // Compared as text with the "content" value of the report, so it must have the same form,
        // such as "1024x601".
        const char* contentSize;
    };

    // GoogleTest finds this by its name and argument type when it prints a parameter; without it,
    // a failing case would show the raw bytes of the struct.
    [[maybe_unused]] void PrintTo(const ScreenCase& screenCase, std::ostream* out)
    {
        *out << screenCase.width << "x" << screenCase.height;
    }

    class MainWindowOnScreen : public ::testing::TestWithParam<ScreenCase>
    {
    };
}

TEST_P(MainWindowOnScreen, IsTitledCorvellaAndSizedForTheScreen)
{
    const auto& screenCase = GetParam();
    const VirtualScreen screen(screenCase.width, screenCase.height);
    ASSERT_TRUE(screen.isReady());
    const TemporaryFolder home;

    const auto report = home.getFolder().getChildFile("window.txt");
    const auto screenshot = artefactFolder().getChildFile("main_window_" + juce::String(screenCase.width) + ".png");
    // The artefact folder outlives the test, so a picture left by an earlier run could pass the
    // checks below although this run wrote none.
    screenshot.deleteFile();
    auto launch = launchIn(windowProbeProgram(), {}, home.getFolder(), screen.getDisplayName());
    launch.environment.set("CORVELLA_PROBE_REPORT", report.getFullPathName());
    launch.environment.set("CORVELLA_PROBE_SCREENSHOT", screenshot.getFullPathName());

    ASSERT_TRUE(runToEnd(launch, startTimeoutMs).exitedWith(0));
    // Read only after the program has ended with 0, so the report is no longer being written.
    const auto values = readReport(report);
    EXPECT_EQ(values["title"], "Corvella");
    EXPECT_EQ(values["showing"], "1");
    EXPECT_EQ(values["content"], screenCase.contentSize);

    // The screenshot shows the preset bar, slid up after start-up, along the bottom of the
    // window where the reported bounds say.
    const auto picture = juce::ImageFileFormat::loadFrom(screenshot);
    ASSERT_TRUE(picture.isValid()) << screenshot.getFullPathName();
    const auto window = parseBounds(values["window"]);
    ASSERT_FALSE(window.isEmpty()) << values["window"];
    // getRight() and getBottom() lie one past the last pixel, so the offset has to be taken
    // inwards. A window reported as "100 50 1024 601" has its right edge at 1124 and its bottom at
    // 651, and is sampled at (1104, 631).
    EXPECT_EQ(picture.getPixelAt(window.getRight() - 20, window.getBottom() - 20), juce::Colour(77, 77, 77));
    // Needs a window that starts at least 5 pixels from the left edge of the screen: a position
    // outside the picture reads as transparent, which is not equal to opaque black.
    EXPECT_EQ(picture.getPixelAt(window.getX() - 5, window.getY() + 100), juce::Colours::black) << "outside the window";
}

// The width alone names both the test ("Width1280") and its screenshot ("main_window_1280.png"),
// so two cases must not share a width.
INSTANTIATE_TEST_SUITE_P(Screens, MainWindowOnScreen,
                         ::testing::Values(ScreenCase { 1280, 800, "1024x601" }, ScreenCase { 3840, 2160, "1152x748" }),
                         [](const ::testing::TestParamInfo<ScreenCase>& screenInfo)
                         { return "Width" + std::to_string(screenInfo.param.width); });

// GoogleTest builds a new fixture for each test, so no test sees files or windows of another. The
// fixture does not check its screen itself; that is why the tests begin by asserting isReady().
class Launch : public ::testing::Test
{
protected:
    const VirtualScreen screen { 1280, 800 };
    const TemporaryFolder home;

    // Only describes the launch and starts nothing, so a test can still swap the program,
    // arguments or output before it runs the result.
    SxPlatform::ProcessLaunch corvella(const juce::StringArray& arguments) const
    {
        return launchIn(corvellaProgram(), arguments, home.getFolder(), screen.getDisplayName());
    }
};

namespace
{
    // What the X server shows while the program starts: every top-level window mapped on the
    // screen, with the title and size it had when it appeared.
    struct MappedWindow
    {
        juce::String title;
        // Stays empty when the attributes of the window could not be read.
        juce::Rectangle<int> bounds;
    };

    // The window's title as the toolkit sets it (WM_NAME, in UTF-8).
    juce::String titleOf(Display* display, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        juce::String title;
        // Xlib counts the length in units of 32 bits, so 1024 allows titles of up to 4096 bytes.
        // Any property type is accepted, but format 8 is required, because only then is the data a
        // run of bytes and count their number.
        if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &remaining, &data) == Success
            && data != nullptr && format == 8)
            title = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) count);
        // Xlib allocates the buffer, and it has to be freed even when the format was refused
        // above.
        if (data != nullptr)
            XFree(data);
        return title;
    }

    // Starts the program and collects map events until it ends or the time is up. The list is also
    // empty when the display cannot be opened or the program does not start, so callers must treat
    // an empty list as a failure.
    std::vector<MappedWindow> windowsMappedWhileRunning(SxPlatform::SxChildProcess& program,
                                                        const SxPlatform::ProcessLaunch& launch,
                                                        const juce::String& displayName)
    {
        std::vector<MappedWindow> mapped;
        Display* display = XOpenDisplay(displayName.toRawUTF8());
        if (display == nullptr)
            return mapped;
        // Asks for events about direct children of the root window. Both this and the XSync, which
        // waits until the server has handled the request, must come before the start, or an early
        // window could be missed.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
        if (! program.start(launch))
        {
            XCloseDisplay(display);
            return mapped;
        }
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) startTimeoutMs;
        while (program.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        {
            // XNextEvent blocks when the queue is empty, so it is called only while events are
            // pending; otherwise the loop could not notice that the program has ended.
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
                // Windows with override_redirect bypass the window manager, as menus and tooltips
                // do, and are not counted.
                if (event.type != MapNotify || event.xmap.override_redirect)
                    continue;
                MappedWindow window;
                window.title = titleOf(display, event.xmap.window);
                XWindowAttributes attributes {};
                if (XGetWindowAttributes(display, event.xmap.window, &attributes) != 0)
                    window.bounds = { attributes.x, attributes.y, attributes.width, attributes.height };
                mapped.push_back(window);
            }
            juce::Thread::sleep(5);
        }
        // Still running here means the deadline has passed. Waiting after the kill makes sure the
        // program is gone before the caller's screen and folder are.
        if (program.isRunning())
        {
            program.kill();
            program.waitForExit();
        }
        XCloseDisplay(display);
        return mapped;
    }
}

TEST_F(Launch, TheOnlyWindowShownAtStartIsTheTitledMainWindow)
{
    ASSERT_TRUE(screen.isReady());
    SxPlatform::SxChildProcess program;
    const auto shown = windowsMappedWhileRunning(program, launchIn(windowProbeProgram(), {}, home.getFolder(),
                                                                   screen.getDisplayName()),
                                                 screen.getDisplayName());
    // Has to come before the loop, which would pass without checking anything on an empty list.
    ASSERT_FALSE(shown.empty()) << "the main window shows";
    for (const auto& window : shown)
        EXPECT_EQ(window.title, "Corvella") << "a window " << window.bounds.toString() << " titled \"" << window.title
                                            << "\" showed";
    EXPECT_EQ(shown.size(), 1u) << "one window, shown once";
}

TEST_F(Launch, TheHostArgumentWithoutHandOverFilesEndsWith174)
{
    ASSERT_TRUE(screen.isReady());
    // The blank at the end belongs to the argument: "photoshop " selects host mode, while
    // "photoshop" runs on as a standalone program in a later test.
    const auto exit = runToEnd(corvella({ "photoshop " }), startTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(174)) << "ended " << (int) exit.kind << " with " << exit.code;
}

TEST_F(Launch, AParentProgramNamedLikeAHostStartsHostMode)
{
    ASSERT_TRUE(screen.isReady());
    // A copy of the shell under a host's name starts the program (and waits for it, so it
    // stays the parent).
    const auto host = home.getFolder().getChildFile("Adobe Photoshop 2024");
    std::filesystem::copy_file("/bin/sh", host.getFullPathName().toStdString());
    std::filesystem::permissions(host.getFullPathName().toStdString(), std::filesystem::perms::owner_all);

    auto launch = corvella({});
    launch.program = host;
    // The first word after the script becomes $0, so the quoted path stays one word. The closing
    // exit passes the program's code on, and because a command follows the program, the shell has
    // no reason to replace itself with it.
    launch.arguments = { "-c", "\"$0\"; exit $?", corvellaProgram().getFullPathName() };

    const auto exit = runToEnd(launch, startTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(174)) << "ended " << (int) exit.kind << " with " << exit.code;
}

TEST_F(Launch, AStandaloneStartRunsUntilEndedAndThenExitsWith175)
{
    ASSERT_TRUE(screen.isReady());
    // "photoshop" without its blank is no host argument, and names no file to open.
    SxPlatform::SxChildProcess program;
    ASSERT_TRUE(program.start(corvella({ "photoshop" })));

    // Running out of these three seconds is the expected result; host mode and a batch would have
    // ended by themselves.
    EXPECT_EQ(program.waitForExit(3000).kind, ProcessExit::Kind::stillRunning);
    ASSERT_TRUE(program.terminate());
    const auto exit = program.waitForExit(startTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(175)) << "ended " << (int) exit.kind << " with " << exit.code;
}

TEST_F(Launch, ABatchLineWithAnExistingInputRunsTheBatchAndQuits)
{
    ASSERT_TRUE(screen.isReady());
    // The path holds "-r" and the output a comma: both must survive the parse, or the input
    // would not be found and the program would start as usual instead of quitting.
    const auto input = home.getFolder().getChildFile("my-raw").getChildFile("x.jpg");
    ASSERT_TRUE(input.getParentDirectory().createDirectory());
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(input.getFullPathName().toStdString(), 64, 48,
                                             [](int x, int y) { return ImageFileFixtures::Rgb { (uint8_t) x, (uint8_t) y, 0 }; }));
    const auto output = home.getFolder().getChildFile("out,put.png");

    // The second argument has the form "input,output". With "H/my-raw/x.jpg,H/out,put.png" the cut
    // must fall at the first comma; at the last one the input would become "H/my-raw/x.jpg,H/out".
    const auto exit = runToEnd(corvella({ "-r", input.getFullPathName() + "," + output.getFullPathName() }), startTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(0)) << "ended " << (int) exit.kind << " with " << exit.code;
    EXPECT_TRUE(output.existsAsFile());
}

TEST_F(Launch, ABatchThatCannotWriteItsOutputEndsWithANonZeroCode)
{
    ASSERT_TRUE(screen.isReady());
    const auto unreadable = home.getFolder().getChildFile("in.jpg");
    ASSERT_TRUE(unreadable.replaceWithText("not a picture"));
    const auto missing = home.getFolder().getChildFile("missing.jpg");
    const auto output = home.getFolder().getChildFile("out.png");

    // Both inputs share one output path, so a file left behind by the first run would also fail
    // the second.
    for (const auto& input : { unreadable, missing })
    {
        const auto exit = runToEnd(corvella({ "-r", input.getFullPathName() + "," + output.getFullPathName() }), startTimeoutMs);
        EXPECT_TRUE(exit.exitedWith(1)) << input.getFileName() << " ended " << (int) exit.kind << " with " << exit.code;
        EXPECT_FALSE(output.exists());
    }
}

// A plain TEST, because the Launch fixture would start a virtual screen.
TEST(LaunchWithoutDisplay, EndsWithAMessageInsteadOfCrashing)
{
    const TemporaryFolder home;
    const auto exit = runToEnd(launchIn(corvellaProgram(), {}, home.getFolder(), ""), startTimeoutMs);
    EXPECT_TRUE(exit.exitedWith(1)) << "ended " << (int) exit.kind << " with " << exit.code;
}

// An output that cannot be written is refused before the input is opened or rendered: exit 1
// and one line on the error stream, nothing in the log of renders.
TEST_F(Launch, ABatchWithAnUnwritableOutputEndsBeforeAnyRender)
{
    ASSERT_TRUE(screen.isReady());
    const auto input = home.getFolder().getChildFile("in.jpg");
    ASSERT_TRUE(ImageFileFixtures::writeJpeg(input.getFullPathName().toStdString(), 64, 48,
                                             [](int x, int y) { return ImageFileFixtures::Rgb { (uint8_t) x, (uint8_t) y, 0 }; }));
    const auto errors = home.getFolder().getChildFile("errors.txt");
    const auto log = home.getFolder().getChildFile("log.txt");

    const struct { const char* what; juce::String output; } cases[] = {
        { "missing folder", "/missing/out.png" },
        { "unknown extension", home.getFolder().getChildFile("out.bmp").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        // The shell only sends the program's error stream to a file.
        auto launch = corvella({});
        launch.program = juce::File("/bin/sh");
        // $0 is the program, $1 the "input,output" pair and $2 the error file. With exec the
        // program takes the shell's place, so the exit code is its own, and "2>" empties the file
        // for each case, so the single line counted below belongs to this run.
        launch.arguments = { "-c", "exec \"$0\" -r \"$1\" 2>\"$2\"", corvellaProgram().getFullPathName(),
                             input.getFullPathName() + "," + c.output, errors.getFullPathName() };
        launch.standardOutput = log;

        const auto exit = runToEnd(launch, startTimeoutMs);
        EXPECT_TRUE(exit.exitedWith(1)) << c.what << " ended " << (int) exit.kind << " with " << exit.code;
        juce::StringArray lines;
        lines.addLines(errors.loadFileAsString().trim());
        lines.removeEmptyStrings();
        ASSERT_EQ(lines.size(), 1) << c.what << ": " << lines.joinIntoString(" | ");
        EXPECT_TRUE(lines[0].startsWith("Cannot Save Image: ")) << lines[0];
        EXPECT_FALSE(log.loadFileAsString().contains("Render Complete")) << c.what << ": nothing was rendered";
        EXPECT_FALSE(juce::File(c.output).exists());
    }
}
