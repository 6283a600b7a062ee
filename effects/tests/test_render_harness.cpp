// The style render harness runs where there is no display: it never opens one, so an empty or
// missing DISPLAY changes nothing. Without a GL driver its GPU users either take their CPU road
// or fail the render with one message.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "effects/starkmono/BlackWhite.h"
#include "foundation/SxImageFileReader.h"
#include "foundation/SxImageWriter.h"
#include "foundation/SxResourceBundle.h"
#include "foundation/SxSystemRandom.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // Sets an environment variable (or unsets it, with no value) for the life of the object;
    // the harness started meanwhile inherits it.
    class EnvironmentVariable
    {
    public:
        EnvironmentVariable(const char* variableName, std::optional<const char*> value) : name(variableName)
        {
            if (const char* old = std::getenv(name))
                saved = old;
            if (value.has_value())
                setenv(name, *value, 1);
            else
                unsetenv(name);
        }
        ~EnvironmentVariable()
        {
            if (saved.has_value())
                setenv(name, saved->c_str(), 1);
            else
                unsetenv(name);
        }

    private:
        const char* name;
        std::optional<std::string> saved;
    };

    // A display socket that only listens: a process that opens the display connects to it.
    class ListeningDisplay
    {
    public:
        ListeningDisplay()
        {
            number = 40000 + (int) (getpid() % 20000);
            path = "/tmp/.X11-unix/X" + std::to_string(number);
            socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
            unlink(path.c_str());
            listening = socketFd >= 0 && bind(socketFd, (const sockaddr*) &address, sizeof(address)) == 0
                        && listen(socketFd, 4) == 0;
        }
        ~ListeningDisplay()
        {
            if (socketFd >= 0)
                close(socketFd);
            unlink(path.c_str());
        }

        bool isListening() const noexcept { return listening; }
        std::string name() const { return ":" + std::to_string(number); }
        bool wasConnected() const
        {
            const int connection = accept(socketFd, nullptr, nullptr);
            if (connection < 0)
                return false;
            close(connection);
            return true;
        }

    private:
        int number = 0, socketFd = -1;
        bool listening = false;
        std::string path;
    };

    int runHarness(const juce::File& in, const juce::File& out, juce::String& errors, const char* style = "Watercolor",
                   const juce::StringArray& settings = {}, const juce::StringArray& options = {})
    {
        juce::StringArray arguments { CORVELLA_RENDER_STYLE_PATH, "--style", style, "--in", in.getFullPathName(),
                                      "--out", out.getFullPathName() };
        for (const auto& setting : settings)
            arguments.addArray({ "--set", setting });
        arguments.addArray(options);
        juce::ChildProcess harness;
        if (! harness.start(arguments, juce::ChildProcess::wantStdErr))
            return -1;
        errors = harness.readAllProcessOutput();
        // Its streams close before it has quite ended: its code is known once it has.
        if (! harness.waitForProcessToFinish(60000))
            return -1;
        return (int) harness.getExitCode();
    }
}

using RenderHarness = OndelleTest;

TEST_F(RenderHarness, RendersAndExitsZeroWithTheDisplayEmptyOrUnset)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File in = folder.getFile().getChildFile("in.png"), out = folder.getFile().getChildFile("out.png");
    auto picture = makePicture(64, 48);
    ASSERT_TRUE(SxImageWriter::saveImageFile(*picture, in, {}).ok);

    struct Case
    {
        const char* name;
        std::optional<const char*> display;
    };
    const Case cases[] = { { "DISPLAY empty", "" }, { "DISPLAY unset", std::nullopt } };
    for (const auto& c : cases)
    {
        out.deleteFile();
        const EnvironmentVariable display("DISPLAY", c.display);
        juce::String errors;
        EXPECT_EQ(runHarness(in, out, errors), 0) << c.name << ": " << errors;
        const SxOpenedImageFile rendered = openImageFileForDocument(out);
        ASSERT_TRUE(rendered.isOk()) << c.name;
        EXPECT_EQ(rendered.image->width, 64) << c.name;
        EXPECT_FALSE(rendered.image->isEqualTo(*picture)) << c.name;
    }
}

