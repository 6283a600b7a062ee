/*
 * Loads a plug-in module and plays the host's side of the filter protocol against a document.
 * run() checks the image mode, sets up a Run with the filter record, and calls the selectors in
 * the order about, parameters, prepare, start, continue, finish. The plug-in writes its requests
 * into the record and calls advanceState, which fills buffers from a working copy and takes
 * results back into it; the caller's document is replaced only when the run succeeds. Callbacks
 * find their run through file-wide state, so one run may be active at a time.
 */
#include "PluginTestHost.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>

namespace
{
    // The host's own answer to a request it cannot serve.
    constexpr OSErr hostRefusedErr = -1;
    constexpr uint32_t textType = piFourCharCode("TEXT");

    // Asks the plug-in for a wait without a window on the screen, for the length of one selector
    // call; a variable the caller set already is left as it is.
    class HeadlessWaitRequest
    {
    public:
        explicit HeadlessWaitRequest(bool wanted) : owned(wanted && std::getenv(variable) == nullptr)
        {
            // The environment belongs to the whole process, so a module loaded into it can see the
            // value.
            if (owned)
                ::setenv(variable, "1", 1);
        }
        ~HeadlessWaitRequest()
        {
            if (owned)
                ::unsetenv(variable);
        }
        // A copy would unset the variable a second time, or too early.
        HeadlessWaitRequest(const HeadlessWaitRequest&) = delete;
        HeadlessWaitRequest& operator=(const HeadlessWaitRequest&) = delete;

    private:
        static constexpr const char* variable = "CORVELLA_HEADLESS_WAIT";
        const bool owned;
    };

    //==============================================================================
    // Handles: a block and its size; the handle is the address of the block pointer.
    struct HostHandle
    {
        // This must stay the first member: a handle is the address of data, and hostHandle() casts
        // that address back to the whole struct.
        char* data;
        int32_t size;
    };

    // Affects the newHandle callback given to the plug-in. The host's own handles come from
    // newHandleAlways and are still made while this is set.
    bool failNewHandles = false;

    Handle newHandleAlways(int32_t size)
    {
        if (size < 0)
            return nullptr;
        // Size 0 still gets a one-byte block, so the block pointer can be used, while the recorded
        // size stays 0. The block starts zeroed.
        auto* handle = new HostHandle { static_cast<char*>(std::calloc((size_t) std::max(size, 1), 1)), size };
        return &handle->data;
    }

    Handle newHandle(int32_t size)
    {
        return failNewHandles ? nullptr : newHandleAlways(size);
    }

    // Valid only for handles that came from newHandleAlways; another pointer would be read as a
    // struct that is not there.
    HostHandle* hostHandle(Handle h)
    {
        return reinterpret_cast<HostHandle*>(h);
    }

    void disposeHandle(Handle h)
    {
        // Null is accepted because callers pass handles that may never have been made, such as the
        // descriptor of a run that recorded nothing.
        if (h == nullptr)
            return;
        std::free(hostHandle(h)->data);
        delete hostHandle(h);
    }

    int32_t getHandleSize(Handle h) { return h != nullptr ? hostHandle(h)->size : 0; }

    OSErr setHandleSize(Handle h, int32_t size)
    {
        // The block may move, so pointers taken from the handle earlier go stale while the handle
        // itself stays the same. If realloc fails, the old block and size remain in force. Bytes
        // gained by growing are not zeroed, unlike those of a new handle.
        auto* grown = static_cast<char*>(std::realloc(hostHandle(h)->data, (size_t) std::max(size, 1)));
        if (grown == nullptr)
            return memFullErr;
        hostHandle(h)->data = grown;
        hostHandle(h)->size = size;
        return noErr;
    }

    // Blocks move only in setHandleSize, so locking just gives out the pointer and unlocking has
    // nothing to undo.
    Ptr lockHandle(Handle h, Boolean) { return h != nullptr ? *h : nullptr; }
    void unlockHandle(Handle) {}

    HandleProcs handleProcs { 1, 6, newHandle, disposeHandle, getHandleSize, setHandleSize, lockHandle, unlockHandle };

