/*
 * Tests how Lang picks a language and looks up its texts. setLanguage settles the code and fills
 * the tables, which tr then reads by key, trying the current language, then English, then giving
 * back the key itself; format puts a value into the text found. Only the first test pins the
 * environment, since the others name a language outright or load none.
 */
#include "Lang.h"

#include <gtest/gtest.h>

#include "Environment.h"

using namespace engine;
using testsupport::ScopedEnv;

namespace {

// The system's preferred locales as SDL reports them, whatever the machine's.
struct Locales {
    explicit Locales(const char* list) : hint("SDL_PREFERRED_LOCALES", list) {}
    ScopedEnv hint;
    ScopedEnv language{"LANGUAGE", nullptr};
    ScopedEnv all{"LC_ALL", nullptr};
    ScopedEnv messages{"LC_MESSAGES", nullptr};
    ScopedEnv lang{"LANG", nullptr};
};

}  // namespace

TEST(Lang, ChoosesTheFirstPreferredLocaleThatHasATable) {
    // An empty setting leaves the choice to the locales: in "de_DE,en_GB,es", de has no table and
    // en_GB matches "en" before "es" is reached. A setting that is not empty decides alone and
    // must match exactly, so "ES" and "es " give English even where the locale is "es".
    const struct {
        const char* locales;
        const char* setting;
        const char* code;
    } cases[] = {
        {"fr,es", "", "es"},
        {"es_MX", "", "es"},
        {"de_DE,en_GB,es", "", "en"},
        {"fr", "", "en"},
        {nullptr, "", "en"},
        {"fr", "es", "es"},
        {"es", "en", "en"},
        {"es", "ES", "en"},
        {"es", "fr", "en"},
        {"es", "es ", "en"},
    };
    for (const auto& c : cases) {
        // Declared before Lang so that the locales are in place when setLanguage runs.
        Locales locales(c.locales);
        Lang lang;
        lang.setLanguage(c.setting);
        EXPECT_EQ(lang.code, c.code) << (c.locales ? c.locales : "(none)") << " / " << c.setting;
        // The std::string makes this compare characters; two const char* would compare addresses.
        EXPECT_EQ(lang.tr("options.title"), std::string(c.code) == "es" ? "OPCIONES" : "OPTIONS");
    }
}

TEST(Lang, EveryEnglishKeyResolvesInBothLanguages) {
    Lang lang;
    lang.setLanguage("es");
    ASSERT_EQ(lang.code, "es");
    // Adding or removing an English text changes this count, here and in the last test.
    EXPECT_EQ(lang.english.size(), 130u);
    ASSERT_EQ(lang.current.size(), lang.english.size());
    for (const auto& [key, english] : lang.english) {
        // Looks in the table itself, because tr would hide a missing Spanish text behind the
        // English one. With the equal sizes above, this proves that both tables have the same
        // keys.
        EXPECT_TRUE(lang.current.count(key)) << key;
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_NE(lang.tr(key), key) << key;
        EXPECT_FALSE(lang.tr(key).empty()) << key;
    }
    Lang inEnglish;
    inEnglish.setLanguage("en");
    ASSERT_EQ(inEnglish.current, lang.english);
    for (const auto& [key, english] : lang.english) EXPECT_EQ(inEnglish.tr(key), english);
}

TEST(Lang, HoldsTheBuiltInTexts) {
    Lang lang;
    lang.setLanguage("es");
    Lang english;
    english.setLanguage("en");
    const struct {
        const char* key;
        const char* en;
        const char* es;
    } cases[] = {
        {"menu.play", "Play \u25BA", "Jugar \u25BA"},
        {"menu.back_to_map", "\u25C4 BACK TO MAP", "\u25C4 VOLVER AL MAPA"},
        {"menu.yes", "YES", "S\u00CD"},
        {"title.level_complete", "LEVEL COMPLETE", "\u00A1NIVEL COMPLETADO!"},
        {"badge.reward", "+ ${0}", "+ ${0}"},
        {"launcher.game_dk2", "Dumo Kesto 2: Bunfall!", "Dumo Kesto 2: Bunfall!"},
        {"exit.cancel", "CANCEL", "CANCELAR"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(english.tr(c.key), c.en);
        EXPECT_EQ(lang.tr(c.key), c.es);
    }
}

TEST(Lang, GivesTheKeyForATextItDoesNotHave) {
    Lang lang;
    EXPECT_EQ(lang.tr("menu.play"), "menu.play");  // nothing loaded yet
    lang.setLanguage("es");
    EXPECT_EQ(lang.tr("no.such_key"), "no.such_key");
    // Held by reference on purpose: a copy would still read "first.miss" after the next call.
    const std::string& miss = lang.tr("first.miss");
    lang.tr("second.miss");
    EXPECT_EQ(miss, "second.miss");  // one string shared by every miss

    // A key missing from the current table falls back to English.
    lang.current.erase("menu.quit");
    EXPECT_EQ(lang.tr("menu.quit"), "QUIT");
}

TEST(Lang, FormatsTheFirstPlaceholder) {
    Lang english;
    english.setLanguage("en");
    Lang spanish;
    spanish.setLanguage("es");
    EXPECT_EQ(english.format("challenge.defeat", "3"), "Defeat 3:");
    EXPECT_EQ(spanish.format("challenge.defeat", "3"), "Derrota 3:");
    EXPECT_EQ(english.format("menu.play", "3"), "Play \u25BA");
    EXPECT_EQ(english.format("launcher.importing_short", "42"), "Importing... 42 %");
    // No table has this key, so the key serves as its own text, and only its first {0} is
    // replaced.
    EXPECT_EQ(english.format("x{0}{0}", "ab"), "xab{0}");
    EXPECT_EQ(english.format("{0", "a"), "{0");
}

TEST(Lang, LoadsOnlyTheExactCodesOfItsTables) {
    Lang::Table table = {{"kept", "yes"}};
    EXPECT_FALSE(Lang::loadEmbedded("fr", table));
    EXPECT_FALSE(Lang::loadEmbedded("EN", table));
    EXPECT_FALSE(Lang::loadEmbedded("", table));
    EXPECT_EQ(table.size(), 1u);
    // A refused code leaves the table untouched, while a successful load replaces what it held
    // instead of merging.
    EXPECT_TRUE(Lang::loadEmbedded("en", table));
    EXPECT_EQ(table.count("kept"), 0u);
    EXPECT_EQ(table.size(), 130u);
}
