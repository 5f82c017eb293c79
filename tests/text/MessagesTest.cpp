/*
 * Checks the two-language message table, the store's failure texts and the CP1251 converter,
 * against fixed expectations and against the system iconv. The table is read two ways.
 * messageEntry takes a flat index where entry 2k is the Russian text of message k and 2k+1 is the
 * English text. messageText takes k and a language, or falls back on the language set by
 * setCurrentLanguage. The CP1251 test runs each byte both ways through cp1251ToUtf8 and
 * utf8ToCp1251, so the two functions must undo each other on every assigned byte.
 */
#include "text/Messages.h"
#include "project/StoreTexts.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace vardo {
namespace {

TEST(MessageTable, EntriesAreRussianThenEnglish) {
    // Message 54 sits at flat entries 108 and 109. Message 82 and entry 164 (2 × 82) both come
    // back empty, so a lookup past the filled messages gives an empty text rather than failing.
    EXPECT_EQ(messageEntry(2 * 54), "Проверьте подключение");
    EXPECT_EQ(messageEntry(2 * 54 + 1), "Check Connection");
    EXPECT_EQ(messageText(54, Language::English), "Check Connection");
    EXPECT_EQ(messageText(0, Language::Russian), "ВАРДО");
    EXPECT_EQ(messageText(81, Language::English), "Automatic column width setting");
    EXPECT_EQ(messageText(82, Language::English), "");
    EXPECT_EQ(messageEntry(164), "");
}

TEST(MessageTable, JoinedTextsKeepTheirQuotesBlanksAndLineFeeds) {
    // These pieces are compared to the byte because their leading and trailing quotes, blanks and
    // line feeds belong to the text itself.
    EXPECT_EQ(messageText(63, Language::English), "Can't create folder ");
    EXPECT_EQ(messageText(67, Language::English), "\" to \"");
    EXPECT_EQ(messageText(67, Language::Russian), "\" в \"");
    EXPECT_EQ(messageText(70, Language::Russian), "\nПовторить попытку записи?");
    EXPECT_EQ(messageText(49, Language::English), "The screen image is saved into a file \"");
}

TEST(MessageTable, EveryMessageHasBothLanguages) {
    // kMessageCount bounds the loop, so it may not reach message 82, whose texts are empty.
    for (int k = 0; k < kMessageCount; ++k) {
        EXPECT_FALSE(messageText(k, Language::Russian).empty()) << k;
        EXPECT_FALSE(messageText(k, Language::English).empty()) << k;
    }
}

TEST(MessageTable, LookupFollowsTheCurrentLanguage) {
    // The current language is shared state, so anything run after this test sees Russian.
    setCurrentLanguage(Language::English);
    EXPECT_EQ(messageText(15), "Read");
    setCurrentLanguage(Language::Russian);
    EXPECT_EQ(messageText(15), "Считать");
}

// The English texts must say what the Russian ones say: the work cannot go on.
TEST(StoreTexts, ProjectFileFailuresSayContinuingIsImpossible) {
    // Each of these five texts must end in the same Russian sentence, and its English text must
    // end in a full stop, a line feed and the matching sentence.
    for (const int k :
         {storetext::CantCreateTempFolder, storetext::CantOpenProject, storetext::ProjectDamaged,
          storetext::CantCreateTempFile, storetext::CantCopyProjectData}) {
        EXPECT_TRUE(
            kStoreTexts.get(k, Language::Russian).ends_with("\nПродолжение работы с проектом невозможно"))
            << k;
        EXPECT_TRUE(kStoreTexts.get(k, Language::English).ends_with(".\nContinuing is impossible.")) << k;
    }
    EXPECT_EQ(kStoreTexts.get(storetext::ProjectDamaged, Language::English),
              "Project file is damaged.\nContinuing is impossible.");
}

// Our own table must agree with the system's converter for every byte.
TEST(Cp1251, AgreesWithIconvForEveryByte) {
    // iconv_open returns (iconv_t)-1 when it cannot convert between the two code sets, and the
    // ASSERT stops the test before cd is used.
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Starting at 1 leaves out byte 0. Each byte goes through iconv into an 8-byte buffer, and
    // sizeof out - ol is the number of UTF-8 bytes written.
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98) continue; // unassigned in the code page
        char in[1] = {static_cast<char>(b)};
        char out[8] = {};
        char* ip = in;
        char* op = out;
        std::size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << b;
        const std::string expected(out, sizeof out - ol);
        EXPECT_EQ(cp1251ToUtf8(std::string(1, static_cast<char>(b))), expected) << b;
        EXPECT_EQ(utf8ToCp1251(expected), std::string(1, static_cast<char>(b))) << b;
    }
    iconv_close(cd);
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
    // The euro sign has the CP1251 byte 0x88. The literal is split so that the hex escape \x88
    // does not take the following b as one more hex digit.
    EXPECT_EQ(utf8ToCp1251("a€b"), "a\x88"
                                   "b");
    // Each character with no CP1251 byte becomes one '?', and a lone lead byte 0xC3 at the end of
    // the input also becomes one '?'.
    EXPECT_EQ(utf8ToCp1251("日本"), "??");
    EXPECT_EQ(utf8ToCp1251("x\xC3"), "x?");
    EXPECT_EQ(cp1251ToUtf8(utf8ToCp1251("Пряди, ёж №5")), "Пряди, ёж №5");
}

} // namespace
} // namespace vardo
