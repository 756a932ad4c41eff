#pragma once

// Reading a PDF back in tests, through poppler's tools (Debian poppler-utils):
// the text of each page by line (pdftotext), the page sizes (pdfinfo), the
// fonts (pdffonts), and PNG pages to look at (pdftoppm).
//
// pdftotext (in its layout mode, one text line per printed line) gives
// Persian words in their logical letter order, but the runs of a line, and
// the digits and neutral signs of a right-to-left run, in its own visual
// order ("تاریخ : 1403/1/5 9:7" reads back "تاریخ 9:7 1403/1/5 :"), so compare
// per line with readsAs(): each Persian word and each other token present.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace testing_support {

// The standard output of a program, or none when it failed.
inline std::optional<QByteArray> runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput();
}

inline bool isArabicLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x0600 && u <= 0x06FF) || (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// One line of pdftotext made comparable: presentation forms to letters
// (NFKC), the brackets of right-to-left runs turned back, the bidi marks
// removed, blanks collapsed.
inline QString normalizePdfLine(const QString& raw) {
  QString line = raw.normalized(QString::NormalizationForm_KC);
  // Text between U+202A (or U+202D) and U+202C is a left-to-right run: its
  // brackets are right; elsewhere a line with Persian has them mirrored.
  const bool rtl = std::any_of(line.begin(), line.end(), isArabicLetter);
  QString out;
  int ltrDepth = 0;
  for (QChar c : line) {
    const char16_t u = c.unicode();
    if (u == 0x202A || u == 0x202D) {
      ++ltrDepth;
      continue;
    }
    if (u == 0x202C) {
      if (ltrDepth > 0) --ltrDepth;
      continue;
    }
    if (u == 0x202B || u == 0x202E || u == 0x200E || u == 0x200F) continue;
    if (rtl && ltrDepth == 0) {
      if (c == QLatin1Char('('))
        c = QLatin1Char(')');
      else if (c == QLatin1Char(')'))
        c = QLatin1Char('(');
    }
    out += c;
  }
  return out.simplified();
}

// The lines of each page, normalised; empty lines dropped.
inline std::vector<QStringList> pdfPageLines(const QString& pdfPath) {
  std::vector<QStringList> pages;
  const auto text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                          QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
  if (!text) return pages;
  QStringList rawPages = QString::fromUtf8(*text).split(QChar(u'\f'));
  if (!rawPages.isEmpty() && rawPages.last().trimmed().isEmpty()) rawPages.removeLast();
  for (const QString& page : rawPages) {
    QStringList lines;
    for (const QString& raw : page.split(QLatin1Char('\n'))) {
      const QString line = normalizePdfLine(raw);
      if (!line.isEmpty()) lines << line;
    }
    pages.push_back(lines);
  }
  return pages;
}

// The Persian words of a text: runs of Arabic letters (punctuation, brackets
// and blanks between them dropped).
inline QStringList persianWords(const QString& text) {
  QStringList words;
  QString word;
  for (QChar c : text) {
    if (isArabicLetter(c) && c != QChar(u'\u060C') && c != QChar(u'\u061B')) {
      word += c;
    } else if (!word.isEmpty()) {
      words << word;
      word.clear();
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

// Whether a line read back from a PDF shows `expected` (a line as the model
// writes it): each of its Persian words with its letters in logical order,
// and each other token (numbers, dates, brackets), all on this line. The
// order of the runs of a line is the reader's own, so it is not compared.
inline bool readsAs(const QString& pdfLine, const QString& expected) {
  QStringList got = persianWords(pdfLine);
  for (const QString& word : persianWords(expected)) {
    if (!got.removeOne(word)) return false;
  }
  for (const QString& token : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (std::any_of(token.begin(), token.end(), isArabicLetter)) continue;
    if (!pdfLine.contains(token)) return false;
  }
  return true;
}

// The first line of the page that reads as `expected`, or none.
inline std::optional<QString> findLine(const QStringList& pageLines, const QString& expected) {
  for (const QString& line : pageLines)
    if (readsAs(line, expected)) return line;
  return std::nullopt;
}

struct PdfInfo {
  int pages = 0;
  std::vector<QSizeF> pageSizes;  // points, as pdfinfo rounds them (3 decimals)
};

inline std::optional<PdfInfo> pdfInfo(const QString& pdfPath) {
  const auto first = runTool(QStringLiteral("pdfinfo"), {pdfPath});
  if (!first) return std::nullopt;
  PdfInfo info;
  const QRegularExpression pagesLine(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  const auto m = pagesLine.match(QString::fromUtf8(*first));
  if (!m.hasMatch()) return std::nullopt;
  info.pages = m.captured(1).toInt();
  const auto sizes = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QString::number(info.pages), pdfPath});
  if (!sizes) return std::nullopt;
  const QRegularExpression sizeLine(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                    QRegularExpression::MultilineOption);
  for (auto it = sizeLine.globalMatch(QString::fromUtf8(*sizes)); it.hasNext();) {
    const auto s = it.next();
    info.pageSizes.emplace_back(s.captured(1).toDouble(), s.captured(2).toDouble());
  }
  return info;
}

struct PdfFont {
  QString name;
  QString type;
  bool embedded = false;
  bool unicodeMap = false;
};

inline std::vector<PdfFont> pdfFonts(const QString& pdfPath) {
  std::vector<PdfFont> fonts;
  const auto out = runTool(QStringLiteral("pdffonts"), {pdfPath});
  if (!out) return fonts;
  const QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {  // after the heading and the rule
    // name, type (may hold blanks), encoding, emb, sub, uni, object number, generation
    const QStringList t = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (t.size() < 8) continue;
    PdfFont f;
    f.name = t.first();
    f.type = t.mid(1, t.size() - 7).join(QLatin1Char(' '));
    f.embedded = t[t.size() - 5] == QLatin1String("yes");
    f.unicodeMap = t[t.size() - 3] == QLatin1String("yes");
    fonts.push_back(f);
  }
  return fonts;
}

// Writes the pages as PNG files "<prefix>-<n>.png" at that resolution (the
// pages of an earlier run removed first); true when done.
inline bool pdfToPng(const QString& pdfPath, const QString& prefix, int dpi) {
  const QFileInfo where(prefix);
  QDir dir = where.dir();
  for (const QString& old : dir.entryList({where.fileName() + QStringLiteral("-*.png")}, QDir::Files)) dir.remove(old);
  return runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdfPath, prefix})
      .has_value();
}

}  // namespace testing_support
