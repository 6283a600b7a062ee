#include "HandOverTestHost.h"

namespace
{
    constexpr int pollIntervalMs = 5;

    void putSample(uint8_t* pixel, int index, int bytesPerSample, int value)
    {
        if (bytesPerSample == 1)
        {
            pixel[index] = (uint8_t) value;
            return;
        }
        const uint16_t sample = byteToHostSample((uint8_t) value);
        pixel[2 * index] = (uint8_t) sample;
        pixel[2 * index + 1] = (uint8_t) (sample >> 8);
    }
}

HandOverTestHost::HandOverTestHost(const juce::File& profileFolder) : folder(profileFolder)
{
}

juce::Result HandOverTestHost::start(HostExchangeRequest request, const juce::String& replayedActionText)
{
    if (replayedActionText.isNotEmpty())
    {
        request.actionData = juce::MemoryBlock(replayedActionText.toRawUTF8(), replayedActionText.getNumBytesAsUTF8() + 1);
        if (auto written = writeHostExchangeActionData(getActionDataFile(), replayedActionText); written.failed())
            return written;
    }
    if (auto written = writeHostExchangeRequest(getImageFile(), request); written.failed())
        return written;
    return writeHostExchangeMarker(getFlagFile());
}

SxPlatform::ProcessExit HandOverTestHost::runApplication(const SxPlatform::ProcessLaunch& launch, int timeoutMs)
{
    doneSeen = resultCompleteAtDone = false;
    SxPlatform::SxChildProcess application;
    if (! application.start(launch))
        return {};

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    auto exit = application.waitForExit(0);
    while (exit.kind == SxPlatform::ProcessExit::Kind::stillRunning && juce::Time::getMillisecondCounter() < deadline)
    {
        checkDoneFile();
        exit = application.waitForExit(pollIntervalMs);
    }
    if (exit.kind == SxPlatform::ProcessExit::Kind::stillRunning)
    {
        application.kill();
        application.waitForExit(-1);
        return exit;
    }
    checkDoneFile();
    return exit;
}

void HandOverTestHost::checkDoneFile()
{
    if (doneSeen || ! getDoneFile().existsAsFile())
        return;
    doneSeen = true;
    resultCompleteAtDone = (bool) readHostExchangeResult(getImageFile());
}

HostExchangeRead<HostExchangeResult> HandOverTestHost::readResult() const
{
    if (! canOpenForUpdate(getDoneFile()))
        return { std::nullopt, "cancelled" };
    return readHostExchangeResult(getImageFile());
}

void HandOverTestHost::finish()
{
    for (const auto& file : { getImageFile(), getFlagFile(), getDoneFile() })
        file.deleteFile();
}

HostExchangeRequest makeGradientRequest(const juce::String& appKey, int mode, int planes, int width, int height,
                                        int rowPadding)
{
    HostExchangeRequest request;
    request.appKey = appKey;
    auto& info = request.imageInfo;
    info.inHiPlane = planes - 1;
    info.inRectRight = width;
    info.inRectBottom = height;
    info.imageMode = mode;
    info.inRowBytes = width * planes * info.bytesPerSample() + rowPadding;
    request.pixelData.setSize((size_t) info.pixelDataLength(), true);

    const bool grey = mode == HostExchangeMode::grey8 || mode == HostExchangeMode::grey16;
    auto* rows = static_cast<uint8_t*>(request.pixelData.getData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = rows + (size_t) y * (size_t) info.inRowBytes + (size_t) x * (size_t) info.bytesPerPixel();
            const int values[5] { x * 255 / juce::jmax(1, width - 1), y * 255 / juce::jmax(1, height - 1), 96, 255, 255 };
            for (int plane = 0; plane < planes; ++plane)
                putSample(pixel, plane, info.bytesPerSample(), grey && plane == 0 ? values[0] : values[grey ? 3 : plane]);
        }
    return request;
}
