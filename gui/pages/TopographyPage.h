#pragma once
// The page "HH-Topometrie": central radii, axis, four sagittal radii and the measuring
// angle of both eyes; the central and peripheral toricity, the corneal astigmatism, the
// meridional and the mean eccentricity, the radius diagram, and the transfer of radii,
// axis and mean eccentricity to the first-fit page. Every value and text comes from the
// plain workflow in pages/Topography.h; this class only reads and writes the widgets.

#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "pages/PageHost.h"
#include "workflows/Topography.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TImageRadius;
class TOrvekEdit;

class TTopographyPage : public QObject {
  Q_OBJECT

 public:
  // Builds the page's controls on the host's topography page and registers its reset.
  TTopographyPage(TPageHost& host, QObject* parent);

  // Leave handler of every input field of both eyes.
  void EditExitTOPO(QObject* sender);
  // "Neu rechnen" and the program start.
  void BtnResetTOPOClick();
  // "Werte übertragen": radii, axis and mean eccentricity into the first-fit page.
  void BtnTransferRClick() { Transfer(eyes_[0]); }
  void BtnTransferLClick() { Transfer(eyes_[1]); }

 private:
  struct Eye {
    QString prefix;  // "RA" or "LA"
    bool right = true;
    TOrvekEdit* EditRfl = nullptr;
    TOrvekEdit* EditAflm = nullptr;
    TOrvekEdit* EditRst = nullptr;
    TOrvekEdit* EditAxis1 = nullptr;
    std::array<TOrvekEdit*, 4> EditRs{};
    TOrvekEdit* EditMw = nullptr;
    std::array<QLabel*, 4> Label{};  // Label1..4, direction of each sagittal radius
    TImageRadius* ImageRad = nullptr;
    TOrvekEdit* EditEm = nullptr;
    TOrvekEdit* EditToriCentr = nullptr;
    TOrvekEdit* EditToriPeri = nullptr;
    TOrvekEdit* EditHHAstigCentr = nullptr;
    std::array<TOrvekEdit*, 4> EditE{};
    std::array<QLabel*, 4> LabelExz{};
    QPushButton* BtnTransfer = nullptr;
  };

  void BuildEye(Eye& eye, QWidget* column);
  void SetTabOrder();
  // The eye whose input field was left; nullptr for a control of neither eye.
  Eye* EyeOf(QObject* sender);
  TCornea& CorneaOf(const Eye& eye);
  pages::topo::TopoEye ReadEye(const Eye& eye) const;
  void ShowCentral(Eye& eye, const pages::topo::TopoEye& in,
                   const std::optional<pages::topo::CentralTexts>& central);
  void ShowDirections(Eye& eye, const std::array<QString, 4>& texts);
  void Transfer(Eye& eye);

  TPageHost& host_;
  std::array<Eye, 2> eyes_;
};
