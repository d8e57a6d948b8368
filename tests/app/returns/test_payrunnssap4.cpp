// The NSSA P4 return over what the pay run stored: a company made by the take-on run, its employees
// made through their own routine (a surname with a comma, one with an apostrophe, an employment
// type the return leaves out, one marked absent after the first period), periods paid by pay
// generation and closed by the pay update, first in the local currency only and then in both
// currencies at cross rates of their own, and the next period generated. Each line carries the
// stored contributions of its employee over the range in the report's currency, the insurable
// earnings of his last period and his WCIF earnings as the history holds them; run twice, the same
// text.
#include "common/sharedvars.h"
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "input/adgen.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
#include "platform/spreadsheet.h"
#include "returns/nssa/nssap4.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

// One detail line's cells, a quoted cell unquoted (a comma inside it kept).
QStringList p4Cells(const QByteArray& line)
{
    // The file's code page: its one letter beyond Latin-1 here is the typographic apostrophe.
    QString l = QString::fromLatin1(line);
    l.replace(QChar(0x92), QChar(0x2019));
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < l.size(); ++i) {
        const QChar ch = l[i];
        if (quoted) {
            if (ch == QLatin1Char('"') && i + 1 < l.size() && l[i + 1] == QLatin1Char('"')) {
                cell += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n')) {
            cell += ch;
        }
    }
    cells << cell;
    return cells;
}

// One stored history row of an employee as the return reads it.
struct P4StoredRow {
    int period = 0;
    QString mode;
    double nssae = 0, nssac = 0, nssai = 0, usdnssae = 0, usdnssac = 0, salary = 0, netsal = 0, nstsal = 0;
};

long long p4Cents(long double v) { return std::llround(v * 100); }
long double p4TenCents(long double v) { return std::llround(v * 100) / 100.0L; }

struct P4Staff {
    const char* number;
    const char* surname;
    const char* first;
    double zwg, usd;   // the salaries from the first period of both currencies
};
// Smith's surname holds a comma (one quoted cell), O'Neil's a typographic apostrophe (byte 0x92 of
// the file's code page); Banda's employment type "N" keeps him off the return; Ncube is paid in
// the first period only and is absent after it.
const P4Staff kP4Staff[] = {
    {"    1", "Smith, Jr", "John", 20000, 800},
    {"    7", "O\u2019Neil", "Mary", 10000, 200},
    {"    9", "Banda", "Joe", 15000, 300},
    {"   10", "Ncube", "Sipho", 12000, 0},
};

class PayRunNssaP4 : public qvtest::PayRunCompany<> {
protected:
    // Period 1 paid in ZWG only at a cross rate of 30, periods 2 and 3 in both currencies at cross
    // rates 20 and 25, all closed, period 4 generated and left open.
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // Period 1 at a cross rate of its own, so that the local-only period in a US$ return shows
        // the return's one rate (the range's last).
        exec(QStringLiteral("update qvcodates set c3crossrate = 30 where c3comp = 'ABC' and c3period = 1"));
        for (const P4Staff& s : kP4Staff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromUtf8(s.first), QStringLiteral("M"), QString::fromUtf8(s.surname));
            setSalary(number, s.zwg, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N123'"));
        }
        // The employment type as Personal Details keeps it, on the personal row its routine makes.
        ctx().m1number = QStringLiteral("    9");
        e57personalrec();
        exec(QStringLiteral("update qvpersonal set p6etype = 'N' where p6comp = 'ABC' and p6number = '    9'"));
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvpersonal where p6comp = 'ABC' and p6number = '    9' and p6etype = 'N'")).toInt(), 1);
        payHistory(3, {QStringLiteral("20"), QStringLiteral("25")}, [this](int closed) {
            if (closed != 1)
                return;
            // From period 2: both currencies, a US$ salary beside the local one; Ncube absent.
            setCurrencyMode(QStringLiteral("E"));
            for (const P4Staff& s : kP4Staff)
                setSalary(QString::fromLatin1(s.number), s.zwg, s.usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nssano = 'N123'"));
            exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '   10'"));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        dm().ibquorin.commit();
        a126nssapcent();
    }

    nssa::P4Options options(const QString& currency, int from, int to)
    {
        nssa::P4Options o;
        o.comp = QStringLiteral("ABC");
        o.companyMode = ctx().p7flag122;
        o.year = historyYear;
        o.current = false;
        o.currentPeriod = ctx().c2period;
        o.currentPayDate = ctx().c2paydate;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.currency = currency;
        o.monthly = true;
        o.employeePercent = payrun().nssaepcent;
        o.employerPercent = payrun().nssacpcent;
        o.companyNssaNumber = QStringLiteral("12 345 678");
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC NSSA P4.csv"));
        return o;
    }

    // The return's lines by employee number as printed (trimmed), and the whole text.
    std::map<QString, QStringList> linesOf(const nssa::P4Result& r)
    {
        std::map<QString, QStringList> out;
        const QList<QByteArray> lines = r.text.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            const QStringList cells = p4Cells(lines[i]);
            EXPECT_FALSE(out.count(cells.value(1).trimmed())) << lines[i].toStdString();
            out[cells.value(1).trimmed()] = cells;
        }
        return out;
    }

    std::vector<P4StoredRow> storedRows(const QString& number, int from, int to)
    {
        std::vector<P4StoredRow> out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select t1period, t1nssae, t1nssac, t1nssai, t1usdnssae, t1usdnssac, t1salary, t1netsal, t1nstsalary "
                           "from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period >= ? and t1period <= ? "
                           "order by t1period"),
            {number, historyYear, from, to});
        while (q.next()) {
            P4StoredRow r;
            r.period = q.value(0).toInt();
            r.mode = scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                            {historyYear, r.period})
                         .toString()
                         .trimmed();
            r.nssae = q.value(1).toDouble();
            r.nssac = q.value(2).toDouble();
            r.nssai = q.value(3).toDouble();
            r.usdnssae = q.value(4).toDouble();
            r.usdnssac = q.value(5).toDouble();
            r.salary = q.value(6).toDouble();
            r.netsal = q.value(7).toDouble();
            r.nstsal = q.value(8).toDouble();
            out.push_back(r);
        }
        return out;
    }
    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
};

