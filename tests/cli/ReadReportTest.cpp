/*
 * Checks cli::reportRead, which writes a read's summary to one stream and its errors to another
 * and returns the exit status. report() gives it two temporary files and reads both back, so each
 * test compares the exact text of each stream.
 */
#include "ReadReport.h"

#include "text/Language.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace vardo::test {
namespace {

struct Captured {
    int status;
    std::string out;
    std::string err;
};

// The stream position is at the end after writing, so it must be rewound before reading. The file
// is closed here, so each stream can be drained only once.
std::string drain(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
        text.append(buf, n);
    std::fclose(f);
    return text;
}

Captured report(const cli::ReadReport& r) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = cli::reportRead(r, out, err);
    return {status, drain(out), drain(err)};
}

// Records that reached the instrument's reply but not the archive: the summary counts what was stored,
// the loss is an error of its own.
TEST(ReadReport, RecordsThatWereNotStoredAreAFileError) {
    // The language is global state, so each test sets it before any text is produced.
    setCurrentLanguage(Language::English);
    cli::ReadReport r;
    r.version = "VARDO-2 rev5.03";
    r.counters.ReadH = 5;
    r.counters.AddedH = 3;
    r.counters.AppendFailed = 2;
    // The same counters are reported as text and as JSON. Either way the loss goes only to
    // standard error and the status is 4.
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        r.json = json;
        const Captured c = report(r);
        EXPECT_EQ(c.status, 4);
        EXPECT_EQ(c.err, "Not written to the archive: 2\n");
        EXPECT_EQ(c.out.find("Not written"), std::string::npos) << c.out;
        EXPECT_NE(c.out.find(json ? "\"H\":{\"read\":5,\"added\":3" : "Read 5, Added 3"), std::string::npos)
            << c.out;
        // JSON also carries the loss as "not_stored" and still marks the read complete, since
        // every record arrived.
        if (json) EXPECT_NE(c.out.find("\"not_stored\":2,\"complete\":true"), std::string::npos) << c.out;
    }
}

TEST(ReadReport, AFailedReadKeepsItsExitStatusAndSaysWhy) {
    setCurrentLanguage(Language::English);
    cli::ReadReport r;
    r.outcome = CommandOutcome::Unplugged;
    r.failureText = "USB communication error (DataRd): Instrument disconnected from USB port";
    r.counters.AppendFailed = 1;
    const Captured c = report(r);
    EXPECT_EQ(c.status, 3) << "the failed read, not the lost record, decides";
    // The failure text comes first, then the line for the record that was not stored.
    EXPECT_EQ(c.err, r.failureText + "\nNot written to the archive: 1\n");
    r.outcome = CommandOutcome::TimedOut;
    r.counters.AppendFailed = 0;
    // A timed-out read prints its own fixed text, not the failureText still set from the case
    // above.
    EXPECT_EQ(report(r).err, "The instrument did not finish in time\n");
}

} // namespace
} // namespace vardo::test
