/*
 * Builds the statistics side panel of a result page and keeps it in step with the page's table
 * selection and the project's minimum cover. Selection and current-row changes go through
 * refreshSoon, which restarts a short single-shot timer only while the panel is visible. The
 * timer's timeout, showEvent and retranslate all end in refreshNow. refreshNow always reloads the
 * profile of the current run, but it recounts the statistics, rebuilds the label grid and refills
 * the histogram only when the row range or the minimum cover differs from the last count, or when
 * dataChanged has cleared counted_. Edits in the spin box leave through the minCoverEdited
 * callback; the panel itself only reads the store.
 */
#include "StatisticsPanel.h"

#include "CoverCharts.h"
#include "ResultPage.h"
#include "ResultTableModel.h"

#include "analysis/StatisticsTexts.h"
#include "project/ProjectStore.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace vardo::gui {

namespace {
// Chooses the UTF-8 text by the current language; any language other than Russian gets the English
// text.
QString pick(const char* russian, const char* english) {
    return QString::fromUtf8(currentLanguage() == Language::Russian ? russian : english);
}
} // namespace

StatisticsPanel::StatisticsPanel(QWidget* parent, const ProjectStore& store, ResultPage& page, Prompt& prompt)
    : QWidget(parent), store_(store), page_(page) {
    // The object name ends in H, D or Scan after the page kind, so each page's panel can be found
    // by name.
    setObjectName(QString("Statistics") + (page.kind() == ResultKind::H   ? "H"
                                           : page.kind() == ResultKind::D ? "D"
                                                                          : "Scan"));
    title_ = new QLabel(this);
    minCoverLabel_ = new QLabel(this);
    minCover_ = new QDoubleSpinBox(this);
    minCover_->setObjectName("MinCover");
    minCover_->setRange(0, 500);
    minCover_->setDecimals(1);
    minCover_->setSingleStep(1);
    // With keyboard tracking off, valueChanged fires when an edit is finished, not on every
    // keystroke, so a half-typed number never reaches minCoverEdited.
    minCover_->setKeyboardTracking(false);
    minCoverLabel_->setBuddy(minCover_);
    lines_ = new QWidget(this);
    lines_->setObjectName("StatisticsLines");
    grid_ = new QGridLayout(lines_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setVerticalSpacing(1);
    grid_->setSizeConstraint(QLayout::SetMinimumSize); // scrolls rather than squeezing lines together
    grid_->setColumnStretch(0, 1);
    // The numbers scroll when they are many (a D table lists every diameter); the charts keep their room.
    auto* numbers = new QScrollArea(this);
    numbers->setWidget(lines_);
    numbers->setWidgetResizable(true);
    numbers->setFrameShape(QFrame::NoFrame);
    numbers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Seven text lines is as small as the number area may get before the splitter must take room
    // from the charts instead.
    numbers->setMinimumHeight(7 * fontMetrics().lineSpacing());
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(numbers);
    histogram_ = new HistogramChart(split, prompt);
    split->addWidget(histogram_);
    // Extra height is shared 3 parts to the numbers against 2 to the histogram, and 2 more to the
    // profile on the scanning page.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Only the scanning page gets a profile chart; elsewhere profile_ stays null, and refreshNow
    // tests it before each use.
    if (page.kind() == ResultKind::Scan) {
        profile_ = new ProfileChart(split, prompt);
        split->addWidget(profile_);
        split->setStretchFactor(2, 2);
    }
    // Wide enough for the longest line and its value, in either language.
    setMinimumWidth(fontMetrics().horizontalAdvance("Стандартное отклонение, мм   0000.0") + 36);

    auto* cover = new QHBoxLayout;
    cover->addWidget(minCoverLabel_);
    cover->addWidget(minCover_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->addWidget(title_);
    layout->addLayout(cover);
    layout->addWidget(split, 1);

    // Only a value that differs from the store's is passed on. refreshNow also blocks the box's
    // signals while it writes the store's value in, so only user edits reach minCoverEdited.
    connect(minCover_, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        if (minCoverEdited && std::abs(mm - store_.minCover()) > 1e-9) minCoverEdited(mm);
    });
    // The timer is restarted by every selection change, so it fires 60 ms after the last one: a
    // drag over many rows is counted once, when it stops.
    settle_.setSingleShot(true);
    settle_.setInterval(60);
    connect(&settle_, &QTimer::timeout, this, [this] { refreshNow(); });
    connect(page.grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { refreshSoon(); });
    connect(page.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { refreshSoon(); });
    // Reset or inserted rows make the cached count stale, so these clear counted_ rather than only
    // asking for a refresh.
    connect(page.grid()->model(), &QAbstractItemModel::modelReset, this, [this] { dataChanged(); });
    connect(page.grid()->model(), &QAbstractItemModel::rowsInserted, this, [this] { dataChanged(); });
    // Sets the texts and, through dataChanged and refreshNow, does the first count.
    retranslate();
}

void StatisticsPanel::retranslate() {
    minCoverLabel_->setText(pick("Мин. слой, мм:", "Min. cover, mm:"));
    minCover_->setToolTip(pick("Минимальная толщина защитного слоя по проекту (0 — не задана)",
                               "The minimum cover the design asks for (0: not set)"));
    // The title and the statistics lines are built in the current language, so a language change
    // recounts and rebuilds them at once instead of waiting for the timer.
    dataChanged();
    refreshNow();
}

void StatisticsPanel::dataChanged() {
    counted_ = false;
    refreshSoon();
}

// Gives first 0 and last -1, which means the whole table, unless at least two rows are selected.
// In that case it gives the lowest and the highest selected row, so rows 3 and 9 selected give
// 3..9, with the unselected rows between them included.
void StatisticsPanel::rowsOfSelection(int& first, int& last) const {
    first = 0;
    last = -1; // the whole table
    const QModelIndexList rows = page_.grid()->selectionModel()->selectedRows();
    // A single selected row counts as no selection.
    if (rows.size() < 2) return;
    first = last = rows.front().row();
    for (const auto& r : rows) {
        first = std::min(first, r.row());
        last = std::max(last, r.row());
    }
}

void StatisticsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshNow(); // changes while hidden were not followed
}

