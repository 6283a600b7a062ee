/*
 * Chooses and checks the path of a saved image but writes nothing itself. The two functions that
 * complete a name from the last image path work on the path text alone; the search for a free name
 * and the write check look at the disk when called. No state is shared.
 */
#include "ImageSaveTargets.h"

#include "foundation/SxImageWriter.h"

namespace ImageSaveTargets
{
    // Past this many numbered copies something is wrong; nothing is written.
    constexpr int maxNumber = 100000;

    juce::File firstFreeNumberedFile(const juce::File& target)
    {
        if (! target.exists())
            return target;

        const juce::String extension = target.getFileExtension();
        // Cutting the full path keeps the folder in base, so the candidates lie beside the target:
        // "/a/shot.v2.png" leads to "/a/shot.v2 (1).png".
        const juce::String base = target.getFullPathName().dropLastCharacters(extension.length());
        for (int n = 1; n <= maxNumber; ++n)
        {
            const juce::File candidate(base + " (" + juce::String(n) + ")" + extension);
            if (! candidate.exists())
                return candidate;
        }
        return {};
    }

    juce::File proposedSaveFile(const juce::String& lastImagePath, const juce::File& openedImageFile)
    {
        // An empty path is not absolute either, so this also covers the case without a last image.
        if (! juce::File::isAbsolutePath(lastImagePath))
            return {};

        juce::File proposal(lastImagePath);
        if (openedImageFile != juce::File())
            proposal = proposal.withFileExtension(openedImageFile.getFileExtension());

        // Lower case serves the comparison only; "shot.JPG" is proposed with its spelling
        // unchanged.
        const juce::String extension = proposal.getFileExtension().toLowerCase();
        for (const char* written : { ".tiff", ".tif", ".jpg", ".jpeg", ".png" })
            if (extension == written)
                return proposal;
        return proposal.withFileExtension(".png");
    }

    juce::File withMissingExtensionFrom(const juce::File& target, const juce::String& lastImagePath)
    {
        // The relative-path test comes before the File is made, since juce::File expects an
        // absolute path.
        if (target.getFileExtension().isNotEmpty() || ! juce::File::isAbsolutePath(lastImagePath))
            return target;
        return target.withFileExtension(juce::File(lastImagePath).getFileExtension());
    }

    juce::String whyCannotWrite(const juce::File& target)
    {
        if (SxImageWriter::fileTypeOf(target) == SxImageWriter::FileType::unsupported)
            return "Images can be saved as JPEG (.jpg, .jpeg), PNG (.png) or TIFF (.tif, .tiff); \""
                   + target.getFileName() + "\" has none of these extensions.";
        // The folder's existence is tested before its write access, so that a missing folder is
        // not reported as a lack of permission.
        const juce::File folder = target.getParentDirectory();
        if (! folder.isDirectory())
            return "The folder " + folder.getFullPathName() + " does not exist.";
        if (! folder.hasWriteAccess())
            return "You do not have permission to write into " + folder.getFullPathName() + ".";
        return {};
    }
}
