#include "Xml.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Longest entity name looked for after a '&'. Real names are a few bytes;
// the bound keeps a long run of '&' without ';' from taking quadratic time.
constexpr size_t kMaxEntityName = 32;

bool isNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void appendReference(std::string& out, std::string_view name) {
    if (name == "lt") {
        out += '<';
    } else if (name == "gt") {
        out += '>';
    } else if (name == "amp") {
        out += '&';
    } else if (name == "quot") {
        out += '"';
    } else if (name == "apos") {
        out += '\'';
    } else if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() >= 2 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits(name.substr(hex ? 2 : 1));
        const unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code < 128) out += char(code);
    } else {
        out += '&';
        out += name;
        out += ';';
    }
}

std::unique_ptr<XmlNode> fail(const char* message) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", message);
    return nullptr;
}

}  // namespace

XmlNode::~XmlNode() {
    // Lists of children wait here to be freed, each after its elements have
    // handed theirs on: no element is freed with children left, so no free
    // recurses.
    if (children.empty()) return;
    std::vector<CompactList<XmlNode>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty()) {
        CompactList<XmlNode> list = std::move(pending.back());
        pending.pop_back();
        for (XmlNode& c : list)
            if (!c.children.empty()) pending.push_back(std::move(c.children));
    }
}

const XmlNode* XmlNode::child(std::string_view wanted) const {
    for (const XmlNode& c : children)
        if (c.name == wanted) return &c;
    return nullptr;
}

const CompactText& XmlNode::childText(std::string_view wanted) const {
    static const CompactText empty;
    const XmlNode* c = child(wanted);
    return c ? c->text : empty;
}

std::vector<const XmlNode*> XmlNode::childrenNamed(std::string_view wanted) const {
    std::vector<const XmlNode*> found;
    for (const XmlNode& c : children)
        if (c.name == wanted) found.push_back(&c);
    return found;
}

void decodeXmlEntities(std::string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        const size_t semicolon = text.substr(amp + 1, kMaxEntityName + 1).find(';');
        if (semicolon == std::string_view::npos) {
            out += '&';
            i = amp + 1;
            continue;
        }
        appendReference(out, text.substr(amp + 1, semicolon));
        i = amp + 1 + semicolon + 1;
    }
}

namespace {

// An element between its opening and its closing tag: its text gathers here
// and goes into the element, at its final size, when it closes.
struct OpenElement {
    XmlNode node;
    std::string text;
};

// The tag at `pos` (a '<'): its content, and the position after its '>';
// false when no '>' follows.
bool readTag(std::string_view text, size_t& pos, std::string_view& tag) {
    const size_t close = text.find('>', pos);
    if (close == std::string_view::npos) return false;
    tag = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return true;
}

bool opensElement(std::string_view tag) { return !tag.empty() && tag[0] != '?' && tag[0] != '!' && tag[0] != '/'; }

// One pass ahead of the reading, over its tags only: the number of children
// of every element that is not self-closing, in the order they open, so that
// each element's children get a block of their exact size. A fault ends the
// count there, as it ends the reading.
std::vector<uint32_t> countChildren(std::string_view text) {
    std::vector<uint32_t> counts;
    std::vector<size_t> open;  // indexes into counts
    for (size_t pos = text.find('<'); pos != std::string_view::npos; pos = text.find('<', pos)) {
        std::string_view tag;
        if (!readTag(text, pos, tag)) break;
        if (!tag.empty() && tag[0] == '/') {
            if (open.empty()) break;
            open.pop_back();
        } else if (opensElement(tag)) {
            if (!open.empty()) ++counts[open.back()];
            if (tag.back() == '/') continue;
            if (open.size() >= kMaxXmlDepth) break;
            open.push_back(counts.size());
            counts.push_back(0);
        }
    }
    return counts;
}

}  // namespace

std::unique_ptr<XmlNode> parseXml(std::string_view text) {
    if (text.empty()) return fail("XML: unbalanced document");
    const std::vector<uint32_t> counts = countChildren(text);
    size_t opened = 0;
    std::unique_ptr<XmlNode> root;
    // Entries past `depth` are kept for their buffers' room, not in use.
    std::vector<OpenElement> open;
    size_t depth = 0;
    // A new element goes into the element around it, or is the root.
    const auto added = [&]() -> XmlNode& {
        if (depth > 0) return open[depth - 1].node.children.emplace_back();
        root = std::make_unique<XmlNode>();
        return *root;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            size_t end = text.find('<', pos);
            if (end == std::string_view::npos) end = text.size();
            if (depth > 0) decodeXmlEntities(open[depth - 1].text, text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        const size_t tagStart = pos;
        std::string_view tag;
        if (!readTag(text, pos, tag)) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "XML: unterminated tag at %zu", tagStart);
            return nullptr;
        }
        if (!tag.empty() && tag[0] == '/') {
            if (depth == 0) return fail("XML: unexpected closing tag");
            OpenElement& element = open[--depth];
            element.node.text = element.text;
            element.text.clear();
            added() = std::move(element.node);
            continue;
        }
        if (!opensElement(tag)) continue;
        const bool selfClosing = tag.back() == '/';
        if (selfClosing) tag.remove_suffix(1);
        size_t nameLength = 0;
        while (nameLength < tag.size() && !isNameEnd(tag[nameLength])) ++nameLength;
        if (depth >= kMaxXmlDepth) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "XML: elements nested deeper than %zu at %zu", kMaxXmlDepth,
                         tagStart);
            return nullptr;
        }
        if (depth == 0 && root) return fail("XML: more than one root element");
        const std::string_view name = tag.substr(0, nameLength);
        if (selfClosing) {
            added().name = name;
            continue;
        }
        if (open.size() == depth) open.emplace_back();
        XmlNode& node = open[depth++].node;
        node.name = name;
        node.children.reserve(opened < counts.size() ? counts[opened] : 0);
        ++opened;
    }
    if (depth > 0 || !root) return fail("XML: unbalanced document");
    return root;
}

}  // namespace engine
