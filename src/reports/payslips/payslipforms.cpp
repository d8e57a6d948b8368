/*
 * Builds the printed pages of the bordered, the logo and the both-currency payslip. A constructor
 * places the elements of its form once, optional ones included; the fill method then sets captions
 * and visibility from the company context and the request, joins the database tables into one row
 * for each employee, and adds a second layout with totals when the request asks for them. cursors_
 * owns the row sources and the layouts hold plain pointers into it, so the employee rows, which
 * clear it, are loaded before the totals. While a PayslipRowCache exists, tables already read are
 * reused from one payslip to the next.
 */
#include "reports/payslips/payslipforms.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/payslips/payslipparts.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace qv {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::ElementKind;
using rep::Layout;
using rep::MemoryRows;
using rep::RowSource;

// The payslip helpers used here, named one by one so that no other slip name comes into qv.
using slip::kAmt;
using slip::kCode;
using slip::lab;
using slip::fld;
using slip::amt;
using slip::calcAmt;
using slip::calcText;
using slip::str;
using slip::n;
using slip::nonZero;
using slip::frame;
using slip::hline;
using slip::standardDeduction;
using reportshared::is;
using reportshared::num;

namespace {

using reportshared::rightTrimmed;
using flagtext::Y;
using flagtext::N;
// Height of one line in the body of a payslip. Columns, totals and foot are placed by counting
// rows of this height, while the frames and bands have fixed heights, so a larger value can push
// the last lines out of the box.
const double kSlipFormPitch = 16;
// Top of the first body line. The heading ends with a rule at 99, the column captions stand at 102
// and, on the bordered payslip, their rule lies at 114, so 116 starts just under it. The logo
// payslip adds its 60 to this.
const double kBodyTop = 116;

// ---------------------------------------------------------------------------------------------
// Rows

struct TableRows {
    // Column names in lower case, in the same order as the values of a row; a value is found
    // through the index of its name in this list.
    QStringList fields;
    // The key is the employee number without trailing blanks, so a lookup needs a number trimmed
    // in the same way. An unknown number gives an empty list, which the callers treat as a row of
    // nulls.
    QHash<QString, QVariantList> byNumber;
};

// Every column of a per-employee table of this company, keyed by employee number (of one employee
// alone when `only` is given: a payslip of its own reads his rows, not the company's).
TableRows readEmployeeTable(const QString& table, const QString& prefix, const QString* only = nullptr)
{
    TableRows out;
    // Table and prefix go into the SQL text because names cannot be bound, so they must be fixed
    // names from the code; company and number are bound values. With "qvmaster" and "m1" the text
    // becomes "select * from qvmaster where m1comp = ?". The table must follow this naming of its
    // company and number columns.
    QSqlQuery q = only ? dm().ibquorin.exec(QStringLiteral("select * from %1 where %2comp = ? and %2number = ?").arg(table, prefix),
                                            {ctx().c2comp, *only})
                       : dm().ibquorin.exec(QStringLiteral("select * from %1 where %2comp = ?").arg(table, prefix), {ctx().c2comp});
    const QSqlRecord rec = q.record();
    // Stays -1 when the table has no column called prefix plus "number". No row is kept in that
    // case, but the field names are still returned, so the joined row keeps its columns.
    int key = -1;
    for (int i = 0; i < rec.count(); ++i) {
        // Lower case makes lookups such as "p4bank" work whichever case the database driver
        // reports. The prefix passed in must be lower case too, or the key column is not found.
        out.fields << rec.fieldName(i).toLower();
        if (out.fields.back() == prefix + QStringLiteral("number")) key = i;
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            // Text loses its trailing blanks here, once, so that tests for an empty text work on
            // the stored values; numbers and dates keep their own type.
            if (v.metaType().id() == QMetaType::QString) v = withoutTrailingSpace(v.toString());
            row << v;
        }
        // insert replaces an earlier entry, so if an employee had two rows in a table the one read
        // last would count. The query sets no order.
        if (key >= 0) out.byNumber.insert(rightTrimmed(q.value(key)), row);
    }
    return out;
}

// Reads a name list of the company into a hash. The last column of the query is the name and the
// columns before it form the key, joined with "|": a branch row with bank 12, branch 034 and name
// Main is stored as "12|034" -> "Main". The query must hold exactly one placeholder, for the
// company.
QHash<QString, QString> readNames(const QString& sql)
{
    QHash<QString, QString> out;
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
    while (q.next()) {
        QStringList key;
        const int cols = q.record().count();
        for (int i = 0; i < cols - 1; ++i) key << rightTrimmed(q.value(i));
        out.insert(key.join(QLatin1Char('|')), rightTrimmed(q.value(cols - 1)));
    }
    return out;
}

// The columns that payslipRows works out itself, placed before the table columns. The order must
// match the values it appends for each employee one for one; a name added here without its value
// shifts the columns that follow.
const QStringList kOwnFields = {QStringLiteral("p5ppt"),       QStringLiteral("p1desc"),      QStringLiteral("p5number"),
                                QStringLiteral("c1desc"),      QStringLiteral("bankname"),    QStringLiteral("branchname"),
                                QStringLiteral("usdbankname"), QStringLiteral("usdbranchname"), QStringLiteral("t6sc"),
                                QStringLiteral("e3cost"),      QStringLiteral("e3costdesc"),  QStringLiteral("l3qty"),
                                QStringLiteral("linebankname"), QStringLiteral("linebranchname")};

} // namespace

namespace {

// The company's rows a per-employee run reads once for all its payslips (see PayslipRowCache).
struct RowCache {
    // Number of PayslipRowCache objects alive. At zero the cache is out of use and the tables are
    // read afresh for each call.
    int users = 0;
    QString comp;
    int year = 0, period = 0;
    // Keyed by table name alone, without the prefix, so one table must always be asked for with
    // the same prefix.
    QHash<QString, TableRows> tables;
    // Keyed by the full SQL text: two queries that differ in a blank are two entries.
    QHash<QString, QHash<QString, QString>> names;
    // Needed beside the hash because a period without leave transactions gives an empty result,
    // which must still count as read.
    bool leaveRead = false;
    QHash<QString, double> leavePeriods;
};
// One cache for the whole program, created at first use, so payslip forms built one after another
// share what was read.
RowCache& rowCache()
{
    static RowCache c;
    return c;
}
// The cache when a run holds it for the current company and period (emptied when they changed).
RowCache* liveCache()
{
    // Callers take the null as the sign to read straight from the database.
    RowCache& rc = rowCache();
    if (rc.users == 0) return nullptr;
    const Context& c = ctx();
    // The tables are selected by company and the leave by company, year and period, so a change in
    // one of these three makes the stored rows wrong. They are dropped together and the new values
    // noted; users stays as it is, because the run still holds the cache.
    if (rc.comp != c.c2comp || rc.year != c.viewyear || rc.period != c.c2period) {
        rc.tables.clear();
        rc.names.clear();
        rc.leaveRead = false;
        rc.leavePeriods.clear();
        rc.comp = c.c2comp;
        rc.year = c.viewyear;
        rc.period = c.c2period;
    }
    return &rc;
}

// Gives the rows of one table from the cache or from the database. With a live cache `only` is
// ignored: the first call reads the company's whole table and later employees are served from it,
// one query in place of one for each payslip.
TableRows employeeTable(const QString& table, const QString& prefix, const QString* only)
{
    RowCache* rc = liveCache();
    if (!rc) return readEmployeeTable(table, prefix, only);
    auto it = rc->tables.constFind(table);
    if (it == rc->tables.constEnd()) it = rc->tables.insert(table, readEmployeeTable(table, prefix));
    // Returned by value, which is cheap: the Qt containers inside share their data until one side
    // changes it.
    return *it;
}

// The same choice between cache and database for a name list, with the SQL text as its key.
QHash<QString, QString> namesOf(const QString& sql)
{
    RowCache* rc = liveCache();
    if (!rc) return readNames(sql);
    auto it = rc->names.constFind(sql);
    if (it == rc->names.constEnd()) it = rc->names.insert(sql, readNames(sql));
    return *it;
}

} // namespace

// Counted and not just switched on, so that cache objects may overlap: with two alive, the rows
// last until the second one is gone.
PayslipRowCache::PayslipRowCache() { ++rowCache().users; }

PayslipRowCache::~PayslipRowCache()
{
    RowCache& rc = rowCache();
    // The last holder to go resets the cache to an empty one. This frees the memory, and the next
    // run reads the tables again and so sees changes made in between.
    if (--rc.users == 0) rc = RowCache{};
}

