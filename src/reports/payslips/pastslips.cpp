// Payslips of a closed period rebuilt in memory from the history.
#include "reports/payslips/pastslips.h"

#include "codes/systemcodes.h"
#include "common/ytdvalues.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "employees/currentemployee.h"
#include "payroll/calc/leavedue.h"
#include "payroll/rules/payrun.h"
#include "db/qvdtmscr.h"
#include "payroll/records/payslipallow.h"
#include "payroll/records/paysliplines.h"
#include "platform/progress.h"
#include "reports/engine/reportshared.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Runs a query of two columns, code and text, for one company and keys the text by the code. It
// serves the names and also the currency flags. An empty result gives an empty table, and a code
// met twice keeps the text of its later row.
QHash<int, QString> codeNames(const QString& sql, const QString& comp)
{
    QHash<int, QString> out;
    QSqlQuery q = dm().ibquorin.exec(sql, {comp});
    while (q.next()) out.insert(q.value(0).toInt(), withoutTrailingSpace(q.value(1).toString()));
    return out;
}

// Looks for the code itself first and only then for the code 220 lower: 225 without a row of its
// own takes the name of 5. A code of 220 or less without a row gives an empty name, which the
// callers test for their fallbacks.
QString nameOf(const QHash<int, QString>& names, int code)
{
    // The test is on the row, not on its text: a code that has a row with a blank description
    // stays blank and does not borrow the name of the lower code.
    if (names.contains(code)) return names.value(code);
    return code > 220 ? names.value(code - 220) : QString();   // the US$ half of a code
}

using reportshared::is;

} // namespace

// Fills the slots from first upward in the order of the entries, so the caller's sort decides
// which lines keep a slot of their own. In slots 1 to 10, twelve entries put nine in slots 1 to 9
// and add the last three on slot 10. Slots beyond the entries are left as they were, and last may
// not pass 20, the end of the array.
void placePastColumn(const std::vector<PastEntry>& entries, std::array<PastSlipLine, 21>& lines, int first, int last,
                     const QString& sundryCaption)
{
    const int room = last - first + 1;
    // A column that is exactly full still fits: ten entries in slots 1 to 10 each keep a line and
    // no sundry line appears.
    const bool fits = int(entries.size()) <= room;
    double sundry = 0;
    int k = first;
    for (const PastEntry& e : entries) {
        // When the entries do not fit, the last slot is held back here for the sum; without that
        // the sundry line would overwrite an entry already placed there.
        if (fits || k < last) {
            lines[size_t(k)] = PastSlipLine{e.code, e.desc, e.qty, e.amt};
            ++k;
        } else {
            sundry += e.amt;
        }
    }
    // The quantity is written as 0: the summed lines carry over their amounts only.
    if (!fits) lines[size_t(last)] = PastSlipLine{0, sundryCaption, 0, sundry};
}

bool pastAllowanceInSecondColumn(int code, const QString& mode, const QString& usdFlag)
{
    // This test stands before the one on code 100, so a period in one currency keeps code 100 in
    // the first column with the rest.
    if (is(mode, "A") || is(mode, "N")) return false;
    // Code 100 is the US$ salary in every period paid in both currencies.
    if (code == 100) return true;
    if (is(mode, "E")) return code >= 221 || is(usdFlag, "Y");
    if (is(mode, "C")) return code >= 221;
    return true;
}

