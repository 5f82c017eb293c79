/*
 * Holds the preview window's own texts and looks them up by name and language. ptext::Id numbers
 * each text from 0, and kPreviewTexts lists one Russian and one English string per Id in the same
 * order. A text added in one place must therefore go at the same position in the other. The
 * static_assert checks only that the counts match, not the order. previewText turns the stored
 * UTF-8 bytes into a QString.
 */
#pragma once

#include "text/Language.h"

#include <QString>

namespace vardo::gui {

// The preview window's own texts, [Russian, English] pairs.
namespace ptext {
// The values double as indexes into kPreviewTexts, so WindowTitle must stay 0 and PrintFailed must
// stay last for the static_assert to hold.
enum Id : int {
    WindowTitle = 0,
    Print,
    Export,
    ExportPdf,
    ExportHtml,
    ExportText,
    ExportTextNoBreaks,
    ExportPng,
    ExportJpeg,
    ExportBmp,
    ZoomIn,
    ZoomOut,
    FitWidth,
    FitPage,
    FirstPage,
    PreviousPage,
    NextPage,
    LastPage,
    // Used both as the word before the page count and as the tooltip of the page number box.
    PageOf,
    Find,
    FindNext,
    FindPrevious,
    NotFound,
    Close,
    Exporting,
    Printing,
    Cancel,
    Written,
    FilterPdf,
    FilterHtml,
    FilterText,
    FilterPng,
    FilterJpeg,
    FilterBmp,
    Paginating,
    PrintFailed,
};
} // namespace ptext

// Some source lines hold several pairs at once. Only the order of the strings counts, two per Id,
// Russian first.
inline constexpr auto kPreviewTexts = makePairs(
    "Отчет: предварительный просмотр", "Report preview", //
    "Печать...", "Print...",                             //
    "Экспорт", "Export",                                 //
    "Документ PDF...", "PDF document...",                //
    "Страница HTML...", "HTML page...",                  //
    "Текст...", "Text...",                               //
    "Текст без разрывов страниц...", "Text without page breaks...", "Рисунки PNG (файл на страницу)...",
    "PNG pictures (a file a page)...", "Рисунки JPEG (файл на страницу)...",
    "JPEG pictures (a file a page)...", "Рисунки BMP (файл на страницу)...",
    "BMP pictures (a file a page)...",                            //
    "Увеличить", "Zoom in",                                       //
    "Уменьшить", "Zoom out",                                      //
    "По ширине страницы", "Page width",                           //
    "Страница целиком", "Whole page",                             //
    "Первая страница", "First page",                              //
    "Предыдущая страница", "Previous page",                       //
    "Следующая страница", "Next page",                            //
    "Последняя страница", "Last page",                            //
    "из", "of",                                                   //
    "Найти:", "Find:",                                            //
    "Найти далее", "Find next",                                   //
    "Найти ранее", "Find previous",                               //
    "Текст не найден: ", "Not found: ",                           //
    "Закрыть", "Close",                                           //
    "Экспорт отчета...", "Exporting the report...",               //
    "Печать отчета...", "Printing the report...",                 //
    "Отмена", "Cancel",                                           //
    "Отчет записан: ", "The report was written: ",                //
    "Документ PDF (*.pdf)", "PDF document (*.pdf)",               //
    "Страница HTML (*.html *.htm)", "HTML page (*.html *.htm)",   //
    "Текст (*.txt)", "Text (*.txt)",                              //
    "Рисунок PNG (*.png)", "PNG picture (*.png)",                 //
    "Рисунок JPEG (*.jpg *.jpeg)", "JPEG picture (*.jpg *.jpeg)", //
    "Рисунок BMP (*.bmp)", "BMP picture (*.bmp)",                 //
    "Разбивка на страницы...", "Paginating...",                   //
    "Печать не удалась: принтер не принял задание.", "Printing failed: the printer did not take the job.");
// PrintFailed + 1 is the number of Ids because they run from 0 with no gaps.
static_assert(kPreviewTexts.size() == ptext::PrintFailed + 1, "every text name has its pair");

inline QString previewText(ptext::Id id, Language lang) {
    // The Id is cast to a plain index; get chooses the string of the pair by lang.
    const auto t = kPreviewTexts.get(static_cast<std::size_t>(id), lang);
    // The size is passed explicitly, so the conversion does not depend on a terminating zero.
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace vardo::gui
