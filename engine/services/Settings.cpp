/*
 * Keeps the settings as key=value lines in settings.ini. Loading reads the file whole, splits it
 * at newlines and hands each line to applyLine, which writes straight into the object, so a key
 * that is absent or malformed leaves its field as it was. Saving rebuilds the text from the fields
 * alone, so unknown lines in the file do not survive it. Without a preference directory both do
 * nothing.
 */
#include "Settings.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "Paths.h"
#include "Strings.h"

namespace engine {

namespace {

// The value after "key=" when `line` starts with it.
bool valueOf(std::string_view line, std::string_view key, std::string_view& value) {
    // The length test keeps line[key.size()] in bounds. Requiring '=' right there stops a longer
    // key from matching: "widescreen2=1" is not "widescreen". An empty value still counts as a
    // match.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') return false;
    value = line.substr(key.size() + 1);
    return true;
}

bool readFlag(std::string_view line, std::string_view key, bool& field) {
    std::string_view value;
    int32_t n = 0;
    if (!valueOf(line, key, value) || !scanInt(value, n)) return false;
    field = n != 0;
    return true;
}

// Values that are not finite numbers keep the field as it is.
bool readFraction(std::string_view line, std::string_view key, float low, float high, float& field) {
    std::string_view value;
    double x = 0;
    // NaN has to be refused here, since it compares false with both bounds and clamp would return
    // it unchanged. Finite values are clamped instead of refused: touch_size=5 gives 2.
    if (!valueOf(line, key, value) || !scanNumber(value, x) || !std::isfinite(x)) return false;
    field = float(std::clamp(x, double(low), double(high)));
    return true;
}

bool readFpsCap(std::string_view line, int32_t& field) {
    std::string_view value;
    int32_t n = 0;
    if (!valueOf(line, "fps_cap", value) || !scanInt(value, n)) return false;
    // A negative cap is stored as 0, so -5 and 0 mean the same.
    field = std::max(n, 0);
    return true;
}

void applyLine(Settings& s, std::string_view line) {
    constexpr std::string_view kLanguage = "language=";
    if (line.substr(0, kLanguage.size()) == kLanguage) {
        // Splitting at '\n' leaves the '\r' of a CRLF file on the line, where it would become part
        // of the language.
        std::string_view value = line.substr(kLanguage.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
        s.language = value;
        return;
    }
    // The || chain serves only to stop at the first reader that accepts the line. A bad value also
    // returns false, but no later key matches it, so the line is ignored.
    readFlag(line, "interpolation", s.interpolation) || readFpsCap(line, s.fps_cap) ||
        readFraction(line, "touch_opacity", 0.1f, 1.0f, s.touch_opacity) ||
        readFraction(line, "touch_size", 0.5f, 2.0f, s.touch_size) || readFlag(line, "widescreen", s.widescreen) ||
        readFlag(line, "show_overlay", s.show_overlay) || readFlag(line, "wait_intro_music", s.wait_intro_music);
}

std::string formatted(const char* format, double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, x);
    return buffer;
}

}  // namespace

std::string settingsPath() {
    const std::string dir = prefDir();
    return dir.empty() ? std::string() : dir + "settings.ini";
}

void Settings::load() {
    const std::string path = settingsPath();
    if (path.empty()) return;
    std::string content;
    if (!loadFileIfThere(path, kMaxSettingsFileSize, content)) return;
    // As an editor may have saved it.
    const std::string_view text = withoutByteOrderMark(content);
    // Tested before any line is applied, so a refused file changes no field.
    if (const char* why = otherUnicodeEncoding(text)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot read %s: %s", shownPath(path).c_str(), why);
        return;
    }
    for (const std::string& line : split(text, '\n')) applyLine(*this, line);
}

void Settings::save() const {
    const std::string path = settingsPath();
    if (path.empty()) return;
    // Built whole rather than in a fixed buffer: a hand-edited language may be
    // of any length.
    const std::string text = "interpolation=" + std::to_string(int(interpolation)) +
                             "\nfps_cap=" + std::to_string(fps_cap) + "\nlanguage=" + language +
                             "\ntouch_opacity=" + formatted("%.2f", touch_opacity) +
                             "\ntouch_size=" + formatted("%.2f", touch_size) +
                             "\nshow_overlay=" + std::to_string(int(show_overlay)) +
                             "\nwait_intro_music=" + std::to_string(int(wait_intro_music)) +
                             "\nwidescreen=" + std::to_string(int(widescreen)) + "\n";
    // Never written in place: a crash or a full disk half-way would leave
    // the user's settings cut short or empty.
    if (!replaceFile(path, text))
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot save settings: %s", SDL_GetError());
}

// With a rate of 144 repeated calls go 144, 60, 120, 0 and back to 144. A cap outside the cycle,
// such as a hand-edited 75, moves to the rate.
void Settings::cycleFpsCap(int32_t rate) {
    if (fps_cap == rate)
        fps_cap = 60;
    else if (fps_cap == 60)
        fps_cap = 120;
    else if (fps_cap == 120)
        fps_cap = 0;
    else
        fps_cap = rate;
}

}  // namespace engine
