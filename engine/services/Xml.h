#pragma once
// The small XML reader for levels.xml: one pass that builds a tree of element
// names and character data. Attributes are dropped, closing tags are not
// matched by name, and comments, declarations and CDATA sections are skipped
// as tags that end at their first '>'.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CompactList.h"
#include "CompactText.h"

namespace engine {

// Deepest nesting of elements the reader accepts.
constexpr size_t kMaxXmlDepth = 1024;
// Largest XML file the program reads.
constexpr size_t kMaxXmlFileSize = size_t(64) << 20;

// One element. Its name and text are held in place when short, its children
// in one block of their exact number: no heap block per element.
class XmlNode {
public:
    CompactText name;  // the tag up to its first blank, tab, carriage return or line feed
    // All character data directly inside the element, in document order,
    // entities decoded, white space kept; text between child elements
    // included, with nothing in between.
    CompactText text;
    CompactList<XmlNode> children;  // in document order

    XmlNode() = default;
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    // Frees the subtree without recursion.
    ~XmlNode();

    // The first direct child named exactly `name`, or null.
    const XmlNode* child(std::string_view name) const;
    // The text of that child, or an empty text that lives for the whole run.
    const CompactText& childText(std::string_view name) const;
    // Every direct child named `name`, in document order.
    std::vector<const XmlNode*> childrenNamed(std::string_view name) const;
};

// The root element of a document, or null after logging why ("XML: ...").
std::unique_ptr<XmlNode> parseXml(std::string_view text);

// Appends a run of character data to `out` with &lt; &gt; &amp; &quot; &apos;
// and numeric references below 128 decoded; numeric references to other
// values vanish, and any other reference stays as written.
void decodeXmlEntities(std::string& out, std::string_view text);

}  // namespace engine