// The range 1-3 in ZWG, in US$ and in both currencies: each employee's line from his stored
// history. In ZWG his local contributions and net salaries, the insurable earnings of his last
// period the local part by the share of his pay; in US$ the local period at the run's one rate
// (the last period's, 25) and the US$ contributions of the periods of both currencies; in both
// currencies each contribution column the sum of its stored figures. Banda (employment type "N")
// is never on it; the text is the same run after run.
TEST_F(PayRunNssaP4, RangeOfEachCurrencyIsTheStoredContributions)
{
    const long double rate = rateOf(3);
    ASSERT_EQ(p4Cents(rate), 2500);
    const long double combined = payrun().nssaepcent + payrun().nssacpcent;
    ASSERT_GT(combined, 0);
    for (const char* currency : {"Z", "U", "B"}) {
        SCOPED_TRACE(currency);
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, options(QString::fromLatin1(currency), 1, 3));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const bool both = currency == std::string("B");
        EXPECT_TRUE(r.text.startsWith(nssa::p4HeaderLine(both, rate, false).bytes)) << r.text.constData();
        const auto lines = linesOf(r);
        EXPECT_FALSE(lines.count(QStringLiteral("9"))) << r.text.constData();
        EXPECT_EQ(r.lines, 3);
        for (const P4Staff& s : kP4Staff) {
            const QString number = QString::fromLatin1(s.number);
            if (number == QLatin1String("    9"))
                continue;
            SCOPED_TRACE(s.number);
            const std::vector<P4StoredRow> rows = storedRows(number, 1, 3);
            ASSERT_FALSE(rows.empty());
            ASSERT_TRUE(lines.count(number.trimmed())) << r.text.constData();
            const QStringList& cells = lines.at(number.trimmed());
            EXPECT_EQ(cells.value(0), QStringLiteral("     12 345 678"));
            EXPECT_EQ(cells.value(1), number);
            EXPECT_EQ(cells.value(2), QStringLiteral("        N123"));
            EXPECT_EQ(cells.value(4), QStringLiteral("2503"));   // the range's last pay day: March 2025
            EXPECT_EQ(cells.value(6), QString::fromUtf8(s.surname));
            EXPECT_EQ(cells.value(7), QString::fromUtf8(s.first));
            EXPECT_EQ(cells.value(8), QStringLiteral("01/01/2020"));
            EXPECT_EQ(cells.value(9), QStringLiteral("31/12/9999"));
            // The last period that carried NSSA gives the insurable earnings.
            long double employee = 0, employer = 0, usdEmployee = 0, usdEmployer = 0, localWcif = 0, usdWcif = 0;
            long double zTotal = 0, uTotal = 0, zInsurable = 0, uInsurable = 0, insurable = 0;
            for (const P4StoredRow& row : rows) {
                employee += row.nssae;
                employer += row.nssac;
                usdEmployee += row.usdnssae;
                usdEmployer += row.usdnssac;
                localWcif += row.netsal;
                const bool mixed = row.mode == QLatin1String("E");
                ASSERT_TRUE(mixed || row.mode == QLatin1String("N")) << row.mode.toStdString();
                if (mixed)
                    usdWcif += row.nstsal;
                zTotal += row.nssae + row.nssac;
                uTotal += mixed ? row.usdnssae + row.usdnssac : p4TenCents(row.nssae / rate) + p4TenCents(row.nssac / rate);
                if (row.nssae == 0 && row.nssac == 0 && row.nssai == 0 && row.usdnssae == 0 && row.usdnssac == 0)
                    continue;
                insurable = row.nssai;
                const long double share = mixed ? row.nstsal / (row.nstsal + row.salary / rate) : 0;
                zInsurable = mixed ? p4TenCents((1 - share) * row.nssai) : row.nssai;
                uInsurable = mixed ? p4TenCents(row.nssai * share / rate) : p4TenCents(row.nssai / rate);
            }
            EXPECT_GT(employee, 0);
            ASSERT_EQ(p4Cents(rateOf(1)), 3000);
            const QString text = QString::fromLatin1(r.text);
            if (both) {
                ASSERT_EQ(cells.size(), 20) << text.toStdString();
                EXPECT_EQ(cells.value(10), nssa::p4Amount(employee)) << text.toStdString();
                EXPECT_EQ(cells.value(11), nssa::p4Amount(employer)) << text.toStdString();
                EXPECT_EQ(cells.value(12), nssa::p4Amount(usdEmployee)) << text.toStdString();
                EXPECT_EQ(cells.value(13), nssa::p4Amount(usdEmployer)) << text.toStdString();
                EXPECT_EQ(cells.value(14), nssa::p4Amount(insurable)) << text.toStdString();
                EXPECT_EQ(cells.value(15), nssa::p4Amount(localWcif)) << text.toStdString();
                EXPECT_EQ(cells.value(16), nssa::p4Amount(usdWcif)) << text.toStdString();
            } else {
                const bool zwg = currency == std::string("Z");
                ASSERT_EQ(cells.size(), 14) << text.toStdString();
                const long double ins = zwg ? zInsurable : uInsurable;
                EXPECT_EQ(cells.value(10), nssa::p4Amount(ins)) << text.toStdString();
                EXPECT_EQ(cells.value(11), nssa::p4Amount(zwg ? zTotal : uTotal)) << text.toStdString();
                // The WCIF earnings in the report's currency: the local period's at the rate in US$.
                long double wcif = 0;
                for (const P4StoredRow& row : rows)
                    wcif += zwg ? row.netsal : row.mode == QLatin1String("E") ? row.nstsal : p4TenCents(row.netsal / rate);
                EXPECT_EQ(cells.value(12), nssa::p4Amount(wcif)) << text.toStdString();
                EXPECT_EQ(cells.value(13), nssa::p4Amount(ins)) << text.toStdString();
            }
        }
        // Run again: the same text.
        const nssa::P4Result again = nssa::runP4(dm().ibquorin, options(QString::fromLatin1(currency), 1, 3));
        ASSERT_TRUE(again.ok) << again.failure.toStdString();
        EXPECT_EQ(again.text, r.text);
    }
}

