/*
 * Produces the loans by cost centre report, in one or two currencies and as a print or a
 * spreadsheet. runloancost drives it in stages. It first walks the chosen employees inside a
 * transaction that is rolled back, working out each loan's figures and testing them with
 * selectloan. It then writes the printed and currency marks in a second transaction that is
 * committed, and last sorts the collected lines and renders them through loanCostLayout. The walk
 * depends on shared state, since loadLoanEmployee puts the employee into the context from which
 * reportLoans reads. Layout, sort order and row fields must agree on the grouping field and on
 * element names.
 */
#include "input/loancostreport.h"

#include "common/bulkresets.h"
#include "common/captions.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "input/inputhelpers.h"
#include "input/loancapture.h"
#include "payroll/calc/loans.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using inputhelpers::db;

const QString kLoanCostMoney = QStringLiteral("###,###,###,###,##0.00");
const QString kLoanNotOnFile = QStringLiteral("Not on file");

// One printed loan.
struct CostLine {
    // `usd` decides the currency columns: "Y" puts the loan under US$, and anything else puts it
    // under ZWG.
    QString cost, costdesc, ppt, number, surname, loanno, desc, date, start, acnt, usd;
    double amt = 0, pdsofar = 0, repay = 0, bal = 0;
    int firstofemp = 0;   // 1 on an employee's first loan within his group: the group's employee count sums it
};

// The names must stand in the order in which runloancost appends the values of a row. The layout
// finds its fields by these names.
const QStringList kLoanCostFields{QStringLiteral("cost"),   QStringLiteral("costdesc"), QStringLiteral("ppt"),    QStringLiteral("number"),
                                   QStringLiteral("surname"), QStringLiteral("loanno"),  QStringLiteral("desc"),   QStringLiteral("date"),
                                   QStringLiteral("start"),  QStringLiteral("acnt"),     QStringLiteral("amt"),    QStringLiteral("pdsofar"),
                                   QStringLiteral("repay"),  QStringLiteral("bal"),      QStringLiteral("usd"),
                                   QStringLiteral("firstofemp")};

// The amount of `field` when the loan is in the currency `usd` ("Y" US$, "N" ZWG), else 0.
rep::RowValue inCurrency(const QString& field, bool usd)
{
    // Captures by value, because the function is called while rendering, long after the arguments
    // are gone. A loan of 100 with usd "Y" gives 100 to the US$ sum and 0 to the ZWG sum, so the
    // two currencies are never added together.
    return [field, usd](const rep::RowSource& r) -> QVariant {
        const bool isUsd = r.value(QStringLiteral("usd")).toString() == QLatin1String("Y");
        return isUsd == usd ? r.value(field).toDouble() : 0.0;
    };
}

struct AmountColumn {
    const char* key;      // amount field
    const char* head;
};
// The key serves twice, as the row field and as part of the element names. runloancost builds the
// same names to hide columns, so a key changed here must be changed there too.
const AmountColumn kAmounts[] = {{"amt", "Loan Amount"}, {"pdsofar", "To Date"}, {"repay", "Current Dedn"}, {"bal", "Balance"}};

