#pragma once
// The page "Informationen zum Programm": what the program is for, its file, copyright and
// version, the terms of business and the disclaimer.

#include <QObject>
#include <QString>

class QWidget;

class TProgramPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on `page`: `programFile` the program's file, `versionText`
  // what LabelVersion says ("Ver " + version + "  vom " + date).
  TProgramPage(QWidget* page, const QString& programFile, const QString& versionText, QObject* parent);
};
