#pragma once
#include <juce_core/juce_core.h>

#include <functional>

// A file that holds the user's work, written in one step: the new content goes into a hidden
// temporary file beside the target (".<name>_temp<8 hex digits><extension>"), which replaces
// the target by one rename only once it is complete, so a failed or interrupted write leaves
// the old file.
//
// The temporary file is locked (flock) for as long as its writer lives. A process killed in
// the middle of a save loses its lock with its life, so the next save of the same target, and
// the start of the program over its own data folder, can tell such a leftover (unlocked) from
// a file another process is writing right now (locked) and remove only the leftovers.
class SxReplacingFile
{
public:
    // Removes the target's stale temporary files, then creates and locks a new one; see
    // isReady and getError.
    explicit SxReplacingFile(const juce::File& target);
    // Removes the temporary file unless it has replaced the target.
    ~SxReplacingFile();

    SxReplacingFile(const SxReplacingFile&) = delete;
    SxReplacingFile& operator=(const SxReplacingFile&) = delete;

    bool isReady() const noexcept { return descriptor >= 0; }
    const juce::File& getTemporaryFile() const noexcept { return temporary; }
    const juce::File& getTarget() const noexcept { return target; }

    // Renames the temporary file over the target; false, the target untouched, when it fails.
    bool replaceTarget();
    // The errno of the step that failed (creating or renaming), 0 when none did.
    int getError() const noexcept { return error; }
    // A writer that failed through a stream of its own keeps its errno here (0 for unknown).
    void noteWriteError(int errnoValue) noexcept { if (error == 0) error = errnoValue; }

    // Why the target could not be written, for the user: a missing folder, a read-only disk
    // or folder, no permission, a full disk, or the system's own words. The errno of the
    // failure helps when known; the folder is looked at either way, since writers built on
    // other streams do not report one.
    juce::String describeFailure() const;
    static juce::String describeFailure(const juce::File& target, int errnoValue);

    // A buffered stream on the temporary file. What reaches the file is handed to the disk as
    // it comes, so the flush that ends a save, which waits for the disk, has little left to
    // wait for (a 4 MB photo: 3 ms down to half of one).
    class Stream : public juce::FileOutputStream
    {
    public:
        Stream(const SxReplacingFile& replacing, size_t bytesBuffered);
        bool write(const void* data, size_t numBytes) override;

    private:
        const int descriptor;
        juce::int64 handedOver = 0;
    };

    // The usual road: the writer fills a buffered stream on the temporary file, which then
    // replaces the target. False when any step fails, the reason for the user in failure.
    static bool write(const juce::File& target, const std::function<bool(juce::OutputStream&)>& writer,
                      juce::String* failure = nullptr, size_t bufferSize = 16384);

    // Whether the name is one of these temporary files, or one the toolkit's temporary files
    // used to leave ("<name>_temp<hex><extension>"): lists of the user's files skip both.
    static bool isTemporaryName(const juce::String& fileName);
    // Removes the unlocked temporary files of this target; how many went.
    static int removeStaleTemporaries(const juce::File& target);
    // Removes every unlocked temporary file in the folder, and in its sub-folders when asked.
    static int removeStaleTemporariesIn(const juce::File& folder, bool recursive);

private:
    juce::File target, temporary;
    int descriptor = -1;
    int error = 0;
    bool replaced = false;
};
