#pragma once

#include "project/ProjectStore.h"

#include <QAbstractTableModel>
#include <vector>

namespace vardo::gui {

// One result table as a view of its archive mirror: row r is record r (for Scan: the run whose first
// point is record rows_[r]). Cell texts are made on demand, so they follow the language at once. An
// empty table shows one blank row.
class ResultTableModel : public QAbstractTableModel {
public:
    ResultTableModel(const ProjectStore& store, ResultKind kind, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reload();                         // the archive was replaced as a whole
    void appendRow(const ResultRecord& r); // a merged record became a row
    void clear();                          // the empty state
    void languageChanged();
    std::size_t resultCount() const { return kind_ == ResultKind::Scan ? scanRows_.size() : rows_; }
    // The archive position of the record a row shows, or -1.
    long recordOf(int row) const;

private:
    const ProjectStore& store_;
    ResultKind kind_;
    std::size_t rows_ = 0;                // H, D: records shown
    std::vector<std::uint32_t> scanRows_; // Scan: position of each run's first point
};

// The points of one scan run.
class ScanDetailModel : public QAbstractTableModel {
public:
    explicit ScanDetailModel(const ProjectStore& store, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void showRun(long firstRecord); // -1: header only
    void languageChanged();

private:
    const ProjectStore& store_;
    long first_ = -1;
    int count_ = 0;
};

char decimalSeparator();

} // namespace vardo::gui
