/*
 * Draws a field of photo tiles on a sheet of paper and shows it as a receding plane. Render works
 * on one snapshot of settings, clicks and custom picture: it lays out the tiles, puts the paper
 * over the photograph, draws shadow and tiles on a clear layer, then projects that layer onto the
 * result. The settings, tiles, clicks, custom picture and the path that failed to load are shared
 * between controls and renders, and settingsLock guards them. Slow work such as decoding and
 * layout runs outside the lock, and its outcome is stored under it. Changes made through controls
 * end in an undo state and a render request.
 */
#include "TesserinPlane.h"
#include "TilePixels.h"

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include "app/RenderRequest.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageLoader.h"
#include "foundation/SxNumberText.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxStoredNumber.h"
#include "foundation/SxSystemRandom.h"

const EffectParameterTable<TesserinPlaneSettings>& TesserinPlaneSettings::table()
{
    using S = TesserinPlaneSettings;
    using namespace effectRanges;
    // In the stored order; every missing key reads 0. The seed is held where a tile's seed
    // times 11 still fits 32 bits; the styles to the values their controls offer.
    constexpr EffectParameterRange seedRange { 0.0, 16777216.0 };
    // The table covers the numbers and colours; backgroundFileName and customImagePath are text
    // and are handled by saveProperties and loadProperties themselves. Being a function-local
    // static, it is built once, on the first call, even when several threads ask together.
    static const EffectParameterTable<S> parameters {
        { "seed", &S::seed, seedRange },
        { "tileSize", &S::tileSize, unit },
        { "gutterSize", &S::gutterSize, unit },
        { "imageVariation", &S::imageVariation, unit },
        { "imageShift", &S::imageShift, unit },
        { "tileRotation", &S::tileRotation, unit },
        { "dropShadowStrength", &S::dropShadowStrength, unit },
        { "dropShadowHeight", &S::dropShadowHeight, unit },
        { "gradientStrength", &S::gradientStrength, unit },
        { "aspectStyle", &S::aspectStyle, { 0.0, 4.0 } },
        { "tileStyle", &S::tileStyle, flag },
        { "sepiaColor", &S::sepiaColor, channel },
        { "sepiaStrength", &S::sepiaStrength, unit },
        { "paperTintColor", &S::paperTintColor, channel },
        { "paperTintStrength", &S::paperTintStrength, unit },
        { "paperStyle", &S::paperStyle, flag },
        { "colorStyle", &S::colorStyle, flag },
        { "color1", &S::color1, channel },
        { "color2", &S::color2, channel },
        { "color3", &S::color3, channel },
        { "color4", &S::color4, channel },
        { "color5", &S::color5, channel },
    };
    return parameters;
}

// The tone for a tile's colour index: with colorStyle 1 one of the five colours, otherwise the
// sepia colour whatever the index. An index out of range takes the nearest end, so 7 gives color5
// and -1 gives color1.
PackedColor TesserinPlaneSettings::toneOf(int index) const noexcept
{
    if (colorStyle != 1)
        return sepiaColor;
    const PackedColor five[] = { color1, color2, color3, color4, color5 };
    return five[std::clamp(index, 0, 4)];
}

// Callers pass a truncated 10 × random number, so 0.57 picks entry 5. The clamp keeps the lookup
// inside the table even for a draw of exactly 1, which would give index 10.
PackedColor tesserin::randomTone(int index) noexcept
{
    const auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); };
    const PackedColor tones[] = { rgb(174, 155, 25), rgb(215, 86, 86),  rgb(100, 215, 86), rgb(215, 215, 86),
                                  rgb(85, 215, 215), rgb(215, 125, 86), rgb(125, 215, 185), rgb(175, 36, 175),
                                  rgb(215, 155, 86), rgb(35, 215, 125) };
    return tones[std::clamp(index, 0, 9)];
}

