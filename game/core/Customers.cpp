/*
 * Fills in the fixed data of the playable customers. A setup() first hands setBasics a row of ten
 * values, then assigns the inherited fields in which that customer departs from the common case,
 * so these assignments have the last word. The seventh value of a row is the weapon type that
 * weaponPoseSymbol turns into a pose timeline, so a new type needs a row there too or it gets the
 * one-handed swing.
 */
#include "Customers.h"

namespace dumoGame::data::customers {

void CustomerMarty::setup() {
    // The closing pair -1, -1, which Rita has too, stands apart from the other rows: their pairs
    // are positive and none is repeated.
    setBasics({"Marty", "Marty", "Dumo Kesto", "Spatula", "spatula", nullptr, "swing1", "none", -1, -1});
}

void CustomerRita::setup() {
    setBasics({"Rita", "Rita", "Dumo Kesto", "Spatula", "spatula", nullptr, "swing1", "none", -1, -1});
}

void CustomerPrudence::setup() {
    // Rows of type "toss" give a sixth value, here "DogToy"; whip and melee rows pass nullptr.
    setBasics({"Prudence", "Prudence", "Dumo Kesto", "Dog Squeak Toys", "dogtoy", "DogToy", "toss", "none", 1, 1});
    muzzleOffsetY = 15;
}

void CustomerTaylor::setup() {
    setBasics({"Taylor", "Taylor", "Dumo Kesto", "Ear Buds", "headphones", nullptr, "whip", "none", 1, 2});
}

void CustomerClover::setup() {
    setBasics({"Clover", "Clover", "Dumo Kesto", "Drumsticks", "clover", nullptr, "melee", "none", 1, 3});
}

void CustomerMindy::setup() {
    setBasics({"Mindy", "Mindy", "Dumo Kesto", "Hair Dryer Whip", "hairdryer", nullptr, "whip", "none", 2, 2});
    // The jumpSpeed values set by these customers are all negative (-25, -24, -19), so a changed
    // one has to keep the sign.
    jumpSpeed = -25;
    skidDecayAmount = 0.7;
}

void CustomerAkari::setup() {
    setBasics({"Akari", "Akari", "Dumo's Bunnery", "Bananazooka", "bananazooka", "Banana", "bazooka", "none", 2, 3});
    fireInterval = 5;
}

void CustomerZoe::setup() {
    setBasics({"Zoe", "Zoe", "Dumo's Shellhouse!", "Guitar", "guitar", nullptr, "swing2", "none", 8, 3});
    // Marks a weapon that changes with the outfit, for which getWeaponClip appends the style to
    // the clip.
    weaponPerOutfit = true;
    jumpSpeed = -24;
    skidDecayAmount = 1.5;
}

void CustomerZezVuvad::setup() {
    // The name shown and the id differ here. Art symbols such as customer_<id>_head are built from
    // the id, so it can't be changed along with the name.
    setBasics({"Doz Izevi", "ZezVuvad", "Dumo Kesto", "Pepper Bombs", "pepperjar",
               "PepperBomb", "toss", "pound", 2, 1});
    altFrameSet = true;
}

void CustomerKahuna::setup() {
    setBasics({"Kahuna", "Kahuna", "Dumo's Chillery", "Surfboard", "surfboard", nullptr, "kahuna", "pound", 3, 2});
    altFrameSet = true;
}

void CustomerKingsley::setup() {
    setBasics({"Kingsley", "Kingsley", "Dumo's Crustery", "Microphone", "microphone", nullptr, "whip", "pound", 5, 2});
    altFrameSet = true;
}

void CustomerDidida::setup() {
    setBasics({"Didida", "Didida", "Dumo's Chillery", "Karate", "didida", nullptr, "melee", "walljump", 7, 1});
    jumpSpeed = -25;
    runSpeed = 9;
}

void CustomerVizud::setup() {
    setBasics({"Vizud", "Vizud", "Dumo Kesto", "Blueberry Shooter", "blueberryshooter",
               "BlueberryShot", "longgun", "walljump", 7, 3});
    fireInterval = 2;
}

void CustomerSargeFan::setup() {
    setBasics({"Sarge Fan", "SargeFan", "Dumo's Crustery", "Gummy Onions", "gummyonion",
               "GummyOnion", "toss", "walljump", 8, 1});
    muzzleOffsetY = 15;
}

void CustomerJames::setup() {
    setBasics({"James", "James", "Dumo Kesto", "Plunger", "plunger", nullptr, "swing1", "push", 6, 1});
}

void CustomerDazurav::setup() {
    setBasics({"Dazurav", "Dazurav", "Dumo's Flappery", "Skateboard", "skateboard",
               nullptr, "dazurav", "doublejump", 5, 1});
}

void CustomerConnor::setup() {
    setBasics({"Connor", "Connor", "Dumo's Bunnery", "Basketball", "basketball",
               "Basketball", "toss", "doublejump", 5, 3});
}

void CustomerPeggy::setup() {
    setBasics({"Peggy", "Peggy", "Dumo's Crustery", "Lasso", "lassowhip", nullptr, "whip", "doublejump", 7, 2});
}

void CustomerDedodadi::setup() {
    setBasics({"Dedodadi", "Dedodadi", "Dumo's Shellhouse!", "Money Bag", "moneybag",
               nullptr, "swing1", "crawl", 4, 1});
}

void CustomerYippy::setup() {
    setBasics({"Yippy", "Yippy", "Dumo's Griddlery", "Rainbow Cookies", "cookie", "Cookie", "toss", "crawl", 4, 3});
    muzzleOffsetX = 10;
    muzzleOffsetY = 10;
}

void CustomerViru::setup() {
    setBasics({"Viru", "Viru", "Dumo Kesto", "Yo-Yo", "yoyo", nullptr, "whip", "crawl", 6, 2});
}

void CustomerCaptainCori::setup() {
    setBasics({"Captain Cori", "CaptainCori", "Dumo's Chillery", "Anchor", "anchorwhip",
               nullptr, "whip", "push", 6, 3});
}

void CustomerRico::setup() {
    setBasics({"Rico", "Rico", "Dumo's Shellhouse!", "Chili Bombs", "chilican", "ChiliCan", "toss", "push", 8, 2});
    altFrameSet = true;
    // The muzzle offsets carry a sign: -15 here and for Professor Fitz, 10 for Yippy.
    muzzleOffsetX = -15;
}

void CustomerBoomer::setup() {
    setBasics({"Boomer", "Boomer", "Dumo's Flappery", "Roman Candle", "romancandle",
               "RomanCandle", "pistol", "glide", 3, 1});
    fireInterval = 2;
}

void CustomerProfessorFitz::setup() {
    setBasics({"Professor Fitz", "ProfessorFitz", "Dumo's Flappery", "Beaker Bombs", "beaker",
               "Beaker", "toss", "glide", 3, 3});
    muzzleOffsetX = -15;
}

void CustomerFoodini::setup() {
    setBasics({"Foodini", "Foodini", "Dumo's Griddlery", "Balloon Whip", "balloonwhip",
               nullptr, "whip", "glide", 4, 2});
    altFrameSet = true;
}

void CustomerDumoKesto::setup() {
    setBasics({"Dumo Kesto", "DumoKesto", "Dumo Kesto", "Pizza Paddle", "paddle", nullptr, "swing2", "glide", 9, 1});
    weaponPerOutfit = true;
}

void CustomerDadire::setup() {
    // The one swing row that gives a sixth value, "DadireStar"; the other swing1 and swing2 rows
    // pass nullptr.
    setBasics({"Dadire", "Dadire", "Dumo's Shellhouse!", "X-Wand", "xwand", "DadireStar", "swing1", "glide", 10, 1});
    gliderPart = true;
    jumpSpeed = -19;
    jumpGravity = 1;
    runSpeed = 7;
    // Set to the same 7 as runSpeed, but a separate field, so a change to one has to be made to
    // the other by hand if they are to stay equal.
    momentumCap = 7;
    skidDecayAmount = 0.7;
    fireInterval = 3;
}

}  // namespace dumoGame::data::customers
