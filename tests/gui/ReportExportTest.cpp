// Every export of a report, and what a failed one leaves behind.
#include "../reports/ReportProject.h"
#include "TempDir.h"

#include "ReportExport.h"
#include "ReportLayout.h"

#include "reports/ReportContent.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace vardo::test {
namespace {

using gui::ExportFormat;
using gui::ExportOutcome;

// Builds a 70-row H report over rows [0, 70) in a temporary folder. The content is made from the
// project's store and the layout from that content. The layout is declared last, so it is
// destroyed before the content and the store it was built from.
class ReportExportTest : public ::testing::Test {
protected:
    ReportExportTest() {
        fixture.h = hRecords(70); // two pages
        project = std::make_unique<ReportStore>(dir.path(), fixture);
        ReportRequest r;
        r.kind = ResultKind::H;
        r.rows = {0, 70};
        content = ReportContent::make(project->store(), r);
        layout = std::make_unique<gui::ReportLayout>(*content);
    }
    // Counts the entries directly in one folder, without going into subfolders. Comparing the
    // count before and after an export shows whether a temporary or partial file was left behind.
    std::size_t filesIn(const std::string& folder) const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    TempDir dir;
    ReportProjectFixture fixture;
    std::unique_ptr<ReportStore> project;
    std::optional<ReportContent> content;
    std::unique_ptr<gui::ReportLayout> layout;
};

TEST_F(ReportExportTest, EveryFormatIsWrittenPicturesOneFileAPage) {
    std::filesystem::create_directories(dir.file("out"));
    struct Case {
        ExportFormat format;
        const char* file;
        std::string magic;
        int files;
    };
    // Picture formats write one file per page, so this two-page report gives two files. The text
    // format's magic is empty, and substr(0, 0) of any file equals it, so only the status and the
    // file count are checked for text.
    const Case cases[] = {
        {ExportFormat::Pdf, "Obj5.pdf", "%PDF-", 1},
        {ExportFormat::Html, "Obj5.html", "<!DOCTYPE html>", 1},
        {ExportFormat::Text, "Obj5.txt", "", 1},
        {ExportFormat::Png, "Obj5.png", "\x89PNG", 2},
        {ExportFormat::Jpeg, "Obj5.jpg", "\xFF\xD8\xFF", 2},
        {ExportFormat::Bmp, "Obj5.bmp", "BM", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file("out/") + c.file;
        const ExportOutcome outcome = gui::exportReport(*layout, c.format, path);
        EXPECT_EQ(outcome.status, ExportOutcome::Status::Written);
        EXPECT_EQ(outcome.files, c.files);
        EXPECT_EQ(readFile(path).substr(0, c.magic.size()), c.magic);
        // The second page's file is the base name with "_2" before the extension, for example
        // Obj5_2.png.
        if (c.files == 2) {
            const QImage second(
                QString::fromStdString(dir.file("out/Obj5_2.") + gui::exportExtension(c.format)));
            // The size is A4 at 150 dpi: 210 / 25.4 * 150 = 1240.2, giving 1240 pixels, and 297 /
            // 25.4 * 150 = 1753.9, giving 1754 pixels.
            EXPECT_EQ(second.size(), QSize(1240, 1754)) << "A4 at 150 dpi";
        }
    }
    const std::string text = readFile(dir.file("out/Obj5.txt"));
    // A two-page report has one form feed, between its two pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "the text breaks where the report does";
    // The outputs make 9 files: PDF, HTML and text give one each, and PNG, JPEG and BMP give two
    // each (3 + 6).
    EXPECT_EQ(filesIn(dir.file("out")), 9u) << "no temporary file left";
}

TEST_F(ReportExportTest, AFailedExportSaysWhichFileAndLeavesNothingHalfWritten) {
    const std::string path = dir.file("Obj5.pdf");
    // An older file already sits at the target path; the failed export must leave it unchanged.
    writeFile(path, "the report of yesterday");
    const std::size_t before = filesIn(dir.path());
    ExportOutcome outcome;
    {
        // Inside this scope, file writes are capped at 16 KiB. The test expects the two-page PDF
        // not to fit, and the cap ends with the scope.
        FileSizeLimit full(16 * 1024);
        outcome = gui::exportReport(*layout, ExportFormat::Pdf, path);
    }
    EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed);
    EXPECT_EQ(outcome.failedFile, path);
    EXPECT_EQ(readFile(path), "the report of yesterday");
    // Finding the same number of files as before shows that no temporary file survived the
    // failure.
    EXPECT_EQ(filesIn(dir.path()), before);
    const QString message = gui::exportFailureText(*layout, outcome);
    EXPECT_TRUE(
        message.startsWith("Cannot write the report to the file \"" + QString::fromStdString(path) + "\""))
        << message.toStdString();

    // Pictures: a page that cannot be written is not there at all.
    {
        FileSizeLimit full(60 * 1024);
        // The 60 KiB cap is below even one BMP page. So no page file may exist afterwards, and the
        // outcome counts zero files written.
        outcome = gui::exportReport(*layout, ExportFormat::Bmp, dir.file("Obj5.bmp"));
    }
    EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed);
    EXPECT_EQ(outcome.files, 0) << "a page of BMP is far beyond the limit";
    EXPECT_FALSE(std::filesystem::exists(dir.file("Obj5.bmp")));
    EXPECT_EQ(filesIn(dir.path()), before);

    // Here no size cap is active; the export fails only because the folder "missing" does not
    // exist.
    outcome = gui::exportReport(*layout, ExportFormat::Html, dir.file("missing/Obj5.html"));
    EXPECT_EQ(outcome.status, ExportOutcome::Status::Failed);
}

TEST_F(ReportExportTest, ACancelledExportLeavesNoFile) {
    const std::string path = dir.file("Obj5.pdf");
    // The progress callback returns true only while done is below 1. The export stops after its
    // first step and must remove the file it had begun.
    const ExportOutcome outcome = gui::exportReport(*layout, ExportFormat::Pdf, path,
                                                    [](long long done, long long) { return done < 1; });
    EXPECT_EQ(outcome.status, ExportOutcome::Status::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace vardo::test