    //==============================================================================
    // Descriptors: a handle of entries (key, type, length, bytes).
    struct DescriptorEntry
    {
        DescriptorKeyID key;
        std::string text;
    };

    std::vector<DescriptorEntry> parseDescriptor(const char* bytes, size_t size)
    {
        std::vector<DescriptorEntry> entries;
        size_t at = 0;
        while (at + 12 <= size)
        {
            // Entries are not padded: one with the text "abc" takes 12 + 3 = 15 bytes, so the next
            // header starts at an odd offset and has to be copied out instead of read through a
            // cast pointer.
            uint32_t header[3];
            std::memcpy(header, bytes + at, sizeof header);
            at += sizeof header;
            // A length that runs past the data ends the parse, and the entries read so far are
            // kept. The subtraction cannot wrap, because the loop condition left room for the
            // header.
            if (header[2] > size - at)
                break;
            // Entries of other types are dropped, but their bytes are still stepped over so that
            // the next header is found.
            if (header[1] == textType)
                entries.push_back({ header[0], std::string(bytes + at, header[2]) });
            at += header[2];
        }
        return entries;
    }

    // Writes the layout parseDescriptor reads, with numbers in the machine's own byte order, so
    // the bytes suit use within one process and are not a file format.
    std::vector<uint8_t> serialiseDescriptor(const std::vector<DescriptorEntry>& entries)
    {
        std::vector<uint8_t> bytes;
        for (const auto& entry : entries)
        {
            const uint32_t header[3] { entry.key, textType, (uint32_t) entry.text.size() };
            const auto* h = reinterpret_cast<const uint8_t*>(header);
            bytes.insert(bytes.end(), h, h + sizeof header);
            bytes.insert(bytes.end(), entry.text.begin(), entry.text.end());
        }
        return bytes;
    }

    Handle handleWith(const void* bytes, size_t size)
    {
        // Goes round the failNewHandles switch, so descriptors can still be made in a run where
        // the plug-in's own allocations fail.
        Handle h = newHandleAlways((int32_t) size);
        std::memcpy(*h, bytes, size);
        return h;
    }

    struct DescriptorReader
    {
        std::vector<DescriptorEntry> entries;
        // Index of the entry getKey gives out next, which makes next - 1 the current one.
        size_t next = 0;
    };

    PIReadDescriptor openReader(PIDescriptorHandle descriptor, DescriptorKeyIDArray)
    {
        if (descriptor == nullptr)
            return nullptr;
        // The entries are copied out of the descriptor, so the reader stays usable if the handle
        // is disposed of. The requested key list is ignored and every text entry is offered.
        return new DescriptorReader { parseDescriptor(*descriptor, (size_t) getHandleSize(descriptor)) };
    }

    OSErr closeReader(PIReadDescriptor reader)
    {
        delete static_cast<DescriptorReader*>(reader);
        return noErr;
    }

    Boolean getKey(PIReadDescriptor reader, DescriptorKeyID* key, DescriptorTypeID* type, int32_t* flags)
    {
        auto* r = static_cast<DescriptorReader*>(reader);
        // False marks the end of the entries and leaves the output arguments as they were.
        if (r->next >= r->entries.size())
            return false;
        *key = r->entries[r->next++].key;
        *type = textType;
        *flags = 0;
        return true;
    }

    OSErr getText(PIReadDescriptor reader, Handle* text)
    {
        auto* r = static_cast<DescriptorReader*>(reader);
        // No key has been fetched yet, so there is no current entry to give text for.
        if (r->next == 0)
            return hostRefusedErr;
        // getKey has already moved on, so its entry lies one back. Each call makes a new handle
        // that the host does not track; the receiver has to dispose of it.
        const auto& entry = r->entries[r->next - 1];
        *text = handleWith(entry.text.data(), entry.text.size());
        return noErr;
    }

    ReadDescriptorProcs readProcs { 1, 4, openReader, closeReader, getKey, getText };

    PIWriteDescriptor openWriter()
    {
        // The writer is a bare vector that closeWriter deletes, so each opened writer must be
        // closed once and not used afterwards.
        return new std::vector<DescriptorEntry>();
    }

