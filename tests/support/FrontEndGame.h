#pragma once
// The front end of the minimal game: the screens from the slot selection to
// the stage intro, built so that a run of the game program can be driven
// through them by taps and keys and its frames read. Backgrounds, cards and
// buttons are boxes of their own colours, and every text is drawn in a font
// of block letters, so that a captured frame shows which screen is on, what
// it says and where its buttons are. Placed at the stage's top left unless
// said otherwise; y grows downwards.
//
// Symbols, by exported name:
//   slotSelectMC   the slot background; "slots" (SlotTrayMC: "slot1MC" to "slot3MC", rows of
//                  500 x 70 at (100, 60), (100, 140), (100, 220) once shown), "character"
//                  (CharacterChoiceMC: the cards "marty" at (220, 180) and "rita" at (480, 180),
//                  each with "name_txt", "select_btn" (120 x 30 at (-60, 65)) and "holder"),
//                  "entername" (NameEntryMC: "input_holder" at (203, 140) with the artwork's own
//                  "input_txt"), "missing". The three panels have 8 frames: rest on 0, "show" on 1,
//                  shown on 4, "hide" on 5, gone on 7; their content lies below the stage on 0 and 7.
//                  A slot row: "name_txt", "select_btn" (70 x 22 at (420, 10)), "new_btn" (70 x 50
//                  at (420, 10)), "delete_btn" (70 x 22 at (420, 40)), "confirmMC" ("yes_btn",
//                  "no_btn"), "savebackup_btn", "loadbackup_btn", and "textclip" at (230, 130) with
//                  the totals' fields and "star".
//   mainMenuMC     "blackbg" (the whole stage), the panels "map", "info", "character",
//                  "baddies", "controls", "medals", "credits", "help", and "confirmquit" (a
//                  button 60 x 20 at (630, 290)).
//                  "map" (MapPanelMC: a frame each for "ready0" to "ready10" and "readybeat", then
//                  two each for "unlock0" to "unlock10" and "unlockbeat", stopping on the second):
//                  the totals, "upsellMC", "rollover_bubble", and
//                  "world1" to "world10", each with "btn" (44 x 44 round its centre), "newring",
//                  "ribbon" and "num_txt"; "world1" stands at (120, 200), "world2" at (200, 160).
//                  "character": the area's texts, "levelinside" with its mask, "thumb0" to
//                  "thumb5" (40 x 40 at (170 + 48 i, 90)), the challenge rows "icon1" to "icon6"
//                  and "panel1" to "panel6", "styleA" to "styleC" (60 x 40 at (180, 150),
//                  (250, 150), (320, 150); frames: chosen, owned, for sale, too dear),
//                  "charholder" at (150, 200), the customer's texts, "skillicon", "starburst"
//                  (StarburstMC: a star on frames 1 to 3),
//                  and "iris" (MenuIrisMC, 8 frames: "irisout" on 1, "stopirisout" on 7, black
//                  from the top down). "info": the level's and the game's texts and challenge
//                  rows, "currentstyle", "skillicon". "controls": the six control buttons
//                  (frames "click", "rollover", "presskey", "alreadyused"); "credits" three of
//                  its links. "baddies": "thumb0" to "thumb2" (6 frames each, with "hilite",
//                  "holder", "roll", "newbanner"), "tally_txt", "name_txt", "defeated_txt"; the
//                  onion's "enemythumb_onion" and "enemydetail_onion". "medals": the page clip
//                  "panel" (BadgePageMC, a frame per label "outnext", "outnextframe", "innext",
//                  "innextframe", "outprev", "outprevframe", "inprev", "inprevframe") with the
//                  slots "panel1" to "panel8", "next_btn", "prev_btn", "page_txt", "total_txt".
//                  "help": "tabholder" (18 tabs of 30 units, each with "name_txt",
//                  "hilite" and "arrow") at (20, 60) under "tabmasker" (140 x 200), and
//                  "mainpanel" at (220, 60) under "mainmasker" (300 x 200): topic 1 is 400 tall
//                  with the badges "key_left", "key_jump" and "key_attack", topic 2 80 tall; the
//                  scroll bars "side_scrollpanel" and "main_scrollpanel" ("up_btn" at 0,
//                  "scroll_btn" at 30, "down_btn" at 200).
//   stageIntroMC   30 frames round its centre: the background, "GET READY!", and "inside" at (50, 100)
//   newCustomerScreenMC  kNewCustomerFrames frames, "NEW CUSTOMER!" over "charholder",
//                  "skillbox" (a frame per skill) and "name_txt": the screen stays one pass of it
//   stageOutroMC   20 frames round its centre, stopping on the last: the background,
//                  "LEVEL CLEAR!", and "inside" at (0, 20) with "coin1" to "coin8" and
//                  "warpcoin1" to "warpcoin3" in a row at y 90
//   irisTransitionMC  the tally's iris, 10 frames round the tally's place for it (30, -30):
//                  black from "irisin" (0) opening to frame 4, where it stops; "irisout" (5)
//                  closing from the top down to "stopirisout" (9), covered, where it stops
//   scoreTallyMC   the level's texts and picture, "charholder", "leaderboard_cover",
//                  "highscore_flasher", the challenge rows at (20, 100), and the counted
//                  fields from "time_txt" down to "totalwarpcoins_txt", each right of its name
//   paradeScreenMC, gameEndingMC  backgrounds with "holder", or "back_holder",
//                  "middle_holder" and "front_holder", under "iris" (EndIrisMC, 24 frames:
//                  "irisin" stopping on 11, "irisout" on 12 covering the stage from frame 19,
//                  "stopirisout" on 23)
//   bossIntroMC    "BOSS!", "holder" and "iris" (EndIrisMC) over the tile-art layers
//                  tilesheet4_bg (the whole stage) and tilesheet4_mg (the stage's lower half once
//                  the screen lifts it by 150), with the boss boss_intro_radish (60 x 80 above its
//                  origin)
//   TextInput_upSkin  a white box 100 x 20
//   api_largebutton_left, _middle, _right (23 x 46); api_smallbutton_ and api_redbutton_ pieces
//                  (16 x 27): the menu bar's buttons, without its panels
//
// Frame scripts stop the sliding panels on their frames 4 and 7, the map at
// the end of each unlock, the iris on its frames 0 and 7, the starburst on
// its frames 0 and 3 and the stage intro on its last frame. Fonts
// "Arial", "Arial Bold" and "Arial Black" all draw the block letters.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SwfBuilder.h"