// The layouts. `both`: the two-currency columns; `sheet`: the spreadsheet form (no page furniture,
// the cost centre on each line); the two-currency sheet groups by pay point, the others by cost
// centre (the single-currency sheet has no groups).
rep::LayoutPtr loanCostLayout(bool both, bool sheet, bool newPage)
{
    auto l = std::make_shared<rep::Layout>(both ? (sheet ? QStringLiteral("qrloancostusdexcel") : QStringLiteral("qrloancostusd"))
                                                : (sheet ? QStringLiteral("qrloancostexcel") : QStringLiteral("qrloancost")));
    // Must come before the width is taken below, which is measured from the page as it then
    // stands.
    if (both && !sheet) l->page.landscape();
    // Six bands at most are added: title, column header, detail, group header, group footer and
    // summary. More than eight could move the vector and leave the references dangling.
    l->bands.reserve(8);   // the bands are filled through references while others are added
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // The labels with an empty caption are filled by runloancost, which finds them by name once
    // the layout is built.
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 72);
    t.add(Element::label(QStringLiteral("qrlcomp"), 0, 0, QString(), 260)).bold();
    t.add(Element::label(QStringLiteral("qrltitle"), width - 300, 0, QString(), 300)).bold().right();
    t.add(Element::label(QStringLiteral("qrloption"), 0, 16, QString(), 260));
    t.add(Element::label(QStringLiteral("qrlheading"), width - 300, 16, QString(), 300)).right();
    t.add(Element::label(QStringLiteral("qrltype"), 0, 32, QString(), 260));
    t.add(Element::label(QStringLiteral("qrlcaption"), width - 300, 32, QString(), 300)).right();
    t.add(Element::label(QStringLiteral("qrlpaydate"), 0, 48, QString(), 260));

    // Columns: the loan and employee, then the amounts (once, or for ZWG and for US$).
    struct Text {
        const char* name;
        const char* field;
        const char* head;
        double width;
    };
    std::vector<Text> texts;
    if (sheet) texts.push_back({"cost", "cost", "Cost", 40});
    texts.insert(texts.end(), {{"loanno", "loanno", "Loan", 30},
                               {"desc", "desc", "Description", 70},
                               {"date", "date", "Date", 46},
                               {"start", "start", "Start", 46},
                               {"acnt", "acnt", "Code", 26},
                               {"number", "number", "Number", 30},
                               {"surname", "surname", "Surname", 70}});
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 14);
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 12);
    double x = 0;
    for (const Text& c : texts) {
        ch.add(Element::label(QStringLiteral("qrh") + QLatin1String(c.name), x, 1, QString::fromLatin1(c.head), c.width)).bold();
        d.add(Element::text(QStringLiteral("qrd") + QLatin1String(c.name), x, 0, QString::fromLatin1(c.field), c.width));
        // The 2 is the gap between columns. The seven text columns take 318 and their gaps 14, so
        // the amounts start at 332, or at 374 on a sheet, where the cost column adds 42.
        x += c.width + 2;
    }
    const double amountsLeft = x;
    // The room left is shared by eight columns or four, less the gap of 2. With 472 left, eight
    // columns get 472 / 8 - 2 = 57 each. With 520 left the result would be 63, and the limit of 60
    // applies.
    const double amountWidth = both ? std::min(60.0, (width - amountsLeft) / 8 - 2) : (width - amountsLeft) / 4 - 2;
    struct Money {
        QString name;     // element suffix
        QString field;
        bool usd = false;
        double left = 0;
    };
    std::vector<Money> money;
    // The first pass makes the ZWG columns, or the only ones when there is a single currency. The
    // second makes the US$ ones. In the single-currency form the names carry no suffix, so "amt"
    // stands where the other form has "amtzwg" and "amtusd".
    for (int cur = 0; cur < (both ? 2 : 1); ++cur)
        for (const AmountColumn& a : kAmounts) {
            Money m;
            m.field = QString::fromLatin1(a.key);
            m.usd = cur == 1;
            m.name = m.field + (both ? (m.usd ? QStringLiteral("usd") : QStringLiteral("zwg")) : QString());
            m.left = x;
            x += amountWidth + 2;
            money.push_back(m);
            QString head = QString::fromLatin1(a.head);
            if (both) head = (m.usd ? QStringLiteral("US$ ") : QStringLiteral("ZWG ")) + head;
            ch.add(Element::label(QStringLiteral("qrh") + m.name, m.left, 1, head, amountWidth)).bold().right();
            Element e = Element::number(QStringLiteral("qrd") + m.name, m.left, 0, m.field, kLoanCostMoney, amountWidth);
            e.right();
            if (both) {
                const bool usd = m.usd;
                // Leaves the column of the other currency blank on a detail line instead of
                // printing 0.00.
                e.when([usd](const rep::RowSource& r) { return (r.value(QStringLiteral("usd")).toString() == QLatin1String("Y")) == usd; });
            }
            d.add(std::move(e));
        }
    // Used for the group footer with the prefix "qrg" and for the summary with "qrs". Each sum
    // stands at the left edge of its detail column, so the totals line up with the amounts.
    auto addSums = [&](rep::Band& b, const QString& prefix) {
        for (const Money& m : money) {
            Element s = Element::sum(prefix + m.name, m.left, 2, m.field, kLoanCostMoney, amountWidth);
            s.right();
            // The sum needs its own currency test: the condition on the detail element governs
            // only what is printed there.
            if (both) s.computed(inCurrency(m.field, m.usd));
            b.add(std::move(s));
        }
    };

    // Groups: cost centre (pay point on the two-currency sheet).
    const bool grouped = !sheet || both;
    // Only the single-currency sheet goes without groups. It carries the cost centre on its lines
    // instead.
    if (grouped) {
        const bool byPpt = sheet && both;
        rep::Band& gh = l->addBand(QStringLiteral("ghb"), BandKind::GroupHeader, 16);
        // runloancost must sort by this same field. A group starts when the value changes, so
        // unsorted rows would give several groups for one cost centre.
        gh.groupField = byPpt ? QStringLiteral("ppt") : QStringLiteral("cost");
        gh.forceNewPage = newPage && !sheet;
        gh.add(Element::label(QStringLiteral("qrlgroup"), 0, 2, byPpt ? QStringLiteral("Pay Point") : QStringLiteral("Cost"), 50)).bold();
        gh.add(Element::text(QStringLiteral("qrdgroup"), 52, 2, byPpt ? QStringLiteral("ppt") : QStringLiteral("cost"), 50)).bold();
        // There is no such text for a pay point, because the rows carry a description only for the
        // cost centre.
        if (!byPpt) gh.add(Element::text(QStringLiteral("qrdgroupdesc"), 104, 2, QStringLiteral("costdesc"), 200)).bold();
        rep::Band& gf = l->addBand(QStringLiteral("gfb"), BandKind::GroupFooter, 18);
        gf.footerOf = QStringLiteral("ghb");
        gf.add(Element::label(QStringLiteral("qrlgrouptot"), 0, 2, byPpt ? QStringLiteral("Pay Point Totals") : QStringLiteral("Cost Centre Totals"),
                              100))
            .bold();
        gf.add(Element::label(QStringLiteral("qrlgroupcount"), 110, 2, QStringLiteral("Loans Printed"), 60));
        gf.add(Element::count(QStringLiteral("qrcgroup"), 172, 2, 30));
        addSums(gf, QStringLiteral("qrg"));
        if (both && !sheet) {
            // The two-currency print counts the cost centre's employees too, on a line of its own.
            gf.height = 34;
            gf.add(Element::label(QStringLiteral("qrlgroupemps"), 110, 18, QStringLiteral("Employees Printed"), 80));
            // Adds up a mark that is 1 on the employee's first loan and 0 on the others, so an
            // employee with three loans counts 1 + 0 + 0 = 1.
            gf.add(Element::sum(QStringLiteral("qrcgroupemps"), 192, 18, QStringLiteral("firstofemp"), QStringLiteral("#,##0"), 30));
        }
    }
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 48);
    s.add(Element::label(QStringLiteral("qrlcotot"), 0, 2, QStringLiteral("Company Totals"), 100)).bold();
    addSums(s, QStringLiteral("qrs"));
    s.add(Element::label(QStringLiteral("qrlemps"), 0, 18, QStringLiteral("Employees Printed"), 80));
    // A plain label and not a sum: runloancost writes into it the number of different employees it
    // printed.
    s.add(Element::label(QStringLiteral("qrlempcount"), 82, 18, QString(), 40));
    s.add(Element::label(QStringLiteral("qrlloans"), 130, 18, QStringLiteral("Loans Printed"), 60));
    s.add(Element::count(QStringLiteral("qrcloans"), 192, 18, 40));
    if (!sheet) s.add(Element::label(QStringLiteral("qrlend"), 0, 34, QStringLiteral("End of Report"), width)).centre();
    return l;
}

