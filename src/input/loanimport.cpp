#include "input/loanimport.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeecreate.h"
#include "input/loancapture.h"
#include "payroll/loans.h"
#include "payroll/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>
#include <map>
#include <set>
#include <vector>

namespace qv {

namespace {

Database& db() { return dm().ibquorin; }

struct Line {
    int lineNo = 0;
    QString ppt, number, surname, loanno, date, type, refer, tdesc, comment;
    double amt = 0;
    int period = 0, taxyear = 0;
};

bool plainNumber(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(t).hasMatch();
}

QString field(const QStringList& f, int i) { return i < f.size() ? f.at(i) : QString(); }

QString lineText(int n, const QString& what) { return QStringLiteral("Line %1: %2").arg(n).arg(what); }

// The employee number as kept, when on file: right-justified in 5, else with leading zeros.
QString employeeOnFile(const QString& typed)
{
    const QString comp = ctx().c2comp;
    for (const QString& n : {a22rightjustify(typed, 5), typed.rightJustified(5, QLatin1Char('0'))})
        if (db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number = ?"), {comp, n}).toInt()) return n;
    return QString();
}

} // namespace

QStringList loanImportFields(const QString& line, QChar sep)
{
    QStringList parts = line.split(sep);
    parts.removeLast();   // the text after the last separator is not read
    for (QString& p : parts) {
        p.remove(QLatin1Char('"'));
        p = p.trimmed();
    }
    return parts;
}

QString loanImportQuestion(const LoanImportOptions& o)
{
    if (!o.justDelete) return QStringLiteral("You are about to Import Loan Transactions from ") + o.path;
    return QStringLiteral("You are about to Delete Loan ")
           + (o.mode == LoanImportMode::Journals ? QStringLiteral(" Journals ") : QStringLiteral(" Transactions"));
}

bool importloantransactions(const LoanImportOptions& o, LoanImportResult* result, Progress* progress)
{
    LoanImportResult local;
    LoanImportResult& r = result ? *result : local;
    r = {};
    Context& c = ctx();
    const QString comp = c.c2comp;
    const bool current = o.mode == LoanImportMode::Current;
    const int from = current ? o.toperiod : o.fromperiod;
    const int to = o.toperiod;
    const QDate payday = QDate::fromString(o.paydate, QStringLiteral("dd/MM/yyyy"));

    // ---- the whole file read and checked first ----
    std::vector<Line> lines;
    std::map<QString, QString> unknown;   // number -> "surname|ppt"
    if (!o.justDelete) {
        QFile f(o.path);
        if (o.path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            dialogs().error(QStringLiteral("File ") + o.path + QStringLiteral(" does not exist."));
            return false;
        }
        const QChar sep = c.p7flag109 == QLatin1String("B") ? QLatin1Char(' ') : QLatin1Char(',');
        QTextStream in(&f);
        int n = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++n;
            if (n <= 2) continue;
            const QStringList fl = loanImportFields(text, sep);
            Line l;
            l.lineNo = n;
            l.ppt = field(fl, 0);
            const QString desc = field(fl, 1);
            const QString number = field(fl, 2);
            l.surname = field(fl, 3);
            if (l.ppt.isEmpty() || desc.isEmpty() || number.isEmpty() || l.surname.isEmpty()) {
                if (!text.trimmed().isEmpty())
                    r.skipped << lineText(n, QStringLiteral("no pay point, description, employee number or surname"));
                continue;
            }
            l.loanno = loanKey(field(fl, 4));
            const QString amount = field(fl, 6);
            if (!plainNumber(amount)) {
                r.refused << lineText(n, QStringLiteral("the amount \"%1\" is not a number").arg(amount));
                continue;
            }
            l.amt = amount.toDouble();
            if (current) {
                l.type = QStringLiteral("R");
                l.date = payday.toString(QStringLiteral("yyyy/MM/dd"));
                l.tdesc = QStringLiteral("Repayment");
                l.comment = QStringLiteral("Pay Update");
                l.period = to;
                l.taxyear = o.taxyear;
            } else {
                l.date = field(fl, 5);
                if (!QDate::fromString(l.date, QStringLiteral("yyyy/MM/dd")).isValid()) {
                    r.refused << lineText(n, QStringLiteral("the date \"%1\" is not a date (yyyy/mm/dd)").arg(l.date));
                    continue;
                }
                l.type = field(fl, 7);
                if (l.type != QLatin1String("J") && l.type != QLatin1String("E") && l.type != QLatin1String("R")
                    && l.type != QLatin1String("I")) {
                    r.refused << lineText(n, QStringLiteral("the type \"%1\" is not J, E, R or I").arg(l.type));
                    continue;
                }
                l.refer = field(fl, 8).left(7);
                l.period = field(fl, 9).toInt();
                l.taxyear = field(fl, 10).toInt();
                if (l.taxyear == 0) l.taxyear = o.taxyear;
                l.tdesc = field(fl, 11).left(10);
                l.comment = field(fl, 12).left(40);
            }
            l.number = employeeOnFile(number);
            if (l.number.isEmpty()) {
                const QString key = a22rightjustify(number, 5);
                unknown.emplace(key, l.surname + QLatin1Char('|') + l.ppt);
                l.number = key;
                lines.push_back(l);
                continue;
            }
            if (!db().scalar(QStringLiteral("select count(*) from qvloan where l6comp = ? and l6number = ? and l6loanno = ?"),
                             {comp, l.number, l.loanno})
                     .toInt()) {
                r.refused << lineText(n, QStringLiteral("employee %1 has no loan %2").arg(l.number.trimmed(), l.loanno.trimmed()));
                continue;
            }
            // A key kept by the delete step cannot take the line: refused.
            QSqlQuery q = db().exec(QStringLiteral("select l5taxyear, l5period, l5amt from qvlntran where l5comp = ? and l5number = ? and "
                                                   "l5loanno = ? and l5date = ? and l5type = ?"),
                                    {comp, l.number, l.loanno, l.date, l.type});
            if (q.next()) {
                const int year = q.value(0).toInt(), period = q.value(1).toInt();
                if ((year != o.taxyear && year != 0) || period < from || period > to)
                    r.refused << lineText(n, QStringLiteral("loan %1 of employee %2 already has this %3 transaction of %4 in tax year %5 "
                                                            "period %6, outside the periods being replaced")
                                                 .arg(l.loanno.trimmed(), l.number.trimmed(), l.type, l.date)
                                                 .arg(year)
                                                 .arg(period));
            }
            lines.push_back(l);
        }
        if (!r.refused.isEmpty()) {
            dialogs().message(QStringLiteral("The file cannot be imported; nothing has been changed:\n") + r.refused.join(QLatin1Char('\n')));
            return false;
        }
    }

