#include "Levels.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "Abc.h"

namespace swfimport {
namespace {

constexpr uint16_t kDefineBitsLossless = 20;
constexpr uint16_t kDefineBitsLossless2 = 36;

// As much as the game program reads back from levels.xml; a few pixels of a
// long piece must not make gigabytes of text.
constexpr size_t kMaxLevelText = size_t(64) << 20;

constexpr const char* kTruncated = "level bitmap truncated";

Abc::Statics levelDataStatics(const std::vector<Abc>& blocks, BytecodeBudget& budget) {
    for (const Abc& abc : blocks) {
        size_t leftOut = 0;
        const size_t notEvaluated = budget.classesNotEvaluated;
        Abc::Statics statics = abc.classStatics("dumoGame.data", "LevelData", leftOut, budget);
        if (!statics.empty() || budget.classesNotEvaluated != notEvaluated) return statics;
    }
    return {};
}

const AbcValue* field(const Abc::Statics& statics, const char* name, int kind) {
    const auto found = statics.find(name);
    return found != statics.end() && found->second.kind == kind ? &found->second : nullptr;
}

// Appends the text piece of each pixel's colour.
class LevelText {
public:
    LevelText(const AbcValue& colorTable, const AbcValue& textTable) : pieces_(textTable.items) {
        // The first position of a colour wins. Only numbers that are whole
        // colours after truncation count: NaN, infinities and values beyond
        // 64 bits have no integer to truncate to.
        for (size_t i = 0; i < colorTable.items.size(); ++i) {
            const AbcValue& entry = colorTable.items[i];
            if (entry.kind != AbcValue::Number || !std::isfinite(entry.number)) continue;
            if (!(entry.number > -9223372036854775808.0 && entry.number < 9223372036854775808.0)) continue;
            positions_.emplace(static_cast<int64_t>(entry.number), i);
        }
    }

    // False when the text would grow beyond what a reader takes.
    bool add(int64_t colour) {
        if (colour != lastColour_) {
            lastColour_ = colour;
            lastPiece_ = nullptr;
            const auto found = positions_.find(colour);
            if (found != positions_.end() && found->second < pieces_.size() &&
                pieces_[found->second].kind == AbcValue::String)
                lastPiece_ = &pieces_[found->second].text;
        }
        if (!lastPiece_) return true;
        if (lastPiece_->size() > kMaxLevelText - text.size()) return false;
        text += *lastPiece_;
        return true;
    }

    std::string text;

private:
    const std::vector<AbcValue>& pieces_;
    std::unordered_map<int64_t, size_t> positions_;
    int64_t lastColour_ = -1;  // a colour no pixel has, so the first lookup happens
    const std::string* lastPiece_ = nullptr;
};

// The image data, or empty when it holds fewer than `needed` bytes. The
// inflation stops at the size the image needs.
std::vector<uint8_t> imageData(const Tag& tag, size_t offset, uint64_t needed, bool& complete) {
    std::vector<uint8_t> data;
    if (needed > 0) data = inflatePrefix(tag.data + offset, tag.length - offset, size_t(needed));
    complete = data.size() >= needed;
    return data;
}

// Colour-mapped pixels: a palette, then rows of one-byte indices padded to four bytes.
bool readColourMapped(const Tag& tag, uint32_t width, uint32_t height, LevelText& out, std::string& error) {
    if (tag.length < 8) {
        error = kTruncated;
        return false;
    }
    const uint32_t count = uint32_t(tag.data[7]) + 1;
    const uint32_t entrySize = tag.code == kDefineBitsLossless ? 3 : 4;
    const uint64_t stride = (uint64_t(width) + 3) & ~uint64_t(3);
    const uint64_t paletteBytes = uint64_t(entrySize) * count;
    bool complete = false;
    const std::vector<uint8_t> data = imageData(tag, 8, paletteBytes + height * stride, complete);
    if (!complete) {
        error = kTruncated;
        return false;
    }
    std::array<int64_t, 256> palette{};
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = data.data() + i * entrySize;
        palette[i] = (int64_t(entry[0]) << 16) | (entry[1] << 8) | entry[2];
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + paletteBytes + y * stride;
        for (uint32_t x = 0; x < width; ++x) {
            // An index past the palette has no colour and adds nothing.
            if (row[x] < count && !out.add(palette[row[x]])) {
                error = "level text too large";
                return false;
            }
        }
    }
    return true;
}

// Pixels of four bytes: reserved or alpha, then red, green and blue.
bool readDirect(const Tag& tag, uint32_t width, uint32_t height, LevelText& out, std::string& error) {
    const uint64_t pixels = uint64_t(width) * height;
    bool complete = false;
    const std::vector<uint8_t> data = imageData(tag, 7, pixels * 4, complete);
    if (!complete) {
        error = kTruncated;
        return false;
    }
    for (uint64_t i = 0; i < pixels; ++i) {
        const uint8_t* p = data.data() + i * 4;
        if (!out.add((int64_t(p[1]) << 16) | (p[2] << 8) | p[3])) {
            error = "level text too large";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string decodeLevels(const SwfIndex& index, std::string& error) {
    BytecodeBudget budget;
    return decodeLevels(index, parseBlocks(index.abcTags, budget), budget, error);
}

std::string decodeLevels(const SwfIndex& index, const std::vector<Abc>& blocks, BytecodeBudget& budget,
                         std::string& error) {
    const Abc::Statics statics = levelDataStatics(blocks, budget);
    const AbcValue* bitmapName = field(statics, "encodedBitmapName", AbcValue::String);
    const AbcValue* colorTable = field(statics, "colorTable", AbcValue::Array);
    const AbcValue* textTable = field(statics, "textTable", AbcValue::Array);
    if (!bitmapName || !colorTable || !textTable) {
        error = "LevelData tables not found";
        return {};
    }

    const auto exported = index.classes.find(bitmapName->text);
    if (exported == index.classes.end()) {
        error = "level bitmap not found";
        return {};
    }
    const auto defined = index.tags.find(exported->second);
    if (defined == index.tags.end() ||
        (defined->second.code != kDefineBitsLossless && defined->second.code != kDefineBitsLossless2)) {
        error = "level bitmap is not lossless";
        return {};
    }

    const Tag& tag = defined->second;
    if (tag.length < 7) {
        error = kTruncated;
        return {};
    }
    const uint8_t format = tag.data[2];
    const uint32_t width = readU16(tag.data + 3);
    const uint32_t height = readU16(tag.data + 5);
    LevelText text(*colorTable, *textTable);
    bool read = false;
    if (format == 3) {
        read = readColourMapped(tag, width, height, text, error);
    } else if (format == 5) {
        read = readDirect(tag, width, height, text, error);
    } else {
        error = "unsupported level bitmap format";
    }
    return read ? std::move(text.text) : std::string();
}

}  // namespace swfimport
