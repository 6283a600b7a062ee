/*
 * Checks the choice between HOME and the account's folder by changing HOME in this process.
 * ScopedHome limits each change to a scope, so the tests do not affect one another.
 */
#include "SxUserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace
{
    // Sets HOME for one test and puts the old value back.
    class ScopedHome
    {
    public:
        explicit ScopedHome(const char* value)
        {
            // Copied before setenv, which may invalidate the pointer getenv returned.
            if (const char* old = std::getenv("HOME"))
                previous = old;
            setenv("HOME", value, 1);
        }
        ~ScopedHome()
        {
            if (previous)
                setenv("HOME", previous->c_str(), 1);
            else
                unsetenv("HOME");
        }

    private:
        // Empty when HOME was not set at all, which the destructor restores by unsetting it, not
        // by setting an empty value.
        std::optional<std::string> previous;
    };

    juce::File accountHome()
    {
        return juce::File(juce::CharPointer_UTF8(getpwuid(getuid())->pw_dir));
    }
}

TEST(UserProfileFolder, IsHomeWhenItIsAnAbsolutePath)
{
    const ScopedHome home("/tmp/some user/profile");
    EXPECT_EQ(SxPlatform::getUserProfileFolder(), juce::File("/tmp/some user/profile"));
}

TEST(UserProfileFolder, FallsBackToTheAccountsHomeFolder)
{
    for (const char* value : { "", "relative/home" })
    {
        const ScopedHome home(value);
        EXPECT_EQ(SxPlatform::getUserProfileFolder(), accountHome()) << "HOME=\"" << value << "\"";
    }
}
