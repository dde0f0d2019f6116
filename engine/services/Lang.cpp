/*
 * Fills text tables from JSON compiled into the program and looks texts up in them. setLanguage
 * loads English first, then the chosen table, and copies English into `current` when that fails.
 * Lookups try `current`, then `english`, then give back the key itself.
 */
#include "Lang.h"

#include <SDL3/SDL.h>

#include "Json.h"

namespace engine {

// Generated from lang/en.json and lang/es.json.
extern const std::string_view kEnglishTable;
extern const std::string_view kSpanishTable;

namespace {

struct BuiltInTable {
    std::string_view code;
    const std::string_view* json;
};

// Holds addresses of the views, not copies: an address is fixed before start-up code runs, so the
// order in which the views are initialised does not matter.
const BuiltInTable kBuiltInTables[] = {{"en", &kEnglishTable}, {"es", &kSpanishTable}};

// The first preferred locale of the system whose language has a table.
std::string systemLanguage() {
    std::string chosen;
    int count = 0;
    SDL_Locale** locales = SDL_GetPreferredLocales(&count);
    if (!locales) return chosen;
    Lang::Table scratch;
    for (int i = 0; i < count && chosen.empty(); ++i) {
        const char* language = locales[i]->language;
        // The country is ignored: preferences fr, es, en give "es".
        if (language && Lang::loadEmbedded(language, scratch)) chosen = language;
    }
    SDL_free(locales);
    return chosen;
}

}  // namespace

bool Lang::loadEmbedded(std::string_view wanted, Table& table) {
    for (const BuiltInTable& builtIn : kBuiltInTables) {
        if (builtIn.code != wanted) continue;
        JsonValue parsed;
        if (!parseJson(*builtIn.json, parsed)) {
            SDL_Log("Lang: lang/%.*s.json is not valid JSON", int(wanted.size()), wanted.data());
            return false;
        }
        table.clear();
        // A value that is not a string has empty text but still gets an entry, so tr finds it and
        // does not fall back.
        for (auto& [key, value] : parsed.members) table.emplace(key, std::move(value.text));
        return true;
    }
    return false;
}

void Lang::setLanguage(std::string_view wanted) {
    loadEmbedded("en", english);
    std::string chosen(wanted);
    if (chosen.empty()) chosen = systemLanguage();
    if (chosen.empty() || !loadEmbedded(chosen, current)) {
        chosen = "en";
        current = english;
    }
    code = chosen;
}

const std::string& Lang::tr(std::string_view key) const {
    if (const auto it = current.find(key); it != current.end()) return it->second;
    if (const auto it = english.find(key); it != english.end()) return it->second;
    miss_ = key;
    return miss_;
}

std::string Lang::format(std::string_view key, std::string_view arg) const {
    // Copied, since tr returns a reference into a table or to `miss_`, which the replacement must
    // not alter.
    std::string text = tr(key);
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

}  // namespace engine