// Joins the tables of the payslip into one row for each employee, in the order of `emps`. An
// employee without a record in some table still gets a row, with nulls in its columns. `lines`
// adds three more tables, among them the condensed lines and their bank. The caller owns the
// result.
std::unique_ptr<rep::MemoryRows> payslipRows(const std::vector<SlipEmployee>& emps, bool lines)
{
    // The order counts: the code below takes qvmaster as data[0], qvpaydedn as data[3] and, with
    // `lines`, qvpayline as data[6]. Add further tables at the end.
    std::vector<std::pair<const char*, const char*>> tables = {{"qvmaster", "m1"}, {"qvmtd", "m3"},   {"qvpayallow", "p3"},
                                                               {"qvpaydedn", "p4"}, {"qvmoney", "m2"}, {"qvdates", "d3"}};
    if (lines) tables.insert(tables.end(), {{"qvpayline", "p7"}, {"qvpmaster", "p5"}, {"qvtmaster", "t6"}});
    std::vector<TableRows> data;
    QStringList fields = kOwnFields;
    // For a single employee the queries are narrowed to his number. The pointer refers into
    // `emps`, which outlives its use here.
    const QString* only = emps.size() == 1 ? &emps.front().number : nullptr;
    for (const auto& [t, p] : tables) {
        // The field names are collected in the same loop as the rows, so the column order of the
        // result follows the order of the tables.
        data.push_back(employeeTable(QString::fromLatin1(t), QString::fromLatin1(p), only));
        fields += data.back().fields;
    }
    const Context& c = ctx();
    const auto ppts = namesOf(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"));
    const auto costs = namesOf(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ?"));
    const auto banks = namesOf(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ?"));
    const auto branches = namesOf(QStringLiteral("select b1bank, b1branch, b1name from qvbranch where b1comp = ?"));
    RowCache* cache = liveCache();
    QHash<QString, QString> codes;
    // With the cache the employee codes are read once for the company, like the other name lists;
    // without it the query can be limited to the single employee.
    if (cache) {
        codes = namesOf(QStringLiteral("select t6number, t6sc from qvtmaster where t6comp = ?"));
    } else {
        QSqlQuery cq = only ? dm().ibquorin.exec(QStringLiteral("select t6number, t6sc from qvtmaster where t6comp = ? and t6number = ?"),
                                                 {c.c2comp, *only})
                            : dm().ibquorin.exec(QStringLiteral("select t6number, t6sc from qvtmaster where t6comp = ?"), {c.c2comp});
        while (cq.next()) codes.insert(rightTrimmed(cq.value(0)), rightTrimmed(cq.value(1)));
    }
    // The leave pay periods of the period's leave transactions.
    QHash<QString, double> leavePeriods;
    // Leave is summed to one figure for each employee, so two transactions of 3 and 2 in the
    // period give 5. An employee without transactions gets 0 from the lookup below.
    if (!cache || !cache->leaveRead) {
        QSqlQuery lq = dm().ibquorin.exec(QStringLiteral("select l3number, sum(l3qty) from qvltran where l3comp = ? and l3taxyear = ? and "
                                                         "l3period = ? group by l3number"),
                                          {c.c2comp, c.viewyear, c.c2period});
        while (lq.next()) leavePeriods.insert(rightTrimmed(lq.value(0)), lq.value(1).toDouble());
        if (cache) {
            cache->leavePeriods = leavePeriods;
            // Set after the rows are stored, so later payslips of the run take the sums from the
            // cache even when there were none.
            cache->leaveRead = true;
        }
    } else {
        leavePeriods = cache->leavePeriods;
    }
    auto rows = std::make_unique<MemoryRows>(fields);
    for (const SlipEmployee& e : emps) {
        QVariantList r;
        r.reserve(fields.size());
        const QVariantList master = data[0].byNumber.value(e.number);
        const QVariantList paydedn = data[3].byNumber.value(e.number);
        // Reads a field of the employee's master record as trimmed text. A missing column or a
        // missing record gives an empty text, so the name lookups that use it find nothing and the
        // place stays blank.
        auto mf = [&](const char* f) {
            const int i = data[0].fields.indexOf(QString::fromLatin1(f));
            return i >= 0 && i < master.size() ? rightTrimmed(master[i]) : QString();
        };
        // The same for the deduction record, which an employee may not have.
        auto pf = [&](const char* f) {
            const int i = data[3].fields.indexOf(QString::fromLatin1(f));
            return i >= 0 && i < paydedn.size() ? rightTrimmed(paydedn[i]) : QString();
        };
        // The bank and branch the run wrote with his condensed lines (QVPAYLINE): the payment of an
        // employee whose payslip kind has no deduction record (QVPAYDEDN).
        QString lineBank, lineBranch;
        // data[6] exists only when `lines` was asked for; without this test the index would run
        // past the end of the vector.
        if (lines) {
            const QVariantList payline = data[6].byNumber.value(e.number);
            auto lf = [&](const char* f) {
                const int i = data[6].fields.indexOf(QString::fromLatin1(f));
                return i >= 0 && i < payline.size() ? rightTrimmed(payline[i]) : QString();
            };
            lineBank = lf("p7bank");
            lineBranch = lf("p7branch");
        }
        const QString bank = pf("p4bank"), usdbank = pf("p4usdbank");
        // One value for each name in kOwnFields, in that order. Branch names are looked up by bank
        // and branch together, in the "bank|branch" form that readNames builds, because a branch
        // code alone does not tell the bank.
        r << e.ppt << ppts.value(e.ppt) << e.number << costs.value(mf("m1cost")) << banks.value(bank)
          << branches.value(bank + QLatin1Char('|') + pf("p4branch")) << banks.value(usdbank)
          << branches.value(usdbank + QLatin1Char('|') + pf("p4usdbranch")) << codes.value(e.number) << e.cost
          << costs.value(e.cost) << leavePeriods.value(e.number) << banks.value(lineBank)
          << branches.value(lineBank + QLatin1Char('|') + lineBranch);
        for (size_t t = 0; t < data.size(); ++t) {
            const QVariantList v = data[t].byNumber.value(e.number);
            // Missing values are filled with nulls up to the width of the table. Without this an
            // employee lacking, say, a deduction record would have the following tables' values
            // moved under the wrong names.
            for (int i = 0; i < data[t].fields.size(); ++i) r << (i < v.size() ? v[i] : QVariant());
        }
        rows->append(r);
    }
    return rows;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Elements


// A slot of the payslip tables carries an amount.
bool slotUsed(const RowSource& r, const QString& prefix, int slot)
{
    // Half a cent is the limit, so rounding remains of the stored doubles do not count as a line.
    // The absolute value lets negative amounts count.
    return std::fabs(slip::num(r, prefix + QStringLiteral("amt") + n(slot))) >= 0.005;
}

// In a one-currency layout, lines beyond the tenth (written by the run into slots 11 to 20 when an
// employee has more than ten) are summed with line 10 into one sundry line, so no line is lost.
bool overflows(const RowSource& r, const QString& prefix)
{
    // Slot 10 is not tested: if it is the last one used, it prints as an ordinary line.
    for (int s = 11; s <= 20; ++s)
        if (slotUsed(r, prefix, s)) return true;
    return false;
}

// Starts at slot 10 because the sundry line takes that line's place on the page. With 40.00 in
// slot 10, 25.00 in slot 11 and 5.00 in slot 12 it gives 70.00; the other slots add nothing.
double sundryTotal(const RowSource& r, const QString& prefix)
{
    double t = 0;
    for (int s = 10; s <= 20; ++s) t += slip::num(r, prefix + QStringLiteral("amt") + n(s));
    return t;
}


// The heading block of a payslip (pay point, company, identity, number, cost centre, job, name,
// payment, NSSA, grade, leave, loan or pension number, pay date).
void slipFormAddHeading(Band& b, bool logo, bool both)
{
    // Left edge of the right-hand heading items; the logo payslip has them 80 further to the
    // right. x3 is the place of the pay date on both.
    const double x2 = logo ? 380 : 300, x3 = 560;
    lab(b, QStringLiteral("qrlppt"), 4, 4, QStringLiteral("Pay Point"), 40);
    fld(b, QStringLiteral("qrdppt"), 46, 4, QStringLiteral("p5ppt"), 24);
    fld(b, QStringLiteral("qrdpptdesc"), 72, 4, QStringLiteral("p1desc"), 150);
    lab(b, QStringLiteral("qrlprogname"), 230, 4, QStringLiteral("Quorin"), 60).bold();
    lab(b, QStringLiteral("qrlcomp"), x2, 4, QString(), 220).bold();
    lab(b, QStringLiteral("qrlidcap"), 4, 18, QStringLiteral("ID No"), 40);
    fld(b, QStringLiteral("qrdid"), 46, 18, QStringLiteral("m1idno"), 100);
    lab(b, QStringLiteral("qrlempno"), x2, 18, QStringLiteral("Employee No."), 60);
    fld(b, QStringLiteral("qrdempno"), x2 + 62, 18, QStringLiteral("p5number"), 40);
    // The employee code is placed on the both-currency payslip only; on the others no element
    // called qrdsc exists, so it must not be looked up there.
    if (both) fld(b, QStringLiteral("qrdsc"), x2 + 104, 18, QStringLiteral("t6sc"), 40);
    lab(b, QStringLiteral("qrlcost"), 4, 32, QStringLiteral("Cost Centre"), 50);
    fld(b, QStringLiteral("qrdcost"), 56, 32, QStringLiteral("m1cost"), 40);
    fld(b, QStringLiteral("qrdcostdesc"), 98, 32, QStringLiteral("c1desc"), 150);
    // Shares its place with the cost centre. It starts switched off, and the fill methods show one
    // of the two at most.
    lab(b, QStringLiteral("qrlytd"), 4, 32, QStringLiteral("YTD Payslip"), 80).enabled = false;
    lab(b, QStringLiteral("qrljob"), x2, 32, QStringLiteral("Job Title"), 50).when([](const RowSource& r) { return !str(r, "m1job").isEmpty(); });
    fld(b, QStringLiteral("qrdjob"), x2 + 62, 32, QStringLiteral("m1job"), 150);
    // The calculation is a placeholder. The name depends on the request, so the fill methods
    // replace it before printing.
    calcText(b, QStringLiteral("qrdname"), 4, 46, [](const RowSource&) { return QVariant(); }, 260).bold();
    lab(b, QStringLiteral("qrlpaidby"), 4, 60, QStringLiteral("Paid By"), 40);
    calcText(b, QStringLiteral("qrdpaidby"), 46, 60, [](const RowSource& r) {
        // A bank number other than 0 in the deduction record means payment through a bank and
        // prints its name; otherwise the pay method of the allowance record is printed as it
        // stands.
        if (r.value(QStringLiteral("p4bank")).toInt() != 0) return QVariant(QStringLiteral("Bank ") + str(r, "bankname"));
        return QVariant(str(r, "p3paymethod"));
    }, 180);
    lab(b, QStringLiteral("qrlbranch"), 230, 60, QStringLiteral("Branch"), 34);
    fld(b, QStringLiteral("qrdbranch"), 266, 60, QStringLiteral("branchname"), 120);
    lab(b, QStringLiteral("qrlacnt"), x2 + 100, 60, QStringLiteral("Acnt"), 24);
    fld(b, QStringLiteral("qrdacnt"), x2 + 126, 60, QStringLiteral("p4acnt"), 100);
    lab(b, QStringLiteral("qrlnssa"), 4, 74, QStringLiteral("NSSA No"), 40);
    fld(b, QStringLiteral("qrdnssa"), 46, 74, QStringLiteral("m1nssano"), 80);
    lab(b, QStringLiteral("qrlgrade"), 140, 74, QStringLiteral("Grade"), 30);
    fld(b, QStringLiteral("qrdgrade"), 172, 74, QStringLiteral("m1grade"), 50);
    lab(b, QStringLiteral("qrllvetaken"), 230, 74, QStringLiteral("Leave Taken"), 52);
    b.add(Element::number(QStringLiteral("qrdlvetaken"), 284, 74, QStringLiteral("m2lvetaken"), QStringLiteral("0.##"), 30)).size(7);
    lab(b, QStringLiteral("qrllvetakenunit"), 316, 74, QStringLiteral("Days"), 30);
    lab(b, QStringLiteral("qrllvedue"), 350, 74, QStringLiteral("Leave Due"), 44);
    b.add(Element::number(QStringLiteral("qrdlvedue"), 396, 74, QStringLiteral("m2lvedue"), QStringLiteral("0.###"), 30)).size(7);
    lab(b, QStringLiteral("qrllveunit"), 428, 74, QStringLiteral("Days"), 30);
    lab(b, QStringLiteral("qrlloandedn"), 4, 88, QStringLiteral("Loan Dedn"), 70).when(nonZero(QStringLiteral("p4loanamt")));
    amt(b, QStringLiteral("qrdloandedn"), 76, 88, QStringLiteral("p4loanamt"), 60);
    // The caption also appears when a loan was deducted but the balance is down to 0, so that the
    // last instalment is explained.
    lab(b, QStringLiteral("qrlloanbal"), 140, 88, QStringLiteral("Loan Balance"), 70).when([](const RowSource& r) {
        return num(r, "p4loanbal") > 0 || num(r, "p4loanamt") > 0;
    });
    amt(b, QStringLiteral("qrdloanbal"), 212, 88, QStringLiteral("p4loanbal"), 60);
    // The pension number lies over the loan balance and starts switched off; applyOptions shows
    // one of them and hides the other.
    lab(b, QStringLiteral("qrlpensionno"), 140, 88, QStringLiteral("Pension No"), 50).enabled = false;
    fld(b, QStringLiteral("qrdpensionno"), 192, 88, QStringLiteral("m1pensionno"), 80).enabled = false;
    // Printed for a status that is neither empty nor "N".
    lab(b, QStringLiteral("qrlearly"), 300, 88, QStringLiteral("Early Paid"), 50).when([](const RowSource& r) {
        const QString s = str(r, "m1status");
        return !s.isEmpty() && s != QLatin1String("N");
    });
    lab(b, QStringLiteral("qrlpaydate"), x3, 88, QStringLiteral("Pay Date"), 40);
    // The date is taken from the context when the form is built and not from the rows, so the pay
    // date must be set before the form is created.
    lab(b, QStringLiteral("qrdpaydate"), x3 + 42, 88, ctx().c2paydate, 80);
    hline(b, QStringLiteral("qrline1"), 0, 99, 786);
}

// The Income column's first line and the name, filled from the options.
void setNameStyle(Layout& l)
{
    // Replaces the name calculation of the heading. Style and nickname option are copied into the
    // calculation because it runs later, row by row, when the page is laid out.
    const Context& c = ctx();
    const QString style = payslipreq().namestyle;
    const bool nick = c.p7flag74 == Y;
    l.element(QStringLiteral("qrdname")).calc = [style, nick](const RowSource& r) {
        QString first;
        // "Y" prints the first name or, with the option, the nickname; "W" puts the years worked
        // in front, such as "Worked 12 Years" before the surname; anything else prints the
        // initials.
        if (style == QLatin1String("Y"))
            first = nick ? str(r, "m1nickname") : str(r, "m1first");
        else if (style == QLatin1String("W"))
            first = QStringLiteral("Worked ") + QString::number(r.value(QStringLiteral("d3worked")).toInt()) + QStringLiteral(" Years");
        else
            first = str(r, "m1inits");
        // Trimming removes the blank that would stand before the surname when the first part is
        // empty.
        return QVariant((first + QLatin1Char(' ') + str(r, "m1name")).trimmed());
    };
}

} // namespace

// Formats with the same mask as the amount elements, so a text built elsewhere shows an amount as
// the payslip does; the padding is cut off.
QString payslipAmountText(double v) { return rep::displayText(QVariant(v), kAmt).trimmed(); }

// =============================================================================================
// Bordered payslip

Tqvqborderall::Tqvqborderall() : PayslipForm(QStringLiteral("Tqvqborderall")) { build(false); }

// For derived forms. It does not build the layout, because the derived constructor has to choose
// the variant; Tqvqbnewlogo calls build(true) itself.
Tqvqborderall::Tqvqborderall(const QString& className) : PayslipForm(className) {}

// Lays out the page for both the bordered and the logo payslip. Items that depend on options are
// placed too, some on top of each other and switched off, so applyOptions can change them by name
// without moving anything. Element names are therefore fixed: a renamed element must be renamed
// there as well.
void Tqvqborderall::build(bool logo)
{
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = logo ? QStringLiteral("New Logo Payslip ") : QStringLiteral("Bordered Payslip ");
    l.page.landscape();
    Band& gh = l.addBand(QStringLiteral("qrgppt"), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("p5ppt");
    gh.reprintOnNewPage = false;
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 470);
    // The logo takes 60 at the top. This offset is added to the heading, the captions, the body
    // and the frame, so the parts move down together.
    const double headTop = logo ? 60 : 0;
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 420 + headTop);
    if (logo) {
        Element img;
        img.name = QStringLiteral("qrilogo");
        img.kind = ElementKind::Image;
        img.left = 4;
        img.top = 4;
        img.width = 120;
        img.height = 54;
        b.add(img);
    }
    // Heading (moved down by the logo's height on the logo payslip).
    Band heading;
    // The heading is built in a band of its own and then copied, because the shared routine places
    // it at fixed heights. Only the copies are shifted by the logo's height.
    slipFormAddHeading(heading, logo, false);
    for (Element e : heading.elements) {
        e.top += headTop;
        b.add(e);
    }
    const double t = kBodyTop + headTop;
    const double hy = 102 + headTop;
    lab(b, QStringLiteral("qrhcd1"), 0, hy, QStringLiteral("Cd"), 20).bold();
    lab(b, QStringLiteral("qrhincome"), 22, hy, QStringLiteral("Income"), 110).bold();
    lab(b, QStringLiteral("qrhqty"), 134, hy, QStringLiteral("Qty"), 40).bold().right();
    lab(b, QStringLiteral("qrhcd2"), 244, hy, QStringLiteral("Cd"), 20).bold();
    lab(b, QStringLiteral("qrhsundry"), 266, hy, QStringLiteral("Sundry Deductions"), 110).bold();
    lab(b, QStringLiteral("qrhstd"), 446, hy, QStringLiteral("Std Deductions"), 100).bold();
    lab(b, QStringLiteral("qrhsummary"), 616, hy, QStringLiteral("Summary"), 90).bold();
    hline(b, QStringLiteral("qrline2"), 0, hy + 12, 786);

    // ---- Income column ----
    double y = t;
    // First line of the Income column. Caption and amount are replaced in applyOptions when a rate
    // or a net salary is to be printed.
    calcText(b, QStringLiteral("qrdsalcap"), 22, y, [](const RowSource&) { return QVariant(QStringLiteral("Basic Salary")); }, 110);
    b.add(Element::number(QStringLiteral("qrddays"), 134, y, QStringLiteral("m1days"), slip::kQty, 40)).right().size(7);
    amt(b, QStringLiteral("qrdsalary"), 176, y, QStringLiteral("m3salary"));
    y += kSlipFormPitch;
    // Ten allowance slots, one row each. Rows are fixed to slots, so an unused slot leaves its row
    // empty and does not pull the later ones up.
    for (int s = 1; s <= 10; ++s, y += kSlipFormPitch) {
        const QString p = n(s);
        Element code = Element::number(QStringLiteral("qrdacode") + p, 0, y, QStringLiteral("p3all") + p, kCode, 20);
        // The first slot prints no code when the stored value is 0 or 3; the other slots show
        // theirs through the code mask.
        if (s == 1)
            code.calc = [](const RowSource& r) {
                const int v = r.value(QStringLiteral("p3all1")).toInt();
                return v == 0 || v == 3 ? QVariant() : QVariant(v);
            };
        b.add(code).size(7);
        fld(b, QStringLiteral("qrdadesc") + p, 22, y, QStringLiteral("p3desc") + p, 110);
        b.add(Element::number(QStringLiteral("qrdaqty") + p, 134, y, QStringLiteral("p3qty") + p, slip::kQty, 40)).right().size(7);
        amt(b, QStringLiteral("qrdaamt") + p, 176, y, QStringLiteral("p3amt") + p);
    }
    // The caption has its own test on the amount, since a caption would otherwise print beside an
    // empty amount.
    lab(b, QStringLiteral("qrlroundall"), 22, y, QStringLiteral("Rounding Allow"), 110).when(nonZero(QStringLiteral("m3roundall")));
    amt(b, QStringLiteral("qrdroundall"), 176, y, QStringLiteral("m3roundall"));
    y += kSlipFormPitch;
    // The caption is filled in by applyOptions, which knows the company's own name for short time.
    calcText(b, QStringLiteral("qrlstime"), 22, y, [](const RowSource&) { return QVariant(); }, 70).when(nonZero(QStringLiteral("m3stime")));
    b.add(Element::number(QStringLiteral("qrdstimeqty"), 134, y, QStringLiteral("m1stime"), slip::kQty, 40)).right().size(7).when(nonZero(QStringLiteral("m3stime")));
    // Short time is taken off the basic salary: shown as a negative amount of the Income column.
    calcAmt(b, QStringLiteral("qrdstime"), 176, y, [](const RowSource& r) { return QVariant(-num(r, "m3stime")); });

    // ---- Sundry deductions column ----
    y = t;
    for (int s = 1; s <= 10; ++s, y += kSlipFormPitch) {
        const QString p = n(s);
        const QString code = QStringLiteral("p4ded") + p;
        // Slots holding a standard deduction are blanked in this column, as those amounts appear
        // under Std Deductions. The field name is captured by value because the test runs after
        // this loop has ended.
        const rep::RowTest sundry = [code](const RowSource& r) { return !standardDeduction(r.value(code).toInt()); };
        b.add(Element::number(QStringLiteral("qrddcode") + p, 244, y, code, kCode, 20)).size(7).when(sundry);
        fld(b, QStringLiteral("qrdddesc") + p, 266, y, QStringLiteral("p4desc") + p, 110).when(sundry);
        amt(b, QStringLiteral("qrddamt") + p, 378, y, QStringLiteral("p4amt") + p).when(sundry);
    }
    lab(b, QStringLiteral("qrlroundbf"), 266, y, QStringLiteral("Rounding Dedn"), 110).when(nonZero(QStringLiteral("m3roundbf")));
    amt(b, QStringLiteral("qrdroundbf"), 378, y, QStringLiteral("m3roundbf"));
    y += kSlipFormPitch;
    lab(b, QStringLiteral("qrlnegall"), 266, y, QStringLiteral("Negative Pay"), 110).when(nonZero(QStringLiteral("m3negall")));
    amt(b, QStringLiteral("qrdnegall"), 378, y, QStringLiteral("m3negall"));
    y += kSlipFormPitch;
    lab(b, QStringLiteral("qrltotsundry"), 266, y, QStringLiteral("Total Sundry"), 110);
    amt(b, QStringLiteral("qrdtotsundry"), 378, y, QStringLiteral("m3odedns"));
    y += kSlipFormPitch;
    lab(b, QStringLiteral("qrltotstd"), 266, y, QStringLiteral("Tot Std Dedns"), 110);
    // PAYE is stored apart from the other standard deductions, so both are added: 120.00 and 80.00
    // print as 200.00.
    calcAmt(b, QStringLiteral("qrdtotstd"), 378, y, [](const RowSource& r) { return QVariant(num(r, "m3dedns") + num(r, "m3paye")); });

    // ---- Standard deductions column ----
    y = t;
    // One line of the Standard deductions column: the tail of its element names, its caption and
    // the way its amount is worked out.
    struct Std {
        const char* name;
        QString caption;
        rep::RowValue value;
    };
    const Context& c = ctx();
    // These helpers keep the bare pointer to the field name. That holds as long as they are given
    // string literals, which live for the whole program; a temporary text would be gone when the
    // row is printed.
    auto field = [](const char* f) -> rep::RowValue { return [f](const RowSource& r) { return QVariant(num(r, f)); }; };
    auto sum2 = [](const char* a, const char* b2) -> rep::RowValue { return [a, b2](const RowSource& r) { return QVariant(num(r, a) + num(r, b2)); }; };
    // The captions follow the country: NAPSA for "Zam", NSSF and NHIF for "Ken", and NSSA and NEC
    // for others. The fields behind them stay the same.
    const QString nssa = is(c.c2country, "Zam") ? QStringLiteral("NAPSA") : is(c.c2country, "Ken") ? QStringLiteral("NSSF") : QStringLiteral("NSSA");
    const QString nec = is(c.c2country, "Ken") ? QStringLiteral("NHIF") : QStringLiteral("NEC");
    const std::vector<Std> stds = {
        {"paye", QStringLiteral("PAYE + Aids"), field("m3paye")},
        {"fune", c.p7funname.trimmed().isEmpty() ? QStringLiteral("Funeral") : c.p7funname.trimmed(), field("m3fune")},
        {"nssa", nssa, field("m3nssae")},
        {"pension", c.p7penname.trimmed().isEmpty() ? QStringLiteral("Pension") : c.p7penname.trimmed(), field("m3pensione")},
        {"nec", nec, field("m3nece")},
        {"medaid", QStringLiteral("Medical Aid"), sum2("m3medaide", "m3medaiddep")},
        {"union", QStringLiteral("Union"), [](const RowSource& r) {
             // The second union field is used when the first is exactly zero; the two are not
             // added together.
             const double u = num(r, "m3union");
             return QVariant(u != 0 ? u : num(r, "m3zunionb"));
         }},
        {"pension2", c.p7pen2name.trimmed().isEmpty() ? QStringLiteral("2nd Pension") : c.p7pen2name.trimmed(), field("m3pension2e")},
        {"usdmedaid", QStringLiteral("US$ Medical Aid"), sum2("m3nstmedaide", "m3umedaiddep")},
        {"negbf", QStringLiteral("Neg Pay Bfwd"), field("m3negbf")},
    };
    for (const Std& s : stds) {
        const QString nm = QString::fromLatin1(s.name);
        rep::RowValue v = s.value;
        // Tests the worked-out value and not one field, so a line that sums two fields shows when
        // either part makes it at least half a cent.
        auto shown = [v](const RowSource& r) { return std::fabs(v(r).toDouble()) >= 0.005; };
        Element& capEl = lab(b, QStringLiteral("qrls") + nm, 446, y, s.caption, 100).when(shown);
        // The union's own name can differ between employees, so this caption is read from the row
        // and "Union" is used when none is stored. The element becomes a Field for that; the comma
        // keeps both assignments under the one condition.
        if (nm == QLatin1String("union"))
            capEl.calc = [](const RowSource& r) {
                const QString u = str(r, "m3unionname");
                return QVariant(u.isEmpty() ? QStringLiteral("Union") : u);
            }, capEl.kind = ElementKind::Field;
        calcAmt(b, QStringLiteral("qrds") + nm, 548, y, v);
        // The row is used up even if its amount does not print: places are set once for all
        // employees, so an absent deduction leaves a gap.
        y += kSlipFormPitch;
    }

    // ---- Summary column ----
    y = t;
    // Adds one summary line and moves down a row. The name becomes part of both element names,
    // "qrlm" for the caption and "qrdm" for the amount, which is how applyOptions finds them.
    auto sumLine = [&](const char* nm, const QString& caption, rep::RowValue v) {
        lab(b, QStringLiteral("qrlm") + QString::fromLatin1(nm), 616, y, caption, 90);
        calcAmt(b, QStringLiteral("qrdm") + QString::fromLatin1(nm), 706, y, std::move(v), 74);
        y += kSlipFormPitch;
    };
    sumLine("salary", QStringLiteral("Basic Salary"), field("m3salary"));
    sumLine("allow", QStringLiteral("Allowances"), field("m3earnings"));
    sumLine("gross", QStringLiteral("Gross"), field("m3prgross"));
    sumLine("ben", QStringLiteral("Benefits"), field("m3ben"));
    sumLine("stime", QStringLiteral("Short Time"), field("m3stime"));
    sumLine("std", QStringLiteral("Standard"), field("m3dedns"));
    sumLine("sundry", QStringLiteral("Sundry Dedns"), field("m3odedns"));
    sumLine("paye", QStringLiteral("PAYE"), field("m3paye"));
    sumLine("totdedns", QStringLiteral("Tot Dedns"), field("m3totdedns"));
    lab(b, QStringLiteral("qrlmnet"), 616, y, QStringLiteral("Net Pay Due"), 90).bold();
    calcAmt(b, QStringLiteral("qrdmnet"), 706, y, field("m3net"), 74).bold();
    y += kSlipFormPitch;
    lab(b, QStringLiteral("qrlnettime"), 616, y, QStringLiteral("Net Days"), 90);
    b.add(Element::number(QStringLiteral("qrdnettime"), 706, y, QStringLiteral("m1nettime"), QStringLiteral("0.##"), 74)).right().size(7);
    lab(b, QStringLiteral("qrlarrears"), 616, y + kSlipFormPitch, QStringLiteral("Arrears B/Fwd"), 90).enabled = false;

    // ---- Foot ----
    const double fy = t + 15 * kSlipFormPitch;
    // The foot starts 15 rows below the body top, at 356 on the bordered payslip. The longest
    // column, the sundry deductions with ten slots and four closing lines, uses 14 rows, so one
    // row stays free; a further line there needs this moved.
    hline(b, QStringLiteral("qrline3"), 0, fy - 4, 786);
    lab(b, QStringLiteral("qrlfgross"), 4, fy, QStringLiteral("Gross Pay"), 60);
    calcAmt(b, QStringLiteral("qrdfgross"), 66, fy, field("m3prgross"));
    lab(b, QStringLiteral("qrlcmedexp"), 140, fy, QStringLiteral("Curr Med Exp"), 60);
    calcAmt(b, QStringLiteral("qrdcmedexp"), 202, fy, field("m3cmedexp"));
    lab(b, QStringLiteral("qrlymedexp"), 276, fy, QStringLiteral("YTD Med Exp"), 60);
    calcAmt(b, QStringLiteral("qrdymedexp"), 338, fy, field("m3ymedexp"));
    lab(b, QStringLiteral("qrlfben"), 412, fy, QStringLiteral("Benefits"), 60);
    calcAmt(b, QStringLiteral("qrdfben"), 474, fy, field("m3ben"));
    lab(b, QStringLiteral("qrlpaidto"), 548, fy, QStringLiteral("Paid to "), 40).enabled = false;
    fld(b, QStringLiteral("qrdpaidto"), 590, fy, QStringLiteral("p4payee"), 190).enabled = false;
    const double fy2 = fy + kSlipFormPitch;
    // The year-to-date medical aid as the run stored it (this period included).
    lab(b, QStringLiteral("qrlytdmedaid"), 4, fy2, QStringLiteral("YTD Med Aid"), 60);
    calcAmt(b, QStringLiteral("qrdytdmedaid"), 66, fy2, field("m3ytdmedaide"));
    lab(b, QStringLiteral("qrlcompmedaid"), 140, fy2, QStringLiteral("Comp M/Aid"), 60);
    calcAmt(b, QStringLiteral("qrdcompmedaid"), 202, fy2, field("m3medaidc"));
    lab(b, QStringLiteral("qrlytdcomedaid"), 276, fy2, QStringLiteral("YTD Co M/Aid"), 60);
    calcAmt(b, QStringLiteral("qrdytdcomedaid"), 338, fy2, field("m3ytdmedaidc"));
    // The US$ figures lie exactly over the local ones and start switched off. Showing both sets
    // would print one over the other.
    lab(b, QStringLiteral("qrlusdytdmedaid"), 4, fy2, QStringLiteral("US$ YTD M/Aid"), 60).enabled = false;
    calcAmt(b, QStringLiteral("qrdusdytdmedaid"), 66, fy2, field("m3nstytdmedaide")).enabled = false;
    lab(b, QStringLiteral("qrlusdcompmedaid"), 140, fy2, QStringLiteral("US$ Comp M/Aid"), 60).enabled = false;
    calcAmt(b, QStringLiteral("qrdusdcompmedaid"), 202, fy2, field("m3nstmedaidc")).enabled = false;
    lab(b, QStringLiteral("qrlusdytdcomedaid"), 276, fy2, QStringLiteral("US$ YTD Co M/Aid"), 60).enabled = false;
    calcAmt(b, QStringLiteral("qrdusdytdcomedaid"), 338, fy2, field("m3nstytdmedaidc")).enabled = false;
    lab(b, QStringLiteral("qrloutst"), 412, fy2, QStringLiteral("Outstanding"), 60).enabled = false;
    calcAmt(b, QStringLiteral("qrdoutst1"), 474, fy2, field("m1outst1")).enabled = false;
    calcAmt(b, QStringLiteral("qrdoutst2"), 538, fy2, field("m1outst2")).enabled = false;
    const double fy3 = fy2 + kSlipFormPitch;
    // Two comment elements share this place, one for the request's comment and one for its first
    // long comment. applyOptions switches on one of them at most.
    lab(b, QStringLiteral("qrlcomment"), 4, fy3, QString(), 400).enabled = false;
    lab(b, QStringLiteral("qrlcomment2"), 4, fy3, QString(), 400).enabled = false;
    lab(b, QStringLiteral("qrlcurrcap"), 412, fy3, QString(), 200);
    lab(b, QStringLiteral("qrldaysworked"), 616, fy3, QStringLiteral("Days Worked"), 60).enabled = false;
    b.add(Element::number(QStringLiteral("qrddaysworked"), 706, fy3, QStringLiteral("m1nettime"), QStringLiteral("0.##"), 74)).right().size(7).enabled = false;
    // The names run from qrllong2 to qrllong5, while the texts they receive are numbered 0 to 3.
    for (int i = 0; i < 4; ++i)
        lab(b, QStringLiteral("qrllong") + n(i + 2), 4, fy3 + kSlipFormPitch * (i + 1), QString(), 600).enabled = false;
    if (logo) {
        // The signature lines stand two rows under the third foot row, at 480 on this layout,
        // which is why the frame is made taller when they are shown.
        const char* sig[] = {"Prepared By ..............................", "Approved By ..............................",
                             "Received By .............................."};
        for (int i = 0; i < 3; ++i)
            lab(b, QStringLiteral("qrlsign") + n(i + 1), 4 + 260 * i, fy3 + 2 * kSlipFormPitch, QString::fromLatin1(sig[i]), 250).enabled = false;
    }
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlend"), 0, 4, slip::kEndOfReport, 786).centre();
}

// Fits the finished layout to the company's settings and the request. It changes elements by name
// and several steps overrule earlier ones, so their order matters. It is written for a freshly
// built form: comments, for example, are switched on here but not off again.
void Tqvqborderall::applyOptions(bool logo)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    auto show = [&l](const char* nm, bool on) { l.show(QString::fromLatin1(nm), on); };
    // Identity.
    show("qrlidcap", !is(r.idno, "N"));
    show("qrdid", !is(r.idno, "N"));
    // The "T" choice swaps caption and field together; changing only one would label the wrong
    // number.
    l.element(QStringLiteral("qrlidcap")).caption = is(r.idno, "T") ? QStringLiteral("Tin No") : QStringLiteral("ID No");
    l.element(QStringLiteral("qrdid")).field = is(r.idno, "T") ? QStringLiteral("m1tinno") : QStringLiteral("m1idno");
    // Currency caption and the company.
    l.element(QStringLiteral("qrlcurrcap")).caption = c.currcaption;
    l.element(QStringLiteral("qrlcomp")).caption = c.c2name;
    // Comment.
    if (c.p7flag76 == Y) {
        // This option takes precedence over the request's comment, which is then not printed. It
        // also brings in the two outstanding amounts and takes the benefits out of the foot.
        show("qrlcomment2", true);
        l.element(QStringLiteral("qrlcomment2")).caption = r.longcomments[0];
        show("qrloutst", true);
        show("qrdoutst1", true);
        show("qrdoutst2", true);
        show("qrlfben", false);
        show("qrdfben", false);
    } else if (!r.comment.trimmed().isEmpty()) {
        show("qrlcomment", true);
        // Cut to 70 characters because the comment has a single line of fixed width.
        l.element(QStringLiteral("qrlcomment")).caption = r.comment.left(70);
    }
    // Medical aid: the US$ lines with the option, else the local ones.
    const bool usdMed = is(r.medaid, "Y");
    // The two loops use opposite conditions, so exactly one of the two overlapping sets prints.
    for (const char* nm : {"qrlytdmedaid", "qrdytdmedaid", "qrlcompmedaid", "qrdcompmedaid", "qrlytdcomedaid", "qrdytdcomedaid"}) show(nm, !usdMed);
    for (const char* nm : {"qrlusdytdmedaid", "qrdusdytdmedaid", "qrlusdcompmedaid", "qrdusdcompmedaid", "qrlusdytdcomedaid", "qrdusdytdcomedaid"})
        show(nm, usdMed);
    // Pension number in place of the loan balance.
    const bool pension = is(r.pensionno, "Y");
    // Pension number and loan balance share a place, so each pair is the opposite of the other.
    show("qrlpensionno", pension);
    show("qrdpensionno", pension);
    show("qrlloanbal", !pension);
    show("qrdloanbal", !pension);
    // Net time.
    const bool nettime = is(r.nettime, "Y");
    show("qrlnettime", nettime);
    show("qrdnettime", nettime);
    show("qrddays", nettime);
    l.element(QStringLiteral("qrlnettime")).caption = is(c.c2timehd, "H") ? QStringLiteral("Net Hours") : QStringLiteral("Net Days");
    // Old number.
    if (is(r.oldno, "Y") && c.p7flag54 == Y) l.element(QStringLiteral("qrdempno")).field = QStringLiteral("m1oldnumber");
    // Paid to.
    show("qrlpaidto", c.p7flag99 == Y);
    show("qrdpaidto", c.p7flag99 == Y);
    setNameStyle(l);
    // Cost centre, or "YTD Payslip" in scope "P" only; a current payslip without a cost centre
    // leaves the place empty.
    const bool ytd = is(c.callmode, "P");
    // Cost centre and "YTD Payslip" share a place; excluding the year-to-date case here keeps them
    // apart.
    const bool cost = is(r.cost, "Yes") && !ytd;
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) show(nm, cost);
    show("qrlytd", ytd);
    show("qrlgrade", is(r.showgrade, "Y"));
    show("qrdgrade", is(r.showgrade, "Y"));
    // Long comment (the bordered payslip only): four more lines in a taller box. Every payslip
    // fits one landscape page with its pay-point heading.
    const bool longc = is(r.longcomment, "Y") && !logo;
    // Four texts are read from longcomments even when the lines stay hidden, so the request must
    // hold at least four entries.
    for (int i = 0; i < 4; ++i) {
        Element& e = l.element(QStringLiteral("qrllong") + n(i + 2));
        e.enabled = longc;
        e.caption = r.longcomments[size_t(i)];
    }
    // The band has to enclose the frame. The long comment's last line starts at 452 and needs the
    // frame of 495 set below, and the band of 505 holds that frame.
    l.band(QStringLiteral("dtbemployee")).height = logo ? 505 : longc ? 505 : 470;
    if (longc) l.element(QStringLiteral("qrshape")).height = 495;
    // Leave, job, days worked.
    show("qrllvedue", is(r.lvedue, "Y"));
    show("qrdlvedue", is(r.lvedue, "Y"));
    show("qrllveunit", is(r.lvedue, "Y"));
    show("qrllvetaken", is(r.lvetaken, "Y"));
    show("qrdlvetaken", is(r.lvetaken, "Y"));
    show("qrllvetakenunit", is(r.lvetaken, "Y"));
    // An empty setting counts as days; a value other than "D" gives hours. Leave taken and leave
    // due use the same unit.
    const QString unit = is(c.c2leavehd, "D") || c.c2leavehd.isEmpty() ? QStringLiteral("Days") : QStringLiteral("Hours");
    l.element(QStringLiteral("qrllveunit")).caption = unit;
    l.element(QStringLiteral("qrllvetakenunit")).caption = unit;
    show("qrljob", is(r.job, "Yes"));
    show("qrdjob", is(r.job, "Yes"));
    show("qrldaysworked", c.p7flag31 == Y);
    show("qrddaysworked", c.p7flag31 == Y);
    // Loan captions.
    const QString loan = c.p7loanname.trimmed().isEmpty() ? QStringLiteral("Loan") : c.p7loanname.trimmed();
    // The company's own loan name goes into both captions: "Advance" gives "Advance Dedn" and
    // "Advance Balance".
    l.element(QStringLiteral("qrlloandedn")).caption = loan + QStringLiteral(" Dedn");
    l.element(QStringLiteral("qrlloanbal")).caption = loan + QStringLiteral(" Balance");
    // Total deductions.
    const bool totdedns = c.p7flag114 == N;
    show("qrlmtotdedns", totdedns);
    show("qrdmtotdedns", totdedns);
    // Unless the net basic salary is printed, short time shows as a line of its own and is added
    // to the total: 300.00 of deductions and 20.00 of short time give 320.00. Otherwise the stored
    // total is printed unchanged.
    if (totdedns && c.p7flag62 != Y)
        l.element(QStringLiteral("qrdmtotdedns")).calc = [](const RowSource& rr) { return QVariant(num(rr, "m3totdedns") + num(rr, "m3stime")); };
    // Salary line: bonus runs print none; wages companies show the rate; with P7FLAG62 "Y" the net
    // basic salary without the short-time lines.
    const bool bonus = !c.c2f6.isEmpty() && c.c2f6 != N;
    const bool wages = !is(c.c2sw, "S");
    // The net basic salary replaces the salary and its short-time lines together; the steps below
    // all follow this one switch.
    const bool netBasic = c.p7flag62 == Y;
    for (const char* nm : {"qrdsalcap", "qrddays", "qrdsalary", "qrlmsalary", "qrdmsalary"}) show(nm, !bonus);
    // Comes after the total deductions were switched by their own option, so that a bonus run
    // hides them in either case.
    if (bonus) {
        show("qrlmtotdedns", false);
        show("qrdmtotdedns", false);
    }
    // "A" prints the rate without decimals, so 12.50 loses its fraction; the others show up to
    // two.
    const QString rateMask = is(c.p7flag122, "A") ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.##");
    const bool showRate = wages && c.q1flag57 != Y;
    // The order of the tests sets the priority: net basic salary first, then the rate, then the
    // plain caption. The choices are copied into the calculation, which runs later for each row.
    l.element(QStringLiteral("qrdsalcap")).calc = [netBasic, showRate, rateMask](const RowSource& rr) {
        if (netBasic) return QVariant(QStringLiteral("Net Basic Salary"));
        if (showRate) return QVariant(QStringLiteral("Rate ") + formatFloat(num(rr, "m3rate"), rateMask));
        return QVariant(QStringLiteral("Basic Salary"));
    };
    // Must stay after the loop above, which switches the days on for every run that is not a bonus
    // run.
    if (!showRate) show("qrddays", false);
    // The salary is shown in the Income column and in the Summary; both are turned to the net
    // figure so that they agree.
    if (netBasic) {
        l.element(QStringLiteral("qrdsalary")).field = QStringLiteral("m3netsal");
        l.element(QStringLiteral("qrlmsalary")).caption = QStringLiteral("Net Basic Salary");
        l.element(QStringLiteral("qrdmsalary")).calc = [](const RowSource& rr) { return QVariant(num(rr, "m3netsal")); };
    }
    const QString stimeName = c.p7stimename.trimmed().isEmpty() ? QStringLiteral("Short Time") : c.p7stimename.trimmed();
    l.element(QStringLiteral("qrlstime")).calc = [stimeName](const RowSource&) { return QVariant(stimeName); };
    // With the net basic salary the short time is already taken off, so its lines in the Income
    // column and in the Summary go, else it would seem to be deducted twice.
    show("qrlstime", !netBasic);
    show("qrdstimeqty", !netBasic);
    show("qrdstime", !netBasic);
    show("qrlmstime", !netBasic);
    show("qrdmstime", !netBasic);
    // One currency per payslip: lines beyond the tenth fold into the tenth as the sundry line.
    if (!is(c.p7flag122, "E") && !is(c.p7flag122, "C")) {
        // Runs once for allowances and once for deductions. For a payslip with values in slots 11
        // to 20 the tenth line loses its code, takes the sundry caption and shows the sum from
        // slot 10 on; other payslips print slot 10 as usual. The test is made for each row, so
        // both kinds can occur in one run.
        for (const auto& [pre, cap] : {std::pair<QString, QString>{QStringLiteral("p3"), QStringLiteral("Sundry Allow")},
                                       std::pair<QString, QString>{QStringLiteral("p4"), QStringLiteral("Sundry Dedns")}}) {
            // The letter leads to the element names set in build: "a" gives qrdacode10, qrdadesc10
            // and qrdaamt10, "d" the same three for deductions.
            const QString side = pre == QLatin1String("p3") ? QStringLiteral("a") : QStringLiteral("d");
            const QString codeField = pre == QLatin1String("p3") ? QStringLiteral("p3all10") : QStringLiteral("p4ded10");
            const QString descField = pre + QStringLiteral("desc10");
            const QString amtField = pre + QStringLiteral("amt10");
            const QString p = pre, caption = cap;
            l.element(QStringLiteral("qrd") + side + QStringLiteral("code10")).calc = [p, codeField](const RowSource& rr) {
                return overflows(rr, p) ? QVariant() : rr.value(codeField);
            };
            l.element(QStringLiteral("qrd") + side + QStringLiteral("desc10")).calc = [p, descField, caption](const RowSource& rr) {
                return overflows(rr, p) ? QVariant(caption) : rr.value(descField);
            };
            l.element(QStringLiteral("qrd") + side + QStringLiteral("amt10")).calc = [p, amtField](const RowSource& rr) {
                return overflows(rr, p) ? QVariant(sundryTotal(rr, p)) : rr.value(amtField);
            };
        }
    }
    // Heading: the pay-point pair or the company label by the heading switch.
    const bool pptHead = repvars().headingmode == Y;
    // Either the pay point or the company name heads the payslip, as these use opposite
    // conditions.
    for (const char* nm : {"qrlppt", "qrdppt", "qrdpptdesc"}) show(nm, pptHead);
    show("qrlcomp", !pptHead);
    if (logo) {
        for (int i = 1; i <= 3; ++i) show(("qrlsign" + std::to_string(i)).c_str(), c.p7flag67 == Y);
    }
    // New page per pay point.
    l.band(QStringLiteral("qrgppt")).forceNewPage = is(r.newpage, "Yes");
    // The group band is emptied first because the caption is added here and not in build; a second
    // call would otherwise add a second element of the same name.
    l.band(QStringLiteral("qrgppt")).elements.clear();
    lab(l.band(QStringLiteral("qrgppt")), QStringLiteral("qrgpptcap"), 0, 2, QString(), 300).calc = [](const RowSource& rr) {
        return QVariant(QStringLiteral("Pay Point ") + str(rr, "p5ppt") + QLatin1Char(' ') + str(rr, "p1desc"));
    };
    // lab makes a fixed caption, but this text comes from the row, so the element is turned into a
    // Field, as for the union name.
    l.element(QStringLiteral("qrgpptcap")).kind = ElementKind::Field;
    // End of report: whole runs only.
    l.band(QStringLiteral("qrbsummary")).enabled = !is(r.specificstaff, "Y");
}

