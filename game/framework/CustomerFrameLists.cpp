#include "CustomerFrameLists.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "CustomerDataFile.h"

namespace dumoGame::managers {

namespace {

// A frame list written as runs: {a, b} is every frame from a to b, rising.
using Runs = std::initializer_list<std::pair<int, int>>;

std::vector<double> frames(Runs runs) {
    std::vector<double> list;
    for (const auto& [first, last] : runs)
        for (int frame = first; frame <= last; ++frame) list.push_back(frame);
    return list;
}

// The four base lists share their length and differ only in a stretch or two,
// so that every joined list keeps one layout: base 0-68, the customer's own
// 69-93, the common poses 94-101, then the skill's poses.
const std::vector<double> kBaseFrames =
    frames({{2, 2}, {6, 6}, {10, 10}, {14, 14}, {19, 34}, {36, 38}, {43, 45}, {47, 57}, {67, 82}, {85, 100}});
const std::vector<double> kBaseFramesAlt =
    frames({{2, 2}, {6, 6}, {10, 10}, {14, 14}, {19, 34}, {36, 38}, {43, 45}, {47, 52}, {62, 82}, {85, 100}});
const std::vector<double> kBaseFramesCrawl = frames(
    {{2, 2}, {6, 6}, {10, 10}, {14, 14}, {19, 34}, {36, 38}, {43, 45}, {47, 52}, {230, 234}, {67, 82}, {85, 100}});
const std::vector<double> kBaseFramesConnor = frames(
    {{281, 281}, {285, 285}, {289, 289}, {293, 293}, {298, 313}, {36, 38}, {43, 45}, {47, 57}, {67, 82}, {85, 100}});

const std::vector<double> kCustomerFrames = frames({{102, 113}, {115, 127}});
// Didida's and Clover's own poses, padded with frame 2 to the common length.
const std::vector<double> kCustomerFramesDidida{289, 290, 291, 296, 309, 310, 311, 317, 328, 329, 330, 331, 336,
                                                346, 347, 348, 353, 2,   2,   2,   2,   2,   2,   2,   2};
const std::vector<double> kCustomerFramesClover{387, 388, 389, 395, 418, 419, 420, 432, 441, 442, 443, 444, 451,
                                                464, 465, 466, 471, 2,   2,   2,   2,   2,   2,   2,   2};

const std::vector<double> kCommonFrames = frames({{141, 146}, {148, 149}});
const std::vector<double> kPoundFrames = frames({{161, 163}});
const std::vector<double> kDoubleJumpFrames = frames({{177, 182}});
const std::vector<double> kGlideFrames = frames({{197, 203}});
const std::vector<double> kWallJumpFrames = frames({{217, 220}});
const std::vector<double> kCrawlFrames = frames({{235, 250}, {252, 258}});
const std::vector<double> kPushFrames = frames({{260, 275}, {277, 279}});
const std::vector<double> kDazuravFrames = frames({{285, 290}});
const std::vector<double> kCagedFrames = frames({{2, 2}, {6, 6}, {10, 10}, {14, 14}, {19, 30}});

const std::vector<double>& baseFramesOf(const data::CustomerDataFile& customer) {
    if (customer.altFrameSet) return kBaseFramesAlt;
    if (customer.specialMove == "crawl") return kBaseFramesCrawl;
    if (customer.name == "Connor") return kBaseFramesConnor;
    return kBaseFrames;
}

const std::vector<double>& ownFramesOf(const data::CustomerDataFile& customer) {
    if (customer.name == "Didida") return kCustomerFramesDidida;
    if (customer.name == "Clover") return kCustomerFramesClover;
    return kCustomerFrames;
}

// Null for a special move without poses of its own ("none").
const std::vector<double>* skillFramesOf(const std::string& specialMove) {
    if (specialMove == "pound") return &kPoundFrames;
    if (specialMove == "doublejump") return &kDoubleJumpFrames;
    if (specialMove == "glide") return &kGlideFrames;
    if (specialMove == "walljump") return &kWallJumpFrames;
    if (specialMove == "crawl") return &kCrawlFrames;
    if (specialMove == "push") return &kPushFrames;
    return nullptr;
}

void append(std::vector<double>& list, const std::vector<double>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

std::vector<double> customerFrameList(const data::CustomerDataFile* customer, bool caged) {
    if (!customer) return {};
    if (caged) return kCagedFrames;
    std::vector<double> list = baseFramesOf(*customer);
    append(list, ownFramesOf(*customer));
    append(list, kCommonFrames);
    if (const std::vector<double>* skill = skillFramesOf(customer->specialMove)) append(list, *skill);
    if (customer->name == "Dazurav") append(list, kDazuravFrames);
    return list;
}

}  // namespace dumoGame::managers
