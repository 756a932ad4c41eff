#pragma once

#include <QLabel>
#include <vector>

namespace mezalo {

// A one-line label whose text is drawn a little smaller when it does not fit
// its width (down to FittedLines::kLeastScale of its size), and beyond that
// elided with its whole text as the hover; its font and colour are the
// label's own (roles apply).
class FittedLabel : public QLabel {
  Q_OBJECT
public:
  explicit FittedLabel(const QString& text = {}, QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  // The font and the text as drawn at the present width.
  QFont fittedFont() const;
  QString drawnText() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// Centred lines of text drawn by one widget (no label per line, so a table's
// page of cells stays light). A line too long for its box is drawn a little
// smaller (down to kLeastScale of its size, still easy to read), and beyond
// that elided with "…"; the whole lines are then the cell's hover text. The
// colours follow the theme when drawn.
class FittedLines : public QWidget {
  Q_OBJECT
public:
  enum class Ink { Secondary, Paid, Unpaid };
  struct Line {
    QString text;
    int px = 12;
    Ink ink = Ink::Secondary;
    int maxWidth = 0;  // a narrower box for the line; 0: the whole width
  };
  static constexpr double kLeastScale = 0.85;
  // The least width a line of words keeps (beyond it, elided); a figure's
  // line keeps its whole width.
  static constexpr int kLeastWordsWidth = 96;
  // A line as it is drawn at the present width: its font and its text.
  struct Drawn {
    QFont font;
    QString text;
  };
  explicit FittedLines(std::vector<Line> lines, QWidget* parent = nullptr);
  QStringList texts() const;
  Drawn drawn(const Line& line) const;
  const std::vector<Line>& lines() const { return lines_; }
  static QColor colourOf(Ink ink);
  QSize sizeHint() const override;
  // As wide as every figure needs whole at the least size, and a line of
  // words up to kLeastWordsWidth.
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  std::vector<Line> lines_;
};

// A figure: digits and their punctuation, with at most a short word beside
// them (an amount and its currency, a date, a time, a phone): never elided.
bool isFigureText(const QString& text);

// The font `font` shrunk so that `text` fits `width` (never below 6 pixels);
// unchanged when it fits.
QFont fittedFont(const QFont& font, const QString& text, int width);

}  // namespace mezalo
