// The host hand-over, application side: reading a host's request, replaying a recorded action
// and handing the finished image back.
#include "GenericAppComponent.h"

#include "GenericAppDocument.h"
#include "HostDetection.h"
#include "HostImageExchange.h"
#include "Layer.h"
#include "LayerManager.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxUtilities.h"

#include <iostream>

namespace
{
    const juce::String effectNameKey { "EffectName" };

    // The first style of the category whose display name is the name; -1 when none is.
    int findEffectNamed(const EffectCategory& category, const juce::String& name)
    {
        for (size_t i = 0; i < category.effects.size(); ++i)
            if (category.effects[i]->getDisplayName() == name)
                return (int) i;
        return -1;
    }

    void resizeMask(SxImageAlphaByte& mask, int width, int height)
    {
        if (mask.width != width || mask.height != height)
            mask.resize(width, height, ResampleQuality::bilinear);
    }

    void replaceImage(SxImageRgbaBytes*& image, SxHeldImage<SxImageRgbaBytes> replacement)
    {
        if (replacement == nullptr)
            return;
        releaseAndClear(image);
        image = replacement.release();
    }
}

void GenericAppComponent::endHandOver(const juce::String& message)
{
    juce::Logger::writeToLog("Host hand-over: " + message);
    std::cerr << "Host hand-over: " << message << std::endl;
    endWithExitCode(handOverMissingExitCode);
}

void GenericAppComponent::reloadHostImage()
{
    if (! isHost(1) || ! HostCode::usesHandOverFiles(hostCode))
        return;
    if (! canOpenForUpdate(imagePath))
        return endHandOver("\"" + imagePath.getFullPathName() + "\" cannot be opened");
    if (! readHostExchangeFile(imagePath, false))
        return;
    if (actionDataLength == 0 && getDocument() != nullptr)
        getDocument()->fitToWindow(false);
}

bool GenericAppComponent::readHostExchangeFile(const juce::File& path, bool headerOnly)
{
    if (! isHost(1))
        return false;

    if (headerOnly)
    {
        const auto header = readHostExchangeHeader(path);
        if (! header)
        {
            endHandOver(header.error);
            return false;
        }
        appKey = header->appKey;
        actionDataLength = header->actionDataLength;
        return true;
    }

    // Everything that can refuse the request is checked before anything changes.
    auto request = readHostRequest(path, actionDataPath);
    if (! request.isOk())
    {
        endHandOver(request.error);
        return false;
    }
    appKey = request.appKey;
    actionDataLength = request.actionDataLength;
    hostExchange = std::move(request.exchange);

    finishPreviewRender();
    releaseAndClear(sourceImage);
    sourceImage = request.image.release();
    hostProfileToSrgb(sourceImage);
    openedImageFile = juce::File();

    if (! usesStrictHostExchange())
        path.deleteFile();
    applyActionData();
    return true;
}

void GenericAppComponent::applyActionData()
{
    if (sourceImage == nullptr || hostExchange == nullptr)
        return;
    const bool replaying = actionDataLength != 0 && hostExchange->actionSettings != nullptr;
    // A recorded action renders once, at full size: no preview from here to the hand-back.
    if (auto* renderer = getPreviewRenderer())
        renderer->renderBlocked = replaying;
    prepareWorkImage(false);
    enableAfterLoad();
    if (! replaying)
        return;

    // A recorded action: its style with its settings, rendered at full size and handed back
    // without waiting for the user.
    const SxPropertySet& recorded = *hostExchange->actionSettings;
    categorySelectedByName(appKey, 0, true);
    if (const EffectCategory* category = getCurrentCategory())
    {
        const int index = findEffectNamed(*category, recorded.getValue(effectNameKey, {}));
        if (index >= 0)
            selectEffect(index, false);
    }
    if (Layer* effectLayer = getLayerManager()->getEffectLayer())
        effectLayer->loadProperties(recorded, nullptr);
    saveImage();
    // A hand-back that failed leaves the program running: previews work again.
    if (auto* renderer = getPreviewRenderer())
        renderer->renderBlocked = false;
}

