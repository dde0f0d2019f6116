// The classes that game dk2 draws into sprite sheets at run time; the
// importer bakes them ahead of time instead.
#include "SheetClasses.h"

namespace swfimport {
namespace {

// Names are the game's own exported class names, one per line, in byte order.
const char kSheetClasses[] = R"(# dk2: classes that the game draws into sprite sheets at run time
# baked into sheets/ by the importer's sheet writer
blanksprite_sheet
bullet_Banana
bullet_Basketball
bullet_Beaker
bullet_BeakerBlob
bullet_BlueberryShot
bullet_CheeseBullet
bullet_ChiliCan
bullet_Cookie
bullet_DadireStar
bullet_DogToy
bullet_GiantPepper
bullet_GummyOnion
bullet_PepperBomb
bullet_RocketBBQ
bullet_RocketMustard
bullet_RomanCandle
bullet_SargePepper
bullet_SauceBullet
bullet_ShroomArrow
dust_effect_sheet
effect_bbqbit
effect_beakerglass
effect_blueberrybit
effect_blueberrysplat
effect_bossfly
effect_bossspinner
effect_cagebackbars
effect_cagefrontbars
effect_cagespinner
effect_cheesebit
effect_cheesesplat
effect_chilibit
effect_chilisplat
effect_cookiebit
effect_crackersmash
effect_dizzy
effect_endportal
effect_explosion
effect_feather
effect_foodiniballoon
effect_foodiniglide
effect_laugh
effect_playerstun
effect_playerstunsparkle
effect_radishdirt
effect_rainbowbit
effect_romanspark
effect_romantrail
effect_saucebit
effect_saucesplat
effect_smokering
effect_starburst
effect_stuckcheese
effect_warpcoin
effect_zillaparts
enemysheet_RocketBBQ
enemysheet_RocketMustard
enemysheet_awesomesaucer
enemysheet_bacobar
enemysheet_bacobite
enemysheet_bacoburn
enemysheet_blueshroom
enemysheet_bowshroom
enemysheet_brownonion
enemysheet_brussellark
enemysheet_cheddarmack
enemysheet_cheesewheel
enemysheet_dillweed
enemysheet_dillwheel
enemysheet_dillworm
enemysheet_easyboss
enemysheet_flyingboss
enemysheet_fortonion
enemysheet_goldonion
enemysheet_jellyback
enemysheet_kaiseronion
enemysheet_laddish
enemysheet_leafylark
enemysheet_lettucelark
enemysheet_onion
enemysheet_partysubback
enemysheet_partysubfront
enemysheet_partysubmiddle
enemysheet_pepperjack
enemysheet_radish
enemysheet_radishoot
enemysheet_romatomato
enemysheet_runttomato
enemysheet_sarge
enemysheet_slider
enemysheet_swisszack
enemysheet_thornshroom
enemysheet_tomato
enemysheet_zudododizer
item_balloon
item_coin
item_daisy
item_dumocoin
item_fizzocan
item_glow_effect
item_goldhelmet
item_gummyworm
item_heart
item_radcoin
item_sargecoin
ladder_sheet
object_bbqsauce
object_blimp_circular
object_blimp_circular_small
object_blimp_drop
object_blimp_drop_small
object_blimp_horizontal
object_blimp_horizontal_small
object_blimp_static
object_blimp_static_small
object_blimp_vertical
object_blimp_vertical_small
object_cage
object_cageflipped
object_cagepulley
object_checkpoint
object_cheesecannon
object_crackerblock1
object_crackerblock2
object_crackerblock3
object_crackerblock4
object_crackerblock5
object_door
object_doorfront
object_dropberry
object_offberry
object_onberry
object_pushboulder
object_rainbowsauce
object_spikebed
object_switch
tilesheet1_bg
tilesheet1_blocks
tilesheet1_bridge
tilesheet1_details
tilesheet1_mg
tilesheet1_soft
tilesheet1_solid
tilesheet2_bg
tilesheet2_blocks
tilesheet2_bridge
tilesheet2_details
tilesheet2_mg
tilesheet2_soft
tilesheet2_solid
tilesheet3_bg
tilesheet3_blocks
tilesheet3_bridge
tilesheet3_details
tilesheet3_mg
tilesheet3_soft
tilesheet3_solid
tilesheet4_bg
tilesheet4_blocks
tilesheet4_bridge
tilesheet4_details
tilesheet4_mg
tilesheet4_soft
tilesheet4_solid
tilesheet5_bg
tilesheet5_blocks
tilesheet5_bridge
tilesheet5_details
tilesheet5_mg
tilesheet5_soft
tilesheet5_solid
transition_in_effect
transition_out_effect
)";

}  // namespace

// Builds the list afresh on each call by scanning the text above one character at a time,
// gathering a name in `line` and handing it over at each line end. Nothing is sorted and
// duplicates are not dropped: a name written twice comes back twice.
std::vector<std::string> sheetClassList(const std::string& gameId) {
    std::vector<std::string> names;
    // The comparison is exact and case matters: "DK2" gets the empty list, just as an unknown game
    // does.
    if (gameId != "dk2") return names;
    std::string line;
    // Works on `line` and `names` by reference, and leaves `line` empty so that the next name
    // starts clean.
    auto finish = [&] {
        // Blanks are gone by the time the first character is tested, so an indented # line counts
        // as a comment too. The emptiness test must come first, since blank lines also end up
        // here.
        if (!line.empty() && line[0] != '#') names.push_back(line);
        line.clear();
    };
    // Stops at the literal's terminating zero, so no length is needed.
    for (const char* p = kSheetClasses; *p; ++p) {
        const char c = *p;
        // Either character ends a line, so \r\n endings work too: the \r hands over the name, and
        // the \n then finishes an empty line, which adds nothing. Blanks are dropped wherever they
        // stand, so "item _coin" would become item_coin.
        if (c == '\n' || c == '\r') finish();
        else if (c != ' ' && c != '\t') line += c;
    }
    // Takes in a last line with no line end after it; as the text now ends with one, this call
    // adds nothing.
    finish();
    return names;
}

}  // namespace swfimport
