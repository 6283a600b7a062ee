/*
 * Holds two folder overrides in one process-wide object behind a mutex, and lists the programs in
 * a folder. Each getter returns its override, or works out the default at the time of the call
 * when the override is empty. Listing does not read these settings: the caller passes in both the
 * folder and the program to leave out.
 */
#include "SxMakerPrograms.h"

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace SxPlatform
{
    namespace
    {
        struct FolderSettings
        {
            std::mutex lock;
            juce::File makerPrograms, pictures;
        };

        FolderSettings& folderSettings()
        {
            // Built on the first call, which the language makes safe between threads, so there is
            // no dependence on static initialisation order.
            static FolderSettings settings;
            return settings;
        }

        bool isExecutableRegularFile(const juce::File& file)
        {
            struct stat info {};
            const auto path = file.getFullPathName();
            // stat follows symbolic links, so a link to a program counts as one. The regular-file
            // test is needed because directories usually carry the execute bit too.
            return ::stat(path.toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode)
                   && ::access(path.toRawUTF8(), X_OK) == 0;
        }
    }

    juce::File getMakerProgramsFolder()
    {
        auto& settings = folderSettings();
        const std::lock_guard<std::mutex> guard(settings.lock);
        // The returned copy is made before the guard releases the lock, so a setter on another
        // thread cannot change the file halfway through.
        return settings.makerPrograms != juce::File() ? settings.makerPrograms : juce::File("/opt/Corvane Software");
    }

    void setMakerProgramsFolder(const juce::File& folder)
    {
        auto& settings = folderSettings();
        const std::lock_guard<std::mutex> guard(settings.lock);
        settings.makerPrograms = folder;
    }

    juce::File getUserPicturesFolder()
    {
        auto& settings = folderSettings();
        const std::lock_guard<std::mutex> guard(settings.lock);
        return settings.pictures != juce::File() ? settings.pictures
                                                 : juce::File::getSpecialLocation(juce::File::userPicturesDirectory);
    }

    void setUserPicturesFolder(const juce::File& folder)
    {
        auto& settings = folderSettings();
        const std::lock_guard<std::mutex> guard(settings.lock);
        settings.pictures = folder;
    }

    juce::File getRunningProgramFile()
    {
        return juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    }

    bool isSameFile(const juce::File& a, const juce::File& b)
    {
        struct stat first {}, second {};
        // A path that cannot be examined matches nothing, not even itself. A missing leftOut
        // therefore removes no entry from the listing.
        if (::stat(a.getFullPathName().toRawUTF8(), &first) != 0 || ::stat(b.getFullPathName().toRawUTF8(), &second) != 0)
            return false;
        // Inode numbers are unique only within one device, so both have to agree.
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }

    juce::Array<juce::File> listProgramsIn(const juce::File& folder, const juce::File& leftOut)
    {
        juce::Array<juce::File> programs;
        if (! folder.isDirectory())
            return programs;
        for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
        {
            const auto& file = entry.getFile();
            // A copy or link of this program in the folder is still this program.
            if (isExecutableRegularFile(file) && ! isSameFile(file, leftOut))
                programs.add(file);
        }
        // The directory's own order changes from one file system to the next.
        std::sort(programs.begin(), programs.end(),
                  [](const juce::File& x, const juce::File& y) { return x.getFileName() < y.getFileName(); });
        return programs;
    }
}
