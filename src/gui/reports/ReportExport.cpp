/*
 * Writes a laid-out report to disk as one PDF, as one raster picture per page, or as HTML or plain
 * text produced by the content's own writers. exportReport picks the writer by format, and it
 * paginates the whole layout first for the formats that need page boundaries. Every writer opens a
 * ReportFile, streams through a FileDevice and calls commit only after every step has succeeded. A
 * failure returns the name of the file that could not be written. When the progress callback
 * answers false, the result is Cancelled, carrying the number of pictures already committed.
 */
#include "ReportExport.h"

#include "FileDevice.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include "app/Prompt.h"
#include "reports/ReportExports.h"
#include "reports/ReportNames.h"
#include "reports/ReportTexts.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>

namespace vardo::gui {

namespace {

// Pictures are rendered at this resolution. A page of report units (1/96 inch) is therefore scaled
// by 150/96 = 1.5625, so a page 794 units wide becomes a picture 1241 pixels wide.
constexpr int kPictureDpi = 150;

// files is the number of picture files already committed before the failure, so the caller can
// report partial output.
ExportOutcome failed(const std::string& file, int files = 0) {
    return {ExportOutcome::Status::Failed, file, files};
}
ExportOutcome cancelled(int files = 0) {
    return {ExportOutcome::Status::Cancelled, {}, files};
}

// An empty callback never cancels.
bool stillGoing(const ExportProgress& progress, long long done, long long total) {
    return !progress || progress(done, total);
}

// paginateAll returns nothing, so the last answer of the callback is kept here. A false result can
// only mean that the user cancelled.
bool paginated(ReportLayout& layout, const ExportProgress& progress) {
    bool going = true;
    layout.paginateAll([&](std::size_t done, std::size_t total) {
        going = stillGoing(progress, static_cast<long long>(done), static_cast<long long>(total));
        return going;
    });
    return going;
}

// The inner block destroys the painter and the writer before device.close(), because the writer
// finishes its output only when painting ends.
ExportOutcome writePdf(ReportLayout& layout, const std::string& path, const ExportProgress& progress) {
    ReportFile file(path);
    if (!file.ok()) return failed(path);
    FileDevice device(file);
    {
        const PaperSize& paper = layout.content().paper();
        QPdfWriter pdf(&device);
        // The paper comes from the layout's content, and the margins are zero because the layout's
        // geometry already places everything inside the margins.
        pdf.setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // useReportUnits scales by the device's dpi divided by 96, so at 1200 dpi one report unit
        // becomes 12.5 device units.
        pdf.setResolution(1200);
        pdf.setTitle(QString::fromStdString(layout.content().title()));
        pdf.setCreator(QStringLiteral("VARDO"));
        QPainter painter(&pdf);
        // The painter is inactive when it could not begin on the writer, and then nothing is
        // committed.
        if (!painter.isActive()) return failed(path);
        for (int page = 0; page < layout.pageCount(); ++page) {
            // A new page is requested before every page except the first.
            if (page > 0 && !pdf.newPage()) return failed(path);
            // The transform is reset and rescaled on each page, so every page starts from the same
            // report-unit coordinates.
            useReportUnits(painter);
            paintReportPage(painter, layout, page);
            // The file state is checked after each page, so a write error stops the export without
            // painting the remaining pages.
            if (!file.ok()) return failed(path);
            if (!stillGoing(progress, page + 1, layout.pageCount())) return cancelled();
        }
        painter.end();
    }
    // The device is closed only after the writer is gone; only then is the file committed.
    device.close();
    return file.commit() ? ExportOutcome{ExportOutcome::Status::Written, {}, 1} : failed(path);
}

QImage pageImage(const ReportLayout& layout, int page) {
    // Rounding by adding 0.5 before truncating turns a width of 1240.6 into 1241 pixels.
    const QSizeF size = layout.geometry().page * (kPictureDpi / 96.0);
    QImage image(static_cast<int>(size.width() + 0.5), static_cast<int>(size.height() + 0.5),
                 QImage::Format_RGB32);
    // 150 / 0.0254 = 5905.5, which rounds to 5906 dots per metre. The image therefore reports
    // about 150 dpi, and useReportUnits scales to that.
    const int dotsPerMeter = static_cast<int>(kPictureDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A Format_RGB32 image starts with undefined pixels, so it is filled with white before
    // painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    useReportUnits(painter);
    paintReportPage(painter, layout, page);
    return image;
}

ExportOutcome writePictures(ReportLayout& layout, ExportFormat format, const std::string& path,
                            const ExportProgress& progress) {
    // The format name that QImage::save expects; any format other than PNG or JPEG falls back to
    // BMP.
    const char* kind = format == ExportFormat::Png ? "PNG" : format == ExportFormat::Jpeg ? "JPEG" : "BMP";
    int files = 0;
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Page numbers passed to pageFileName are one-based, giving the "_2", "_3" names that the
        // header describes.
        const std::string name = pageFileName(path, page + 1);
        ReportFile file(name);
        if (!file.ok()) return failed(name, files);
        FileDevice device(file);
        if (!pageImage(layout, page).save(&device, kind) || !file.ok()) return failed(name, files);
        device.close();
        if (!file.commit()) return failed(name, files);
        // Each picture is counted once it has been committed, so a later failure or cancellation
        // still reports the files already written.
        ++files;
        if (!stillGoing(progress, page + 1, layout.pageCount())) return cancelled(files);
    }
    return {ExportOutcome::Status::Written, {}, files};
}

ExportOutcome writeText(ReportLayout& layout, ExportFormat format, const std::string& path,
                        const ExportProgress& progress) {
    ReportFile file(path);
    if (!file.ok()) return failed(path);
    const ReportSink sink = [&](std::string_view bytes) { return file.write(bytes); };
    bool going = true;
    // Progress here counts rows, not pages. The callback's last answer is kept so that a
    // cancellation can be told apart from a failure.
    const ReportProgress rows = [&](std::size_t done, std::size_t total) {
        going = stillGoing(progress, static_cast<long long>(done), static_cast<long long>(total));
        return going;
    };
    bool written;
    if (format == ExportFormat::Html) {
        written = writeReportHtml(layout.content(), sink, rows);
    } else {
        // Text receives the first row of each page as its page breaks, while TextWithoutBreaks
        // keeps the empty list and so gets no breaks.
        std::vector<std::size_t> pages;
        if (format == ExportFormat::Text) pages = layout.pageFirstRows();
        written = writeReportText(layout.content(), pages, sink, rows);
    }
    // Cancellation is checked before the written flag, so a writer stopped by the callback is
    // reported as Cancelled and not as Failed.
    if (!going) return cancelled();
    if (!written || !file.commit()) return failed(path);
    return {ExportOutcome::Status::Written, {}, 1};
}

} // namespace

// Bmp leaves the switch and gets "bmp" after it, which also answers any value outside the enum.
const char* exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return "pdf";
    case ExportFormat::Html:
        return "html";
    case ExportFormat::Text:
    case ExportFormat::TextWithoutBreaks:
        return "txt";
    case ExportFormat::Png:
        return "png";
    case ExportFormat::Jpeg:
        return "jpg";
    case ExportFormat::Bmp:
        break;
    }
    return "bmp";
}