// The employees walked, in number order.
struct Walked {
    // `number` keeps its stored form because it is used again as a key, while the other fields are
    // trimmed. `flag1` is the mark as it stood when the employee was read.
    QString number, surname, cost, ppt, absent, flag1;
};

// A loan of the employee in hand as the walk reads it, with its stored marks.
struct ReportLoan {
    LoanRecord row;
    QString date, start, print, usd;
};

std::vector<ReportLoan> reportLoans()
{
    const Context& c = ctx();
    // The positions matter: the row goes to readLoanRecord first, and the dates and stored marks
    // are then picked from columns 7 to 10.
    static const KeyedSelect loans{"l6loanno, l6amt, l6acnt, l6repay, l6pcent, l6taxyear, l6period, l6date, l6start, l6print, l6usd",
                                   "qvloan", "l6comp", "l6number", "", "l6loanno"};
    std::vector<ReportLoan> out;
    // The employee comes from the context, so loadLoanEmployee must have succeeded for him first.
    // Otherwise the loans of the employee before him would be read.
    KeyRows q = keyedRows(db(), loans, c.c2comp, c.m1number);
    while (q.next()) {
        ReportLoan l;
        l.row = readLoanRecord(q);
        l.date = q.value(7).toString().trimmed();
        l.start = q.value(8).toString().trimmed();
        l.print = q.value(9).toString().trimmed();
        l.usd = q.value(10).toString().trimmed();
        out.push_back(l);
    }
    return out;
}

