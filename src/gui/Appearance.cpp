/*
 * Offers ten fixed colour looks and applies one to the whole application. Each Look holds five
 * base colours, which paletteOf spreads over the palette roles. applyAppearance always switches to
 * the Fusion style, then compares the stored name, built by storedAppearanceName from a name in
 * appearanceNames, with each look.
 */
#include "Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace vardo::gui {

namespace {

struct Look {
    const char* name;
    QRgb window, base, text, button, highlight;
};

constexpr Look kLooks[] = {
    {"Acryl", 0xE9EEF3, 0xFFFFFF, 0x1E2A36, 0xDCE4EC, 0x3C7FC0},
    {"Aluminium", 0xD9DBDE, 0xF4F5F6, 0x202124, 0xC9CCD0, 0x5A6A7E},
    {"Blue Shadows", 0x2B3A4E, 0x1F2A38, 0xE4ECF5, 0x35485F, 0x4E9BE0},
    {"Lucky", 0xEAF4E3, 0xFFFFFF, 0x243322, 0xD3E8C6, 0x4C9A2A},
    {"Notes Plastic", 0xF4EFD9, 0xFFFDF3, 0x3A3222, 0xE8DFBC, 0xC08A2E},
    {"Opus", 0x3A3340, 0x2C2631, 0xEDE6F2, 0x4A4152, 0x9A6BC8},
    {"Snow Leopard", 0xECECEC, 0xFFFFFF, 0x1C1C1C, 0xDADADA, 0x3D86D8},
    {"Topaz", 0xF3E9DE, 0xFFFAF4, 0x3B2A1A, 0xE6D2BC, 0xD2782C},
    {"Vienna Ext", 0xDDE6F0, 0xF7FAFD, 0x18212B, 0xC8D5E3, 0x2A6FB0},
    {"WEB2", 0xF2F6FA, 0xFFFFFF, 0x22313F, 0xE1EAF2, 0x00A0D8},
};

QPalette paletteOf(const Look& l) {
    QPalette p;
    const QColor window(l.window), base(l.base), text(l.text), button(l.button), highlight(l.highlight);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Alternate rows reuse the window colour, so striped views alternate between base and window.
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    // Highlighted text is white whatever the look.
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, text.lighter(160));
    // Disabled items halfway between text and background: plainly off, still readable on dark looks.
    const auto between = [](const QColor& a, const QColor& b) {
        // Each channel is the integer mean; black and white give (127, 127, 127).
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
    };
    p.setColor(QPalette::Disabled, QPalette::WindowText, between(text, window));
    p.setColor(QPalette::Disabled, QPalette::Text, between(text, base));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, between(text, button));
    p.setColor(QPalette::Disabled, QPalette::Light, window); // no embossed shadow under disabled text
    p.setColor(QPalette::Disabled, QPalette::Highlight, between(highlight, window));
    return p;
}

} // namespace

QStringList appearanceNames() {
    QStringList names;
    for (const auto& l : kLooks)
        names << l.name;
    return names;
}

QString storedAppearanceName(const QString& name) {
    return name + " (internal)";
}

bool applyAppearance(QApplication& app, const QString& storedName) {
    // Fusion is set before any palette, also for an unknown name.
    app.setStyle(QStyleFactory::create("Fusion"));
    for (const auto& l : kLooks) {
        // The comparison uses the suffixed name, so a bare "Opus" matches nothing.
        if (storedName == storedAppearanceName(l.name)) {
            app.setPalette(paletteOf(l));
            return true;
        }
    }
    // When no look matched, the Fusion style's own palette replaces any earlier look's colours,
    // and false tells the caller.
    app.setPalette(app.style()->standardPalette());
    return false;
}

} // namespace vardo::gui
