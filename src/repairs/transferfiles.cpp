#include "repairs/transferfiles.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

PeriodRows periodrowsof(const QString& number, int period)
{
    Database& db = dm().ibquorin;
    const Context& c = ctx();
    const QVariantList keys{c.c2comp, number, c.viewyear, period};
    PeriodRows r;
    r.trans = db.scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), keys).toInt();
    r.allows = db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"), keys).toInt();
    r.dedns = db.scalar(QStringLiteral("select count(*) from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"), keys).toInt();
    return r;
}

RepairOutcome removeperiodrows(const QString& number, const QString& name, int period, PeriodRows* removed)
{
    const Context& c = ctx();
    const PeriodRows rows = periodrowsof(number, period);
    PeriodRows done;
    if (rows.trans + rows.allows + rows.dedns == 0) {
        dialogs().message(QStringLiteral("Employee ") + number.trimmed() + QStringLiteral(" has no records in Period ") + QString::number(period) +
                          QStringLiteral(" of ") + QString::number(c.viewyear));
        if (removed) *removed = done;
        return RepairOutcome::NothingToDo;
    }
    const QString question = QStringLiteral("Are you sure you want to remove the records of Employee ") + number.trimmed() +
                             (name.trimmed().isEmpty() ? QString() : QStringLiteral(" ") + name.trimmed()) + QStringLiteral(" for Period ") +
                             QString::number(period) + QStringLiteral(" of ") + QString::number(c.viewyear) + QStringLiteral(": ") +
                             QString::number(rows.trans) + QStringLiteral(" transaction, ") + QString::number(rows.allows) +
                             QStringLiteral(" allowance and ") + QString::number(rows.dedns) + QStringLiteral(" deduction rows?");
    const RepairOutcome outcome = runRepair(question, QStringLiteral("Records Removed"), [&](RepairRun&) {
        Database& db = dm().ibquorin;
        const QVariantList keys{c.c2comp, number, c.viewyear, period};
        done = {};
        done.trans = db.exec(QStringLiteral("delete from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"), keys).numRowsAffected();
        done.allows = db.exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = ?"), keys).numRowsAffected();
        done.dedns = db.exec(QStringLiteral("delete from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = ?"), keys).numRowsAffected();
    });
    if (removed) *removed = done;
    return outcome;
}

} // namespace qv