// The timing table's whole-process peak comes from this report. What the kernel reports for a
// child at its end starts from the high-water mark of the process that started it, and the table's
// process holds every earlier style's previews, so the report must be the child's own.
TEST_F(RenderHarness, ReportsItsOwnPeakWhenStartedByALargerProcess)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File in = folder.getFile().getChildFile("in.png"), out = folder.getFile().getChildFile("out.png"),
                     report = folder.getFile().getChildFile("peak.txt");
    ASSERT_TRUE(SxImageWriter::saveImageFile(*makePicture(64, 48), in, {}).ok);
    const auto reportedPeak = [&] {
        report.deleteFile();
        juce::String errors;
        EXPECT_EQ(runHarness(in, out, errors, "Watercolor", {}, { "--peak-report", report.getFullPathName() }), 0)
            << errors;
        return report.loadFileAsString().getDoubleValue() * 1024.0; // bytes
    };

    // The same render started by this process as it is, then while it holds far more than the
    // render needs (a checked build's own figure is several times a plain one's).
    const double own = reportedPeak();
    EXPECT_GT(own, 1.0e6);
    constexpr size_t heldBytes = size_t(768) << 20;
    std::vector<char> held(heldBytes, 1);
    const double underALargerProcess = reportedPeak();
    EXPECT_LT(underALargerProcess, own + (double) heldBytes / 2) << "the starting process's mark, not the harness's own";
    EXPECT_EQ(held[heldBytes / 2], 1);
}

TEST_F(RenderHarness, NeverConnectsToTheDisplay)
{
    const ListeningDisplay fake;
    if (! fake.isListening())
        GTEST_SKIP() << "no display socket could be made";
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File in = folder.getFile().getChildFile("in.png"), out = folder.getFile().getChildFile("out.png");
    ASSERT_TRUE(SxImageWriter::saveImageFile(*makePicture(32, 24), in, {}).ok);

    const EnvironmentVariable display("DISPLAY", fake.name().c_str());
    juce::String errors;
    // The fake never answers, so a harness that opened the display would hang in its greeting:
    // the render must finish first.
    juce::ChildProcess harness;
    ASSERT_TRUE(harness.start(juce::StringArray { CORVELLA_RENDER_STYLE_PATH, "--style", "Watercolor", "--in",
                                                  in.getFullPathName(), "--out", out.getFullPathName() }));
    const bool finished = harness.waitForProcessToFinish(20000);
    EXPECT_FALSE(fake.wasConnected());
    if (! finished)
        harness.kill();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(out.existsAsFile());
}

