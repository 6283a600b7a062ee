/*
 * Turns an item's picture into two grey masks, the chalk body and its outline, and keeps two paint
 * layers over the item, one for colour and one for erased chalk. Changes take one of two ways:
 * what is applied while compositing, such as colour or grain, needs just a repaint, while others
 * set needsChalkRender and ask the owner for a render. Pictures are reference counted and may be
 * shared with undo snapshots, so code that writes pixels in place first makes sure the item has a
 * copy of its own. Handlers hold editLock() while they change what a render may be reading, and
 * repaint after releasing it. Saving and loading either share the pictures with a snapshot or
 * convert them to and from text.
 */
#include "SxSlatewiseFunItem.h"

#include "SlatewiseStoredPictures.h"

#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "colour/strokes/SxBrush.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxStoredNumber.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxOutlines.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxBoundValueLock.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxUiImages.h"

#include <functional>

#include <algorithm>
#include <cmath>

namespace
{
    // The paint layers have a fixed size whatever the item measures. Strokes reach them through
    // the item's unit square, so paint moves, turns and stretches with the item.
    constexpr int colorBrushSide = 500;
    constexpr int chalkEraseSide = 300;

    uint8_t storedChannel(const SxPropertySet& set, const char* key)
    {
        return (uint8_t) readStoredInt(set, key, 0, 255, 0);
    }

    // The chalk strength is a slider's 0 … 1: it scales the chalk's alpha, which a larger value
    // would carry past the int range.
    float storedStrength(const SxPropertySet& set, const char* key)
    {
        return (float) readStoredNumber(set, key, 0.0, 1.0, 0.0);
    }

    // The grain's offset (pixels) and turn (radians) only matter modulo the texture; held where
    // a float still resolves a pixel.
    float storedTextureNumber(const SxPropertySet& set, const char* key)
    {
        return (float) readStoredNumber(set, key, -1.0e6, 1.0e6, 0.0);
    }

    // Takes over the caller's reference without adding one, so callers pass a new, cloned or
    // retained image. The old image is released first: handing in the image the slot already
    // holds, without an extra reference, could destroy it.
    template <typename Image>
    void replaceImage(Image*& slot, Image* replacement)
    {
        if (slot != nullptr)
            slot->release();
        slot = replacement;
    }

    // For pictures that a property set goes on holding: the added reference is the one the item
    // gives up later. The image must not be null.
    template <typename Image>
    Image* retained(Image* image)
    {
        image->retain();
        return image;
    }

    template <typename Image>
    Image* cloneOrNull(const Image* image)
    {
        return image != nullptr ? image->clone() : nullptr;
    }

    // The name decides what a click does, because editButtonClicked chooses by it. Normal and
    // hover share one picture, and the active picture shows while the button is pressed.
    SxImageButton* makeHeaderButton(SxSlatewiseFunItem& item, const char* name, const char* icon, const char* activeIcon,
                                    const char* tooltip, const char* bounds)
    {
        auto* button = new SxImageButton(name);
        const juce::Image normal = getUiJuceImage(icon), active = getUiJuceImage(activeIcon);
        button->setImages(false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, active, 1.0f, {});
        button->setTooltip(tooltip);
        button->addListener(&item);
        juce::RelativeRectangle(bounds).applyToComponent(*button);
        return button;
    }

    // The edit panel tells its item when it goes, before its controls do. Its rows write the
    // item, which the composite reads under the items' lock: they write under that one, not
    // the lock of the tab the panel sits in.
    class ChalkEditPanel : public SxComponent, public SxBoundValueLockHolder
    {
    public:
        explicit ChalkEditPanel(juce::CriticalSection& itemsLock) : SxComponent(juce::String())
        {
            setBoundValueLock(&itemsLock);
        }
        // This body runs before the component base lets go of the child controls, so the item can
        // drop its pointers while they are still valid.
        ~ChalkEditPanel() override
        {
            if (onDelete)
                onDelete();
        }
        // Set by beginEditPanel and emptied by the item's destructor; empty means that no item is
        // left to tell.
        std::function<void()> onDelete;
    };

