/*
 * Turns a project store's record mirror into Qt table models. ResultTableModel lists one row per H
 * or D record, or one per Scan run, and ScanDetailModel lists the points of one chosen run.
 * Neither copies records: both keep only positions and counts and read the store whenever a cell
 * is asked for, so cell texts and headers follow the current language once languageChanged is
 * called. reload and clear rebuild the row indexes. appendRow must come after the store has gained
 * its new record, because it reads the store's size rather than its argument.
 */
#include "ResultTableModel.h"

#include "text/Messages.h"
#include "workspace/CellTexts.h"

#include <QLocale>

namespace vardo::gui {

namespace {
// The explicit size keeps any embedded NUL bytes and needs no terminator.
QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
QString msgText(msg::Id k) {
    return QString::fromUtf8(messageText(k).data());
}
} // namespace

// Takes the locale's first decimal-point character. An empty point gives '.', and a character with
// no Latin-1 form, for which toLatin1 yields 0, gives ','.
char decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    const char c = point.isEmpty() ? '.' : point.at(0).toLatin1();
    return c ? c : ',';
}

ResultTableModel::ResultTableModel(const ProjectStore& store, ResultKind kind, QObject* parent)
    : QAbstractTableModel(parent), store_(store), kind_(kind) {}

// An empty table still reports one row so the view shows a blank line; data leaves that row empty
// because recordOf returns -1 for it.
int ResultTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const std::size_t n = resultCount();
    return n == 0 ? 1 : static_cast<int>(n);
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    // Scan has no thickness column here; ScanDetailModel shows the thickness of each point
    // instead.
    return parent.isValid() ? 0 : (kind_ == ResultKind::Scan ? 5 : 6);
}

// For H and D the row is the record position. For Scan the row picks a run, and the result is the
// position of that run's first point: row 2 with scanRows_ {0, 7, 15} gives 15.
long ResultTableModel::recordOf(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= resultCount()) return -1;
    return kind_ == ResultKind::Scan ? static_cast<long>(scanRows_[static_cast<std::size_t>(row)]) : row;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const long pos = recordOf(index.row());
    const RecordMirror& m = store_.records(kind_);
    // A row past the mirror, including the blank row of an empty table, shows as empty text.
    if (pos < 0 || static_cast<std::size_t>(pos) >= m.size()) return QString();
    const ResultRecord& r = m[static_cast<std::size_t>(pos)];
    switch (index.column()) {
    case 0:
        return qs(dateText(r));
    case 1:
        return qs(timeText(r));
    case 2:
        return qs(numberText(r));
    case 3:
        return qs(diameterText(r));
    // Scan has only five columns, so its column 4 is the rebar column and falls through to case 5.
    case 4:
        if (kind_ != ResultKind::Scan) return qs(thicknessText(r, decimalSeparator()));
        [[fallthrough]];
    case 5:
        return QString::fromUtf8(rebarTypeText(r.RebarType, currentLanguage()).data());
    }
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const msg::Id hd[] = {msg::Date,       msg::Time,        msg::Number,
                                 msg::DiameterMm, msg::ThicknessMm, msg::Rebar};
    static const msg::Id scan[] = {msg::Date, msg::Time, msg::Number, msg::DiameterMm, msg::Rebar};
    // columnCount bounds the section, so section 5 never reaches the five-entry scan array.
    if (section < 0 || section >= columnCount()) return {};
    return msgText(kind_ == ResultKind::Scan ? scan[section] : hd[section]);
}

void ResultTableModel::reload() {
    beginResetModel();
    // scanRows_ is rebuilt for every kind, but resultCount reads it only for Scan. Each run's byte
    // offset divided by the record size gives the position of its first record.
    rows_ = store_.records(kind_).size();
    scanRows_.clear();
    for (const auto& run : store_.scanRuns())
        scanRows_.push_back(run.Offset / kRecordSize);
    endResetModel();
}

void ResultTableModel::clear() {
    beginResetModel();
    rows_ = 0;
    scanRows_.clear();
    endResetModel();
}

void ResultTableModel::appendRow(const ResultRecord&) {
    const std::size_t before = resultCount();
    // Nothing is inserted in this branch: rowCount already counts the blank row, so changing that
    // row's data keeps the view's row count in step.
    if (before == 0) {
        // The blank row of the empty table becomes the first result.
        if (kind_ == ResultKind::Scan)
            scanRows_.push_back(static_cast<std::uint32_t>(store_.records(kind_).size() - 1));
        else
            rows_ = store_.records(kind_).size();
        emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        return;
    }
    // The new row goes in at position before; with three rows shown it becomes row 3. The counts
    // change only between begin and end, as the view requires.
    beginInsertRows({}, static_cast<int>(before), static_cast<int>(before));
    if (kind_ == ResultKind::Scan)
        scanRows_.push_back(static_cast<std::uint32_t>(store_.records(kind_).size() - 1));
    else
        rows_ = store_.records(kind_).size();
    endInsertRows();
}

void ResultTableModel::languageChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // rowCount is never below 1, so the bottom-right index is always valid.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

ScanDetailModel::ScanDetailModel(const ProjectStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

int ScanDetailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}
int ScanDetailModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ScanDetailModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || first_ < 0) return {};
    const RecordMirror& m = store_.records(ResultKind::Scan);
    // Row r of the detail is record first_ + r, so the run's points are read one after another
    // from its first record.
    const std::size_t pos = static_cast<std::size_t>(first_) + static_cast<std::size_t>(index.row());
    if (pos >= m.size()) return QString();
    const ResultRecord& r = m[pos];
    return index.column() == 0 ? QString::number(r.PointNumber) : qs(thicknessText(r, decimalSeparator()));
}

QVariant ScanDetailModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return msgText(section == 0 ? msg::Number : msg::ThicknessMm);
}

void ScanDetailModel::showRun(long firstRecord) {
    beginResetModel();
    first_ = firstRecord;
    count_ = 0;
    // -1 leaves zero rows, so only the header shows. Otherwise count_ comes from the run whose
    // first record equals firstRecord.
    if (firstRecord >= 0) {
        for (const auto& run : store_.scanRuns())
            if (run.Offset / kRecordSize == static_cast<std::uint32_t>(firstRecord))
                count_ = static_cast<int>(run.Count); // every point of the run
        if (count_ == 0) count_ = 1; // a run added by the read in progress: its first point at least
    }
    endResetModel();
}

void ScanDetailModel::languageChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, 1);
    // With no rows there is no cell to refresh, and index(-1, 1) would be invalid.
    if (count_ > 0) emit dataChanged(index(0, 0), index(count_ - 1, 1));
}

} // namespace vardo::gui