    // The text is copied; the plug-in keeps its handle.
    OSErr putText(PIWriteDescriptor writer, DescriptorKeyID key, Handle text)
    {
        static_cast<std::vector<DescriptorEntry>*>(writer)->push_back({ key, std::string(*text, (size_t) getHandleSize(text)) });
        return noErr;
    }

    OSErr closeWriter(PIWriteDescriptor writer, PIDescriptorHandle* descriptor)
    {
        auto* entries = static_cast<std::vector<DescriptorEntry>*>(writer);
        // Serialised before the entries are deleted. A writer without entries still produces a
        // handle, of size 0, not null.
        const auto bytes = serialiseDescriptor(*entries);
        delete entries;
        *descriptor = handleWith(bytes.data(), bytes.size());
        return noErr;
    }

    WriteDescriptorProcs writeProcs { 1, 3, openWriter, closeWriter, putText };

    //==============================================================================
    Boolean neverAbort() { return false; }
    void ignoreProgress(int32_t, int32_t) {}
    OSErr displayNothing(const PSPixelMap*, const Rect*, int32_t, int32_t, void*) { return noErr; }

    // Reversed rectangles count as empty too. All-zero rectangles are empty, which is how a fresh
    // record asks for nothing.
    bool isEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

    std::optional<PluginPropertyList> propertyListOf(const PIResourceEntry* entry, juce::String& error)
    {
        if (entry == nullptr)
        {
            error = "no property list";
            return std::nullopt;
        }
        return readPropertyList(entry->data, entry->size, error);
    }
}

//==============================================================================
// One run's filter record, buffers and working copy of the document.
struct PluginTestHost::Run
{
    // The advanceState callback takes no argument that could identify its run, so it looks here. A
    // second Run alive at the same time would take over the first one's callbacks.
    static Run* active;

    HostDocument& document;
    // Input is handed out from this copy as well, so a later request sees the output of earlier
    // ones.
    HostDocument working;
    // Held by reference, like the document, so both must outlive the run.
    const PluginRunOptions& options;
    FilterCaseInfo handling;
    FilterRecord record {};
    PlatformData platform { 0 };
    PIDescriptorParameters descriptorParameters {};
    BigDocumentStruct bigDocument {};
    Str255 errorString {};
    std::vector<uint8_t> inBuffer, outBuffer, maskBuffer;
    Rect outBufferRect { 0, 0, 0, 0 };
    int outBufferLoPlane = 0, outBufferPlanes = 0, outBufferRowBytes = 0;

    Run(HostDocument& doc, const PluginRunOptions& runOptions, FilterCaseInfo caseHandling)
        : document(doc), working(doc), options(runOptions), handling(caseHandling)
    {
        active = this;
        failNewHandles = options.failHandleAllocation;
        fillRecord();
    }

    // Both globals are reset on every way out of run(), so a forced allocation failure does not
    // carry over into the next run.
    ~Run()
    {
        active = nullptr;
        failNewHandles = false;
    }

    void fillRecord()
    {
        // The option changes the size that is reported, not the pixels: requests are still checked
        // against the real document in fits().
        const int width = options.bigDocumentSize ? options.bigDocumentSize->h : document.width;
        const int height = options.bigDocumentSize ? options.bigDocumentSize->v : document.height;
        // These fields are 16 bits wide, so a width of 40000 is reported as 32767. The full
        // numbers go into bigDocument when the option is set.
        record.imageSize = { (int16_t) std::min(height, 32767), (int16_t) std::min(width, 32767) };
        if (options.bigDocumentSize)
        {
            bigDocument = { 1, *options.bigDocumentSize };
            record.bigDocumentData = &bigDocument;
        }
        record.planes = (int16_t) document.planes;
        record.haveMask = document.hasSelection();
        record.filterRect = document.hasSelection() ? document.selectionBounds
                                                    : Rect { 0, 0, record.imageSize.v, record.imageSize.h };
        record.imageMode = document.mode;
        record.abortProc = neverAbort;
        record.progressProc = ignoreProgress;
        // A lambda without captures converts to the plain function pointer the record needs, which
        // is why it goes through active.
        record.advanceState = [] { return active->advanceState(); };
        record.displayPixels = options.withoutDisplayPixels ? nullptr : displayNothing;
        record.platformData = &platform;
        record.handleProcs = &handleProcs;
        record.errorString = &errorString;
        if (! document.iccProfile.empty())
        {
            // Points into the caller's document without a copy. run() does not assign to that
            // document until the finish call has returned.
            record.iCCprofileData = reinterpret_cast<Ptr>(document.iccProfile.data());
            record.iCCprofileSize = (int32_t) document.iccProfile.size();
        }
        // Without this the pointer in the zeroed record stays null, which tells the plug-in that
        // the host has no descriptor support.
        if (options.offerDescriptors)
        {
            descriptorParameters = { 1, options.playInfo, plugInDialogNone, nullptr, &writeProcs, &readProcs };
            record.descriptorParameters = &descriptorParameters;
        }
    }

