/*
 * Turns a ThemeData into the look of the whole application. applyTheme() first registers the
 * bundled fonts, then sets the palette, the default font and the shared style sheet on
 * QApplication, so no single window is involved. The font work is done on the first call only,
 * while the rest is repeated on each call, which makes applyTheme() usable for every theme change.
 */
#include "view/base/theme/theme_applier.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

#include "platform/logging.h"
#include "view/base/theme/style_roles.h"
#include "view/base/theme/wheel_guard.h"

namespace mezalo {

QString loadBundledFonts() {
  static QString family;
  static bool tried = false;
  // Tests `tried` and not `family`: after a failed load the family stays empty, and testing that
  // would load the files again on every theme change.
  if (tried) return family;
  tried = true;
  for (const char* file : {":/fonts/sans-regular.ttf", ":/fonts/sans-medium.ttf", ":/fonts/sans-bold.ttf"}) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    if (id < 0) {
      qCDebug(lcUi) << "cannot load the bundled font" << file;
      continue;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // The first file that loads names the family; later ones only register their faces.
    if (family.isEmpty() && !families.isEmpty()) family = families.first();
  }
  if (!family.isEmpty()) QFont::insertSubstitution(QString::fromLatin1(kAppFontFamily), family);
  return family;
}

void applyTheme(const ThemeData& t) {
  loadBundledFonts();
  QPalette p;
  const QColor text(t.text);
  p.setColor(QPalette::Window, QColor(t.background));
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, QColor(t.card));
  p.setColor(QPalette::AlternateBase, QColor(t.secondaryHeader));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(t.card));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(t.schemePrimary));
  p.setColor(QPalette::HighlightedText, QColor(t.schemeOnPrimary));
  p.setColor(QPalette::PlaceholderText, QColor(t.hint));
  p.setColor(QPalette::ToolTipBase, QColor(t.card));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Link, QColor(t.textButton));
  // Must follow the calls without a group: those set the colour for all groups, so an earlier
  // disabled colour would be overwritten.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(t.disabled));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(t.disabled));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(t.disabled));
  QApplication::setPalette(p);

  QFont font(QString::fromLatin1(kAppFontFamily));
  font.setPixelSize(Dimensions::fontSizeDefault());
  QApplication::setFont(font);

  // One style sheet for the whole application: pages, dialogs and snack bars
  // take roles from it.
  const QString sheet = applicationStyleSheet(t);
  // Setting a sheet restyles every widget, so an unchanged one is skipped.
  if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
  // And one rule for the wheel: it scrolls, it changes no unfocused value.
  WheelGuard::install();
}

bool isRightToLeftLanguage(const QString& languageCode) {
  static const QStringList rtl = {QStringLiteral("ar"), QStringLiteral("fa"), QStringLiteral("he"),
                                  QStringLiteral("ps"), QStringLiteral("ur")};
  // Compares the bare language code exactly: "fa" matches, "fa_IR" or "FA" does not.
  return rtl.contains(languageCode);
}

}  // namespace mezalo
