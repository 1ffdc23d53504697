#pragma once
// Accessible names of per-eye controls: what the control is and for which eye, as a
// screen reader reads it ("Radius flach, rechtes Auge").

#include <QString>
#include <QWidget>

inline QString ForEye(const QString& what, bool rightEye) {
  return what + (rightEye ? QStringLiteral(", rechtes Auge") : QStringLiteral(", linkes Auge"));
}

inline void NameForEye(QWidget* control, const QString& what, bool rightEye) {
  control->setAccessibleName(ForEye(what, rightEye));
}