// The US$ return over periods 2 and 3, paid in both currencies at the cross rates 20 and 25: each
// employee's contributions are the US$ shares the run deducted and paid in those periods, the
// return of each period alone adds up to the range's, and period 2's US$ share of the insurable
// earnings is the one it was paid at (at period 3's rate the employer's share came out below the
// employee's on a 4.5 % / 4.5 % split). An employee with no pay in the range is not on it.
TEST_F(PayRunNssaP4, UsdReturnOfPeriodsAtTwoRatesIsTheUsdContributionsPaid)
{
    ASSERT_EQ(p4Cents(rateOf(2)), 2000);
    ASSERT_EQ(p4Cents(rateOf(3)), 2500);
    const nssa::P4Result range = nssa::runP4(dm().ibquorin, options(QStringLiteral("U"), 2, 3));
    ASSERT_TRUE(range.ok) << range.failure.toStdString();
    const auto lines = linesOf(range);
    // Ncube, paid in period 1 only, is not on a return of periods 2 and 3; Banda never is.
    EXPECT_EQ(range.lines, 2) << range.text.constData();
    EXPECT_FALSE(lines.count(QStringLiteral("10"))) << range.text.constData();
    std::map<QString, long long> byPeriods;
    for (int p : {2, 3}) {
        const nssa::P4Result one = nssa::runP4(dm().ibquorin, options(QStringLiteral("U"), p, p));
        ASSERT_TRUE(one.ok) << one.failure.toStdString();
        for (const auto& [number, cells] : linesOf(one))
            byPeriods[number] += p4Cents(cells.value(11).toDouble());
    }
    int paid = 0;
    for (const P4Staff& s : kP4Staff) {
        const QString number = QString::fromLatin1(s.number);
        const double usd = num(QStringLiteral("select coalesce(sum(t1usdnssae + t1usdnssac), 0) from qvtran where t1comp = 'ABC' and t1number = ? "
                                              "and t1year = ? and t1period between 2 and 3"),
                               {number, historyYear});
        const double employee = num(QStringLiteral("select coalesce(sum(t1usdnssae), 0) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                   "and t1year = ? and t1period between 2 and 3"),
                                    {number, historyYear});
        if (usd == 0 || number == QLatin1String("    9"))
            continue;
        ++paid;
        SCOPED_TRACE(s.number);
        // The take-on's rates split the contribution evenly: the employer paid what the employee did.
        EXPECT_EQ(p4Cents(usd), 2 * p4Cents(employee));
        ASSERT_TRUE(lines.count(number.trimmed())) << range.text.constData();
        EXPECT_EQ(lines.at(number.trimmed()).value(11), nssa::p4Amount(usd)) << range.text.constData();
        EXPECT_EQ(byPeriods[number.trimmed()], p4Cents(usd));
    }
    EXPECT_EQ(paid, 2);
}

// The workbook of the return in both currencies, cell by cell: the name with a comma is one cell,
// the apostrophe intact, the rate beside the headings, each line's US$ WCIF earnings the stored
// US$ salaries; the text file is gone once the workbook is written.
TEST_F(PayRunNssaP4, WorkbookOfTheReturnInBothCurrencies)
{
    const nssa::P4Options o = options(QStringLiteral("B"), 1, 3);
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));
    EXPECT_EQ(r.xlsxPath, QDir(qv::filesFolder()).filePath(QStringLiteral("ABC NSSA P4.xlsx")));
    qv::Workbook book;
    QString error;
    ASSERT_TRUE(qv::readXlsx(r.xlsxPath, book, &error)) << error.toStdString();
    ASSERT_FALSE(book.sheets.empty());
    const qv::Worksheet& sheet = book.sheets.front();
    EXPECT_EQ(sheet.rowCount(), 1 + r.lines);
    EXPECT_EQ(sheet.columnCount(), 18);
    EXPECT_EQ(sheet.cell(1, 18).toDouble(), 25.0);
    // Surname order: Ncube, O'Neil, Smith.
    EXPECT_EQ(sheet.cell(2, 7).toString(), QStringLiteral("Ncube"));
    EXPECT_EQ(sheet.cell(3, 7).toString(), QString::fromUtf8("O\u2019Neil"));
    EXPECT_EQ(sheet.cell(4, 7).toString(), QStringLiteral("Smith, Jr"));
    EXPECT_EQ(sheet.cell(4, 8).toString(), QStringLiteral("John"));
    EXPECT_TRUE(r.text.contains(",O\x92Neil,Mary,")) << r.text.constData();
    const struct {
        int row;
        const char* number;
    } rows[] = {{2, "   10"}, {3, "    7"}, {4, "    1"}};
    for (const auto& k : rows) {
        SCOPED_TRACE(k.number);
        const double employee = num(QStringLiteral("select sum(t1nssae) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                   "and t1period between 1 and 3"),
                                    {QString::fromLatin1(k.number), historyYear});
        const double usdWcif = num(QStringLiteral("select coalesce(sum(t1nstsalary), 0) from qvtran where t1comp = 'ABC' and t1number = ? "
                                                  "and t1year = ? and t1period between 1 and 3"),
                                   {QString::fromLatin1(k.number), historyYear});
        EXPECT_EQ(p4Cents(sheet.cell(k.row, 11).toDouble()), p4Cents(employee));
        EXPECT_EQ(p4Cents(sheet.cell(k.row, 17).toDouble()), p4Cents(usdWcif));
    }
}