    bool anyRequest() const
    {
        // The plug-in ends the continue loop by leaving all three rectangles empty.
        return ! isEmpty(record.inRect) || ! isEmpty(record.outRect) || ! isEmpty(record.maskRect);
    }

    bool matted() const { return handling.inputHandling == filterDataHandlingWhiteMat; }
    // The plane count alone decides this, so a fixed "no selection" is passed and one case is
    // enough to compare with.
    bool hasTransparency() const { return filterCaseFor(document.mode, document.planes, false) == filterCaseEditableTransparencyNoSelection; }
    // Alpha follows the colour planes, so this index is also the number of colour planes, and
    // plane < alphaPlane() means colour.
    int alphaPlane() const { return document.mode == plugInModeGrayScale || document.mode == plugInModeGray16 ? 1 : 3; }

    // A colour sample as the host hands it over: against white where the filter asks for it.
    int handedSample(int x, int y, int plane) const
    {
        const int value = working.sample(x, y, plane);
        if (! matted() || ! hasTransparency() || plane >= alphaPlane())
            return value;
        const int full = working.sampleMax(), alpha = working.sample(x, y, alphaPlane());
        // Blends over white, with full / 2 added for rounding. Value 100 with alpha 128 in 8 bits:
        // 12800 + 32385 + 127 = 45312, divided by 255 gives 177. In 16 bits the sum stays just
        // above 2^30 and fits an int.
        return (value * alpha + full * (full - alpha) + full / 2) / full;
    }

    int takenSample(int plane, int value, int alpha) const
    {
        // At alpha 0 the blend holds nothing of the original colour and the division below would
        // be by zero, so the value is taken as it is.
        if (handling.outputHandling != filterDataHandlingWhiteMat || ! hasTransparency() || plane >= alphaPlane()
            || alpha <= 0)
            return value;
        const int full = working.sampleMax();
        // Undoes the blend of handedSample: 177 with alpha 128 gives (50 * 255 + 64) / 128 = 100.
        // The limits catch results darker than white at that alpha can produce, such as value 0,
        // which would come out negative.
        return juce::jlimit(0, full, ((value - full + alpha) * full + alpha / 2) / alpha);
    }

    void putSample(uint8_t* at, int value) const
    {
        // Low byte first, the order getSample reads.
        at[0] = (uint8_t) value;
        if (working.bytesPerSample() == 2)
            at[1] = (uint8_t) (value >> 8);
    }

    int getSample(const uint8_t* at) const
    {
        return working.bytesPerSample() == 2 ? at[0] | (at[1] << 8) : at[0];
    }

    int fillBuffer(std::vector<uint8_t>& buffer, const Rect& r, int loPlane, int planes)
    {
        const int bps = working.bytesPerSample(), width = r.right - r.left;
        // Ten pixels of 4 planes at 2 bytes with a padding of 3 make 83 bytes. With padding, rows
        // are no longer tightly packed, so the plug-in has to step by the row bytes it is given.
        const int rowBytes = width * planes * bps + options.rowPadding;
        buffer.assign((size_t) rowBytes * (size_t) (r.bottom - r.top), 0);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                for (int p = 0; p < planes; ++p)
                    putSample(&buffer[(size_t) (y - r.top) * (size_t) rowBytes + (size_t) ((x - r.left) * planes + p) * (size_t) bps],
                              handedSample(x, y, loPlane + p));
        return rowBytes;
    }

