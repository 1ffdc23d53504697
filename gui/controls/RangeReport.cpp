#include "controls/RangeReport.h"

#include <QWidget>

#include "controls/Messages.h"
#include "controls/OrvekEdit.h"
#include "controls/WidgetFactories.h"
#include "workflows/Common.h"

void ReportOutOfRange(TMessages& messages, TOrvekEdit* field) {
  if (!field) return;
  messages.Beep();
  messages.Error(Q(workflows::OutOfRangeMessage(field->DATField().toStdString(), field->MinValue(),
                                                field->MaxValue(), LocaleDecimalSeparator(),
                                                field->TakesDioptres())));
  field->clear();
  if (field->isVisible()) {
    // The closed box handed the activation back; make sure the field's window has it.
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
  }
}