// A second company in the same file with the same employee numbers: its rows never reach this
// company's return, and its own return carries its own figures and employee.
TEST_F(PayRunNssaP4, SecondCompanyWithTheSameNumbersKeepsItsOwnRows)
{
    std::map<QString, QByteArray> before;
    for (const char* currency : {"Z", "U", "B"}) {
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, options(QString::fromLatin1(currency), 1, 3));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        before[QString::fromLatin1(currency)] = r.text;
    }
    // A second company "B01" of one period in ZWG only, employee "    1" of other figures and its
    // own "    2": the take-on run makes one company, so two companies in one file are written here.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('B01', ?, 'Head Office')"), {ppt});
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('B01', '999', ?, 3, 'N')"), {historyYear});
    // Second company's row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3payday) values ('B01', ?, 3, 25, '28/03/2025')"),
         {historyYear});
    for (const char* number : {"    1", "    2"}) {
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1nssano) values ('B01', ?, ?, 'Zulu', ?, 'N9')"),
             {QString::fromLatin1(number), ppt, QStringLiteral("Extra") + QString::fromLatin1(number).trimmed()});
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('B01', ?, '05/03/1980', '01/01/2020')"),
             {QString::fromLatin1(number)});
        // Second company's row: the take-on gives each company a file of its own.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1nssae, t1nssac, t1nssai, t1salary, t1netsal) "
                            "values ('B01', ?, ?, 3, '28/03/2025', 40, 40, 6000, 6000, 6000)"),
             {QString::fromLatin1(number), historyYear});
    }
    for (const char* currency : {"Z", "U", "B"}) {
        SCOPED_TRACE(currency);
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, options(QString::fromLatin1(currency), 1, 3));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.text, before[QString::fromLatin1(currency)]);
    }
    nssa::P4Options b = options(QStringLiteral("Z"), 1, 3);
    b.comp = QStringLiteral("B01");
    b.companyMode = QStringLiteral("N");
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, b);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 2);
    const auto lines = linesOf(r);
    for (const char* number : {"1", "2"}) {
        ASSERT_TRUE(lines.count(QString::fromLatin1(number))) << r.text.constData();
        EXPECT_EQ(lines.at(QString::fromLatin1(number)).mid(6), (QStringList{QStringLiteral("Zulu"), QStringLiteral("Extra") + number, QStringLiteral("01/01/2020"),
                                                                             QStringLiteral("31/12/9999"), QStringLiteral("6000.00"), QStringLiteral("80.00"),
                                                                             QStringLiteral("6000.00"), QStringLiteral("6000.00")}));
    }
}

// A contribution paid back in a period without pay is reported as it stands: in ZWG the refund of
// both shares, in US$ nothing of a period of both currencies, in both currencies each share.
TEST_F(PayRunNssaP4, RefundWithoutPayIsReported)
{
    createEmployee(QStringLiteral("   11"), ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Dube"));
    // No pay run of this program pays a contribution back without pay (the run works each share out
    // of the period's earnings); the history row of such a refund is written here.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate, t1nssae, t1nssac) "
                        "values ('ABC', '   11', ?, 3, ?, -2.5, -2.5)"),
         {historyYear, scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 3"), {historyYear})});
    const struct {
        const char* currency;
        QStringList figures;
    } cases[] = {
        {"Z", {"0.00", "-5.00", "0.00", "0.00"}},
        {"U", {"0.00", "0.00", "0.00", "0.00"}},
        {"B", {"-2.50", "-2.50", "0.00", "0.00", "0.00", "0.00", "0.00", "", "", ""}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.currency);
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, options(QString::fromLatin1(k.currency), 1, 3));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.lines, 4);
        const auto lines = linesOf(r);
        ASSERT_TRUE(lines.count(QStringLiteral("11"))) << r.text.constData();
        EXPECT_EQ(lines.at(QStringLiteral("11")).mid(10), k.figures) << r.text.constData();
    }
}