// The leave routines take their input from the shared context and pay run and leave their results
// there, so both are set up once for all the slips, the employee is changed for each slip, and
// both are put back at the end. Slips are changed in place; only lvedue and lvetaken are written.
void pastLeaveDue(std::vector<PastSlip>& slips, const QString& comp, int year)
{
    if (slips.empty()) return;
    Context& c = ctx();
    // Whole copies, taken before the first field is changed, so that restoring them also undoes
    // fields the leave routines change on their own.
    const Context savedContext = c;
    const PayRun savedRun = payrun();
    {
        // The leave routines write the period's maximum-leave journal and the cash-in-lieu rows
        // they make again: none of it may stay from a reprint.
        RunTransaction probe;
        c.c2comp = comp;
        c.viewyear = year;
        c.lvetype = QStringLiteral("LE");
        c.lvemax = 0;
        d15rdlvetype();
        PayRun& r = payrun();
        // The mode depends on the viewed year against the company's tax year: viewing 2023 while
        // the tax year is 2024 gives "A", viewing 2024 gives "Y".
        r.lvemode = year != c.c2taxyear ? QStringLiteral("A") : QStringLiteral("Y");
        r.lveinclude = QStringLiteral("N");
        r.lveyearmode = QStringLiteral("Y");
        r.lveaddallow = QStringLiteral("Y");
        r.slotsactive = QStringLiteral("N");
        for (PastSlip& s : slips) {
            c.m1number = s.number;
            e51locatemaster();
            // An employee who is not found is passed over before the results are copied; otherwise
            // his slip would take the leave figures of the employee before him. His own stay at
            // zero.
            if (c.foundflag != QLatin1String("Y")) continue;
            b100lvedue();
            s.lvedue = r.lvedue;
            s.lvetaken = r.lvetaken;
        }
        // The figures are already in the slips by now, so the rollback takes back the table writes
        // and leaves the results.
        probe.rollback();
    }
    c = savedContext;
    payrun() = savedRun;
}

