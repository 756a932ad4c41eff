#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace mezalo {

class Preferences;

// One theme's colours, as "#RRGGBB" texts ("transparent" where none).
struct ThemeData {
  bool dark = false;
  QString fontFamily;  // the bundled document and screen font
  QString primary, secondaryHeader, background, card, focus, canvas, shadow, hint, divider, disabled;
  QString textButton, tabIndicator;
  QString schemePrimary, schemeOnPrimary, schemeSecondary, schemeOnSecondary, schemeTertiary, schemeTertiaryContainer,
      schemeSurface, schemeOnSurface, schemeBackground, schemeOnBackground, schemeError, schemeOnError;
  // The text colour of the framework's default theme of the same kind.
  QString text;
};

ThemeData lightTheme();
ThemeData darkTheme();

// The light and dark themes and the stored choice between them ("theme": true is dark).
class ThemeController : public QObject {
  Q_OBJECT
public:
  explicit ThemeController(Preferences& preferences, QObject* parent = nullptr);

  bool isDarkTheme() const { return darkTheme_; }
  bool themesPending() const { return themesPending_; }
  const std::optional<ThemeData>& lightThemeData() const { return light_; }
  const std::optional<ThemeData>& darkThemeData() const { return dark_; }
  // The theme in use; the light or dark colours even before they are built.
  ThemeData currentTheme() const;

  // Flips the theme, stores the choice and signals a change.
  void toggleTheme();
  // Builds both themes and clears the pending flag.
  void getTheme();

Q_SIGNALS:
  void changed();

private:
  Preferences& preferences_;
  bool darkTheme_ = true;
  bool themesPending_ = true;
  std::optional<ThemeData> light_;
  std::optional<ThemeData> dark_;
};

// The name under which the application registers its bundled font.
inline constexpr const char* kAppFontFamily = "Mezalo Sans";

// The layout class of a window by its width in logical pixels.
enum class LayoutClass { MobileLike, Medium, DesktopLike };

namespace PlatformHelper {
inline bool isMobileLike(int width) { return width < 600; }
inline bool isDesktopLike(int width) { return width >= 950; }
LayoutClass layoutClass(int width);
}  // namespace PlatformHelper

// Font sizes in logical pixels, fixed from the window width at their first
// read and kept for the life of the process.
namespace Dimensions {
// Where the width comes from: the application frame installs it.
void setWidthSource(std::function<int()> source);
int fontSizeDefault();
int fontSizeLarge();
int fontSizeExtraLarge();
// Forgets the fixed sizes (tests and a new application frame).
void resetForTests();
}  // namespace Dimensions

// The three text styles screens copy: the app font at the default size.
struct TextStyle {
  QString fontFamily;
  int weight;
  int size;
};

namespace styles {
TextStyle robotoMedium();
}  // namespace styles

}  // namespace mezalo