// The year-end return in ZWG: each month's insurable earnings added up (the local part of a period
// of both currencies by its own rate's share), the year's local contributions and net salaries;
// Ncube, absent after January, is reported with his January.
TEST_F(PayRunNssaP4, WholeYearAddsEachMonthsInsurableEarnings)
{
    nssa::P4Options o = options(QStringLiteral("Z"), 0, 3);
    o.wholeYear = true;
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const auto lines = linesOf(r);
    EXPECT_EQ(r.lines, 3);
    for (const char* number : {"    1", "    7", "   10"}) {
        SCOPED_TRACE(number);
        long double insurable = 0, total = 0, wcif = 0;
        for (const P4StoredRow& row : storedRows(QString::fromLatin1(number), 1, 3)) {
            const long double rate = rateOf(row.period);
            const long double share = row.mode == QLatin1String("E") ? row.nstsal / (row.nstsal + row.salary / rate) : 0;
            insurable += row.mode == QLatin1String("E") ? p4TenCents((1 - share) * row.nssai) : row.nssai;
            total += row.nssae + row.nssac;
            wcif += row.netsal;
        }
        ASSERT_TRUE(lines.count(QString::fromLatin1(number).trimmed())) << r.text.constData();
        EXPECT_EQ(lines.at(QString::fromLatin1(number).trimmed()).mid(10),
                  (QStringList{nssa::p4Amount(insurable), nssa::p4Amount(total), nssa::p4Amount(wcif), nssa::p4Amount(insurable)}))
            << r.text.constData();
    }
    EXPECT_NE(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = '   10' and t1period = 1")), 0);
    EXPECT_EQ(text("qvmaster", "m1", QStringLiteral("   10"), "m1absent"), QStringLiteral("Y"));
}

// The current return of the generated period from its month-to-date records, at the period's rate,
// under each pay point's own NSSA number: the local contributions, the local part of the insurable
// earnings and the net salary. An employee whose month-to-date record carries the month's WCIF
// earnings and nothing else is on it too.
TEST_F(PayRunNssaP4, CurrentReturnOfTheGeneratedPeriod)
{
    // The pay point's own NSSA number, as the Pay Points screen keeps it.
    exec(QStringLiteral("update qvppt set p1nssano = 'PP 9' where p1comp = 'ABC' and p1ppt = ?"), {ppt});
    nssa::P4Options o = options(QStringLiteral("Z"), 0, 0);
    o.current = true;
    o.payPointNssa = true;
    const long double rate = rateOf(openPeriod);
    ASSERT_GT(rate, 0);
    auto check = [&](int expectedLines) {
        const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.lines, expectedLines) << r.text.constData();
        EXPECT_TRUE(r.text.startsWith(nssa::p4HeaderLine(false, rate, false).bytes)) << r.text.constData();
        const auto lines = linesOf(r);
        for (const char* number : {"    1", "    7"}) {
            SCOPED_TRACE(number);
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3nssae, m3nssac, m3nssai, m3salary, m3nstsal, m3netsal from qvmtd "
                                                            "where m3comp = 'ABC' and m3number = ?"),
                                             {QString::fromLatin1(number)});
            ASSERT_TRUE(q.next());
            const long double usd = q.value(4).toDouble(), local = q.value(3).toDouble();
            ASSERT_GT(usd, 0);
            const long double insurable = p4TenCents((1 - usd / (usd + local / rate)) * q.value(2).toDouble());
            ASSERT_TRUE(lines.count(QString::fromLatin1(number).trimmed())) << r.text.constData();
            const QStringList& cells = lines.at(QString::fromLatin1(number).trimmed());
            EXPECT_EQ(cells.value(0), QStringLiteral("           PP 9"));
            EXPECT_EQ(cells.value(4), QStringLiteral("2504"));
            EXPECT_EQ(cells.mid(10), (QStringList{nssa::p4Amount(insurable), nssa::p4Amount(q.value(0).toDouble() + q.value(1).toDouble()),
                                                  nssa::p4Amount(q.value(5).toDouble()), nssa::p4Amount(insurable)}))
                << r.text.constData();
        }
        return;
    };
    check(2);
    // Ncube, absent, has no month-to-date record this period. WCIF earnings carried into the month
    // with no pay of the period come from the earlier weeks of a payroll paid more often than
    // monthly; no run of this monthly company writes such a record, so it is written here.
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = '   10'")), 0.0);
    // WCIF of earlier weeks: no run of this monthly company writes it.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3wcifamt) values ('ABC', '   10', 50)"));
    check(3);
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(linesOf(r)[QStringLiteral("10")].mid(10), (QStringList{"0.00", "0.00", "0.00", "0.00"})) << r.text.constData();
}

// A period stored without its cross rate stops the run on the first employee whose figures need
// it, and no file is written.
TEST_F(PayRunNssaP4, RateOfZeroStopsTheRunAndWritesNothing)
{
    // Each period here was started through Start of Pay at 20 or 25: a calendar row without its
    // rate is written here.
    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = ? and c3period = 3"), {historyYear});
    const nssa::P4Options o = options(QStringLiteral("Z"), 1, 3);
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    // Ncube's one period was paid in ZWG only and needs no rate; O'Neil's next in surname order do.
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Employee     7"))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("rate"))) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(o.csvPath));
    EXPECT_FALSE(QFile::exists(QDir(qv::filesFolder()).filePath(QStringLiteral("ABC NSSA P4.xlsx"))));
}