    bool fits(const Rect& r) const
    {
        // Requests must lie wholly inside the real document; nothing is clipped.
        return r.left >= 0 && r.top >= 0 && r.right <= working.width && r.bottom <= working.height && ! isEmpty(r);
    }

    // The output buffer of the last request goes into the working copy.
    void takeOutput()
    {
        // Zero planes means no output is waiting. That makes a second call do nothing, which
        // matters because both advanceState and the loop in run() call this.
        if (outBufferPlanes == 0)
            return;
        const Rect r = outBufferRect;
        const int bps = working.bytesPerSample(), planes = outBufferPlanes;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
            {
                const uint8_t* pixel = &outBuffer[(size_t) (y - r.top) * (size_t) outBufferRowBytes + (size_t) ((x - r.left) * planes) * (size_t) bps];
                // Position of alpha within the planes delivered. In an RGB document with
                // transparency, planes 1 to 3 put it at 3 - 1 = 2. Planes 0 to 2 do not carry it,
                // so alpha counts as full and takenSample returns the colour unchanged.
                const int alphaIndex = alphaPlane() - outBufferLoPlane;
                const int alpha = alphaIndex >= 0 && alphaIndex < planes ? getSample(pixel + alphaIndex * bps) : working.sampleMax();
                for (int p = 0; p < planes; ++p)
                    working.sample(x, y, outBufferLoPlane + p) = (uint16_t) takenSample(outBufferLoPlane + p, getSample(pixel + p * bps), alpha);
            }
        outBufferPlanes = 0;
        outBuffer.clear();
    }

    OSErr advanceState()
    {
        // Has to come first: the new input may cover pixels just written, and the output buffer is
        // about to be reused.
        takeOutput();
        // A rectangle left empty keeps a null pointer instead of one from the previous request.
        record.inData = record.outData = record.maskData = nullptr;
        // Both plane numbers are inclusive, so 0 to 2 is 3 planes.
        const int inPlanes = record.inHiPlane - record.inLoPlane + 1, outPlanes = record.outHiPlane - record.outLoPlane + 1;
        // Lets a run act as a host that refuses to deliver many planes at once; an empty rectangle
        // is exempt, whatever its plane numbers say.
        if ((! isEmpty(record.inRect) && inPlanes > options.largestPlaneCount)
            || (! isEmpty(record.outRect) && outPlanes > options.largestPlaneCount))
            return hostRefusedErr;
        if (! isEmpty(record.inRect))
        {
            if (! fits(record.inRect) || record.inLoPlane < 0 || record.inHiPlane >= working.planes)
                return hostRefusedErr;
            record.inRowBytes = fillBuffer(inBuffer, record.inRect, record.inLoPlane, inPlanes);
            record.inData = inBuffer.data();
        }
        if (! isEmpty(record.outRect))
        {
            if (! fits(record.outRect) || record.outLoPlane < 0 || record.outHiPlane >= working.planes)
                return hostRefusedErr;
            // The output buffer starts with the current samples, not zeros, so pixels the plug-in
            // skips are not blanked.
            outBufferRowBytes = record.outRowBytes = fillBuffer(outBuffer, record.outRect, record.outLoPlane, outPlanes);
            // The geometry is saved because the plug-in may write its next request into the record
            // before this output is taken.
            outBufferRect = record.outRect;
            outBufferLoPlane = record.outLoPlane;
            outBufferPlanes = outPlanes;
            record.outData = outBuffer.data();
        }
        if (record.haveMask && ! isEmpty(record.maskRect))
        {
            const Rect& r = record.maskRect;
            if (! fits(r))
                return hostRefusedErr;
            // The mask has one byte per pixel at either bit depth.
            record.maskRowBytes = (r.right - r.left) + options.rowPadding;
            maskBuffer.assign((size_t) record.maskRowBytes * (size_t) (r.bottom - r.top), 0);
            for (int y = r.top; y < r.bottom; ++y)
                std::memcpy(&maskBuffer[(size_t) (y - r.top) * (size_t) record.maskRowBytes],
                            &working.selection[(size_t) y * (size_t) working.width + (size_t) r.left], (size_t) (r.right - r.left));
            record.maskData = maskBuffer.data();
        }
        return noErr;
    }
};

