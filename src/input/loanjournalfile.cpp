/*
 * Turns loan records into journal text in three stages: buildjournal reworks the loan balances of
 * the selected employees and gathers one row for each who has a counted loan, journalLines formats
 * the rows and adds the totals, and writeLoanJournal runs both and saves the result. The balance
 * routine b200loanbal takes its loan and switches from the shared payemp() and payrun() state, so
 * loadLoanEmployee and the assignments before the call must come first. A database failure empties
 * the rows.
 */
#include "input/loanjournalfile.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportoutput.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

namespace qv {

namespace {

QString amount(double v) { return formatFloat(v, QStringLiteral("##0.00")); }

// Quotes a value only when it holds a comma or a double quote, doubling the inner quotes: Moyo,
// "T" becomes "Moyo, ""T""".
QString csvValue(const QString& v)
{
    if (!v.contains(QLatin1Char(',')) && !v.contains(QLatin1Char('"'))) return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString csvLine(const QStringList& values)
{
    QStringList out;
    for (const QString& v : values) out << csvValue(v);
    return out.join(QLatin1Char(','));
}

} // namespace

bool buildjournal(const LoanJournalOptions& o, std::vector<LoanJournalRow>& rows, Progress* progress)
{
    rows.clear();
    Context& c = ctx();
    Database& db = dm().ibquorin;
    try {
        RunTransaction run;
        if (!run.takeMajorRunLock()) return false;
        // The left join keeps an employee whose pay point has no qvppt row, with a blank
        // description. An m1endyr of 0 or null, or one in or after the tax year, lets the employee
        // in.
        QString sql = QStringLiteral("select m.m1number, m.m1ppt, m.m1name, m.m1first, p.p1desc from qvmaster m left join qvppt p on "
                                     "p.p1comp = m.m1comp and p.p1ppt = m.m1ppt where m.m1comp = ? and m.m1number <> '99999' and "
                                     "(m.m1endyr = 0 or m.m1endyr is null or m.m1endyr >= ?)");
        // Placeholders are filled by position, so each optional condition below must append its
        // value in the same step as its text.
        QVariantList binds{c.c2comp, o.taxyear};
        if (!o.fromppt.isEmpty()) {
            sql += QStringLiteral(" and m.m1ppt >= ?");
            binds << o.fromppt;
        }
        if (!o.toppt.isEmpty()) {
            sql += QStringLiteral(" and m.m1ppt <= ?");
            binds << o.toppt;
        }
        if (!o.fromemp.isEmpty()) {
            sql += QStringLiteral(" and m.m1number >= ?");
            binds << o.fromemp;
        }
        if (!o.toemp.isEmpty()) {
            sql += QStringLiteral(" and m.m1number <= ?");
            binds << o.toemp;
        }
        sql += QStringLiteral(" order by m.m1ppt, m.m1number");
        struct Emp {
            QString number, ppt, name, pptdesc;
        };
        // Read to the end before the loop, which gives progress its total and keeps this query
        // apart from the loan writes. The number stays untrimmed because it is the key for later
        // reads; journalLines trims it for display.
        std::vector<Emp> emps;
        QSqlQuery q = db.exec(sql, binds);
        while (q.next())
            emps.push_back({q.value(0).toString(), q.value(1).toString().trimmed(),
                            (q.value(3).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed(),
                            q.value(4).toString().trimmed()});
        if (progress) progress->start(qint64(emps.size()), QStringLiteral("Loan Transaction Journal"));
        for (const Emp& emp : emps) {
            if (progress) progress->breathe();
            if (!loadLoanEmployee(emp.number)) continue;
            LoanJournalRow row;
            row.ppt = emp.ppt;
            row.pptdesc = emp.pptdesc;
            row.number = emp.number;
            row.name = emp.name;
            bool counted = false;
            for (const LoanDetails& loan : employeeLoans(emp.number)) {
                // The routine's inputs are set again for each loan, as they live in state shared
                // with other payroll code.
                PayEmployee& e = payemp();
                e.loanno = loan.loanno;
                payrun().loanproject = QStringLiteral("Y");
                payrun().lveinclude = QStringLiteral("N");
                payrun().loannetneg = QStringLiteral("Y");
                b200loanbal();
                // This test stands after b200loanbal on purpose: loans of another code, or with no
                // original amount, still get their balance worked out and are merely left out of
                // the row.
                if (loan.amt == 0 || (o.code != 0 && loan.code != o.code)) continue;
                counted = true;
                // The loan in hand was read before the routine ran, so the new balance has to be
                // read back.
                LoanDetails now;
                readLoan(emp.number, loan.loanno, now);
                row.initial += loan.amt;
                row.balance += now.bal;
                for (const LoanTransaction& t : loanTransactions(emp.number, loan.loanno)) {
                    // A date that does not parse is still placed by its characters: "31/02/2024"
                    // gives year 2024 and month 2, so it counts under February. Text with no
                    // readable year gives 0 and falls into the initial amount.
                    const QDate d = QDate::fromString(t.trandate, QStringLiteral("dd/MM/yyyy"));
                    const int year = d.isValid() ? d.year() : t.trandate.mid(6, 4).toInt();
                    const int month = d.isValid() ? d.month() : t.trandate.mid(3, 2).toInt();
                    // Transactions dated after the tax year enter neither the initial amount nor a
                    // month, though the balance comes from the routine and not from these sums.
                    if (year < o.taxyear) {
                        row.initial += t.amt;
                    } else if (year == o.taxyear && month >= 1 && month <= 12) {
                        row.months[month - 1] += t.amt;
                        row.total += t.amt;
                    }
                }
            }
            if (counted) rows.push_back(row);
        }
        // Commits the reworked balances; the rows are complete by now and no file has been
        // touched.
        run.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The Loan Journal was not written: ") + failureCause(err));
        rows.clear();
        return false;
    }
    if (progress) progress->finish();
    return true;
}

// Heading, employee and totals lines after the first all have 19 cells, so a column added to one
// must be added to the others.
QStringList journalLines(const LoanJournalOptions& o, const std::vector<LoanJournalRow>& rows)
{
    const Context& c = ctx();
    QStringList lines;
    lines << csvLine({QStringLiteral("Toskane"), QStringLiteral("Version ") + c.releaseno, c.c2name, QStringLiteral("Pay Date"), c.c2paydate,
                      QStringLiteral("Run on"), o.runOn.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                      QStringLiteral("Loan Transaction Journal")});
    lines << csvLine({QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"),
                      QStringLiteral("Initial Loan"), QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("March"),
                      QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("Aug"),
                      QStringLiteral("Sept"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
                      QStringLiteral("Tot Dedns"), QStringLiteral("Balance")});
    LoanJournalRow sum;
    for (const LoanJournalRow& r : rows) {
        QStringList v{r.ppt, r.pptdesc, r.number.trimmed(), r.name, amount(r.initial)};
        for (double m : r.months) v << amount(m);
        // This mask has thousands separators, unlike amount(), so a total such as 1,234.5 contains
        // a comma and csvValue puts it in quotes.
        v << formatFloat(r.total, QStringLiteral("##,###,###,##0.##")) << amount(r.balance);
        lines << csvLine(v);
        sum.initial += r.initial;
        for (int i = 0; i < 12; ++i) sum.months[i] += r.months[i];
        sum.balance += r.balance;
    }
    QStringList last{QStringLiteral("Company Totals"), formatFloat(double(rows.size()), QStringLiteral("##,##0")),
                     QStringLiteral("Employees Printed"), QString(), amount(sum.initial)};
    for (double m : sum.months) last << amount(m);
    // The empty cell holds the place of "Tot Dedns", which is not summed for the company; without
    // it the balance would move one column left.
    last << QString() << amount(sum.balance);
    lines << csvLine(last);
    return lines;
}

bool writeLoanJournal(const LoanJournalOptions& o, const QString& path, Progress* progress)
{
    std::vector<LoanJournalRow> rows;
    if (!buildjournal(o, rows, progress)) return false;
    const QStringList lines = journalLines(o, rows);
    // QSaveFile writes beside the target under a temporary name and renames it into place.
    QSaveFile out(path);
    // Without a temporary file the open fails, instead of falling back to writing straight over
    // the existing journal.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        dialogs().message(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + out.errorString());
        return false;
    }
    // In the code page of the other spreadsheet outputs (an employee's "Chipo Ndlovú" stays one
    // character a spreadsheet reads back).
    for (const QString& l : lines) out.write(rep::toCp1252(l) + "\r\n");
    // The results of the single writes are not looked at because QSaveFile remembers a write error
    // and commit() then returns false, leaving the old file in place.
    if (!out.commit()) {
        dialogs().message(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + out.errorString());
        return false;
    }
    return true;
}

} // namespace qv
