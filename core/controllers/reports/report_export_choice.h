#pragma once

// The report export dialog's state without a window: the kind it was opened
// for (0 income, 1 expense, 2 profit), its title, the period kind, the file
// type and the report date it keeps in the order controller's shared report
// state, whether the file button is offered, and the press that writes one
// file through the report writers (report_export.h, report_export_excel.h).
//
// A press that finds nothing to report writes nothing and stops offering the
// button; a change of the period or the date offers it again (the file type
// does not). No press changes a selection: the report date stays as picked.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "printing/report_export.h"

namespace mezalo {

class OrderController;

class ReportExportChoice : public QObject {
  Q_OBJECT
public:
  // The records of a press (default: the document data's, read then).
  using SourcesMaker = std::function<ReportSources()>;

  ReportExportChoice(int kind, OrderController& orders, SourcesMaker sources = {}, QObject* parent = nullptr);

  int kind() const { return kind_; }
  // "دریافت گزارش درآمد", "دریافت گزارش هزینه", "دریافت گزارش سود".
  static QString titleOf(int kind);
  QString title() const { return titleOf(kind_); }
  // The information icon's tooltip.
  static QString infoText();

  // ---- The period: "بازه گزارش" over "سالانه", "ماهانه", "روزانه"; -1 while it is a range.
  static QString periodHint() { return QStringLiteral("بازه گزارش"); }
  static std::vector<QString> periodLabels();
  int periodIndex() const;
  void choosePeriod(int index);

  // ---- The file type: "pdf" or "excel".
  static const std::vector<std::string>& fileTypes();
  const std::string& fileType() const;
  // A type that is not one of them is "pdf".
  void chooseFileType(const std::string& type);

  // ---- The report date.
  static QString dateCaption() { return QStringLiteral("تاریخ گزارش"); }
  JalaliDate reportDate() const;
  QString reportDateText() const;
  void pickDate(JalaliDate day);

  // ---- The file
  static QString pressText() { return QStringLiteral("دریافت فایل"); }
  static QString nothingText() { return QStringLiteral("برای بازه زمانی انتخاب شده گزارشی وجود ندارد"); }
  // Whether the file button is offered (false once a press found nothing).
  bool offered() const { return offered_; }
  bool isWriting() const { return writing_; }
  // Writes and opens one file of the kind for the period, the date and the
  // type as they stand; ignored while a file is being written. `context`
  // bounds the work (gone: nothing is reported).
  void press(QObject* context);

Q_SIGNALS:
  void changed();
  // A press ended: the file written and opened, or "" (nothing or a failure).
  void finished(const QString& path);

private:
  void ended(const QString& path, bool nothing);

  int kind_;
  OrderController& orders_;
  SourcesMaker sources_;
  bool offered_ = true;
  bool writing_ = false;
};

}  // namespace mezalo