// Puts the employees' rows under the first layout. Clearing cursors_ also destroys the rows of
// earlier totals, so this has to run before buildTotals. The layout gets a plain pointer and
// cursors_ must live as long as the layout is printed.
void Tqvqborderall::loadRows(const std::vector<SlipEmployee>& emps)
{
    cursors_.clear();
    cursors_.push_back(payslipRows(emps));
    QuickRep1->rows = cursors_.back().get();
    employees_ = int(emps.size());
}

// Decides whether totals belong to this run and, if so, builds QuickRep3: a heading with the
// stored figures of each pay point, then its allowance and deduction lines. When the conditions
// fail it returns early and leaves totalsOn_ false.
void Tqvqborderall::buildTotals(const QStringList& printedPpts, bool ranges)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    // The stored totals cover whole pay points, so they are printed only for a range run whose
    // pay-point limits are still the starting ones. Separate PDFs for each employee get none.
    totalsOn_ = ranges && is(r.column, "Yes") && !is(r.onepdfeach, "Y") && (totalsInModeE_ || !is(c.p7flag122, "E")) && r.fromppt == r.startfromppt
                && r.toppt == r.starttoppt;
    if (!totalsOn_) return;
    QStringList ppts;
    // Pay points are compared as text, character by character: "010" lies between "001" and "020".
    for (const QString& p : printedPpts)
        if (p >= r.fromppt && p <= r.toppt) ppts << p;
    // "999" is the row of the company totals, added by hand since no employee is printed under it.
    ppts << QStringLiteral("999");
    QString extra;
    // The first condition that holds decides which totals rows qualify, so the final-FDS setting
    // wins over the others. The texts are fixed and contain no input, so they can be joined to the
    // query.
    if (c.c3finalfds == Y) extra = QStringLiteral(" and (c7gross <> 0 or c7netsal <> 0 or c7paye <> 0 or c7net <> 0)");
    else if (is(c.c3zfinalfds, "U")) extra = QStringLiteral(" and c7anynst = 'Y'");
    else if (is(c.c3zfinalfds, "R")) extra = QStringLiteral(" and (c7paye <> 0 or c7nstpaye <> 0)");
    else extra = QStringLiteral(" and c7anyrtgs = 'Y'");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcotots where c7comp = ? and c7taxyear = ? and c7period = ?") + extra
                                         + QStringLiteral(" order by c7ppt"),
                                     {c.c2comp, c.viewyear, c.c2period});
    // The column order is the pay point's name, the stored totals, then the control columns. The
    // rows below are put together in this same order.
    QStringList fields = {QStringLiteral("pptdesc")};
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i).toLower();
    const QStringList controlFields = {QStringLiteral("c6acode"), QStringLiteral("adesc"), QStringLiteral("c6anum"), QStringLiteral("c6aqty"),
                                       QStringLiteral("c6aamt"),  QStringLiteral("c6dcode"), QStringLiteral("ddesc"), QStringLiteral("c6dnum"),
                                       QStringLiteral("c6dqty"),  QStringLiteral("c6damt")};
    fields += controlFields;
    auto rows = std::make_unique<MemoryRows>(fields);
    const auto pptNames = readNames(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ?"));
    const auto allowNames = readNames(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ?"));
    const auto dednNames = readNames(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ?"));
    while (q.next()) {
        const QString ppt = rightTrimmed(q.value(QStringLiteral("c7ppt")));
        // The query reads the totals of every pay point; those that were not printed in this run
        // are dropped here.
        if (!ppts.contains(ppt)) continue;
        // The values that repeat on each line of one pay point. Each control line starts with a
        // copy, so the group heading finds its figures in the first row of the group.
        QVariantList base;
        base << (ppt == QLatin1String("999") ? QStringLiteral("Company Totals") : pptNames.value(ppt));
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = q.value(i);
            if (v.metaType().id() == QMetaType::QString) v = withoutTrailingSpace(v.toString());
            base << v;
        }
        QSqlQuery k = dm().ibquorin.exec(QStringLiteral("select c6acode, c6anum, c6aqty, c6aamt, c6dcode, c6dnum, c6dqty, c6damt from qvcontrol "
                                                        "where c6comp = ? and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq <> 96 "
                                                        "order by c6seq"),
                                         {c.c2comp, ppt, c.viewyear, c.c2period});
        bool any = false;
        while (k.next()) {
            any = true;
            QVariantList row = base;
            const QString acode = rightTrimmed(k.value(0)), dcode = rightTrimmed(k.value(4));
            // The two names are put in behind their codes, so the ten values match controlFields
            // although the query returns eight.
            row << k.value(0) << allowNames.value(acode) << k.value(1) << k.value(2) << k.value(3) << k.value(4) << dednNames.value(dcode)
                << k.value(5) << k.value(6) << k.value(7);
            rows->append(row);
        }
        // A pay point without control lines still gets one row with empty control columns; without
        // it the group would have no row and its heading with the totals would not print.
        if (!any) {
            QVariantList row = base;
            for (int i = 0; i < controlFields.size(); ++i) row << QVariant();
            rows->append(row);
        }
    }
    QuickRep3 = std::make_shared<Layout>(QStringLiteral("QuickRep3"));
    Layout& l = *QuickRep3;
    l.title = QStringLiteral("Payslip Totals");
    l.page.landscape();   // the totals pages belong to the payslips' report: the same paper
    Band& gh = l.addBand(QStringLiteral("qrgtotals"), BandKind::GroupHeader, 330);
    // Grouping by pay point prints the heading once for its control lines and starts each on a new
    // page. This needs the rows of one pay point to be together, which the order by c7ppt gives.
    gh.groupField = QStringLiteral("c7ppt");
    gh.forceNewPage = true;
    gh.reprintOnNewPage = false;
    lab(gh, QStringLiteral("qrtlppt"), 0, 0, QStringLiteral("Pay Point"), 50).bold();
    fld(gh, QStringLiteral("qrtppt"), 52, 0, QStringLiteral("c7ppt"), 30).bold();
    fld(gh, QStringLiteral("qrtpptdesc"), 84, 0, QStringLiteral("pptdesc"), 200).bold();
    lab(gh, QStringLiteral("qrtcomp"), 300, 0, c.c2name, 230).bold();
    lab(gh, QStringLiteral("qrtlyear"), 0, 14, QStringLiteral("Tax Year ") + n(c.viewyear), 80);
    lab(gh, QStringLiteral("qrtlpaydate"), 90, 14, QStringLiteral("Pay Date ") + c.c2paydate, 110);
    lab(gh, QStringLiteral("qrtlperiod"), 210, 14, QStringLiteral("Pay Period ") + n(c.c2period), 80);
    lab(gh, QStringLiteral("qrtlversion"), 300, 14, QStringLiteral("Version No ") + c.releaseno, 110);
    lab(gh, QStringLiteral("qrtlupdates"), 420, 14, QStringLiteral("Pay Updates ") + n(c.yearupdates), 110);
    double y = 32;
    // Places a caption at x and its value 112 further right on the current line, without moving
    // down. Element names come from the field name, so each field may be used once in this
    // heading.
    auto pair = [&](const char* cap, const char* f, bool money, double x) {
        lab(gh, QStringLiteral("qrtl_") + QString::fromLatin1(f), x, y, QString::fromLatin1(cap), 110);
        gh.add(Element::number(QStringLiteral("qrtd_") + QString::fromLatin1(f), x + 112, y, QString::fromLatin1(f), money ? kAmt : slip::kCount, 70))
            .right()
            .size(7);
    };
    if (c.p7flag37 == Y) {
        pair("Mandev", "c7mandevamt", true, 0);
        pair("Mandev Payable", "c7mandev", true, 270);
        y += 12;
    }
    if (c.p7flag57 == Y) {
        pair("Standards Fund", "c7stdsamt", true, 0);
        pair("Stds Payable", "c7stds", true, 270);
        y += 12;
    }
    pair("WCIF", "c7wcifamt", true, 0);
    pair("WCIF Payable", "c7wcif", true, 270);
    y += 16;
    lab(gh, QStringLiteral("qrtlstaff"), 0, y, QStringLiteral("Staff Numbers"), 100).bold();
    y += 12;
    const std::pair<const char*, const char*> staff[] = {
        {"Current Employees", "c7count"},   {"New Employees", "c7new"},          {"Changes in Basic", "c7basicchg"},
        {"Absent Employees", "c7absent"},   {"Terminated Employees", "c7left"},  {"Over Age Employees (55+)", "c7aged"},
        {"Blind Employees", "c7blind"},     {"Disabled", "c7disabled"},          {"No NSSA", "c7nonssa"},
        {"FDS Staff", "c7fds"},             {"Normal PAYE", "c7normal"},         {"Tax Directives", "c7taxdir"},
        {"Other Employment", "c7otherjob"}, {"Shift Workers", "c7shift"},        {"Normal Leave", "c7nleave"},
        {"Other Leave", "c7oleave"}};
    // Two entries share a line, at 0 and 270, and y moves on after the second. The 16 entries fill
    // 8 lines; with an odd number the last line would not be closed and the loans line below would
    // print over it.
    for (int i = 0; i < int(std::size(staff)); ++i) {
        pair(staff[i].first, staff[i].second, false, (i % 2) * 270);
        if (i % 2) y += 12;
    }
    pair("O/S Loans", "c7loanbal", true, 0);
    pair("Leave Allow Value", "c7leaveval", true, 270);
    y += 16;
    lab(gh, QStringLiteral("qrtlpaidby"), 0, y, QStringLiteral("Paid By"), 100).bold();
    y += 12;
    // Number and amount of one pay method share a line. The second call has no caption and starts
    // at 150, so its amount stands at 262, clear of the count at 112.
    pair("Cash", "c7cash", false, 0);
    pair("", "c7cashamt", true, 150);
    y += 12;
    pair("Cheque", "c7chq", false, 0);
    pair("", "c7chqamt", true, 150);
    y += 12;
    pair("Bank Transfer", "c7bank", false, 0);
    pair("", "c7bankamt", true, 150);
    y += 16;
    lab(gh, QStringLiteral("qrtlgrossh"), 112, y, QStringLiteral("Gross"), 70).right().bold();
    lab(gh, QStringLiteral("qrtlneth"), 382, y, QStringLiteral("Net"), 70).right().bold();
    y += 12;
    pair("Br/Forward", "c7bfgross", true, 0);
    pair("", "c7bfnet", true, 270);
    y += 12;
    pair("This Run", "c7gross", true, 0);
    pair("", "c7net", true, 270);
    y += 12;
    pair("C/Forward", "c7cfgross", true, 0);
    pair("", "c7cfnet", true, 270);
    y += 16;
    for (const auto& [nm, x, cap] : {std::tuple{"a", 0.0, "Allowance"}, std::tuple{"d", 270.0, "Deduction"}})
        lab(gh, QStringLiteral("qrth") + QString::fromLatin1(nm), x, y, QString::fromLatin1(cap), 100).bold();
    // The heading's height is known only now, since two of its lines depend on company options; it
    // replaces the 330 given at the start.
    gh.height = y + 14;
    Band& d = l.addBand(QStringLiteral("qrdcontrol"), BandKind::Detail, 12);
    // Each control row carries an allowance on the left and a deduction on the right, which need
    // not both exist. The test on a side's own code hides its number, quantity and amount together
    // when that side is empty.
    auto codeTest = [](const char* f) { return [f](const RowSource& rr) { return rr.value(QString::fromLatin1(f)).toInt() != 0; }; };
    d.add(Element::number(QStringLiteral("qrtacode"), 0, 0, QStringLiteral("c6acode"), kCode, 20)).size(7).when(codeTest("c6acode"));
    fld(d, QStringLiteral("qrtadesc"), 22, 0, QStringLiteral("adesc"), 100).when(codeTest("c6acode"));
    d.add(Element::number(QStringLiteral("qrtanum"), 124, 0, QStringLiteral("c6anum"), slip::kCount, 30)).right().size(7).when(codeTest("c6acode"));
    d.add(Element::number(QStringLiteral("qrtaqty"), 156, 0, QStringLiteral("c6aqty"), slip::kQty, 40)).right().size(7).when(codeTest("c6acode"));
    d.add(Element::number(QStringLiteral("qrtaamt"), 198, 0, QStringLiteral("c6aamt"), kAmt, 60)).right().size(7).when(codeTest("c6acode"));
    d.add(Element::number(QStringLiteral("qrtdcode"), 270, 0, QStringLiteral("c6dcode"), kCode, 20)).size(7).when(codeTest("c6dcode"));
    fld(d, QStringLiteral("qrtddesc"), 292, 0, QStringLiteral("ddesc"), 100).when(codeTest("c6dcode"));
    d.add(Element::number(QStringLiteral("qrtdnum"), 394, 0, QStringLiteral("c6dnum"), slip::kCount, 30)).right().size(7).when(codeTest("c6dcode"));
    d.add(Element::number(QStringLiteral("qrtdqty"), 426, 0, QStringLiteral("c6dqty"), slip::kQty, 40)).right().size(7).when(codeTest("c6dcode"));
    d.add(Element::number(QStringLiteral("qrtdamt"), 468, 0, QStringLiteral("c6damt"), kAmt, 60)).right().size(7).when(codeTest("c6dcode"));
    // Appended behind the employees' rows. If cursors_ grows, the row objects themselves stay
    // where they are, so the pointer held by the first layout remains valid.
    cursors_.push_back(std::move(rows));
    l.rows = cursors_.back().get();
}

// Prepares a bordered payslip run: options, then rows, then totals. `ranges` tells that the run
// was selected by ranges, without which no totals are built.
void Tqvqborderall::fillborderall(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges)
{
    applyOptions(false);
    loadRows(emps);
    buildTotals(printedPpts, ranges);
}

// =============================================================================================
// Logo payslip

Tqvqbnewlogo::Tqvqbnewlogo() : Tqvqborderall(QStringLiteral("Tqvqbnewlogo")) { build(true); }

// The same steps as for the bordered payslip, with the picture and the frame height set in
// between. It writes to the shared context when the logo cannot be read.
void Tqvqbnewlogo::filllogo(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges)
{
    Context& c = ctx();
    applyOptions(true);
    Element& img = QuickRep1->element(QStringLiteral("qrilogo"));
    // An image that cannot be loaded comes back null rather than raising an error, so a missing
    // file and an unreadable one are handled alike below.
    const QImage picture = c.logofile.isEmpty() ? QImage() : QImage(c.logofile);
    if (!c.logofile.isEmpty() && !picture.isNull()) {
        img.image = picture;
    } else {
        if (!c.logofile.isEmpty()) dialogs().message(QStringLiteral("No Company Logo Available ") + c.logofile);
        // With the file name cleared, the next payslip takes the path without a logo and the
        // message is not repeated. The logo stays off until the name is set again.
        c.logofile.clear();
        img.enabled = false;
    }
    // Border lines: taller with the signature lines.
    QuickRep1->element(QStringLiteral("qrshape")).height = c.p7flag67 == Y ? 496 : 470;
    loadRows(emps);
    buildTotals(printedPpts, ranges);
}

// =============================================================================================
// Both-currency payslip

Tqvqbnstborder::Tqvqbnstborder() : PayslipForm(QStringLiteral("Tqvqbnstborder")) { build(); }

// Lays out four columns of equal width: income and deductions in ZWG on the left, the same in US$
// on the right. Totals, year-to-date medical aid, loans and comment follow under them.
void Tqvqbnstborder::build()
{
    QuickRep1 = std::make_shared<Layout>(QStringLiteral("QuickRep1"));
    Layout& l = *QuickRep1;
    l.title = QStringLiteral("Bordered Payslip for Both Currencies");
    l.page.landscape();
    Band& gh = l.addBand(QStringLiteral("qrgppt"), BandKind::GroupHeader, 14);
    gh.groupField = QStringLiteral("p5ppt");
    gh.reprintOnNewPage = false;
    Band& b = l.addBand(QStringLiteral("dtbemployee"), BandKind::Detail, 470);
    frame(b, QStringLiteral("qrshape"), 0, 0, 786, 440);
    slipFormAddHeading(b, false, true);
    // The payment lines of both currencies replace the single "Paid By": one for each currency
    // he is paid a net in, none for a currency that pays him nothing.
    b.element(QStringLiteral("qrlpaidby")).enabled = false;
    // Replaces the calculation from the shared heading. With a ZWG net of zero or less the text is
    // empty, so an employee paid wholly in US$ shows just his US$ line.
    b.element(QStringLiteral("qrdpaidby")).calc = [](const RowSource& r) {
        if (num(r, "m3net") <= 0) return QVariant(QString());
        const QString zwg = r.value(QStringLiteral("p4bank")).toInt() != 0 ? QStringLiteral("ZWG Bank ") + str(r, "bankname") : QStringLiteral("ZWG Cash ");
        return QVariant(zwg);
    };
    // Moved to the left edge, into the space of the caption that was switched off.
    b.element(QStringLiteral("qrdpaidby")).left = 4;
    // The US$ counterpart, decided by the US$ net and the US$ bank. It includes the account
    // number, for which the heading has a place in one currency only.
    calcText(b, QStringLiteral("qrdusdpaidby"), 400, 46, [](const RowSource& r) {
        if (num(r, "m3nstnet") <= 0) return QVariant(QString());
        if (r.value(QStringLiteral("p4usdbank")).toInt() != 0)
            return QVariant(QStringLiteral("US$ Bank ") + str(r, "usdbankname") + QStringLiteral(" Acnt ") + str(r, "p4usdacnt"));
        return QVariant(QStringLiteral("US$ Cash "));
    }, 300);
    lab(b, QStringLiteral("qrlrate"), 560, 32, QString(), 200);
    const double hy = 102, t = kBodyTop;
    // Describes each column: the tail of its element names, its left edge, its caption, its table
    // prefix and its first slot. Slots 1 to 10 hold the ZWG lines and 11 to 20 the US$ lines of
    // the same tables, so "from" also tells the currency.
    const struct {
        const char* nm;
        double x;
        const char* cap;
        const char* pre;
        int from;
    } cols[] = {{"zi", 0, "ZWG Income", "p3", 1},
                {"zd", 196, "ZWG Deductions", "p4", 1},
                {"ui", 392, "US$ Income", "p3", 11},
                {"ud", 588, "US$ Deductions", "p4", 11}};
    for (const auto& col : cols) {
        const QString nm = QString::fromLatin1(col.nm), pre = QString::fromLatin1(col.pre);
        lab(b, QStringLiteral("qrh") + nm, col.x + 22, hy, QString::fromLatin1(col.cap), 100).bold();
        double y = t;
        if (pre == QLatin1String("p3")) {
            lab(b, QStringLiteral("qrlsal") + nm, col.x + 22, y, QStringLiteral("Basic Salary"), 100);
            amt(b, QStringLiteral("qrdsal") + nm, col.x + 124, y, col.from == 1 ? QStringLiteral("m3salary") : QStringLiteral("m3nstsal"));
        }
        // Moves down in the deduction columns too, though they have no salary, so that the first
        // slots of all four columns stand on the same line.
        y += kSlipFormPitch;
        // Names carry column and slot, such as qrdzicode1 or qrduicode11, and so stay unique
        // across the four columns.
        for (int s = col.from; s < col.from + 10; ++s, y += kSlipFormPitch) {
            const QString p = n(s);
            const QString codeField = (pre == QLatin1String("p3") ? QStringLiteral("p3all") : QStringLiteral("p4ded")) + p;
            b.add(Element::number(QStringLiteral("qrd") + nm + QStringLiteral("code") + p, col.x, y, codeField, kCode, 20)).size(7);
            fld(b, QStringLiteral("qrd") + nm + QStringLiteral("desc") + p, col.x + 22, y, pre + QStringLiteral("desc") + p, 100);
            amt(b, QStringLiteral("qrd") + nm + QStringLiteral("amt") + p, col.x + 124, y, pre + QStringLiteral("amt") + p);
        }
        // Rounding has its own field for each side and currency; the caption is chosen by the same
        // two tests and must be kept in step.
        const char* rnd = col.from == 1 ? (pre == QLatin1String("p3") ? "m3roundall" : "m3roundbf")
                                        : (pre == QLatin1String("p3") ? "m3uroundall" : "m3uroundbf");
        const char* rcap = col.from == 1 ? (pre == QLatin1String("p3") ? "Rounding Allow" : "Rounding Dedn")
                                         : (pre == QLatin1String("p3") ? "US$ Round Allow" : "US$ Round");
        lab(b, QStringLiteral("qrlrnd") + nm, col.x + 22, y, QString::fromLatin1(rcap), 100).when(nonZero(QString::fromLatin1(rnd)));
        amt(b, QStringLiteral("qrdrnd") + nm, col.x + 124, y, QString::fromLatin1(rnd));
        y += kSlipFormPitch;
        if (pre == QLatin1String("p4")) {
            const char* neg = col.from == 1 ? "m3negall" : "m3nstnegall";
            lab(b, QStringLiteral("qrlneg") + nm, col.x + 22, y, QStringLiteral("Negative Pay"), 100).when(nonZero(QString::fromLatin1(neg)));
            amt(b, QStringLiteral("qrdneg") + nm, col.x + 124, y, QString::fromLatin1(neg));
        }
    }
    // Totals under the columns.
    double y = t + 14 * kSlipFormPitch;
    // The longest column takes 13 rows: the salary row, ten slots, rounding and negative pay. The
    // totals start after 14, at 340, with the rule 4 above them.
    hline(b, QStringLiteral("qrline3"), 0, y - 4, 786);
    auto tot = [&](const char* nm, double x, const char* cap, const char* f) {
        lab(b, QStringLiteral("qrlt") + QString::fromLatin1(nm), x + 22, y, QString::fromLatin1(cap), 100).bold();
        amt(b, QStringLiteral("qrdt") + QString::fromLatin1(nm), x + 124, y, QString::fromLatin1(f)).bold();
    };
    tot("zgross", 0, "Gross Pay", "m3prgross");
    tot("ztot", 196, "Total Dedns", "m3totdedns");
    tot("ugross", 392, "Gross", "m3prnstgross");
    tot("utot", 588, "Tot Dedns", "m3nsttotdedns");
    y += kSlipFormPitch;
    tot("znet", 196, "Net Pay", "m3net");
    tot("uallow", 392, "Allowances", "m3nstallow");
    tot("unet", 588, "Net Pay", "m3nstnet");
    y += kSlipFormPitch;
    // The year-to-date medical aid as the run stored it (this period included).
    auto field = [](const char* f) -> rep::RowValue { return [f](const RowSource& r) { return QVariant(num(r, f)); }; };
    lab(b, QStringLiteral("qrlytdmaid"), 4, y, QStringLiteral("YTD M/Aid"), 60);
    calcAmt(b, QStringLiteral("qrdytdmaid"), 66, y, field("m3ytdmedaide"));
    lab(b, QStringLiteral("qrlytdzco"), 140, y, QStringLiteral("YTD ZWG Co M/Aid"), 70);
    calcAmt(b, QStringLiteral("qrdytdzco"), 212, y, field("m3ytdmedaidc"));
    lab(b, QStringLiteral("qrlytduco"), 290, y, QStringLiteral("YTD US Co M/Aid"), 70);
    calcAmt(b, QStringLiteral("qrdytduco"), 362, y, field("m3nstytdmedaidc"));
    lab(b, QStringLiteral("qrlytdumaid"), 440, y, QStringLiteral("YTD US$ M/Aid"), 70);
    calcAmt(b, QStringLiteral("qrdytdumaid"), 512, y, field("m3nstytdmedaide"));
    y += kSlipFormPitch;
    // These two balances, one for each currency, are the ones this form uses; the loan items of
    // the shared heading are switched off in fillnstborder.
    lab(b, QStringLiteral("qrlloanbalz"), 4, y, QStringLiteral("Loan Bal"), 60).when(nonZero(QStringLiteral("p4loanbal")));
    amt(b, QStringLiteral("qrdloanbalz"), 66, y, QStringLiteral("p4loanbal"));
    lab(b, QStringLiteral("qrlloanbalu"), 140, y, QStringLiteral("US$Loan Bal"), 70).when(nonZero(QStringLiteral("p4usloanbal")));
    amt(b, QStringLiteral("qrdloanbalu"), 212, y, QStringLiteral("p4usloanbal"));
    // Days absent and net days share one place and both start switched off; fillnstborder chooses
    // between them.
    lab(b, QStringLiteral("qrldaysabsent"), 290, y, QStringLiteral("Days Absent"), 60).enabled = false;
    b.add(Element::number(QStringLiteral("qrddaysabsent"), 352, y, QStringLiteral("m1daysoff"), QStringLiteral("0"), 30)).right().size(7).enabled = false;
    lab(b, QStringLiteral("qrlnettime"), 290, y, QStringLiteral("Net Days"), 60).enabled = false;
    b.add(Element::number(QStringLiteral("qrdnettime"), 352, y, QStringLiteral("m1nettime"), QStringLiteral("0.##"), 30)).right().size(7).enabled = false;
    lab(b, QStringLiteral("qrlfben"), 440, y, QStringLiteral("Benefits"), 60).enabled = false;
    amt(b, QStringLiteral("qrdfben"), 512, y, QStringLiteral("m3ben")).enabled = false;
    y += kSlipFormPitch;
    lab(b, QStringLiteral("qrlcomment"), 4, y, QString(), 500).enabled = false;
    lab(b, QStringLiteral("qrlcurrcap"), 560, y, QString(), 220);
    Band& sb = l.addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 20);
    lab(sb, QStringLiteral("qrlend"), 0, 4, slip::kEndOfReport, 786).centre();
    // Lies over the end-of-report text in the same band, so one of the two must be off.
    lab(sb, QStringLiteral("qrlspecific"), 0, 4, QStringLiteral("Specific Employees Printed:"), 300).enabled = false;
}

