#pragma once
// The page "HSA-Umrechnung": an eyeglass refraction carried to vertex distance 0 in
// minus-cylinder form. One set of fields, not per eye, and no reset. Every value and text
// comes from the plain workflow in workflows/Converters.h; this class only reads and writes
// the widgets.

#include <QObject>

#include "controls/PageHost.h"
#include "engine/CalculationTORIC.h"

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
