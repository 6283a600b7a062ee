// Table tests of the pure start-up rules: the window-size formula, the command line and the
// host detection.
#include "CommandLine.h"
#include "CorvMainWindow.h"
#include "HostDetection.h"

#include <gtest/gtest.h>

TEST(MainComponentSize, FollowsTheDisplayWidth)
{
    struct Case { int displayWidth, width, height; };
    const Case cases[] = {
        { 1280, 1024, 601 },    // small desktops keep the minimum
        { 1920, 1024, 601 },
        { 3413, 1024, 664 },    // w = 1023 is clamped, the height uses it unclamped
        { 3414, 1024, 665 },
        { 3840, 1152, 748 },
        { 6400, 1920, 1248 },
        { 6404, 1920, 1248 },   // w = 1921 is clamped to 1920; h = int(0.65 × 1921)
        { 7680, 1920, 1497 },   // the height follows the unclamped width
        { 0, 1024, 601 },
    };

    for (const auto& c : cases)
    {
        const auto bounds = getMainComponentBounds(c.displayWidth);
        EXPECT_EQ(bounds.getWidth(), c.width) << "display width " << c.displayWidth;
        EXPECT_EQ(bounds.getHeight(), c.height) << "display width " << c.displayWidth;
    }
}

TEST(StartupCommandLine, ParsesTheBatchFormAndPlainPaths)
{
    using Kind = CommandLine::StartupRequest::Kind;
    struct Case { const char* commandLine; Kind kind; const char* input; const char* output; };
    const Case cases[] = {
        { "", Kind::nothing, "", "" },
        { "-r in.jpg,out.png", Kind::batch, "in.jpg", "out.png" },
        { "-r \"/home/ann/my photos/in.jpg\",/tmp/out.png", Kind::batch, "/home/ann/my photos/in.jpg", "/tmp/out.png" },
        { "-r\t\"/a b/in.jpg,/c d/out.png\"\n", Kind::batch, "/a b/in.jpg", "/c d/out.png" },
        { "-r \"/a b/in.jpg\",\"/c d/out.png\"", Kind::batch, "/a b/in.jpg", "/c d/out.png" },
        // Text inside the paths is left alone: "-r", commas, the input's own text.
        { "-r /home/ann/my-raw/x.jpg,/home/ann/out-r.png", Kind::batch, "/home/ann/my-raw/x.jpg", "/home/ann/out-r.png" },
        { "-r /a/in.jpg,/b/out,with,commas.png", Kind::batch, "/a/in.jpg", "/b/out,with,commas.png" },
        { "-r /a/in.jpg,/a/in.jpg.png", Kind::batch, "/a/in.jpg", "/a/in.jpg.png" },
        { "-r /a/in.jpg , /b/out.png ", Kind::batch, "/a/in.jpg", "/b/out.png" },
        { "-r /a/in.jpg", Kind::batch, "/a/in.jpg", "" },
        { "-r/a/in.jpg,/b/out.png", Kind::batch, "/a/in.jpg", "/b/out.png" },
        { "/home/ann/pic.jpg", Kind::openPath, "/home/ann/pic.jpg", "" },
        { "\"/home/ann/my pic.jpg\"", Kind::openPath, "/home/ann/my pic.jpg", "" },
        { "\"\\\\server\\share\\x.jpg\"", Kind::openPath, "server\\share\\x.jpg", "" },
        { "photoshop ", Kind::openPath, "photoshop ", "" },
    };

    for (const auto& c : cases)
    {
        const auto request = CommandLine::parseStartup(c.commandLine);
        EXPECT_EQ(request.kind, c.kind) << c.commandLine;
        EXPECT_EQ(request.inputPath, juce::String(c.input)) << c.commandLine;
        EXPECT_EQ(request.outputPath, juce::String(c.output)) << c.commandLine;
    }
}

TEST(StartupCommandLine, IsTheArgumentsAsTheLauncherPassedThem)
{
    EXPECT_EQ(CommandLine::fromArguments({ "photoshop " }), "photoshop ");
    EXPECT_EQ(CommandLine::fromArguments({ "-r", "/a b/in.jpg,/c/out.png" }), "-r /a b/in.jpg,/c/out.png");
    EXPECT_EQ(CommandLine::fromArguments({}), "");
}