namespace slip {

// Splits the stored medical aid of a period into US$ and ZWG. The US$ part is counted from the
// employees' rows and the ZWG part is what remains of the stored figures. With 500.00 for 8 staff
// stored, and 3 employees with 120.50 in US$, it gives 120.50 for 3 and 379.50 for 5.
MedicalAidByCurrency medicalAidByCurrency(const QString& company, const QVariant& storedAmount, const QVariant& storedStaff)
{
    MedicalAidByCurrency m;
    const int staff = storedStaff.toInt();
    if (staff <= 0) return m;   // the run counted no medical aid for the period
    // An employee counts when either his own US$ contributions or the company's are not zero,
    // while the sum takes his own alone. Number 99999 is left out, and so is a row without a
    // matching record in qvpmaster.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select count(*), coalesce(sum(m3nstmedaide + m3umedaiddep), 0) from qvmtd "
                       "where m3comp = ? and m3number <> ? "
                       "and (m3nstmedaidc <> 0 or m3nstmedaide + m3umedaiddep <> 0) "
                       "and exists (select 1 from qvpmaster where p5comp = m3comp and p5number = m3number)"),
        {company, QStringLiteral("99999")});
    if (q.next()) {
        // Limited to the stored count so that the ZWG number, found by subtraction, cannot fall
        // below zero.
        m.usdStaff = std::min(q.value(0).toInt(), staff);
        m.usd = m.usdStaff > 0 ? q.value(1).toDouble() : 0.0;
    }
    m.zwgStaff = staff - m.usdStaff;
    // Rounded to cents, because subtracting doubles can leave a tiny remainder that is not a real
    // amount.
    m.zwg = std::round((storedAmount.toDouble() - m.usd) * 100) / 100;
    return m;
}

} // namespace slip