    // Walks the pixels of an image laid over the item's unit square that a dab of the tip
    // centred on the point covers, handing each one with its tip value t > 0.
    template <typename Visit>
    void walkDab(const SxTransform& item, int width, int height, const PathPoint& point, const SxImageAlphaByte& tip,
                 Visit&& visit)
    {
        if (width <= 0 || height <= 0 || tip.isEmpty())
            return;
        const float halfW = (float) tip.width / 2.0f, halfH = (float) tip.height / 2.0f;
        float umin = 1.0e30f, umax = -1.0e30f, vmin = 1.0e30f, vmax = -1.0e30f;
        // The corners run through (-,-), (-,+), (+,-) and (+,+). All four are needed, since on a
        // turned item any of them can be the outermost one in the unit square.
        for (int corner = 0; corner < 4; ++corner)
        {
            float u = point.x + (corner / 2 == 0 ? -halfW : halfW);
            float v = point.y + (corner % 2 == 0 ? -halfH : halfH);
            item.mapToUnitSquare(u, v);
            umin = std::min(umin, u), umax = std::max(umax, u);
            vmin = std::min(vmin, v), vmax = std::max(vmax, v);
        }
        // Turned far off the square (or a degenerate item) the bounds are not finite: nothing.
        if (! (std::isfinite(umin) && std::isfinite(umax) && std::isfinite(vmin) && std::isfinite(vmax)))
            return;
        // Limiting the value as a double keeps the conversion to int in range. A dab wholly
        // outside still visits the edge pixels: with 500 columns and u from 1.2 to 1.4, column 499
        // is looked at, and the tip test below rejects it.
        const auto column = [width](float u) { return (int) std::clamp((double) width * u, 0.0, (double) (width - 1)); };
        const auto row = [height](float v) { return (int) std::clamp((double) height * v, 0.0, (double) (height - 1)); };
        const int tipLeft = (int) (point.x - halfW), tipTop = (int) (point.y - halfH);
        for (int y = row(vmin); y <= row(vmax); ++y)
            for (int x = column(umin); x <= column(umax); ++x)
            {
                // Goes from the image pixel back to the tip instead of from the tip to the image,
                // so an enlarged dab leaves no gaps. Column 250 of 500 becomes 0.5, is mapped onto
                // the item, and the distance from the tip's top left corner selects the tip value.
                float px = (float) x / (float) width, py = (float) y / (float) height;
                item.mapFromUnitSquare(px, py);
                const int tx = (int) px - tipLeft, ty = (int) py - tipTop;
                if (! tip.contains(tx, ty))
                    continue;
                const int t = tip.data[(size_t) ty * (size_t) tip.width + (size_t) tx];
                if (t > 0)
                    visit(x, y, t);
            }
    }
}

//==============================================================================
SxSlatewiseFunItem::SxSlatewiseFunItem()
{
    showsEditHandle = true;
    // A random shift and turn give items with the same texture different grain.
    textureOffset = { 150.0f * systemRandomFloat(), 150.0f * systemRandomFloat(), 1.0f };
    const int quarter = (int) (4.0f * systemRandomFloat());
    // The quarters 0 to 3 give turns of -45, 45, 135 and 225 degrees, so the grain always starts
    // on a diagonal.
    textureRotation = (float) quarter * juce::MathConstants<float>::halfPi - juce::MathConstants<float>::pi / 4.0f;
}

SxSlatewiseFunItem::~SxSlatewiseFunItem()
{
    // chalkPanel becomes null by itself when the panel is deleted elsewhere, so the panel is
    // deleted here only if it still exists.
    if (auto* panel = static_cast<ChalkEditPanel*>(chalkPanel.getComponent()))
    {
        // No calls into the item while it is being destroyed.
        panel->onDelete = nullptr;
        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel);
        // The chalk row holds pointers to chalkColor and chalkColorStrength, so the panel has to
        // go before the item's members do.
        delete panel;
    }
    releaseChalkImages();
}

// Gives up the item's references only; an image that a snapshot also holds lives on there. The
// casts are needed because the template cannot deduce its image type from a bare nullptr.
void SxSlatewiseFunItem::releaseChalkImages()
{
    replaceImage(chalkAlpha, (SxImageAlphaByte*) nullptr);
    replaceImage(outlineImage, (SxImageAlphaByte*) nullptr);
    replaceImage(colorBrushImage, (SxImageRgbaBytes*) nullptr);
    replaceImage(chalkEraseImage, (SxImageAlphaByte*) nullptr);
}

// Swaps the picture for the one its own JPEG text decodes to, so the item looks now as it will
// after loading. Later saves can then write the same text again instead of compressing the picture
// once more. If decoding fails, the picture stays as it was.
void SxSlatewiseFunItem::keepPictureAsStored()
{
    if (! savePlacementImageToPreset || image == nullptr || image->isEmpty())
        return;
    const juce::String text = slatewise::pictureAsJpegText(*image, 0.8f);
    SxImageRgbaBytes* stored = slatewise::pictureFromText(text, maximumStoredPictureSide);
    if (stored == nullptr)
        return;
    setImage(stored, true);
    storedPictureText = text;
    // Read back from image after setImage, because the stored text is matched to its picture by
    // pointer. The masks come from the earlier pixels, hence the render mark.
    storedPicture = image;
    needsChalkRender = true;
}

