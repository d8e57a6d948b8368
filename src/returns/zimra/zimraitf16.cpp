/*
 * Builds the yearly ITF16 tax return of a company: a text file of fixed-length records, the
 * matching rows in qvp6 and a spreadsheet made from those rows. runItf16 hands over to a
 * single-use run object, which reads its lookup tables, clears earlier rows and then makes one or
 * two passes over the employees, all in one transaction. In a pass the year-to-date lines of an
 * employee are sorted into named amounts, which feed the tax record, the trailer totals and the
 * qvp6 row alike. File contents stay in memory until the commit, so a run that fails before it
 * writes no file. The spreadsheet comes last, because it reads back the committed rows.
 */
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraperiods.h"
#include "returns/fixedrecord.h"

#include "common/text.h"
#include "common/amounts.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "common/formatting.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "reports/engine/reportoutput.h"
#include "returns/returntext.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <array>
#include <map>

namespace qv::zimra {

namespace {

// The lengths the builders pass to finish(); a field added or widened below must change the
// matching one. The trailer, for example, is 3 + 6 + 15 + 15 = 39.
constexpr int kHeaderLength = 453, kTaxLength = 465, kTrailerLength = 39;

using returns::RecordBuilder;

// "dd/mm/yyyy" as "yyyymmdd"; empty for an empty or malformed date.
QString yearFirst(const QString& date)
{
    // "5/3/1980" becomes "19800305": the parts are split at the slashes, put in reverse order, and
    // day and month padded to two digits.
    const QString d = date.trimmed();
    const QStringList parts = d.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[2].size() != 4)
        return QString();
    return parts[2] + parts[1].rightJustified(2, QLatin1Char('0')) + parts[0].rightJustified(2, QLatin1Char('0'));
}

} // namespace

// Turns an amount into the whole number written to the file: cents for 2009 and later, whole
// currency units before. 1234.56 gives 123456 for 2010 but 1235 for 2008. Zero and negative
// amounts both give 0, so no minus sign can reach a field of digits.
long long itf16Units(long double amount, int year)
{
    const long double factor = year >= 2009 ? 100.0L : 1.0L;
    const long double v = b10cents(amount) * factor;
    if (v <= 0)
        return 0;
    return std::llround(v);
}

// The same units as text, padded with zeros to the 12 places of an amount field: 1234.56 in 2010
// gives "000000123456". A number of more than 12 digits gives an empty array rather than a cut
// one, so the caller has to test for that.
QByteArray itf16Amount(long double amount, int year)
{
    const QByteArray d = QByteArray::number(itf16Units(amount, year)).rightJustified(12, '0');
    return d.size() > 12 ? QByteArray() : d;
}

// Lays out the HDR record strictly by position: the order and widths of these calls are the
// format. The widths add up as 3+8+10+10+12+30+10+8+2+2+2+2+1+1+352 = 453. The caller must check
// ok() before using the bytes.
Itf16Record itf16HeaderRecord(const Itf16Header& h)
{
    RecordBuilder b(QStringLiteral("ITF16 header"));
    b.literal("HDR");
    // The year is followed by the month and day the return runs to: "20230731" for a first
    // semester, "20231231" for a second semester or a whole year.
    b.text(QStringLiteral("Tax year"), QString::number(h.year) + (h.firstSemesterEnd ? QStringLiteral("0731") : QStringLiteral("1231")), 8);
    b.text(QStringLiteral("Zimra TIN number"), h.tinAtChoice, 10);
    b.text(QStringLiteral("Zimra TIN number"), h.tinOnScreen, 10);
    b.text(QStringLiteral("PAYE number"), h.payeNumber, 12);
    b.text(QStringLiteral("Company name"), h.companyName, 30, true);
    b.blanks(10);
    b.text(QStringLiteral("Run date"), h.runDate.toString(QStringLiteral("yyyyMMdd")), 8);
    b.literal("02");
    // The code is filled for 2008 and 2009 only; for other years the field holds 0, whatever the
    // options carry.
    b.digits(QStringLiteral("Semester code"), (h.year == 2008 || h.year == 2009) ? h.semesterCode : 0, 2);
    b.digits(QStringLiteral("Current period"), h.currentPeriod, 2);
    b.literal("01");
    b.literal("0");
    b.literal("0");
    b.blanks(352);
    return b.finish(kHeaderLength);
}

// Lays out one TAX record. The text fields take 105 places and the 30 amounts 12 each, so 105 +
// 360 = 465. Amounts no figure is kept for are still written as zeros, since leaving one out would
// shift what follows it.
Itf16Record itf16TaxRecord(const Itf16Employee& e, int year)
{
    RecordBuilder b(QStringLiteral("Employee ") + e.number);
    b.literal("TAX");
    b.text(QStringLiteral("P6 number"), QString::number(std::max(e.p6Number, 0)), 10);
    b.text(QStringLiteral("Pay point"), e.ppt, 3);
    b.text(QStringLiteral("Employee number"), e.number, 5);
    b.text(QStringLiteral("Surname"), e.surname, 24, true);
    b.text(QStringLiteral("First names"), e.firstNames, 24, true);
    b.text(QStringLiteral("ID number"), e.idNumber, 12);
    b.text(QStringLiteral("Date of birth"), yearFirst(e.birth), 8);
    b.text(QStringLiteral("Start date"), yearFirst(e.start), 8);
    b.text(QStringLiteral("End date"), yearFirst(e.end), 8);
    const Itf16Amounts& a = e.amounts;
    // Every amount passes through itf16Units, so the year decides between cents and whole units,
    // and a negative figure, such as a salary brought below zero by deductions, is written as 0.
    auto amount = [&](const char* field, long double v) { b.digits(QString::fromLatin1(field), itf16Units(v, year), 12); };
    amount("Salary", a.salary);
    amount("Bonus", a.bonus);
    amount("Fees", a.fees);
    amount("Lump sums", a.lump);
    amount("Gratuity", a.gratuity);
    amount("Housing benefit", a.housing);
    amount("Motor vehicle benefit", a.car);
    amount("Education benefit", a.education);
    amount("Other benefits", a.benefit);
    amount("Severance", a.severance);
    amount("Non-taxable earnings", a.nontax);
    amount("Pension", a.pension);
    amount("NSSA", a.nssa);
    amount("Subscriptions", a.subs);
    amount("Medical aid", a.medaid);
    amount("Retirement annuity", 0);
    amount("Unused", 0);
    amount("PAYE", a.paye);
    amount("Blind person's credit", a.blind);
    amount("Disabled person's credit", a.disabled);
    amount("Elderly person's credit", a.overage);
    // Seven unused places between the credits and the medical expenses; they hold the position of
    // the last two amounts.
    for (int i = 0; i < 7; ++i)
        amount("Unused", 0);
    amount("Medical expenses", a.medexp);
    amount("Last bonus", 0);
    return b.finish(kTaxLength);
}

