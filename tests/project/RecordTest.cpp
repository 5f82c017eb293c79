/*
 * Checks the building blocks behind result records: the check word, with a fast form compared
 * against a bitwise form on pseudo-random input, and the validity test that needs both a matching
 * check word and a usable number. It also covers the comment key built from a record's date, time
 * and number, the rebar type texts, the grouping of scan points into runs, and RecordMirror's
 * chunked storage. Each test stands alone and builds its records through makeRecord.
 */
#include "project/ResultRecord.h"
#include "project/ScanIndex.h"

#include "RecordFactory.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

using test::makeRecord;

TEST(CheckWord, ThirtyZeroBytesGiveTheKnownValue) {
    const std::uint8_t zeros[30] = {};
    // A known answer for all-zero input pins the algorithm down; with no words at all, checkWord
    // hands back its initial value unchanged.
    EXPECT_EQ(recordCheckWord(zeros), 0x0BCB);
    EXPECT_EQ(checkWord(0xAA55, nullptr, 0), 0xAA55);
}

TEST(CheckWord, TheFastFormAgreesWithTheBitwiseDefinition) {
    // A linear congruential generator seeded with 12345 gives the same inputs on every run, so a
    // failing round number can be replayed.
    std::uint32_t x = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::uint16_t words[15];
        for (auto& w : words)
            w = static_cast<std::uint16_t>((x = x * 1103515245u + 12345u) >> 9);
        const auto initial = static_cast<std::uint16_t>(x >> 3);
        ASSERT_EQ(checkWord(initial, words, 15), checkWordBitwise(initial, words, 15)) << round;
        // round % 16 runs the word count through 0 to 15, covering the empty input and every
        // shorter length.
        ASSERT_EQ(checkWord(0xAA55, words, round % 16), checkWordBitwise(0xAA55, words, round % 16)) << round;
        // Over the 30 bytes, recordCheckWord must equal the bitwise form seeded with 0xAA55 over
        // 15 words, so it is the same check word taken over the bytes read as 16-bit words.
        ASSERT_EQ(recordCheckWord(reinterpret_cast<const std::uint8_t*>(words)),
                  checkWordBitwise(0xAA55, words, 15));
    }
}

TEST(CheckWord, ValidityNeedsTheRightWordAndAUsableNumber) {
    const ResultRecord good = makeRecord(ResultKind::H, 5, 1);
    EXPECT_TRUE(isValidRecord(good));
    struct Case {
        const char* what;
        void (*spoil)(ResultRecord&);
    };
    // Each case spoils one copy of a valid record. The reserved-byte case changes a byte without
    // resealing, so the reserved bytes must be covered by the check word. The two number cases do
    // reseal, so only the number can make them invalid.
    const Case cases[] = {
        {"check word off by one", [](ResultRecord& r) { r.CheckWord ^= 1; }},
        {"reserved byte changed after sealing", [](ResultRecord& r) { r.Reserved22[7] ^= 0x80; }},
        {"number 0",
         [](ResultRecord& r) {
             r.Number = 0;
             sealRecord(r);
         }},
        {"number 0xFFFFFFFF",
         [](ResultRecord& r) {
             r.Number = 0xFFFFFFFF;
             sealRecord(r);
         }},
    };
    for (const auto& c : cases) {
        ResultRecord r = good;
        c.spoil(r);
        EXPECT_FALSE(isValidRecord(r)) << c.what;
    }
}