// The masks and paint layers are cloned, so strokes on the copy leave the source alone. A source
// that is not a chalk item passes on the plain item's values only.
void SxSlatewiseFunItem::copyFrom(const SxFunItem& other)
{
    SxFunItem::copyFrom(other);
    const auto* chalk = dynamic_cast<const SxSlatewiseFunItem*>(&other);
    if (chalk == nullptr)
        return;
    // The copy's picture is a clone of the same pixels: the same stored text stands for it.
    const bool sameStoredPicture = chalk->storedPicture != nullptr && chalk->storedPicture == chalk->image;
    storedPictureText = sameStoredPicture ? chalk->storedPictureText : juce::String();
    storedPicture = sameStoredPicture ? image : nullptr;
    // The copy takes the same owner and lock as its source, so its edits are kept apart from the
    // same renders.
    owner = chalk->owner;
    itemsLock = chalk->itemsLock;
    replaceImage(chalkAlpha, cloneOrNull(chalk->chalkAlpha));
    replaceImage(outlineImage, cloneOrNull(chalk->outlineImage));
    replaceImage(colorBrushImage, cloneOrNull(chalk->colorBrushImage));
    replaceImage(chalkEraseImage, cloneOrNull(chalk->chalkEraseImage));
    // A copy always carries its picture: it may outlive the source it came from.
    savePlacementImageToPreset = true;
    chalkColor = chalk->chalkColor;
    chalkColorStrength = chalk->chalkColorStrength;
    shadingTextureFileName = chalk->shadingTextureFileName;
    // The cloned masks are exactly as current or outdated as the source's, so the mark goes with
    // them.
    needsChalkRender = chalk->needsChalkRender;
    flippedH = chalk->flippedH;
    flippedV = chalk->flippedV;
}

//==============================================================================
void SxSlatewiseFunItem::makeColorBrushImage() { replaceImage(colorBrushImage, new SxImageRgbaBytes(colorBrushSide, colorBrushSide)); }

void SxSlatewiseFunItem::makeChalkEraseImage(int side) { replaceImage(chalkEraseImage, new SxImageAlphaByte(side, side)); }

// Existing images are kept whatever size is asked for, which preserves strokes and loaded layers.
// Their size does not matter to the strokes, as walkDab works in fractions of the item.
void SxSlatewiseFunItem::ensurePaintImages(int eraseSide)
{
    if (colorBrushImage == nullptr)
        makeColorBrushImage();
    if (chalkEraseImage == nullptr)
        makeChalkEraseImage(eraseSide);
}

void SxSlatewiseFunItem::replaceChalkAlpha(SxImageAlphaByte* alpha) { replaceImage(chalkAlpha, alpha); }

void SxSlatewiseFunItem::replaceOutline(SxImageAlphaByte* outline) { replaceImage(outlineImage, outline); }

// Masks that already have the picture's size keep their contents, and others are replaced. This
// size comes from the picture, whereas renderChalk takes its size from the item's scale and the
// render scale.
void SxSlatewiseFunItem::ensureChalkImages()
{
    if (image != nullptr && ! image->isEmpty())
    {
        const auto sized = [this](SxImageAlphaByte* mask) {
            return mask != nullptr && mask->width == image->width && mask->height == image->height;
        };
        if (! sized(chalkAlpha))
            replaceChalkAlpha(new SxImageAlphaByte(image->width, image->height));
        if (! sized(outlineImage))
            replaceOutline(new SxImageAlphaByte(image->width, image->height));
    }
    ensurePaintImages(chalkEraseSide);
}

// Built on first use from the picture and null without one. The item keeps ownership, so the
// pointer is valid only until the chalk is next replaced.
SxImageAlphaByte* SxSlatewiseFunItem::getChalkAlpha()
{
    if (chalkAlpha == nullptr && image != nullptr && ! image->isEmpty())
        chalkAlpha = new SxImageAlphaByte(*image);
    return chalkAlpha;
}

