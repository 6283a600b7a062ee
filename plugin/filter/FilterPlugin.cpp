/*
 * Hands the host's whole image to a separate application through files and copies the answer into
 * the host's output buffer. Start asks the host for the pixels, claims the flag file, writes the
 * request and blocks in the wait window. Continue reads the result once doneFile can be opened,
 * and Finish deletes the files, ends the application and records the action text. Before calling a
 * handler, main refreshes record, result and globals, which the handlers rely on. PluginGlobals
 * carries the replayed text and resultRead between calls in the host's handle, while the claim and
 * the returned action text live in the FilterPlugin object.
 */
#include "FilterPlugin.h"
#include "VisibleWaitWindow.h"

#include "foundation/SxImageCodec.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace
{
    // Reading and writing use the same key, so text stored by recordActionText is found again by
    // readRecordedAction.
    constexpr DescriptorKeyID actionTextKey = piFourCharCode("aeSA");
    constexpr int maxImageSide = HostExchangeLimits::maxImageSide;

    int16_t scaled(int16_t edge, double scale)
    {
        // The cast drops the fraction: an edge of 5 at scale 0.5 becomes 2.
        return (int16_t) (edge * scale);
    }

    Rect scaled(const Rect& r, double scale)
    {
        return { scaled(r.top, scale), scaled(r.left, scale), scaled(r.bottom, scale), scaled(r.right, scale) };
    }

    // Bottom and right lie just outside the rectangle, so top 10 and bottom 60 give 50 rows.
    int rectHeight(const Rect& r) { return r.bottom - r.top; }
    int rectWidth(const Rect& r) { return r.right - r.left; }

    // The document's size, from the 32-bit fields when the host gives them.
    VPoint documentSize(const FilterRecord& record)
    {
        if (record.bigDocumentData != nullptr)
            return record.bigDocumentData->imageSize32;
        return { record.imageSize.v, record.imageSize.h };
    }

    void copyToPascalString(const juce::String& text, Str255& target)
    {
        // A Str255 is a length byte followed by at most 255 bytes, without a terminator. A message
        // of 300 bytes is cut to 255, which is also the largest value the length byte can hold.
        const size_t length = std::min<size_t>(text.getNumBytesAsUTF8(), 255);
        target[0] = (unsigned char) length;
        std::memcpy(target + 1, text.toRawUTF8(), length);
    }

    // Set (to any value) by hosts and tests that need the wait without a window on the screen.
    constexpr const char* headlessWaitVariable = "CORVELLA_HEADLESS_WAIT";

    std::unique_ptr<ModalWaitWindow> makeWaitWindow(LaunchDialog& dialog, const juce::String& caption)
    {
        if (std::getenv(headlessWaitVariable) == nullptr && VisibleWaitWindow::canBeShown())
            return std::make_unique<VisibleWaitWindow>(dialog, caption);
        return std::make_unique<HeadlessWaitWindow>(dialog, caption);
    }

    int bytesPerSample(int16_t mode)
    {
        // The two 16-bit modes take two bytes per sample; every other mode is counted as one.
        return mode == plugInModeGray16 || mode == plugInModeRGB48 ? 2 : 1;
    }
}

// The dialog is built from the services member, so services must stay declared before dialog in
// the class.
FilterPlugin::FilterPlugin(const Deliverable& deliverableToRun, FilterPluginServices servicesToUse)
    : deliverable(deliverableToRun), services(servicesToUse), dialog(services.process, services.clock)
{
}

FilterPlugin::~FilterPlugin()
{
    // Covers a run whose Finish never came; after a normal Finish the pointer is already null.
    freeKeptActionText();
}

