/*
 * Takes the first absolute path from HOME and then the account's password entry. When neither
 * gives one the result is an empty File, which callers have to allow for.
 */
#include "SxUserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace SxPlatform
{
    juce::File getUserProfileFolder()
    {
        const juce::String home(juce::CharPointer_UTF8(std::getenv("HOME")));
        if (juce::File::isAbsolutePath(home))
            return juce::File(home);

        if (const auto* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr)
        {
            const juce::String accountHome(juce::CharPointer_UTF8(account->pw_dir));
            if (juce::File::isAbsolutePath(accountHome))
                return juce::File(accountHome);
        }
        return {};
    }
}