// Closes the file with the count of TAX records, header and trailer not included, and the two
// totals. Both totals arrive in the units of itf16Units, but only the salary is brought back to
// whole currency units; PAYE stays in cents from 2009 on.
Itf16Record itf16TrailerRecord(int count, long long salaryUnits, long long payeUnits, int year)
{
    RecordBuilder b(QStringLiteral("ITF16 trailer"));
    b.literal("TRL");
    b.digits(QStringLiteral("Record count"), count, 6);
    // Adding 50 before the division rounds half up: 12350 cents give 124 and 12349 give 123.
    // Before 2009 the units are whole already.
    const long long whole = year >= 2009 ? (salaryUnits + 50) / 100 : salaryUnits;
    b.digits(QStringLiteral("Salary total"), whole, 15);
    b.digits(QStringLiteral("PAYE total"), payeUnits, 15);
    return b.finish(kTrailerLength);
}

// A fixed table by tax year and month. For 2008 the months January to March give 4, April to July
// 2 and the rest 1; for 2009 January gives 1 and the later months 11. Another year, or a month
// outside 1 to 12, gives 0.
int previousSemesterCount(int taxYear, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (taxYear == 2009)
        return month == 1 ? 1 : 11;
    if (taxYear == 2008)
        return month <= 3 ? 4 : month <= 7 ? 2 : 1;
    return 0;
}

// Gives the value stored in p8year, which is a key and not always a calendar year: it keeps
// semesters and passes apart in qvp6. removeOldRows lists the same codes by the same year tests,
// so the two must change together.
int p6YearCode(int year, int semester, int pass, const QString& zwgColumn)
{
    const bool zwg = zwgColumn == QLatin1String("Y");
    // 2023 gives 20231 and 20232 for passes 1 and 2, and the second semester moves these up by
    // two, to 20233 and 20234. The years below ignore the pass, so there two passes share one
    // code.
    if (year >= 2022 && year <= 2024)
        return year * 10 + (semester == 2 ? 2 : 0) + (pass == 1 ? 1 : 2);
    if (year == 2021)
        return zwg ? 2021 : 1921;
    if (year == 2020 && semester == 2)
        return zwg ? 1920 : 1902;
    if (year == 2019 && semester == 2)
        return 1919;
    // 1901 is not tied to one year: the years that reach this line without the "Y" column share
    // it, and a new run replaces what is stored under it.
    return zwg ? year : 1901;
}

