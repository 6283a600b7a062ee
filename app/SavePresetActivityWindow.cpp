/*
 * Writes one preset on the worker thread; the settings and thumbnail are only referred to, so both
 * must outlive the job.
 */
#include "SavePresetActivityWindow.h"

#include "ProjectFileLayout.h"

namespace
{
    constexpr int saveStopTimeoutMs = 10000;
}

SavePresetActivityWindow::SavePresetActivityWindow(const juce::File& file, const SxPropertySet& stored, bool compressed,
                                                   const SxImageRgbaBytes* picture, juce::Component* parent)
    : ThreadedActivityWindow("Saving Preset...", saveStopTimeoutMs, parent), target(file), settings(stored),
      compress(compressed), thumbnail(picture)
{
}

void SavePresetActivityWindow::run()
{
    // Set only after writeFile returns, so the failure text is finished by then.
    written = ProjectFileLayout::writeFile(target, settings, compress, thumbnail, &failure);
}