// A workbook that cannot be written: the run says so and keeps the text file, as written.
TEST_F(PayRunNssaP4, FailedConversionKeepsTheTextAndSaysSo)
{
    const nssa::P4Options o = options(QStringLiteral("Z"), 1, 3);
    ASSERT_TRUE(QDir(qv::filesFolder()).mkdir(QStringLiteral("ABC NSSA P4.xlsx")));
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Error converting to xlsx: "))) << r.failure.toStdString();
    QFile text(o.csvPath);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), r.text);
    EXPECT_EQ(r.lines, 3);
}

// First names with a letter the file's code page lacks stop the run, naming the employee and the
// field, and no workbook is written.
TEST_F(PayRunNssaP4, CharacterOutsideTheCodePageStopsTheRun)
{
    // The first names as the employee screen saves them.
    exec(QStringLiteral("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = '    7'"), {QString::fromUtf8("\u0141ucja")});
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, options(QStringLiteral("Z"), 1, 3));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Employee 7"))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("First names"))) << r.failure.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(qv::filesFolder()).filePath(QStringLiteral("ABC NSSA P4.xlsx"))));
}

// Tax year 2024, period 1 paid in ZWL and period 2 in ZWG, each paid and closed by the runs: a ZWG
// return takes period 1's contributions, net salary and insurable earnings in ZiG at the ZiG rate
// the screen passes (the company's, else the fixed one).
class PayRunNssaP4Zwl : public qvtest::PayRunCompany<> {
protected:
    const QString number = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        createEmployee(number, ppt, QStringLiteral("Rudo"));
        setSalary(number, 1000 * kDefaultZigRate, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        // Period 1 was paid before ZiG came in: its company-total row carries the mark of the
        // release that paid it. This program marks every period it pays as paid with ZiG, so no
        // run of it can make this mark; it is the one value of the history the test writes itself.
        exec(QStringLiteral("update qvcotots set c7zigused = 'N' where c7comp = 'ABC' and c7taxyear = 2024 and c7period = 1"));
        startNextPeriod();
        if (HasFatalFailure())
            return;
        setSalary(number, 1000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        a126nssapcent();
    }
};

TEST_F(PayRunNssaP4Zwl, PeriodsPaidInZwlGoIntoZwgAtTheZigRate)
{
    const long double zig = ctx().c3zigrate > 0 ? ctx().c3zigrate : kDefaultZigRate;
    auto stored = [&](int p, const char* field) {
        return (long double)num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                                    .arg(QLatin1String(field)),
                                {number, p});
    };
    ASSERT_GT(stored(1, "t1nssae"), stored(2, "t1nssae"));   // ZWL figures, far above the ZWG ones
    ASSERT_GT(stored(2, "t1nssae"), 0);
    nssa::P4Options o;
    o.comp = QStringLiteral("ABC");
    o.companyMode = QStringLiteral("N");
    o.year = 2024;
    o.current = false;
    o.currentPeriod = ctx().c2period;
    o.fromPeriod = 1;
    o.toPeriod = 2;
    o.currency = QStringLiteral("Z");
    o.employeePercent = payrun().nssaepcent;
    o.employerPercent = payrun().nssacpcent;
    o.zigRate = ctx().c3zigrate;
    o.companyNssaNumber = QStringLiteral("12 345 678");
    o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC NSSA P4 2024.csv"));
    const long double total = p4TenCents(stored(1, "t1nssae") / zig) + p4TenCents(stored(1, "t1nssac") / zig) + stored(2, "t1nssae")
                              + stored(2, "t1nssac");
    const long double wcif = p4TenCents(stored(1, "t1netsal") / zig) + stored(2, "t1netsal");
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QStringList cells = p4Cells(r.text.split('\n').value(1));
    EXPECT_EQ(cells.mid(6), (QStringList{QStringLiteral("Moyo"), QStringLiteral("Rudo"), QStringLiteral("01/01/2020"), QStringLiteral("31/12/9999"),
                                         nssa::p4Amount(stored(2, "t1nssai")), nssa::p4Amount(total), nssa::p4Amount(wcif),
                                         nssa::p4Amount(stored(2, "t1nssai"))}))
        << r.text.constData();
    // The year-end sum takes January's insurable earnings in ZiG too.
    o.fromPeriod = 0;
    o.wholeYear = true;
    const nssa::P4Result y = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(y.ok) << y.failure.toStdString();
    const long double year = p4TenCents(stored(1, "t1nssai") / zig) + stored(2, "t1nssai");
    EXPECT_EQ(p4Cells(y.text.split('\n').value(1)).mid(10),
              (QStringList{nssa::p4Amount(year), nssa::p4Amount(total), nssa::p4Amount(wcif), nssa::p4Amount(year)}))
        << y.text.constData();
}

// A range takes each period's regular allowances and short time from the year-to-date tables the
// pay update posted (the history row of a period in one currency carries no regular allowances):
// the net salary less the short-time deduction, with the regular allowance above it, gives the
// WCIF earnings; an allowance that is not regular does not count.
// The options of the P4 run of a local-currency company over the closed periods `from` to `to`
// of `year` in `currency`, its file `file` in the company's files folder.
nssa::P4Options localP4Options(int year, int from, int to, const QString& currency, const QString& file)
{
    nssa::P4Options o;
    o.comp = QStringLiteral("ABC");
    o.companyMode = QStringLiteral("N");
    o.year = year;
    o.current = false;
    o.currentPeriod = ctx().c2period;
    o.fromPeriod = from;
    o.toPeriod = to;
    o.currency = currency;
    o.employeePercent = payrun().nssaepcent;
    o.employerPercent = payrun().nssacpcent;
    o.companyNssaNumber = QStringLiteral("12 345 678");
    o.csvPath = QDir(qv::filesFolder()).filePath(file);
    return o;
}