// The dot must come after the last '/', so "runs.v2/report" has no extension. The extension is
// lowercased, so "Report.PDF" gives Pdf. ".txt" always maps to Text, never to TextWithoutBreaks,
// and a trailing dot gives an empty extension, which is rejected.
bool exportFormatOf(const std::string& fileName, ExportFormat& format) {
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = fileName.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "pdf")
        format = ExportFormat::Pdf;
    else if (ext == "html" || ext == "htm")
        format = ExportFormat::Html;
    else if (ext == "txt")
        format = ExportFormat::Text;
    else if (ext == "png")
        format = ExportFormat::Png;
    else if (ext == "jpg" || ext == "jpeg")
        format = ExportFormat::Jpeg;
    else if (ext == "bmp")
        format = ExportFormat::Bmp;
    else
        return false;
    return true;
}

ExportOutcome exportReport(ReportLayout& layout, ExportFormat format, const std::string& path,
                           const ExportProgress& progress) {
    // HTML and unbroken text do not depend on pages, so they are written without paginating.
    if (format == ExportFormat::Html || format == ExportFormat::TextWithoutBreaks)
        return writeText(layout, format, path, progress);
    // Text paginates here as well; its later call to pageFirstRows then finds pagination already
    // done.
    if (!paginated(layout, progress)) return cancelled();
    switch (format) {
    case ExportFormat::Pdf:
        return writePdf(layout, path, progress);
    case ExportFormat::Text:
        return writeText(layout, format, path, progress);
    // Png, Jpeg and Bmp.
    default:
        return writePictures(layout, format, path, progress);
    }
}

// The message is built in the report's language, with the failed file quoted between the two
// texts.
QString exportFailureText(const ReportLayout& layout, const ExportOutcome& outcome) {
    const Language lang = layout.content().lang();
    const std::string text = std::string(reportText(rtext::CannotWrite, lang)) + quoted(outcome.failedFile) +
                             "\n" + std::string(reportText(rtext::CannotWriteHint, lang));
    return QString::fromStdString(text);
}

} // namespace vardo::gui
