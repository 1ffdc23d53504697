#pragma once
// The page "HH-Topometrie": central radii, axis, four sagittal radii and the measuring
// angle of both eyes; the central and peripheral toricity, the corneal astigmatism, the
// meridional and the mean eccentricity, the radius diagram, and the transfer of radii,
// axis and mean eccentricity to the first-fit page. Every value and text comes from the
// plain workflow in workflows/Topography.h; this class only reads and writes the widgets.

#include <QObject>
#include <QString>

#include <array>
#include <optional>

#include "controls/PageHost.h"
#include "engine/CorneaObject.h"
#include "pages/Keratometry.h"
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

  // The cornea model of an eye (CorneaRA, CorneaLA).
  const TCornea& Cornea(TEye eye) const { return eyes_[static_cast<size_t>(eye)].cornea; }

  // Leave handler of every input field of an eye.
  void EditExitTOPO(TEye eye);
  // "Neu rechnen" and the program start.
  void BtnResetTOPOClick();
  // "Werte übertragen": radii, axis and mean eccentricity into the first-fit page.
  void BtnTransferRClick() { Transfer(eyes_[0]); }
  void BtnTransferLClick() { Transfer(eyes_[1]); }

 signals:
  // An eye's keratometry for the first-fit page, as the page shows it ("Werte übertragen").
  void KeratometryForFirstFit(TEye eye, const TKeratometry& values);

 private:
  struct Eye {
    QString prefix;  // "RA" or "LA": begins its controls' names
    bool right = true;
    TCornea cornea;  // the eye's cornea model (CorneaRA, CorneaLA)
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
  workflows::topo::TopoEye ReadEye(const Eye& eye) const;
  void ShowCentral(Eye& eye, const workflows::topo::TopoEye& in,
                   const std::optional<workflows::topo::CentralTexts>& central);
  void ShowDirections(Eye& eye, const std::array<QString, 4>& texts);
  void Transfer(Eye& eye);

  TPageHost& host_;
  std::array<Eye, 2> eyes_;
};