void SxSlatewiseFunItem::renderChalk(const RenderRequest& request)
{
    ensurePaintImages(chalkEraseSide);
    // Dropped before the checks below, so an item that cannot be chalked ends up with no masks
    // instead of outdated ones.
    replaceOutline(nullptr);
    replaceChalkAlpha(nullptr);
    // A zero, negative or non-finite scale counts as 1, which also keeps the division below valid.
    const double s = request.scale > 0.0f && std::isfinite(request.scale) ? request.scale : 1.0;
    // Three mask pixels per unit of item size, divided by the render scale: an item 625 wide gets
    // 1875 at scale 1 and 937.5 at scale 2, before the margin is added.
    double w = 3.0 / s * scale.x, h = 3.0 / s * scale.y;
    // Every item the effect renders has a picture; a broken one (or a size from a damaged
    // set) has nothing to chalk.
    if (image == nullptr || image->isEmpty() || ! std::isfinite(w) || ! std::isfinite(h) || w < 2.0 || h < 2.0)
        return;
    // A stored size far beyond any image would ask for gigabytes: the chalk keeps the item's
    // shape at a bounded size, the compositing stretches it over the item anyway.
    const double fit = std::min(1.0, (double) (maximumChalkSide - 10) / std::max(w, h));
    const int width = (int) (w * fit + 10.0), height = (int) (h * fit + 10.0);

    // A margin of 5 pixels top and left and 10 right and bottom stays clear, so the outline
    // and the blurs that follow have room to fade out.
    auto* alpha = new SxImageAlphaByte(width, height);
    const SxRectF from = SxRectF::ofImage(image->width, image->height);
    const SxRectF to(5.0f, 5.0f, (float) (width - 11), (float) (height - 11));
    drawImageAsGrey(*alpha, *image, from, to, 4);
    fadeAlphaImage(*alpha, 0.35f);

    // Cloned after the fade, so the outline is found on the faded chalk. The edge pass then works
    // in place on the clone and leaves the chalk body untouched.
    auto* outline = alpha->clone();
    edgeOutlineAlphaScaled(*outline, *outline, 0.85f, (float) std::max(width, height));
    fadeAlphaImage(*outline, 0.1f);
    // Plain assignments are enough here, because both slots were released and emptied at the top.
    outlineImage = outline;
    chalkAlpha = alpha;
    // Called last, so that it finds both masks in place.
    chalkRendered(request);
}

//==============================================================================
void SxSlatewiseFunItem::eraseChalkStroke(const PathPoint& point, SxBrush& brush, int opacity, bool restore)
{
    // The mask may be shared with an undo snapshot, and drawing into it directly would change the
    // past state too. Without a mask there is nothing to draw on.
    if (unsharedForWriting(chalkEraseImage) == nullptr)
        return;
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    const int strength = std::clamp(opacity, 0, 255);
    SxImageAlphaByte& erase = *chalkEraseImage;
    walkDab(*this, erase.width, erase.height, point, tip, [&](int x, int y, int t) {
        uint8_t& e = erase.data[(size_t) y * (size_t) erase.width + (size_t) x];
        // Restoring takes off the full tip value and ignores the opacity; the value stops at 0,
        // where nothing is erased.
        if (restore)
            e = (uint8_t) std::max(0, e - t);
        else
        {
            // Erasing closes part of the gap to 255, so repeated dabs build up smoothly. With a
            // tip value of 128 and an opacity of 128 the weight is 64; a pixel at 100 then gains
            // 64 × 155 / 255, about 39, and becomes 139.
            const int weighted = (int) std::lround(t * strength / 255.0);
            e = (uint8_t) std::min(255, e + (int) std::lround(weighted * (255 - e) / 255.0));
        }
    });
}

void SxSlatewiseFunItem::paintColorStroke(const PathPoint& point, SxBrush& brush, PackedColor colour, bool erase)
{
    if (unsharedForWriting(colorBrushImage) != nullptr)
        stampIntoImage(*colorBrushImage, point, brush, colour, erase);
}

// Uses the same walk over the item as the chalk eraser, but writes into a colour picture. The
// caller must make sure that the target is not shared, as it is changed in place.
void SxSlatewiseFunItem::stampIntoImage(SxImageRgbaBytes& target, const PathPoint& point, SxBrush& brush,
                                        PackedColor colour, bool erase)
{
    const SxImageAlphaByte& tip = brush.getBrushImage(1.0f, 0.0f);
    const int colourAlpha = packed::alpha(colour);
    walkDab(*this, target.width, target.height, point, tip, [&](int x, int y, int t) {
        uint8_t* pixel = target.getLinePointer(y) + (size_t) x * 4; // alpha, red, green, blue
        if (erase)
        {
            // Only the alpha is lowered and the colour channels stay. The opacity of the given
            // colour plays no part in erasing.
            pixel[0] = (uint8_t) std::max(0, pixel[0] - t);
            return;
        }
        const int j = (int) std::lround(t * colourAlpha / 255.0);
        // Reached only when tip and colour are both fully opaque; the pixel is then simply
        // replaced.
        if (j >= 255)
        {
            target.setPixel(colour, x, y);
            return;
        }
        // Besides saving work, this keeps the divisor below above zero when the pixel is clear as
        // well.
        if (j <= 0)
            return;
        // Mixed without premultiplying: the painted colour keeps its hue over clear pixels.
        const int l = (int) std::lround((255 - j) * pixel[0] / 255.0);
        const int channels[3] = { packed::red(colour), packed::green(colour), packed::blue(colour) };
        // Example: j = 128 over a pixel of alpha 100 leaves l = 50. A red of 0 painted with 200
        // becomes 25600 / 178 = 143, and the alpha becomes 178. Over a clear pixel l is 0 and the
        // painted colour comes out unchanged.
        for (int c = 0; c < 3; ++c)
            pixel[1 + c] = (uint8_t) ((l * pixel[1 + c] + j * channels[c]) / (j + l));
        pixel[0] = (uint8_t) (j + l);
    });
}

