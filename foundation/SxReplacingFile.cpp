#include "SxReplacingFile.h"

#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
    constexpr const char* marker = "_temp";
    constexpr int hexDigits = 8;
    constexpr int createAttempts = 16;
    // A temporary file is created, then locked: for that instant it is unlocked. One younger
    // than this is left alone, so a cleaner never takes a file from a writer just starting.
    constexpr juce::int64 graceMilliseconds = 2000;

    bool isHexDigits(const juce::String& text, int minimum, int maximum)
    {
        return text.length() >= minimum && text.length() <= maximum && text.containsOnly("0123456789abcdefABCDEF");
    }

    // The name before the marker, the digits after it and the extension of a temporary file's
    // name; false for names without the marker.
    bool splitTemporaryName(const juce::String& fileName, juce::String& base, juce::String& digits,
                            juce::String& extension)
    {
        const int dot = fileName.lastIndexOfChar('.');
        extension = dot > 0 ? fileName.substring(dot) : juce::String();
        const auto stem = fileName.dropLastCharacters(extension.length());
        const int at = stem.lastIndexOf(marker);
        if (at < 0)
            return false;
        base = stem.substring(0, at);
        digits = stem.substring(at + (int) std::strlen(marker));
        return true;
    }

    // Only the names this class makes are ever removed: hidden, eight lower-case hex digits,
    // and the target's name and extension when one is given.
    bool isOwnTemporaryName(const juce::String& fileName, const juce::String& wantedBase,
                            const juce::String& wantedExtension)
    {
        juce::String base, digits, extension;
        if (! fileName.startsWithChar('.') || ! splitTemporaryName(fileName, base, digits, extension))
            return false;
        if (digits.length() != hexDigits || ! digits.containsOnly("0123456789abcdef"))
            return false;
        const auto name = base.substring(1);
        return name.isNotEmpty() && (wantedBase.isEmpty() || (name == wantedBase && extension == wantedExtension));
    }

    juce::String randomDigits()
    {
        // The process id is mixed in: a forked process carries on the same generator.
        static thread_local std::mt19937 generator { std::random_device {}() };
        char text[hexDigits + 1];
        std::snprintf(text, sizeof text, "%08x", (unsigned) generator() ^ ((unsigned) ::getpid() * 2654435761u));
        return text;
    }

    // Removes the file when no process holds its lock and it is not brand new.
    bool removeIfStale(const juce::File& file)
    {
        const auto path = file.getFullPathName();
        const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return false;
        bool removed = false;
        struct stat info {};
        const auto now = juce::Time::currentTimeMillis();
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && now - (juce::int64) info.st_mtime * 1000 >= graceMilliseconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removed = ::unlink(path.toRawUTF8()) == 0;
        ::close(fd);
        return removed;
    }
}

