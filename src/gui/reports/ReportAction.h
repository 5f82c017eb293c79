#pragma once

#include "reports/Paper.h"

#include <QIcon>
#include <array>
#include <functional>
#include <optional>

class QDialog;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QWidget;

namespace vardo {
class Profile;
class ProjectStore;
class Prompt;
class StatusSink;
} // namespace vardo

namespace vardo::gui {

// The parts of the main window a report is made from.
struct ReportWindowParts {
    QWidget* window = nullptr;
    ProjectStore& store;
    Prompt& prompt;
    StatusSink& status;
    const Profile& settings;
    QTabWidget* pages = nullptr;        // 0 the project comment, 1 H, 2 D, 3 Scan
    std::array<QTableView*, 3> grids{}; // H, D, Scan
    QPlainTextEdit* projectMemo = nullptr;
    std::function<void()> writeComments; // comment edits still waiting go to the file first
    std::function<QIcon(int)> icon;      // the program's icon set
    std::function<void(QDialog&)> runModal;
    std::optional<PaperSize> paper; // default: the default printer's, else the locale's
};

// "Print Report...": the report of the active table (H on the comment page) for the whole table or, when
// asked and chosen, the selected block, shown in its preview. The status bar names the project and the
// tab once the report is made; a paper too small for the margins is said and nothing else happens.
void runReport(const ReportWindowParts& parts);

} // namespace vardo::gui
