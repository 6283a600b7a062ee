/*
 * Forwards calls between the surrounding graph and a chain of owned filters. Frames, textures,
 * sizes and rotations enter through the initial filters, while targets and read-backs go to the
 * terminal filter. Both are raw pointers to filters the group owns, so they are dropped whenever
 * those are deleted.
 */
#include "GPUImageFilterGroup.h"

void GPUImageFilterGroup::newFrameReady()
{
    forEachInitialFilter([this](GPUImageOutput& f) {
        // The skipped filter still receives textures and sizes; only this signal is held back.
        if (&f != inputFilterToIgnoreForUpdates)
            f.newFrameReady();
    });
}

void GPUImageFilterGroup::newFrameUnavailable()
{
    forEachInitialFilter([](GPUImageOutput& f) { f.newFrameUnavailable(); });
}

void GPUImageFilterGroup::setInputTexture(GLuint texture, int textureIndex)
{
    forEachInitialFilter([&](GPUImageOutput& f) { f.setInputTexture(texture, textureIndex); });
}

int GPUImageFilterGroup::nextAvailableTextureIndex()
{
    // The first initial filter answers for all, and the index is then passed to each of them.
    return initialFilters.empty() ? 0 : initialFilters.front()->nextAvailableTextureIndex();
}

void GPUImageFilterGroup::setInputSize(GPUSize size, int textureIndex)
{
    forEachInitialFilter([&](GPUImageOutput& f) { f.setInputSize(size, textureIndex); });
}

void GPUImageFilterGroup::setInputRotation(int rotationMode, int textureIndex)
{
    forEachInitialFilter([&](GPUImageOutput& f) { f.setInputRotation(rotationMode, textureIndex); });
}

void GPUImageFilterGroup::endProcessing()
{
    forEachInitialFilter([](GPUImageOutput& f) { f.endProcessing(); });
}

void GPUImageFilterGroup::cleanup()
{
    deleteAllFilters();
    inputFilterToIgnoreForUpdates = nullptr;
    // The qualified call empties the group's own list; the override would only forward to the
    // terminal filter, which is null by now.
    GPUImageOutput::removeAllTargets();
    deleteOutputTexture();
}

void GPUImageFilterGroup::addTarget(GPUImageInput* target, int textureIndex)
{
    // Without a terminal filter the target is dropped, not remembered, so targets are added after
    // the chain is built.
    if (terminalFilter != nullptr)
        terminalFilter->addTarget(target, textureIndex);
}

void GPUImageFilterGroup::addTarget(GPUImageInput* target)
{
    if (terminalFilter != nullptr)
        terminalFilter->addTarget(target);
}

void GPUImageFilterGroup::removeTarget(GPUImageInput* target)
{
    if (terminalFilter != nullptr)
        terminalFilter->removeTarget(target);
}

void GPUImageFilterGroup::removeAllTargets()
{
    if (terminalFilter != nullptr)
        terminalFilter->removeAllTargets();
}

void GPUImageFilterGroup::forceProcessingAtSize(GPUSize size)
{
    // Reaches the inner filters too, not just the initial ones.
    for (auto& filter : filters)
        filter->forceProcessingAtSize(size);
}

uint8_t* GPUImageFilterGroup::readPixels(int& rowStride)
{
    rowStride = 0;
    return terminalFilter != nullptr ? terminalFilter->readPixels(rowStride) : nullptr;
}

void GPUImageFilterGroup::freeReadPixels()
{
    if (terminalFilter != nullptr)
        terminalFilter->freeReadPixels();
}

bool GPUImageFilterGroup::readIntoImage(SxImageRgbaBytes& image)
{
    return terminalFilter != nullptr && terminalFilter->readIntoImage(image);
}

void GPUImageFilterGroup::deleteAllFilters()
{
    // All links are cut before any filter is cleaned up, so none still targets a filter being torn
    // down.
    for (auto& filter : filters)
    {
        filter->removeAllTargets();
        filter->deleteOutputTexture();
    }
    // Forwards to the terminal filter, so it has to run before the list is cleared.
    removeAllTargets();
    deleteOutputTexture();
    for (auto& filter : filters)
        filter->cleanup();
    filters.clear();
    initialFilters.clear();
    // The filter it pointed to is gone; a dangling terminal filter would be used by addTarget.
    terminalFilter = nullptr;
}

void GPUImageFilterGroup::setTargetToIgnoreForUpdates(GPUImageInput* target)
{
    if (terminalFilter != nullptr)
        terminalFilter->setTargetToIgnoreForUpdates(target);
}

void GPUImageFilterGroup::addFilter(std::unique_ptr<GPUImageOutput> filter)
{
    // Only ownership is recorded; the subclass links the filter and names the initial and terminal
    // ones. Raw pointers to it stay valid as the vector grows, since only the unique_ptr moves.
    filters.push_back(std::move(filter));
}
