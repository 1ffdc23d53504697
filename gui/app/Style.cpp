/*
 * Reads a named Qt style sheet file from a folder and sets it on the whole application, e.g.
 * ":/styles/Amethyst Kamri.qss" for the start style.
 */
#include "app/Style.h"

#include <QApplication>
#include <QFile>

#include "controls/Messages.h"

bool ApplyStyle(QApplication& app, const QString& name, TMessages& messages, const QString& styleDir) {
  QFile file(styleDir + QLatin1Char('/') + name + QStringLiteral(".qss"));
  if (name.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    messages.Error(QStringLiteral("Stil '%1' nicht gefunden").arg(name));
    return false;
  }
  app.setStyleSheet(QString::fromUtf8(file.readAll()));
  return true;
}
