/*
 * Tests the comment file. CommentToLine and LineToComment turn line breaks into byte 0x01 and
 * back, and CommentFile keeps sections of keys in a Windows-1251 file with CR LF line ends while
 * taking and returning UTF-8.
 */
#include "project/CommentFile.h"

#include "TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vardo {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(CommentLine, LineBreaksTravelAsU0001) {
    // The literal is split so that the b is not read as part of the hex escape \x01.
    EXPECT_EQ(CommentToLine("a\nb"), "a\x01"
                                     "b");
    // A bare \n and CR LF both become 0x01, and 0x01 comes back as CR LF, so only CR LF text
    // survives a round trip unchanged.
    EXPECT_EQ(CommentToLine("a\r\nb\r\n"), "a\x01"
                                           "b\x01");
    EXPECT_EQ(LineToComment("a\x01"
                            "b"),
              "a\r\nb");
    EXPECT_EQ(LineToComment(CommentToLine("one\r\ntwo")), "one\r\ntwo");
}

TEST(CommentFile, StoredInWindows1251WithCrLfAndReadBackAsUtf8) {
    TempDir dir;
    const std::string path = dir.file("TmpComment.arch");
    writeFile(path, "");
    CommentFile comments(path);
    ASSERT_TRUE(comments.write("Note", "Comment", "Мост\nпролёт 2"));
    ASSERT_TRUE(comments.write("CommentH", "N240315143045000123", "у опоры"));
    EXPECT_EQ(readFile(path), "[Note]\r\nComment=\xCC\xEE\xF1\xF2\x01\xEF\xF0\xEE\xEB\xB8\xF2 2\r\n"
                              "[CommentH]\r\nN240315143045000123=\xF3 \xEE\xEF\xEE\xF0\xFB\r\n");
    // Section and key names match regardless of case, and a missing key reads as an empty string.
    EXPECT_EQ(comments.read("note", "COMMENT"), "Мост\r\nпролёт 2");
    EXPECT_EQ(comments.read("CommentD", "N1"), "");

    ASSERT_TRUE(comments.write("CommentH", "N240315143045000123", "")); // empty deletes the key
    EXPECT_EQ(readFile(path),
              "[Note]\r\nComment=\xCC\xEE\xF1\xF2\x01\xEF\xF0\xEE\xEB\xB8\xF2 2\r\n[CommentH]\r\n");
}

TEST(CommentFile, AnUnreadableFileIsReportedNotTreatedAsEmpty) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("TmpComment.arch")); // cannot be read as a file
    CommentFile comments(dir.file("TmpComment.arch"));
    // An unreadable file gives nullopt, unlike the empty string returned for a missing key.
    EXPECT_EQ(comments.read("Note", "Comment"), std::nullopt);
    EXPECT_FALSE(comments.write("Note", "Comment", "text"));
}

} // namespace
} // namespace vardo
