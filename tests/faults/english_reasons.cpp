// Most save tests state the reason of a failed save in English, the C
// library's own words. The program's locale is "C" whatever the player's
// LANG, but a language list (LANGUAGE=ja:en) still turns the reasons of a
// UTF-8 "C" locale into Japanese, as it rightly does in the game: so these
// tests run without one. The tests of the player's language set the
// locales they check themselves.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class EnglishReasons : public ::testing::Environment {
public:
    void SetUp() override { ::unsetenv("LANGUAGE"); }
};

::testing::Environment* const kEnglishReasons =
    ::testing::AddGlobalTestEnvironment(new EnglishReasons);

}  // namespace
