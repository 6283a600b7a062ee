// Where the program's shipped data is read from: installed, in the build tree, or neither.
#include "SxProgramDataFolder.h"
#include "UniqueTempFolder.h"

#include <gtest/gtest.h>

TEST(ProgramDataFolder, InstalledProgramsAndPlugInsReadTheShareFolderAndTheBuildTreeItsResources)
{
    // Only folders get created below this root. The program paths are never made on disk, so the
    // folder has to be worked out from the path text and from which data folders exist.
    const juce::File root = makeUniqueTempFolder("corvella-data-folder");
    const juce::File prefix = root.getChildFile("usr"), build = root.getChildFile("build");
    const juce::File share = prefix.getChildFile("share/corvella"), buildData = build.getChildFile("resources/generated");
    ASSERT_TRUE(share.createDirectory());
    ASSERT_TRUE(buildData.createDirectory());

    struct Case
    {
        const char* name;
        juce::File program;
        juce::File expected;
    };
    // The program sits one folder below the prefix (bin) and the plug-in three below it
    // (lib/corvella/plugins), yet both must reach usr/share/corvella. The build rows differ in
    // depth below the prefix rule but share one answer, buildData.
    const Case cases[] = {
        { "installed program", prefix.getChildFile("bin/Corvella"), share },
        { "installed plug-in", prefix.getChildFile("lib/corvella/plugins/Ondelle Plugin 64.8bf"), share },
        { "program in the build tree", build.getChildFile("app/Corvella"), buildData },
        { "plug-in in the build tree", build.getChildFile("plugins/Ondelle Plugin 64.8bf"), buildData },
        { "neither: its own folder", root.getChildFile("elsewhere/Corvella"), root.getChildFile("elsewhere") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxProgramDataFolder::folderFor(c.program, build, buildData), c.expected) << c.name;

    // A build tree without its resources falls through to the rules of an unbuilt program.
    EXPECT_EQ(SxProgramDataFolder::folderFor(build.getChildFile("app/Corvella"), build, build.getChildFile("none")),
              build.getChildFile("app"));
    // A failed EXPECT lets the test go on, so this cleanup still runs after a mismatch.
    root.deleteRecursively();
}
