#pragma once
// The fitting record of a calculation page: the row beside the page's title with the patient
// reference "Patient" and the buttons "Drucken …" (Alt+D, Ctrl+P) and "Als PDF speichern …"
// (Alt+S). A click first settles the page as a copy button does (the field being edited is
// left, its questions answered), then builds the record of both eyes from what the page
// shows by then, with what the other lens page of the sitting shows, and prints it or saves
// it through the host's record output. The buttons are enabled only while at least one eye
// of the page shows a result.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "record/FittingRecord.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TPageHost;

class TRecordActions : public QObject {
  Q_OBJECT

 public:
  // Fills the page's part of the record with the eyes that show a result, numbers written
  // with the decimal separator given; the header is filled already.
  using TFillEyes = std::function<void(record::RecordPart& part, char separator)>;

  // Builds the row on the host's page `pageIndex`; the buttons follow whether any of
  // `results` (the eyes' result groups) is shown. `namePrefix` begins the controls' object
  // names ("Fit": EditFitPatient, BtnFitPrint, BtnFitPdf).
  TRecordActions(TPageHost& host, int pageIndex, record::PageKind kind, const QString& namePrefix,
                 std::vector<QWidget*> results, TFillEyes fillEyes, QObject* parent);

  // The row, for the page's layout.
  QWidget* Row() const { return row_; }
  // Puts the row on the line of the page's title, at its right end, where it takes no
  // height from the eyes' columns. `pageLayout` holds the title as its first item.
  void PlaceBesideTitle(QVBoxLayout* pageLayout);
  QLineEdit* Patient() const { return patient_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* PdfButton() const { return pdf_; }

  // Tab goes from `last` to the patient reference, then to both buttons.
  void ChainTabOrder(QWidget* last);
  // The page's reset: while the page is in front ("Neu rechnen") the patient reference goes,
  // from both pages of a sitting.
  void Reset();

  // The two lens pages of one sitting, the first fit's and the prescription lens's: one
  // patient reference for both (typed on either page, shown on both), and a record that
  // holds the results of both pages, the first fit before the prescription lens.
  static void JoinSitting(TRecordActions& firstFit, TRecordActions& prescriptionLens);

  // The record of what the page shows now, with the results the other page of the sitting
  // shows, dated now.
  record::FittingRecord Record() const;
  // Asks for the file and saves the record there; a failure is reported in German.
  void SaveAsPdf();
  // Asks for the printer and prints the record on it (PrintFittingRecord); a failure is
  // reported in German.
  void PrintRecord();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool AnyResult() const;
  void FollowResults();
  // This page's part of a record.
  void FillPart(record::FittingRecord& record) const;

  TPageHost& host_;
  int pageIndex_;
  record::PageKind kind_;
  std::vector<QWidget*> results_;
  TFillEyes fillEyes_;
  QWidget* row_ = nullptr;
  QLineEdit* patient_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* pdf_ = nullptr;
  TRecordActions* sitting_ = nullptr;  // the other page of the sitting, once joined
};

// Prints the record on the printer the print dialog set up. A printer that prints into a
// file (Qt's PDF output) saves it as "Als PDF speichern" does (record::SaveRecordPdf, on the
// printer's page): written whole beside the file first, an existing file unchanged after a
// failure, a target that is no regular file refused. Returns the German message of a
// failure, none on success.
std::optional<QString> PrintFittingRecord(QPrinter& printer, const record::FittingRecord& record);
