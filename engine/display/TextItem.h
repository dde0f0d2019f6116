#pragma once
// A free text that game code adds to a clip: a line in a font chosen by name,
// drawn after the clip's content in its own colour.

#include <cstdint>
#include <string>

namespace engine {

struct TextItem {
    std::string font = "Arial";  // font name
    float size = 12;
    float red = 0, green = 0, blue = 0, alpha = 1;  // 0 ... 1
    float x = 0, y = 0, width = 100;                // clip units
    int32_t align = 0;                              // 0 left, 1 right, 2 centre
    std::string text;                               // UTF-8
    bool visible = true;
};

}  // namespace engine
