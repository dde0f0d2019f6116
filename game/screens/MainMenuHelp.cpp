// The help panel: eighteen topics as tabs in a scrolling side column, and
// the chosen topic's page in a scrolling main area whose key badges show the
// keys the player has bound. Both areas scroll with their arrows while held
// and with their scroll buttons while dragged; every button acts on press.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "DataManager.h"
#include "GameRoot.h"
#include "MainMenuScreen.h"
#include "MovieClip.h"
#include "ScreenClips.h"
#include "ScreenText.h"
#include "SoundManager.h"
#include "Transform.h"

namespace dumoGame::screens {

namespace {

// Tabs are named from tab1 to tab18, and topic n is frame n - 1 of the main page.
constexpr int kHelpTopics = 18;
// How far a held arrow moves the content on each update.
constexpr double kScrollStep = 8;

// Links a badge clip on the page, named "key_" plus name, to the action whose bound key it shows.
// One action can have several badges, as "down", "down2" and "down3" do.
struct KeyBadge {
    const char* name;
    const char* actionKey;
};
constexpr KeyBadge kKeyBadges[] = {{"left", "keyCodeLeft"}, {"right", "keyCodeRight"}, {"up", "keyCodeUp"},
                                   {"down", "keyCodeDown"}, {"down2", "keyCodeDown"},  {"down3", "keyCodeDown"},
                                   {"jump", "keyCodeJump"}, {"jump2", "keyCodeJump"},  {"attack", "keyCodeAttack"}};

// An element's y: its own once placed, else where its frame puts it.
double elementY(const engine::MovieClip& parent, const engine::MovieClip& element, const std::string& name) {
    if (element.hasPosition) return double(element.y);
    engine::Affine placement;
    // An element with neither a position of its own nor a placement in the frame counts as being
    // at 0.
    return parent.getChildPlacement(name, placement) ? double(placement.ty) : 0;
}

// Places an element at y; the first time, it keeps the x its frame gives it.
void setElementY(const engine::MovieClip& parent, engine::MovieClip& element, const std::string& name, double y) {
    // Once hasPosition is set, the element's own x counts as well as its y, so x has to be taken
    // over from the frame first or the element could jump sideways.
    if (!element.hasPosition) {
        engine::Affine placement;
        if (parent.getChildPlacement(name, placement)) element.x = placement.tx;
        element.hasPosition = true;
    }
    element.y = float(y);
}

}  // namespace

// The names are those of the content clip, its mask and its scroll bar. With them, the same
// scrolling code serves both areas.
const MainMenuScreen::HelpArea MainMenuScreen::kSideArea{"tabholder", "tabmasker", "side_scrollpanel"};
const MainMenuScreen::HelpArea MainMenuScreen::kMainArea{"mainpanel", "mainmasker", "main_scrollpanel"};

// Wires the tabs, arrows and scroll buttons, draws the key badges and opens the first topic. The
// handlers for arrows and scroll buttons only set state; updateHelpScrolling does the moving.
void MainMenuScreen::setupHelp(bool build) {
    engine::MovieClip* help = panel("help");
    engine::MovieClip* tabs = help ? help->getChildByName("tabholder") : nullptr;
    if (!build || !tabs) return;
    for (int n = 1; n <= kHelpTopics; ++n) {
        engine::MovieClip* tab = tabs->getChildByName("tab" + std::to_string(n));
        if (!tab) continue;
        engine::MovieClip* hilite = tab->getChildByName("hilite");
        tab->onPress = [this, n] {
            root->soundManager->playSound("buttonclick.wav", false, -1, 0);
            showHelpTopic(n);
        };
        tab->onRollOver = [hilite] { setVisible(hilite, true); };
        tab->onRollOut = [this, hilite, n] {
            // The chosen topic's tab keeps its highlight when the pointer leaves it.
            if (helpTopic != n) setVisible(hilite, false);
        };
        // The tab as a whole takes the pointer, not the text or clips inside it.
        tab->mouseChildren = false;
        tab->setText("name_txt", "<b>" + screenText(*root, "help.topic" + std::to_string(n)) + "</b>");
        setVisible(hilite, false);
        setVisible(tab->getChildByName("arrow"), false);
    }
    drawHelpKeys();
    tabs->setMask(help->getChildByName("tabmasker"));
    // Gives one scroll bar its three handlers and puts its button at the top. An area without a
    // bar is skipped.
    const auto setupScrollBar = [&](const HelpArea& area, std::function<void()> drag, std::function<void()> up,
                                    std::function<void()> down) {
        engine::MovieClip* bar = help->getChildByName(area.scrollBar);
        if (!bar) return;
        if (engine::MovieClip* button = bar->getChildByName("scroll_btn")) {
            setElementY(*bar, *button, "scroll_btn", scrollTop);
            button->onPress = std::move(drag);
        }
        if (engine::MovieClip* arrow = bar->getChildByName("up_btn")) arrow->onPress = std::move(up);
        if (engine::MovieClip* arrow = bar->getChildByName("down_btn")) arrow->onPress = std::move(down);
    };
    // Direction -1 scrolls towards the top and 1 towards the bottom, here and for the main area.
    setupScrollBar(kSideArea, [this] { startSideDrag(); }, [this] { scrollSideText(-1); },
                   [this] { scrollSideText(1); });
    if (engine::MovieClip* page = help->getChildByName("mainpanel")) page->setMask(help->getChildByName("mainmasker"));
    setupScrollBar(kMainArea, [this] { startMainDrag(); }, [this] { scrollMainText(-1); },
                   [this] { scrollMainText(1); });
    // Comes after the loop that switches off each tab's highlight and arrow, so that the first
    // topic's stay on.
    showHelpTopic(1);
}

// Marks the topic's tab, shows its page and returns the main area to the top. The side column
// keeps its scroll position.
void MainMenuScreen::showHelpTopic(double topic) {
    helpTopic = topic;
    engine::MovieClip* help = panel("help");
    if (!help) return;
    if (engine::MovieClip* tabs = help->getChildByName("tabholder"))
        for (int n = 1; n <= kHelpTopics; ++n)
            if (engine::MovieClip* tab = tabs->getChildByName("tab" + std::to_string(n))) {
                setVisible(tab->getChildByName("hilite"), n == topic);
                setVisible(tab->getChildByName("arrow"), n == topic);
            }
    engine::MovieClip* page = help->getChildByName("mainpanel");
    engine::MovieClip* mask = help->getChildByName("mainmasker");
    if (page) {
        page->gotoFrame(int32_t(topic) - 1, false);
        // A new page starts level with the top of its mask; otherwise it would open at the scroll
        // position of the page before.
        if (mask) setElementY(*help, *page, "mainpanel", elementY(*help, *mask, "mainmasker"));
    }
    if (engine::MovieClip* bar = help->getChildByName(kMainArea.scrollBar))
        if (engine::MovieClip* button = bar->getChildByName("scroll_btn"))
            setElementY(*bar, *button, "scroll_btn", scrollTop);
}

// Shows each bound key either as a picture of its own or as text on a plain badge. keyBadgeLabel
// picks the frame: "other" writes the key name in the letter field, "wide" writes it in the word
// field, and any other label shows no text.
void MainMenuScreen::drawHelpKeys() {
    engine::MovieClip* help = panel("help");
    engine::MovieClip* page = help ? help->getChildByName("mainpanel") : nullptr;
    if (!page) return;
    for (const KeyBadge& key : kKeyBadges) {
        engine::MovieClip* badge = page->getChildByName(std::string("key_") + key.name);
        if (!badge) continue;
        const std::string keyName = root->dataManager->getKeyName(key.actionKey);
        const std::string label = keyBadgeLabel(keyName);
        badge->visible = true;
        badge->gotoLabel(label, false);
        const bool letter = label == "other";
        const bool word = label == "wide";
        // Both fields are set each time, so that the text of an earlier binding does not remain
        // visible beside the new one.
        badge->setChildAlpha("letter_txt", letter ? 1 : 0);
        badge->setChildAlpha("word_txt", word ? 1 : 0);
        if (letter) badge->setText("letter_txt", keyName);
        if (word) badge->setText("word_txt", keyName);
    }
}

// Only records the direction and raises the flag; the column moves in updateHelpScrolling for as
// long as the pointer is held.
void MainMenuScreen::scrollSideText(double direction) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    sideScrollDir = direction;
    sideScrolling = true;
}