bool tesserin::isUsableCustomPaper(const juce::String& path)
{
    // A stored path comes from a preset or project anyone may have written: only a regular
    // picture file of a sane size reaches the decoder (no folder, device or pipe).
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return false;
    const juce::File file(path);
    // The word struct is needed here, because the function stat hides the type of the same name.
    // The call follows symbolic links, so a link is judged by the file it leads to.
    struct stat info {};
    if (::stat(file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG(info.st_mode))
        return false;
    // An empty file is refused along with one above the cap; a file of exactly the cap still
    // passes.
    if ((juce::int64) info.st_size <= 0 || (juce::int64) info.st_size > customPaperByteCap)
        return false;
    return file.hasFileExtension("jpg;jpeg;png;tif;tiff");
}

namespace
{
    // Another reference to a counted picture, for a render that must keep it while the
    // message thread replaces it.
    SxHeldImage<SxImageRgbaBytes> shared(SxImageRgbaBytes* image)
    {
        // SxHeldImage takes over a reference rather than adding one, so the image is retained
        // first; without this the holder's release would drop the owner's reference. For the
        // member picture, call it with settingsLock held, or the picture could be replaced between
        // reading the pointer and retaining it.
        if (image != nullptr)
            image->retain();
        return SxHeldImage<SxImageRgbaBytes>(image);
    }
}

//==============================================================================
Tesserin_Plane::Tesserin_Plane()
{
    // The order matters: setDefaults overwrites nearly all settings, so the random draw has to
    // come after it.
    setDefaults();
    randomize();
}

Tesserin_Plane::~Tesserin_Plane() = default;

void Tesserin_Plane::setDefaults()
{
    paper.markStale();
    const juce::ScopedLock lock(settingsLock);
    const int seed = settings.seed; // the reset leaves it to randomize
    // The path is carried over because the decoded customPaper is not reset here either; the two
    // belong together, and a path cleared alone would no longer describe the picture held.
    const juce::String customPath = settings.customImagePath;
    settings = TesserinPlaneSettings();
    settings.seed = seed;
    settings.customImagePath = customPath;
}

// What randomize does not draw ends at its default: the two drop shadow values, paperStyle and
// color1 to color5. The custom picture's path survives both steps, and so do the clicks.
void Tesserin_Plane::resetToDefaults()
{
    setDefaults();
    randomize();
}

// Draws a new look in place. The tiles on record are dropped because they belong to the old seed
// and sizes; the next render lays them out anew.
void Tesserin_Plane::randomize()
{
    paper.markStale();
    {
        const juce::ScopedLock lock(settingsLock);
        tiles.clear();
        auto& s = settings;
        s.backgroundFileName = packEntries::randomEntryName(tesserin::backgroundPack);
        const auto r = [] { return systemRandomFloat(); };
        // Truncation makes this a whole number from 0 to 1999 for draws below 1.
        s.seed = (int) (2000.0f * r());
        s.gradientStrength = 0.75f * r();
        s.imageVariation = 0.5f * r();
        s.tileSize = 0.25f + 0.5f * r();
        s.gutterSize = 0.5f * r();
        // Gives 0 to 3: a draw of 0.8 makes 3.19992, hence 3. The stored range also admits 4,
        // which a random look does not pick.
        s.aspectStyle = std::clamp((int) (3.9999f * r()), 0, 3);
        s.tileStyle = std::clamp((int) (2.0f * r()), 0, 1);
        s.colorStyle = std::clamp((int) (2.0f * r()), 0, 1);
        s.imageShift = 0.25f * r();
        s.tileRotation = 0.15f + 0.25f * r();
        s.sepiaStrength = 0.25f + 0.5f * r();
        s.sepiaColor = tesserin::randomTone((int) (10.0f * r()));
        s.paperTintStrength = 0.4f * r();
        s.paperTintColor = tesserin::randomTone((int) (10.0f * r()));
    }
    // The lock's block has ended by now, so the controls are updated without it. While there are
    // no controls, there is nothing to update.
    if (! controlComponents.empty())
        updateControls();
}

//==============================================================================
std::vector<tesserin::UserClick> Tesserin_Plane::getClicks() const
{
    // Returns a copy made under the lock, so the caller can walk the list while the tools go on
    // adding to the original.
    const juce::ScopedLock lock(settingsLock);
    return clicks;
}

std::vector<tesserin::PlaneTile> Tesserin_Plane::getTiles() const
{
    const juce::ScopedLock lock(settingsLock);
    return tiles;
}

bool Tesserin_Plane::hasCustomPaper() const
{
    const juce::ScopedLock lock(settingsLock);
    return customPaper != nullptr;
}

void Tesserin_Plane::clearTilesAndClicks()
{
    const juce::ScopedLock lock(settingsLock);
    tiles.clear();
    clicks.clear();
}

// Adds the points at the end of the list, which matters because the last click that hits a tile
// decides whether it shows. Once clickCap is reached further points are dropped and the earlier
// ones stay. The lock is released before controlChanged saves the undo state and asks for a
// render.
void Tesserin_Plane::appendClicks(const Path& points, bool erase)
{
    {
        const juce::ScopedLock lock(settingsLock);
        for (const auto& point : points)
            if (clicks.size() < (size_t) tesserin::clickCap)
                clicks.push_back({ erase, PathPoint(point.x, point.y) });
    }
    controlChanged(lineOffTool.getComponent());
}

// A single click goes the same way as a list of them; any value but 0 means erase.
void Tesserin_Plane::addPoint(const PathPoint& point, int value)
{
    Path one;
    one.add(point);
    appendClicks(one, value != 0);
}

void Tesserin_Plane::takePointList(Path points, int value) { appendClicks(points, value != 0); }

void Tesserin_Plane::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    // Clicks are kept in pixels of the work image, so they would land on arbitrary tiles of
    // another picture.
    clearTilesAndClicks();
}

