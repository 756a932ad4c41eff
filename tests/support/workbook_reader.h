#pragma once

// A workbook read back by a spreadsheet reader (openpyxl, run by
// /usr/bin/python3): its sheets' names and the first sheet's rows, each cell
// as text ("(number)" for a number cell).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <vector>

namespace testing_support {

struct WorkbookSheet {
  QStringList names;
  std::vector<QStringList> rows;
};

inline WorkbookSheet readWorkbookSheet(const QString& path) {
  static const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = [[c.value if c.value is not None else "" for c in r] for r in sheet.iter_rows()]
print(json.dumps({"names": book.sheetnames, "rows": rows}))
)";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  WorkbookSheet out;
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    ADD_FAILURE() << "the workbook cannot be read: " << python.readAllStandardError().toStdString();
    return out;
  }
  const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
  for (const auto& n : json[QStringLiteral("names")].toArray()) out.names << n.toString();
  for (const auto& row : json[QStringLiteral("rows")].toArray()) {
    QStringList cells;
    for (const auto& cell : row.toArray()) cells << (cell.isString() ? cell.toString() : QStringLiteral("(number)"));
    out.rows.push_back(cells);
  }
  return out;
}

}  // namespace testing_support