void FilterPlugin::main(int16_t selector, void* parameters, intptr_t* data, int16_t* resultSlot)
{
    // Without a result slot there is nowhere to report an error, so the call ends silently.
    if (parameters == nullptr || resultSlot == nullptr)
        return;
    if (selector == filterSelectorAbout)
    {
        // About passes an AboutRecord instead of a FilterRecord, so this branch has to return
        // before the cast below and before any globals are obtained.
        basicSuite = static_cast<AboutRecord*>(parameters)->sSPBasic;
        return;
    }

    // Set before obtainGlobals, because setResult writes through this pointer even when that call
    // fails.
    result = resultSlot;
    record = static_cast<FilterRecord*>(parameters);
    basicSuite = record->sSPBasic;
    if (! obtainGlobals(data))
    {
        setResult(memFullErr);
        return;
    }
    paths = PluginPaths::build();

    try
    {
        switch (selector)
        {
            case filterSelectorStart: handleFilterStart(); break;
            case filterSelectorContinue: handleFilterContinue(); break;
            case filterSelectorFinish: handleFilterFinish(); break;
            default: break;   // Parameters, Prepare (no buffer space asked for) and others
        }
    }
    // No exception may cross into the host.
    catch (const std::bad_alloc&)
    {
        // bad_alloc derives from std::exception, so it needs the earlier handler to keep its own
        // code. This path also avoids building a message string while memory is short.
        clearFilterRects(memFullErr);
    }
    catch (const std::exception& failure)
    {
        failWithMessage("The filter stopped: " + juce::String(failure.what()));
    }
}

// The first call finds a null handle in data, allocates one and constructs PluginGlobals in it.
// Later calls lock the same handle and reuse the object, which is how its values survive between
// selectors.
bool FilterPlugin::obtainGlobals(intptr_t* data)
{
    const HandleProcs* procs = record->handleProcs;
    if (data == nullptr || procs == nullptr || procs->newProc == nullptr || procs->lockProc == nullptr)
        return false;

    auto handle = reinterpret_cast<Handle>(*data);
    const bool first = handle == nullptr;
    if (first && (handle = procs->newProc((int32_t) sizeof(PluginGlobals))) == nullptr)
        return false;
    void* block = procs->lockProc(handle, false);
    if (block == nullptr)
    {
        // Only a handle allocated by this very call is disposed of; one from an earlier call is
        // still referenced through data.
        if (first && procs->disposeProc != nullptr)
            procs->disposeProc(handle);
        return false;
    }

    globals = first ? new (block) PluginGlobals() : static_cast<PluginGlobals*>(block);
    *data = reinterpret_cast<intptr_t>(handle);
    // The host's pointers are renewed on every call, since those from the previous call may no
    // longer hold.
    globals->result = result;
    globals->filterRecord = record;
    // Success is the default, so a handler that returns without setting a code reports noErr.
    setResult(noErr);
    return true;
}

bool FilterPlugin::hasRequiredProcedures() const
{
    return record->abortProc != nullptr && record->progressProc != nullptr && record->advanceState != nullptr
        && record->displayPixels != nullptr;
}

// Asks for all planes of the rectangle in one piece, for input and output alike, and returns the
// host's answer. The pixel pointers and row sizes in the record are to be read only after
// advanceState has succeeded.
OSErr FilterPlugin::requestWholeImage(const Rect& rectangle, double scale)
{
    record->inRect = record->outRect = scaled(rectangle, scale);
    if (record->haveMask)
        record->maskRect = scaled(record->filterRect, scale);
    record->inLoPlane = record->outLoPlane = 0;
    // Plane numbers are inclusive and start at zero: planes = 3 asks for 0 to 2. The retry in
    // handleFilterStart relies on this being derived from record->planes.
    record->inHiPlane = record->outHiPlane = (int16_t) (record->planes - 1);
    record->inputRate = piFixedOne;
    record->inputPadding = record->outputPadding = -1;
    if (record->haveMask)
    {
        record->maskRate = piFixedOne;
        record->maskPadding = -1;
    }
    return record->advanceState();
}

// Empty rectangles tell the host that no area is left to process, so it stops asking for more. The
// code is set as well, because the same step ends both failed runs and the successful one.
void FilterPlugin::clearFilterRects(OSErr code)
{
    record->inRect = record->outRect = record->maskRect = Rect { 0, 0, 0, 0 };
    setResult(code);
}

// errReportString refers the host to the text in errorString, so the text is copied before the
// code is set.
void FilterPlugin::failWithMessage(const juce::String& message)
{
    if (record->errorString != nullptr)
        copyToPascalString(message, *record->errorString);
    clearFilterRects(errReportString);
}

