#pragma once
// The program's own user-interface texts in English and Spanish. The two
// tables are compiled into the program (edited as lang/en.json and
// lang/es.json); texts of the imported game are not translated here.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Lang {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Loads English as the fallback and `wanted` ("en", "es", or empty for
    // the first of the system's preferred locales that has a table) as the
    // current language; anything else falls back to English.
    void setLanguage(std::string_view wanted);

    // The text of `key` in the current language, else in English, else the
    // key itself. The key comes back in one string that the next miss
    // overwrites: copy it to keep it.
    const std::string& tr(std::string_view key) const;

    // tr(key) with its first "{0}" replaced by `arg`.
    std::string format(std::string_view key, std::string_view arg) const;

    // Replaces `table` with the built-in table of `code` (exact, case
    // included). False for a code without a table (silently) or a table that
    // does not parse (logged; `table` untouched).
    static bool loadEmbedded(std::string_view code, Table& table);

    std::string code = "en";  // the language in use: "en" or "es"
    Table current;
    Table english;

private:
    mutable std::string miss_;
};

}  // namespace engine