// Builds the single totals page of this form from the company row "999"; there are no pages for
// pay points. It appends to cursors_, so the employees' rows must be loaded before it.
void Tqvqbnstborder::buildTotals()
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    totalsOn_ = !is(r.specificstaff, "Y") && is(r.column, "Yes") && !is(r.onepdfeach, "Y");
    if (!totalsOn_) return;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                                     {c.c2comp, QStringLiteral("999"), c.viewyear, c.c2period});
    const QSqlRecord rec = q.record();
    QStringList fields;
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i).toLower();
    // Six worked-out columns follow the stored ones. The loop below appends their values in this
    // order: levy, PAYE without levy, then amount and number for ZWG and for US$.
    fields << QStringLiteral("aidslevy") << QStringLiteral("payenet") << QStringLiteral("medaidzwg") << QStringLiteral("medaidzwgno")
           << QStringLiteral("medaidusd") << QStringLiteral("medaidusdno");
    auto rows = std::make_unique<MemoryRows>(fields);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        // The levy and the PAYE without it as the run stored them (the sum of the employees' own
        // levies).
        const PayeSplit s = storedPayeSplit(q.value(QStringLiteral("c7aidsamt")), q.value(QStringLiteral("c7payenoaids")),
                                            q.value(QStringLiteral("c7payeamt")).toDouble());
        row << s.levy << s.paye;
        // Each currency's medical aid in its own figures.
        const slip::MedicalAidByCurrency aid = slip::medicalAidByCurrency(c.c2comp, q.value(QStringLiteral("c7medaidamt")), q.value(QStringLiteral("c7medaid")));
        row << aid.zwg << aid.zwgStaff << aid.usd << aid.usdStaff;
        rows->append(row);
    }
    // No totals were stored for this period: the switch is taken back and no layout is built, so
    // that no page without figures is announced.
    if (rows->count() == 0) {
        totalsOn_ = false;
        return;
    }
    QuickRep3 = std::make_shared<Layout>(QStringLiteral("QuickRep3"));
    Layout& l = *QuickRep3;
    l.title = QStringLiteral("Payslip Totals");
    l.page.landscape();   // the totals pages belong to the payslips' report: the same paper
    Band& d = l.addBand(QStringLiteral("qrdtotals"), BandKind::Detail, 400);
    lab(d, QStringLiteral("qrtcomp"), 0, 0, c.c2name + QStringLiteral(" Company Totals"), 400).bold();
    lab(d, QStringLiteral("qrtperiod"), 0, 14, QStringLiteral("Tax Year ") + n(c.viewyear) + QStringLiteral("  Pay Date ") + c.c2paydate
                                                   + QStringLiteral("  Pay Period ") + n(c.c2period), 400);
    double y = 34;
    // Places a caption and its amount on the current line. Names are built from the field name, so
    // a field can appear once on the page.
    auto line = [&](const QString& cap, const char* f, double x) {
        lab(d, QStringLiteral("qrtl_") + QString::fromLatin1(f), x, y, cap, 120);
        d.add(Element::number(QStringLiteral("qrtd_") + QString::fromLatin1(f), x + 122, y, QString::fromLatin1(f), kAmt, 80)).right().size(7);
    };
    // Adds the number of staff beside an amount; at 480 it stands just right of the deduction
    // amounts, which end at 472.
    auto count = [&](const char* f, double x) {
        d.add(Element::number(QStringLiteral("qrtn_") + QString::fromLatin1(f), x, y, QString::fromLatin1(f), slip::kCount, 30)).right().size(7);
    };
    lab(d, QStringLiteral("qrthallow"), 0, y, QStringLiteral("Allowances"), 100).bold();
    lab(d, QStringLiteral("qrthdedn"), 270, y, QStringLiteral("Deductions"), 100).bold();
    y += 14;
    const std::pair<const char*, const char*> allows[] = {{"Salary", "c7salary"},           {"Short Time", "c7stamt"},
                                                          {"Rounding Allowance", "c7roundall"}, {"Total Allowances", "c7allows"},
                                                          {"Total Benefits", "c7ben"},         {"Total Gross", "c7gross"}};
    // Caption, amount field and the field with the number of staff, null where no number belongs
    // to the line. Medical aid and PAYE use the worked-out columns, so they must be spelled as in
    // the list above.
    const std::tuple<QString, const char*, const char*> dedns[] = {
        {QStringLiteral("Loan Deductions"), "c7loanamt", "c7loans"},
        {QStringLiteral("Rounding Deductions"), "c7roundbf", nullptr},
        {QStringLiteral("Total Sundry Dedns"), "c7odedns", nullptr},
        {QStringLiteral("Pension"), "c7pensionamt", "c7pension"},
        {QStringLiteral("Medical Aid"), "medaidzwg", "medaidzwgno"},
        {QStringLiteral("US$ Medical Aid"), "medaidusd", "medaidusdno"},
        {c.neccaption.isEmpty() ? QStringLiteral("NEC") : c.neccaption, "c7necamt", "c7nec"},
        {c.nssacaption.isEmpty() ? QStringLiteral("NSSA") : c.nssacaption, "c7nssaamt", "c7nssa"},
        {QStringLiteral("Union"), "c7unionamt", "c7union"},
        {QStringLiteral("Savings"), "c7savingsamt", "c7savings"},
        {QStringLiteral("Total Std Dedns"), "c7dedns", nullptr},
        {QStringLiteral("AIDS Levy"), "aidslevy", nullptr},
        {QStringLiteral("PAYE"), "payenet", "c7paye"},
        {QStringLiteral("Total PAYE"), "c7payeamt", nullptr},
        {QStringLiteral("Total Net"), "c7net", nullptr}};
    const double top = y;
    for (const auto& [cap, f] : allows) {
        line(QString::fromLatin1(cap), f, 0);
        y += 12;
    }
    // Back to the first line, so that the deductions stand beside the allowances. The 15 lines of
    // 12 end at 228, well inside the band.
    y = top;
    for (const auto& [cap, f, cnt] : dedns) {
        line(cap, f, 270);
        if (cnt) count(cnt, 480);
        y += 12;
    }
    cursors_.push_back(std::move(rows));
    l.rows = cursors_.back().get();
}