void FilterPlugin::handleFilterStart()
{
    // The globals outlive a run. Without this reset, resultRead from the previous run would make
    // Continue skip the new result.
    globals->replayedActionLength = 0;
    globals->resultRead = false;

    if (! hasRequiredProcedures())
        return clearFilterRects(userCanceledErr);

    // The hand-over format carries 16-bit edges; a larger image cannot be described.
    const VPoint size = documentSize(*record);
    // Both sides are checked as 32-bit values before they are narrowed to int16_t for the
    // rectangle below.
    if (size.v > maxImageSide || size.h > maxImageSide || size.v <= 0 || size.h <= 0)
        return failWithMessage("This image is " + juce::String(size.h) + " x " + juce::String(size.v)
                               + " pixels; Corvella takes images of 1 to " + juce::String(maxImageSide)
                               + " pixels on each side.");
    // The product is taken in 64 bits so that the multiplication itself cannot overflow before the
    // comparison.
    if ((int64_t) size.h * size.v > SxImageCodec::maxStoredPixels)
        return failWithMessage("This image is " + juce::String(size.h) + " x " + juce::String(size.v)
                               + " pixels; Corvella takes images of at most "
                               + juce::String(SxImageCodec::maxStoredPixels / 1000000) + " megapixels.");

    const Rect whole { 0, 0, (int16_t) size.v, (int16_t) size.h };
    record->inRect = record->outRect = whole;
    record->inData = record->outData = nullptr;
    // When the host refuses the full set of planes, one more attempt asks for three. With planes =
    // 4 the first request covers planes 0 to 3 and the second 0 to 2. A second refusal returns the
    // host's own code; no file has been touched yet, so nothing needs cleaning up.
    if (OSErr asked = requestWholeImage(whole, 1.0); asked != noErr)
    {
        record->planes = 3;
        if ((asked = requestWholeImage(whole, 1.0)) != noErr)
            return setResult(asked);
    }

    // The claim comes before the first write or delete on the shared file names, so a refused run
    // leaves the other run's files alone.
    switch (runLock.claim(paths.flagFile))
    {
        case HandOverRunLock::Claim::claimed: break;
        case HandOverRunLock::Claim::busy:
            return failWithMessage("Another image is being handed to Corvella. Finish that one first.");
        case HandOverRunLock::Claim::cannotCreate: return clearFilterRects(openErr);
    }
    // A result left from an earlier run must never be taken for this one's.
    paths.doneFile.deleteFile();

    const bool replayed = readRecordedAction();
    // On failure writeRequest has already abandoned the run and set the result.
    if (! writeRequest(replayed))
        return;

    // After noErr the claim and the files are kept for Continue and Finish. It does not yet mean
    // that a result exists; Continue decides that by opening doneFile.
    const auto outcome = runLaunchDialog();
    if (outcome.result == noErr)
        return;
    // The host calls no Finish after a failed Start: this run's files go now.
    abandonRun();
    if (outcome.result == errReportString)
        failWithMessage(outcome.message);
    else
        clearFilterRects(outcome.result);
}

// The application is ended before its files are deleted, so it cannot write them again afterwards.
// The claim is released last, which keeps another run off the names until they are gone. No result
// code is set here; callers do that.
void FilterPlugin::abandonRun()
{
    freeReplayedActionText();
    dialog.endApplicationIfRunning();
    paths.imageFile.deleteFile();
    paths.doneFile.deleteFile();
    runLock.release();
}

bool FilterPlugin::writeRequest(bool replayed)
{
    // Replayed text goes out twice, in its own file here and inside the request through
    // makeRequest. A replay without text writes neither.
    if (replayed && globals->replayedActionLength > 0)
        writeHostExchangeActionData(paths.actionDataFile,
                                    juce::String::fromUTF8(globals->replayedActionText, globals->replayedActionLength));

    HostExchangeFile file;
    if (! file.create(paths.imageFile))
    {
        abandonRun();
        clearFilterRects(openErr);
        return false;
    }
    writeHostExchangeRequestFields(file, makeRequest(replayed));
    // The flag goes last: the application takes the request only once it is complete.
    if (! file.close() || ! runLock.writeMarker())
    {
        abandonRun();
        clearFilterRects(writErr);
        return false;
    }
    return true;
}