// Looks at the whole company, not at the pay points or employees of a request, and asks for
// deductions only when there are no allowances. True therefore does not promise a payslip: the
// rebuild goes by the history totals of each employee.
bool pastDataExists(const QString& comp, int year, int period)
{
    Database& db = dm().ibquorin;
    const QVariantList b{comp, year, period};
    if (db.scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = ? and y1year = ? and y1period = ?"), b).toInt() > 0)
        return true;
    return db.scalar(QStringLiteral("select count(*) from qvytddedn where y2comp = ? and y2year = ? and y2period = ?"), b).toInt() > 0;
}

// Each history table is read once for the period and grouped by employee number; the loop over the
// employees then only looks up in memory. The numbers lose their trailing spaces on both sides,
// since a key kept with its padding would find nothing.
std::vector<PastSlip> rebuildPastSlips(const PastSlipRequest& rq, Progress* progress, const PastSlipReadShown& shown)
{
    Database& db = dm().ibquorin;
    const QString& comp = rq.comp;
    const bool single = is(rq.mode, "A") || is(rq.mode, "N");
    const QHash<int, QString> allowNames = codeNames(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ?"), comp);
    const QHash<int, QString> dednNames = codeNames(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ?"), comp);
    // The deduction codes kept in US$ (the US$ PAYE, NSSA and medical aid among them).
    const QHash<int, QString> dednUsd = codeNames(QStringLiteral("select d1dedn, d1nstflag from qvdedn where d1comp = ?"), comp);
    // Flags handed in by the caller are used as they are; the table is read only when the request
    // brings none.
    QHash<int, QString> usdFlags = rq.usdFlags;
    if (usdFlags.isEmpty()) usdFlags = codeNames(QStringLiteral("select a1allow, a1nstflag from qvallow where a1comp = ?"), comp);

    // The employees in range, in pay point and number order.
    QString sql = QStringLiteral("select m1ppt, m1number, m1pmethod, m1name from qvmaster where m1comp = ? and m1ppt >= ? and m1ppt <= ?");
    QVariantList binds{comp, rq.fromppt, rq.toppt};
    // The employee bounds count only as a pair: with one of them empty the other is ignored and
    // the whole pay points are read.
    if (!rq.firstemp.isEmpty() && !rq.lastemp.isEmpty()) {
        sql += QStringLiteral(" and m1number >= ? and m1number <= ?");
        binds << rq.firstemp << rq.lastemp;
    }
    sql += QStringLiteral(" order by m1ppt, m1number");
    struct Employee {
        QString ppt, number, pmethod, name;
    };
    std::vector<Employee> employees;
    QSqlQuery m = db.exec(sql, binds);
    while (m.next())
        employees.push_back({withoutTrailingSpace(m.value(0).toString()), withoutTrailingSpace(m.value(1).toString()), withoutTrailingSpace(m.value(2).toString()), withoutTrailingSpace(m.value(3).toString())});
    if (progress) progress->setTotal(qint64(employees.size()));

    // The period's history rows, by employee.
    static const char* const kTran[] = {"t1salary", "t1netsal", "t1allows", "t1gross", "t1ben", "t1stamt",       // p7amt1..6
                                        "t1pensione", "t1nece", "t1nssae", "t1medaidtot", "t1union", "t1savings",
                                        "t1dedns", "t1odedns", "t1paye", "t1aids", "t1net",                        // p7damt1..11
                                        "t1pensionc", "t1necc", "t1nssac", "t1medaidc",                           // p7qty1..4
                                        "t1nstgross", "t1nstnet", "t1nstpaye", "t1nstdedns", "t1usdrate"};
    // The position of a name in kTran is the index used for it below, in the totals and in the
    // copies to amt, damt and qty. A field inserted in the middle shifts all of those numbers.
    QStringList cols;
    for (const char* f : kTran) cols << QString::fromLatin1(f);
    QHash<QString, QVariantList> tran;
    QSqlQuery t = db.exec(QStringLiteral("select t1number, ") + cols.join(QStringLiteral(", "))
                              + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period = ?"),
                          {comp, rq.year, rq.period});
    while (t.next()) {
        QVariantList row;
        // Column 0 is the employee number, so column i holds kTran[i - 1] and lands at that same
        // index in the row: t1gross is column 4 and row index 3.
        for (int i = 1; i <= int(std::size(kTran)); ++i) row << t.value(i);
        tran.insert(withoutTrailingSpace(t.value(0).toString()), row);
    }
    struct Row {
        int code;
        double qty, amt;
        bool usd = false;   // a deduction line of the US$ pay (its stored currency mark)
    };
    QHash<QString, std::vector<Row>> allows, dedns;
    // The rows come in y1seq order within each employee, and that order is kept down to the slots:
    // it decides which lines stand alone and which fall into the sundry sum.
    QSqlQuery a = db.exec(QStringLiteral("select y1number, y1allow, y1qty, %1 from qvytdallow where y1comp = ? and y1actyear = ? and "
                                         "y1period = ? order by y1number, y1seq").arg(ytdAllowValue()),
                          {comp, rq.year, rq.period});
    while (a.next()) allows[withoutTrailingSpace(a.value(0).toString())].push_back({a.value(1).toInt(), a.value(2).toDouble(), a.value(3).toDouble()});
    QSqlQuery d = db.exec(QStringLiteral("select y2number, y2dedn, y2qty, y2amt, y2money from qvytddedn where y2comp = ? and y2actyear = ? and "
                                         "y2period = ? order by y2number, y2seq"),
                          {comp, rq.year, rq.period});
    while (d.next())
        dedns[withoutTrailingSpace(d.value(0).toString())].push_back(
            {d.value(1).toInt(), d.value(2).toDouble(), d.value(3).toDouble(), d.value(4).toString().trimmed() == QLatin1String("Y")});
    // The year's medical aid (code 93) and medical expenses up to the period.
    QHash<QString, std::pair<double, double>> medaid;
    QSqlQuery ma = db.exec(QStringLiteral("select y2number, sum(y2amt), sum(y2qty) from qvytddedn where y2comp = ? and y2actyear = ? and "
                                          "y2period <= ? and y2dedn = 93 group by y2number"),
                           {comp, rq.year, rq.period});
    while (ma.next()) medaid.insert(withoutTrailingSpace(ma.value(0).toString()), {ma.value(1).toDouble(), ma.value(2).toDouble()});
    QHash<QString, double> medexp;
    QSqlQuery me = db.exec(QStringLiteral("select m5number, sum(m5amt) from qvmedexp where m5comp = ? and m5actyear = ? and m5period <= ? "
                                          "group by m5number"),
                           {comp, rq.year, rq.period});
    while (me.next()) medexp.insert(withoutTrailingSpace(me.value(0).toString()), me.value(1).toDouble());

    std::vector<PastSlip> out;
    PastSlipRead read;
    for (const auto& [ppt, number, pmethod, name] : employees) {
        const auto ti = tran.constFind(number);
        // Skipped when the eight totals of both currencies are all zero.
        const int totals[] = {3, 16, 14, 12, 21, 22, 23, 24};   // gross, net, paye, dedns, and the US$ four
        // Stays false for an employee without a history row. The totals are tested one by one and
        // not added up, so amounts of opposite sign cannot cancel out and hide a payslip.
        bool any = false;
        if (ti != tran.constEnd())
            for (int i : totals) any = any || (*ti)[i].toDouble() != 0;
        read.number = number;
        read.name = name;
        ++read.read;
        if (any) ++read.toPrint;
        // Called before the skip below, so an employee without a payslip also counts as read and
        // moves the progress, whose total is the number of employees and not of payslips.
        if (shown) shown(read);
        if (progress) progress->breathe();
        if (!any) continue;
        const QVariantList& tr = *ti;
        PastSlip s;
        s.ppt = ppt;
        s.number = number;
        s.pmethod = pmethod;
        // The slip arrays count from 1 and the row from 0. Row indexes 0 to 5 go to amt 1 to 6, 6
        // to 16 to damt 1 to 11, and 17 to 20 to qty 1 to 4; t1net, index 16, becomes damt[11].
        for (int i = 0; i < 6; ++i) s.amt[size_t(i + 1)] = tr[i].toDouble();
        for (int i = 0; i < 11; ++i) s.damt[size_t(i + 1)] = tr[6 + i].toDouble();
        for (int i = 0; i < 4; ++i) s.qty[size_t(i + 1)] = tr[17 + i].toDouble();
        s.usdrate = tr[25].toDouble();
        // An employee without medical rows gets a pair of zeros here.
        const auto med = medaid.value(number);
        s.ytdmedaide = med.first;
        s.ytdmedaidc = med.second;
        s.ytdmedexp = medexp.value(number);

        std::vector<PastEntry> first, second;
        for (const Row& r : allows.value(number)) {
            // Rounding is taken out of the lines and kept in its own field. Code 95 counts as
            // rounding in mode "A" alone; in the other modes the next test drops it.
            if (r.code == 99 || (r.code == 95 && is(rq.mode, "A"))) {
                s.roundall = r.amt;
                continue;
            }
            if (r.code == 95 || r.code <= 0) continue;
            const bool col2 = pastAllowanceInSecondColumn(r.code, rq.mode, usdFlags.value(r.code));
            QString name = nameOf(allowNames, r.code);
            if (name.isEmpty() && r.code == 100) name = builtInAllowName(100);
            (col2 ? second : first).push_back({r.code, name, r.qty, r.amt, col2});
        }
        placePastColumn(first, s.allow, 1, 10, kSundryAllow);
        placePastColumn(second, s.allow, 11, 20, kSundryUsd);

        std::vector<PastEntry> dfirst, dsecond;
        for (const Row& r : dedns.value(number)) {
            // Applied to each row before it is placed or added, so the loan total and the sundry
            // line add up the same figures that the single lines show.
            const double amt = double(b10cents((long double)r.amt));
            // These codes have fields of their own on the slip and take no slot, in either kind of
            // period. The continue in each case goes on to the next deduction row, not to the code
            // after the switch.
            switch (r.code) {
            case 99: s.roundbf = amt; continue;
            case 88:
                s.pension2e = amt;
                s.pension2c = r.qty;
                continue;
            // Loans are added up over their rows, whereas the other codes here keep the amount of
            // their last row.
            case 98: s.loanamt += amt; continue;
            case 89: s.negbf = amt; continue;
            case 97: s.negall = amt; continue;
            default: break;
            }
            if (single) {
                if (r.code >= 80) continue;   // 80 to 96 and 100 on are printed from the history totals
                dfirst.push_back({r.code, nameOf(dednNames, r.code), r.qty, amt, false});
                continue;
            }
            // The two-currency slip has no lines of history totals: every deduction, the PAYE,
            // NSSA and medical aid among them, stands in the column of its own currency: the one
            // the pay update stored with it, or the code's own when the code is kept in US$.
            QString name = nameOf(dednNames, r.code);
            if (name.isEmpty() && r.code == 83) name = QStringLiteral("US$ Med Aid");
            // Either mark is enough: a row stored without "Y" still goes to the US$ column when
            // its code is kept in US$.
            const bool usd = r.usd || dednUsd.value(r.code).trimmed() == QLatin1String("Y");
            (usd ? dsecond : dfirst).push_back({r.code, name, r.qty, amt, usd});
        }
        // In a one-currency period dsecond is empty, so slots 11 to 20 stay blank.
        placePastColumn(dfirst, s.dedn, 1, 10, kSundryDedns);
        placePastColumn(dsecond, s.dedn, 11, 20, kSundryDedns);
        // The leave figures are still zero at this point; pastLeaveDue fills them in a separate
        // pass over the finished list.
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace qv