void SxSlatewiseFunItem::clearColorPaint()
{
    if (unsharedForWriting(colorBrushImage) != nullptr)
        colorBrushImage->clear();
}

// Zero is the state eraseChalkStroke counts up from, so the whole chalk shows again. The mask
// keeps its size.
void SxSlatewiseFunItem::clearChalkErase()
{
    if (unsharedForWriting(chalkEraseImage) != nullptr)
        std::fill_n(chalkEraseImage->data, (size_t) chalkEraseImage->width * (size_t) chalkEraseImage->height, (uint8_t) 0);
}

//==============================================================================
juce::String SxSlatewiseFunItem::textureNameAt(int index)
{
    const juce::StringArray names = getResourcePackEntryNames(texturePack, false);
    // An index outside the pack, such as -1 for no selection, gives an empty name, which
    // saveProperties leaves out.
    return juce::isPositiveAndBelow(index, names.size()) ? names[index] : juce::String();
}

void SxSlatewiseFunItem::randomizeChalk()
{
    needsChalkRender = true;
    const int count = getResourcePackEntryCount(texturePack);
    // With 10 textures a draw of 0.37 gives 3.7, so index 3. An empty pack gives index 0 and
    // therefore an empty name.
    shadingTextureFileName = textureNameAt((int) ((float) count * systemRandomFloat()));
    // Keeps the strength between 0.2 and 0.7, inside the 0 to 1 that loading accepts.
    chalkColorStrength = 0.2f + 0.5f * systemRandomFloat();
    if (chalkPanel != nullptr)
    {
        notifyChanged();
        if (chalkRow != nullptr)
            chalkRow->selectItemByName(shadingTextureFileName);
    }
}

void SxSlatewiseFunItem::textureSelected(GenericImageList*, int index)
{
    {
        const juce::ScopedLock lock(editLock());
        // The list shows thumbnailPack while the name is looked up in texturePack, so the entries
        // of both packs must stay in the same order.
        shadingTextureFileName = textureNameAt(index);
    }
    notifyChanged();
    // The grain is laid on while compositing: the chalk images stay.
    renderBoundingBox();
}

// An open panel is refreshed here; without one chalkRow is null and only the base runs. Derived
// items extend this, and loadProperties reaches their version through the virtual call.
void SxSlatewiseFunItem::notifyChanged()
{
    SxFunItem::notifyChanged();
    if (chalkRow != nullptr)
        chalkRow->update();
}

//==============================================================================
juce::CriticalSection& SxSlatewiseFunItem::editLock() const noexcept
{
    // Items without a lock of their own share this one, so callers always get a lock they can
    // take. The lock is re-entrant: a method that holds it may call another that takes it.
    static juce::CriticalSection unowned;
    return itemsLock != nullptr ? *itemsLock : unowned;
}

// Does nothing without an owner or its callback, so the handlers can call it without checking.
void SxSlatewiseFunItem::saveUndoState()
{
    if (owner != nullptr)
        if (auto* callback = owner->getLayerCallback())
            callback->saveUndoState();
}

void SxSlatewiseFunItem::renderRegion(const SxRectF& region)
{
    if (owner != nullptr)
        if (auto* callback = owner->getLayerCallback())
            callback->renderRegion(region, 0);
}

void SxSlatewiseFunItem::requestOwnerRender()
{
    if (owner != nullptr)
        owner->requestRender(nullptr);
}

SxRectF SxSlatewiseFunItem::grownByCanvasMargin(SxRectF box) const
{
    // An empty box stays empty; grown, it would become a real region around its position and cause
    // a needless repaint.
    if (box.isEmpty())
        return box;
    const GenericAppDocument* canvas = findDocument();
    const float zoom = canvas != nullptr && canvas->getZoom() > 0.0f ? canvas->getZoom() : 1.0f;
    // Dividing by the zoom keeps the margin at about 30 screen pixels: it is 31 units at zoom 1,
    // 16 at zoom 2 and 61 at zoom 0.5.
    const float margin = (float) (int) (30.0f / zoom + 1.0f);
    return { box.left - margin, box.top - margin, box.right + margin, box.bottom + margin };
}

