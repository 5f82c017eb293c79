/*
 * Sets a printer up for a report and prints the report's pages through the shared report painter.
 * defaultPrinterPaper reads the default printer's page size in millimetres, short side first, and
 * falls back to localePaper when there is no printer or no usable size. preparePrinter gives the
 * printer the layout's paper with zero margins and full-page drawing, so that report units start
 * at the paper's corner. printReport paginates the whole layout, takes the page span from the
 * printer's range setting, and paints each page. It shrinks a page that is larger than the paper
 * and repeats pages for copies the printer cannot make itself.
 */
#include "ReportPrint.h"

#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace vardo::gui {

PaperSize defaultPrinterPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        const QPageSize size = printer.defaultPageSize();
        if (size.isValid()) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            // Only positive sizes are used, and min/max turn a landscape default upright: 297 ×
            // 210 gives {210, 297}.
            if (mm.width() > 0 && mm.height() > 0)
                return {std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())};
        }
    }
    return localePaper();
}

void preparePrinter(QPrinter& printer, const ReportLayout& layout, const QString& documentName) {
    const PaperSize& paper = layout.content().paper();
    // Zero margins together with setFullPage(true) put the painter's origin at the paper's corner,
    // which useReportUnits expects.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(documentName.isEmpty() ? QString::fromStdString(layout.content().title())
                                              : documentName);
}

bool printReport(QPrinter& printer, ReportLayout& layout, int currentPage, const ExportProgress& progress) {
    bool going = true;
    // Paginating first makes pageCount final, so the range clamps below use the real count;
    // `going` keeps a cancel from the progress callback.
    layout.paginateAll([&](std::size_t done, std::size_t total) {
        going = !progress || progress(static_cast<long long>(done), static_cast<long long>(total));
        return going;
    });
    if (!going) return false;
    const int count = layout.pageCount();
    int first = 0, last = count - 1;
    // fromPage and toPage are 1-based, and a toPage of 0 runs to the end: with 5 pages, a range of
    // 2-9 gives first 1 and last 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, count - 1);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : count - 1, first, count - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = std::clamp(currentPage, 0, count - 1);
    }
    // Where the printer cannot make copies itself, the pages are sent that many times.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    // Collated copies repeat the whole span (1 2 3 1 2 3); uncollated ones repeat each page in
    // place (1 1 2 2 3 3), through the outer or inner loop below.
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF page = layout.geometry().page;
    const double sx = printer.logicalDpiX() / 96.0, sy = printer.logicalDpiY() / 96.0;
    // sx and sy turn 1/96-inch units into device pixels. At 600 dpi, a page 1000 units wide is
    // 6250 px, and on paper 5000 px wide fit is 0.8.
    const double fit = std::min(paper.width() / (page.width() * sx), paper.height() / (page.height() * sy));
    const int total = (last - first + 1) * copies;
    int done = 0;
    const auto one = [&](int p) {
        // begin() has already opened the first sheet, so a new page is requested only from the
        // second sheet on.
        if (done > 0 && !printer.newPage()) return false;
        useReportUnits(painter);
        // The page is only ever shrunk; the 1e-3 tolerance keeps a rounding difference from
        // scaling a page that already fits.
        if (fit < 1 - 1e-3) painter.scale(fit, fit); // a smaller paper: the whole page, smaller
        paintReportPage(painter, layout, p);
        ++done;
        // total counts every sheet, copies included; a false return stops every loop.
        return !progress || progress(done, total);
    };
    bool ok = true;
    for (int c = 0; ok && c < (collate ? copies : 1); ++c)
        for (int p = first; ok && p <= last; ++p)
            for (int k = 0; ok && k < (collate ? 1 : copies); ++k)
                ok = one(p);
    // The job is ended here on a cancel as well as on success.
    painter.end();
    return ok;
}

} // namespace vardo::gui