void Tesserin_Plane::releaseImageData()
{
    Layer::releaseImageData();
    clearTilesAndClicks();
    paper.markStale();
    paperCanvas.markStale();
    const juce::ScopedLock lock(settingsLock);
    customPaper = nullptr; // its path stays, and brings it back on the next render
    failedCustomPath = {};
}

void Tesserin_Plane::customImageChosen(SxImageRgbaBytes* image, juce::File file)
{
    // The paper canvas is cached under a key that holds the path, not the picture's contents, so a
    // file changed on disk would otherwise keep showing its old sheet.
    paperCanvas.markStale(); // another picture may come under the same path
    {
        const juce::ScopedLock lock(settingsLock);
        // The picture is cloned, so this style holds its own copy independent of the caller's
        // image. A null image leaves no picture, and a path given with it is then tried again by
        // the next render that uses custom paper.
        customPaper = SxHeldImage<SxImageRgbaBytes>(image != nullptr ? image->clone() : nullptr);
        settings.customImagePath = file == juce::File() ? juce::String() : file.getFullPathName();
        // Forgets an earlier failure, so that choosing the same path again gives it a new attempt.
        failedCustomPath = {};
    }
    controlChanged(customImageRow.get());
}

// Brings back the picture of a stored path. An unusable path changes nothing here, so the caller
// must have cleared the old picture already, as loadProperties does.
void Tesserin_Plane::restoreCustomPaper(const juce::String& path)
{
    if (! tesserin::isUsableCustomPaper(path))
        return;
    if (auto* row = customImageRow.get())
    {
        row->setImagePath(path, true); // the picture comes back through customImageChosen
        return;
    }
    // Decoded before the lock is taken, so that a large file does not hold up the others waiting
    // for the settings. A failure is remembered by its path, which stops renders from decoding it
    // again and keeps it out of the saved properties.
    SxHeldImage<SxImageRgbaBytes> picture(loadImageFile(juce::File(path)));
    const juce::ScopedLock lock(settingsLock);
    if (picture == nullptr)
        failedCustomPath = path;
    customPaper = std::move(picture);
}

