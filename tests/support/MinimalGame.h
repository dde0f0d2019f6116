#pragma once
// A minimal imported game, written without any game file: the symbols the
// game core builds its screens, HUD, tips and dropdown from (in a symbols.bin
// that the importer's writer makes from a movie built here), the nine game
// tables, a small levels.xml, its sheets and a few sounds. Core tests and
// headless runs of the game program load it as they would a real import.
//
// Symbols, by exported name, and what each holds:
//   corvaneLogoMC    10 frames; "stopframe" on frame 8
//   splashScreenMC   "iris" (25 frames; "irisout" on 1), "credits", "promo_holder",
//                    "promo2_holder", "promo3_holder"
//   hudMC            the HUD's buttons, icons, bubbles, the hearts (24 x 20 of the heart colour,
//                    30 units apart from (10, 380)), "pausedMC" (60 x 20 of its own colour at
//                    (320, 10), in the top band with the buttons; shown on its first frame, as
//                    the game's own art is), and "bottombar", 700 x 12 along the bottom edge,
//                    the only part that lies across the seam of a widened stage (x 222)
//   trainingMC       a frame per tip ("groundpound", "glide", "doublejump"), badges "key1" to "key3"
//                    (frames "left", "right", "up", "down", "other", "wide")
//   badgeDropdownMC  "challenge", and "badge" holding "panel" with "thumb" (5 frames)
//   testButtonMC     a 40 x 20 box for tests that need something to click
//   customerOneSwingMC  the customer figure: empty part holders ("head" at (60, 40)),
//                    "stand" on frame 2, 6 frames; the puppet that swing1 customers (Marty)
//                    are baked from: "torso_bounds" and "foot_bounds" (invisible 100 x 100
//                    boxes), "center_point", "back_shoe", "front_shoe", "fronthand" (which
//                    moves from frame 6 on), "weapon" and "glider" at the kPuppet places below
//   customerTrappedMC  the caged puppet: "body", "torso_bounds", "foot_bounds", "fronthand" and
//                    "weapon" at their places, "front_shoe" 50 units right of and below the hand
//   customer_Taylor_head  a 40 x 20 box of its own colour (0xd04020) at (-20, 0)
//   customer_Marty_hand, customer_Prudence_hand  40 x 20 boxes of their own colours
//   customer_Marty_foot, customer_Prudence_foot  40 x 20 boxes of the shoe colour
//   customer_Rita2_hand  Rita's hand in her second outfit, of Prudence's hand colour
//   customer_Rita_body, customer_Rita_hand, customer_Rita_foot  Rita in her first outfit:
//                    her dress (76 x 72) under her hair (48 x 28), filling the puppets' torso box,
//                    her hands (24 x 16) and the shoes
//   weapon_spatula, glider_Dadire2  40 x 20 boxes of the weapon colour
//   slotSelectMC, mainMenuMC, stageIntroMC, newCustomerScreenMC, irisTransitionMC,
//                    TextInput_upSkin and the menu bar's button pieces: the front end of
//                    FrontEndGame.h, with its font
//   scoreTallyMC     "leaderboard_cover", "charholder"
//   gameIntroMC      3 frames; "panel1" to "panel3" (8 frames each), "skip_btn"
//   deadIrisOut      6 frames: the closing iris of a level, black round a window about its
//                    origin (the player) that shrinks to nothing on the last frame
//
// Sheets of tile set "tilesheet1": "_bg" 704 x 32 of one colour, "_mg" 768 x
// 64, a row of hills clear above their slopes, "_solid" (vector art, at 1x
// and 2x) with tile 1 and tile 2 each of one colour, the thru-block's plank
// (3), a grab bar (4) and a ladder (5) (tile 0 clear). "transition_out_effect"
// is 100 x 416 of one colour; the sheets of what play makes, the in-wipe
// among them, are EffectSheets.h's.
//
// levels.xml holds level 0, "Test Meadow", of two rooms linked by their door 0:
// room 0 (id 1, the start room) 4 x 4 tiles, and room 1 (id 2) 4 x 4 tiles
// with a ladder at column 1, rows 1 and 2. Level 2, "Test Hills", is a walk of
// two rooms of 14 x 7 tiles with a floor at row 6:
// room 0 (id 3) starts the player at tile (2, 5) and leaves by door 0 at its
// right edge (column 13, rows 4 and 5); room 1 (id 4) is entered by door 0 at
// its left edge (column 0, rows 4 and 5), one tile in, and has a pit in its
// floor at columns 8 and 9. Level 4, "Test Docks", is a room of level objects
// (ObjectLevel.h); level 5, "Test Onions", the onion walkers' room
// (WalkerLevel.h). Both draw their tiles from "tilesheet3", and levels 2 and 3
// from "tilesheet2", copies of the first tile set.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SwfBuilder.h"

