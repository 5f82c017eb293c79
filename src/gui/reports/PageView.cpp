/*
 * Shows report pages stacked vertically in a scroll area, each in a slot of its scaled height plus
 * a gap. The zoom is set directly or by a fit mode that is worked out again on every resize. In
 * both cases the cached images are dropped, the scroll ranges are recalculated and the view goes
 * back to the page that was current. Pages are painted into images by paintReportPage when first
 * needed, and the six most recently used are kept. The current page is the one a third of the way
 * down the viewport, and it is reported through onCurrentPageChanged only when it changes.
 */
#include "PageView.h"

#include "ReportLayout.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace vardo::gui {

namespace {
constexpr int kGap = 12;           // around and between pages
constexpr std::size_t kCached = 6; // pages kept painted
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
} // namespace

PageView::PageView(ReportLayout& layout, QWidget* parent) : QAbstractScrollArea(parent), layout_(layout) {
    setObjectName("PreviewPages");
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize PageView::pageSize() const {
    // Page size in report units times the zoom, rounded, with at least one pixel on each side so
    // slots and images are never empty.
    const QSizeF page = layout_.geometry().page * zoom_;
    return {std::max(1, static_cast<int>(std::lround(page.width()))),
            std::max(1, static_cast<int>(std::lround(page.height())))};
}

int PageView::slotHeight() const {
    return pageSize().height() + kGap;
}

void PageView::setZoom(double zoom) {
    fit_ = Fit::None;
    // Taken before the zoom changes, because the current page depends on the slot height.
    const int page = currentPage();
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    dropCache();
    updateScrollBars();
    showPage(page);
}

void PageView::zoomBy(double factor) {
    setZoom(zoom_ * factor);
}

void PageView::setFit(Fit fit) {
    const int page = currentPage();
    fit_ = fit;
    applyFit();
    showPage(page);
}

void PageView::applyFit() {
    if (fit_ == Fit::None) return;
    const QSizeF page = layout_.geometry().page;
    // The room is the viewport less a gap on each side. Width fits the width alone; any other fit
    // takes the smaller of the two ratios. A viewport 824 wide and a page 800 wide give (824 − 24)
    // / 800 = 1.0.
    const double byWidth = (viewport()->width() - 2.0 * kGap) / page.width();
    const double byHeight = (viewport()->height() - 2.0 * kGap) / page.height();
    const double zoom =
        std::clamp(fit_ == Fit::Width ? byWidth : std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
    // Changes under 0.001 keep the cached images, so a resize that barely moves the zoom repaints
    // nothing.
    if (std::abs(zoom - zoom_) > 1e-3) {
        zoom_ = zoom;
        dropCache();
    }
    updateScrollBars();
}

void PageView::updateScrollBars() {
    const QSize page = pageSize();
    // Computed in long long, because the page count times the slot height can pass the int range;
    // the result is clamped to INT32_MAX.
    const long long height = static_cast<long long>(layout_.pageCount()) * slotHeight() + kGap;
    const int maxV = static_cast<int>(std::clamp<long long>(height - viewport()->height(), 0, INT32_MAX));
    verticalScrollBar()->setRange(0, maxV);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    const int width = page.width() + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 20));
}

int PageView::currentPage() const {
    if (layout_.pageCount() == 0) return 0;
    // Slot 1012 high, scroll 900 and viewport 600 give y = 1100, which is page 1.
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    return std::clamp(y / slotHeight(), 0, layout_.pageCount() - 1);
}

void PageView::showPage(int page) {
    page = std::clamp(page, 0, std::max(0, layout_.pageCount() - 1));
    // Puts the top of the page's slot at the top of the view, with the leading gap still above the
    // page.
    verticalScrollBar()->setValue(page * slotHeight());
    viewport()->update();
    notifyPage();
}

void PageView::pagesChanged() {
    if (layout_.done()) dropCache(); // the page count in every footer is final now
    updateScrollBars();
    viewport()->update();
}

void PageView::setMark(std::optional<CellMark> mark) {
    mark_ = mark;
    dropCache();
    viewport()->update();
}

void PageView::dropCache() {
    cache_.clear();
}

// A found page is moved to the front. The list stays newest first, so pop_back below drops the
// least recently used page.
const QImage& PageView::pageImage(int page) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->first != page) continue;
        cache_.splice(cache_.begin(), cache_, it);
        return cache_.front().second;
    }
    const QSize size = pageSize();
    QImage image(size, QImage::Format_RGB32);
    // 96 dots per inch at the current zoom, in dots per metre: about 3780 at zoom 1.
    const int dotsPerMeter = static_cast<int>(96 * zoom_ / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so that painting has ended before the image is moved
        // into the cache.
        QPainter p(&image);
        useReportUnits(p);
        paintReportPage(p, layout_, page, mark_);
    }
    ++painted_;
    cache_.emplace_front(page, std::move(image));
    if (cache_.size() > kCached) cache_.pop_back();
    return cache_.front().second;
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QSize page = pageSize();
    const int top = verticalScrollBar()->value();
    // A page narrower than the viewport is centred; a wider one starts one gap in, shifted by the
    // horizontal scroll.
    const int left =
        std::max(kGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const int slot = slotHeight();
    // Skips the slots above the view; the loop stops at the first page that begins below the
    // viewport.
    const int first = std::max(0, (top - kGap) / slot);
    for (int i = first; i < layout_.pageCount(); ++i) {
        const int y = kGap + i * slot - top;
        if (y > viewport()->height()) break;
        const QRect frame(left, y, page.width(), page.height());
        // A translucent shadow, offset 3 px, behind each page.
        p.fillRect(frame.translated(3, 3), QColor(0, 0, 0, 60));
        p.drawImage(frame.topLeft(), pageImage(i));
    }
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    applyFit();
    updateScrollBars();
    // In a fit mode, the page that was current before the resize is kept at the top.
    if (fit_ != Fit::None) verticalScrollBar()->setValue(page * slotHeight());
}

void PageView::scrollContentsBy(int, int) {
    viewport()->update();
    notifyPage();
}

void PageView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Each event zooms by a fixed 1.25 or 0.8, whatever the size of the wheel delta; 0.8
        // undoes 1.25. setZoom also leaves any fit mode.
        zoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::notifyPage() {
    const int page = currentPage();
    // Reports only a change, so scrolling within one page raises no callback.
    if (page == lastPage_) return;
    lastPage_ = page;
    if (onCurrentPageChanged) onCurrentPageChanged(page);
}

} // namespace vardo::gui