void StatisticsPanel::refreshSoon() {
    // A hidden panel starts no timer; showEvent catches up later with a full refresh.
    if (isVisible()) settle_.start();
}

void StatisticsPanel::refreshNow() {
    // Stops a pending timer so that a direct call is not followed by a second, redundant refresh.
    settle_.stop();
    int first = 0, last = -1;
    rowsOfSelection(first, last);
    const ResultKind kind = page_.kind();
    // With no project open, the box shows 0 and is disabled.
    const double cmin = store_.isOpen() ? store_.minCover() : 0;
    const QSignalBlocker quiet(minCover_);
    minCover_->setValue(cmin);
    minCover_->setEnabled(store_.isOpen());
    if (profile_) {
        // The profile follows the current row, not the selection. A row of -1 or a closed store
        // gives an empty profile. The profile is refreshed on every call, ahead of the early
        // return below.
        const int run = page_.grid()->currentIndex().row();
        profile_->setData(store_.isOpen() && run >= 0 ? runProfile(store_, run) : std::vector<ProfilePoint>{},
                          cmin);
    }
    // Moving the current row over a whole table changes nothing counted: a million rows are not read again.
    if (counted_ && first == countedFirst_ && last == countedLast_ && cmin == countedCover_) return;
    // The cache key is recorded before counting, so the next call with the same range and cover
    // returns early.
    counted_ = true;
    countedFirst_ = first;
    countedLast_ = last;
    countedCover_ = cmin;
    stats_ = store_.isOpen() ? coverStatistics(store_, kind, first, last, cmin) : CoverStatistics{};
    // The title gives the size of the range, last - first + 1: rows 3..9 give 7.
    title_->setText("<b>" +
                    (last >= first
                         ? pick("Выделено строк: ", "Selected rows: ") + QString::number(last - first + 1)
                         : pick("Вся таблица", "Whole table")) +
                    "</b>");
    // A label wraps rather than pushing its value out of sight in a narrow panel.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    linesText_.clear();
    int row = 0;
    // Each line becomes a wrapping name and a bold, selectable, right-aligned value on one grid
    // row, and the same pair is appended to linesText_.
    for (const auto& [label, value] : statisticsLines(stats_, kind, decimalSeparator(), currentLanguage())) {
        auto* name = new QLabel(QString::fromStdString(label), lines_);
        name->setWordWrap(true);
        // The value is escaped because it is set as rich text inside the bold tags.
        auto* number = new QLabel("<b>" + QString::fromStdString(value).toHtmlEscaped() + "</b>", lines_);
        number->setTextInteractionFlags(Qt::TextSelectableByMouse);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid_->addWidget(name, row, 0);
        grid_->addWidget(number, row++, 1);
        linesText_ += QString::fromStdString(label + "\t" + value + "\n");
    }
    // The stretch on the row after the last line keeps the lines packed at the top when there is
    // spare height.
    grid_->setRowStretch(row, 1);
    // The histogram uses the same row range and gets c5 and c10 from the statistics just counted.
    // With no project it gets an empty histogram.
    histogram_->setData(store_.isOpen() ? coverHistogram(store_, kind, first, last) : Histogram{1, 0, {}},
                        cmin, stats_.c5, stats_.c10);
}

} // namespace vardo::gui