// The marks the run gives one loan (L6PRINT, L6USD), whether they differ from those stored.
struct LoanMark {
    QString loanno, print, usd;
    bool changed = false;
};

// The marks of one employee's loans; `loans` how many he has.
struct EmployeeMarks {
    QString number;
    std::size_t loans = 0;
    std::vector<LoanMark> marks;
    void add(const ReportLoan& l, const QString& print, const QString& usd)
    {
        // Compares with the marks as stored, so that a loan whose marks stay the same costs no
        // write.
        marks.push_back({l.row.loanno, print, usd, l.print != print || l.usd != usd});
    }
    // Every loan of his marked, alike, and one of them changed: one statement for all of them.
    bool alike() const
    {
        // A loan passed over by the code filter has no mark, and the counts then differ. The
        // single statement names no loan number, so it would overwrite the marks of that loan too.
        if (marks.empty() || marks.size() != loans) return false;
        bool changed = false;
        for (const LoanMark& m : marks) {
            if (m.print != marks.front().print || m.usd != marks.front().usd) return false;
            changed = changed || m.changed;
        }
        // False when the stored marks already agree. The caller then goes through the loans one by
        // one and finds none to write.
        return changed;
    }
};

// M1FLAG1 of an employee walked: "Y" when a loan of his was printed.
struct EmployeeMark {
    QString number;
    bool any = false, changed = true;
};