namespace testsupport {

// Colours (0xRRGGBB) of the screens' backgrounds and of the slot row's buttons.
inline constexpr uint32_t kSlotBackground = 0x24405e;
inline constexpr uint32_t kMenuBackdrop = 0x202830;
inline constexpr uint32_t kMapBackground = 0x4f8a3c;
inline constexpr uint32_t kCharacterBackground = 0x8a6a3c;
inline constexpr uint32_t kInfoBackground = 0x3c4f8a;
inline constexpr uint32_t kStageIntroBackground = 0x3a1850;
inline constexpr uint32_t kStageOutroBackground = 0x185a3a;
inline constexpr uint32_t kTallyBackground = 0x5a3a18;
inline constexpr uint32_t kParadeBackground = 0x3a5a8a;
inline constexpr uint32_t kEndingBackground = 0x8a3a5a;
// The boss intro: its far and middle tile-art layers and the boss.
inline constexpr uint32_t kBossIntroBack = 0x6a2a20;
inline constexpr uint32_t kBossIntroMiddle = 0x8a5020;
inline constexpr uint32_t kBossIntroBoss = 0xe04070;
inline constexpr uint32_t kNewButtonColour = 0x40b050;
inline constexpr uint32_t kSelectButtonColour = 0x4080e0;

// Frames of newCustomerScreenMC: the screen stays three seconds.
inline constexpr int kNewCustomerFrames = 90;

// Appends the front end's characters to the movie; the exported names come back for its SymbolClass.
std::vector<std::pair<uint16_t, std::string>> addFrontEndSymbols(SwfBuilder& movie);

// The front end's files beside symbols.bin: its shape pictures, text.json,
// the glyph pages and framescripts.txt.
const std::map<std::string, std::string>& frontEndFiles();

}  // namespace testsupport
