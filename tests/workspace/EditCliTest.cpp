// vardo-cli sort and delete: what the scripts calling them rely on.
#include "ProjectBytes.h"
#include "RecordFactory.h"
#include "TempDir.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace vardo::test {
namespace {

using Numbers = std::vector<std::uint32_t>;

// Each test owns a TempDir, and every command runs with that folder as its working folder, so the
// relative name p.expl always means the test's own project.
class EditCli : public ::testing::Test {
protected:
    struct Run {
        int status;
        std::string out;
    };

    // shell runs first (a limit); the working folders go into the test's own folder.
    Run cli(const std::string& args, const std::string& shell = "") const {
        // The shell prefix runs in the same shell before the command, so a trap or ulimit it sets
        // reaches the program. LC_ALL=C is set for the program, and 2>&1 merges its error text
        // into the captured output.
        const std::string cmd = "cd '" + dir.path() + "' && " + shell + " VARDO_WORKDIR='" +
                                dir.file("work") + "' LC_ALL=C '" VARDO_CLI_PATH "' " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        // fread returns 0 at the end of the output, which ends the loop.
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
            out.append(buf.data(), n);
        const int status = ::pclose(p);
        // A process ended by a signal has no exit status; it is reported as -1, so it never equals
        // an expected code.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    // The numbers of a table's rows as export prints them.
    Numbers exported(const std::string& table) const {
        const Run r = cli("export p.expl --table " + table);
        EXPECT_EQ(r.status, 0) << r.out;
        Numbers numbers;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // Export lines are tab-separated, and the number is the third cell, between the second
            // and third tabs. For example, in 05.03.24\t09:07:45\t02\t the slice is 02, which
            // stoul reads as 2.
            const auto a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
            numbers.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(b + 1, c - b - 1))));
        }
        return numbers;
    }

    // H results 3 1 2 5 4 (measured in that order), no D results, scan runs 7 8 9.
    void writeSample() const {
        std::vector<ResultRecord> h, scan;
        // The third argument rises from 0 to 4 with each record. Sorting by date gives back this
        // measuring order, 3 1 2 5 4.
        for (const std::uint32_t n : {3u, 1u, 2u, 5u, 4u})
            h.push_back(makeRecord(ResultKind::H, n, static_cast<std::uint32_t>(h.size())));
        for (const std::uint32_t n : {7u, 8u, 9u})
            for (std::uint8_t p = 0; p < 2; ++p)
                scan.push_back(makeScanPoint(n, p));
        writeProject(dir.file("p.expl"), h, {}, scan);
    }

    TempDir dir;
};

TEST_F(EditCli, ExportShowsTheOrderAfterSortAndDelete) {
    writeSample();
    struct Step {
        const char* args;
        const char* table;
        Numbers rows;
        const char* says;
    };
    // The steps act in turn on the one file, each on the result of the step before it. --rows is
    // 1-based and inclusive, so descending over 2-4 turns 1 2 3 4 5 into 1 4 3 2 5. Deleting rows
    // 2-3 from 3 1 2 5 4 leaves 3 5 4.
    const Step steps[] = {
        {"sort p.expl --table h --by number", "h", {1, 2, 3, 4, 5}, "sorted by the column \"Number\""},
        {"sort p.expl --table h --by number --desc --rows 2-4", "h", {1, 4, 3, 2, 5}, "The block is sorted"},
        {"sort p.expl --table h --by date", "h", {3, 1, 2, 5, 4}, "\"Date-Time\""},
        {"--lang ru delete p.expl --table h --rows 2-3", "h", {3, 5, 4}, "Выделенные результаты удалены"},
        {"sort p.expl --table h --by key --desc", "h", {4, 5, 3}, "\"Date-Time-Number\""},
        {"sort p.expl --table scan --by number --desc", "scan", {9, 8, 7}, "sorted"},
        {"delete p.expl --table scan --rows 3-3", "scan", {9, 8}, "deleted"},
    };
    for (const auto& s : steps) {
        const Run r = cli(s.args);
        EXPECT_EQ(r.status, 0) << s.args << "\n" << r.out;
        EXPECT_NE(r.out.find(s.says), std::string::npos) << s.args << "\n" << r.out;
        EXPECT_EQ(exported(s.table), s.rows) << s.args;
    }
}

