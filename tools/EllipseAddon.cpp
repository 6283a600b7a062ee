/*
 * Keeps a list of ellipses edited with a canvas tool and turns them into an alpha mask. Editing
 * works on the live list; publishEllipses copies it under a lock, and rendering draws from that
 * copy, so a change reaches the mask only once it is published. Saved ellipses are stored relative
 * to a square frame and stretched to the work image on loading. A full-size render scales the live
 * list up at its start and back down at its end.
 */
#include "EllipseAddon.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRegion.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxUiImages.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The keys of ellipse i: plain for the first, followed by the decimal i for the others.
    juce::String keyOf(const char* key, int index)
    {
        return index == 0 ? juce::String(key) : juce::String(key) + juce::String(index);
    }

    float finiteOr(double value, float fallback)
    {
        // Keeps NaN and infinity from a stored set out of the ellipse's geometry.
        return std::isfinite(value) ? (float) value : fallback;
    }

    // A radius a stored set left out, or one from a broken file, would give infinite reciprocal
    // radii and a mask of NaN: below one image pixel it reads as one.
    float usableRadius(float radius)
    {
        // So 0.3, -5 and NaN all become 1, while 40 stays 40.
        return std::isfinite(radius) && radius >= 1.0f ? radius : 1.0f;
    }

    juce::Label* makeLabel(const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, juce::Colour((uint8_t) 250, (uint8_t) 250, (uint8_t) 250));
        label->setJustificationType(juce::Justification::centredLeft);
        label->setBounds(bounds);
        return label;
    }

    SxImageButton* makeImageButton(const juce::String& name, const juce::String& pictures, const juce::String& tooltip,
                                   juce::Rectangle<int> bounds)
    {
        auto* button = new SxImageButton(name);
        // One stem names three pictures: "tool_ellipseadd" also needs "tool_ellipseadd_hover" and
        // "tool_ellipseadd_active".
        button->setImages(false, true, true, getUiJuceImage(pictures), 1.0f, {}, getUiJuceImage(pictures + "_hover"), 1.0f, {},
                          getUiJuceImage(pictures + "_active"), 1.0f, {});
        button->setTooltip(tooltip);
        button->setBounds(bounds);
        return button;
    }

    PackedColor opaque(uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); }
}

EllipseAddon::EllipseAddon(Layer& owner) : AddonCallback(owner) {}

EllipseAddon::~EllipseAddon() = default;

//==============================================================================
void EllipseAddon::publishEllipses()
{
    // Has to be called after the live list changes; until then a render still draws the previous
    // ellipses.
    const std::lock_guard<std::mutex> guard(renderLock);
    renderEllipseCopy = ellipses;
}

std::vector<EllipseShape> EllipseAddon::publishedEllipses() const
{
    // Returns a copy, so the lock is held for the copying and not for the drawing that follows.
    const std::lock_guard<std::mutex> guard(renderLock);
    return renderEllipseCopy;
}

void EllipseAddon::ellipsesChanged()
{
    // Published first, so that anything the next two calls set off already finds the new list.
    publishEllipses();
    getLayer().updateControls();
    if (auto* callback = getLayer().getLayerCallback())
        callback->saveUndoState();
}

void EllipseAddon::deselectAll()
{
    for (auto& ellipse : ellipses)
        ellipse.ellipseSelected = false;
}

// Returns the state after the switch.
bool EllipseAddon::toggleInvert()
{
    invertEllipses = ! invertEllipses.load();
    return invertEllipses.load();
}

void EllipseAddon::setInvert(bool invert)
{
    invertEllipses = invert;
}