void MainMenuScreen::scrollMainText(double direction) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    mainScrollDir = direction;
    mainScrolling = true;
}

void MainMenuScreen::startSideDrag() { startHelpDrag(kSideArea, sideDragging); }
void MainMenuScreen::startMainDrag() { startHelpDrag(kMainArea, mainDragging); }

// Remembers where the pointer and the scroll button were at the press, so that dragHelpText can
// move the button by the distance dragged instead of making it jump to the pointer. Both areas
// share these two start values.
void MainMenuScreen::startHelpDrag(const HelpArea& area, bool& dragging) {
    root->soundManager->playSound("buttonclick.wav", false, -1, 0);
    dragStartY = double(root->pointer.y);
    engine::MovieClip* help = panel("help");
    engine::MovieClip* bar = help ? help->getChildByName(area.scrollBar) : nullptr;
    engine::MovieClip* button = bar ? bar->getChildByName("scroll_btn") : nullptr;
    dragButtonY = button ? elementY(*bar, *button, "scroll_btn") : scrollTop;
    dragging = true;
}

// Tells how far an area's content can scroll. Content 900 high behind a mask of 400 gives 500;
// content of 300 gives 0, as does an area that lacks its content or mask clip.
double MainMenuScreen::helpOverflow(const HelpArea& area) const {
    engine::MovieClip* help = panel("help");
    engine::MovieClip* content = help ? help->getChildByName(area.content) : nullptr;
    engine::MovieClip* mask = help ? help->getChildByName(area.mask) : nullptr;
    if (!content || !mask) return 0;
    // A page shorter than its mask has nothing to scroll.
    return std::max(0.0, clipHeight(*content) - clipHeight(*mask));
}