TEST_F(EditCli, UsageErrorsChangeNothing) {
    writeSample();
    const std::string before = readFile(dir.file("p.expl"));
    // Each case must end with status 1 and a usage text. The cases are: an unknown table or key, a
    // missing key, table or file, two files, an unknown option, --desc on delete, and row ranges
    // that start at 0, run backwards, pass the fifth row, lack an end, carry trailing text or
    // overflow.
    const char* cases[] = {
        "sort p.expl --table q --by date",
        "sort p.expl --table h --by weight",
        "sort p.expl --table h",
        "sort p.expl --table scan --by h",
        "sort p.expl --by date",
        "sort --table h --by date",
        "sort p.expl other.expl --table h --by date",
        "sort p.expl --table h --by date --rows 0-2",
        "sort p.expl --table h --by date --rows 3-2",
        "sort p.expl --table h --by date --rows 4-6",
        "sort p.expl --table h --by date --rows 2",
        "sort p.expl --table h --by date --rows 1-2x",
        "sort p.expl --table h --by date --rows 1-99999999999",
        "sort p.expl --table h --by date --fast",
        "delete p.expl --table h",
        "delete p.expl --table h --rows 6-6",
        "delete p.expl --table scan --rows 1-4",
        "delete p.expl --table h --rows 1-1 --desc",
    };
    for (const char* args : cases) {
        const Run r = cli(args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
    }
    // Rows 5-7 reach past a five-row table, and the message names both the asked range and the
    // number of rows.
    EXPECT_NE(cli("delete p.expl --table h --rows 5-7")
                  .out.find("Rows outside the table: 5-7; rows in the table: 5"),
              std::string::npos);
    // The file is compared byte for byte after all the cases, so no refused command may have
    // written to it.
    EXPECT_EQ(readFile(dir.file("p.expl")), before);
}

TEST_F(EditCli, NothingToDoLeavesTheFileAlone) {
    writeProject(dir.file("p.expl"), {makeRecord(ResultKind::H, 1)}, {}, {});
    const std::string before = readFile(dir.file("p.expl"));
    // With one H row, sorting the whole table or one row, sorting an empty D table, and deleting
    // from empty tables all end with status 0. An out-of-range row counts as nothing to do here
    // only because these tables are empty; on the five-row table above, rows 6-6 are a usage
    // error.
    const char* cases[] = {
        "sort p.expl --table h --by number --desc", "sort p.expl --table h --by number --rows 1-1",
        "sort p.expl --table d --by date",          "delete p.expl --table d --rows 1-5",
        "delete p.expl --table scan --rows 3-4",
    };
    for (const char* args : cases) {
        const Run r = cli(args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    }
    EXPECT_EQ(readFile(dir.file("p.expl")), before);
}

TEST_F(EditCli, FileErrorsEndWithFourAndKeepTheProject) {
    writeFile(dir.file("bad.expl"), "garbage!!");
    // A missing file and a file that is not a project both end with status 4.
    EXPECT_EQ(cli("sort missing.expl --table h --by date").status, 4);
    EXPECT_EQ(cli("delete bad.expl --table h --rows 1-1").status, 4);
    // A full disk: 200 records do not fit in 512 bytes.
    std::vector<ResultRecord> h;
    // The numbers run from 200 down to 1, so a sort by number has to rewrite every record.
    for (std::uint32_t n = 200; n > 0; --n)
        h.push_back(makeRecord(ResultKind::H, n, n));
    writeProject(dir.file("p.expl"), h, {}, {});
    const std::string before = readFile(dir.file("p.expl"));
    // The shell ignores SIGXFSZ, and the ignored disposition carries into the program, so hitting
    // the ulimit makes the write fail instead of killing the process. The project must still match
    // its old bytes.
    const Run r = cli("sort p.expl --table h --by number", "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(r.status, 4) << r.out;
    EXPECT_EQ(readFile(dir.file("p.expl")), before);
}

} // namespace
} // namespace vardo::test
