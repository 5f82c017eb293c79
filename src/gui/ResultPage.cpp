/*
 * Builds one result tab: a read-only table over a ResultTableModel for one ResultKind, with a
 * comment editor below it. For scans only, a detail table beside the grid shows the selected run.
 * Moving to another row first flushes a pending comment through the flushComments callback, then
 * loads the new row's comment by its CommentKey. Typing marks the comment pending and calls
 * edited, and writePendingComment later stores it. restoreLayout reads the sizes from the profile
 * and applies them once the page first has a real height. saveLayout writes them back, and a
 * half-second timer writes column widths after they are resized.
 */
#include "ResultPage.h"

#include "CommentBox.h"

#include "app/Profile.h"
#include "app/Prompt.h"
#include "project/CommentFile.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>

namespace vardo::gui {

namespace {

// This is indexed by the ResultKind's integer value: 0 is H, 1 is D and 2 is Scan, the same order
// the constructor's splitter names assume.
const char* const kSuffix[] = {"H", "D", "Scan"};

// Width samples of the columns, for keys never written: they fit this platform's font.
const char* const kSamples[3][6] = {{"00.00.00", "00:00:00", "000000", "D, mm", "000.0", "Проволока"},
                                    {"00.00.00", "00:00:00", "000000", "D, mm", "000.0", "Проволока"},
                                    {"00.00.00", "00:00:00", "000000", "D, mm", "Проволока", ""}};

QSplitter* makeSplitter(Qt::Orientation orientation, const char* name, QWidget* parent) {
    auto* split = new QSplitter(orientation, parent);
    split->setObjectName(name);
    // Panes cannot collapse, so a pane given 1 pixel by applySplitterSizes is still kept.
    split->setHandleWidth(8);
    split->setChildrenCollapsible(false);
    return split;
}

} // namespace

ResultPage::ResultPage(QWidget* parent, const ProjectStore& store, ResultKind kind, Prompt& prompt,
                       std::function<void()> flushComments, std::function<void()> edited)
    : QObject(parent), store_(store), kind_(kind), prompt_(prompt), flushComments_(std::move(flushComments)),
      edited_(std::move(edited)) {
    // k builds widget names and setting keys. For example, D gives "StringGridD" and
    // "MemoCommentD".
    const int k = static_cast<int>(kind);
    model_ = new ResultTableModel(store, kind, this);
    grid_ = new QTableView(parent);
    buildGrid(grid_, model_, (std::string("StringGrid") + kSuffix[k]).c_str());
    memo_ = new QPlainTextEdit(parent);
    memo_->setObjectName((std::string("MemoComment") + kSuffix[k]).c_str());
    makeCommentBox(memo_);
    // The memo starts read-only; showComment unlocks it once a row with a result is shown.
    memo_->setReadOnly(true);
    // This also fires for the text set by showComment, which commentEdited ignores while loading_
    // is set.
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { commentEdited(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current.row()); });

    // For scans, the grid and detail sit side by side, above the memo, and the top part stretches.
    // For the other kinds, the grid sits above the memo and the memo stretches.
    if (kind == ResultKind::Scan) {
        detailModel_ = new ScanDetailModel(store, this);
        detail_ = new QTableView(parent);
        buildGrid(detail_, detailModel_, "StringGridScanDetail");
        connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { showDetail(); });
        across_ = makeSplitter(Qt::Horizontal, "SplitterScan", parent);
        across_->addWidget(grid_);
        across_->addWidget(detail_);
        across_->setStretchFactor(1, 1);
        split_ = makeSplitter(Qt::Vertical, "Splitter1", parent);
        split_->addWidget(across_);
        split_->addWidget(memo_);
        split_->setStretchFactor(0, 1);
    } else {
        split_ = makeSplitter(Qt::Vertical, k == 0 ? "SplitterH" : "SplitterD", parent);
        split_->addWidget(grid_);
        split_->addWidget(memo_);
        split_->setStretchFactor(1, 1);
    }
    root_ = split_;
    split_->installEventFilter(this);
    // Each resize restarts the 500 ms timer, so a drag writes the widths once, half a second after
    // it stops.
    widthsTimer_.setSingleShot(true);
    widthsTimer_.setInterval(500);
    connect(&widthsTimer_, &QTimer::timeout, this, [this] { writeColumnWidths(); });
}

void ResultPage::buildGrid(QTableView* view, QAbstractItemModel* model, const char* name) {
    view->setObjectName(name);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(18);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setDefaultSectionSize(50);
    view->horizontalHeader()->setHighlightSections(false);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // Nothing is saved until restoreLayout has given a profile.
        if (settings_) widthsTimer_.start();
    });
}

// ---------------------------------------------------------------- rows