PluginTestHost::Run* PluginTestHost::Run::active = nullptr;

//==============================================================================
std::unique_ptr<PluginTestHost> PluginTestHost::load(const juce::File& module, juce::String& error)
{
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a run, and
    // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    void* library = ::dlopen(module.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        error = juce::String::fromUTF8(::dlerror());
        return nullptr;
    }
    auto main = reinterpret_cast<PluginMainProc>(::dlsym(library, "PluginMain"));
    auto window = reinterpret_cast<PluginWindowProc>(::dlsym(library, "PluginProc"));
    auto resources = reinterpret_cast<PluginResourcesProc>(::dlsym(library, "PluginResources"));
    if (main == nullptr || window == nullptr || resources == nullptr)
    {
        error = "the module does not export PluginMain, PluginProc and PluginResources";
        ::dlclose(library);
        return nullptr;
    }
    auto host = std::make_unique<PluginTestHost>(main, window, resources);
    // From here on the destructor closes the library; the failure path above has to do it itself.
    host->library = library;
    return host;
}

PluginTestHost::PluginTestHost(PluginMainProc main, PluginWindowProc window, PluginResourcesProc resources)
    : mainProc(main), windowProc(window), resourcesProc(resources)
{
}

PluginTestHost::~PluginTestHost()
{
    // The value the plug-in kept between calls is treated as a handle, so it must be zero or come
    // from the host's handle procedures.
    disposeHandle(reinterpret_cast<Handle>(pluginData));
    if (library != nullptr)
        ::dlclose(library);
}

const PIResourceEntry* PluginTestHost::findResource(uint32_t type, int16_t id) const
{
    // An entry of size 0 ends the table, and the first entry with matching type and id wins.
    for (const PIResourceEntry* entry = resourcesProc(); entry != nullptr && entry->size != 0; ++entry)
        if (entry->type == type && entry->id == id)
            return entry;
    return nullptr;
}

std::optional<PluginPropertyList> PluginTestHost::readPropertyList(juce::String& error) const
{
    return propertyListOf(findResource(piFourCharCode("PIPL"), 16000), error);
}

std::optional<PluginTerminology> PluginTestHost::readTerminology(juce::String& error) const
{
    const PIResourceEntry* entry = findResource(piFourCharCode("AETE"), 16000);
    if (entry == nullptr)
    {
        error = "no terminology";
        return std::nullopt;
    }
    // The leading :: selects the free function; without it the name would find this member.
    return ::readTerminology(entry->data, entry->size, error);
}

std::optional<PluginVersionInfo> PluginTestHost::readVersionInfo(juce::String& error) const
{
    const PIResourceEntry* entry = findResource(piFourCharCode("VERS"), 1);
    if (entry == nullptr)
    {
        error = "no version block";
        return std::nullopt;
    }
    return ::readVersionInfo(entry->data, entry->size, error);
}

bool PluginTestHost::isEnabledFor(int16_t mode) const
{
    juce::String error;
    const auto list = readPropertyList(error);
    // An unreadable property list counts as disabled here, while run() goes on without one.
    return list && isEnabledForMode(list->enableExpression, mode);
}

OSErr PluginTestHost::call(int16_t selector, void* parameters)
{
    int16_t result = noErr;
    // The result starts as noErr, so a plug-in that writes nothing counts as successful.
    // pluginData goes by address, which lets the plug-in store a value that later calls, and later
    // runs on this host, receive again.
    mainProc(selector, parameters, &pluginData, &result);
    return result;
}

OSErr PluginTestHost::about()
{
    AboutRecord about { nullptr, nullptr };
    int16_t result = 12345;   // the plug-in leaves it alone
    mainProc(filterSelectorAbout, &about, &pluginData, &result);
    // Still 12345 if the plug-in wrote nothing, which a caller can tell apart from a written
    // noErr.
    return result;
}

bool PluginTestHost::pressCancel()
{
    // The command goes straight to the plug-in's window procedure with a null window.
    return windowProc(nullptr, piDialogCommand, (uintptr_t) piDialogCancel, 0) != 0;
}

