// Files of the user's work written through a locked temporary file: a save killed half-way
// leaves its temporary file, which the next save of that file or the program's start removes,
// while one that another process is writing stays; lists skip such names; and a save that
// cannot be made says why (a read-only disk, a full disk, a missing folder).
#include "SxReplacingFile.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace
{
    struct Folder
    {
        Folder() { folder.createDirectory(); }
        ~Folder() { folder.deleteRecursively(); }
        juce::File folder = juce::File::createTempFile("replacing");
    };

    juce::Array<juce::File> temporariesIn(const juce::File& folder)
    {
        juce::Array<juce::File> found;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, true, "*"))
            if (file.getFileName().contains("_temp"))
                found.add(file);
        return found;
    }

    // What a kill half-way through a save leaves: a child process makes the temporary file,
    // writes part of it and is killed.
    juce::File killedSaveOf(const juce::File& target)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            SxReplacingFile replacing(target);
            replacing.getTemporaryFile().replaceWithText("half a save");
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto left = temporariesIn(target.getParentDirectory());
        return left.isEmpty() ? juce::File() : left.getFirst();
    }

    // Older than the moment a new temporary file is given to be locked in.
    void ageBySeconds(const juce::File& file, int seconds)
    {
        const auto then = (time_t) (juce::Time::currentTimeMillis() / 1000 - seconds);
        const utimbuf times { then, then };
        ::utime(file.getFullPathName().toRawUTF8(), &times);
    }
}

TEST(ReplacingFile, TheNextSaveRemovesWhatAKilledSaveLeftButNotAFileBeingWritten)
{
    const Folder folder;
    const auto target = folder.folder.getChildFile("out (1).png");
    ASSERT_TRUE(target.replaceWithText("the old picture"));

    const auto left = killedSaveOf(target);
    ASSERT_TRUE(left.existsAsFile()) << "the kill left its temporary file";
    EXPECT_TRUE(left.getFileName().startsWith(".out (1)_temp")) << left.getFileName();
    EXPECT_EQ(target.loadFileAsString(), "the old picture") << "the target is untouched";
    ageBySeconds(left, 10);

    // Another save of the same file is running: its file is locked and stays.
    SxReplacingFile running(target);
    ASSERT_TRUE(running.isReady());
    ageBySeconds(running.getTemporaryFile(), 10);

    ASSERT_TRUE(SxReplacingFile::write(target, [](juce::OutputStream& out) { return out.writeText("new", false, false, nullptr); }));
    EXPECT_EQ(target.loadFileAsString(), "new");
    EXPECT_FALSE(left.exists()) << "the leftover went with the next save";
    EXPECT_TRUE(running.getTemporaryFile().existsAsFile()) << "a file being written is never taken";
}

TEST(ReplacingFile, TheStartRemovesLeftoversInItsFolderAndNothingElse)
{
    const Folder folder;
    const auto presets = folder.folder.getChildFile("EffectPresets").getChildFile("Ondelle");
    ASSERT_TRUE(presets.createDirectory());
    const auto left = killedSaveOf(presets.getChildFile("Soft.pre"));
    ASSERT_TRUE(left.existsAsFile());
    ageBySeconds(left, 10);
    // Files of the user's that merely look alike stay.
    const juce::File keep[] = { presets.getChildFile("template.pre"), presets.getChildFile("my_temp.pre"),
                                presets.getChildFile("old_temp1a2b.pre"), presets.getChildFile(".notes_tempXYZ.txt") };
    for (const auto& file : keep)
        ASSERT_TRUE(file.replaceWithText("mine"));

    EXPECT_EQ(SxReplacingFile::removeStaleTemporariesIn(folder.folder, true), 1);
    EXPECT_FALSE(left.exists());
    for (const auto& file : keep)
        EXPECT_TRUE(file.existsAsFile()) << file.getFileName();
}

TEST(ReplacingFile, ListsTellTemporaryNamesFromTheUsers)
{
    const struct { const char* name; bool temporary; } cases[] = {
        { ".out (1)_temp1a2b3c4d.png", true },
        { ".Soft_temp00000000.pre", true },
        { "project_temp5f3a.qhp", true },   // the toolkit's temporary files of older versions
        { "Soft.pre", false },
        { "template.pre", false },
        { "my_temp.pre", false },
        { "tempest_tempo.pre", false },
        { "_temp1.pre", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxReplacingFile::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST(ReplacingFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const Folder folder;
    const auto target = folder.folder.getChildFile("project.qhp");
    ASSERT_TRUE(target.replaceWithText("old"));
    juce::String failure;
    EXPECT_FALSE(SxReplacingFile::write(target, [](juce::OutputStream&) { return false; }, &failure));
    EXPECT_EQ(target.loadFileAsString(), "old");
    EXPECT_TRUE(temporariesIn(folder.folder).isEmpty());
    EXPECT_TRUE(failure.isNotEmpty());

    const auto nowhere = folder.folder.getChildFile("missing").getChildFile("x.png");
    EXPECT_FALSE(SxReplacingFile::write(nowhere, [](juce::OutputStream&) { return true; }, &failure));
    EXPECT_TRUE(failure.contains("does not exist")) << failure;
}

// A small disk of its own, mounted where only this process sees it; without the right to
// mount, the case is skipped.
class SmallDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no private mount namespace here: " << std::strerror(errno);
        ASSERT_TRUE(folder.folder.createDirectory());
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(disk().toRawUTF8(), MNT_DETACH);
    }
    bool mountDisk(const char* options)
    {
        mounted = ::mount("tmpfs", disk().toRawUTF8(), "tmpfs", 0, options) == 0;
        return mounted;
    }
    juce::String disk() const { return folder.folder.getFullPathName(); }

    Folder folder;
    bool mounted = false;
};

TEST_F(SmallDisk, AReadOnlyDiskAndAFullDiskEachGetTheirOwnMessage)
{
    // Noise: its file is larger than the whole disk.
    SxImageRgbaBytes picture(200, 200);
    juce::Random noise(7);
    for (size_t i = 0; i < picture.getNumBytes(); ++i)
        picture.data[i] = (uint8_t) noise.nextInt(256);
    const auto target = folder.folder.getChildFile("out.png");

    ASSERT_TRUE(mountDisk("size=64k"));
    // Filled to the last block first.
    {
        juce::FileOutputStream filler(folder.folder.getChildFile("filler"));
        const std::vector<char> block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.getStatus().wasOk())
            filler.flush();
    }
    const auto full = SxImageWriter::saveImageFile(picture, target, {});
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.message.contains("is full")) << full.message;
    EXPECT_TRUE(temporariesIn(folder.folder).isEmpty()) << "the part written went";

    ASSERT_EQ(::mount("tmpfs", disk().toRawUTF8(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    const auto readOnly = SxImageWriter::saveImageFile(picture, target, {});
    EXPECT_FALSE(readOnly.ok);
    EXPECT_TRUE(readOnly.message.contains("read-only")) << readOnly.message;
    EXPECT_FALSE(readOnly.message.contains("full")) << readOnly.message;
}