// Moves the content one step and places the scroll button to match. The content's y runs from top,
// when at its start, down to top - overflow, when at its end. direction is a reference, so
// stopping at a limit also stops the later steps of the same press.
void MainMenuScreen::stepHelpText(const HelpArea& area, double& direction) {
    engine::MovieClip* help = panel("help");
    engine::MovieClip* content = help ? help->getChildByName(area.content) : nullptr;
    engine::MovieClip* mask = help ? help->getChildByName(area.mask) : nullptr;
    if (!content || !mask) return;
    const double top = elementY(*help, *mask, area.mask);
    const double overflow = helpOverflow(area);
    double y = elementY(*help, *content, area.content);
    if (direction > 0) y -= kScrollStep;
    if (direction < 0) y += kScrollStep;
    // With top 100 and overflow 500, y may run from -400 to 100. A step from -396 would reach
    // -404, so y becomes -400 and the direction 0. Without overflow both limits equal top and the
    // content stays there.
    if (y < top - overflow || y > top) {
        y = std::clamp(y, top - overflow, top);
        direction = 0;
    }
    setElementY(*help, *content, area.content, y);
    // The share already scrolled, from 0 to 1: y = -150 with top 100 and overflow 500 gives 0.5,
    // half of scrollRange below scrollTop. The test avoids dividing by zero when nothing can
    // scroll.
    const double fraction = overflow > 0 ? std::fabs((y - top) / -overflow) : 0;
    if (engine::MovieClip* bar = help->getChildByName(area.scrollBar))
        if (engine::MovieClip* button = bar->getChildByName("scroll_btn"))
            setElementY(*bar, *button, "scroll_btn", scrollTop + fraction * scrollRange);
}

// Works the other way round from stepHelpText: the pointer sets the scroll button, and the
// button's place sets the content.
void MainMenuScreen::dragHelpText(const HelpArea& area) {
    engine::MovieClip* help = panel("help");
    if (!help) return;
    // A press at 200 with the button at 50 and the pointer now at 230 gives 80. The clamp keeps
    // the button on its track however far the pointer goes.
    const double buttonY =
        std::clamp(double(root->pointer.y) - dragStartY + dragButtonY, scrollTop, scrollRange + scrollTop);
    if (engine::MovieClip* bar = help->getChildByName(area.scrollBar))
        if (engine::MovieClip* button = bar->getChildByName("scroll_btn"))
            setElementY(*bar, *button, "scroll_btn", buttonY);
    engine::MovieClip* content = help->getChildByName(area.content);
    engine::MovieClip* mask = help->getChildByName(area.mask);
    if (!content || !mask) return;
    // The button's share of its track is applied to the overflow: halfway down with an overflow of
    // 500 puts the content 250 above the top of its mask.
    setElementY(*help, *content, area.content,
                elementY(*help, *mask, area.mask) - (buttonY - scrollTop) / scrollRange * helpOverflow(area));
}

void MainMenuScreen::stepSideText() { stepHelpText(kSideArea, sideScrollDir); }
void MainMenuScreen::stepMainText() { stepHelpText(kMainArea, mainScrollDir); }
void MainMenuScreen::dragSideText() { dragHelpText(kSideArea); }
void MainMenuScreen::dragMainText() { dragHelpText(kMainArea); }

// Runs whichever scrolls and drags are active and ends them when the pointer is released.
void MainMenuScreen::updateHelpScrolling() {
    const bool held = root->pointer.down;
    const auto run = [held](bool& flag, auto step) {
        if (!flag) return;
        step();
        // Checked after the step, so a press released before this update still moves the content
        // once.
        if (!held) flag = false;
    };
    run(sideScrolling, [this] { stepSideText(); });
    run(mainScrolling, [this] { stepMainText(); });
    run(sideDragging, [this] { dragSideText(); });
    run(mainDragging, [this] { dragMainText(); });
}

}  // namespace dumoGame::screens