// Describes the buffers as the host left them after advanceState, so it has to run while inData
// and maskData are still valid. The bytes are copied into the request.
HostExchangeRequest FilterPlugin::makeRequest(bool replayed) const
{
    HostExchangeRequest request;
    request.appKey = juce::String::fromUTF8(deliverable.appKey);
    // The terminator is sent along: a text of 5 bytes adds 6 bytes to actionData.
    if (replayed && globals->replayedActionLength > 0)
        request.actionData.append(globals->replayedActionText, (size_t) globals->replayedActionLength + 1);

    auto& info = request.imageInfo;
    info.inHiPlane = record->inHiPlane;
    info.inLoPlane = record->inLoPlane;
    info.inRectLeft = record->inRect.left;
    info.inRectTop = record->inRect.top;
    info.inRectRight = record->inRect.right;
    info.inRectBottom = record->inRect.bottom;
    info.imageMode = record->imageMode;
    info.inRowBytes = record->inRowBytes;
    info.haveMask = record->haveMask ? 1 : 0;
    info.maskRectLeft = record->maskRect.left;
    info.maskRectTop = record->maskRect.top;
    info.maskRectRight = record->maskRect.right;
    info.maskRectBottom = record->maskRect.bottom;
    info.maskRowBytes = record->maskRowBytes;

    if (record->iCCprofileSize > 0 && record->iCCprofileData != nullptr)
        request.iccProfile.append(record->iCCprofileData, (size_t) record->iCCprofileSize);
    // A geometry the host got wrong sends no bytes (its lengths would read past the host's
    // buffers); the application refuses such a request with the reason.
    if (info.checkGeometry().isNotEmpty())
        return request;
    // The length comes from the geometry filled in above, so these fields must be set before any
    // pixel or mask bytes are appended.
    if (record->inData != nullptr && info.pixelDataLength() > 0)
        request.pixelData.append(record->inData, (size_t) info.pixelDataLength());
    if (record->haveMask && record->maskData != nullptr && info.maskDataLength() > 0)
        request.maskData.append(record->maskData, (size_t) info.maskDataLength());
    return request;
}

// Blocks until the wait window ends. The lock guards only the openWindow pointer and is not held
// during runModal; otherwise windowProc could not deliver a Cancel while the window is open.
LaunchOutcome FilterPlugin::runLaunchDialog()
{
    dialog.prepare(paths.application);
    const auto window = makeWaitWindow(dialog, deliverable.dialogCaption);
    {
        const std::lock_guard<std::mutex> guard(windowLock);
        openWindow = window.get();
    }
    window->runModal();
    {
        const std::lock_guard<std::mutex> guard(windowLock);
        // Cleared under the lock before the window is destroyed at the end of this function, so
        // windowProc cannot post to a window that is gone.
        openWindow = nullptr;
    }
    return dialog.getOutcome();
}

// Returns 1 when the message was queued and 0 when no window is open or another one is meant. A
// null window stands for whichever is open. The lock is held across post to keep the window alive
// meanwhile.
intptr_t FilterPlugin::windowProc(void* window, uint32_t message, uintptr_t param1, intptr_t param2)
{
    const std::lock_guard<std::mutex> guard(windowLock);
    if (openWindow == nullptr || (window != nullptr && window != openWindow))
        return 0;
    openWindow->post(message, param1, param2);
    return 1;
}

void FilterPlugin::handleFilterContinue()
{
    // A repeated Continue leaves the output as it is and reports the default noErr.
    if (globals->resultRead)
        return;
    // No doneFile that can be opened means the application handed nothing back, which is reported
    // as a cancel and not as an error.
    if (! canOpenForUpdate(paths.doneFile))
    {
        globals->resultRead = false;
        return clearFilterRects(userCanceledErr);
    }
    // Set before reading, so a result that fails to load is not tried a second time.
    globals->resultRead = true;
    const int height = rectHeight(record->inRect), width = rectWidth(record->inRect);

    const auto handedBack = readHostExchangeResult(paths.imageFile);
    if (! handedBack)
        return failWithMessage("The image from Corvella could not be read: " + handedBack.error + ".");
    // The action text is secured before any pixel is copied, so running out of memory here leaves
    // the output untouched.
    if (handedBack->actionText.isNotEmpty() && ! keepActionText(handedBack->actionText))
        return clearFilterRects(memFullErr);
    if (! copyResultToOutput(*handedBack))
        return failWithMessage("The image from Corvella does not match this image's size; nothing was changed.");

    // outRect has to name the filled area while advanceState passes the buffer back; only then are
    // the rectangles emptied to finish the filter.
    record->outRect = Rect { 0, 0, (int16_t) height, (int16_t) width };
    record->inData = record->outData = nullptr;
    record->advanceState();
    clearFilterRects(noErr);
}