// The control's name selects one of three ways. A new chalk colour needs a repaint only, the close
// button ends the editing, and any other control has the masks rendered again.
void SxSlatewiseFunItem::controlChanged(juce::Component* control)
{
    const juce::String name = control != nullptr ? control->getName() : juce::String();
    if (name == "chalkColorPicker" || name == "chalkColorPickerColor")
    {
        renderBoundingBox();
        saveUndoState();
        return;
    }
    if (name == "sxSlatewiseFunCloseButton")
    {
        closePanel();
        return;
    }
    notifyChanged();
    saveUndoState();
    {
        // The lock protects the mark from a render running at the same time and is released before
        // the owner is asked for the next one.
        const juce::ScopedLock lock(editLock());
        needsChalkRender = true;
    }
    requestOwnerRender();
}

void SxSlatewiseFunItem::closePanel()
{
    saveUndoState();
    notifyChanged();
    {
        const juce::ScopedLock lock(editLock());
        needsChalkRender = true;
    }
    requestOwnerRender();
    editCallOutClosed();
    auto* main = getGenericAppComponent();
    // The panel is taken out but not deleted, so beginEditPanel can show it again with its
    // controls. The pointer is tested only after editCallOutClosed, since it turns null if the
    // panel is deleted on the way.
    if (main != nullptr && chalkPanel != nullptr && chalkPanel->getParentComponent() == main)
        main->removeChildComponent(chalkPanel.getComponent());
}

// The names must match those given in addHeader letter for letter, including the spelling of the
// vertical one. Other buttons, the close button among them, go on to controlChanged.
void SxSlatewiseFunItem::editButtonClicked(juce::Button* button)
{
    const juce::String name = button != nullptr ? button->getName() : juce::String();
    if (name == "flipHorizontalButton")
        flip(true);
    else if (name == "flipVerticleButton")
        flip(false);
    else if (name == "rotateRightButton")
        rotateRight();
    else
        controlChanged(button);
}

void SxSlatewiseFunItem::flip(bool horizontal)
{
    {
        // The pictures are mirrored in place: not while a render composites them.
        const juce::ScopedLock lock(editLock());
        (horizontal ? flippedH : flippedV) = ! (horizontal ? flippedH : flippedV);
        // A shared picture belongs to someone else (its owner, an undo snapshot): the item
        // mirrors its own copy.
        if (image != nullptr && (! ownsImage || image->getReferenceCount() > 1))
            setImage(image->clone(), true);
        if (image != nullptr)
            image->flip(horizontal);
        storedPicture = nullptr; // mirrored in place: its stored text no longer stands for it
        // The finished masks are mirrored together with the picture, so no new chalk render is
        // needed. Mirroring the paint layers too keeps erased and coloured places over the same
        // part of the picture.
        for (auto** mask : { &chalkAlpha, &outlineImage, &chalkEraseImage })
            if (unsharedForWriting(*mask) != nullptr)
                (*mask)->flip(horizontal);
        if (unsharedForWriting(colorBrushImage) != nullptr)
            colorBrushImage->flip(horizontal);
    }
    renderBoundingBox();
    saveUndoState();
    notifyChanged();
}

// Returns a copy, so callers can go on using the box after the lock is released.
SxRectF SxSlatewiseFunItem::lockedBoundingBox() const
{
    const juce::ScopedLock lock(editLock());
    return getBoundingBox();
}

// Subtracting a quarter turn rotates to the right. The pixels and masks stay as they are, since
// the turn lies in the item's orientation.
void SxSlatewiseFunItem::rotateRight()
{
    SxRectF region = lockedBoundingBox();
    {
        const juce::ScopedLock lock(editLock());
        orientation -= juce::MathConstants<double>::halfPi;
        updateCorners();
        // The repaint has to cover the old and the new position: a 200 × 100 item turned about its
        // centre becomes 100 × 200, and the region becomes 200 × 200. updateCorners comes first so
        // that the new box is the turned one.
        region.expandToInclude(getBoundingBox());
    }
    renderRegion(grownByCanvasMargin(region));
    saveUndoState();
    notifyChanged();
}

//==============================================================================
bool SxSlatewiseFunItem::beginEditPanel(SxComponent& container)
{
    // A closed panel may still exist outside any parent. It is put into the container again, and
    // false tells the caller not to build controls into it.
    if (chalkPanel != nullptr)
    {
        container.addAndMakeVisible(chalkPanel.getComponent());
        return false;
    }
    editControls.clear();
    // The panel keeps a pointer to this lock for the values its rows write, so the lock must
    // outlive the panel.
    auto* panel = new ChalkEditPanel(editLock());
    panel->onDelete = [this] { editPanelDeleted(); };
    panel->setSize(container.getWidth(), container.getHeight());
    container.addAndMakeVisible(panel);
    chalkPanel = panel;
    return true;
}

