#pragma once

#include "ReportExport.h"

#include "reports/Paper.h"

class QPrinter;

namespace vardo::gui {

class ReportLayout;

// The default printer's paper in portrait; without a printer, the locale's (A4, or Letter).
PaperSize defaultPrinterPaper();

// The report's paper, portrait, drawn from the paper's corner; the job (and a print to file) is named
// after the project.
void preparePrinter(QPrinter& printer, const ReportLayout& layout, const QString& documentName);

// Prints the pages the printer was set to (all, a range or the current page) with its copies; a paper
// other than the report's gets the pages scaled to fit. Paginates the whole report first. False when the
// printer did not start or the user cancelled.
bool printReport(QPrinter& printer, ReportLayout& layout, int currentPage,
                 const ExportProgress& progress = {});

} // namespace vardo::gui
