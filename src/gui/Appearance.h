#pragma once

#include <QString>
#include <QStringList>

class QApplication;

namespace vardo::gui {

// The ten named appearances ("Acryl", ..., "WEB2"), each a palette on the Fusion style, and "Windows",
// the platform's plain look.
QStringList appearanceNames();
// Full stored name: name + " (internal)". Returns false (plain look) for any other value.
bool applyAppearance(QApplication& app, const QString& storedName);
QString storedAppearanceName(const QString& name); // "Opus" -> "Opus (internal)"

} // namespace vardo::gui
