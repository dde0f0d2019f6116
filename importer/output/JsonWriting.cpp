/*
 * Builds JSON text in memory: jsonNumbers joins its values through formatNumber, while jsonQuote
 * escapes a byte string on its own.
 */
#include "JsonWriting.h"

#include <SDL3/SDL.h>

namespace swfimport {

std::string jsonQuote(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and pass the test for
        // control bytes below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            SDL_snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string formatNumber(double value) {
    char buffer[32];
    SDL_snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string jsonNumbers(std::initializer_list<double> values) {
    std::string out = "[";
    for (double v : values) {
        if (out.size() > 1) out += ",";
        out += formatNumber(v);
    }
    out += "]";
    return out;
}

}  // namespace swfimport
