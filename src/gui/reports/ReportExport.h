#pragma once

#include <QString>
#include <functional>
#include <string>

namespace vardo::gui {

class ReportLayout;

enum class ExportFormat { Pdf, Html, Text, TextWithoutBreaks, Png, Jpeg, Bmp };

// The extension an export proposes and writes ("pdf", "html", "txt", "png", "jpg", "bmp").
const char* exportExtension(ExportFormat format);
// The format a file name asks for by its extension; false for none of them.
bool exportFormatOf(const std::string& fileName, ExportFormat& format);

struct ExportOutcome {
    enum class Status { Written, Failed, Cancelled };
    Status status = Status::Written;
    std::string failedFile; // the file that could not be written
    int files = 0;          // files written
};

// Called now and then with the pages (or rows) done; false cancels.
using ExportProgress = std::function<bool(long long done, long long total)>;

// Writes the report to path; pictures are one file a page (path, then "_2", "_3", … before the
// extension) at 150 dpi. Every file is written beside its name and renamed over it when whole, so a
// failure leaves no half-written file. Paginates the whole report first.
ExportOutcome exportReport(ReportLayout& layout, ExportFormat format, const std::string& path,
                           const ExportProgress& progress = {});

// "Cannot write the report to the file "…"" with what to check, in the report's language.
QString exportFailureText(const ReportLayout& layout, const ExportOutcome& outcome);

} // namespace vardo::gui
