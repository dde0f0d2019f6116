#pragma once
// The user's choices that outlive a run: eight values in settings.ini in the
// preference directory, one "key=value" a line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Largest settings file the program reads.
constexpr size_t kMaxSettingsFileSize = size_t(1) << 20;

struct Settings {
    bool interpolation = true;     // draw between logic steps
    int32_t fps_cap = 120;         // frame-rate cap of rendering; 0 = none
    std::string language;          // "en", "es", or empty for the system's choice
    float touch_opacity = 0.55f;   // of the on-screen buttons, 0.1 to 1.0
    float touch_size = 1.0f;       // size factor of the on-screen buttons, 0.5 to 2.0
    bool widescreen = true;        // widen the view during levels
    bool show_overlay = false;     // frame-rate and debug text lines
    bool wait_intro_music = true;  // the intro screens wait for their music

    // Reads the file over the current values. A missing file, unknown keys
    // and values that are not numbers change nothing; numbers out of range
    // are clamped.
    void load();
    // Writes all eight values, replacing the file whole; a failure is logged
    // and leaves the file as it was.
    void save() const;
    // Steps fps_cap through the game's own rate, 60, 120 and 0 (no cap).
    void cycleFpsCap(int32_t rate);
};

// prefDir() + "settings.ini", or empty without a preference directory.
std::string settingsPath();

}  // namespace engine