// All checks come before the first byte is copied, so false means the output is unchanged. For 100
// x 50 pixels, planes 0 to 2 and 16-bit samples, pixelBytes is 100 * 3 * 2 = 600. With inRowBytes
// 608 the result must hold exactly 608 * 50 = 30400 bytes.
bool FilterPlugin::copyResultToOutput(const HostExchangeResult& handedBack)
{
    // The result comes in the request's layout; the host's output buffer may be laid out
    // differently and is never written past its own rows.
    const int rows = rectHeight(record->outRect);
    const int64_t pixelBytes = (int64_t) rectWidth(record->outRect) * (record->outHiPlane - record->outLoPlane + 1)
                             * bytesPerSample(record->imageMode);
    const int64_t expected = (int64_t) record->inRowBytes * rows;
    if (record->outData == nullptr || rows <= 0 || (int64_t) handedBack.pixelData.getSize() != expected
        || record->outRowBytes < pixelBytes || record->inRowBytes < pixelBytes)
        return false;

    // The shorter row limits the copy, and both are at least pixelBytes, so no pixel is lost. With
    // 608 bytes in and 640 out, 608 are copied per row while the target advances by 640.
    const size_t rowBytes = (size_t) std::min(record->inRowBytes, record->outRowBytes);
    const auto* source = static_cast<const char*>(handedBack.pixelData.getData());
    auto* target = static_cast<char*>(record->outData);
    for (int y = 0; y < rows; ++y)
        std::memcpy(target + (size_t) y * (size_t) record->outRowBytes, source + (size_t) y * (size_t) record->inRowBytes,
                    rowBytes);
    return true;
}

// Replaces any text kept earlier. The stored length includes the terminator, so "abc" gives 4;
// writeDescriptorText takes that one off again.
bool FilterPlugin::keepActionText(const juce::String& text)
{
    freeKeptActionText();
    const size_t length = text.getNumBytesAsUTF8() + 1;
    keptActionText = static_cast<char*>(services.allocate(length));
    if (keptActionText == nullptr)
        return false;
    std::memcpy(keptActionText, text.toRawUTF8(), length);
    keptActionLength = (int32_t) length;
    return true;
}

void FilterPlugin::freeKeptActionText()
{
    // Memory from services.allocate is released with std::free, so a substitute allocator has to
    // return blocks that free accepts. Null is ignored, which allows repeated calls.
    std::free(keptActionText);
    keptActionText = nullptr;
    keptActionLength = 0;
}

void FilterPlugin::handleFilterFinish()
{
    // Another run's files are not ours to delete.
    if (runLock.isHeld() || ! HandOverRunLock::isHeldElsewhere(paths.flagFile))
    {
        paths.imageFile.deleteFile();
        runLock.release();
        // release deletes the flag only when this object holds the claim; this line also removes
        // one left by a run that died.
        paths.flagFile.deleteFile();
        paths.doneFile.deleteFile();
    }
    dialog.endApplicationIfRunning();
    // Must come before freeKeptActionText, since it reads the kept text.
    recordActionText();
    freeKeptActionText();
    freeReplayedActionText();
    globals->result = nullptr;
}

void FilterPlugin::freeReplayedActionText()
{
    // Only Start reads it, and the host may drop the globals without a last call: it goes with
    // the run, so nothing of the plug-in's heap is left in the host's handle.
    std::free(globals->replayedActionText);
    globals->replayedActionText = nullptr;
    globals->replayedActionLength = 0;
}

// Covers each descriptor procedure that the reading and writing code calls, so those functions
// call them without further null checks.
bool FilterPlugin::hasDescriptorSuites() const
{
    const PIDescriptorParameters* parameters = record->descriptorParameters;
    if (parameters == nullptr || parameters->readDescriptorProcs == nullptr || parameters->writeDescriptorProcs == nullptr)
        return false;
    const auto& read = *parameters->readDescriptorProcs;
    const auto& write = *parameters->writeDescriptorProcs;
    return read.openReadDescriptorProc != nullptr && read.closeReadDescriptorProc != nullptr && read.getKeyProc != nullptr
        && read.getTextProc != nullptr && write.openWriteDescriptorProc != nullptr
        && write.closeWriteDescriptorProc != nullptr && write.putTextProc != nullptr;
}

