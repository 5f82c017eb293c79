// vardo-cli report: the window's report written without a display.
#include "ReportProject.h"
#include "TempDir.h"

#include "workspace/CellTexts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace vardo::test {
namespace {

// Outcome of one shell command: its exit code and the merged stdout and stderr text.
struct Ran {
    int status;
    std::string out;
};

// Runs the command through popen with stderr redirected into the pipe, reads until fread returns
// 0, and decodes the wait status from pclose. A child that did not exit normally, for example one
// killed by a signal, yields status -1.
Ran shell(const std::string& command) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class ReportCli : public ::testing::Test {
protected:
    // Builds 60 H records with a comment on the last one and the project comment "Bridge", and
    // saves them as a project in the temp folder the commands run in.
    ReportCli() {
        fixture.h = hRecords(60);
        fixture.hComments[CommentKey(fixture.h[59])] = "the last one";
        fixture.projectComment = "Bridge";
        ReportStore store(dir.path(), fixture);
        project = store.save();
    }
    // Runs the CLI inside the temp folder with HOME and VARDO_WORKDIR pointed into it, so settings
    // are read and working files made there. LC_ALL=C keeps output independent of the host locale.
    // Paths are single-quoted, and VARDO_CLI_PATH is a string literal joined at compile time.
    Ran report(const std::string& args) {
        return shell("cd '" + dir.path() + "' && HOME='" + dir.path() + "' VARDO_WORKDIR='" +
                     dir.file("work") + "' LC_ALL=C '" VARDO_CLI_PATH "' " + args);
    }
    // Tests that need pdftotext skip, rather than fail, when it is not on PATH.
    static bool hasPdftotext() { return shell("command -v pdftotext").status == 0; }

    TempDir dir;
    ReportProjectFixture fixture;
    std::string project;
};

// Layout spacing from pdftotext varies, so text is compared with spaces and newlines removed.
std::string withoutBlanks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }), s.end());
    return s;
}

TEST_F(ReportCli, PdfHoldsTheTitleHeadingsEveryRowAndThePageNumbers) {
    const Ran run = report("report Obj5.expl --table h -o Obj5.pdf --comments");
    ASSERT_EQ(run.status, 0) << run.out;
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const Ran text = shell("pdftotext -layout '" + dir.file("Obj5.pdf") + "' -");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("VARDO. Measurements of the thickness of the protective layer"),
              std::string::npos);
    EXPECT_NE(text.out.find("Bridge"), std::string::npos);
    const std::string flat = withoutBlanks(text.out);
    EXPECT_NE(flat.find("DateTimeNumberD,mmH,mmRebarComment"), std::string::npos) << text.out;
    for (const auto& r : fixture.h)
        EXPECT_NE(flat.find(dateText(r) + timeText(r) + numberText(r) + diameterText(r)), std::string::npos)
            << "row " << r.Number;
    EXPECT_NE(flat.find("thelastone"), std::string::npos);
    // Sixty rows fill two pages: the counters 1/2 and 2/2 appear, and no third-page counter does.
    EXPECT_NE(flat.find("1/2"), std::string::npos);
    EXPECT_NE(flat.find("2/2"), std::string::npos);
    EXPECT_EQ(flat.find("3/"), std::string::npos);
    const Ran fonts = shell("pdffonts '" + dir.file("Obj5.pdf") + "'");
    // pdffonts lists the fonts embedded in the PDF, and the report must use LiberationSans.
    EXPECT_NE(fonts.out.find("LiberationSans"), std::string::npos) << fonts.out;
}

TEST_F(ReportCli, StatisticsOfTheRowsAskedFollowThem) {
    // --rows counts from 1, so 3-7 prints fixture.h[2] through h[6]: five readings on one page.
    const Ran run = report("report Obj5.expl --table h --rows 3-7 -o Obj5.pdf --statistics");
    ASSERT_EQ(run.status, 0) << run.out;
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const Ran text = shell("pdftotext -layout '" + dir.file("Obj5.pdf") + "' -");
    ASSERT_EQ(text.status, 0);
    const std::string flat = withoutBlanks(text.out);
    const auto at = flat.find("Statistics");
    ASSERT_NE(at, std::string::npos) << text.out;
    // The last printed row, h[6], must come before the statistics heading.
    EXPECT_LT(flat.find(dateText(fixture.h[6]) + timeText(fixture.h[6])), at) << "after the last row";
    EXPECT_NE(flat.find("Readings5", at), std::string::npos) << text.out;
    EXPECT_NE(flat.find("HistogramofH", at), std::string::npos);
    EXPECT_NE(flat.find("1/1"), std::string::npos);

    // Without --rows the Russian text report covers all 60 records.
    const Ran russian = report("--lang ru report Obj5.expl --table h -o Obj5.txt --statistics");
    ASSERT_EQ(russian.status, 0) << russian.out;
    const std::string txt = readFile(dir.file("Obj5.txt"));
    EXPECT_NE(txt.find("Статистика"), std::string::npos);
    EXPECT_NE(withoutBlanks(txt).find("Значений60"), std::string::npos);
}