SxReplacingFile::SxReplacingFile(const juce::File& targetFile) : target(targetFile)
{
    removeStaleTemporaries(target);
    const auto folder = target.getParentDirectory();
    for (int attempt = 0; attempt < createAttempts; ++attempt)
    {
        const auto candidate = folder.getChildFile("." + target.getFileNameWithoutExtension() + marker + randomDigits()
                                                   + target.getFileExtension());
        const int fd = ::open(candidate.getFullPathName().toRawUTF8(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            error = errno;
            if (error == EEXIST)
                continue;
            return;
        }
        ::flock(fd, LOCK_EX);
        descriptor = fd;
        temporary = candidate;
        error = 0;
        return;
    }
}

SxReplacingFile::~SxReplacingFile()
{
    if (descriptor < 0)
        return;
    if (! replaced)
        ::unlink(temporary.getFullPathName().toRawUTF8());
    ::close(descriptor);
}

bool SxReplacingFile::replaceTarget()
{
    if (! isReady() || replaced)
        return replaced;
    // One rename replaces the old file in a single step; deleting it first would lose it if
    // the move then failed.
    if (std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        error = errno;
        return false;
    }
    replaced = true;
    return true;
}

SxReplacingFile::Stream::Stream(const SxReplacingFile& replacing, size_t bytesBuffered)
    : juce::FileOutputStream(replacing.getTemporaryFile(), bytesBuffered), descriptor(replacing.descriptor)
{
}

bool SxReplacingFile::Stream::write(const void* data, size_t numBytes)
{
    // A quarter megabyte at a time: the disk is never far behind, at some tens of calls a photo.
    constexpr juce::int64 handOverStep = 1 << 18;
    const bool written = juce::FileOutputStream::write(data, numBytes);
    if (written && descriptor >= 0 && getPosition() - handedOver >= handOverStep)
    {
        // Only a hint: where the system cannot start writing early, the final flush does it all.
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
        handedOver = getPosition();
    }
    return written;
}

bool SxReplacingFile::write(const juce::File& target, const std::function<bool(juce::OutputStream&)>& writer,
                            juce::String* failure, size_t bufferSize)
{
    SxReplacingFile replacing(target);
    const auto fail = [&](int errnoValue) {
        replacing.noteWriteError(errnoValue);
        if (failure != nullptr)
            *failure = replacing.describeFailure();
        return false;
    };
    if (! replacing.isReady())
        return fail(0);
    {
        errno = 0;
        Stream out(replacing, bufferSize);
        if (! out.openedOk() || ! writer(out))
            return fail(errno);
        out.flush();
        if (out.getStatus().failed())
            return fail(errno);
    }
    return replacing.replaceTarget() || fail(0);
}

juce::String SxReplacingFile::describeFailure() const
{
    return describeFailure(target, error);
}

juce::String SxReplacingFile::describeFailure(const juce::File& target, int errnoValue)
{
    const auto folder = target.getParentDirectory();
    const auto folderPath = folder.getFullPathName();
    if (! folder.isDirectory())
        return "The folder " + folderPath + " does not exist.";

    // The folder tells what the writer's stream may not have: a read-only disk, no space.
    struct statvfs disk {};
    const bool known = ::statvfs(folderPath.toRawUTF8(), &disk) == 0;
    if (errnoValue == EROFS || (known && (disk.f_flag & ST_RDONLY) != 0))
        return "The folder " + folderPath + " is on a read-only disk: " + target.getFileName()
               + " cannot be saved there. Choose another folder.";
    if (errnoValue == EACCES || errnoValue == EPERM || ::access(folderPath.toRawUTF8(), W_OK) != 0)
        return "You do not have permission to write into " + folderPath + ".";
    if (errnoValue == ENOSPC || errnoValue == EDQUOT || (known && disk.f_bavail == 0))
        return "The disk holding " + folderPath + " is full: " + target.getFileName()
               + " could not be saved. Free some space and try again.";
    return target.getFullPathName() + " could not be written"
           + (errnoValue != 0 ? " (" + juce::String(std::strerror(errnoValue)) + ")." : juce::String("."));
}

bool SxReplacingFile::isTemporaryName(const juce::String& fileName)
{
    juce::String base, digits, extension;
    if (! splitTemporaryName(fileName, base, digits, extension))
        return false;
    // The toolkit's temporary files carried one to eight hex digits, hidden or not.
    return base.trimCharactersAtStart(".").isNotEmpty() && isHexDigits(digits, 1, hexDigits);
}

int SxReplacingFile::removeStaleTemporaries(const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return 0;
    int removed = 0;
    const auto base = target.getFileNameWithoutExtension();
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "." + base + marker + "*"))
        if (isOwnTemporaryName(file.getFileName(), base, target.getFileExtension()) && removeIfStale(file))
            ++removed;
    return removed;
}

int SxReplacingFile::removeStaleTemporariesIn(const juce::File& folder, bool recursive)
{
    if (! folder.isDirectory())
        return 0;
    int removed = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, recursive, ".*" + juce::String(marker) + "*",
                                                           juce::File::findFiles))
        if (isOwnTemporaryName(entry.getFile().getFileName(), {}, {}) && removeIfStale(entry.getFile()))
            ++removed;
    return removed;
}