// Takes the recorded text out of the host's descriptor and tells whether this run is a replay. It
// can return true without having found any text, which is why callers also test
// replayedActionLength.
bool FilterPlugin::readRecordedAction()
{
    if (! hasDescriptorSuites())
        return false;
    PIDescriptorParameters& parameters = *record->descriptorParameters;
    const auto& read = *parameters.readDescriptorProcs;
    const HandleProcs& handles = *record->handleProcs;

    if (parameters.descriptor != nullptr)
    {
        PIReadDescriptor reader = read.openReadDescriptorProc(parameters.descriptor, nullptr);
        if (reader != nullptr)
        {
            DescriptorKeyID key = 0;
            DescriptorTypeID type = 0;
            int32_t flags = 0;
            // Other keys are skipped. If the text key occurs twice, the later text replaces the
            // earlier one.
            while (read.getKeyProc(reader, &key, &type, &flags))
            {
                if (key != actionTextKey)
                    continue;
                Handle text = nullptr;
                if (read.getTextProc(reader, &text) == noErr && text != nullptr)
                {
                    readDescriptorText(text);
                    if (handles.disposeProc != nullptr)
                        handles.disposeProc(text);
                }
            }
            read.closeReadDescriptorProc(reader);
        }
        if (handles.disposeProc != nullptr)
            handles.disposeProc(parameters.descriptor);
        // The descriptor has been disposed of, so the pointer is cleared to keep recordActionText
        // from disposing of it again.
        parameters.descriptor = nullptr;
    }
    return parameters.playInfo != plugInDialogDisplay;
}

void FilterPlugin::readDescriptorText(Handle text)
{
    const HandleProcs& handles = *record->handleProcs;
    // A missing getSizeProc and a failed lock both end as size -1, which leaves the globals
    // unchanged.
    const char* bytes = handles.getSizeProc != nullptr ? handles.lockProc(text, false) : nullptr;
    const int32_t size = bytes != nullptr ? handles.getSizeProc(text) : -1;
    if (size < 0)
        return;
    // The text ends at its size or at an earlier zero.
    const auto length = (int32_t) strnlen(bytes, (size_t) size);
    // With size 8 and a zero after the fourth byte, length is 4 and 5 bytes are allocated. The
    // previous text is freed only once the new copy exists, so a failed allocation keeps it.
    if (auto* copy = static_cast<char*>(services.allocate((size_t) length + 1)); copy != nullptr)
    {
        std::memcpy(copy, bytes, (size_t) length);
        copy[length] = 0;
        std::free(globals->replayedActionText);
        globals->replayedActionText = copy;
        globals->replayedActionLength = length;
    }
    if (handles.unlockProc != nullptr)
        handles.unlockProc(text);
}

// The descriptor holds the kept text without its terminator, in a handle of the host's.
void FilterPlugin::writeDescriptorText(PIWriteDescriptor writer)
{
    const HandleProcs& handles = *record->handleProcs;
    // "abc" is kept as 4 bytes and written as 3. recordActionText has already made sure that
    // keptActionText and newProc are not null.
    const int32_t length = keptActionLength - 1;
    Handle text = handles.newProc(length);
    if (text == nullptr)
        return;
    if (char* bytes = handles.lockProc(text, false); bytes != nullptr)
    {
        std::memcpy(bytes, keptActionText, (size_t) length);
        if (handles.unlockProc != nullptr)
            handles.unlockProc(text);
        record->descriptorParameters->writeDescriptorProcs->putTextProc(writer, actionTextKey, text);
    }
    if (handles.disposeProc != nullptr)
        handles.disposeProc(text);
}

// Does nothing when the application returned no action text. The new descriptor is completed first
// and replaces the old one only if closing succeeds, so a failure leaves the host's parameters as
// they were.
void FilterPlugin::recordActionText()
{
    if (keptActionText == nullptr || ! hasDescriptorSuites() || record->handleProcs->newProc == nullptr)
        return;
    PIDescriptorParameters& parameters = *record->descriptorParameters;
    const auto& write = *parameters.writeDescriptorProcs;
    const HandleProcs& handles = *record->handleProcs;

    PIWriteDescriptor writer = write.openWriteDescriptorProc();
    if (writer == nullptr)
        return;
    writeDescriptorText(writer);
    PIDescriptorHandle recorded = nullptr;
    if (write.closeWriteDescriptorProc(writer, &recorded) != noErr || recorded == nullptr)
        return;
    if (parameters.descriptor != nullptr && handles.disposeProc != nullptr)
        handles.disposeProc(parameters.descriptor);
    parameters.descriptor = recorded;
    parameters.recordInfo = plugInDialogOptional;
}