std::vector<Walked> employeesToWalk(const LoanCostOptions& o, bool both)
{
    Context& c = ctx();
    QString condition;
    QVariantList binds{c.c2comp};
    if (both) {
        // Relies on n498setloanflag having set the flags earlier in the same transaction.
        condition = QStringLiteral("m1flag1 = 'Y'");
    } else {
        // The filter routines work on the context, so both settings are kept here and put back
        // after the call. The operator's own choice would be lost otherwise.
        const QString scope = c.staffscope, absent = c.absentmode;
        c.absentmode = QStringLiteral("Y");   // absent employees stay in the list; the option decides
        if (o.yearMode)
            e29filterytdmaster();
        else
            e28filtercurrentmaster();
        c.staffscope = scope;
        c.absentmode = absent;
        Table& t = dm().qvmastertbl;
        // Turns the filter on the shared master table into a condition with bound values. A table
        // that is not filtered gives an empty text.
        const SqlCondition cond = parseFilterOn(db().meta(QStringLiteral("QVMASTER")), t.filtered() ? t.filter() : QString());
        // Takes the filter off again, so that the shared table is not left narrowed for its other
        // users.
        applyFilter(&t, QString());
        condition = cond.sql;
        binds << cond.binds;
    }
    // The brackets around the condition keep an "or" inside it from reaching past the company
    // test. The company is bound first and the filter's values after it, in the order of the
    // question marks.
    QSqlQuery q = db().exec(QStringLiteral("select m1number, m1name, m1cost, m1ppt, m1absent, m1flag1 from qvmaster where m1comp = ? and m1number <> '99999'")
                                + (condition.isEmpty() ? QString() : QStringLiteral(" and (") + condition + QLatin1Char(')'))
                                + QStringLiteral(" order by m1number"),
                            binds);
    std::vector<Walked> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                       q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed()});
    return out;
}

} // namespace

QStringList loanCostOptionTexts()
{
    return {QStringLiteral("Just Print Deductions"), QStringLiteral("Outstanding Balances"), QStringLiteral("Outstanding with No Deduction"),
            QStringLiteral("Negative Balances Only")};
}

QChar loanCostOptionLetter(const QString& text)
{
    // The letters follow the order of the texts, so a text moved there must be moved here.
    // "Negative Balances Only" has index 3 and gives 'M'. A text not in the list has index -1 and
    // gives 'A'.
    const QStringList t = loanCostOptionTexts();
    const char letters[] = {'J', 'A', 'N', 'M'};
    const int i = int(t.indexOf(text));
    return QLatin1Char(i < 0 ? 'A' : letters[i]);
}

bool selectloan(const LoanCostOptions& o, double bal, double repay)
{
    // Compared in cents: a balance of 99.995 stored as 99.99499... is below a minimum of 100.
    const qint64 b = qint64(std::llround(bal * 100)), r = qint64(std::llround(repay * 100)), m = qint64(std::llround(o.minbal * 100));
    switch (o.option.toLatin1()) {
    // Something is still owed and nothing is being deducted for it. The minimum balance plays no
    // part in this case or in the next two.
    case 'N': return r == 0 && b > 0;
    case 'J': return r > 0;
    case 'M': return b < 0;
    default:
        // From here on it is option 'A', or a letter not known. A negative balance is listed only
        // when no positive minimum is asked for.
        if (b < 0 && m <= 0) return true;
        // With a minimum of 50.00, a balance of 49.99 is 4999 against 5000 and drops out, while
        // 50.00 stays. With a minimum of 0, a balance of exactly 0 is still left out by the second
        // test.
        if (!o.includeCurrent || !o.cleared) return b >= m && b > 0;
        // With both options on, a loan at zero that still has a deduction is listed as well, as it
        // was paid up by it. The minimum is not applied to such a loan.
        return (b == 0 && r > 0) || (b >= m && b > 0);
    }
}

QString loanCostTitle()
{
    const QString name = ctx().p7loanname.trimmed();
    // An empty name and the name "Loan" both lead to the standard title. A name such as "Housing"
    // gives "Housing Current Deductions by Cost Centre".
    const QString what = name.isEmpty() || name == QLatin1String("Loan") ? QStringLiteral("Loan") : name;
    return what == QLatin1String("Loan") ? QStringLiteral("Current Loan Deductions by Cost Centre")
                                         : what + QStringLiteral(" Current Deductions by Cost Centre");
}

QString loanCostFileName(const LoanCostOptions& o)
{
    const Context& c = ctx();
    QString t = c.c2comp.trimmed();
    switch (o.option.toLatin1()) {
    case 'J': t += QStringLiteral(" clndedns"); break;
    case 'A': t += QStringLiteral(" clnbal"); break;
    // Options 'N' and 'M' share this name, so their files differ only if the code, the currency or
    // the date part differs.
    default: t += QStringLiteral(" clnbal nodedns"); break;
    }
    if (o.code != 0) t += QLatin1Char(' ') + QString::number(o.code);
    t += c.singlecurrency == QLatin1String("N") ? QStringLiteral(" Both") : QStringLiteral(" Single");
    // Must run before vars().filedate is read in the next line, since the date part of the name is
    // taken from there.
    h44filedate();
    return t + QLatin1Char(' ') + vars().filedate.trimmed();
}

