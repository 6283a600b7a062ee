#pragma once
// The host image editor's filter plug-in interface as the Corvella plug-in uses it: the filter
// record with its 16-bit rectangles, the handle procedures, the descriptor suites that carry the
// recorded action, the selectors, the result codes and the module's exported entry points. The
// layout is this project's own; a host of ours (the test host) and the plug-in share it.
#include <cstddef>
#include <cstdint>

extern "C"
{
    using OSErr = int16_t;
    using Boolean = uint8_t;
    using Fixed = int32_t;   // 16.16 fixed point
    using Ptr = char*;
    using Handle = char**;
    using DescriptorKeyID = uint32_t;
    using DescriptorTypeID = uint32_t;
    using PIDescriptorHandle = Handle;
    using PIReadDescriptor = void*;
    using PIWriteDescriptor = void*;
    using DescriptorKeyIDArray = DescriptorKeyID*;

    // A length byte, then up to 255 characters.
    using Str255 = unsigned char[256];

    // A rectangle of the host's document, right and bottom exclusive, in 16-bit coordinates.
    struct Rect
    {
        int16_t top, left, bottom, right;
    };

    struct Point
    {
        int16_t v, h;
    };

    struct VPoint
    {
        int32_t v, h;
    };

    // The document's size when it does not fit the 16-bit fields.
    struct BigDocumentStruct
    {
        int32_t PluginUsing32BitCoordinates;
        VPoint imageSize32;
    };

    // The host's window: the owner of any window the plug-in shows.
    struct PlatformData
    {
        intptr_t hwnd;
    };

    // Handles: movable blocks the host owns. Lock returns the block's address.
    typedef Handle (*NewPIHandleProc)(int32_t size);
    typedef void (*DisposePIHandleProc)(Handle h);
    typedef int32_t (*GetPIHandleSizeProc)(Handle h);
    typedef OSErr (*SetPIHandleSizeProc)(Handle h, int32_t newSize);
    typedef Ptr (*LockPIHandleProc)(Handle h, Boolean moveHigh);
    typedef void (*UnlockPIHandleProc)(Handle h);

    struct HandleProcs
    {
        int16_t handleProcsVersion;
        int16_t numHandleProcs;
        NewPIHandleProc newProc;
        DisposePIHandleProc disposeProc;
        GetPIHandleSizeProc getSizeProc;
        SetPIHandleSizeProc setSizeProc;
        LockPIHandleProc lockProc;
        UnlockPIHandleProc unlockProc;
    };

    // Reading a descriptor: open with the keys wanted (none: all), walk the keys, read values.
    // A text comes in a new handle that the plug-in disposes of.
    typedef PIReadDescriptor (*OpenReadDescriptorProc)(PIDescriptorHandle descriptor, DescriptorKeyIDArray keys);
    typedef OSErr (*CloseReadDescriptorProc)(PIReadDescriptor reader);
    typedef Boolean (*GetKeyProc)(PIReadDescriptor reader, DescriptorKeyID* key, DescriptorTypeID* type, int32_t* flags);
    typedef OSErr (*GetTextProc)(PIReadDescriptor reader, Handle* text);

    struct ReadDescriptorProcs
    {
        int16_t readDescriptorProcsVersion;
        int16_t numReadDescriptorProcs;
        OpenReadDescriptorProc openReadDescriptorProc;
        CloseReadDescriptorProc closeReadDescriptorProc;
        GetKeyProc getKeyProc;
        GetTextProc getTextProc;
    };

    // Writing a descriptor: open, put values (the host copies them), close into a new
    // descriptor handle.
    typedef PIWriteDescriptor (*OpenWriteDescriptorProc)();
    typedef OSErr (*CloseWriteDescriptorProc)(PIWriteDescriptor writer, PIDescriptorHandle* descriptor);
    typedef OSErr (*PutTextProc)(PIWriteDescriptor writer, DescriptorKeyID key, Handle text);

    struct WriteDescriptorProcs
    {
        int16_t writeDescriptorProcsVersion;
        int16_t numWriteDescriptorProcs;
        OpenWriteDescriptorProc openWriteDescriptorProc;
        CloseWriteDescriptorProc closeWriteDescriptorProc;
        PutTextProc putTextProc;
    };

    enum : int16_t
    {
        plugInDialogDontDisplay = 0,
        plugInDialogDisplay = 1,
        plugInDialogSilent = 2,
    };

    enum : int16_t
    {
        plugInDialogOptional = 0,
        plugInDialogRequired = 1,
        plugInDialogNone = 2,
    };

    struct PIDescriptorParameters
    {
        int16_t descriptorParametersVersion;
        int16_t playInfo;     // how a replayed action wants the dialog
        int16_t recordInfo;   // how the plug-in asks the host to record it
        PIDescriptorHandle descriptor;
        WriteDescriptorProcs* writeDescriptorProcs;
        ReadDescriptorProcs* readDescriptorProcs;
    };

    struct SPBasicSuite;

    typedef Boolean (*TestAbortProc)();
    typedef void (*ProgressProc)(int32_t done, int32_t total);
    // Asks the host for the rectangles and planes now in the record.
    typedef OSErr (*AdvanceStateProc)();
    struct PSPixelMap;
    typedef OSErr (*DisplayPixelsProc)(const PSPixelMap* source, const Rect* sourceRect, int32_t dstRow,
                                        int32_t dstCol, void* platformContext);

    struct FilterRecord
    {
        Point imageSize;
        int16_t planes;
        Rect filterRect;   // the selection's bounds

        Rect inRect;
        int16_t inLoPlane, inHiPlane;
        Rect outRect;
        int16_t outLoPlane, outHiPlane;
        void* inData;
        int32_t inRowBytes;
        void* outData;
        int32_t outRowBytes;

        Boolean haveMask;
        Rect maskRect;
        void* maskData;
        int32_t maskRowBytes;

        int16_t imageMode;
        Fixed inputRate;
        Fixed maskRate;
        int16_t inputPadding, outputPadding, maskPadding;

        TestAbortProc abortProc;
        ProgressProc progressProc;
        AdvanceStateProc advanceState;
        DisplayPixelsProc displayPixels;

        void* platformData;   // PlatformData*
        HandleProcs* handleProcs;
        PIDescriptorParameters* descriptorParameters;
        Str255* errorString;   // a message for the host to show with errReportString
        Ptr iCCprofileData;
        int32_t iCCprofileSize;
        SPBasicSuite* sSPBasic;
        BigDocumentStruct* bigDocumentData;
    };

    struct AboutRecord
    {
        void* platformData;
        SPBasicSuite* sSPBasic;
    };

    enum : int16_t
    {
        filterSelectorAbout = 0,
        filterSelectorParameters = 1,
        filterSelectorPrepare = 2,
        filterSelectorStart = 3,
        filterSelectorContinue = 4,
        filterSelectorFinish = 5,
    };

    enum : OSErr
    {
        noErr = 0,
        writErr = -20,
        openErr = -23,
        memFullErr = -108,
        userCanceledErr = -128,
        errReportString = -30904,   // the message is in errorString
    };

    enum : int16_t
    {
        plugInModeBitmap = 0,
        plugInModeGrayScale = 1,
        plugInModeIndexedColor = 2,
        plugInModeRGBColor = 3,
        plugInModeCMYKColor = 4,
        plugInModeMultichannel = 7,
        plugInModeLabColor = 9,
        plugInModeGray16 = 10,
        plugInModeRGB48 = 11,
        plugInModeRGB96 = 16,
        plugInModeGray32 = 17,
    };

    // The seven filter cases, in the order of the filter case information.
    enum : int16_t
    {
        filterCaseFlatImageNoSelection = 1,
        filterCaseFlatImageWithSelection = 2,
        filterCaseFloatingSelection = 3,
        filterCaseEditableTransparencyNoSelection = 4,
        filterCaseEditableTransparencyWithSelection = 5,
        filterCaseProtectedTransparencyNoSelection = 6,
        filterCaseProtectedTransparencyWithSelection = 7,
    };

    enum : uint8_t
    {
        filterDataHandlingCantFilter = 0,
        filterDataHandlingNone = 1,   // straight data
        filterDataHandlingBlackMat = 2,
        filterDataHandlingGrayMat = 3,
        filterDataHandlingWhiteMat = 4,
    };

    // Dialog messages for the module's window procedure.
    enum : uint32_t
    {
        piDialogInit = 0x0110,
        piDialogCommand = 0x0111,
        piDialogTimer = 0x0113,
    };

    enum : int32_t
    {
        piDialogOK = 1,
        piDialogCancel = 2,
    };

    // One resource the module carries (type as a four-character code in its natural order).
    struct PIResourceEntry
    {
        uint32_t type;
        int16_t id;
        const uint8_t* data;
        uint32_t size;
    };

    // The module's exports.
    typedef void (*PluginMainProc)(int16_t selector, void* parameters, intptr_t* data, int16_t* result);
    // The wait window's procedure: a null window addresses the module's open wait window.
    typedef intptr_t (*PluginWindowProc)(void* window, uint32_t message, uintptr_t param1, intptr_t param2);
    // The resources (on Windows they live in the module file; here the module hands them
    // over), ended by an entry of size 0.
    typedef const PIResourceEntry* (*PluginResourcesProc)();
}

constexpr uint32_t piFourCharCode(const char (&code)[5]) noexcept
{
    return ((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
         | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3];
}

constexpr Fixed piFixedOne = 0x00010000;
