#pragma once

#include "ReportPainter.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <list>
#include <optional>

namespace vardo::gui {

class ReportLayout;

// The pages of a report one under the other. Only the pages in view are painted, each once into a small
// cache, so a report of any length opens at once; the scroll range grows while pagination runs.
class PageView : public QAbstractScrollArea {
public:
    enum class Fit { None, Width, Page };

    PageView(ReportLayout& layout, QWidget* parent = nullptr);

    double zoom() const { return zoom_; } // 1 = 96 dpi
    void setZoom(double zoom);
    void zoomBy(double factor);
    void setFit(Fit fit);
    Fit fit() const { return fit_; }

    // The page most in view (from 0).
    int currentPage() const;
    void showPage(int page);
    // More pages are known, or all of them (the page numbers change then).
    void pagesChanged();
    void setMark(std::optional<CellMark> mark);
    // Pages painted so far (what the preview costs is what was looked at).
    int pagesPainted() const { return painted_; }

    std::function<void(int page)> onCurrentPageChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize pageSize() const; // in pixels at the zoom
    int slotHeight() const;
    void applyFit();
    void updateScrollBars();
    const QImage& pageImage(int page);
    void dropCache();
    void notifyPage();

    ReportLayout& layout_;
    double zoom_ = 1.0;
    Fit fit_ = Fit::Width;
    std::optional<CellMark> mark_;
    std::list<std::pair<int, QImage>> cache_; // most recent first
    int painted_ = 0;
    int lastPage_ = -1;
};

} // namespace vardo::gui
