/*
 * Turns XML text into a tree of XmlNode and answers lookups by child name. parseXml() reads the
 * text once from front to back and keeps the elements not yet closed on a stack. Character data
 * goes through decodeXmlEntities() into the innermost of them, and a closed element moves into its
 * parent or becomes the root. Element names and text are kept, attributes are dropped. A failure
 * is logged and gives null, not a partial tree.
 */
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

// Unknown names are put back as written, with their '&' and ';'. Numeric ones are read in base 10
// or 16: "#65" and "#x41" both give code 65, an 'A'. Codes of 128 and up add nothing.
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

// Takes the tree apart with a list instead of recursion, so a deep tree can't use up the call
// stack. Each node hands its children to pending before it is destroyed, so its own destructor
// finds none and returns at once.
XmlNode::~XmlNode() {
    if (children.empty()) return;
    std::vector<XmlNode> pending;
    const auto takeChildren = [&pending](XmlNode& node) {
        for (XmlNode& c : node.children) pending.push_back(std::move(c));
        node.children.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        XmlNode node = std::move(pending.back());
        pending.pop_back();
        takeChildren(node);
    }
}

const XmlNode* XmlNode::child(std::string_view wanted) const {
    for (const XmlNode& c : children)
        if (c.name == wanted) return &c;
    return nullptr;
}

// The static empty text keeps the returned reference valid when no child has the name.
const CompactText& XmlNode::childText(std::string_view wanted) const {
    static const CompactText empty;
    const XmlNode* c = child(wanted);
    return c ? c->text : empty;
}

// The pointers lead into children, so they hold only while that vector is left unchanged.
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
        // The window is one longer than the longest name, to leave room for the ';'. semicolon
        // counts from just after the '&', so it is also the name's length: in "a&lt;b" amp is 1,
        // semicolon is 2 and reading goes on at 5, the 'b'.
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

// An element between its opening and its closing tag: its text and children
// gather here and go into the element, at their final size, when it closes.
struct OpenElement {
    XmlNode node;
    std::string text;
    std::vector<XmlNode> children;
};

void closeElement(OpenElement& open) {
    open.node.text = open.text;
    open.node.children.reserve(open.children.size());
    for (XmlNode& c : open.children) open.node.children.push_back(std::move(c));
}

}  // namespace

std::unique_ptr<XmlNode> parseXml(std::string_view text) {
    if (text.empty()) return fail("XML: unbalanced document");
    std::unique_ptr<XmlNode> root;
    // Entries past `depth` are kept for their buffers' room, not in use.
    std::vector<OpenElement> open;
    size_t depth = 0;
    // A finished element goes to the element around it, or is the root.
    const auto finished = [&](XmlNode&& node) -> bool {
        if (depth > 0) {
            open[depth - 1].children.push_back(std::move(node));
            return true;
        }
        // The callers can ignore this result, because a second root is turned away before its
        // element is opened.
        if (root) return false;
        root = std::make_unique<XmlNode>(std::move(node));
        return true;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            size_t end = text.find('<', pos);
            if (end == std::string_view::npos) end = text.size();
            // Text outside the root is dropped. Runs of text between child elements are joined
            // into one string.
            if (depth > 0) decodeXmlEntities(open[depth - 1].text, text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        const size_t close = text.find('>', pos);
        if (close == std::string_view::npos) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "XML: unterminated tag at %zu", pos);
            return nullptr;
        }
        std::string_view tag = text.substr(pos + 1, close - pos - 1);
        const size_t tagStart = pos;
        pos = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            if (depth == 0) return fail("XML: unexpected closing tag");
            // depth drops first, so that finished() finds the surrounding element on top. The
            // reference stays good because open itself doesn't grow here.
            OpenElement& element = open[--depth];
            closeElement(element);
            finished(std::move(element.node));
            // Without this reset, the next element at this depth would start with the old text and
            // moved-from children.
            element.node = XmlNode();
            element.text.clear();
            element.children.clear();
            continue;
        }
        const bool selfClosing = tag.back() == '/';
        if (selfClosing) tag.remove_suffix(1);
        size_t nameLength = 0;
        while (nameLength < tag.size() && !isNameEnd(tag[nameLength])) ++nameLength;
        // Self-closing elements are held to the limit too, though they take no entry in open.
        if (depth >= kMaxXmlDepth) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "XML: elements nested deeper than %zu at %zu", kMaxXmlDepth,
                         tagStart);
            return nullptr;
        }
        if (depth == 0 && root) return fail("XML: more than one root element");
        XmlNode node;
        node.name = tag.substr(0, nameLength);
        if (selfClosing) {
            finished(std::move(node));
            continue;
        }
        // An entry is added only when this depth is reached for the first time; later elements
        // reuse the emptied one.
        if (open.size() == depth) open.emplace_back();
        open[depth++].node = std::move(node);
    }
    if (depth > 0 || !root) return fail("XML: unbalanced document");
    return root;
}

}  // namespace engine