// Gives nothing when there is no work image to size the ellipse by; controlChanged then leaves the
// list alone.
std::optional<EllipseShape> EllipseAddon::makeDefaultEllipse() const
{
    auto* callback = getLayer().getLayerCallback();
    const auto* work = callback != nullptr ? callback->getWorkImage() : nullptr;
    if (work == nullptr)
        return std::nullopt;
    EllipseShape ellipse;
    // Whole-number divisions: a 1000 by 600 work image gives the centre (500, 300) and, below, the
    // radii 200 and 120.
    ellipse.centre = PathPoint((float) (work->width / 2), (float) (work->height / 2), 1.0f);
    ellipse.radii = PathPoint((float) (work->width / 5), (float) (work->height / 5), 1.0f);
    const auto* mainComponent = getGenericAppComponent();
    const bool upright = mainComponent != nullptr && mainComponent->isHost(7);
    // Maps the random number r to r * 0.2 - 0.1, so 0 gives -0.1 and 0.5 gives no tilt.
    ellipse.angle = upright ? 0.0 : (double) (systemRandomFloat() * 0.2f - 0.1f);
    ellipse.hardness = 0.4;
    ellipse.ellipseSelected = true;
    // Comes after the last field is set, because the values update derives, such as the reciprocal
    // radii, must match the fields.
    ellipse.update();
    return ellipse;
}

//==============================================================================
void EllipseAddon::addTools(Layer* target)
{
    if (toolsSuppressed || target == nullptr || ! canBuildTools())
        return;
    createTools();
    auto* tool = new SxEllipseTool("ellipseTool", getUiJuceImage("Ellipse_New_Toolbar"), getUiJuceImage("Ellipse_New_Toolbar"),
                                   getUiJuceImage("Ellipse_New_Toolbar_Active"));
    target->addTool(tool, true);
    tool->setBounds(115, 0, 50, 27);
    tool->ellipseCallback = this;
    tool->setTooltip("Show or hide the detail tool ellipse. Move and resize the ellipse to an area where fine detail or "
                     "focus is needed.");
    // Stored before updateButtons runs, which takes the maximum number of ellipses from it.
    ellipseTool = tool;
    // Without a panel the add and remove buttons do not exist, and updateButtons skips them.
    if (auto* panel = tool->getToolUIComponent())
        buildOptionPanel(*panel, *target);
    updateButtons();
}

void EllipseAddon::buildOptionPanel(juce::Component& panel, Layer& listener)
{
    panel.addAndMakeVisible(makeLabel("Add Detail", "Add Detail:", { 0, 2, 90, 23 }));
    auto* add = makeImageButton("addEllipseTool", "tool_ellipseadd",
                                "Add a detail tool ellipse or several. Move and resize each ellipse to the area where fine "
                                "detail or focus is needed.",
                                { 52, 0, 52, 27 });
    panel.addAndMakeVisible(makeLabel("Delete Detail", "Delete Detail:", { 103, 2, 99, 23 }));
    auto* remove = makeImageButton("removeEllipseTool", "tool_ellipsedelete", "Use this to delete the detail tool ellipse(s).",
                                   { 167, 0, 50, 27 });
    auto* invert = new SxRoundRectangleButton("invertEllipseButton", "Invert", "Invert the strokes in the image.", 3,
                                              opaque(69, 69, 69), opaque(129, 129, 129), opaque(79, 195, 212),
                                              opaque(59, 59, 59));
    juce::RelativeRectangle("220, 5, left + 65, top+20").applyToComponent(*invert);
    auto* apply = new SxRoundRectangleButton("applyButton", "Apply",
                                             "Apply your ellipse changes to the image. You can also see the changes by "
                                             "changing any other control in the adjust area.",
                                             3, opaque(79, 195, 212), opaque(79, 195, 212), opaque(81, 196, 212),
                                             opaque(61, 176, 192));
    apply->setBounds(412, 6, 75, 18);
    for (juce::Button* button : { (juce::Button*) add, (juce::Button*) remove, (juce::Button*) invert, (juce::Button*) apply })
    {
        // Clicks go to the layer, not straight to the add-on. controlChanged tells the buttons
        // apart by the names given above, so a renamed button must be renamed there too; for
        // "applyButton" it just returns false.
        button->addListener(&listener);
        panel.addAndMakeVisible(button);
    }
    // Kept so that updateButtons can enable and disable them as the list grows and shrinks.
    addButton = add;
    removeButton = remove;
}

