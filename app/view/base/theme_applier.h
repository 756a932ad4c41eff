#pragma once

#include <QString>

class QWidget;

#include "controllers/shell/theme_controller.h"

namespace mezalo {

// Loads the bundled font (regular, medium, bold) once and makes it answer to
// kAppFontFamily. Returns the font's own family name, empty when it failed.
QString loadBundledFonts();

// Applies a theme: palette and font to the application, the style sheet to
// `window` (its pages, dialogs and snack bars inherit it).
void applyTheme(const ThemeData& theme, QWidget* window);

// True for the languages written right to left.
bool isRightToLeftLanguage(const QString& languageCode);

}  // namespace mezalo