// Forgets the controls, which are deleted with their panel, so that later refreshes skip them.
// Derived items with further control pointers clear those in their own version.
void SxSlatewiseFunItem::editPanelDeleted()
{
    editControls.clear();
    chalkRow = nullptr;
    flipHorizontalButton = flipVerticalButton = rotateButton = nullptr;
}

void SxSlatewiseFunItem::addHeader(juce::Component& panel)
{
    auto* bar = new juce::ImageComponent("barBackground");
    bar->setImage(getUiJuceImage("ui_bar-gradient"), juce::RectanglePlacement::stretchToFit);
    bar->setBounds(5, 0, panel.getWidth() - 10, 28);
    // The bar is just a background: it takes no clicks, and the buttons added after it lie on top
    // of it.
    bar->setInterceptsMouseClicks(false, false);
    panel.addAndMakeVisible(bar);

    rotateButton = makeHeaderButton(*this, "rotateRightButton", "tool_rotate", "tool_rotate-active",
                                    "Rotate your object 90 degrees to the right.", "32, 2, left + 26, top + 24");
    flipHorizontalButton = makeHeaderButton(*this, "flipHorizontalButton", "tool_flip-h", "tool_flip-h-active",
                                            "Flip the image horizontally.", "105, 2, left + 26, top + 24");
    flipVerticalButton = makeHeaderButton(*this, "flipVerticleButton", "tool_flip-v", "tool_flip-v-active",
                                          "Flip the image vertically.", "180, 2, left + 26, top + 24");
    for (auto* button : { rotateButton, flipHorizontalButton, flipVerticalButton })
        panel.addAndMakeVisible(button);
}

SxColorChipImageListSlider* SxSlatewiseFunItem::makeChalkRow(const juce::String& listTitle)
{
    // The row is given the addresses of the colour and, below, the strength, so it changes the
    // item directly and reports afterwards. Its name is the one controlChanged tests for.
    auto* row = new SxColorChipImageListSlider("chalkColorPicker", nullptr, "Chalk Color", &chalkColor,
                                               SxImageListThumbnails::fromPack(thumbnailPack), listTitle, false);
    row->setValuePointer(&chalkColorStrength);
    row->addLayerListener(this);
    row->listener = this;
    row->getList().listener = this;
    row->getSlider().setTooltip("Adjust the strength of the chalk.");
    if (auto* listButton = row->getList().thumbnailButton)
        listButton->setTooltip("Choose a shading style for the chalk.");
    row->selectItemByName(shadingTextureFileName);
    editControls.push_back(row);
    // Kept so that notifyChanged can refresh the row; while this is null, an item counts as having
    // no open controls.
    chalkRow = row;
    return row;
}

// The chalk row comes first, then the rows a derived item adds through addShadingRows. The layout
// is computed once all rows are in, and the last call fills them with the current values.
void SxSlatewiseFunItem::buildEditControls(SxComponent& container)
{
    if (! beginEditPanel(container))
        return;
    SxComponent& panel = *chalkPanel;
    addHeader(panel);

    auto* layout = new SxLayoutController(layoutSpacing());
    panel.addAndMakeVisible(layout);
    juce::RelativeRectangle("0, 25, left + parent.width, top + parent.height").applyToComponent(*layout);
    layout->addFullWidthControl(makeChalkRow(chalkListTitle()), false);
    addShadingRows(*layout);
    layout->relayout();
    notifyChanged();
}

