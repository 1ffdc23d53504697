#pragma once
// The program's messages: modal boxes of the kinds error, information and confirmation,
// and the system beep. Everything that talks to the user goes through TMessages, so
// tests can put a scripted implementation in its place and never block on a dialog.

#include <QPointer>
#include <QString>

class QWidget;

class TMessages {
 public:
  // The button of a confirmation that Enter presses.
  enum class TAnswer { Yes, No };

  virtual ~TMessages() = default;
  // The window the boxes belong to: they are modal to it, stand over it, and hand the
  // keyboard back to it when they close. Until one is set a box stands alone.
  virtual void SetWindow(QWidget* window) = 0;
  // Error box with an OK button.
  virtual void Error(const QString& text) = 0;
  // Information box with an OK button.
  virtual void Information(const QString& text) = 0;
  // Confirmation box with Yes and No; true for Yes. defaultAnswer is the button that
  // Enter presses: the answer that changes nothing where a question offers a change.
  virtual bool Confirm(const QString& text, TAnswer defaultAnswer) = 0;
  // The system's default beep.
  virtual void Beep() = 0;
};

// Modal QMessageBox dialogs, titled with the standard title of their kind and centred on
// the screen of the window they belong to: the dialog in front when one is open (a media
// dialog), else the window set.
class TMessageBoxMessages : public TMessages {
 public:
  explicit TMessageBoxMessages(QWidget* window = nullptr);
  void SetWindow(QWidget* window) override;
  void Error(const QString& text) override;
  void Information(const QString& text) override;
  bool Confirm(const QString& text, TAnswer defaultAnswer) override;
  void Beep() override;

 private:
  QPointer<QWidget> fWindow;
};
