// Why a save failed, in the words of the player's language where that is
// Japanese (the message around it is), and in English otherwise. The build
// makes the locales these tests need in its own tree (LOCPATH); a test
// whose locale or texts this system lacks is skipped.
#include <gtest/gtest.h>

#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <ostream>
#include <string>

#include "history_file.h"
#include "save_scene.h"
#include "scratch_dir.h"

namespace quorvel {
namespace {

struct LanguageCase {
    const char* name;
    const char* all;       // the process's locale
    const char* messages;  // its messages' locale, where that differs
    const char* reason;    // the reason given for a folder in the file's place
    bool translated;       // whether the system translates into that language
};

// Test names in ctest's list say which case, not the bytes of its object.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

const LanguageCase kLanguages[] = {
    {"Japanese", "ja_JP.UTF-8", nullptr, "ディレクトリです", true},
    {"JapaneseMessagesOnly", "C", "ja_JP.UTF-8", "ディレクトリです", true},
    // The message is UTF-8 whatever the process's charset.
    {"JapaneseInAnotherCharset", "ja_JP.EUC-JP", nullptr, "ディレクトリです", true},
    {"GermanFallsBackToEnglish", "de_DE.UTF-8", nullptr, "Is a directory", true},
    {"C", "C", nullptr, "Is a directory", false},
    {"CUtf8", "C.UTF-8", nullptr, "Is a directory", false},
};

bool Installed(const char* name) {
    const locale_t l = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l != static_cast<locale_t>(0)) ::freelocale(l);
    return l != static_cast<locale_t>(0);
}

class ReasonLanguageTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    ScratchDir scratch_;
};

TEST_P(ReasonLanguageTest, FailedSaveGivesTheReasonInThePlayersLanguage) {
    const LanguageCase& c = GetParam();
    for (const char* name : {c.all, c.messages, c.reason[0] & 0x80 ? "ja_JP.UTF-8" : nullptr})
        if (name && !Installed(name)) GTEST_SKIP() << name << " is not installed here";
    ASSERT_TRUE(std::setlocale(LC_ALL, c.all));
    if (c.messages) {
        ASSERT_TRUE(std::setlocale(LC_MESSAGES, c.messages));
    }
    // Without the system's texts in that language the case proves nothing.
    // Asked of another error than the save's: the C library keeps a text
    // once looked up in the process's own charset, which here may be ASCII.
    if (c.translated && std::strcmp(std::strerror(ENOENT), "No such file or directory") == 0)
        GTEST_SKIP() << "the system has no texts in the language of " << c.all;

    ASSERT_EQ(::mkdir(kHistoryFileName, 0755), 0);
    const SaveResult r = SaveHistoryFile("( 3, 1)-( 3, 3)\r\n");
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, Here() + "/PELQ.HSTを保存できませんでした。\n" + c.reason);
}

INSTANTIATE_TEST_SUITE_P(Locales, ReasonLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quorvel
