// Where a module looks for the program: its own installation first, then the maker's folder,
// then the folder the variable names; a module outside an installation does not guess one.
#include "plugin/filter/PluginPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // A folder with the layout an installation has, deleted afterwards.
    struct Installation
    {
        Installation() { root.createDirectory(); }
        // The variable belongs to the whole process. Left set, it would point later tests at a
        // folder that has just been deleted.
        ~Installation()
        {
            ::unsetenv("CORVANE_PROGRAM_FOLDER");
            root.deleteRecursively();
        }

        // Puts a placeholder where a module would lie, creating the folders first. Its content
        // does not matter, because the tests ask only about its path.
        juce::File module(const juce::String& folder) const
        {
            const auto file = root.getChildFile(folder).getChildFile("Ondelle Plugin 64.8bf");
            file.getParentDirectory().createDirectory();
            file.replaceWithText("module");
            return file;
        }
        juce::File program(const juce::String& folder) const
        {
            const auto file = root.getChildFile(folder).getChildFile("Corvella");
            file.getParentDirectory().createDirectory();
            file.replaceWithText("program");
            return file;
        }
        // Points the variable at a folder below this root, replacing an earlier value; the
        // destructor clears it again.
        void nameFolder(const juce::String& folder) const
        {
            ::setenv("CORVANE_PROGRAM_FOLDER", root.getChildFile(folder).getFullPathName().toRawUTF8(), 1);
        }

        // The random part keeps test programs running side by side out of each other's folders.
        // Being a member initialiser, it is set before the constructor body creates the folder.
        juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("plugin-paths-" + juce::Uuid().toString());
    };
}

TEST(PluginPaths, AnInstalledModuleFindsTheProgramOfItsOwnInstallationFirst)
{
    Installation place;
    const auto module = place.module("usr/lib/corvella/plugins");
    const auto installed = place.program("usr/bin");
    place.program("elsewhere");
    // Both candidates exist now, so the test passes only if the installation's own program is
    // preferred to the named one.
    place.nameFolder("elsewhere");

    // The prefix lies three folders above the module's: usr/lib/corvella/plugins gives usr, and
    // the program is then found in usr/bin.
    EXPECT_EQ(PluginPaths::installPrefixOf(module), place.root.getChildFile("usr"));
    EXPECT_EQ(PluginPaths::buildFor(module).application, installed);
}

TEST(PluginPaths, WithoutAProgramBesideItTheVariableNamesTheFolder)
{
    struct Case
    {
        const char* what;
        const char* moduleFolder;
    };
    const Case cases[] = {
        { "an installed module whose program is missing", "usr/lib/corvella/plugins" },
        { "a module of the build tree", "build/plugins" },
        { "a module in a folder that only ends like the layout", "plugins" },
    };
    for (const auto& c : cases)
    {
        // A new root for each case, so no program or variable from the case before can answer for
        // this one.
        Installation place;
        const auto module = place.module(c.moduleFolder);
        const auto named = place.program("programs");
        place.nameFolder("programs");
        EXPECT_EQ(PluginPaths::buildFor(module).application, named) << c.what;
    }

    Installation place;
    EXPECT_EQ(PluginPaths::installPrefixOf(place.module("build/plugins")), juce::File()) << "no installation, no prefix";
}

TEST(PluginPaths, ThisCodeKnowsTheFileItIsLinkedInto)
{
    const auto self = PluginPaths::thisModule();
    EXPECT_TRUE(self.existsAsFile()) << self.getFullPathName();
    // True here because the code is linked into the test program itself; in a module loaded by a
    // host the two paths would differ.
    EXPECT_EQ(self, juce::File::getSpecialLocation(juce::File::currentExecutableFile));
}
