/*
 * Turns the tab pages to the refused field before the message is shown, and gives the field focus
 * and selection only after the message call has returned.
 */
#include "config/ui/RefusedField.h"

#include "platform/Messages.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

void ShowRefusedField(QWidget& dialog, const FormProblem& problem, QWidget* field)
{
    // A page's parent is the tab widget's inner stack, so the tab widget itself is looked for at
    // the grandparent.
    if (field) {
        // every tab page on the way to the field, outermost last
        for (QWidget* child = field; child && child != &dialog; child = child->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget() ? child->parentWidget()->parentWidget()
                                                                              : nullptr))
                if (const int page = tabs->indexOf(child); page >= 0)
                    tabs->setCurrentIndex(page);
    }
    ShowMessage(problem.Message, dialog.windowTitle(), MB_OK, MB_ICONWARNING);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}
