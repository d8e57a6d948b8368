#include "screens/payroll/runscreenparts.h"

#include "codes/gradecategories.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/rundates.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace qv {

QComboBox* runYesNoBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    return box;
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