TEST_F(ReportCli, PicturesAreOneFileAPageAt150Dpi) {
    // A4 at 150 dpi is 210/25.4 × 150 ≈ 1240 by 297/25.4 × 150 ≈ 1754 pixels. The 60 rows take two
    // pages, and the second is written as Obj5_2.png.
    const Ran run = report("report Obj5.expl --table h -o Obj5.png --paper a4");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* name : {"Obj5.png", "Obj5_2.png"}) {
        const std::string png = readFile(dir.file(name));
        ASSERT_GT(png.size(), 24u) << name;
        // PNG stores the IHDR width and height as big-endian 32-bit integers at bytes 16 and 20,
        // after the 8-byte signature and the chunk's length and type.
        const auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), 1240) << name;
        EXPECT_EQ(be32(20), 1754) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("Obj5_3.png")));
}

TEST_F(ReportCli, TextInRussianWithTheRowsAsked) {
    // Rows 3-7 are h[2] through h[6]. h[1] and h[7] lie just outside that range, and the project
    // comment is left out.
    const Ran run =
        report("--lang ru report Obj5.expl --table h --rows 3-7 -o Obj5.txt --no-project-comment");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = readFile(dir.file("Obj5.txt"));
    EXPECT_NE(text.find("ВАРДО. Измерения толщины защитного слоя"), std::string::npos);
    EXPECT_NE(text.find("(отчет создан "), std::string::npos);
    EXPECT_EQ(text.find("Bridge"), std::string::npos);
    EXPECT_EQ(text.find(timeText(fixture.h[1])), std::string::npos);
    for (std::size_t i = 2; i < 7; ++i)
        EXPECT_NE(text.find(timeText(fixture.h[i]) + "  " + numberText(fixture.h[i])), std::string::npos);
    EXPECT_EQ(text.find(timeText(fixture.h[7])), std::string::npos);
    EXPECT_NE(text.find("1 / 1"), std::string::npos);
}

TEST_F(ReportCli, UsageAndFileErrors) {
    struct Case {
        const char* args;
        int status;
    };
    // Exit code 1 marks bad arguments; 4 marks a missing input or an output that cannot be
    // written.
    const Case cases[] = {
        {"report Obj5.expl --table h", 1},             // no output
        {"report Obj5.expl --table h -o Obj5.gif", 1}, // no such export
        {"report Obj5.expl --table x -o Obj5.pdf", 1}, // no such table
        {"report Obj5.expl --table h -o Obj5.pdf --rows 5-2", 1},
        {"report Obj5.expl --table h -o Obj5.pdf --rows 50-61", 1}, // past the table
        {"report Obj5.expl --table h -o Obj5.pdf --paper a3", 1},
        {"report Missing.expl --table h -o Obj5.pdf", 4},
        {"report Obj5.expl --table h -o no/such/folder/Obj5.pdf", 4},
    };
    for (const auto& c : cases) {
        const Ran run = report(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
    }
    // No failed run may leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Obj5.pdf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Obj5.gif")));
}

TEST_F(ReportCli, ScreenWidthsComeFromTheSettings) {
    std::filesystem::create_directories(dir.file("Documents/Tornalab/Vardo"));
    // Rebar kept wide on screen: its text fits the report column; with the default widths it is the same.
    writeFile(dir.file("Documents/Tornalab/Vardo/Vardo.ini"),
              "[FormMain]\nWidthStringGridH_0=5\nWidthStringGridH_5=400\n");
    const Ran run = report("report Obj5.expl --table h -o Obj5.html --screen-widths");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string html = readFile(dir.file("Obj5.html"));
    // 20 (the floor for 5) + 4 × 50 + 400 = 620 scaled to 694 units: Date 22, Rebar 447 of 689.
    EXPECT_NE(html.find("<colgroup><col style=\"width: 3.19%\">"), std::string::npos) << html.substr(0, 1500);
    EXPECT_NE(html.find("<col style=\"width: 64.88%\"></colgroup>"), std::string::npos);
}

} // namespace
} // namespace vardo::test