void EllipseAddon::updateButtons()
{
    // With a maximum of 4, adding is possible at three ellipses and disabled at four. The 4 used
    // when the tool is gone equals the limit in loadProperties.
    const int maximum = ellipseTool != nullptr ? ellipseTool->maxEllipses : 4;
    if (addButton != nullptr)
        addButton->setEnabled((int) ellipses.size() < maximum);
    if (removeButton != nullptr)
        removeButton->setEnabled(! ellipses.empty());
}

void EllipseAddon::showToolAfterListChange()
{
    // Used without a null check: controlChanged, the caller, has already returned if the tool is
    // gone.
    auto* tool = ellipseTool.getComponent();
    tool->overlayHidden = false;
    if (! tool->isSelected())
        if (auto* callback = getLayer().getLayerCallback())
        {
            // Goes through no tool at all before setting this one, so the second call is a change
            // even if the callback still had this tool down as active.
            callback->setActiveTool(nullptr);
            callback->setActiveTool(tool);
        }
    // Repaints even if the tool was selected all along, because its ellipses have changed.
    tool->repaintView();
}

bool EllipseAddon::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return false;
    const auto name = control->getName();
    if (name == "invertEllipseButton")
    {
        // Handled ahead of the tool check, since inverting needs no tool.
        toggleInvert();
        return false;
    }
    auto* tool = ellipseTool.getComponent();
    if (tool == nullptr)
        return false;
    if (name == "addEllipseTool")
    {
        // Checked here as well as in updateButtons, so the limit does not depend on the button
        // being disabled in time.
        if ((int) ellipses.size() >= tool->maxEllipses)
            return false;
        const auto fresh = makeDefaultEllipse();
        if (! fresh)
            return false;
        // The new ellipse arrives selected, so clearing the others first makes it the single
        // selected one, and a following "remove" acts on it alone.
        deselectAll();
        tool->addEllipse(*fresh);
    }
    else if (name == "removeEllipseTool")
    {
        tool->removeSelectedEllipses(true);
    }
    else
    {
        return false;
    }
    // Reached after an add or a remove; the other paths have returned by now.
    updateButtons();
    showToolAfterListChange();
    return false;
}

//==============================================================================
PathPoint EllipseAddon::workSize() const
{
    auto* callback = getLayer().getLayerCallback();
    const auto* work = callback != nullptr ? callback->getWorkImage() : nullptr;
    // With no usable image the size equals the saved frame, so the rescaling in saveProperties and
    // loadProperties changes nothing and cannot divide by zero.
    if (work == nullptr || work->width <= 0 || work->height <= 0)
        return { savedFrameSide, savedFrameSide, 1.0f };
    return { (float) work->width, (float) work->height, 1.0f };
}

void EllipseAddon::saveProperties(SxPropertySet& set, const SaveOptions* /*options*/)
{
    // Writes no count at all; loadProperties takes a missing count as 0.
    if (ellipses.empty())
        return;
    // A copy goes into the frame: the live ellipses stay put while a render may read them.
    const PathPoint frame(savedFrameSide, savedFrameSide, 1.0f), size = workSize();
    for (int i = 0; i < (int) ellipses.size(); ++i)
    {
        EllipseShape saved = ellipses[(size_t) i];
        // The target size comes first, the source size second. On a 2000 by 1000 work image a
        // centre of (500, 500) lands at a quarter of the frame's width and half its height.
        saved.rescale(frame, size, FitMode::stretch);
        set.setFloatValue(keyOf("ellipseXValue", i), saved.centre.x);
        set.setFloatValue(keyOf("ellipseYValue", i), saved.centre.y);
        set.setFloatValue(keyOf("ellipseRadiusXValue", i), saved.radii.x);
        set.setFloatValue(keyOf("ellipseRadiusYValue", i), saved.radii.y);
        // Centre, radii and angle are what is stored. Hardness and selection are not, and
        // loadProperties gives them fixed values.
        set.setFloatValue(keyOf("mOrientation", i), (float) saved.angle);
        if (i == 0)
            set.setIntValue("numberEllipses", (int) ellipses.size());
    }
}

