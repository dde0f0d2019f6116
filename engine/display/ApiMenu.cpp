/*
 * Builds, lays out and draws a menu bar of two panels and buttons, and turns pointer input into
 * action names. Buttons are rows of fixed-width pieces, as many as the measured label needs, so
 * build() measures first and calls placeButtons() once all widths are known. draw() and
 * handlePointer() then work from the stored places and do nothing until a build. handlePointer()
 * sets the hover and press states that the next draw() shows. makeApiButton() makes a button of
 * the same pieces as a clip of its own, apart from the bar.
 */
#include "ApiMenu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "FrameDigest.h"
#include "Lang.h"
#include "Numbers.h"
#include "RenderContext.h"
#include "SymbolLibrary.h"
#include "TextRenderer.h"

namespace engine {
namespace {

constexpr float kStageWidth = 700, kStageHeight = 416;
constexpr const char* kLabelFont = "Arial Black";
// The margin is part of each measured label width; the padding is what a compact button gives up.
constexpr float kLabelMargin = 4, kLabelPadding = 14;
constexpr float kGap = 4;  // between the small buttons of the row
// The title, centred on the top panel, where the panel has no row of buttons.
constexpr float kTitleX = 350, kTitleBaseline = 32, kTitleSize = 24;

struct ButtonStyle {
    const char* pieces;    // symbol prefix of the pieces
    const char* overlays;  // symbol prefix of the hover overlays
    float pieceWidth, height, labelSize;
    Rgba labelColor;
};

constexpr Rgba kBrown{110 / 255.0f, 59 / 255.0f, 10 / 255.0f, 1};
constexpr ButtonStyle kLarge{.pieces = "api_largebutton_", .overlays = "api_largebutton_", .pieceWidth = 23,
                             .height = 46, .labelSize = 24, .labelColor = kBrown};
constexpr ButtonStyle kSmall{.pieces = "api_smallbutton_", .overlays = "api_smallbutton_", .pieceWidth = 16,
                             .height = 27, .labelSize = 12, .labelColor = kBrown};
// The pieces are as wide and high as the small ones, so the small overlays fit on them.
constexpr ButtonStyle kRed{.pieces = "api_redbutton_", .overlays = "api_smallbutton_", .pieceWidth = 16, .height = 27,
                           .labelSize = 12,
                           .labelColor = {.red = 151 / 255.0f, .green = 33 / 255.0f, .blue = 33 / 255.0f, .alpha = 1}};

const ButtonStyle& styleOf(const ApiMenu::Button& button) {
    return button.large ? kLarge : button.red ? kRed : kSmall;
}

bool isSmall(const ApiMenu::Button& button) { return !button.large && !button.red; }

// "left" for the first of `count` pieces, "right" for the last, "middle" between.
const char* pieceName(int index, int count) { return index == 0 ? "left" : index == count - 1 ? "right" : "middle"; }

// How many pieces of `pieceWidth` a content of `width` needs.
int piecesFor(float width, float pieceWidth) { return toInt(std::ceil(width / pieceWidth)); }

// Measures by calling drawString() without a colour and using only the width it returns. Without a
// text renderer labels count as 0 wide, and buttons shrink to margin and padding.
float labelWidth(TextRenderer* text, const std::string& label, float size) {
    return text ? text->drawString(kLabelFont, size, label, 0, 0, nullptr, 0, Affine{}, false) : 0;
}

Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

}  // namespace

// The id is narrowed to 16 bits only after the check for a negative one, which would otherwise
// turn into some other valid-looking id.
std::unique_ptr<MovieClip> makeMenuClip(SymbolLibrary* symbols, std::string_view name) {
    if (!symbols) return nullptr;
    const int id = symbols->findClassId(name);
    if (id < 0) return nullptr;
    const Timeline* timeline = symbols->findTimeline(uint16_t(id));
    if (!timeline) return nullptr;
    auto clip = std::make_unique<MovieClip>(symbols, timeline);
    clip->gotoLabel("up", false);
    clip->playing = false;
    return clip;
}

void deleteClips(std::vector<std::unique_ptr<MovieClip>>& clips) { clips.clear(); }

std::unique_ptr<MovieClip> makeApiButton(SymbolLibrary& symbols, TextRenderer* text, const std::string& label,
                                         bool large, float width) {
    const ButtonStyle& style = large ? kLarge : kSmall;
    const float content = width > 0 ? width : labelWidth(text, label, style.labelSize) + kLabelMargin + kLabelPadding;
    const int n = piecesFor(content, style.pieceWidth);
    // At least two pieces, so that a button has both its left and its right end.
    const int count = std::max(n, 2);
    auto button = MovieClip::createEmpty(&symbols);
    for (int i = 0; i < count; ++i) {
        auto piece = makeMenuClip(&symbols, std::string(style.pieces) + pieceName(i, count));
        // A missing symbol leaves a hole: the other pieces keep their places, since x comes from
        // the index.
        if (!piece) continue;
        piece->hasPosition = true;
        piece->x = float(i) * style.pieceWidth;
        piece->y = 0;
        // The pieces are kept out of mouse handling; the onClick that the caller sets belongs to
        // the clip around them.
        piece->mouseEnabled = false;
        piece->mouseChildren = false;
        button->attach("", std::move(piece));
    }
    TextItem item;
    item.font = kLabelFont;
    item.size = style.labelSize;
    item.red = style.labelColor.red;
    item.green = style.labelColor.green;
    item.blue = style.labelColor.blue;
    item.alpha = 1;
    item.x = 0;
    item.y = 3;
    item.width = float(n) * style.pieceWidth;
    item.align = 2;
    item.text = label;
    item.visible = true;
    button->addTextItem("label", item);
    return button;
}

// Sizes the button from its label and appends its clips, so both lists must be empty and the label
// and flags set beforehand. A small button with a label 50 wide needs 50 + 4 + 14 = 68, which is 5
// pieces of 16 and a width of 80; compact it needs 54, which is 4 pieces and 64.
void ApiMenu::buildPieces(Button& button) {
    const ButtonStyle& style = styleOf(button);
    const float padding = button.compact ? 0 : kLabelPadding;
    const int n = piecesFor(labelWidth(text, button.label, style.labelSize) + kLabelMargin + padding, style.pieceWidth);
    button.pieceWidth = style.pieceWidth;
    button.width = float(n) * style.pieceWidth;
    button.height = style.height;
    const int count = std::max(n, 2);
    for (int i = 0; i < count; ++i) {
        const std::string piece = pieceName(i, count);
        // A missing clip is stored as null, so index i means the same place in both lists.
        button.pieces.push_back(makeMenuClip(symbols, style.pieces + piece));
        button.overlays.push_back(makeMenuClip(symbols, style.overlays + piece + "_overlay"));
    }
}

void ApiMenu::build(SymbolLibrary* library, TextRenderer* textRenderer, const Lang* lang, const std::string& titleKey,
                    const std::vector<ApiMenuItem>& items, const ApiMenuLayout& panels) {
    clear();
    symbols = library;
    text = textRenderer;
    layout = panels;
    built = true;
    title = !titleKey.empty() && lang ? lang->tr(titleKey) : std::string();

    if (layout.showTop) {
        topPanel = makeMenuClip(symbols, "api_menu_top_panel");
        topY = 0;
        if (topPanel) {
            // The panel is pushed up so that only its lower part shows.
            float minX = kEmptyBoundsMin, minY = kEmptyBoundsMin, maxX = kEmptyBoundsMax, maxY = kEmptyBoundsMax;
            topPanel->accumulateBounds(Affine{}, minX, minY, maxX, maxY);
            // A panel 60 high with a topHeight of 43 gets topY -17. When the panel has no bounds,
            // maxY stays below minY and its height counts as 0.
            topY = layout.topHeight - (maxY >= minY ? maxY - minY : 0);
        }
    }
    if (layout.showBottom) {
        bottomPanel = makeMenuClip(symbols, "api_menu_bottom_panel");
        bottomY = kStageHeight - layout.bottomHeight;
    }
    for (const ApiMenuItem& item : items) {
        Button button;
        button.kind = item.kind;
        button.labelKey = item.labelKey;
        button.action = item.action;
        button.label = lang ? lang->tr(item.labelKey) : item.labelKey;
        button.large = item.kind == 0;
        button.red = item.kind == 2;
        buildPieces(button);
        buttons.push_back(std::move(button));
    }
    // Must come last: centring the row needs the width of every button.
    placeButtons();
}

// Centres the small buttons as one row, moves the row right if it would run into the red button,
// and narrows its buttons if it then comes too close to the right edge.
void ApiMenu::placeButtons() {
    const auto rowStart = [this](float& rowWidth) {
        rowWidth = 0;
        for (const Button& b : buttons)
            if (isSmall(b)) rowWidth += b.width + kGap;
        // rowWidth holds a gap after the last button too, taken off here. Three buttons of 80 give
        // 252, so the row is 248 wide and starts at 226.
        return std::floor((kStageWidth - (rowWidth - kGap)) / 2);
    };
    float rowWidth = 0;
    float start = rowStart(rowWidth);
    float redRoom = 0;
    for (const Button& b : buttons)
        if (b.red) redRoom = b.width + 12 + 6;
    // With a red button of 80, redRoom is 98. A row of 560 would start at 70, but fits when moved
    // to 98, as it ends at 658. A row of 620 would end at 718, past 696, so it is made compact.
    if (redRoom > start && redRoom + rowWidth - kGap > kStageWidth - 4) {
        // The row does not fit beside the red button: its buttons lose their padding.
        for (Button& b : buttons) {
            if (!isSmall(b)) continue;
            // buildPieces() appends, so the old clips must go first, and it reads compact, so that
            // must be set before the call.
            deleteClips(b.pieces);
            deleteClips(b.overlays);
            b.compact = true;
            buildPieces(b);
        }
        start = rowStart(rowWidth);
    }
    float x = std::max(start, redRoom);
    for (Button& b : buttons) {
        if (b.red) {
            b.x = 12;
            b.y = 7;
        } else if (b.large) {
            b.x = std::floor((kStageWidth - b.width) / 2);
            // With the default layout, a large button 46 high gets y = 27 + 416 - 101 = 342.
            b.y = std::floor((layout.bottomHeight - b.height) / 2) + kStageHeight - layout.bottomHeight;
        } else {
            b.x = x;
            b.y = 8;
            x += b.width + kGap;
        }
    }
}

void ApiMenu::clear() {
    built = false;
    topPanel.reset();
    bottomPanel.reset();
    buttons.clear();
    bottomHidden = false;
    // A press begun on the old buttons must not count as a click on a new one with the same index.
    pressedIndex = -1;
}

// A red button alone doesn't keep the title away; only small buttons do.
bool ApiMenu::showsTitle() const {
    return built && text && !title.empty() && std::none_of(buttons.begin(), buttons.end(), isSmall);
}

// The box starts one text size above the baseline, at 8, and is 30 high, so it reaches 6 below the
// baseline for descending letters.
SDL_FRect ApiMenu::titleBox() const {
    if (!showsTitle()) return {};
    const float width = labelWidth(text, title, kTitleSize);
    return {kTitleX - width / 2, kTitleBaseline - kTitleSize, width, kTitleSize * 1.25f};
}

void ApiMenu::draw(const RenderContext& context, float offset) const {
    if (!built) return;
    if (topPanel) topPanel->render(context, translation(offset, topY), ColorTransform{});
    if (bottomPanel && !bottomHidden) bottomPanel->render(context, translation(offset, bottomY), ColorTransform{});
    // A digest pass takes the labels' texts and places for their drawing.
    const auto label = [&](float size, const std::string& line, float x, float y, const Rgba& color,
                           const Affine& at) {
        if (!context.digest) {
            text->drawString(kLabelFont, size, line, x, y, &color, 2, at, true);
            return;
        }
        context.digest->add(line);
        // Everything that changes the look of a label goes in, so that a changed size, place or
        // colour changes the digest.
        context.digest->add(std::array{size, x, y, color.red, color.green, color.blue, color.alpha});
        context.digest->add(at);
        context.digest->endItem(text ? text->stringBounds(kLabelFont, size, line, x, y, 2, at) : DigestBounds{}, true);
    };
    if (showsTitle()) {
        const Rgba gray{175 / 255.0f, 175 / 255.0f, 174 / 255.0f, 1};
        label(kTitleSize, title, kTitleX, kTitleBaseline, gray, translation(offset, 0));
    }
    ColorTransform highlight;
    // The hover overlays are drawn at half opacity over their pieces.
    highlight.aMul = 0.5f;
    for (const Button& b : buttons) {
        // A pressed button sinks by one unit; pieces, overlays and label all share this frame and
        // move together.
        const Affine frame = translation(offset + b.x, b.pressed ? b.y + 1 : b.y);
        for (size_t i = 0; i < b.pieces.size(); ++i) {
            const Affine at = frame * translation(float(i) * b.pieceWidth, 0);
            if (b.pieces[i]) b.pieces[i]->render(context, at, ColorTransform{});
            if (b.hover && i < b.overlays.size() && b.overlays[i]) b.overlays[i]->render(context, at, highlight);
        }
        if (text) {
            const ButtonStyle& style = styleOf(b);
            label(style.labelSize, b.label, b.width / 2, style.labelSize * 1.02f + 3, style.labelColor, frame);
        }
    }
}

// The pointer is compared with places that lack the offset draw() adds, so it must come in stage
// units before the widescreen shift.
bool ApiMenu::handlePointer(const PointerState& pointer, const std::function<void(const std::string&)>& onAction) {
    if (!built) return false;
    const float px = pointer.x, py = pointer.y;
    int hit = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button& b = buttons[i];
        const bool over = buttonsEnabled && px >= b.x && px < b.x + b.width && py >= b.y && py < b.y + b.height;
        b.hover = over;
        b.pressed = over && pointer.down;
        // Where buttons overlap, the last one takes the hit, as it is also drawn on top.
        if (over) hit = int(i);
    }
    // Handled before the release, so a press and release within one step still make a click. A
    // press beside the buttons stores -1, and a later release over a button then does nothing.
    if (pointer.pressed) pressedIndex = hit;
    if (pointer.released) {
        const int pressed = pressedIndex;
        // Reset before the callback, since nothing of the menu may be touched after it: the
        // callback may have replaced the buttons.
        pressedIndex = -1;
        if (hit != -1 && hit == pressed) {
            // The callback may rebuild the menu: it gets a name of its own.
            const std::string action = buttons[size_t(hit)].action;
            if (onAction) onAction(action);
            return true;
        }
    }
    // The panels take the pointer across the full width, as only y is tested: by default from 0 to
    // below 43, and from 315 down.
    return hit != -1 || (layout.showTop && py >= 0 && py < layout.topHeight) ||
           (layout.showBottom && !bottomHidden && py >= kStageHeight - layout.bottomHeight);
}

void ApiMenu::setTitle(const Lang* lang, const std::string& key) { title = lang ? lang->tr(key) : key; }

// The flag lasts until clear(), which build() also runs, so hiding has to be asked for again after
// each rebuild.
void ApiMenu::hideEmptyBottomPanel(bool hide) {
    if (std::none_of(buttons.begin(), buttons.end(), [](const Button& b) { return b.large; })) bottomHidden = hide;
}

}  // namespace engine
