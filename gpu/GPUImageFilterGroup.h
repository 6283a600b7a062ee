#pragma once
#include "GPUImageOutput.h"
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>

// A small chain of filters that the rest of the graph sees as one filter: its input goes to
// the initial filters and its output, targets and read-backs are those of the terminal filter.
// The group owns its filters; cleanup (with the GL context current) frees them.
//
// Until a subclass sets the terminal filter, the calls that need it do nothing (read-backs
// give nothing and leave images unchanged).
class GPUImageFilterGroup : public GPUImageOutput
{
public:
    // An initial filter that newFrameReady skips; null by default.
    GPUImageInput* inputFilterToIgnoreForUpdates = nullptr;
    // Prefix of the program keys of the filters a subclass builds; empty by default.
    juce::String programName;

    GPUImageFilterGroup() = default;
    ~GPUImageFilterGroup() override = default;

    void newFrameReady() override;
    void newFrameUnavailable() override;
    void setInputTexture(GLuint texture, int textureIndex) override;
    int nextAvailableTextureIndex() override;
    void setInputSize(GPUSize size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    GPUSize maximumOutputSize() override { return {}; }
    void endProcessing() override;
    void cleanup() override;
    void addTarget(GPUImageInput* target, int textureIndex) override;
    void addTarget(GPUImageInput* target) override;
    void removeTarget(GPUImageInput* target) override;
    void removeAllTargets() override;
    void forceProcessingAtSize(GPUSize size) override;
    void forceProcessingAtSizeRespectingAspect(GPUSize) override {}
    uint8_t* readPixels(int& rowStride) override;
    void freeReadPixels() override;
    bool readIntoImage(SxImageRgbaBytes& image) override;

    // Cleans up and deletes every filter and empties both lists; the terminal filter is
    // forgotten too, so a subclass that rebuilds sets it again.
    virtual void deleteAllFilters();
    void setTargetToIgnoreForUpdates(GPUImageInput* target) override;

    // The group takes ownership.
    void addFilter(std::unique_ptr<GPUImageOutput> filter);
    GPUImageOutput* filterAtIndex(int index) const { return filters.at((size_t) index).get(); }
    int filterCount() const noexcept { return (int) filters.size(); }
    const std::vector<GPUImageOutput*>& getInitialFilters() const noexcept { return initialFilters; }
    GPUImageOutput* getTerminalFilter() const noexcept { return terminalFilter; }

protected:
    std::vector<std::unique_ptr<GPUImageOutput>> filters;
    std::vector<GPUImageOutput*> initialFilters;
    GPUImageOutput* terminalFilter = nullptr;

private:
    template <typename Call>
    void forEachInitialFilter(Call&& call)
    {
        for (auto* filter : initialFilters)
            call(*filter);
    }
};
