#pragma once
// The page "Umrechnung Q-Wert auf Exzentrizität": a Q-value converted into a mean
// eccentricity and back. One set of fields, not per eye, and no reset. Every value and
// text comes from the plain workflow in workflows/Converters.h; this class only reads and
// writes the widgets.

#include <QObject>
#include <QString>

#include "controls/PageHost.h"

class QEvent;
class TOrvekEdit;

class TQWertPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on the host's Q-value page.
  TQWertPage(TPageHost& host, QObject* parent);

  // Q-value to eccentricity, on leaving the Q field and on Enter in it.
  void EditQExit(QObject* sender);
  void EditQKeyDown(QObject* sender, int key);
  // Eccentricity to Q-value, on leaving the eccentricity field.
  void EditExcExit(QObject* sender);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One of the two fields and the text the page last wrote into it.
  struct Side {
    TOrvekEdit* field = nullptr;
    QString written;
    // Whether the field still shows what the page converted into it.
    bool Derived() const;
  };
  // Converts the value of `from` into `to`; a field that holds no value takes away what
  // the page had derived from it.
  template <typename Convert>
  void ConvertInto(Side& from, Side& to, Convert convert);

  Side q_;
  Side exc_;
};
