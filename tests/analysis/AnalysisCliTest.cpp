// vardo-cli stats and export: what the scripts calling them rely on.
#include "analysis/CoverStatistics.h"
#include "workspace/CellTexts.h"

#include "AnalysisFixture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace vardo::test {
namespace {

// Runs the built command-line tool through a shell and writes the sample project it reads.
class AnalysisCli : public AnalysisTest {
protected:
    // status is the exit code, or -1 when the process did not exit normally; out holds stdout and
    // stderr together.
    struct Run {
        int status;
        std::string out;
    };

    // The user's own settings stay out of it: HOME is the test's folder.
    Run cli(const std::string& args) const {
        // The cd makes relative names such as p.expl resolve in the test folder, LC_ALL=C fixes
        // the locale, and 2>&1 merges stderr into out.
        const std::string cmd =
            "cd '" + dir.path() + "' && env -u XDG_DOCUMENTS_DIR -u XDG_DATA_HOME HOME='" + dir.path() +
            "' VARDO_WORKDIR='" + dir.file("work") + "' LC_ALL=C '" VARDO_CLI_PATH "' " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        // The loop reads until fread returns 0 at the end of the pipe.
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
            out.append(buf.data(), n);
        const int status = ::pclose(p);
        // pclose returns a wait status, which WIFEXITED and WEXITSTATUS decode.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    // 24 H readings, the last below 20; a D table of three diameters; two scan runs.
    void writeSample(const std::string& comments) {
        std::vector<ResultRecord> h, d, scan;
        // Since 7 and 24 share no factor, (7i) mod 24 takes every step 0..23 once, so the values
        // run from 18.5 to 48.4 shuffled. Only 18.5 (i = 0) and 19.8 (i = 7) lie below 20.
        for (std::uint32_t i = 0; i < 24; ++i)
            h.push_back(reading(ResultKind::H, i + 1, 18.5f + static_cast<float>((i * 7) % 24) * 1.3f));
        for (std::uint32_t i = 0; i < 5; ++i) {
            ResultRecord r = reading(ResultKind::D, i + 1, 30.0f + static_cast<float>(i));
            // The diameters are 10, 12, 14, 10, 12 for i = 0..4; the record is sealed again after
            // the change so that it passes its check.
            r.Diameter = static_cast<std::uint16_t>(10 + 2 * (i % 3));
            sealRecord(r);
            d.push_back(r);
        }
        for (const std::uint32_t run : {3u, 4u})
            for (std::uint8_t p = 0; p < 3; ++p) {
                ResultRecord r = makeScanPoint(run, p, static_cast<std::uint8_t>(run));
                // Thickness 20 + run + p gives run 3 the points 23, 24, 25 and run 4 the points
                // 24, 25, 26.
                r.Thickness = 20.0f + static_cast<float>(run + p);
                sealRecord(r);
                scan.push_back(r);
            }
        open(h, d, scan, comments);
        store.CloseProject(); // the command line opens it now
    }
};

// The number after "key": in a JSON object (the first one), or NaN for null.
double jsonValue(const std::string& json, const std::string& key) {
    // The key is found at its first place anywhere in the text, whatever the nesting. start skips
    // the two quotes, the key and the colon, and a missing key gives -1e300.
    const auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return -1e300;
    const char* start = json.c_str() + at + key.size() + 3;
    // strtod stops at the comma or brace after the number, so nothing else needs cutting off.
    return std::string_view(start, 4) == "null" ? std::nan("") : std::strtod(start, nullptr);
}

TEST_F(AnalysisCli, StatsJsonGivesEveryNumberAtFullPrecision) {
    // MinCover=20 in the project's comment text sets the minimum the tool uses, the same 20 passed
    // to coverStatistics below.
    writeSample("[Analysis]\r\nMinCover=20\r\n");
    ASSERT_TRUE(store.OpenProject(dir.file("p.expl")));
    const CoverStatistics s = coverStatistics(store, ResultKind::H, 0, -1, 20);
    store.CloseProject();
    ASSERT_TRUE(s.c5.has_value());

    const Run r = cli("stats p.expl --table h --json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(jsonValue(r.out, "n"), 24);
    // Exact equality requires the JSON to print each double with enough digits to read back the
    // same value.
    for (const auto& [key, value] : {std::pair{"min", s.min},
                                     {"max", s.max},
                                     {"mean", s.mean},
                                     {"sd", s.sd},
                                     {"median", s.median},
                                     {"c5", *s.c5},
                                     {"c10", *s.c10},
                                     {"share", s.belowShare}})
        EXPECT_EQ(jsonValue(r.out, key), value) << key << "\n" << r.out;
    EXPECT_NE(r.out.find("\"below_min\":{\"count\":" + std::to_string(s.below) + ","), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("diameters"), std::string::npos) << "only for d";
    EXPECT_EQ(r.out.find("runs"), std::string::npos) << "only for scan";

    // Rows are 1-based and inclusive: 2-5 takes the diameters 12, 14, 10, 12. Four values are too
    // few for c5 and c10, hence null.
    const Run d = cli("stats p.expl --table d --json --rows 2-5");
    EXPECT_NE(d.out.find(",\"c5\":null,\"c10\":null,\"diameters\":{\"10\":1,\"12\":2,\"14\":1}}\n"),
              std::string::npos)
        << d.out;
    const Run scan = cli("stats p.expl --table scan --json");
    // The means are (23+24+25)/3 = 24 for run 3 and (24+25+26)/3 = 25 for run 4.
    EXPECT_NE(scan.out.find("\"runs\":[{\"number\":3,\"n\":3,\"min\":23,\"max\":25,\"mean\":24},"
                            "{\"number\":4,\"n\":3,\"min\":24,\"max\":26,\"mean\":25}]}"),
              std::string::npos)
        << scan.out;
}

TEST_F(AnalysisCli, StatsOfNothingIsNullNotZero) {
    writeSample("");
    // For the scan table, rows count runs: 2-2 is run 4 with its three points, so n is 3.
    EXPECT_EQ(cli("stats p.expl --table scan --rows 2-2 --json").out.substr(0, 10), "{\"n\":3,\"mi");
    writeProjectFile(dir.file("empty.expl"), {}, {}, {});
    // An empty table gives n 0, and every statistic and below_min come out as null rather than 0.
    EXPECT_EQ(
        cli("stats empty.expl --table h --json").out,
        "{\"n\":0,\"min\":null,\"max\":null,\"mean\":null,\"sd\":null,\"median\":null,\"below_min\":null,"
        "\"c5\":null,\"c10\":null}\n");
}

TEST_F(AnalysisCli, MinimumCoverFromTheOptionTheProjectOrTheSettings) {
    // Gives the text after "below_min": up to the next comma, either null or {"count":N.
    auto belowCount = [&](const std::string& args) {
        const std::string out = cli("stats p.expl --table h --json" + args).out;
        const auto at = out.find("\"below_min\":");
        return at == std::string::npos ? std::string("?") : out.substr(at + 12, out.find(',', at) - at - 12);
    };
    writeSample("");
    EXPECT_EQ(belowCount(""), "null") << "set nowhere";
    std::filesystem::create_directories(dir.file("Documents/Tornalab/Vardo"));
    // The settings file lies under the test's HOME.
    writeFile(dir.file("Documents/Tornalab/Vardo/Vardo.ini"), "[Config]\nMinCover=20\n");
    // A minimum of 20 counts 18.5 and 19.8.
    EXPECT_EQ(belowCount(""), "{\"count\":2") << "the settings' default";
    writeSample("[Analysis]\r\nMinCover=19\r\n");
    // The project's 19 counts only 18.5.
    EXPECT_EQ(belowCount(""), "{\"count\":1") << "the project's own value comes first";
    // A minimum of 0 means none is set, so below_min is null.
    EXPECT_EQ(belowCount(" --min-cover 0"), "null") << "the option overrides";
    // A decimal comma is read: 22.5 counts 18.5, 19.8, 21.1 and 22.4.
    EXPECT_EQ(belowCount(" --min-cover 22,5"), "{\"count\":4");
}

TEST_F(AnalysisCli, StatsAsTextInTheLanguageAsked) {
    writeSample("");
    // --lang comes before the command; rows 2-3 give two values, far below the 20 that c5 needs.
    const Run r = cli("--lang ru stats p.expl --table h --rows 2-3 --min-cover 20");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Значений: 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c5 (логнормальное), мм: нужно 20 значений\n"), std::string::npos) << r.out;
}

TEST_F(AnalysisCli, ExportAsTsvOrCsv) {
    writeSample("");
    const Run tsv = cli("export p.expl --table h");
    EXPECT_EQ(tsv.status, 0);
    EXPECT_EQ(cli("export p.expl --table h --format tsv").out, tsv.out);
    // TSV is the default format; rows end in \r\n, so the first line is cut at \r.
    EXPECT_EQ(tsv.out.substr(0, tsv.out.find('\r')), "02.02.24\t09:00:01\t01\t7\t18.5\tWire");

    const Run csv = cli("--lang ru export p.expl --table scan --format csv -o table.csv");
    EXPECT_EQ(csv.status, 0) << csv.out;
    const std::string file = readFile(dir.file("table.csv"));
    // The CSV begins with the UTF-8 byte order mark and quotes a heading that holds a comma.
    EXPECT_EQ(file.substr(0, file.find('\n') + 1),
              "\xEF\xBB\xBFДата,Время,Номер,\"D, мм\",Арматура,Комментарий\r\n");
}

TEST_F(AnalysisCli, UsageAndFileErrors) {
    writeSample("");
    // Each entry breaks a usage rule: no table, an unknown table, rows from 0, reversed or beyond
    // the 24 rows, a negative or non-numeric minimum, an option the command does not take, or two
    // files.
    const char* usage[] = {
        "stats p.expl",
        "stats p.expl --table q",
        "stats p.expl --table h --rows 0-2",
        "stats p.expl --table h --rows 3-2",
        "stats p.expl --table h --rows 20-25",
        "stats p.expl --table h --min-cover -1",
        "stats p.expl --table h --min-cover abc",
        "stats p.expl --table h -o out.txt",
        "stats p.expl other.expl --table h",
        "export p.expl --table h --format xls",
        "export p.expl --table h --json",
        "export p.expl --table h --rows 1-2",
    };
    for (const char* args : usage) {
        const Run r = cli(args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
    }
    // Rows out of range are also reported together with the table's row count.
    EXPECT_NE(cli("stats p.expl --table h --rows 20-25")
                  .out.find("Rows outside the table: 20-25; rows in the table: 24"),
              std::string::npos);
    // A project that cannot be opened and an output path that is a folder both give exit code 4.
    EXPECT_EQ(cli("stats missing.expl --table h").status, 4);
    std::filesystem::create_directories(dir.file("folder.csv"));
    EXPECT_EQ(cli("export p.expl --table h --format csv -o folder.csv").status, 4);
}

} // namespace
} // namespace vardo::test