void EllipseAddon::loadProperties(const SxPropertySet& set, const SaveOptions* /*options*/)
{
    // Emptied first, so a set without ellipses clears the ones from before.
    ellipses.clear();
    // A count from a file drives the read loop: no more than the tool can hold.
    const int count = juce::jlimit(0, 4, set.getIntValue("numberEllipses", 0));
    const PathPoint frame(savedFrameSide, savedFrameSide, 1.0f), size = workSize();
    for (int i = 0; i < count; ++i)
    {
        EllipseShape ellipse;
        ellipse.centre = PathPoint(finiteOr(set.getDoubleValue(keyOf("ellipseXValue", i), 0.0), 0.0f),
                                   finiteOr(set.getDoubleValue(keyOf("ellipseYValue", i), 0.0), 0.0f), 1.0f);
        ellipse.radii = PathPoint(finiteOr(set.getDoubleValue(keyOf("ellipseRadiusXValue", i), 0.0), 0.0f),
                                  finiteOr(set.getDoubleValue(keyOf("ellipseRadiusYValue", i), 0.0), 0.0f), 1.0f);
        ellipse.angle = finiteOr(set.getDoubleValue(keyOf("mOrientation", i), 0.0), 0.0f);
        ellipse.hardness = 0.0;
        ellipse.ellipseSelected = false;
        // The reverse of the call in saveProperties: from the frame to the work image.
        ellipse.rescale(size, frame, FitMode::stretch);
        // Must follow the rescaling, because the minimum of 1 is meant in image pixels, not in
        // units of the frame.
        ellipse.radii = PathPoint(usableRadius(ellipse.radii.x), usableRadius(ellipse.radii.y), 1.0f);
        ellipse.update();
        ellipses.push_back(ellipse);
    }
    // Runs for an empty list too, so a render stops drawing the old ellipses. Unlike
    // ellipsesChanged, it saves no undo state.
    publishEllipses();
}

void EllipseAddon::rescaleAll(const PathPoint& to, const PathPoint& from)
{
    // Written as a negated test so that NaN is refused along with zero and negative sizes; the
    // ellipses then stay as they are.
    if (! (from.x > 0.0f && from.y > 0.0f && to.x > 0.0f && to.y > 0.0f))
        return;
    for (auto& ellipse : ellipses)
    {
        ellipse.update();
        ellipse.rescale(to, from, FitMode::stretch);
        ellipse.update();
    }
    publishEllipses();
}

void EllipseAddon::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    // From here until endFullSizeRender the live list is in full-size pixels. Going from 1000 by
    // 500 to 4000 by 2000, a centre at x = 500 moves to 2000 and a radius of 200 grows to 800.
    if (workImage != nullptr && fullImage != nullptr)
        rescaleAll({ (float) fullImage->width, (float) fullImage->height, 1.0f },
                   { (float) workImage->width, (float) workImage->height, 1.0f });
}

void EllipseAddon::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    // Same condition and swapped sizes as in beginFullSizeRender. The two must be called in pairs
    // with the same images, or the ellipses keep the wrong scale.
    if (workImage != nullptr && fullImage != nullptr)
        rescaleAll({ (float) workImage->width, (float) workImage->height, 1.0f },
                   { (float) fullImage->width, (float) fullImage->height, 1.0f });
}

void EllipseAddon::setSourceImage(SxImageRgbaBytes* /*image*/, bool /*flag*/)
{
    // A new picture leaves the ellipses in the list; just the button is brought into line with it.
    if (removeButton != nullptr)
        removeButton->setEnabled(! ellipses.empty());
}

