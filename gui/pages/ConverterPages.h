#pragma once
// The two converter pages: "HSA-Umrechnung" carries an eyeglass refraction to vertex
// distance 0 in minus-cylinder form, "Umrechnung Q-Wert auf Exzentrizität" converts
// between a Q-value and a mean eccentricity in both directions. One set of fields each,
// not per eye, and no reset. Every value and text comes from the plain workflow in
// workflows/Converters.h; these classes only read and write the widgets.

#include <QObject>
#include <QString>

#include "engine/CalculationTORIC.h"
#include "pages/PageHost.h"

class QKeyEvent;
class QLabel;
class TOrvekEdit;

class THsaPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on the host's vertex-distance page.
  THsaPage(TPageHost& host, QObject* parent);

  // Leave handler of the four input fields.
  void EditHSAExit(QObject* sender);

 private:
  void ShowAxisFields(bool shown);
  void ClearResults();

  TPageHost& host_;
  TCalculationToric calculate1_;  // Calculate1: only its vertex-distance conversion
  TOrvekEdit* EditHSASph = nullptr;
  TOrvekEdit* EditHSACyl = nullptr;
  TOrvekEdit* EditHSAAxis = nullptr;
  TOrvekEdit* EditHSAHSA = nullptr;
  TOrvekEdit* EditHSASph0 = nullptr;
  TOrvekEdit* EditHSACyl0 = nullptr;
  TOrvekEdit* EditHSAAxis0 = nullptr;
  TOrvekEdit* OrvekEdit8 = nullptr;
  QLabel* LabelHSACyl = nullptr;
  QLabel* LabelHSAAxis = nullptr;
  QLabel* LabelHSAAxis0 = nullptr;
  bool inExit_ = false;  // moving the focus leaves the field a second time
};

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
