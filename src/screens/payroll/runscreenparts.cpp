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

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace qv {

QComboBox* runYesNoBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    return box;
}

ComboHandlers runSwitchHandlers(std::function<bool()> active, std::function<void()> change, std::function<void()> dblclick,
                                ComboHandlers::Handler exit)
{
    ComboHandlers h;
    h.enter = n09entercmb;
    h.exit = std::move(exit);
    h.change = [change = std::move(change)](TextField&) { change(); };
    h.dblclick = [dblclick = std::move(dblclick)](TextField&) { dblclick(); };
    h.active = std::move(active);
    return h;
}

void nameRunNotes(std::initializer_list<QPlainTextEdit*> notes)
{
    int memo = 1;
    for (QPlainTextEdit* m : notes) {
        m->setObjectName(QStringLiteral("Memo%1").arg(memo++));
        m->setReadOnly(true);
        m->setMaximumHeight(48);
    }
}

RunButtons makeRunButtons(QWidget* form, const QString& genCaption)
{
    // Plain buttons: Enter on one presses it, as on the other run screens.
    RunButtons b;
    b.gen = new QPushButton(genCaption, form);
    b.gen->setObjectName(QStringLiteral("btngen"));
    b.oneGen = new QPushButton(QStringLiteral("&Monetary PAYE Calc"), form);
    b.oneGen->setObjectName(QStringLiteral("btn1gen"));
    b.exit = new QPushButton(QStringLiteral("E&xit Program (Esc)"), form);
    b.exit->setObjectName(QStringLiteral("btnexit"));
    b.imgexit = new QToolButton(form);
    b.imgexit->setObjectName(QStringLiteral("imgexit"));
    b.imgexit->setToolTip(QStringLiteral("Exit Screen (Esc)"));
    return b;
}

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
        const QSignalBlocker block(f.endpicker);
        f.endpicker->setDate(end);
    }
    f.lastupdate->setText(longDateText(end));
    f.endday->setText(longDateText(end));
    d11normal();
    const PayDaysLeft left = paydaysleft();
    f.pdaysleft->setText(QString::number(left.periodsleft));
    f.toolow->setVisible(!left.warning.isEmpty());
}

void clearCostCentrePayslips()
{
    const Context& c = ctx();
    if (c.p7flag68 != QLatin1String("C"))
        return;
    try {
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