    // ---- employees not on file: asked about before anything is written ----
    std::set<QString> create, declined;
    for (const auto& [number, who] : unknown) {
        const QString surname = who.section(QLatin1Char('|'), 0, 0), ppt = who.section(QLatin1Char('|'), 1);
        if (dialogs().confirm(QStringLiteral("Employee ") + number + QStringLiteral(" named ") + surname + QStringLiteral(" ppt ") + ppt
                              + QStringLiteral(" not on file - Would you like to Create a Basic Employee Record? ")))
            create.insert(number);
        else
            declined.insert(number);
    }

    // ---- one transaction: new employees, delete, write, balances ----
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return false;
        for (const auto& [number, who] : unknown) {
            if (!create.count(number)) continue;
            c.m1number = number;
            c.m1name = who.section(QLatin1Char('|'), 0, 0);
            c.m1first.clear();
            c.m1idno.clear();
            c.m1ppt = a22rightjustify(who.section(QLatin1Char('|'), 1), 3);
            b36newman();
        }
        QString del = QStringLiteral("delete from qvlntran where l5comp = ? and (l5taxyear = ? or l5taxyear = 0) and l5amt <> 0 and "
                                     "l5period >= ? and l5period <= ?");
        if (o.mode == LoanImportMode::Journals) del += QStringLiteral(" and l5type <> 'R'");
        if (current) del += QStringLiteral(" and l5type = 'R'");
        QSqlQuery d = db().exec(del, {comp, o.taxyear, from, to});
        r.deleted = d.numRowsAffected();
        if (progress) progress->start(qint64(lines.size()), QStringLiteral("Writing away loan transactions from Import File"));
        for (const Line& l : lines) {
            if (progress) progress->breathe();
            if (unknown.count(l.number)) {
                r.skipped << lineText(l.lineNo, declined.count(l.number)
                                                    ? QStringLiteral("employee %1 is not on file").arg(l.number.trimmed())
                                                    : QStringLiteral("employee %1 was created and has no loan %2 yet")
                                                          .arg(l.number.trimmed(), l.loanno.trimmed()));
                continue;
            }
            const QVariantList key{comp, l.number, l.loanno, l.date, l.type};
            if (!db().scalar(QStringLiteral("select count(*) from qvlntran where l5comp = ? and l5number = ? and l5loanno = ? and "
                                            "l5date = ? and l5type = ?"),
                             key)
                     .toInt())
                db().exec(QStringLiteral("insert into qvlntran (l5comp, l5number, l5loanno, l5date, l5type) values (?, ?, ?, ?, ?)"), key);
            const QDate d = QDate::fromString(l.date, QStringLiteral("yyyy/MM/dd"));
            db().exec(QStringLiteral("update qvlntran set l5trandate = ?, l5amt = ?, l5comment = ?, l5period = ?, l5taxyear = ?, "
                                     "l5actyear = ?, l5tdesc = ?, l5refer = ?, l5sem = '1' where l5comp = ? and l5number = ? and "
                                     "l5loanno = ? and l5date = ? and l5type = ?"),
                      QVariantList{d.toString(QStringLiteral("dd/MM/yyyy")), l.amt, l.comment, l.period, l.taxyear, l.taxyear, l.tdesc,
                                   l.refer}
                          + key);
            ++r.written;
        }
        // Every loan's balance worked out again.
        QSqlQuery q = db().exec(QStringLiteral("select distinct l6number from qvloan where l6comp = ? order by l6number"), {comp});
        QStringList numbers;
        while (q.next()) numbers << q.value(0).toString();
        for (const QString& number : numbers) {
            if (!loadLoanEmployee(number)) continue;
            b202allloans();
        }
        db().exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {comp});
        run.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The Loan Transactions were not imported; nothing has been changed. ") + failureCause(err));
        return false;
    }
    if (progress) progress->finish();
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    if (!r.skipped.isEmpty()) dialogs().message(QStringLiteral("Lines not imported:\n") + r.skipped.join(QLatin1Char('\n')));
    return true;
}

} // namespace qv