class PayRunNssaP4Allowances : public qvtest::PayRunCompany<> {
protected:
    const QString number = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The take-on's codes: Transport (6) a regular allowance, Travel (11) not, Short Time (3)
        // a short-time deduction.
        ASSERT_EQ(scalar(QStringLiteral("select a1reg from qvallow where a1comp = 'ABC' and a1allow = 6")).toString().trimmed(), QStringLiteral("Y"));
        ASSERT_EQ(scalar(QStringLiteral("select a1reg from qvallow where a1comp = 'ABC' and a1allow = 11")).toString().trimmed(), QStringLiteral("N"));
        ASSERT_EQ(scalar(QStringLiteral("select d1type from qvdedn where d1comp = 'ABC' and d1dedn = 3")).toString().trimmed(), QStringLiteral("S"));
        createEmployee(number, ppt, QStringLiteral("John"), QStringLiteral("M"), QStringLiteral("Smith"));
        setSalary(number, 1000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        addEarning(number, 1, 6, 1500, 0, QStringLiteral("N"));
        addEarning(number, 2, 11, 800, 0, QStringLiteral("N"));
        addDeduction(number, 1, 3, 100, QStringLiteral("N"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        a126nssapcent();
    }
};

TEST_F(PayRunNssaP4Allowances, RangeTakesEachPeriodsAllowancesAndShortTimeFromTheYearToDate)
{
    const int p = closedPeriods.front();
    auto ytdAllow = [&](int code) {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                  "and y1period = ? and y1allow = ?"),
                   {number, historyYear, p, code});
    };
    const double regular = ytdAllow(6), other = ytdAllow(11);
    const double shortTime = num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? "
                                                "and y2year = ? and y2period = ? and y2dedn = 3"),
                                 {number, historyYear, p});
    const double netsal = num(QStringLiteral("select t1netsal from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                              {number, historyYear, p});
    ASSERT_EQ(p4Cents(regular), 150000);
    ASSERT_EQ(p4Cents(other), 80000);
    ASSERT_EQ(p4Cents(shortTime), 10000);
    EXPECT_EQ(p4Cents(num(QStringLiteral("select t1regzwlallow from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                          {number, historyYear, p})),
              0);
    // The history's short-time figure is not the one the range reads: a figure no run stores there
    // is written over it, and the return still takes the year-to-date deduction.
    exec(QStringLiteral("update qvtran set t1shortdamt = 5555 where t1comp = 'ABC' and t1number = ?"), {number});
    // A second company's year-to-date row of the same number and period: the take-on run makes one
    // company, so two companies in one file are written here.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('B01', ?, ?, ?, 1, 6, 7777)"),
         {number, historyYear, p});
    const long double local = netsal - shortTime;
    const long double wcif = regular > local ? local + regular : local;
    nssa::P4Options o = localP4Options(historyYear, p, p, QStringLiteral("Z"), QStringLiteral("ABC NSSA P4 allowances.csv"));
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QStringList cells = p4Cells(r.text.split('\n').value(1));
    EXPECT_EQ(cells.value(6), QStringLiteral("Smith"));
    EXPECT_EQ(cells.value(12), nssa::p4Amount(wcif)) << r.text.constData();
    EXPECT_EQ(cells.value(12), QStringLiteral("2400.00")) << r.text.constData();
}

// "Export MTD Figures" of a weekly payroll: weeks 1 to 6 paid and closed by the runs (pay days 7,
// 14, 21 and 28 January, 4 and 11 February), the seventh generated. The two-currency layout's last
// three columns carry the salary and regular allowances of the weeks paid in the month of the
// return (February's weeks 5 and 6, not January's week 4 of the range) and the insurable amount:
// salary plus allowances when the allowances are not below the salary, else the salary. Smith is
// paid a regular allowance in week 5; Moyo joins in week 6 with an allowance above his salary;
// Dube pays no NSSA and has his columns empty of figures.
class PayRunNssaP4Weekly : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("W"));
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("John"), QStringLiteral("M"), QStringLiteral("Smith"));
        setSalary(QStringLiteral("    1"), 100, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        createEmployee(QStringLiteral("    3"), ppt, QStringLiteral("Ann"), QStringLiteral("F"), QStringLiteral("Dube"));
        setSalary(QStringLiteral("    3"), 40, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123', m1nssafl = 'N'"));
        payHistory(6, {}, [this](int closed) {
            if (closed == 4)
                addEarning(QStringLiteral("    1"), 1, 6, 50, 0, QStringLiteral("N"));
            if (closed == 5) {
                // The allowance line taken off as the earnings screen deletes it.
                exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = '    1'"));
                createEmployee(QStringLiteral("    7"), ppt, QStringLiteral("Mary"), QStringLiteral("F"), QStringLiteral("Moyo"));
                setSalary(QStringLiteral("    7"), 100, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
                addEarning(QStringLiteral("    7"), 1, 6, 150, 0, QStringLiteral("N"));
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        a126nssapcent();
    }
};

TEST_F(PayRunNssaP4Weekly, MonthToDateColumnsOfAWeeklyPayroll)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 4"), {historyYear}).toString().trimmed(),
              QStringLiteral("28/01/2025"));
    ASSERT_EQ(scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 6"), {historyYear}).toString().trimmed(),
              QStringLiteral("11/02/2025"));
    nssa::P4Options o = localP4Options(historyYear, 4, 6, QStringLiteral("B"), QStringLiteral("ABC NSSA P4 weekly.csv"));
    o.monthly = false;
    o.exportMtd = true;
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QList<QByteArray> lines = r.text.split('\n');
    ASSERT_EQ(lines.size(), 5) << r.text.constData();
    EXPECT_EQ(lines[0] + '\n', nssa::p4HeaderLine(true, 25, true).bytes);
    auto ytd = [&](const char* number, int code) {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                  "and y1period between 5 and 6 and y1allow = ?"),
                   {QString::fromLatin1(number), historyYear, code});
    };
    // January's week 4 is in the range but not in the month.
    EXPECT_EQ(p4Cents(num(QStringLiteral("select y1amt from qvytdallow where y1comp = 'ABC' and y1number = '    1' and y1year = ? and y1period = 4 "
                                         "and y1allow = 0"),
                          {historyYear})),
              10000);
    const struct {
        int line;
        const char* number;
        const char* surname;
        double salary, allowances, insurable;
    } cases[] = {
        {1, "    3", "Dube", 0, 0, 0},
        {2, "    7", "Moyo", 100, 150, 250},
        {3, "    1", "Smith", 200, 50, 200},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.surname);
        const QStringList cells = p4Cells(lines[k.line]);
        ASSERT_EQ(cells.size(), 20) << lines[k.line].constData();
        EXPECT_EQ(cells.value(6), QString::fromLatin1(k.surname));
        if (k.salary != 0) {
            EXPECT_EQ(p4Cents(ytd(k.number, 0)), p4Cents(k.salary));
            EXPECT_EQ(p4Cents(ytd(k.number, 6)), p4Cents(k.allowances));
        } else {
            // Dube paid no NSSA: no insurable earnings, on the return by his WCIF earnings alone.
            EXPECT_EQ(p4Cents(num(QStringLiteral("select sum(t1nssae + t1nssac + t1nssai) from qvtran where t1comp = 'ABC' and t1number = '    3'"))), 0);
            EXPECT_GT(p4Cents(ytd(k.number, 0)), 0);
        }
        EXPECT_EQ(cells.mid(17), (QStringList{nssa::p4Amount(k.salary), nssa::p4Amount(k.allowances), nssa::p4Amount(k.insurable)}))
            << lines[k.line].constData();
    }
}

