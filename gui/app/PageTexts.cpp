/*
 * Reads the page texts from a JSON resource once and serves them either as single texts or as rows
 * of cells. In both forms, "{fitting-advice}" is replaced by the telephone number the messages
 * share.
 */
#include "app/PageTexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "workflows/Common.h"

namespace {

const QJsonObject& Texts() {
  static const QJsonObject texts = [] {
    QFile file(QStringLiteral(":/texts/pages.json"));
    // If the resource cannot be opened, an empty object is cached for the program's life, so every
    // text is empty and every table has no rows.
    if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return texts;
}

// The fitting-advice number lives in one place: the messages use it too.
QString Fill(QString text) {
  return text.replace(QStringLiteral("{fitting-advice}"), QString::fromUtf8(workflows::kFittingAdviceTelephone));
}

}  // namespace

QString PageText(const char* key) { return Fill(Texts().value(QLatin1String(key)).toString()); }

QList<QStringList> PageTextRows(const char* key) {
  QList<QStringList> rows;
  for (const QJsonValue& row : Texts().value(QLatin1String(key)).toArray()) {
    QStringList cells;
    if (row.isArray()) {
      for (const QJsonValue& cell : row.toArray()) cells << Fill(cell.toString());
    } else {
      // A plain string stands for a row with one cell.
      cells << Fill(row.toString());
    }
    rows << cells;
  }
  return rows;
}