// Finds the custom picture for one render, or null when paperStyle is not 1 or no picture can be
// had; drawPaper then falls back to the pack's paper. It looks under the lock, decodes without it,
// and locks again to store the outcome.
SxHeldImage<SxImageRgbaBytes> Tesserin_Plane::customPaperForRender(const TesserinPlaneSettings& look)
{
    if (look.paperStyle != 1)
        return nullptr;
    {
        const juce::ScopedLock lock(settingsLock);
        // Three cases end here: the picture is already held, there is no path, or this path failed
        // before. In the last two the returned reference is null.
        if (customPaper != nullptr || look.customImagePath.isEmpty() || failedCustomPath == look.customImagePath)
            return shared(customPaper.get());
    }
    // Released with the image data, or stored without a row to load it: decoded here once.
    SxHeldImage<SxImageRgbaBytes> picture(tesserin::isUsableCustomPaper(look.customImagePath)
                                              ? loadImageFile(juce::File(look.customImagePath))
                                              : nullptr);
    const juce::ScopedLock lock(settingsLock);
    // The user may have chosen another file during the decoding, so the outcome is recorded only
    // if the path is still the same. A picture that arrived in the meantime is kept, while this
    // render still uses the one it decoded itself.
    if (settings.customImagePath == look.customImagePath)
    {
        if (picture == nullptr)
            failedCustomPath = look.customImagePath;
        else if (customPaper == nullptr)
            customPaper = shared(picture.get());
    }
    return picture;
}

//==============================================================================
void Tesserin_Plane::installBuiltInPresets() { installPresetBundle(*this); }

void Tesserin_Plane::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    // The lock is held to the end of the method, because saveClicks reads the clicks without
    // locking by itself.
    const juce::ScopedLock lock(settingsLock);
    if (settings.backgroundFileName.isNotEmpty())
        set.setStringValue("backgroundFileName", settings.backgroundFileName);
    // A path is kept unless its file turned out not to be a picture.
    if (tesserin::isUsableCustomPaper(settings.customImagePath) && failedCustomPath != settings.customImagePath)
        set.setStringValue("customImagePath", settings.customImagePath);
    TesserinPlaneSettings::table().save(settings, set);
    // The number of tiles last laid out, written for information: loadProperties does not read it
    // back here.
    set.setIntValue("tileCount", lastTileCount.load());
    saveClicks(set);
}

// Call with settingsLock held. Without a work image the positions have no frame of reference, so
// no clicks are written at all.
void Tesserin_Plane::saveClicks(SxPropertySet& set) const
{
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work == nullptr || work->width <= 0 || work->height <= 0)
        return;
    // Stored in a 1000 × 1000 frame, so they land on the same spots of any size of the photo.
    const PathPoint frame(1000.0f, 1000.0f), image((float) work->width, (float) work->height);
    set.setIntValue("userClickCount", (int) clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i)
    {
        PathPoint p = clicks[i].position;
        // Target size first, source size second, each axis scaled by itself: on a work image of
        // 2000 × 500 the click (500, 250) is stored as (250, 500). Loaded onto one of 1000 × 250,
        // it becomes (250, 125).
        scaleByFitMode(p, frame, image, FitMode::stretch);
        set.setBoolValue(juce::String::formatted("userClickErase%d", (int) i), clicks[i].erase);
        // Six significant digits in the frame, so that stretching back and forth is stable.
        set.setStringValue(juce::String::formatted("userClickX%d", (int) i), toNumberText((double) p.x));
        set.setStringValue(juce::String::formatted("userClickY%d", (int) i), toNumberText((double) p.y));
        // An undo snapshot keeps the click where it is: through the frame and back it would move.
        if (SxPropertySet::MemorySnapshot::active())
        {
            set.setFloatValue(juce::String::formatted("userClickExactX%d", (int) i), clicks[i].position.x);
            set.setFloatValue(juce::String::formatted("userClickExactY%d", (int) i), clicks[i].position.y);
        }
    }
}