bool runloancost(const LoanCostOptions& o, const QString& outputMode, LoanCostReport& out, Progress* progress)
{
    // Cleared first, so a report object used before does not carry old counts or an old document
    // into this run.
    out = {};
    Context& c = ctx();
    const bool both = c.singlecurrency == QLatin1String("N");
    std::vector<CostLine> lines;
    std::vector<EmployeeMarks> loanMarks;
    std::vector<EmployeeMark> employeeMarks;
    std::map<int, std::pair<QString, QString>> codes;   // code -> description, US$ flag
    std::map<QString, QString> costs;                   // cost centre -> description
    try {
        QSqlQuery cq = db().exec(QStringLiteral("select d1dedn, d1desc, d1nstflag from qvdedn where d1comp = ? and d1dedn > 499 and d1dedn < 551"),
                                 {c.c2comp});
        while (cq.next()) codes[cq.value(0).toInt()] = {cq.value(1).toString().trimmed(), usdFlagOf(cq.value(2).toString().trimmed())};
        // Keyed by the trimmed cost centre, because the walk trims m1cost as well. With padding on
        // one side only, the lookup would miss.
        QSqlQuery kq = db().exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"), {c.c2comp});
        while (kq.next()) costs[kq.value(0).toString().trimmed()] = kq.value(1).toString().trimmed();

        // The balances are worked out as the balance routine works them out, without writing them;
        // the walk's transaction is rolled back (the two-currency mark of recent loans is only for
        // the walk's choice of employees), so that only the marks below are kept.
        RunTransaction probe;
        // Has to come before employeesToWalk, which picks employees by the flag set here, and
        // inside the probe transaction, whose rollback takes the flags away again.
        if (both) n498setloanflag();
        const std::vector<Walked> emps = employeesToWalk(o, both);
        if (progress) progress->start(qint64(emps.size()), loanCostTitle());
        std::set<QString> printedEmployees;
        LoanBalanceMode mode;
        // The deduction of the current period is taken into the balances only when the option asks
        // for it.
        mode.project = o.includeCurrent ? QStringLiteral("Y") : QStringLiteral("N");
        PayRun& r = payrun();   // the balance routine's modes, as it leaves them
        r.loanproject = mode.project;
        r.lveinclude = QStringLiteral("N");
        r.loannetneg = QStringLiteral("Y");
        // Created before the loop and alive throughout it, because the keyed reads made for each
        // employee are served while it exists.
        const LoanWalkReads reads(db());
        for (const Walked& w : emps) {
            if (progress) progress->breathe();
            // Counts the employees looked at, including those passed over just below, so it can be
            // larger than the number printed.
            ++out.read;
            // Passed over before a mark is made, so the stored marks of an absent employee and of
            // his loans stay as they are.
            if (!o.absent && w.absent == QLatin1String("Y")) continue;
            // Puts the employee into the context. The two reads that follow take no employee
            // number and depend on it.
            if (!loadLoanEmployee(w.number)) continue;
            const std::vector<ReportLoan> loans = reportLoans();
            const EmployeeLoanTransactions trans = employeeLoanTransactions();
            bool any = false;
            EmployeeMarks marks;
            marks.number = w.number;
            // The number of loans before the code filter. EmployeeMarks::alike needs it to see
            // whether a loan was passed over.
            marks.loans = loans.size();
            for (const ReportLoan& loan : loans) {
                const LoanFigures f = loanFigures(loan.row, trans.of(loan.row.loanno), mode);
                // The row as the balance routine leaves it: its code, balance, capped deduction and
                // paid-so-far as stored (double precision).
                const int code = f.code;
                // Comes before marks.add, so a run for one code leaves the marks of the other
                // loans alone.
                if (o.code != 0 && code != o.code) continue;
                CostLine l;
                l.amt = loan.row.amt;
                l.pdsofar = double(f.paid);
                l.repay = double(f.repay);
                l.bal = double(f.bal);
                l.acnt = QString::number(code);
                l.date = loan.date;
                l.start = loan.start;
                const auto known = codes.find(code);
                // A code that is not among the deductions gives an empty description and counts as
                // ZWG.
                l.desc = known != codes.end() ? known->second.first : QString();
                l.usd = known != codes.end() ? known->second.second : QStringLiteral("N");
                // Tests the figures just worked out, not the balance stored on the loan row.
                const bool printed = selectloan(o, l.bal, l.repay);
                // A loan that is not printed is marked too, with "N", so that a "Y" from an
                // earlier run does not stay behind.
                marks.add(loan, printed ? QStringLiteral("Y") : QStringLiteral("N"), l.usd);
                if (!printed) continue;
                any = true;
                // Trimmed for printing and sorting only. The marks keep the stored form of the
                // employee and loan numbers, which the updates need to find their rows.
                l.number = storedKey(w.number).trimmed();
                l.surname = w.surname;
                l.cost = w.cost;
                l.ppt = w.ppt;
                const auto cc = costs.find(w.cost);
                l.costdesc = cc != costs.end() ? cc->second : kLoanNotOnFile;
                l.loanno = loan.row.loanno.trimmed();
                lines.push_back(l);
            }
            loanMarks.push_back(std::move(marks));
            // In the two-currency walk the mark read is the walk's own (set for the choice above).
            employeeMarks.push_back({w.number, any, both || w.flag1 != (any ? QLatin1String("Y") : QLatin1String("N"))});
            if (any) printedEmployees.insert(w.number);
        }
        // Must be done before the next transaction begins. The figures are already in memory, so
        // nothing needed later is lost.
        probe.rollback();
        out.employees = int(printedEmployees.size());

        // The marks of the run, each written where it changes: an employee's loans marked alike
        // in one statement.
        RunTransaction marks;
        // With two loans both marked "Y" and "N" and one of them stored differently, a single
        // statement serves both. If their marks differ from one another, only the changed loans
        // are written.
        for (const EmployeeMarks& m : loanMarks) {
            if (m.alike())
                db().exec(QStringLiteral("update qvloan set l6print = ?, l6usd = ? where l6comp = ? and l6number = ?"),
                          {m.marks.front().print, m.marks.front().usd, c.c2comp, m.number});
            else
                for (const LoanMark& l : m.marks)
                    if (l.changed)
                        db().exec(QStringLiteral("update qvloan set l6print = ?, l6usd = ? where l6comp = ? and l6number = ? and l6loanno = ?"),
                                  {l.print, l.usd, c.c2comp, m.number, l.loanno});
        }
        for (const EmployeeMark& m : employeeMarks)
            if (m.changed)
                db().exec(QStringLiteral("update qvmaster set m1flag1 = ? where m1comp = ? and m1number = ?"),
                          {m.any ? QStringLiteral("Y") : QStringLiteral("N"), c.c2comp, m.number});
        // Loan marks and employee flags are committed together. An error before this point ends
        // the run without a report.
        marks.commit();
    } catch (const DbError& err) {
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The report could not be run: ") + failureCause(err));
        return false;
    }
    if (progress) progress->finish();
    out.loans = int(lines.size());

    const bool sheet = outputMode == QLatin1String("E");
    const bool byPpt = sheet && both;
    // Sorted by the field the layout groups on, pay point for the two-currency sheet and cost
    // centre otherwise, then by employee and loan. The marks set below also need the loans of an
    // employee to stand together.
    std::sort(lines.begin(), lines.end(), [byPpt](const CostLine& a, const CostLine& b) {
        const QString& ka = byPpt ? a.ppt : a.cost;
        const QString& kb = byPpt ? b.ppt : b.cost;
        if (ka != kb) return ka < kb;
        if (a.number != b.number) return a.number < b.number;
        return a.loanno < b.loanno;
    });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CostLine& l = lines[i];
        const bool newGroup = i == 0 || (byPpt ? lines[i - 1].ppt != l.ppt : lines[i - 1].cost != l.cost);
        // Needs the sorted order. For the first line newGroup is already true, so the line before
        // it is not looked at. Three loans of one employee in one cost centre get 1, 0, 0.
        lines[i].firstofemp = newGroup || lines[i - 1].number != l.number ? 1 : 0;
    }
    rep::MemoryRows rows(kLoanCostFields);
    for (const CostLine& l : lines)
        rows.append({l.cost, l.costdesc, l.ppt, l.number, l.surname, l.loanno, l.desc, l.date, l.start, l.acnt, l.amt, l.pdsofar, l.repay,
                     l.bal, l.usd, l.firstofemp});

    rep::LayoutPtr lay = loanCostLayout(both, sheet, o.newPage);
    // A name the layout does not have is skipped, so the same calls serve all four layouts.
    auto set = [&](const char* n, const QString& text) {
        if (rep::Element* e = lay->findElement(QString::fromLatin1(n))) e->caption = text;
    };
    const QString title = both && !sheet ? QStringLiteral("Current Loans Report") : loanCostTitle();
    lay->title = title;
    set("qrlcomp", c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed());
    set("qrltitle", title);
    const QStringList texts = loanCostOptionTexts();
    // The letters stand in the order of loanCostOptionTexts. An unknown letter gives -1 and falls
    // back to index 1, "Outstanding Balances", in line with the default case of selectloan.
    const int at = QStringLiteral("JANM").indexOf(o.option);
    set("qrloption", texts.value(at < 0 ? 1 : at));
    // The two captions concern options that bear on 'A' alone in selectloan, so they stay empty
    // for the other letters.
    if (o.option == QLatin1Char('A')) {
        set("qrlheading", QStringLiteral("Current Dedn ") + (o.includeCurrent ? QStringLiteral("Included") : QStringLiteral("Excluded")));
        set("qrlcaption", (o.cleared ? QStringLiteral("incl") : QStringLiteral("excl")) + QStringLiteral(" those paid up this period"));
    }
    QString type = QStringLiteral("All Loans");
    if (o.code != 0) {
        const auto known = codes.find(o.code);
        // When the code is not on file, the line shows its number without a description.
        type = QStringLiteral("Just printed ") + QString::number(o.code) + QLatin1Char(' ') + (known != codes.end() ? known->second.first : QString());
    }
    set("qrltype", type);
    set("qrlpaydate", QStringLiteral("Pay Date ") + c.c2paydate);
    set("qrlempcount", QString::number(out.employees));
    // Columns by option: deductions only for "J"; no current deduction when it is not included.
    for (const char* suffix : {"", "zwg", "usd"}) {
        // Walks through the names that loanCostLayout can give: no suffix for one currency, "zwg"
        // and "usd" for two. The prefixes stand for heading, detail, group total and company
        // total, so a column disappears together with its totals.
        for (const char* f : {"amt", "pdsofar", "bal"})
            for (const char* p : {"qrh", "qrd", "qrg", "qrs"})
                lay->show(QLatin1String(p) + QLatin1String(f) + QLatin1String(suffix), o.option != QLatin1Char('J'));
        for (const char* p : {"qrh", "qrd", "qrg", "qrs"})
            lay->show(QLatin1String(p) + QLatin1String("repay") + QLatin1String(suffix), o.includeCurrent || o.option != QLatin1Char('A'));
    }
    // The layout only points at the rows, which are local to this function. They must stay in
    // place until render has returned, and the pointer is cleared straight after it.
    lay->rows = &rows;
    out.doc = rep::render(*lay, !sheet);
    lay->rows = nullptr;
    return true;
}

} // namespace qv
