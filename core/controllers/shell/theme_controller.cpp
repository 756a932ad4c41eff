/*
 * Fills the light and dark colour sets, switches between them by a stored flag, and derives the
 * layout class and font sizes from the window width. The controller reads the flag when built;
 * toggleTheme() writes it back and signals, and currentTheme() picks a set by it. Font sizes share
 * one process-wide width test, decided when a size is first read, so the width source must be
 * installed before then.
 */
#include "controllers/shell/theme_controller.h"

#include "platform/preferences.h"

namespace mezalo {

namespace {
QString s(const char* text) { return QString::fromLatin1(text); }
}  // namespace

ThemeData lightTheme() {
  ThemeData t;
  t.dark = false;
  t.fontFamily = s(kAppFontFamily);
  t.primary = s("#FF8A00");
  t.secondaryHeader = s("#D3D3D3");
  t.background = s("#F2F2F2");
  t.card = s("#E6E6E6");
  t.focus = s("#FF6666");
  t.canvas = s("#27AE60");
  t.shadow = s("#666666");
  t.hint = s("#666666");
  t.divider = s("transparent");
  t.disabled = s("#BABFC4");
  t.textButton = s("#FF8200");
  t.tabIndicator = s("#FDD835");
  t.schemePrimary = s("#FF8200");
  t.schemeOnPrimary = s("#FFFFFF");
  t.schemeSecondary = s("#111111");
  t.schemeOnSecondary = s("#000000");
  t.schemeTertiary = s("#666666");
  t.schemeTertiaryContainer = s("#171DB6");
  t.schemeSurface = s("#F3F3F3");
  t.schemeOnSurface = s("#000000");
  t.schemeBackground = s("#FFFFFF");
  t.schemeOnBackground = s("#000000");
  t.schemeError = s("#E84D4F");
  t.schemeOnError = s("#FFFFFF");
  t.text = s("#000000");
  return t;
}

ThemeData darkTheme() {
  ThemeData t;
  t.dark = true;
  t.fontFamily = s(kAppFontFamily);
  t.primary = s("#FE9522");
  t.secondaryHeader = s("#333333");
  t.background = s("#202020");
  t.card = s("#2A2A2A");
  t.focus = s("#FF4C4C");
  t.canvas = s("#3DDC84");
  t.shadow = s("#BDBDBD");
  t.hint = s("#666666");
  t.divider = s("#E0D8D0");
  t.disabled = s("#BABFC4");
  t.textButton = s("#FF8200");
  t.tabIndicator = s("#FFC107");
  t.schemePrimary = s("#FF8200");
  t.schemeOnPrimary = s("#FFFFFF");
  t.schemeSecondary = s("#FFFFFF");
  t.schemeOnSecondary = s("#000000");
  t.schemeTertiary = s("#B0B0B0");
  t.schemeTertiaryContainer = s("#171DB6");
  t.schemeSurface = s("#191A26");
  t.schemeOnSurface = s("#000000");
  t.schemeBackground = s("#FFFFFF");
  t.schemeOnBackground = s("#000000");
  t.schemeError = s("#DD3135");
  t.schemeOnError = s("#FFFFFF");
  // The default dark theme's text is light.
  t.text = s("#FFFFFF");
  return t;
}

ThemeController::ThemeController(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences) {
  const QVariant stored = preferences_.value(QStringLiteral("theme"));
  // With no stored choice the flag keeps its default from the header, which is dark.
  if (stored.isValid() && !stored.isNull()) darkTheme_ = stored.toBool();
}

ThemeData ThemeController::currentTheme() const {
  // Until getTheme() has filled the cached sets, the same colours are built on the spot, so a
  // caller gets a full theme at any time.
  if (darkTheme_) return dark_ ? *dark_ : darkTheme();
  return light_ ? *light_ : lightTheme();
}

void ThemeController::toggleTheme() {
  darkTheme_ = !darkTheme_;
  // Stored before the signal, so a slot that reads the flag or the preference sees the new choice.
  preferences_.setValue(QStringLiteral("theme"), darkTheme_);
  Q_EMIT changed();
}

void ThemeController::getTheme() {
  light_ = lightTheme();
  dark_ = darkTheme();
  themesPending_ = false;
  Q_EMIT changed();
}

// The bounds leave 600 to 949 as Medium: 599 is MobileLike, 950 is DesktopLike.
LayoutClass PlatformHelper::layoutClass(int width) {
  if (isMobileLike(width)) return LayoutClass::MobileLike;
  if (isDesktopLike(width)) return LayoutClass::DesktopLike;
  return LayoutClass::Medium;
}

namespace Dimensions {
namespace {
std::function<int()>& widthSource() {
  static std::function<int()> f;
  return f;
}
std::optional<bool>& wide() {
  static std::optional<bool> w;
  return w;
}
// Fixed at the first read of any size: 1300 or wider counts as wide.
bool isWide() {
  // Without a source the answer is false, and it stays so even if a source is installed later,
  // until resetForTests(). A width of 1299 gives a default size of 14, 1300 gives 16.
  if (!wide()) {
    const auto& f = widthSource();
    wide() = f && f() >= 1300;
  }
  return *wide();
}
}  // namespace

void setWidthSource(std::function<int()> source) { widthSource() = std::move(source); }
int fontSizeDefault() { return isWide() ? 16 : 14; }
int fontSizeLarge() { return isWide() ? 18 : 16; }
int fontSizeExtraLarge() { return isWide() ? 20 : 18; }
// Drops the decision but keeps the installed source, so the next size read asks it again.
void resetForTests() { wide().reset(); }
}  // namespace Dimensions

namespace styles {
TextStyle robotoMedium() { return {QString::fromLatin1(kAppFontFamily), 500, Dimensions::fontSizeDefault()}; }
}  // namespace styles

}  // namespace mezalo
