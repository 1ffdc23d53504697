#pragma once
// The engines behind the material dialogs: the video player and the PDF viewer.
//
// Qt Multimedia and Qt Pdf take a noticeable share of the program's start just to be
// loaded, so the engines live in a module of their own (quon_media_engines) that the
// dialogs load when they first need it (EngineModule.h). The dialogs see only these
// interfaces; the module implements them.

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// A video player drawing into a widget of its own.
class TVideoEngine {
 public:
  enum class TState { Stopped, Playing, Paused };

  virtual ~TVideoEngine() = default;

  // Whether this computer has a media backend that decodes Windows Media video.
  virtual bool Available() const = 0;
  // The picture: a child of the widget given at creation, deleted with the engine.
  virtual QWidget* Picture() const = 0;
  // Opens a file. False when it cannot be played; nothing stays open then.
  virtual bool Open(const QString& file) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  // Stops and goes back to the start.
  virtual void Stop() = 0;
  virtual TState State() const = 0;
  // Playback position and length of the video, in milliseconds; length 0 while unknown.
  virtual qint64 Position() const = 0;
  virtual qint64 Length() const = 0;
  virtual void SetPosition(qint64 position) = 0;
  // The video has been played to its end.
  virtual bool AtEnd() const = 0;
  // Called through the event loop when the open video turns out not to be playable.
  virtual void SetOnFailure(std::function<void()> onFailure) = 0;
};

// A PDF viewer showing whole pages one after the other, without tool bar or side pane.
class TPdfEngine {
 public:
  virtual ~TPdfEngine() = default;

  // The viewer: a child of the widget given at creation, deleted with the engine.
  virtual QWidget* Viewer() const = 0;
  // Shows the document in `file` from its first page. False when the file is not a
  // readable PDF document with at least one page; the viewer then stays as it was.
  virtual bool Load(const QString& file) = 0;
  // Pages of the document shown; 0 while none is.
  virtual int PageCount() const = 0;
};

// The module's entry points (extern "C"), each creating an engine whose widget is a child
// of `parent`; the caller owns the engine.
using TNewVideoEngine = TVideoEngine* (*)(QWidget* parent);
using TNewPdfEngine = TPdfEngine* (*)(QWidget* parent);
inline constexpr const char* kNewVideoEngine = "QuonNewVideoEngine";
inline constexpr const char* kNewPdfEngine = "QuonNewPdfEngine";
