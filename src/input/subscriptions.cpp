// The save and delete of a subscription, each one run.
#include "input/subscriptions.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/importfile.h"
#include "input/inputhelpers.h"
#include "platform/dialogs.h"

#include <QDate>

#include <algorithm>
#include <functional>

namespace qv {

namespace {

using inputhelpers::db;

// The placeholders fix the order of each key list used with it: company, employee, year, period.
// The leading blank lets it be appended directly to a statement.
const QString kSubsKey = QStringLiteral(" where S1COMP = ? and S1NUMBER = ? and S1YEAR = ? and S1PERIOD = ?");

bool runSubsWithPayFlag(const QString& number, const std::function<void()>& write)
{
    Context& c = ctx();
    Table& t = dm().qvsubstbl;
    // Pending edits are posted before the run opens, and the table is reread after it whether it
    // succeeded or failed.
    if (t.isActive()) t.postPending();
    try {
        RunTransaction run;
        write();
        // Written in the same transaction as the row, so a changed subscription is not committed
        // with the flag left as it was.
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        if (t.isActive()) t.refresh();
        dialogs().error(QStringLiteral("Subscription Posting Error Employee Number ") + number + QLatin1Char('\n') + e.message());
        return false;
    }
    if (t.isActive()) t.refresh();
    // Reached only after the commit, so a failed run leaves the context's flag and its copy
    // unchanged.
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    return true;
}

bool refusedHere()
{
    // Enquiry access is tested first, so such an operator gets that message and the lock is not
    // asked about.
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kSubsEnquiryOnly);
        return true;
    }
    return majorRunLocked();
}

} // namespace

int subsYear()
{
    // Dashes become slashes, so both spellings of the date parse. The replacement works on a copy,
    // leaving the context's text alone; a date that does not parse falls back to the accounting
    // year in actyear.
    const QDate pay = QDate::fromString(QString(ctx().c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')), QStringLiteral("dd/MM/yyyy"));
    return pay.isValid() ? pay.year() : ctx().actyear;
}

std::optional<double> subsAmount(const QString& typed)
{
    // "1,250.50" is read as 1250.50, and a text of commas and blanks alone counts as empty.
    const QString t = QString(typed).remove(QLatin1Char(',')).trimmed();
    if (t.isEmpty()) return 0.0;
    const auto v = import::plainNumber(t);
    if (!v) {
        dialogs().message(typed + kInvalidAmount);
        return std::nullopt;
    }
    return double(b10cents(*v));
}

QString subsAmountText(double value) { return formatFloat((long double)value, QStringLiteral("##,###,###,##0.##")); }

QString saveSubscription(const Subscription& s)
{
    Context& c = ctx();
    if (s.number.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please Enter an Employee Number"));
        return QStringLiteral("edtempno");
    }
    // Blank text is stopped here because subsAmount would accept it as 0; a typed "0" passes and
    // is saved.
    if (s.amountText.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please Enter Amount"));
        return QStringLiteral("edtamt");
    }
    const auto amount = subsAmount(s.amountText);
    if (!amount) return QStringLiteral("edtamt");
    if (refusedHere()) return QStringLiteral("-");
    const int year = subsYear();
    const QVariantList key{c.c2comp, s.number, year, s.period};
    // The semester is forced into 1 to 2, so 0 is stored as 1 and 3 as 2. The order matches the
    // columns of both statements below, which take the key last.
    const QVariantList fields{std::clamp(c.semester, 1, 2), year, *amount, s.refer.left(7), s.date,
                              s.usd ? QStringLiteral("Y") : QStringLiteral("N")};
    const bool ok = runSubsWithPayFlag(s.number, [&] {
        if (db().scalar(QStringLiteral("select count(*) from QVSUBS") + kSubsKey, key).toInt() > 0)
            db().exec(QStringLiteral("update QVSUBS set S1SEM = ?, S1ACTYEAR = ?, S1AMT = ?, S2REFER = ?, S2DATE = ?, S2NSTFLAG = ?") + kSubsKey,
                      fields + key);
        else
            db().exec(QStringLiteral("insert into QVSUBS (S1SEM, S1ACTYEAR, S1AMT, S2REFER, S2DATE, S2NSTFLAG, S1COMP, S1NUMBER, S1YEAR, "
                                     "S1PERIOD) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      fields + key);
    });
    return ok ? QString() : QStringLiteral("-");
}

bool deleteSubscription(const QString& number, int period)
{
    const QVariantList key{ctx().c2comp, number, subsYear(), period};
    // A missing row returns false without a message and before the access check; no run is started
    // and the pay flag stays as it is.
    if (db().scalar(QStringLiteral("select count(*) from QVSUBS") + kSubsKey, key).toInt() == 0) return false;
    if (refusedHere()) return false;
    return runSubsWithPayFlag(number, [&] { db().exec(QStringLiteral("delete from QVSUBS") + kSubsKey, key); });
}

} // namespace qv