PluginRunResult PluginTestHost::run(HostDocument& document, const PluginRunOptions& options)
{
    PluginRunResult outcome;
    juce::String error;
    const auto list = readPropertyList(error);
    // A mode that is not offered returns before any selector is called. When the list cannot be
    // read the run continues with default handling.
    if (list && ! isEnabledForMode(list->enableExpression, document.mode))
    {
        outcome.offered = false;
        return outcome;
    }
    const int filterCase = filterCaseFor(document.mode, document.planes, document.hasSelection());
    // Filter cases count from 1 and the array from 0.
    Run run(document, options, list ? list->filterCases[(size_t) filterCase - 1] : FilterCaseInfo {});

    if (options.replay)
    {
        std::vector<DescriptorEntry> entries;
        if (options.replayText.isNotEmpty())
            entries.push_back({ piFourCharCode("aeSA"), options.replayText.toStdString() });
        // Given text takes precedence over the descriptor kept from an earlier run of this host.
        const auto bytes = options.replayText.isNotEmpty() ? serialiseDescriptor(entries) : recordedDescriptor;
        run.descriptorParameters.descriptor = handleWith(bytes.data(), bytes.size());
    }

    about();
    // Once the run is set up, every exit passes through here so that the descriptor is freed,
    // whether it is the replay one or one the plug-in put in its place. The error string holds its
    // length in byte 0 and its text from byte 1.
    const auto finishWith = [&](OSErr code)
    {
        outcome.result = code;
        if (code == errReportString)
            outcome.errorText = juce::String::fromUTF8((const char*) run.errorString + 1, run.errorString[0]);
        disposeHandle(run.descriptorParameters.descriptor);
        return outcome;
    };
    // An error in either selector ends the run before start, and finish is not called.
    for (int16_t selector : { filterSelectorParameters, filterSelectorPrepare })
        if (const OSErr code = call(selector, &run.record); code != noErr)
            return finishWith(code);

    {
        // The inner block ends the request as soon as start returns, so the later selectors run
        // without it.
        const HeadlessWaitRequest headless(options.headlessWaitWindow);
        outcome.startResult = call(filterSelectorStart, &run.record);
    }
    // Read before the result is checked, so it is filled in even when start fails.
    outcome.planesRequested = run.record.inHiPlane - run.record.inLoPlane + 1;
    OSErr code = outcome.startResult;
    if (code != noErr)
        return finishWith(code);

    // The loop fills no buffers itself; that happens when the plug-in calls advanceState.
    while (run.anyRequest() && code == noErr)
    {
        // Tested before the call: a cap of 3 allows three calls and is reported only if a request
        // is still open after the third.
        if (outcome.continueCalls == options.continueLoopCap)
        {
            outcome.loopCapReached = true;
            break;
        }
        ++outcome.continueCalls;
        code = call(filterSelectorContinue, &run.record);
        // Collects output the plug-in wrote after its last advanceState. After an error this still
        // reaches the working copy, which is then discarded.
        run.takeOutput();
    }
    // Finish follows a failed or capped loop as well. Its own error counts only when there was
    // none before it.
    const OSErr finished = call(filterSelectorFinish, &run.record);
    outcome.finishCalled = true;
    if (code == noErr)
        code = finished;
    if (code == noErr && ! outcome.loopCapReached)
        document = run.working;

    // Has to happen before finishWith frees the handle. The bytes are kept for a later replay; if
    // there is no descriptor, those of an earlier run stay.
    if (auto* descriptor = run.descriptorParameters.descriptor; descriptor != nullptr)
    {
        recordedDescriptor.assign(*descriptor, *descriptor + getHandleSize(descriptor));
        // If the key occurs more than once, the last entry wins.
        for (const auto& entry : parseDescriptor(*descriptor, (size_t) getHandleSize(descriptor)))
            if (entry.key == piFourCharCode("aeSA"))
                outcome.recordedActionText = juce::String::fromUTF8(entry.text.data(), (int) entry.text.size());
    }
    outcome.recordInfo = run.descriptorParameters.recordInfo;
    return finishWith(code);
}