TEST(CommentKey, DateTimeThenNumberWithSixDigitsAtLeast) {
    struct Case {
        std::uint32_t number;
        std::uint8_t y, mo, d, h, mi, s;
        const char* key;
    };
    // Key = "N", then two digits each for year, month, day, hour, minute and second, then the
    // number zero-padded to six digits. For example, 123 gives "000123", while 1234567 and
    // 4294967294 keep all their digits.
    const Case cases[] = {
        {123, 24, 3, 15, 14, 30, 45, "N240315143045000123"},
        {7, 3, 2, 1, 4, 5, 6, "N030201040506000007"},
        {1234567, 99, 12, 31, 23, 59, 59, "N9912312359591234567"},
        {4294967294u, 0, 0, 0, 0, 0, 0, "N0000000000004294967294"},
    };
    for (const auto& c : cases) {
        ResultRecord r = makeRecord(ResultKind::D, c.number);
        r.Year = c.y, r.Month = c.mo, r.Day = c.d, r.Hour = c.h, r.Minute = c.mi, r.Second = c.s;
        EXPECT_EQ(CommentKey(r), c.key);
    }
}

TEST(RebarType, TextsForTheFourCodesAndNothingBeyond) {
    EXPECT_EQ(rebarTypeText(0, Language::English), "Rod");
    EXPECT_EQ(rebarTypeText(3, Language::Russian), "Пряди");
    // Codes past the four known ones give an empty text in either language rather than failing.
    EXPECT_EQ(rebarTypeText(4, Language::English), "");
    EXPECT_EQ(rebarTypeText(255, Language::Russian), "");
}

// A scan point of `number` with its day and time set; year and month keep the values makeRecord
// gives.
ResultRecord point(std::uint32_t number, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
                   std::uint8_t second) {
    ResultRecord r = makeRecord(ResultKind::Scan, number);
    r.Day = day, r.Hour = hour, r.Minute = minute, r.Second = second;
    return r;
}

TEST(ScanRuns, PointsGroupByNumberDateAndHour) {
    RecordMirror scan;
    for (const auto& r : {point(7, 1, 10, 0, 0), point(7, 1, 10, 59, 59), // minutes and seconds do not split
                          point(7, 1, 11, 0, 0),                          // another hour starts a run
                          point(7, 2, 11, 0, 0),                          // another day too
                          point(8, 2, 11, 0, 0), point(8, 2, 11, 0, 1), point(8, 2, 11, 0, 2)})
        scan.push_back(r);
    const auto runs = groupScanRuns(scan);
    ASSERT_EQ(runs.size(), 4u);
    // Each row is number, offset, count. The offset grows by 32 for each point before the run: the
    // first run holds 2 points, so the second starts at 64, the third at 96 and the fourth at 128.
    const std::uint32_t expected[4][3] = {{7, 0, 2}, {7, 64, 1}, {7, 96, 1}, {8, 128, 3}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Number, expected[i][0]);
        EXPECT_EQ(runs[i].Offset, expected[i][1]);
        EXPECT_EQ(runs[i].Count, expected[i][2]);
        EXPECT_EQ(runs[i].Reserved, 0u);
    }
    // An empty scan table gives no runs at all.
    EXPECT_TRUE(groupScanRuns(RecordMirror()).empty());
}

TEST(RecordMirror, GrowsAcrossChunksWithoutLosingRecords) {
    RecordMirror m;
    // Two full chunks plus three records, so the mirror crosses two chunk boundaries.
    const std::size_t n = RecordMirror::kChunkRecords * 2 + 3;
    for (std::size_t i = 0; i < n; ++i)
        m.push_back(makeRecord(ResultKind::H, static_cast<std::uint32_t>(i + 1)));
    ASSERT_EQ(m.size(), n);
    // Index kChunkRecords is the first record of the second chunk; numbers start at 1, so it holds
    // kChunkRecords + 1.
    EXPECT_EQ(m[RecordMirror::kChunkRecords].Number, RecordMirror::kChunkRecords + 1);
    EXPECT_EQ(m[n - 1].Number, n);
    std::size_t seen = 0;
    // Spans must come in order with no gaps: each one starts at the number after all records seen
    // so far, and their counts add up to n.
    m.forEachSpan([&](const ResultRecord* first, std::size_t count) {
        EXPECT_EQ(first->Number, seen + 1);
        seen += count;
    });
    EXPECT_EQ(seen, n);
}

} // namespace
} // namespace vardo