// Prepares the both-currency payslip: sets captions and visibility, loads the rows and then builds
// the totals. It does for this form what applyOptions and loadRows do for the bordered one, so an
// option common to both has to be changed in both places.
void Tqvqbnstborder::fillnstborder(const std::vector<SlipEmployee>& emps)
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    Layout& l = *QuickRep1;
    auto show = [&l](const char* nm, bool on) { l.show(QString::fromLatin1(nm), on); };
    // Rate caption.
    QString rate;
    if (is(r.ratetouse, "M")) rate = QStringLiteral("Market Rate ");
    else if (is(r.ratetouse, "A")) rate = QStringLiteral("Auction Rate ");
    else if (is(r.ratetouse, "I")) rate = QStringLiteral("Interbank Rate ");
    // The figure follows the same letter as the caption: "M" and "A" have their own rates and the
    // others take the cross rate. For a letter without a caption the rate is not shown at all.
    const double periodRate = is(r.ratetouse, "M") ? c.q1greyrate : is(r.ratetouse, "A") ? c.q1auctionrate : c.c3crossrate;
    l.element(QStringLiteral("qrlrate")).caption = rate.isEmpty() ? QString() : QStringLiteral("US$ Rate ") + rate + formatFloat(periodRate, QStringLiteral("##0.##"));
    show("qrlrate", !rate.isEmpty());
    const bool bonus = !c.c2f6.isEmpty() && c.c2f6 != N;
    for (const char* nm : {"qrlsalzi", "qrdsalzi", "qrlsalui", "qrdsalui"}) show(nm, !bonus);
    // Hides the salary captions in both currencies and leaves the amounts alone. It stands after
    // the loop above, which would switch the captions on again.
    if (!is(c.c2sw, "S")) {
        show("qrlsalzi", false);
        show("qrlsalui", false);
    }
    show("qrllvetaken", is(r.lvetaken, "Y"));
    show("qrdlvetaken", is(r.lvetaken, "Y"));
    show("qrllvetakenunit", is(r.lvetaken, "Y"));
    show("qrllvedue", is(r.lvedue, "Y"));
    show("qrdlvedue", is(r.lvedue, "Y"));
    show("qrllveunit", is(r.lvedue, "Y"));
    // The heading's loan items are in one currency; this form prints the balances of both in its
    // lower part.
    show("qrlloandedn", false);
    show("qrdloandedn", false);
    show("qrlloanbal", false);
    show("qrdloanbal", false);
    show("qrlidcap", !is(r.idno, "N"));
    show("qrdid", !is(r.idno, "N"));
    l.element(QStringLiteral("qrlidcap")).caption = is(r.idno, "T") ? QStringLiteral("Tin No") : QStringLiteral("ID No");
    l.element(QStringLiteral("qrdid")).field = is(r.idno, "T") ? QStringLiteral("m1tinno") : QStringLiteral("m1idno");
    // The option decides which of the two overlapping items may appear, and the request whether it
    // does. A bonus run shows no net days.
    if (c.p7flag119 != N) {
        show("qrldaysabsent", is(r.nettime, "Y"));
        show("qrddaysabsent", is(r.nettime, "Y"));
    } else {
        show("qrlnettime", is(r.nettime, "Y") && !bonus);
        show("qrdnettime", is(r.nettime, "Y") && !bonus);
    }
    // The comment has priority; the benefits are offered only when there is none and the company's
    // currency setting is not "A".
    if (!r.comment.trimmed().isEmpty()) {
        show("qrlcomment", true);
        l.element(QStringLiteral("qrlcomment")).caption = r.comment.left(70);
    } else if (!is(c.p7flag122, "A")) {
        show("qrlfben", true);
        show("qrdfben", true);
    }
    l.element(QStringLiteral("qrlcomp")).caption = c.c2name;
    l.element(QStringLiteral("qrlcurrcap")).caption = c.currcaption;
    const QString style = r.namestyle;
    const bool nick = c.p7flag74 == Y;
    // Style "Y" prints the first name or the nickname, any other the initials. The values are
    // captured by copy because the calculation runs when the rows are printed.
    l.element(QStringLiteral("qrdname")).calc = [style, nick](const RowSource& rr) {
        const QString first = style == QLatin1String("Y") ? (nick ? str(rr, "m1nickname") : str(rr, "m1first")) : str(rr, "m1inits");
        return QVariant((first + QLatin1Char(' ') + str(rr, "m1name")).trimmed());
    };
    const bool ytd = is(c.callmode, "P");
    const bool cost = is(r.cost, "Yes") && !ytd;
    for (const char* nm : {"qrlcost", "qrdcost", "qrdcostdesc"}) show(nm, cost);
    show("qrlytd", ytd);
    show("qrlgrade", is(r.showgrade, "Y"));
    show("qrdgrade", is(r.showgrade, "Y"));
    show("qrljob", is(r.job, "Yes"));
    show("qrdjob", is(r.job, "Yes"));
    l.band(QStringLiteral("qrgppt")).forceNewPage = is(r.newpage, "Yes");
    // A run for picked employees ends with its own line in place of the end-of-report text;
    // opposite conditions keep the two from overlapping.
    const bool picked = is(r.specificstaff, "Y");
    show("qrlend", !picked);
    show("qrlspecific", picked);
    // The old rows are destroyed here and the layout's pointer is renewed two lines on, so nothing
    // may read the layout in between.
    cursors_.clear();
    cursors_.push_back(payslipRows(emps));
    l.rows = cursors_.back().get();
    employees_ = int(emps.size());
    // Last, because it appends its rows to the list that was just cleared and filled.
    buildTotals();
}

} // namespace qv