// Puts the name together without folder or extension; the caller adds ".fds" or the spreadsheet's
// extension. Company "AB", no pay point, 2023, semester 1 of two, name "Acme", pass 2 and no
// single-currency mode give "ITF16 AB 2023 Sem 1 Acme ZWG".
QString itf16FileName(const QString& companyCode, const QString& pptCode, const QString& name, int year,
                      bool twoSemesters, int semester, const QString& periodMode, int pass)
{
    QString part = name.left(25);
    while (part.endsWith(QLatin1Char(' ')))
        part.chop(1);
    // One file name: nothing in it may be taken for a folder or a device.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
                          QLatin1Char('"'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|')})
        part.remove(c);
    QString caption = companyCode.trimmed();
    if (!pptCode.trimmed().isEmpty())
        caption += QLatin1Char(' ') + pptCode.trimmed();
    caption += QLatin1Char(' ') + QString::number(year);
    if (twoSemesters && (semester == 1 || semester == 2))
        caption += QStringLiteral(" Sem ") + QString::number(semester);
    QString title = QStringLiteral("ITF16 ") + caption + QLatin1Char(' ') + part;
    // Modes "A" and "N" decide the ending whatever the pass is; only without them does the pass
    // number count.
    if (periodMode == QLatin1String("A"))
        title += QStringLiteral(" Just US$");
    else if (periodMode == QLatin1String("N"))
        title += QStringLiteral(" Just ZWG");
    else
        title += pass == 2 ? QStringLiteral(" ZWG") : QStringLiteral(" Both Currencies");
    return title;
}

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

namespace {

using returns::dmy;
// An invalid date gives an empty string, which yearFirst in turn leaves empty, so an unknown start
// date reaches the record as a blank field.
QString dmyText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The ID number as the return wants it: a "tba" placeholder cleared, blanks, "/" and "-" removed,
// upper case.
QString returnIdNumber(const QString& id)
{
    QString v = id.trimmed();
    if (v.compare(QStringLiteral("tba"), Qt::CaseInsensitive) == 0)
        return QString();
    // With separators gone and letters raised, "63-123456 a 42" becomes "63123456A42", which fits
    // the record's 12 places.
    v.remove(QLatin1Char(' '));
    v.remove(QLatin1Char('/'));
    v.remove(QLatin1Char('-'));
    return v.toUpper();
}

// A blank status counts as Single, and a letter that is not in the table gives Separated, so the
// P6 row always gets a word.
QString maritalWord(const QString& letter)
{
    static const std::map<QString, QString> words{{"S", "Single"}, {"", "Single"}, {"M", "Married"},
                                                  {"D", "Divorced"}, {"W", "Widowed"}};
    auto it = words.find(letter.trimmed());
    return it == words.end() ? QStringLiteral("Separated") : it->second;
}

// The types that decide which amount a code adds to. For deductions only `type` is filled;
// `benType` stays empty.
struct CodeTypes {
    QString type, benType;
};

// One object serves one run: the lookup maps, the certificate counter and the result build up in
// its members and are not reset. It keeps references to the database and the options, so both must
// outlive it.
class Itf16Run {
public:
    Itf16Run(Database& db, const Itf16Options& o, Progress* p) : db_(db), o_(o), progress_(p) {}
    Itf16Result run();

private:
    void pass(int number);
    void removeOldRows();
    Itf16Amounts collect(const QString& number, int passNo, bool& hasData, int zperiods, int uperiods, bool blind,
                         bool disabled);
    // Leaves the run from any depth by exception; run() catches it before tx.commit() is reached
    // and returns the text as the failure.
    void fail(const QString& why) { throw DbError(why); }

    Database& db_;
    const Itf16Options& o_;
    Progress* progress_;
    Itf16Result result_;
    // Filled by run() before the first pass, since collect() sorts amounts by them. dedn_ holds
    // only codes below 100.
    std::map<int, CodeTypes> allow_, dedn_;
    std::map<int, double> rates_;   // the periods' cross rates above 0 (a period without one is absent)
    std::map<int, int> semesters_;  // the periods' semesters (c3sem)
    // The file contents, index for index with result_.passes: pass() adds to both at its end, and
    // run() relies on this when it writes them.
    std::vector<QByteArray> files_;
    // The last certificate number given out. It runs on from the first pass into the second
    // instead of starting again.
    int p6Counter_ = 0;
    QDate periodStart_, periodEnd_;
};

// Clears the rows an earlier run of the same year and semester left, for both currency codes, so
// that a change of options between runs leaves no stale row. The choice is by company and code
// alone, without regard to the pay point. For semester 2 of 2023 it deletes 20233 and 20234.
void Itf16Run::removeOldRows()
{
    std::vector<int> codes;
    const int y = o_.year;
    if (y >= 2022 && y <= 2024) {
        const int base = y * 10 + (o_.semester == 2 ? 2 : 0);
        codes = {base + 1, base + 2};
    } else if (y == 2021) {
        codes = {2021, 1921};
    } else if (y == 2020 && o_.semester == 2) {
        codes = {1920, 1902};
    } else if (y == 2019 && o_.semester == 2) {
        codes = {1919};
    } else {
        codes = {1901, y};
    }
    for (int code : codes)
        db_.exec(QStringLiteral("delete from qvp6 where p8comp = ? and p8year = ?"), {o_.comp, code});
}

// Sorts the year-to-date lines of one employee into the amounts of the return. A table row may
// carry an earnings half and a deductions half, each with its own code and four amounts, and the
// two are handled independently. hasData becomes true once a non-zero earnings or deduction figure
// for this pass is met; the credits line alone does not set it, so it does not produce a record by
// itself.
Itf16Amounts Itf16Run::collect(const QString& number, int passNo, bool& hasData, int zperiods, int uperiods,
                               bool blind, bool disabled)
{
    Itf16Amounts a;
    hasData = false;
    // The credit for one period: 75 in the first pass and in mode "A", otherwise 9750. It must
    // match the currency of the column read for code 420 below.
    const double perPeriodCredit = passNo == 1 ? 75.0 : (o_.periodMode == QLatin1String("A") ? 75.0 : 9750.0);
    QSqlQuery q = db_.exec(QStringLiteral("select y10a1code, y10a1amt, y10amt2, y10amt3, y10amt4, y10d1code, y10d1amt, "
                                          "y10amt5, y10amt6, y10amt7 from qvytdtotals where y10comp = ? and y10number = ? "
                                          "order by y10seq"),
                           {o_.comp, number});
    while (q.next()) {
        if (!q.value(0).isNull()) {
            const int code = q.value(0).toInt();
            const long double b1 = q.value(1).toDouble(), b2 = q.value(2).toDouble(), b3 = q.value(3).toDouble(),
                              b4 = q.value(4).toDouble();
            // On the earnings side 420 carries the credits, while on the deductions side the same
            // code means medical expenses. The column and the period count are chosen together.
            // With 1800 in the line and 12 periods at 75, a blind employee's credit becomes 1800 -
            // 900 = 900.
            if (code == 420 && (b1 != 0 || b4 != 0)) {
                const bool local = passNo == 2 || o_.periodMode == QLatin1String("A");
                a.overage = local ? b1 : b4;
                const int count = local ? zperiods : uperiods;
                if (blind)
                    a.blind = a.overage - count * perPeriodCredit;
                if (disabled)
                    a.disabled = a.overage - count * perPeriodCredit;
            } else if ((code < 408 || code == 419) && (b1 != 0 || b2 != 0 || b3 != 0 || b4 != 0)) {
                // The second pass reads the first amount column, the first pass the sum of the
                // third and fourth. A row whose only figure lies in a column the pass doesn't read
                // gives 0 and is skipped.
                const long double v = passNo == 2 ? b1 : b3 + b4;
                if (v != 0) {
                    hasData = true;
                    // A code missing from the allowance table gets empty types, matches none of
                    // the tests below and ends up in salary.
                    const CodeTypes t = allow_.count(code) ? allow_.at(code) : CodeTypes{};
                    const QString ben = t.benType.isEmpty() ? QStringLiteral("S") : t.benType;
                    const QString& ty = t.type;
                    auto is = [](const QString& s, const char* v) { return s == QLatin1String(v); };
                    // The order of these tests matters. Housing and vehicle are special cases of
                    // type "B" and must come before the plain "B" test, or they would be counted
                    // as other benefits: "B" with benefit type "H" is housing, "B" with a blank
                    // one is a benefit.
                    if (code == 419)  // the non-taxable lines of the YTD totals
                        a.nontax += v;
                    else if (is(ben, "H") && is(ty, "B"))
                        a.housing += v;
                    else if ((code == 10 || is(ben, "V")) && is(ty, "B"))
                        a.car += v;
                    else if (is(ty, "E") || is(ben, "E"))
                        a.education += v;
                    else if (is(ty, "X"))
                        a.bonus += v;
                    else if (is(ty, "B"))
                        a.benefit += v;
                    else if (is(ty, "M"))
                        a.fees += v;
                    else if (is(ty, "N"))
                        a.nontax += v;
                    else if (is(ty, "S"))
                        a.severance += v;
                    else if (is(ty, "G") || is(ty, "Q"))
                        a.gratuity += v;
                    else if (is(ty, "C") || is(ty, "I"))
                        a.lump += v;
                    else
                        a.salary += v;
                }
            }
        }
        if (!q.value(5).isNull()) {
            const int code = q.value(5).toInt();
            const long double d1 = q.value(6).toDouble(), d2 = q.value(7).toDouble(), d3 = q.value(8).toDouble(),
                              d4 = q.value(9).toDouble();
            if ((code < 408 || code == 420) && (d1 != 0 || d2 != 0 || d3 != 0 || d4 != 0)) {
                const long double v = passNo == 2 ? d1 : d3 + d4;
                if (v != 0) {
                    hasData = true;
                    // These codes have a fixed meaning whatever the deduction table says; only the
                    // others are looked up by type. A figure that finds no place here has still
                    // set hasData, so the employee gets a record.
                    switch (code) {
                    case 100: case 111: a.paye += v; break;
                    case 90: case 88: case 84: a.pension += v; break;
                    case 91: case 81: a.nssa += v; break;
                    // the dependants' share was taken out of these lines by the YTD totals
                    case 83: case 93: a.medaid += v; break;
                    case 94: case 92: case 82: case 115: case 125: a.subs += v; break;
                    case 420: a.medexp += v; break;
                    default:
                        // Type "S" is taken off the salary rather than reported as a deduction,
                        // with code 96 left out of that.
                        if (code < 100 && dedn_.count(code)) {
                            const QString& ty = dedn_.at(code).type;
                            if (ty == QLatin1String("B"))
                                a.subs += v;
                            else if (ty == QLatin1String("N"))
                                a.nssa += v;
                            else if (ty == QLatin1String("S") && code != 96 && code != 116)
                                a.salary -= v;
                        }
                    }
                }
            }
        }
    }
    return a;
}

// Makes one file: selects the employees, writes a record and a qvp6 row for each one with figures,
// and keeps the running totals for the trailer. It must run inside run()'s transaction, after
// removeOldRows and the loading of the lookup maps.
void Itf16Run::pass(int passNo)
{
    Itf16Pass p;
    p.pass = passNo;
    p.yearCode = p6YearCode(o_.year, o_.semester, passNo, o_.zwgColumn);
    p.fileName = itf16FileName(o_.companyCode, o_.pptReturn,
                               o_.fileNamePart.isEmpty() ? o_.companyName : o_.fileNamePart, o_.year, o_.twoSemesters, o_.semester,
                               o_.periodMode, passNo);
    p.path = QDir(o_.folder).filePath(p.fileName + QStringLiteral(".fds"));
    QByteArray file;

    // A pay point chosen for the return overrides both ends of the range. An empty end leaves that
    // side open in the query below.
    const QString from = o_.pptReturn.isEmpty() ? o_.fromPpt : o_.pptReturn;
    const QString to = o_.pptReturn.isEmpty() ? o_.toPpt : o_.pptReturn;
    const bool single = !o_.pptReturn.isEmpty() || (!from.isEmpty() && from == to);
    db_.exec(QStringLiteral("update qvparam set p7ppt = ?, p7toppt = ?, p7flag70 = ? where p7comp = ?"),
             {from, to, single ? QStringLiteral("Y") : QStringLiteral("N"), o_.comp});

    // The columns are read by position further down, so one added in the middle moves the rest.
    // The left joins keep employees without dates or personal details, and the last column counts
    // the pay point's table entries, so 0 shows that it is unknown.
    QString sql = QStringLiteral("select m.m1number, m.m1ppt, m.m1name, m.m1first, m.m1idno, m.m1job, m.m1blind, "
                                 "m.m1disabled, m.m1zperiods, m.m1uperiods, d.d3birth, d.d3start, d.d3end, p.p6addr1, "
                                 "p.p6addr2, p.p6addr3, p.p6spouse, p.p6mstat, "
                                 "(select count(*) from qvppt t where t.p1comp = m.m1comp and t.p1ppt = m.m1ppt) "
                                 "from qvmaster m left join qvdates d on d.d3comp = m.m1comp and d.d3number = m.m1number "
                                 "left join qvpersonal p on p.p6comp = m.m1comp and p.p6number = m.m1number "
                                 "where m.m1comp = ?");
    QVariantList binds{o_.comp};
    if (!from.isEmpty()) {
        sql += QStringLiteral(" and m.m1ppt >= ?");
        binds << from;
    }
    if (!to.isEmpty()) {
        sql += QStringLiteral(" and m.m1ppt <= ?");
        binds << to;
    }
    sql += QStringLiteral(" order by m.m1number");
    // Filled below by position from the query's columns. As most fields are QString, two swapped
    // here would still compile and put data in the wrong place.
    struct Emp {
        QString number, ppt, surname, first, id, job, blind, disabled, birth, start, end, a1, a2, a3, spouse, mstat;
        int z = 0, u = 0;
        bool pptKnown = false;
    };
    // The rows are copied out first, so the updates, deletes and inserts of the loop don't run
    // while this query is still being read.
    std::vector<Emp> emps;
    const std::map<QString, QString> pmasterPpt = payMasterPayPoints(db_, o_.comp);
    QSqlQuery q = db_.exec(sql, binds);
    auto t = [&](int i) { return q.value(i).toString().trimmed(); };
    while (q.next())
        emps.push_back({numberText(q.value(0)), withoutTrailingBlanks(q.value(1).toString()), t(2), t(3), t(4), t(5), t(6), t(7), t(10), t(11), t(12), t(13), t(14), t(15), t(16),
                        t(17), q.value(8).toInt(), q.value(9).toInt(), q.value(18).toInt() > 0});

    for (const Emp& e : emps) {
        if (progress_)
            progress_->breathe();
        // Periods in m1zperiods qualify an employee for either pass; periods in m1uperiods alone
        // count only in the first pass or in mode "A".
        const bool take = e.z > 0 || (e.u > 0 && (o_.periodMode == QLatin1String("A") || passNo == 1));
        if (!take)
            continue;
        // The header waits for the first employee taken. Without one the file stays empty, gets no
        // trailer either, and run() skips it.
        if (p.employeesRead == 0) {
            Itf16Header h;
            h.year = o_.year;
            h.firstSemesterEnd = o_.twoSemesters && o_.semester == 1;
            h.tinAtChoice = o_.tinAtChoice;
            h.tinOnScreen = o_.tinOnScreen;
            h.payeNumber = o_.payeNumber;
            h.companyName = o_.companyName;
            h.runDate = o_.runDate;
            h.semesterCode = o_.semesterCode;
            h.currentPeriod = o_.currentPeriod;
            const Itf16Record r = itf16HeaderRecord(h);
            if (!r.ok())
                fail(r.error);
            file += r.bytes;
        }
        ++p.employeesRead;

        bool hasData = false;
        const Itf16Amounts a = collect(e.number, passNo, hasData, e.z, e.u, e.blind == QLatin1String("Y"),
                                       e.disabled == QLatin1String("Y"));

        // Dates within the return period.
        QString hereNow = QStringLiteral("Y");
        QDate start;
        const QDate empStart = dmy(e.start);
        // The start is limited to the period: for the year 2023, someone who began in 2019 gets
        // 01/01/2023, someone who began on 15/03/2023 keeps that date. Without a valid start date
        // it stays empty.
        if (empStart.isValid()) {
            start = periodStart_;
            if (empStart.year() > periodEnd_.year())
                hereNow = QStringLiteral("N");
            else if (empStart > periodStart_)
                start = empStart;
        }
        QDate end = periodEnd_;
        const QDate empEnd = dmy(e.end);
        // An end date on or after the last day of the period leaves the period's own end. One
        // before the first day also marks the employee as not here, yet is kept as it is.
        if (empEnd.isValid() && empEnd < periodEnd_) {
            if (empEnd < periodStart_)
                hereNow = QStringLiteral("N");
            end = empEnd;
        }

        Itf16Employee te;
        te.ppt = e.ppt;
        te.number = e.number;
        // Names are cut to the record's 24 places here, and the qvp6 row takes the same cut text.
        te.surname = e.surname.left(24);
        te.firstNames = e.first.left(24);
        te.idNumber = returnIdNumber(e.id);
        te.birth = e.birth;
        te.start = dmyText(start);
        te.end = dmyText(end);
        te.amounts = a;
        if (hasData) {
            // An unknown pay point stops the run only for an employee with figures; one without
            // gets no record, so it doesn't matter there.
            if (!e.pptKnown)
                fail(QStringLiteral("Employee ") + e.number + QStringLiteral(" is in pay point ") + e.ppt
                     + QStringLiteral(", which is not in the pay point table"));
            te.p6Number = ++p6Counter_;
            const Itf16Record r = itf16TaxRecord(te, o_.year);
            if (!r.ok())
                fail(r.error);
            file += r.bytes;
            ++p.records;
            // The totals add the units of each record, already rounded, rather than the raw
            // amounts. So the trailer's sums are built from exactly the figures in the records.
            p.salaryUnits += itf16Units(a.salary, o_.year);
            const long long paye = itf16Units(a.paye, o_.year);
            p.payeUnits += paye;
            if (paye != 0)
                ++p.payeStaff;
            // Gross is the earnings only, without deductions or credits. A gross of zero or less
            // is left out of the overall figure.
            const long double gross = a.salary + a.bonus + a.fees + a.lump + a.gratuity + a.housing + a.car + a.education
                                      + a.benefit + a.severance + a.nontax;
            if (gross > 0)
                p.overallGross += gross;
        }
        // This comes before the skip below, so the flag is also kept up for employees who have no
        // figures. The pay point is the one recorded in the pay master, which is used to find the
        // row.
        if (auto pm = pmasterPpt.find(e.number); pm != pmasterPpt.end())
            db_.exec(QStringLiteral("update qvpmaster set p5herenow = ? where p5comp = ? and p5ppt = ? and p5number = ?"),
                     {hereNow, o_.comp, pm->second, e.number});
        if (!hasData)
            continue;

        // His P6 row: the amounts in cents, his own subscriptions of the return (its semester's
        // periods in a two-semester year), each in the pass's currency: the US$ column takes a
        // local row at its period's rate, the local column a US$ row at it; a row that must be
        // converted in a period without a rate stops the run, naming it.
        long double subs = a.subs;
        // The tax record already holds the year-to-date figure; only the qvp6 row gets the sum
        // built here. If that figure is 0 the subscription rows are not read at all.
        if (subs != 0) {
            subs = 0;
            const bool usdColumn = passNo == 1 || o_.periodMode == QLatin1String("A");
            QSqlQuery s = db_.exec(QStringLiteral("select s1amt, s2nstflag, s1period from qvsubs where s1comp = ? and "
                                                  "s1number = ? and s1year = ? order by s1period"),
                                   {o_.comp, e.number, o_.year});
            while (s.next()) {
                const int period = s.value(2).toInt();
                // A period whose semester is not known counts as outside the chosen one. For a
                // whole-year return no period is filtered out.
                if (o_.twoSemesters && o_.semester != 0) {
                    const auto sem = semesters_.find(period);
                    if (sem == semesters_.end() || sem->second != o_.semester)
                        continue;
                }
                long double v = s.value(0).toDouble();
                const bool usdRow = s.value(1).toString().trimmed() == QLatin1String("Y");
                // Only a non-zero row in the other currency needs a rate, so a missing rate does
                // no harm in a period with nothing to convert.
                if (usdRow != usdColumn && v != 0) {
                    const auto rate = rates_.find(period);
                    if (rate == rates_.end())
                        fail(QStringLiteral("Period ") + QString::number(period) + QStringLiteral(" of ") + QString::number(o_.year)
                             + QStringLiteral(" has no exchange rate, so the subscriptions of employee ") + e.number.trimmed()
                             + QStringLiteral(" cannot be converted. Enter the period's rate first."));
                    v = usdColumn ? b05frate(v, rate->second) : b04nstamt(v, rate->second);
                }
                subs += v;
            }
        }
        QString a1 = e.a1, a2 = e.a2, a3 = e.a3;
        // The address is replaced as a whole: an empty first line brings in all three postal lines
        // of the options, so the two addresses are never mixed.
        if (a1.isEmpty()) {
            a1 = o_.postal1;
            a2 = o_.postal2;
            a3 = o_.postal3;
        }
        const bool oneCurrency = !o_.bothCurrencyYear;
        const QString currency = (oneCurrency && o_.periodMode == QLatin1String("A")) || o_.zwgColumn == QLatin1String("N")
                                     ? QStringLiteral("US$")
                                     : QStringLiteral("ZWG");
        auto c = [](long double v) { return double(b10cents(v)); };
        try {
            // Two passes of a year whose passes share a year code meet the row of the first: it is
            // rewritten and keeps its certificate number.
            int p6no = te.p6Number;
            // removeOldRows has cleared these codes, so a row found here was written during this
            // same run. In 2021, for example, both passes use one code; the second deletes the
            // first's row and inserts its own under the old number.
            const QVariant kept = db_.scalar(QStringLiteral("select p8p6no from qvp6 where p8comp = ? and p8ppt = ? and "
                                                            "p8number = ? and p8year = ?"),
                                             {o_.comp, e.ppt, e.number, p.yearCode});
            if (!kept.isNull()) {
                p6no = kept.toInt();
                db_.exec(QStringLiteral("delete from qvp6 where p8comp = ? and p8ppt = ? and p8number = ? and p8year = ?"),
                         {o_.comp, e.ppt, e.number, p.yearCode});
            }
            // 41 columns against 39 bound values: p8annuity and p8lastbonus are written as a
            // literal 0. A column added to the list needs its mark and its value at the same place
            // in the order.
            db_.exec(QStringLiteral("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8salary, p8bonus, p8fees, "
                                    "p8gratuity, p8lump, p8sever, p8car, p8housing, p8education, p8benefit, p8nontax, "
                                    "p8pension, p8nssa, p8subs, p8medaid, p8medexp, p8annuity, p8overage, p8blind, "
                                    "p8disabled, p8paye, p8lastbonus, p8name, p8first, p8addr1, p8addr2, p8addr3, "
                                    "p8start, p8enddate, p8p6no, p8job, p8spouse, p8mstat, p8sem, p8currency, p8period, "
                                    "p8usdperiods) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                                    "?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {o_.comp, e.ppt, e.number, p.yearCode, c(a.salary), c(a.bonus), c(a.fees), c(a.gratuity),
                      c(a.lump), c(a.severance), c(a.car), c(a.housing), c(a.education), c(a.benefit), c(a.nontax),
                      c(a.pension), c(a.nssa), c(subs), c(a.medaid), c(a.medexp), c(a.overage), c(a.blind),
                      c(a.disabled), c(a.paye), te.surname, te.firstNames, a1.left(30), a2.left(30), a3.left(20),
                      te.start, te.end, p6no, e.job.left(30), e.spouse.left(30), maritalWord(e.mstat),
                      o_.semester == 0 ? QStringLiteral("A") : QString::number(o_.semester), currency, e.z, e.u});
        } catch (const DbError& err) {
            // The database message alone would not tell whose row was refused, so the employee
            // number is put in front of it.
            fail(QStringLiteral("P6tbl Posting Error ") + e.number + QLatin1Char(' ') + err.message());
        }
        // fdsSpreadsheet prints this column as "Id No". An ID such as "63123456E42" has the shape
        // of a number with an exponent, which a spreadsheet may convert; "63123456-E42" no longer
        // has it. It is built from the stored ID, not from the cleaned one in the record.
        QString field1 = e.id;
        field1.replace(QLatin1Char('E'), QStringLiteral("-E"));
        db_.exec(QStringLiteral("update qvmaster set m1field1 = ? where m1comp = ? and m1number = ?"),
                 {field1, o_.comp, e.number});
    }
    // Matches the header's condition, so a file has both or neither. When employees were taken but
    // none had figures, the trailer follows the header directly with a count of 0.
    if (p.employeesRead > 0) {
        const Itf16Record r = itf16TrailerRecord(p.records, p.salaryUnits, p.payeUnits, o_.year);
        if (!r.ok())
            fail(r.error);
        file += r.bytes;
    }
    result_.passes.push_back(p);
    files_.push_back(file);
}

// Drives the run in three stages: database work in one transaction, then the fixed-length files,
// then the spreadsheets. A failure in a later stage is reported, but the rows committed before it
// stay.
Itf16Result Itf16Run::run()
{
    const int y = o_.year;
    periodStart_ = QDate(y, 1, 1);
    periodEnd_ = QDate(y, 12, 31);
    // The two semesters meet without a gap: 31 July and 1 August, or in 2024 5 and 6 April. These
    // dates limit the start and end dates given for each employee.
    if (o_.twoSemesters && o_.semester == 1)
        periodEnd_ = y == 2024 ? QDate(y, 4, 5) : QDate(y, 7, 31);
    if (o_.twoSemesters && o_.semester == 2)
        periodStart_ = y == 2024 ? QDate(y, 4, 6) : QDate(y, 8, 1);
    const bool single = o_.periodMode == QLatin1String("A") || o_.periodMode == QLatin1String("N");
    // The first pass needs a year with both currencies and no semester chosen; the second needs a
    // semester or one of the single-currency modes. Both can run, for instance in mode "A" for a
    // whole year with both currencies.
    const bool firstPass = o_.bothCurrencyYear && o_.semester == 0;
    const bool secondPass = o_.semester != 0 || single;
    try {
        RunTransaction tx(db_);
        QSqlQuery a = db_.exec(QStringLiteral("select a1allow, a1type, a1bentype from qvallow where a1comp = ?"), {o_.comp});
        while (a.next())
            allow_[a.value(0).toInt()] = {a.value(1).toString().trimmed(), a.value(2).toString().trimmed()};
        QSqlQuery d = db_.exec(QStringLiteral("select d1dedn, d1type from qvdedn where d1comp = ? and d1dedn < 100"), {o_.comp});
        while (d.next())
            dedn_[d.value(0).toInt()] = {d.value(1).toString().trimmed(), QString()};
        QSqlQuery r = db_.exec(QStringLiteral("select c3period, c3crossrate, c3sem from qvcodates where c3comp = ? and c3year = ?"),
                               {o_.comp, y});
        // A period without a positive rate is left out of rates_, which is how pass() notices that
        // it cannot convert; its semester is recorded all the same.
        while (r.next()) {
            if (r.value(1).toDouble() > 0)
                rates_[r.value(0).toInt()] = r.value(1).toDouble();
            semesters_[r.value(0).toInt()] = r.value(2).toString().trimmed().toInt();
        }

        // Done once, before either pass. Inside pass() it would delete the first pass's rows when
        // the second begins.
        removeOldRows();
        // Second-semester certificates start at 10001, which keeps them clear of the first
        // semester's as long as that one gives out no more than 10000.
        p6Counter_ = o_.semester == 2 ? 10000 : 0;
        if (firstPass)
            pass(1);
        if (secondPass)
            pass(2);
        db_.exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {o_.comp});
        tx.commit();
    } catch (const std::exception& e) {
        // failureCause covers any exception; for a DbError its own message replaces that text, so
        // the wording given to fail() reaches the caller. No file has been written at this point.
        result_.failure = failureCause(e);
        if (const auto* db = dynamic_cast<const DbError*>(&e))
            result_.failure = db->message();
        return result_;
    }
    for (size_t i = 0; i < result_.passes.size(); ++i) {
        if (files_[i].isEmpty())
            continue;
        // QSaveFile writes to a temporary file and replaces the target only in commit(), so a
        // failed write leaves an existing file of that name as it was.
        QSaveFile f(result_.passes[i].path);
        if (!f.open(QIODevice::WriteOnly) || f.write(files_[i]) != files_[i].size() || !f.commit()) {
            result_.failure = QStringLiteral("Could not Rewrite TFile ") + result_.passes[i].path;
            return result_;
        }
    }
    // The spreadsheet of each pass with records, from the rows just committed.
    for (const Itf16Pass& p : result_.passes) {
        // A pass without records has added no rows to qvp6, so there is nothing to list.
        if (p.records == 0)
            continue;
        const QByteArray sheet = fdsSpreadsheet(db_, o_, p.yearCode);
        const QString path = QDir(o_.folder).filePath(p.fileName + QLatin1Char('.') + o_.spreadsheetExt);
        QSaveFile f(path);
        QString error;
        if (!f.open(QIODevice::WriteOnly) || f.write(sheet) != sheet.size() || !f.commit()) {
            result_.failure = QStringLiteral("Could not write ") + path;
            return result_;
        }
        // The conversion reads the file by its path, so it has to follow the commit() that puts
        // the file there.
        if (!csvToXlsx(path, changeFileExt(path, QStringLiteral(".xlsx")), &error)) {
            result_.failure = QStringLiteral("Error converting to xlsx: ") + error;
            return result_;
        }
    }
    result_.ok = true;
    return result_;
}

} // namespace

// Gives the listing as comma-separated text: company details, a heading row, one row for each qvp6
// row under the year code, and totals. All rows are read before any is written, because the totals
// decide which optional columns appear.
QByteArray fdsSpreadsheet(Database& db, const Itf16Options& o, int yearCode)
{
    // Each cell is put in quotes and inner quotes are doubled, so a comma or quote in a name can't
    // split a cell: A "B" becomes "A ""B""".
    auto cell = [](const QString& v) {
        QString t = v;
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return rep::toCp1252(QLatin1Char('"') + t + QLatin1Char('"'));
    };
    QByteArray out;
    auto row = [&](const QStringList& cells) {
        QList<QByteArray> b;
        for (const QString& c : cells)
            b << cell(c);
        out += b.join(',') + "\r\n";
    };
    auto amount = [](double v) { return formatFloat(b10cents(v), QStringLiteral("##0.00")); };
    row({QStringLiteral("ITF 16"), QString::number(o.year), QStringLiteral("Toskane"), o.version, QStringLiteral("Run on"),
         o.runDate.toString(QStringLiteral("dd/MM/yyyy")), o.runTime});
    row({QStringLiteral("Comp Name"), o.companyName});
    row({QStringLiteral("TIN Number"), o.tinOnScreen});
    row({QStringLiteral("Contact Person"), o.contact});
    row({QStringLiteral("Cell No"), o.cell});
    row({QStringLiteral("Email"), o.email});
    row({QStringLiteral("Physical Address"), o.physical1});
    row({QString(), o.physical2});
    row({QString(), o.physical3});

    // Columns: heading, the QVP6 amount (or the sum of several), optional.
    struct Column {
        const char* heading;
        std::vector<int> fields;   // indexes into the amounts read below
        bool optional;
    };
    // One order serves three places: this enum, the names below and the tail of the query. Amount
    // i is read from result column 11 + i, after the 11 text columns, so Car, which is 6, is
    // "p8car" in column 17. A new amount goes in before Count and at the same place in names.
    enum { Salary, Lump, Fees, Bonus, Gratuity, House, Car, Education, Benefit, Sever, NonTax, Pension, Nssa, Subs, Medaid,
           Blind, Disabled, Overage, Medexp, Paye, Annuity, Count };
    static const char* const names[Count] = {"p8salary", "p8lump",   "p8fees",    "p8bonus",   "p8gratuity", "p8housing",
                                              "p8car",    "p8education", "p8benefit", "p8sever", "p8nontax", "p8pension",
                                              "p8nssa",   "p8subs",    "p8medaid",  "p8blind",   "p8disabled", "p8overage",
                                              "p8medexp", "p8paye",    "p8annuity"};
    // The order on the sheet, independent of the enum. Salary / Wages joins three stored amounts,
    // and a column that is not optional appears even when its total is 0.
    const std::vector<Column> columns = {
        {"Salary / Wages", {Salary, Lump, Fees}, false}, {"Bonus", {Bonus}, false},       {"Gratuity", {Gratuity}, false},
        {"House", {House}, true},                        {"Vehicle", {Car}, true},        {"Education", {Education}, true},
        {"Benefit", {Benefit}, false},                   {"Severance", {Sever}, true},    {"NonTax", {NonTax}, true},
        {"Pension", {Pension}, true},                    {"NSSA", {Nssa}, true},          {"Trade", {Subs}, true},
        {"Medaid", {Medaid}, true},                      {"Blind", {Blind}, true},        {"Disabled", {Disabled}, true},
        {"Overage", {Overage}, true},                    {"Medexp", {Medexp}, true},      {"PAYE", {Paye}, false},
        {"Annuity", {Annuity}, false}};
    QString sql = QStringLiteral("select p.p8number, p.p8start, m.m1name, m.m1first, m.m1field1, d.d3birth, p.p8enddate, "
                                 "p.p8p6no, m.m1ppt, p.p8period, p.p8usdperiods");
    for (const char* n : names)
        sql += QStringLiteral(", p.") + QString::fromLatin1(n);
    // The left joins keep a qvp6 row whose employee or dates are gone from the other tables; those
    // cells are then blank.
    sql += QStringLiteral(" from qvp6 p left join qvmaster m on m.m1comp = p.p8comp and m.m1number = p.p8number "
                          "left join qvdates d on d.d3comp = p.p8comp and d.d3number = p.p8number "
                          "where p.p8comp = ? and p.p8year = ? order by p.p8ppt, p.p8number");
    struct Line {
        QStringList texts;
        std::array<double, Count> a{};
        QString p6no, ppt, zperiods, uperiods;
    };
    std::vector<Line> lines;
    std::array<double, Count> totals{};
    QSqlQuery q = db.exec(sql, {o.comp, yearCode});
    auto text = [&](int i) {
        QString t = q.value(i).toString();
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    };
    while (q.next()) {
        Line l;
        for (int i = 0; i < 7; ++i)
            l.texts << text(i);
        l.p6no = text(7);
        l.ppt = text(8);
        l.zperiods = text(9);
        l.uperiods = text(10);
        for (int i = 0; i < Count; ++i) {
            l.a[size_t(i)] = q.value(11 + i).toDouble();
            totals[size_t(i)] += l.a[size_t(i)];
        }
        lines.push_back(l);
    }
    // Holds pointers into `columns`, which therefore must not be changed or moved from here on. An
    // optional column is kept only if its total over all rows is not 0 after b10cents.
    std::vector<const Column*> shown;
    for (const Column& c : columns) {
        double t = 0;
        for (int f : c.fields)
            t += totals[size_t(f)];
        if (!c.optional || b10cents(t) != 0)
            shown.push_back(&c);
    }
    // Adds up a column's amounts; it serves the lines and the totals row alike, so both follow the
    // same grouping.
    auto value = [](const std::array<double, Count>& a, const Column& c) {
        double t = 0;
        for (int f : c.fields)
            t += a[size_t(f)];
        return t;
    };
    QStringList head{QStringLiteral("Number"), QStringLiteral("StartDate"), QStringLiteral("Surname"), QStringLiteral("FirstName"),
                     QStringLiteral("Id No"), QStringLiteral("DOB"), QStringLiteral("Enddate")};
    for (const Column* c : shown)
        head << QString::fromLatin1(c->heading);
    // Fixed closing columns. Medical expenses stand here in any case, besides the optional column
    // of the same heading.
    head << QStringLiteral("P6 No") << QStringLiteral("Medexp") << QStringLiteral("Ppt") << QStringLiteral("Just ZWL Periods")
         << QStringLiteral("Z$ & US$ Periods");
    row(head);
    for (const Line& l : lines) {
        QStringList cells = l.texts;
        for (const Column* c : shown)
            cells << amount(value(l.a, *c));
        cells << l.p6no << amount(l.a[Medexp]) << l.ppt << l.zperiods << l.uperiods;
        row(cells);
    }
    // The label and six dashes fill the seven text columns, so the totals line up under their
    // headings.
    QStringList total{QStringLiteral("Totals")};
    for (int i = 0; i < 6; ++i)
        total << QStringLiteral("-----");
    for (const Column* c : shown)
        total << amount(value(totals, *c));
    // The blank cell stands under "P6 No"; the row ends after Medexp, as pay point and periods
    // have no total.
    total << QString() << amount(totals[Medexp]);
    row(total);
    return out;
}

// The run object lives for this one call, so a further call starts with empty maps and a fresh
// counter. The caller should test `ok` and read `failure` when it is not set.
Itf16Result runItf16(Database& db, const Itf16Options& options, Progress* progress)
{
    return Itf16Run(db, options, progress).run();
}

} // namespace qv::zimra