namespace testsupport {

// Colours of the minimal game's sheets.
inline constexpr std::array<uint8_t, 4> kFarBackgroundColour{0x28, 0x78, 0xc8, 0xff};
inline constexpr std::array<uint8_t, 4> kMiddleBackgroundColour{0xc0, 0x40, 0x60, 0xff};
inline constexpr std::array<uint8_t, 4> kTileOneColour{0x30, 0xa0, 0x40, 0xff};
inline constexpr std::array<uint8_t, 4> kTileTwoColour{0x80, 0x60, 0x30, 0xff};
inline constexpr std::array<uint8_t, 4> kThruTileColour{0xd8, 0xa8, 0x68, 0xff};
inline constexpr std::array<uint8_t, 4> kLadderTileColour{0x90, 0x58, 0x20, 0xff};
inline constexpr std::array<uint8_t, 4> kWipeColour{0xf0, 0xf0, 0xf0, 0xff};
inline constexpr std::array<uint8_t, 4> kShoeColour{0x20, 0xc0, 0x40, 0xff};
inline constexpr std::array<uint8_t, 4> kMartyHandColour{0x80, 0x40, 0xc0, 0xff};
inline constexpr std::array<uint8_t, 4> kPrudenceHandColour{0xe0, 0xc0, 0x20, 0xff};
inline constexpr std::array<uint8_t, 4> kWeaponColour{0x20, 0x40, 0xe0, 0xff};
// Rita's own parts in her first outfit: her hair and her dress (the "body"
// part, which the puppets hold behind everything) and her hands.
inline constexpr std::array<uint8_t, 4> kRitaHairColour{0x4a, 0x2c, 0x18, 0xff};
inline constexpr std::array<uint8_t, 4> kRitaDressColour{0x9a, 0x20, 0x70, 0xff};
inline constexpr std::array<uint8_t, 4> kRitaHandColour{0xf0, 0x98, 0x70, 0xff};
// The splash screen's title picture, which a game's cover shows: a sky, a
// hill below it and a sun.
inline constexpr std::array<uint8_t, 4> kTitleSkyColour{0x58, 0xa8, 0xe0, 0xff};
inline constexpr std::array<uint8_t, 4> kTitleHillColour{0x40, 0x90, 0x30, 0xff};
inline constexpr std::array<uint8_t, 4> kTitleSunColour{0xf0, 0xc0, 0x30, 0xff};
// The HUD's hearts and its paused sign.
inline constexpr std::array<uint8_t, 4> kHeartColour{0xe0, 0x20, 0x40, 0xff};
inline constexpr std::array<uint8_t, 4> kPausedSignColour{0xf0, 0x60, 0xd0, 0xff};

// The save's per-level tables ("areasUnlocked", "highScores", "bestTimes",
// "challengesCompleted" and the time-bonus minimums) hold one entry for each
// of levels 0 to 12, as the real game's hold one for each of its levels; the
// map's ten areas are levels 0 to 9. Areas 1 to 8 cost no warp coin, so that
// beating a level shows the next one; area 9 costs 20, area 10 ("X") 50.
inline constexpr size_t kSavedLevels = 13;

// Places (puppet units) of the customer puppets' children: top-left corners
// of the two bounds boxes, of the shoes and of the hand, and the hand's place
// from frame 6 on.
inline constexpr uint16_t kPuppetFrames = 6;
inline constexpr float kPuppetTorsoBox[2] = {-100, -200};
inline constexpr float kPuppetFootBox[2] = {-100, -100};
inline constexpr float kPuppetCenterX = -40;
inline constexpr float kPuppetBackShoe[2] = {-100, -60};
inline constexpr float kPuppetFrontShoe[2] = {-60, -40};
inline constexpr float kPuppetHand[2] = {-90, -190};
inline constexpr float kPuppetMovedHand[2] = {-50, -140};
inline constexpr float kPuppetWeapon[2] = {-100, -130};
inline constexpr float kPuppetGlider[2] = {-40, -120};

// An opaque PNG of one colour (0xRRGGBB), as the bytes of a file.
std::string plainPng(int width, int height, uint32_t rgb);
// A PNG of one pixel whose header declares `width` x `height`, with the CRC
// that goes with it: a decoder that trusts the header asks for the memory of
// that many pixels before it finds them missing.
std::string pngDeclaring(uint32_t width, uint32_t height);
// A colour's red, green and blue as 0xRRGGBB.
uint32_t rgbOf(std::array<uint8_t, 4> colour);
// A bitmap sheet of one colour: its line in sheets/index.txt and its picture,
// unless another level of the game brought a sheet of that name already.
void addPlainSheet(std::map<std::string, std::string>& files, const std::string& name, int width, int height,
                   uint32_t rgb);
// A room's tile rows of `columns` x `rows` with solid tile 1 all round and
// nothing inside, as levels.xml writes them.
std::string walledTiles(int columns, int rows);
// Puts `addition` in front of the first `mark` in a game file's text.
void insertBefore(std::string& text, const std::string& mark, const std::string& addition);
// A PNG of rows of RGBA pixels, as the bytes of a file.
std::string rgbaPng(int width, int height, const std::vector<uint8_t>& pixels);

// A PNG of vertical bands, each (width, 0xAARRGGBB), all `height` high.
std::string bandsPng(int height, const std::vector<std::pair<int, uint32_t>>& bands);
// A sheet of `columns` x `rows` cells, each clear inside a frame of one
// colour (0xRRGGBB) a twelfth of its shorter side thick, at least 2.
std::string framedCellsPng(int columns, int rows, int cellWidth, int cellHeight, uint32_t rgb);

// A short quiet sound, as the bytes of a WAV file.
std::string quietWav();
// `samples` of silence at `rate` samples a second in mono, as the bytes of a WAV file.
std::string silentWav(size_t samples, uint32_t rate);

// The movie whose symbols the game is built from.
SwfBuilder minimalGameMovie();

// Every file of the game folder by its path in the folder ("symbols.bin",
// "sheets/index.txt" ...), so that a test can drop or change one first.
std::map<std::string, std::string> minimalGameFiles();

// The minimal game's files with a player whose stand shows one torso cell:
// its own shows two in turn, a change at every step. In level 0's first room
// nothing moves once the player has landed.
std::map<std::string, std::string> stillStandingGameFiles();

// Adds the sheets of a tile set ("tilesheet3") as copies of the first one's,
// unless the files hold them already.
void copyFirstTileSet(std::map<std::string, std::string>& files, const std::string& tileSet);

// Writes the files into `gameDir`, making the folders they need.
void writeGameFiles(const std::filesystem::path& gameDir, const std::map<std::string, std::string>& files);

// A minimal imported game in `gameDir` (for example <data>/dk2).
void writeMinimalGame(const std::filesystem::path& gameDir);

}  // namespace testsupport