// Replaces the clicks by the stored ones, turned back from the 1000 × 1000 frame into work-image
// pixels. Without a work image the list stays as it is, which after loadProperties means empty.
void Tesserin_Plane::loadClicks(const SxPropertySet& set)
{
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work == nullptr || work->width <= 0 || work->height <= 0)
        return;
    const PathPoint frame(1000.0f, 1000.0f), image((float) work->width, (float) work->height);
    const double stored = set.getDoubleValue("userClickCount", 0.0);
    // Clamped while still a double, since converting a number beyond the range of int is
    // undefined; NaN and infinity count as no clicks.
    const int count = std::isfinite(stored) ? (int) std::clamp(stored, 0.0, (double) tesserin::clickCap) : 0;
    std::vector<tesserin::UserClick> loaded;
    for (int i = 0; i < count; ++i)
    {
        const juce::String x = juce::String::formatted("userClickX%d", i), y = juce::String::formatted("userClickY%d", i);
        // A count larger than the clicks stored ends at the last one there is.
        if (! set.containsKey(x) || ! set.containsKey(y))
            break;
        const double storedX = set.getDoubleValue(x, 0.0), storedY = set.getDoubleValue(y, 0.0);
        // A position that is not a finite number loses just this click; the later ones are still
        // read.
        if (! std::isfinite(storedX) || ! std::isfinite(storedY))
            continue;
        // A click a thousand pictures off the frame touches no tile; larger numbers would only
        // overflow the tile arithmetic.
        constexpr double farthest = 1.0e6;
        PathPoint p((float) std::clamp(storedX, -farthest, farthest), (float) std::clamp(storedY, -farthest, farthest));
        scaleByFitMode(p, image, frame, FitMode::stretch);
        const juce::String exactX = juce::String::formatted("userClickExactX%d", i), exactY = juce::String::formatted("userClickExactY%d", i);
        // The exact pair written in an undo snapshot wins over the frame's rounded one, so
        // repeated undo does not make a click drift.
        if (set.containsKey(exactX) && set.containsKey(exactY))
            p = PathPoint((float) set.getDoubleValue(exactX, p.x), (float) set.getDoubleValue(exactY, p.y));
        // The flag is compared with 0, so a stored -1 erases just as 1 does.
        loaded.push_back({ readStoredNumber(set, juce::String::formatted("userClickErase%d", i), -1.0, 1.0, 0.0) != 0.0, p });
    }
    // The list is built without the lock and moved in at once, so a render sees either the old
    // clicks or the new ones, not a part of them.
    const juce::ScopedLock lock(settingsLock);
    clicks = std::move(loaded);
}

void Tesserin_Plane::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    // Clearing comes first because loadClicks may return early; the previous clicks would then
    // survive into the loaded look.
    clearTilesAndClicks();
    paper.markStale();
    juce::String customPath;
    {
        const juce::ScopedLock lock(settingsLock);
        settings.backgroundFileName
            = packEntries::storedEntryName(set.getValue("backgroundFileName", {}), tesserin::backgroundPack);
        customPath = set.getValue("customImagePath", {});
        // Settings take the path only when it is usable now. The old picture and the old failure
        // go in the same locked block, so no render can pair the new path with the previous
        // picture.
        settings.customImagePath = tesserin::isUsableCustomPaper(customPath) ? customPath : juce::String();
        customPaper = nullptr;
        failedCustomPath = {};
        TesserinPlaneSettings::table().load(settings, set);
    }
    // Runs after the lock's block, as it may decode a file or go through the page's row, which
    // reports back by customImageChosen.
    restoreCustomPaper(customPath);
    loadClicks(set);
    updateControls();
    Layer::loadProperties(set, options);
}