// No GL driver at all (the EGL vendor file names nothing): the watercolours paint their dabs on
// the CPU road and give the picture they give with GL; the smooth outline cannot be drawn, so
// the render fails, writes nothing and says so once.
TEST_F(RenderHarness, WithoutAGlDriverTheWatercoloursPaintAndTheSmoothOutlineFailsOnce)
{
    SxOpenedImageFile photo = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
    if (! photo.isOk())
        GTEST_SKIP() << "no photograph (mate-backgrounds) installed";
    photo.image->resize(320, 200, ResampleQuality::automatic);
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File in = folder.getFile().getChildFile("in.png");
    ASSERT_TRUE(SxImageWriter::saveImageFile(*photo.image, in, {}).ok);

    const struct
    {
        const char* style;
        juce::StringArray settings;
        bool paints;
    } cases[] = {
        { "StylizedWatercolor", { "mInsideColor=3" }, true },
        { "AbstractWaterColor", { "mInsideColor=3" }, true },
        { "Vectorize", { "outlineStyle=0" }, false },
    };
    for (const auto& c : cases)
    {
        const juce::File withGl = folder.getFile().getChildFile(juce::String(c.style) + "-gl.png");
        const juce::File without = folder.getFile().getChildFile(juce::String(c.style) + "-none.png");
        juce::String errors;
        ASSERT_EQ(runHarness(in, withGl, errors, c.style, c.settings), 0) << c.style << ": " << errors;
        {
            const EnvironmentVariable noDriver("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/no_vendor.json");
            const int exitCode = runHarness(in, without, errors, c.style, c.settings);
            juce::StringArray lines;
            lines.addLines(errors.trim());
            lines.removeEmptyStrings();
            // A debug build of the toolkit names its version first; that is no report of ours.
            lines.strings.removeIf([](const juce::String& line) { return line.startsWith("JUCE v"); });
            if (c.paints)
            {
                EXPECT_EQ(exitCode, 0) << c.style << ": " << errors;
                const SxOpenedImageFile painted = openImageFileForDocument(without), reference = openImageFileForDocument(withGl);
                ASSERT_TRUE(painted.isOk() && reference.isOk()) << c.style;
                ASSERT_EQ(painted.image->getNumBytes(), reference.image->getNumBytes()) << c.style;
                // The GPU dab road, where GL takes it, and the CPU road differ in a last bit here and there.
                size_t offByMore = 0;
                for (size_t i = 0; i < reference.image->getNumBytes(); ++i)
                    offByMore += std::abs((int) painted.image->data[i] - (int) reference.image->data[i]) > 1 ? 1u : 0u;
                EXPECT_LE(offByMore, reference.image->getNumBytes() / 10000) << c.style << ": not the picture GL gives";
                continue;
            }
            EXPECT_EQ(exitCode, 1) << c.style;
            EXPECT_FALSE(without.exists()) << c.style;
            EXPECT_EQ(lines.size(), 1) << c.style << ": " << errors;
            EXPECT_TRUE(lines[lines.size() - 1].startsWith("corvella_render_style: the render failed: ")) << errors;
        }
    }
}

// The harness loads a preset as the window does, after the picture: "B W 18" keeps its three
// spotlights rather than the one a new picture places, and renders what the window shows.
TEST_F(RenderHarness, APresetsSpotlightsAreTheOnesRendered)
{
    const ResourceBundle* bundle = findResourceBundle("BlackWhite");
    ASSERT_NE(bundle, nullptr);
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File preset = folder.getFile().getChildFile("B W 18.pre");
    for (int i = 0; i < bundle->count; ++i)
    {
        if (juce::String(bundle->names[i]) == "B W 18.pre")
        {
            ASSERT_TRUE(preset.replaceWithData(bundle->data[i], (size_t) bundle->sizes[i]));
        }
    }
    ASSERT_TRUE(preset.existsAsFile());
    const juce::File in = folder.getFile().getChildFile("in.png"), out = folder.getFile().getChildFile("out.png");
    auto picture = makePicture(120, 80);
    ASSERT_TRUE(SxImageWriter::saveImageFile(*picture, in, {}).ok);

    juce::ChildProcess harness;
    ASSERT_TRUE(harness.start(juce::StringArray { CORVELLA_RENDER_STYLE_PATH, "--style", "BlackWhite", "--preset",
                                                  preset.getFullPathName(), "--in", in.getFullPathName(), "--out",
                                                  out.getFullPathName() },
                              juce::ChildProcess::wantStdErr));
    const juce::String errors = harness.readAllProcessOutput();
    ASSERT_EQ(harness.getExitCode(), 0u) << errors;
    const SxOpenedImageFile rendered = openImageFileForDocument(out);
    ASSERT_TRUE(rendered.isOk());

    // The window: the style made from the same seed, given the picture, then the preset.
    PresetRenderingLayerCallback window(picture.get(), 120.0f / 1024.0f);
    setSystemRandomSeed(1);
    std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass("BlackWhite"));
    ASSERT_NE(style, nullptr);
    style->setLayerCallback(&window);
    style->setSourceImage(picture.get(), false);
    ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(preset), *style));
    EXPECT_EQ(dynamic_cast<BlackWhite&>(*style).getEllipses().snapshot()->ellipses.size(), 3u);
    RenderRequest request = requestFor(*picture);
    const SxImageRgbaBytes* shown = style->getResult(request);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(samePixels(*shown, *rendered.image));
    style->setLayerCallback(nullptr);
}