void EllipseAddon::deactivate()
{
    // The layer deletes its panels, and the buttons with them.
    addButton = nullptr;
    // The ellipses stay, and updateButtons copes with both pointers being null.
    removeButton = nullptr;
}

//==============================================================================
void EllipseAddon::renderEllipses(const std::vector<EllipseShape>& shapes, bool invert, SxImageAlphaByte& mask)
{
    // With no shapes the mask keeps what it holds: it is neither cleared nor inverted.
    if (shapes.empty() || mask.data == nullptr)
        return;
    // Each ellipse, 255 inside, is drawn within its box only: the rest of a cleared mask stays
    // 0, so clearing and merging the further ones need not go beyond their boxes either.
    // Several are merged as a union.
    std::unique_ptr<SxImageAlphaByte> single;
    // Treats the mask as one block of width times height bytes, with no padding between rows.
    std::fill(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, (uint8_t) 0);
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        // A copy is enlarged, so the caller's radii do not grow from one render to the next.
        EllipseShape grown = shapes[i];
        grown.radii = PathPoint(grown.radii.x * maskRadiusScale, grown.radii.y * maskRadiusScale, 1.0f);
        grown.update();
        if (i == 0)
        {
            // The first ellipse goes straight into the result; a single one needs no second mask.
            renderEllipseMask(grown, mask, true, true);
            continue;
        }
        // Made when a second ellipse turns up, then reused for the rest, which is why its box is
        // cleared on each pass.
        if (single == nullptr)
            single = std::make_unique<SxImageAlphaByte>(mask.width, mask.height);
        // The span's right and bottom are inclusive, hence the + 1 in the fill and the <= in the
        // loops.
        const PixelSpan box = spanInImage(grown.getBoundingBox(), mask.width, mask.height);
        if (box.isEmpty())
            continue;
        for (int y = box.top; y <= box.bottom; ++y)
            std::fill(single->getLinePointer(y) + box.left, single->getLinePointer(y) + box.right + 1, (uint8_t) 0);
        renderEllipseMask(grown, *single, true, true);
        for (int y = box.top; y <= box.bottom; ++y)
        {
            uint8_t* v = mask.getLinePointer(y);
            const uint8_t* t = single->getLinePointer(y);
            // Adds the share t of what v still lacks to 255, rounded by the 127. For v = 128 and t
            // = 128 that is 128 + (127 * 128 + 127) / 255 = 192. A t of 0 leaves v alone, a t of
            // 255 gives 255, and the sum cannot overflow.
            for (int x = box.left; x <= box.right; ++x)
                v[x] = (uint8_t) (v[x] + ((255 - v[x]) * t[x] + 127) / 255);
        }
    }
    // Inverted as a whole, so several ellipses invert as one does.
    if (invert)
        for (size_t p = 0, bytes = (size_t) mask.width * (size_t) mask.height; p < bytes; ++p)
            mask.data[p] = (uint8_t) (255 - mask.data[p]);
}

void EllipseAddon::renderEllipsesInto(SxImageAlphaByte& mask)
{
    // Draws from the published copy, so the live list can be edited meanwhile.
    renderEllipses(publishedEllipses(), invertEllipses.load(), mask);
}

void EllipseAddon::prepareRender(const RenderRequest& renderRequest)
{
    if (! maskEnabled.load())
        return;
    // The input image is preferred and the base is the fallback; the mask takes the size of
    // whichever is used.
    const auto* image = renderRequest.input != nullptr ? renderRequest.input : renderRequest.base;
    if (image == nullptr)
        return;
    auto fresh = std::make_unique<SxImageAlphaByte>(image->width, image->height);
    renderEllipsesInto(*fresh);
    // Replaced once the new mask is fully drawn. If the mask is disabled or there is no image, the
    // method has returned earlier and the previous mask stays.
    ellipseMask = std::move(fresh);
}