void GenericAppComponent::hostProfileToSrgb(SxImageRgbaBytes*& target)
{
    if (isHost(1) && target != nullptr && hostExchange != nullptr && ! hostExchange->iccProfile.isEmpty())
        replaceImage(target, convertWithHostProfile(*target, hostExchange->iccProfile, HostProfileDirection::toSrgb));
}

void GenericAppComponent::srgbToHostProfile(SxImageRgbaBytes*& target)
{
    if (isHost(1) && target != nullptr && hostExchange != nullptr && ! hostExchange->iccProfile.isEmpty())
        replaceImage(target, convertWithHostProfile(*target, hostExchange->iccProfile, HostProfileDirection::fromSrgb));
}

bool GenericAppComponent::maskWithHostSelection(SxImageRgbaBytes& result, const SxImageRgbaBytes& hostImage,
                                                const SxImageAlphaByte& mask)
{
    if (! isHost(1))
        return false;
    ::maskWithHostSelection(result, hostImage, mask);
    return true;
}

void GenericAppComponent::prepareHostResult(SxImageRgbaBytes*& result)
{
    if (! isHost(1) || result == nullptr || hostExchange == nullptr || sourceImage == nullptr)
        return;
    const auto& info = hostExchange->imageInfo;

    // The host takes back exactly its rectangle.
    if (result->width != sourceImage->width || result->height != sourceImage->height)
    {
        SxHeldImage<SxImageRgbaBytes> fitted(new SxImageRgbaBytes(sourceImage->width, sourceImage->height));
        fitted->drawImage(*result, SxRectF::ofImage(result->width, result->height),
                          SxRectF::ofImage(fitted->width, fitted->height), ResampleQuality::bilinear);
        replaceImage(result, std::move(fitted));
    }

    SxHeldImage<SxImageAlphaByte> mask(hostExchange->hostSelectionMask->clone());
    resizeMask(*mask, sourceImage->width, sourceImage->height);
    maskWithHostSelection(*result, *sourceImage, *mask);
    srgbToHostProfile(result);

    SxHeldImage<SxImageRgbaBytes> fitted;
    if (result->width != info.width() || result->height != info.height())
    {
        // A profile conversion keeps the size; only a source of another size gets here.
        fitted.reset(new SxImageRgbaBytes(info.width(), info.height()));
        fitted->drawImage(*result, SxRectF::ofImage(result->width, result->height),
                          SxRectF::ofImage(info.width(), info.height()), ResampleQuality::bilinear);
    }
    resizeMask(*mask, info.width(), info.height());
    hostExchange->resultPixels = encodeHostPixels(fitted != nullptr ? *fitted : *result, *mask, info);
}

bool GenericAppComponent::handBackToHost()
{
    if (hiResResult == nullptr || hostExchange == nullptr)
    {
        reportFailure("Cannot Return Image", "There is no image to return to the host.");
        return false;
    }

    SxImageRgbaBytes* result = hiResResult->clone();
    prepareHostResult(result);
    releaseAndClear(result);
    releaseAndClear(hiResResult);
    if (skipsHandBackWrite())
        return true;

    HostExchangeResult handBack;
    handBack.name = getAppName();
    if (Layer* effectLayer = getLayerManager()->getEffectLayer())
    {
        SxPropertySet layerSettings;
        effectLayer->saveProperties(layerSettings, nullptr);
        layerSettings.setStringValue(effectNameKey, effectLayer->getDisplayName());
        handBack.actionText = createHostActionText(layerSettings);
    }
    handBack.pixelData = std::move(hostExchange->resultPixels);

    const auto written = handBackHostExchangeResult(imagePath, donePath, handBack);
    if (written.failed())
    {
        reportFailure("Cannot Return Image", written.getErrorMessage());
        return false;
    }
    juce::JUCEApplicationBase::quit();
    return true;
}

const SxImageAlphaByte* GenericAppComponent::getHostSelectionMask() const
{
    if (! isHost(1) || hostExchange == nullptr)
        return nullptr;
    return hostExchange->hostSelectionMask.get();
}
