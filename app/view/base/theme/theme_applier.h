#pragma once

#include <QString>

class QWidget;

#include "controllers/shell/theme_controller.h"

namespace mezalo {

// Loads the bundled font (regular, medium, bold) once and makes it answer to
// kAppFontFamily. Returns the font's own family name, empty when it failed.
QString loadBundledFonts();

// Applies a theme to the whole application: palette, font and the one style
// sheet (view/base/theme/style_roles.h); installs the wheel rule (WheelGuard).
void applyTheme(const ThemeData& theme);

// True for the languages written right to left.
bool isRightToLeftLanguage(const QString& languageCode);

}  // namespace mezalo