// A regular transport line of two days for everyone by the allowance generation (which stores the
// days and no amount) in a weekly payroll's first week: pay generation values it at the code's
// rate of 5.00 a day into its local amount and keeps the amount 0. The month-to-date columns of the return take the line at that
// value, as the employee was paid it; read by its amount alone it adds nothing.
class PayRunNssaP4WeeklyDays : public qvtest::PayRunCompany<> {
protected:
    const QString smith = QStringLiteral("    1");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("W"));
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // Transport as regular pay at 5.00 a day, as the Allowance Codes screen keeps it.
        exec(QStringLiteral("update qvallow set a1reg = 'Y', a1bigrate = 5 where a1comp = 'ABC' and a1allow = 6"));
        createEmployee(smith, ppt, QStringLiteral("John"), QStringLiteral("M"), QStringLiteral("Smith"));
        setSalary(smith, 100, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N123'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        AdgenRequest gen;
        gen.option = 1;
        gen.code = 6;
        gen.amount = 2;
        const AdgenOutcome out = runAdgen(gen);
        ASSERT_TRUE(out.ran) << out.failure.toStdString() << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        payHistory(1);
        if (HasFatalFailure())
            return;
        a126nssapcent();
    }
};

TEST_F(PayRunNssaP4WeeklyDays, MonthToDateColumnsValueALineStoredByItsDays)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1}));
    const QString line = QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                        "and y1period = 1 and y1allow = 6");
    ASSERT_EQ(p4Cents(num(line.arg(QStringLiteral("y1amt")), {smith, historyYear})), 0) << "the line keeps amount 0";
    const double valued = num(line.arg(QStringLiteral("y1rtgsamt")), {smith, historyYear});
    ASSERT_GT(valued, 0) << "valued by the run";
    nssa::P4Options o = localP4Options(historyYear, 1, 1, QStringLiteral("B"), QStringLiteral("ABC NSSA P4 days.csv"));
    o.monthly = false;
    o.exportMtd = true;
    const nssa::P4Result r = nssa::runP4(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QList<QByteArray> lines = r.text.split('\n');
    ASSERT_GE(lines.size(), 2) << r.text.constData();
    const QStringList cells = p4Cells(lines[1]);
    ASSERT_EQ(cells.size(), 20) << lines[1].constData();
    EXPECT_EQ(cells.value(6), QStringLiteral("Smith"));
    const double salary = num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and "
                                             "y1year = ? and y1period = 1 and y1allow = 0"),
                              {smith, historyYear});
    EXPECT_EQ(cells.value(17), nssa::p4Amount(salary)) << lines[1].constData();
    EXPECT_EQ(cells.value(18), nssa::p4Amount(valued)) << lines[1].constData();
}

} // namespace
