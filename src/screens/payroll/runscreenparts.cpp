/*
 * Supplies the pay run screens with shared building blocks: widget makers, the handler set of a
 * switch box, and two steps that work on the period's data. The makers only create and return
 * widgets; placing and connecting them is left to the screen. showRunDates and
 * clearCostCentrePayslips take their settings from the shared context, so it must hold the right
 * company and period beforehand.
 */
#include "screens/payroll/runscreenparts.h"

#include "codes/gradecategories.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/rundates.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace qv {

// Being editable, the box can hold text outside the two choices, so readers should compare its
// text and not rely on an index.
QComboBox* runYesNoBox(QWidget* parent, const char* name)
{
    return makeCombo(parent, name, {QStringLiteral("Yes"), QStringLiteral("No")}, {.editable = true});
}

ComboHandlers runSwitchHandlers(std::function<bool()> active, std::function<void()> change, std::function<void()> dblclick,
                                ComboHandlers::Handler exit)
{
    ComboHandlers h;
    h.enter = n09entercmb;
    h.exit = std::move(exit);
    // The field argument is dropped because the screen's own step already knows its box.
    h.change = [change = std::move(change)](TextField&) { change(); };
    h.dblclick = [dblclick = std::move(dblclick)](TextField&) { dblclick(); };
    h.active = std::move(active);
    return h;
}

QPlainTextEdit* makeRunNote(QWidget* form, int number, const QString& text)
{
    QPlainTextEdit* m = makeMemo(form, QStringLiteral("Memo%1").arg(number), text);
    m->setMaximumHeight(48);
    return m;
}

// The texts serve as values too: the chosen one goes to the run as its payslip name, so rewording
// an entry changes what the run receives.
QStringList payslipChoices()
{
    return {QStringLiteral("Bordered"), QStringLiteral("Blank"),  QStringLiteral("Cost Centre"),      QStringLiteral("Dot Matrix"),
            QStringLiteral("Logo"),     QStringLiteral("Mini"),   QStringLiteral("Payroll Analysis"), QStringLiteral("Small")};
}

RunButtons makeRunButtons(QWidget* form, const QString& genCaption)
{
    // Plain buttons: Enter on one presses it, as on the other run screens.
    RunButtons b;
    const ButtonForm plain{.enterMayPress = true};
    b.gen = makeButton(form, "btngen", genCaption, plain);
    b.oneGen = makeButton(form, "btn1gen", QStringLiteral("&Monetary PAYE Calc"), plain);
    b.exit = makeButton(form, "btnexit", QStringLiteral("E&xit Program (Esc)"), plain);
    b.imgexit = makeImage(form, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    return b;
}

// The row has no parent yet; the caller must add it to a layout, which then owns it.
QHBoxLayout* runButtonRow(const RunButtons& b)
{
    auto* row = new QHBoxLayout;
    row->addWidget(b.gen);
    row->addWidget(b.oneGen);
    row->addStretch();
    row->addWidget(b.imgexit);
    row->addWidget(b.exit);
    return row;
}

void paintRunFields(QWidget* form)
{
    const Context& c = ctx();
    // The search goes through all levels, so the inner line edits of editable boxes and date
    // pickers are coloured too. Widgets made after this call are missed.
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c.backcolour);
        e->setPalette(p);
    }
}

void showRunDates(const RunDateFields& f)
{
    const Context& c = ctx();
    f.starttime->setText(progress().currentTimeText());
    f.currenttime->setText(progress().currentTimeText());
    f.longdate->setText(longDateText(shortTextToDate(c.c2paydate)));
    const QDate end = shortTextToDate(c.p7lastendday);
    if (end.isValid()) {
        // Without the block, the picker's change handler would write the date back to the context
        // and pull the focus to the run button.
        const QSignalBlocker block(f.endpicker);
        f.endpicker->setDate(end);
    }
    f.lastupdate->setText(longDateText(end));
    f.endday->setText(longDateText(end));
    // Called before the pays left are worked out; keep this order.
    d11normal();
    const PayDaysLeft left = paydaysleft();
    f.pdaysleft->setText(QString::number(left.periodsleft));
    f.toolow->setVisible(!left.warning.isEmpty());
}

// Does nothing unless the payslip kind is "C".
void clearCostCentrePayslips()
{
    const Context& c = ctx();
    if (c.p7flag68 != QLatin1String("C"))
        return;
    try {
        // The delete, limited to the current company, and the print marks are committed together.
        // The table is closed beforehand and opened only after the commit, so it shows the emptied
        // state.
        RunTransaction run;
        dm().qvcmastertbl.close();
        dm().ibquorin.exec(QStringLiteral("delete from qvcmaster where e3comp = ?"), {c.c2comp});
        f204clearcprint();
        run.commit();
        dm().qvcmastertbl.open();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

} // namespace qv
