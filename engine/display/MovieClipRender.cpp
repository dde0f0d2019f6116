// Drawing a clip tree: display-list entries with their interpolated
// placements and colour transforms, masked groups, attached clips, image
// quads and texts.

#include <algorithm>
#include <array>

#include <SDL3/SDL.h>

#include "CharacterKind.h"
#include "FrameDigest.h"
#include "MaskStack.h"
#include "MovieClip.h"
#include "RenderContext.h"
#include "TextRenderer.h"

namespace engine {

using swfimport::CharacterKind;

// Paints back to front: attached clips marked below, the display list, the other attached clips,
// image quads, then text items. Moving a step changes what covers what.
void MovieClip::render(const RenderContext& context, const Affine& parent, const ColorTransform& parentColor) const {
    // Draws again with a copied context whose flag is set, so this recurses once. Descendants
    // inherit the flag and cannot turn it off.
    if (grayscale && !context.grayscale) {
        RenderContext gray = context;
        gray.grayscale = true;
        render(gray, parent, parentColor);
        return;
    }
    for (const Attached& a : attached)
        if (a.below) renderAttached(context, a, parent, parentColor);
    // The loop has no step of its own, because a mask entry consumes its whole group and returns
    // where to go on.
    for (size_t i = 0; i < children.size();) {
        if (children[i].track->clipDepth == 0) {
            renderChild(context, children[i], parent, parentColor);
            ++i;
        } else {
            i = renderMaskGroup(context, i, parent, parentColor);
        }
    }
    for (const Attached& a : attached)
        if (!a.below) renderAttached(context, a, parent, parentColor);
    renderBitmaps(context, parent, parentColor);
    if (context.text) renderTextItems(context, parent);
}

size_t MovieClip::renderMaskGroup(const RenderContext& context, size_t maskIndex, const Affine& parent,
                                  const ColorTransform& parentColor) const {
    // The group is the run of entries after the mask with a depth up to clipDepth. With the mask
    // at index 2 and clipDepth 5, followed by depths 4, 5 and 8, end stops at 5: indices 3 and 4
    // are masked and the entry of depth 8 is drawn normally. This relies on children being in
    // depth order. The result is at least maskIndex + 1, so the loop in render moves on even for
    // an empty group.
    const uint16_t clipDepth = children[maskIndex].track->clipDepth;
    size_t end = maskIndex + 1;
    while (end < children.size() && children[end].track->depth <= clipDepth) ++end;
    // Inside a mask, a mask of its own clips nothing: what the group shows
    // counts towards the outer mask whole, as a Flash player draws it.
    if (!context.masks || context.maskCoverage) {
        // Starts past the mask entry, so the mask's own shape is not painted as content.
        for (size_t i = maskIndex + 1; i < end; ++i) renderChild(context, children[i], parent, parentColor);
        return end;
    }
    // The content and the mask land in targets of their own this frame:
    // they show where they are now.
    RenderContext still = context;
    still.interpolate = false;
    const RenderContext stillMask = still.forMask();
    context.drawMasked(
        [&](const Affine& toTarget) {
            // toTarget is applied last, after the parent's transform, to carry the finished
            // placement into the target's space.
            for (size_t i = maskIndex + 1; i < end; ++i)
                renderChild(still, children[i], toTarget * parent, parentColor);
        },
        [&](const Affine& toTarget) {
            // The mask gets a default colour transform instead of parentColor, so a tint or fade
            // of the parent acts on the content alone.
            renderChild(stillMask, children[maskIndex], toTarget * parent, ColorTransform{});
        });
    return end;
}

void MovieClip::renderAttached(const RenderContext& context, const Attached& entry, const Affine& parent,
                               const ColorTransform& parentColor) const {
    const MovieClip& clip = *entry.clip;
    // A clip that masks another is left out here and drawn only through the clip it masks.
    if (!clip.visible || clip.maskedClip) return;
    const Affine transform = parent * clip.localAffine();
    const MovieClip* mask = clip.mask;
    // The mask pointer is only compared until it is found among these attached clips. It has to be
    // a sibling because its placement below is worked out under the same parent. Otherwise the
    // clip is drawn unmasked.
    const bool maskIsSibling =
        mask && std::any_of(attached.begin(), attached.end(), [&](const Attached& a) { return a.clip.get() == mask; });
    if (!maskIsSibling || !context.masks) {
        clip.render(context, transform, parentColor);
        return;
    }
    context.drawMasked(
        [&](const Affine& toTarget) { clip.render(context, toTarget * transform, parentColor); },
        [&](const Affine& toTarget) {
            // The mask is placed by its own position under the parent, not relative to the clip it
            // masks. Its visible flag is not checked, so a hidden mask still masks.
            mask->render(context.forMask(), toTarget * (parent * mask->localAffine()), ColorTransform{});
        });
}

void MovieClip::renderChild(const RenderContext& context, const Child& entry, const Affine& parent,
                            const ColorTransform& parentColor) const {
    const Track& track = *entry.track;
    ColorTransform own = track.keyframeAt(currentFrame).colorTransform;
    if (const Keyframe* previous = interpolationSource(entry, context.interpolate)) {
        // Blends from the previous keyframe towards the current one: an aMul going from 0 to 1 is
        // 0.25 at alpha 0.25.
        own = lerp(previous->colorTransform, own, context.alpha);
        // Only ever raised here, so one interpolated entry anywhere in the tree marks the whole
        // drawing.
        if (context.interpolated) *context.interpolated = true;
    }
    const Affine transform = parent * placementOf(entry, context.interpolate, context.alpha);
    ColorTransform color = own.under(parentColor);
    if (const std::string* name = instanceName(entry))
        for (const auto& [key, value] : alphaOverrides)
            if (key == *name) {
                // Both alpha parts are scaled, or an added alpha would keep a faded child visible.
                // With aMul 0.5, aAdd 0.2 and an override of 0.5 they become 0.25 and 0.1; an
                // override of 0 drops the entry just below.
                color.aMul *= value;
                color.aAdd *= value;
            }
    // Both parts must be spent: a positive added alpha can still show an entry whose multiplier is
    // 0.
    if (color.aMul <= 0 && color.aAdd <= 0) return;

    if (!entry.clip) {
        const CharacterKind kind = CharacterKind(library->kindOf(track.characterId));
        // With a digest, text is recorded instead of drawn. Whatever changes its look must be
        // added, or two different pictures would give the same digest.
        if (context.digest && (kind == CharacterKind::StaticText || kind == CharacterKind::EditText)) {
            const std::string* text = kind == CharacterKind::EditText ? textOf(entry) : nullptr;
            context.digest->add(kind);
            context.digest->add(track.characterId);
            // The explicit length keeps the leading zero byte. Without it the view would be empty
            // and the field's own text would look the same as an override with empty text.
            context.digest->add(text ? std::string_view(*text) : std::string_view("\0own", 4));
            context.digest->add(transform);
            context.digest->add(color);
            // Glyphs are pictures drawn stretched; without the text store none is drawn.
            DigestBounds bounds;
            if (context.text)
                bounds = kind == CharacterKind::StaticText ? context.text->staticBounds(track.characterId, transform)
                                                           : context.text->fieldBounds(track.characterId, text, transform);
            context.digest->endItem(bounds, true);
            return;
        }
        // While coverage is being measured, text counts as covering everything instead of being
        // measured glyph by glyph. Without a text store it would draw nothing, so it must not
        // count.
        if (context.masks && context.masks->measuring() && context.text &&
            (kind == CharacterKind::StaticText || kind == CharacterKind::EditText)) {
            context.masks->coverAll();
            return;
        }
        switch (kind) {
        case CharacterKind::Shape: context.drawShape(track.characterId, transform, color); break;
        case CharacterKind::StaticText:
            if (context.text) context.text->renderStatic(track.characterId, transform, color);
            break;
        case CharacterKind::EditText:
            if (context.text) context.text->renderField(track.characterId, textOf(entry), transform, color);
            break;
        default: break;
        }
        return;
    }
    const MovieClip& clip = *entry.clip;
    if (!clip.visible || clip.maskedClip) return;
    const Child* maskEntry = nullptr;
    // The null check matters: shapes and texts have a null clip, which would match a null mask and
    // be dereferenced below.
    if (clip.mask)
        for (const Child& other : children)
            if (other.clip.get() == clip.mask) maskEntry = &other;
    if (!maskEntry || !context.masks) {
        clip.render(context, transform, color);
        return;
    }
    // The clip's own interpolation was noted above; a mask moving over a clip that stands still
    // has to be noted as well.
    if (context.interpolated && interpolationSource(*maskEntry, context.interpolate)) *context.interpolated = true;
    const Affine maskTransform = parent * placementOf(*maskEntry, context.interpolate, context.alpha);
    context.drawMasked(
        [&](const Affine& toTarget) { clip.render(context, toTarget * transform, color); },
        [&](const Affine& toTarget) {
            maskEntry->clip->render(context.forMask(), toTarget * maskTransform, ColorTransform{});
        });
}

void MovieClip::renderBitmaps(const RenderContext& context, const Affine& parent,
                              const ColorTransform& parentColor) const {
    for (const Bitmap& bitmap : bitmaps) {
        // Read through the pointer at each draw; a quad whose texture does not exist at the moment
        // is skipped.
        SDL_Texture* texture = bitmap.texture ? *bitmap.texture : nullptr;
        if (!texture) continue;
        float w = 0, h = 0;
        SDL_GetTextureSize(texture, &w, &h);
        // The destination corners stay in clip units, and the source rectangle becomes fractions
        // of the texture size: srcX 64 and srcW 32 in a texture 256 wide give 0.25 to 0.375.
        const Quad quad{bitmap.x,
                        bitmap.y,
                        bitmap.x + bitmap.width,
                        bitmap.y + bitmap.height,
                        bitmap.srcX / w,
                        bitmap.srcY / h,
                        (bitmap.srcX + bitmap.srcW) / w,
                        (bitmap.srcY + bitmap.srcH) / h};
        if (context.digest) {
            context.digest->add(bitmap);
            // Added besides the bitmap, whose texture member is only the place the texture is kept
            // and stays equal when another is put there.
            context.digest->addTexture(texture);
            context.digest->add(parent);
            context.digest->add(parentColor);
            context.digest->endItem(boundsOf(parent, quad.x0, quad.y0, quad.x1, quad.y1),
                                    drawnStretched(context.renderer, parent, quad, w, h));
            continue;
        }
        if (context.masks && context.masks->measuring()) {
            context.masks->cover(boundsOf(parent, quad.x0, quad.y0, quad.x1, quad.y1));
            continue;
        }
        // Only the colour multipliers are passed on; the added parts of the transform do not reach
        // image quads.
        drawQuad(context.renderer, texture, parent, quad, parentColor.rMul, parentColor.gMul,
                 parentColor.bMul, parentColor.aMul);
    }
}

// The last matching override wins. An override with empty text returns a non-null pointer and so
// still replaces the field's own text. The pointer leads into textOverrides and is good only until
// that list changes.
const std::string* MovieClip::textOf(const Child& entry) const {
    const std::string* name = instanceName(entry);
    if (!name) return nullptr;
    const std::string* text = nullptr;
    for (const auto& [key, value] : textOverrides)
        if (key == *name) text = &value;
    return text;
}

// Uses context.text unchecked, so the caller must test it first, as render does.
void MovieClip::renderTextItems(const RenderContext& context, const Affine& parent) const {
    for (const auto& [name, item] : textItems) {
        if (!item.visible || item.text.empty()) continue;
        // The anchor follows the alignment: for x 10 and width 100 it is 110 with align 1, 60 with
        // align 2, and 10 otherwise.
        const float x = item.align == 1 ? item.x + item.width : item.align == 2 ? item.x + item.width * 0.5f : item.x;
        const Rgba color{item.red, item.green, item.blue, item.alpha};
        if (context.digest) {
            context.digest->add(item.font);
            context.digest->add(item.text);
            context.digest->add(std::array{item.size, x, item.y, item.red, item.green, item.blue, item.alpha});
            context.digest->add(item.align);
            context.digest->add(parent);
            context.digest->endItem(
                context.text->stringBounds(item.font, item.size, item.text, x, item.y + item.size, item.align, parent),
                true);
            continue;
        }
        if (context.masks && context.masks->measuring()) {
            // Everything is covered already, so the remaining items could add nothing.
            context.masks->coverAll();
            return;
        }
        // The text goes one font size below item.y, so y 20 and size 12 give 32. The digest bounds
        // above use the same sum and must stay in step.
        context.text->drawString(item.font, item.size, item.text, x, item.y + item.size, &color, item.align, parent, true);
    }
}

}  // namespace engine