//==============================================================================
void SxSlatewiseFunItem::saveProperties(SxPropertySet& set) const
{
    SxFunItem::saveProperties(set);
    set.setIntValue("chalkColor.red", packed::red(chalkColor));
    set.setIntValue("chalkColor.green", packed::green(chalkColor));
    set.setIntValue("chalkColor.blue", packed::blue(chalkColor));
    set.setIntValue("chalkColor.alpha", packed::alpha(chalkColor));
    set.setFloatValue("chalkColorStrength", chalkColorStrength);
    set.setFloatValue("textureOffset.x", textureOffset.x);
    set.setFloatValue("textureOffset.y", textureOffset.y);
    set.setFloatValue("textureRotation", textureRotation);
    set.setBoolValue("savePlacementImageToPreset", savePlacementImageToPreset);
    set.setBoolValue("flippedH", flippedH);
    set.setBoolValue("flippedV", flippedV);
    // A missing key reads back as an empty name, so nothing is lost by leaving it out.
    if (shadingTextureFileName.isNotEmpty())
        set.setStringValue("shadingTextureFileName", shadingTextureFileName);
    if (SxPropertySet::MemorySnapshot::active())
    {
        // An undo snapshot shares the pictures as they are, the photograph's too; whoever changes
        // one later paints a copy of its own.
        if (image != nullptr && ! image->isEmpty())
        {
            set.addImage(image, "placementImage");
            // The text the picture was read from goes along, so a save after an undo writes
            // the same text as before it.
            if (storedPicture == image && storedPictureText.isNotEmpty())
                set.setStringValue("placementImageText", storedPictureText);
        }
        set.addImage(colorBrushImage, "colorBrushImage");
        set.addAlphaImage(chalkEraseImage, "chalkEraseImage");
        return;
    }
    // Writing the kept text again avoids another lossy JPEG pass, so repeated saving does not wear
    // the picture down. The pointer comparison shows whether that text still belongs to the
    // current picture.
    if (savePlacementImageToPreset && image != nullptr && ! image->isEmpty())
        set.setStringValue("placementImage", storedPicture == image && storedPictureText.isNotEmpty()
                                                 ? storedPictureText
                                                 : slatewise::pictureAsJpegText(*image, 0.8f));
    // The paint layers are stored as PNG, which is lossless and keeps the alpha that the brush
    // strokes consist of.
    if (colorBrushImage != nullptr)
        set.setStringValue("colorBrushImage", slatewise::pictureAsPngText(*colorBrushImage));
    if (chalkEraseImage != nullptr)
        set.setStringValue("chalkEraseImage", slatewise::maskAsPngText(*chalkEraseImage));
}

void SxSlatewiseFunItem::loadProperties(const SxPropertySet& set, int data)
{
    SxFunItem::loadProperties(set, data);
    // Cleared first, so a set without a usable picture leaves the item with none instead of its
    // former one. The masks belonged to that picture and go with it.
    setImage(nullptr, true);
    replaceChalkAlpha(nullptr);
    replaceOutline(nullptr);
    needsChalkRender = true;

    chalkColor = packed::make(storedChannel(set, "chalkColor.alpha"), storedChannel(set, "chalkColor.red"),
                              storedChannel(set, "chalkColor.green"), storedChannel(set, "chalkColor.blue"));
    chalkColorStrength = storedStrength(set, "chalkColorStrength");
    textureOffset = { storedTextureNumber(set, "textureOffset.x"), storedTextureNumber(set, "textureOffset.y"), 1.0f };
    textureRotation = storedTextureNumber(set, "textureRotation");
    savePlacementImageToPreset = set.getBoolValue("savePlacementImageToPreset", false);
    shadingTextureFileName = set.getValue("shadingTextureFileName", {});
    flippedH = set.getBoolValue("flippedH", false);
    flippedV = set.getBoolValue("flippedV", false);

    // An undo snapshot's pictures are shared as they were; stored ones are decoded. Damaged or
    // oversized pictures leave the item without one; its owner then skips it.
    storedPictureText = {};
    storedPicture = nullptr;
    if (auto* shared = set.getImage("placementImage"))
    {
        // The set keeps its own reference, so the item needs one more before it takes the picture
        // over.
        setImage(retained(shared), true);
        if (image != nullptr && set.containsKey("placementImageText"))
        {
            storedPictureText = set.getValue("placementImageText");
            storedPicture = image;
        }
    }
    else if (set.containsKey("placementImage"))
    {
        setImage(slatewise::pictureFromText(set.getValue("placementImage"), maximumStoredPictureSide), true);
        // The text is kept only if it could be decoded, so a later save does not repeat a damaged
        // one.
        if (image != nullptr)
        {
            storedPictureText = set.getValue("placementImage");
            storedPicture = image;
        }
    }
    // A shared layer takes precedence over a text under the same key. If a stored text cannot be
    // decoded and the slot becomes null, ensurePaintImages makes a fresh layer at the next chalk
    // render.
    if (auto* shared = set.getImage("colorBrushImage"))
        replaceImage(colorBrushImage, retained(shared));
    else if (set.containsKey("colorBrushImage"))
        replaceImage(colorBrushImage, slatewise::pictureFromText(set.getValue("colorBrushImage"), maximumStoredPictureSide));
    if (auto* shared = set.getAlphaImage("chalkEraseImage"))
        replaceImage(chalkEraseImage, retained(shared));
    else if (set.containsKey("chalkEraseImage"))
        replaceImage(chalkEraseImage, slatewise::maskFromText(set.getValue("chalkEraseImage"), maximumStoredPictureSide));
    // Comes last so that an open panel shows the loaded values.
    notifyChanged();
}