TEST(SecondInstanceCommandLine, TellsProjectsFromImages)
{
    using Kind = CommandLine::SecondInstanceRequest::Kind;
    struct Case { const char* commandLine; const char* projectExtension; Kind kind; const char* path; };
    const Case cases[] = {
        { "", "qhp", Kind::nothing, "" },
        { "/home/ann/work.qrp", "qhp", Kind::openProject, "/home/ann/work.qrp" },
        { "/home/ann/WORK.QHP", "qhp", Kind::openProject, "/home/ann/WORK.QHP" },
        { "/home/ann/work.cvp", "cvp", Kind::openProject, "/home/ann/work.cvp" },
        { "\"/home/ann/my work.qrp\"", "qhp", Kind::openProject, "/home/ann/my work.qrp" },
        { "/home/ann/photo.jpg", "qhp", Kind::openImage, "/home/ann/photo.jpg" },
        { "/home/ann/work.cvp", "qhp", Kind::openImage, "/home/ann/work.cvp" },
    };

    for (const auto& c : cases)
    {
        const auto request = CommandLine::parseSecondInstance(c.commandLine, c.projectExtension);
        EXPECT_EQ(request.kind, c.kind) << c.commandLine;
        EXPECT_EQ(request.path, juce::String(c.path)) << c.commandLine;
    }
}

TEST(HostDetection, NamesTheHostByTheFirstMatchingRule)
{
    struct Case { const char* hostText; int hostCode; };
    const Case cases[] = {
        { "C:\\Program Files\\Adobe\\Adobe Photoshop 2024\\Photoshop.exe", HostCode::photoshop },
        { "/opt/adobe/photoshop", HostCode::photoshop },
        { "photoshop ", HostCode::photoshop },
        { "C:\\Program Files\\Adobe\\Lightroom\\Photoshop Bridge.exe", HostCode::lightroom },
        { "/usr/bin/PaintShop Pro", HostCode::paintShop },
        { "/opt/corel/paintshop", HostCode::paintShop },
        { "C:\\Apps\\Rozev.exe", HostCode::affinityRozev },
        { "/opt/Rozev/Rozev", HostCode::affinityRozev },
        { "/opt/rozev/rozev", HostCode::notHosted },   // the file name rule is case-sensitive
        { "/opt/Rozev/RozevHelper.exe", HostCode::notHosted },
        { "/opt/Affinity Photo 2/Photo.exe", HostCode::affinityRozev },
        { "/usr/bin/bash", HostCode::notHosted },
        { "", HostCode::notHosted },
    };

    for (const auto& c : cases)
        EXPECT_EQ(HostCode::fromHostText(c.hostText), c.hostCode) << c.hostText;
}

TEST(HostDetection, LooksAtTheParentUnlessTheCommandLineIsTheHostArgument)
{
    EXPECT_EQ(HostCode::chooseHostText("photoshop ", "/usr/bin/bash"), "photoshop ");
    // Without its blank the argument does not count.
    EXPECT_EQ(HostCode::chooseHostText("photoshop", "/usr/bin/bash"), "/usr/bin/bash");
    EXPECT_EQ(HostCode::chooseHostText("/home/ann/a.jpg", "/opt/Lightroom/lr"), "/opt/Lightroom/lr");
    // An unreadable parent leaves the command line.
    EXPECT_EQ(HostCode::chooseHostText("-r a,b", ""), "-r a,b");
}

TEST(HostDetection, HostTestsByCode)
{
    struct Case { int hostCode, code; bool expected; };
    const Case cases[] = {
        { 0, 1, false }, { 2, 1, true }, { 3, 1, true }, { 4, 1, true }, { 8, 1, true }, { 9, 1, true },
        { 10, 1, true }, { 11, 1, true }, { 5, 1, false },
        { 6, 7, true }, { 2, 7, false }, { 0, 7, false },
        { 4, 4, true }, { 4, 2, false }, { 0, 0, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostCode::matches(c.hostCode, c.code), c.expected) << c.hostCode << " / " << c.code;

    for (const int code : { 2, 9, 10, 11 })
        EXPECT_TRUE(HostCode::usesHandOverFiles(code)) << code;
    for (const int code : { 0, 3, 4, 8 })
        EXPECT_FALSE(HostCode::usesHandOverFiles(code)) << code;
}