void ResultPage::ensureCurrentRow(int preferred) {
    // With no results, the comment is cleared and the memo stays read-only.
    if (model_->resultCount() == 0) {
        showComment(-1);
        return;
    }
    // For example, a preferred row of 12 with 5 results becomes 4, and -3 becomes 0.
    const int row = std::clamp(preferred, 0, static_cast<int>(model_->resultCount()) - 1);
    QItemSelectionModel* selection = grid_->selectionModel();
    // An empty shownKey_, as after reload, forces the comment to reload even when the row number
    // is unchanged.
    if (selection->currentIndex().row() == row && !shownKey_.empty()) return;
    selection->setCurrentIndex(model_->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    showComment(row); // also when the row number stayed but its result changed
}

void ResultPage::reload() {
    // The current row (0 when there is none) and the span of selected rows are taken before the
    // model reloads, then restored by row number.
    const int current = std::max(0, grid_->currentIndex().row());
    int top = current, bottom = current;
    for (const auto& r : grid_->selectionModel()->selectedRows()) {
        top = std::min(top, r.row());
        bottom = std::max(bottom, r.row());
    }
    pending_ = false; // written before the archive changed (the store asks first)
    shownKey_.clear();
    grid_->horizontalHeader()->setSortIndicatorShown(false); // an order shown is no longer known
    model_->reload();
    ensureCurrentRow(current);
    // Only a multi-row selection is restored here; a single row is handled by ensureCurrentRow.
    if (bottom > top) selectRows(top, bottom);
    showDetail();
}

void ResultPage::selectRows(int first, int last) {
    const int count = static_cast<int>(model_->resultCount());
    if (count == 0) return;
    // For example, with 10 rows, first 3 and last 1 give last 3. ensureCurrentRow comes first
    // because its ClearAndSelect would otherwise wipe the range selected below.
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    ensureCurrentRow(first);
    grid_->selectionModel()->select(
        QItemSelection(model_->index(first, 0), model_->index(last, model_->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void ResultPage::appendRow(const ResultRecord& record) {
    model_->appendRow(record);
    // Only the first row added to an empty table becomes current, so its comment shows; later
    // appends leave the current row alone.
    if (model_->resultCount() == 1) ensureCurrentRow(0);
}

void ResultPage::clear() {
    // A pending comment is dropped here without being written.
    pending_ = false;
    shownKey_.clear();
    model_->clear();
    showComment(-1);
    if (detailModel_) detailModel_->showRun(-1);
}

void ResultPage::retranslate() {
    model_->languageChanged();
    if (detailModel_) detailModel_->languageChanged();
}

void ResultPage::currentRowChanged(int row) {
    static const char* const names[] = {"StringGridHSelectCell", "StringGridDSelectCell",
                                        "StringGridScanSelectCell"};
    guarded(prompt_, names[static_cast<int>(kind_)], [&] {
        // At this point shownKey_ still names the row being left, so its comment is flushed before
        // the new row is shown.
        if (pending_) flushComments_();
        showComment(row);
    });
}

// ---------------------------------------------------------------- comments

void ResultPage::showComment(int row) {
    // A row with no record, such as -1, gives a negative value, and the memo is emptied.
    const long record = model_->recordOf(row);
    shownKey_.clear();
    std::string text;
    if (record >= 0 && store_.isOpen()) {
        shownKey_ = CommentKey(store_.records(kind_)[static_cast<std::size_t>(record)]);
        // A missing comment reads as empty text.
        text = store_.comments().read(kCommentSections[static_cast<int>(kind_)], shownKey_).value_or("");
    }
    loading_ = true;
    // Setting loading_ keeps commentEdited from treating this text as typing. Stored CRLF pairs
    // become single line breaks.
    memo_->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
    // A comment needs a result to belong to.
    memo_->setReadOnly(shownKey_.empty());
    loading_ = false;
}

void ResultPage::commentEdited() {
    if (loading_ || shownKey_.empty()) return;
    pending_ = true;
    edited_();
}

bool ResultPage::writePendingComment(CommentFile& comments) {
    // With nothing pending, it returns true without touching the file; otherwise it returns what
    // the comment file's write returns.
    if (!pending_) return true;
    pending_ = false;
    return comments.write(kCommentSections[static_cast<int>(kind_)], shownKey_,
                          memo_->toPlainText().toStdString());
}

void ResultPage::showDetail() {
    if (!detailModel_) return;
    guarded(prompt_, "StringGridScanClick", [&] {
        const QModelIndexList rows = grid_->selectionModel()->selectedRows();
        int top = grid_->currentIndex().row();
        // The topmost selected row wins, seeded by the current row or, when there is none, by the
        // first selected row. For example, current 5 with 3..5 selected gives 3; with no rows at
        // all, row 0 is used.
        for (const auto& r : rows)
            top = std::min(top < 0 ? r.row() : top, r.row());
        detailModel_->showRun(model_->recordOf(std::max(0, top)));
    });
}

// ---------------------------------------------------------------- layout

std::string ResultPage::keyName(const std::string& what) const {
    // For example, "HeightStringGrid" on the D page gives "HeightStringGridD".
    return what + kSuffix[static_cast<int>(kind_)];
}

void ResultPage::restoreLayout(Profile& settings, const LayoutLimits& limits) {
    settings_ = &settings;
    // A key never written gets a size that fits this platform's font (the stored default of 50 pixels
    // was made for an 8-point font and cuts dates off here).
    auto limited = [&](const std::string& key, int fitted) {
        // The key must exist in the settings table, because the lookup is dereferenced without a
        // check.
        const SettingKey& k = *findSetting("FormMain", key);
        if (settings.readString("FormMain", key, "").empty())
            return limitSetting(k.limit, std::max(50, fitted), limits.screen, limits.width, limits.height);
        return readLimitedInt(settings, k, limits.screen, limits.width, limits.height);
    };
    const QFontMetrics fm(grid_->font());
    // The sample text's width plus 14 pixels of padding.
    const auto fit = [&](const char* sample) { return fm.horizontalAdvance(QString::fromUtf8(sample)) + 14; };
    const int k = static_cast<int>(kind_);
    if (kind_ == ResultKind::Scan) {
        int scanWidth = 0;
        for (int c = 0; c < 5; ++c)
            scanWidth += fit(kSamples[2][c]);
        // The scan memo's default height is 50; the other pages give the grid half the allowed
        // height.
        paneSize_ = limited("HeightMemoCommentScan", 50);
        scanWidth_ = limited("WidthStringGridScan", scanWidth + 20);
        for (int c = 0; c < 2; ++c)
            detail_->setColumnWidth(
                c, limited("WidthStringGridScanDetail_" + std::to_string(c), fit("000.0 mm")));
    } else {
        paneSize_ = limited(keyName("HeightStringGrid"), limits.height / 2);
    }
    // Signals are blocked so that widths just read do not start the timer and get written straight
    // back; the earlier blocking state is restored afterwards.
    const bool signalsWere = grid_->horizontalHeader()->blockSignals(true);
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnWidth(
            c, limited(keyName("WidthStringGrid") + "_" + std::to_string(c), fit(kSamples[k][c])));
    grid_->horizontalHeader()->blockSignals(signalsWere);
    // A page not yet visible gets its sizes in eventFilter when it is first shown or resized.
    if (split_->isVisible()) applySplitterSizes();
}

bool ResultPage::eventFilter(QObject* watched, QEvent* event) {
    // The sizes read are applied once the page has its real size: before, a splitter shares out nothing.
    if (watched == split_ && !laidOut_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize) && split_->isVisible() &&
        split_->height() > 0 && settings_)
        applySplitterSizes();
    return QObject::eventFilter(watched, event);
}

void ResultPage::applySplitterSizes() {
    // Setting laidOut_ first stops the filter from applying the sizes again, and makes saveLayout
    // read the live splitter sizes.
    laidOut_ = true;
    if (kind_ == ResultKind::Scan) {
        const int total = split_->height() - split_->handleWidth();
        // The memo gets paneSize_ and the top gets the rest, at least 1. For example, a height of
        // 600, a handle of 8 and a pane of 150 give 442 and 150.
        split_->setSizes({std::max(1, total - paneSize_), paneSize_});
        const int across = across_->width() - across_->handleWidth();
        across_->setSizes({scanWidth_, std::max(1, across - scanWidth_)});
    } else {
        const int total = split_->height() - split_->handleWidth();
        // Here the grid, on top, gets paneSize_ and the memo takes the remainder.
        split_->setSizes({paneSize_, std::max(1, total - paneSize_)});
    }
}

void ResultPage::writeColumnWidths() const {
    if (!settings_) return;
    for (int c = 0; c < model_->columnCount(); ++c)
        settings_->writeInt("FormMain", keyName("WidthStringGrid") + "_" + std::to_string(c),
                            grid_->columnWidth(c));
    // The detail table has two columns, and only the scan page has one.
    if (detail_)
        for (int c = 0; c < 2; ++c)
            settings_->writeInt("FormMain", "WidthStringGridScanDetail_" + std::to_string(c),
                                detail_->columnWidth(c));
}

void ResultPage::saveLayout(Profile& settings) const {
    // A page never shown this session keeps the sizes as they were read.
    const QList<int> sizes = split_->sizes();
    if (kind_ == ResultKind::Scan) {
        const int memo = laidOut_ ? sizes.value(1) : paneSize_;
        const int width = laidOut_ ? across_->sizes().value(0) : scanWidth_;
        settings.writeInt("FormMain", "HeightMemoCommentScan", memo);
        settings.writeInt("FormMain", "WidthStringGridScan", width);
    } else {
        settings.writeInt("FormMain", keyName("HeightStringGrid"), laidOut_ ? sizes.value(0) : paneSize_);
    }
    // The timer will not fire after this, so widths still waiting on it are written now.
    if (widthsTimer_.isActive()) writeColumnWidths();
}

} // namespace vardo::gui