//==============================================================================
void Tesserin_Plane::imageListItemSelected(GenericImageList* list, int index)
{
    if (list != nullptr && list == paperList.get())
    {
        // The index counts the pack's entry names in the order of this call, so the paper list has
        // to be filled in that same order. An index out of range leaves the paper alone.
        const juce::StringArray names = getResourcePackEntryNames(tesserin::backgroundPack, false);
        if (index >= 0 && index < names.size())
        {
            paper.markStale();
            const juce::ScopedLock lock(settingsLock);
            settings.backgroundFileName = names[index];
            // This paper is shown with its tint at full strength, replacing whatever strength was
            // set before.
            if (names[index] == "2_Gray")
                settings.paperTintStrength = 1.0f;
        }
        updateControls();
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

// Two buttons are told apart by component name and change data here; for any other control, or
// null, the new value is taken as already stored and just committed. Renaming either component
// would silently turn its button into a plain commit.
void Tesserin_Plane::controlChanged(juce::Component* control)
{
    const juce::String name = control != nullptr ? control->getName() : juce::String();
    if (name == "randomizeFilter")
    {
        // Only the seed: the render lays the tiles out again from it.
        const juce::ScopedLock lock(settingsLock);
        // Draws from 0 to 4999, a wider span than randomize uses; both lie well inside the stored
        // seed range.
        settings.seed = (int) (5000.0f * systemRandomFloat());
    }
    else if (name == "restoreShapesButton")
    {
        const juce::ScopedLock lock(settingsLock);
        clicks.clear();
    }
    changeCommitted();
}

// The common end of a change: the controls are updated before the undo state is saved and the
// render is requested.
void Tesserin_Plane::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
Tesserin_Plane::Snapshot Tesserin_Plane::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    // The returned copy is built before the lock is released, so settings, clicks and picture
    // belong to the same moment. The picture is a counted reference, not a copy of its pixels.
    return { settings, clicks, shared(customPaper.get()) };
}

tesserin::LayoutParameters tesserin::layoutParametersOf(const TesserinPlaneSettings& look) noexcept
{
    LayoutParameters layout;
    layout.tileSize = look.tileSize;
    layout.gutterSize = look.gutterSize;
    layout.dropShadowHeight = look.dropShadowHeight;
    layout.imageShift = look.imageShift;
    layout.tileStyle = look.tileStyle;
    layout.seed = look.seed;
    return layout;
}

// The layout hook of the family: a derived style such as RozevGrid overrides it, and both
// renderEffect and layoutTiles get their tiles through it. It works from the settings passed in,
// so it needs no lock.
std::vector<tesserin::PlaneTile> Tesserin_Plane::makeTiles(int width, int height, const TesserinPlaneSettings& look) const
{
    return tesserin::layoutPlaneTiles(width, height, tesserin::layoutParametersOf(look));
}

void Tesserin_Plane::keepTiles(const std::vector<tesserin::PlaneTile>& laidOut)
{
    // The count is stored apart from the list so that it can be read without copying the tiles;
    // for a moment it may be ahead of them.
    lastTileCount.store((int) laidOut.size());
    const juce::ScopedLock lock(settingsLock);
    tiles = laidOut;
}

SxHeldImage<SxImageRgbaBytes> Tesserin_Plane::paperFor(const Snapshot& snapshot, int W, int H, bool fullSize)
{
    const TesserinPlaneSettings& look = snapshot.look;
    const SxImageRgbaBytes* pack = loadBackground();
    // Frees the preview's sheet before the large one is made, which keeps the two from taking
    // memory together.
    if (fullSize)
        paperCanvas.release(); // the next preview has its own size anyway
    const SxHeldImage<SxImageRgbaBytes> custom = customPaperForRender(look);
    // Between previews the stretched and tinted paper stays: only a paper change redraws it.
    const juce::String paperKey = look.backgroundFileName + "|" + juce::String(custom != nullptr ? look.customImagePath : "")
                                  + "|" + juce::String::toHexString((int) look.paperTintColor) + "|"
                                  + exactCacheKey(look.paperTintStrength);
    // The key names everything drawPaper depends on besides the size: pack paper, custom path,
    // tint and strength. Anything new that changes the sheet must join the key, or previews would
    // go on showing the old one. A full-size sheet is made without being kept.
    return keptOrMade(paperCanvas, W, H, paperKey, ! fullSize, [&] {
        SxHeldImage<SxImageRgbaBytes> sheet(new SxImageRgbaBytes(W, H));
        tesserin::drawPaper(*sheet, custom.get(), pack, look.paperTintColor, look.paperTintStrength);
        return sheet;
    });
}

// Lays out the tiles for an image without drawing, so that the tile list and count are available
// before a render. Layout runs on a copy of the settings, with the lock taken briefly before and
// after.
void Tesserin_Plane::layoutTiles(const SxImageRgbaBytes& image)
{
    TesserinPlaneSettings look;
    {
        const juce::ScopedLock lock(settingsLock);
        look = settings;
    }
    auto laidOut = makeTiles(image.width, image.height, look);
    lastTileCount.store((int) laidOut.size());
    const juce::ScopedLock lock(settingsLock);
    tiles = std::move(laidOut);
}

// Returns the pack's paper, or null if none can be loaded. The cache owns the image, so the caller
// must not release it.
const SxImageRgbaBytes* Tesserin_Plane::loadBackground()
{
    juce::String name;
    {
        const juce::ScopedLock lock(settingsLock);
        name = settings.backgroundFileName;
    }
    if (SxImageRgbaBytes* kept = paper.findByKey(name))
        return kept;
    SxImageRgbaBytes* loaded = name.isNotEmpty() ? loadResourceImage(tesserin::backgroundPack, name) : nullptr;
    if (loaded == nullptr)
    {
        // A name the pack does not know, or none, falls back to the pack's default entry. It is
        // cached under the name asked for, so the next call finds it at once.
        const juce::String first = packEntries::storedEntryName({}, tesserin::backgroundPack);
        if (first.isNotEmpty())
            loaded = loadResourceImage(tesserin::backgroundPack, first);
    }
    if (loaded != nullptr && loaded->width <= 0)
    {
        // A picture without width cannot be stretched over anything, so its reference is given
        // back and it counts as not loaded.
        loaded->release();
        loaded = nullptr;
    }
    // The cache takes over the caller's reference.
    return paper.store(loaded, name);
}

namespace
{
    // The grey of the key's side over the pixel, by how little of the top face is there.
    PackedColor shadeKey(PackedColor pixel, int shade, int top) noexcept
    {
        // Where the top face is full the photo stays, and where it is absent the opaque grey
        // replaces it. Between, the grey lies over the photo with alpha 255 - top: top 55 gives
        // alpha 200, so shade 100 over an opaque channel of 200 comes to about 122.
        if (top == 255)
            return pixel;
        const auto grey = (uint8_t) shade;
        if (top == 0)
            return packed::make(255, grey, grey, grey);
        uint8_t d[4] = { packed::alpha(pixel), packed::red(pixel), packed::green(pixel), packed::blue(pixel) };
        tesserin::compositePixelOver(d, packed::make((uint8_t) (255 - top), grey, grey, grey));
        return packed::make(d[0], d[1], d[2], d[3]);
    }
}

void Tesserin_Plane::drawTiles(SxImageRgbaBytes& layer, const SxImageRgbaBytes& input,
                               const std::vector<tesserin::PlaneTile>& tileList, const std::vector<bool>& shown,
                               const tesserin::KeyShapeMasks& masks, const TesserinPlaneSettings& look, bool bilinear) const
{
    // What depends on the tile alone is worked out once per tile here and just read in the pixel
    // loop below.
    std::vector<tesserin::TileLook> looks;
    looks.reserve(tileList.size());
    for (const auto& tile : tileList)
        looks.push_back(tesserin::tileLookOf(tile, look, layer.width, layer.height));
    const auto boxes = tesserin::clampedTileBoxes(tileList, layer.width, layer.height);
    // Row bands run on several threads, so this callback may write to row y alone and must only
    // read the shared data. Where tiles overlap, the later one in the list lies on top.
    tesserin::forEachTileSpan(boxes, shown, layer.width, layer.height, [&](size_t i, int y, int firstX, int endX) {
        const tesserin::TileLook& t = looks[i];
        const SxTransform& placement = tileList[i].placement;
        uint8_t* d = layer.getLinePointer(y) + (size_t) firstX * 4;
        for (int x = firstX; x < endX; ++x, d += 4)
        {
            float u = (float) x, v = (float) y;
            // Turns the plane point into the tile's own unit square, in place; the three masks are
            // then read at the same u and v.
            placement.mapToUnitSquare(u, v);
            const int ov = tesserin::sampleUnitMask(*masks.outline, u, v, bilinear);
            // Outside the outline nothing is drawn, and the costlier photo lookup is skipped.
            if (ov == 0)
                continue;
            PackedColor pixel = tesserin::tileSourcePixel(t, input, x, y, bilinear);
            pixel = shadeKey(pixel, tesserin::sampleUnitMask(*masks.shade, u, v, bilinear),
                             tesserin::sampleUnitMask(*masks.top, u, v, bilinear));
            // Toned after shading, so the tone covers the key's grey sides as well as its face.
            // The outline's coverage goes into the alpha last, which gives soft edges over the
            // shadow or the tiles below.
            pixel = tesserin::toneTilePixel(pixel, t, x, y);
            tesserin::compositePixelOver(d, tesserin::withOutlineAlpha(pixel, ov));
        }
    });
}

void Tesserin_Plane::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return;
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& image = *result;
    image.copyPixelsFrom(input);
    const int W = image.width, H = image.height;
    if (W <= 0 || H <= 0)
        return;
    const bool fullSize = renderRequest.fullSize != 0;
    // Shadow sizes and blur are multiplied by this; a zero, negative or non-finite scale would
    // spoil them, so 1 stands in.
    const float s = renderRequest.scale > 0.0f && std::isfinite(renderRequest.scale) ? renderRequest.scale : 1.0f;

    // The controls and tools may change all of this while the render runs: one consistent copy.
    Snapshot snapshot = takeSnapshot();
    const TesserinPlaneSettings& look = snapshot.look;

    // The clicks were made on the work image: on a save they move with the picture's size.
    const SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    // With a work image 1000 wide and a save 4000 wide, a click at x = 250 moves to 1000. Only the
    // snapshot's copy is moved; the clicks on record stay in work-image pixels.
    if (fullSize && work != nullptr && work->width > 0 && work->height > 0)
        for (auto& click : snapshot.clicks)
            scaleByFitMode(click.position, PathPoint((float) W, (float) H), PathPoint((float) work->width, (float) work->height),
                           FitMode::stretch);

    const auto tileList = makeTiles(W, H, look);
    // Recorded before anything is drawn, so getTiles and the saved count match this layout even if
    // the drawing ends early.
    keepTiles(tileList);

    // The paper lies on the photograph: where it is see-through ("0_None") the photograph shows.
    compositeImageOver(image, *paperFor(snapshot, W, H, fullSize));
    drawTileField(image, input, tileList, snapshot, s, fullSize);
}

