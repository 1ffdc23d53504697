#pragma once
// The fluorescein picture of one eye's proposal in a window beside the page: the map, the
// profile and the numbers (render/fluo/FluoPicture.h), and the assumed edge lift and band,
// which recompute the picture at once. The window does not block the page: typing goes on
// there, and the open window follows the result (Refresh), saying "Kein Ergebnis …" while
// the eye shows none. Only an open window computes its picture. Escape closes it and hands
// the keyboard back to the page, where it was.

#include <QString>

#include <functional>
#include <optional>

#include "controls/SideWindow.h"
#include "engine/TearLayer.h"

class QLabel;
class QPushButton;
class TFluoCanvas;
class TMessages;
class TOrvekEdit;

class TFluoView : public TSideWindow {
  Q_OBJECT

 public:
  // The picture's inputs for the proposal the eye shows, with the window's edge lift
  // (Edge()), or none while it shows no proposal.
  using TSource = std::function<std::optional<fluo::TearLayerInput>()>;

  // name: the window's object name ("RAFitFluo"), which begins its own controls' names;
  // prefix: the eye's "RA" or "LA", which begins the assumption fields' names
  // ("RAEditFluoLift"); title: what it shows, for which eye; messages: where a value out of
  // its field's range is reported.
  TFluoView(QWidget* window, TMessages& messages, const QString& name, const QString& prefix, const QString& title,
            bool rightEye, TSource source);

  // The proposal may have changed: an open window shows the present picture.
  void Refresh() override;
  // The assumption set in the window.
  fluo::EdgeLift Edge() const { return fEdge; }
  // The assumption's defaults again (the next patient).
  void ResetEdge();
  // The picture shown, while the window shows one.
  const fluo::TearLayer* Shown() const { return fLayer ? &*fLayer : nullptr; }
  // The lines the window shows: the picture's texts, or "Kein Ergebnis …".
  QString Text() const;

 protected:
  void FocusOnOpening() override;

 private:
  // An assumption field typed or left: a value in its range counts at once.
  void TakeEdge(TOrvekEdit* field, bool leaving);
  void ShowEdge();

  TMessages& fMessages;
  TSource fSource;
  bool fRightEye;
  fluo::EdgeLift fEdge;     // the picture's: a value in range as typed
  fluo::EdgeLift fAssumed;  // as the fields were last left
  std::optional<fluo::TearLayer> fLayer;
  TFluoCanvas* fCanvas = nullptr;
  QLabel* fNone = nullptr;
  TOrvekEdit* fLift = nullptr;
  TOrvekEdit* fBand = nullptr;
  QPushButton* fClose = nullptr;
};

// The button beside an eye's Rechenweg that opens its picture: "&Fluo-Bild" (Alt+F) for the
// right eye, "Fl&uo-Bild" (Alt+U) for the left. Pressed by its Alt letter, it leaves the
// keyboard where it was, as the copy buttons do.
QPushButton* NewFluoButton(QWidget* parent, const QString& name, bool rightEye, TFluoView* view);