// Draws the shadow and tiles flat on a layer of the picture's size, then projects that layer over
// the paper already in the image. The flag fullSize selects bilinear sampling throughout; previews
// read single pixels.
void Tesserin_Plane::drawTileField(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                                   const std::vector<tesserin::PlaneTile>& tileList, const Snapshot& snapshot, float s,
                                   bool fullSize)
{
    const TesserinPlaneSettings& look = snapshot.look;
    const int W = image.width, H = image.height;
    const tesserin::KeyShapeMasks masks = tesserin::keyShapeMasks();
    if (! masks.complete() || tileList.empty())
        return; // without its shapes a key cannot be drawn: the paper alone

    const tesserin::PlanePerspective perspective(W, H);
    // The user clicked on the picture as seen, after the perspective, while tiles lie on the flat
    // plane; the clicks are therefore taken back to the plane before they are tested against the
    // outlines.
    const auto planeClicks = tesserin::clicksOnPlane(snapshot.clicks, perspective);
    std::vector<bool> shown(tileList.size());
    for (size_t i = 0; i < tileList.size(); ++i)
        shown[i] = tesserin::isTileVisible(tileList[i], planeClicks, *masks.outline, fullSize);

    const int margin = tesserin::shadowMargin(look.dropShadowHeight, s);
    // Hidden tiles cast no shadow. The margin leaves room round the plane for the blur, whose
    // radius grows with the scale: 10 pixels at 1, 20 at 2.
    const auto shadow = tesserin::blurredShadowMask(tileList, shown, *masks.outline, W, H, margin, 10.0f * s, fullSize);
    SxHeldImage<SxImageRgbaBytes> layer(new SxImageRgbaBytes(W, H));
    layer->clear();
    // The shadow goes down before the first tile, so it lies beneath all of them and no tile
    // darkens its neighbour's face.
    tesserin::compositeShadow(*layer, *shadow, tesserin::shadowColour(look.dropShadowStrength),
                              tesserin::shadowOffset(look.dropShadowHeight, s));
    drawTiles(*layer, input, tileList, shown, masks, look, fullSize);
    tesserin::drawPlaneInPerspective(image, *layer, perspective, fullSize);
}
