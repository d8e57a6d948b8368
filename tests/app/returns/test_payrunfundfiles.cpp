// The pension fund files of a range of periods over what the pay run stored: the Old Mutual files
// (local and US$) and the pension administrator's file and spreadsheet. A company made by the
// take-on run paying both currencies, the fund's numbers on the company, four employees through
// their own routine with their pensions typed on their money records as Monetary Details keeps
// them: "    1" every period (and his US$ pension from the second), "    2" in the first period
// only, "    3" never, "    4" from the second; two periods paid by pay generation and closed by
// the pay update and a third generated. Each record holds the stored history of its employee over
// the range, the salary of the range's last period, the totals line the sums of the records; a
// second company's rows under the same numbers never among them; a record that cannot be made or
// a folder that cannot be written leaves no file.
#include "returns/funds/oldmutual.h"
#include "returns/funds/pensionadmin.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::funds;

namespace {

const QString kRt2Moyo = QStringLiteral("    1"), kRt2Dube = QStringLiteral("    2"), kRt2Ncube = QStringLiteral("    3"),
              kRt2Sibanda = QStringLiteral("    4"), kRt2Banda = QStringLiteral("    5");

class Rt2FundFiles : public qvtest::PayRunCompany<> {
protected:
    QString folder;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The fund's numbers as the Company Details screen keeps them; pension typed, not worked out.
        exec(QStringLiteral("update qvcompany set c2pensionno = 'CO99', c2autopension = 'N' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7fundcode = '42' where p7comp = 'ABC'"));
        const std::pair<QString, const char*> staff[] = {{kRt2Moyo, "Moyo"}, {kRt2Dube, "Dube"}, {kRt2Ncube, "Ncube"}, {kRt2Sibanda, "Sibanda"},
                                                         {kRt2Banda, "Banda"}};
        for (const auto& [n, surname] : staff) {
            createEmployee(n, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QString::fromLatin1(surname));
            setSalary(n, 20000, 60, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1penfl = 'Y', m1pensionno = '1234', m1inits = 'AB'"));
            exec(QStringLiteral("update qvmaster set m1idno = ? where m1comp = 'ABC' and m1number = ?"),
                 {QStringLiteral("63123456A7") + n.trimmed(), n});
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        }
        pension(kRt2Moyo, 125.5, 0.29);
        pension(kRt2Dube, 40, 0);
        pension(kRt2Banda, 40, 0);
        payHistory(2, {}, [&](int closed) {
            if (closed == 1) {
                // The second period: Moyo's US$ pension begins, Dube's pension stops, Sibanda's
                // begins, Banda's first month is taken back.
                exec(QStringLiteral("update qvmoney set m2penue = 4, m2penuc = 2 where m2comp = 'ABC' and m2number = ?"), {kRt2Moyo});
                pension(kRt2Dube, 0, 0);
                pension(kRt2Sibanda, 10, 0);
                pension(kRt2Banda, -40, 0);
            } else {
                pension(kRt2Banda, 0, 0);
            }
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        rt2OtherCompany();
        dm().ibquorin.commit();
        folder = QDir(root.path()).filePath(QStringLiteral("csv"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    static void pension(const QString& n, double own, double company)
    {
        exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"), {own, company, n});
    }

    // A second company "XYZ" in the same file: its employees under the same numbers, their history
    // with ten times the contributions and salaries, its control rows. Two companies in one file,
    // which no run makes (the take-on gives each company a database file of its own).
    static void rt2OtherCompany()
    {
        static const QStringList amounts{"pensione", "pensionc", "penue", "penuc", "salary", "nstsalary"};
        for (const auto& [table, prefix] : {std::pair{"qvmaster", "m1"}, {"qvdates", "d3"}, {"qvmoney", "m2"}, {"qvtran", "t1"}, {"qvcontrol", "c6"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            const QString pre = QLatin1String(prefix);
            for (const QString& col : cols)
                picks << (col == pre + QLatin1String("comp")                                        ? QStringLiteral("'XYZ'")
                          : (pre == QLatin1String("t1") || pre == QLatin1String("m2")) && amounts.contains(col.mid(2)) ? col + QStringLiteral(" * 10")
                                                                                                     : col);
            // Two companies in one file: no run writes another company's rows here.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), pre));
        }
    }

    // The stored history of employee `n` over periods `from` to `to`.
    double history(const char* column, const QString& n, int from, int to)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                  "and t1period >= ? and t1period <= ?")
                       .arg(QLatin1String(column)),
                   {n, historyYear, from, to});
    }

    OldMutualOptions mutualOptions(int from, int to) const
    {
        OldMutualOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.companyMode = QStringLiteral("E");
        o.folder = folder;
        o.folderName = QStringLiteral("ABC");
        o.fileDate = QStringLiteral(" 310325");
        return o;
    }
    PensionAdminOptions adminOptions(int from, int to) const
    {
        PensionAdminOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = from;
        o.toPeriod = to;
        o.payDate = QStringLiteral("28/02/2025");
        return o;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // An amount as a record field: cents in `width` digits.
    static QByteArray digits(double v, int width) { return QByteArray::number(std::llround(v)).rightJustified(width, '0'); }
    // An amount of the pension administrator's file: a negative one with its sign before the digits.
    static QByteArray signedDigits(long long v, int width) { return v < 0 ? "-" + digits(double(-v), width) : digits(double(v), width); }
};

// The Old Mutual record's amounts: employee and company pension, then the salary three times.
struct Rt2MutualRecord {
    QByteArray surname;
    QByteArray pension, salary;
};
Rt2MutualRecord rt2Record(const QByteArray& r)
{
    return {r.mid(21, 30).trimmed(), r.mid(136, 32), r.mid(200, 48)};
}

TEST_F(Rt2FundFiles, OldMutualFilesOfARangeHoldTheStoredHistory)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const OldMutualResult r = writeOldMutualFiles(dm().ibquorin, mutualOptions(from, to));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QString local = QDir(folder).filePath(QStringLiteral("ABC Mutual ZWG 310325.csv"));
    const QString usd = QDir(folder).filePath(QStringLiteral("ABC Mutual US$ 310325.csv"));
    ASSERT_EQ(r.files, QStringList({local, usd}));
    // Local: Moyo, Dube and Sibanda; Dube paid nothing in the last period, so his salary is 0.
    const auto field = [](double v) { return digits(v * 100, 15) + ','; };
    struct Want {
        QString number;
        const char* surname;
        bool paidLast;
    };
    const Want wantLocal[] = {{kRt2Moyo, "Moyo", true}, {kRt2Dube, "Dube", false}, {kRt2Sibanda, "Sibanda", true}};
    const QByteArray bytes = read(local);
    ASSERT_EQ(bytes.size(), 300 * 3) << bytes.toStdString();
    ASSERT_EQ(r.written, 3 + 1);
    for (int i = 0; i < 3; ++i) {
        const Want& w = wantLocal[i];
        SCOPED_TRACE(w.surname);
        const Rt2MutualRecord rec = rt2Record(bytes.mid(300 * i, 300));
        EXPECT_EQ(rec.surname, QByteArray(w.surname));
        const double e = history("t1pensione", w.number, from, to), c = history("t1pensionc", w.number, from, to);
        ASSERT_GT(e, 0);
        EXPECT_EQ(rec.pension, field(e) + field(c));
        const double salary = w.paidLast ? history("t1salary", w.number, to, to) : 0;
        EXPECT_EQ(rec.salary, field(salary) + field(salary) + field(salary));
        if (w.paidLast)
            EXPECT_GT(salary, 0);
    }
    EXPECT_EQ(cents(history("t1pensione", kRt2Dube, to, to)), 0) << "Dube's pension stopped";
    // Banda's first month taken back in the second: his range nets to nothing and he has no record.
    EXPECT_EQ(cents(history("t1pensione", kRt2Banda, from, from)), 4000);
    EXPECT_EQ(cents(history("t1pensione", kRt2Banda, to, to)), -4000);
    EXPECT_FALSE(bytes.contains("Banda"));
    // US$: Moyo alone, his US$ contributions and US$ salary of the last period.
    const QByteArray u = read(usd);
    ASSERT_EQ(u.size(), 300) << u.toStdString();
    const Rt2MutualRecord rec = rt2Record(u);
    EXPECT_EQ(rec.surname, "Moyo");
    ASSERT_GT(history("t1penue", kRt2Moyo, from, to), 0);
    EXPECT_EQ(rec.pension, field(history("t1penue", kRt2Moyo, from, to)) + field(history("t1penuc", kRt2Moyo, from, to)));
    const double usdSalary = history("t1nstsalary", kRt2Moyo, to, to);
    ASSERT_GT(usdSalary, 0);
    EXPECT_EQ(rec.salary, field(usdSalary) + field(usdSalary) + field(usdSalary));
    // Run again, the same files.
    ASSERT_TRUE(writeOldMutualFiles(dm().ibquorin, mutualOptions(from, to)).ok);
    EXPECT_EQ(read(local), bytes);
    EXPECT_EQ(read(usd), u);
}

// The US$ file needs the US$ pension (84) among the range's control totals: over the first period
// alone, before anyone paid a US$ pension, the local file is the only one.
TEST_F(Rt2FundFiles, UsdMutualFileNeedsTheUsdPensionCode)
{
    ASSERT_FALSE(HasFatalFailure());
    const int first = closedPeriods.front();
    const auto control = [&](int code, int period) {
        return num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? and c6period = ? "
                                  "and c6dcode = ?"),
                   {historyYear, period, code});
    };
    ASSERT_EQ(control(84, first), 0);
    ASSERT_GT(control(84, closedPeriods.back()), 0);
    ASSERT_GT(control(90, first), 0);
    const OldMutualResult r = writeOldMutualFiles(dm().ibquorin, mutualOptions(first, first));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.files, QStringList{QDir(folder).filePath(QStringLiteral("ABC Mutual ZWG 310325.csv"))});
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("ABC Mutual US$ 310325.csv"))));
    // Moyo, Dube and Banda, each his first period's figures.
    const QByteArray bytes = read(r.files.front());
    ASSERT_EQ(bytes.size(), 900) << bytes.toStdString();
    EXPECT_EQ(rt2Record(bytes.mid(300, 300)).pension,
              digits(history("t1pensione", kRt2Dube, first, first) * 100, 15) + ',' + digits(0, 15) + ',');
}

TEST_F(Rt2FundFiles, RefusedMutualRecordOrUnwritableFolderLeavesNoFile)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    exec(QStringLiteral("update qvcompany set c2pensionno = 'CO999999X' where c2comp = 'ABC'"));
    const OldMutualResult r = writeOldMutualFiles(dm().ibquorin, mutualOptions(from, to));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Employee 1: "))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Company pension number"))) << r.failure.toStdString();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.csv")}).isEmpty());

    exec(QStringLiteral("update qvcompany set c2pensionno = 'CO99' where c2comp = 'ABC'"));
    OldMutualOptions o = mutualOptions(from, to);
    o.folder = QDir(folder).filePath(QStringLiteral("no such folder"));
    const OldMutualResult w = writeOldMutualFiles(dm().ibquorin, o);
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(w.failure.startsWith(QStringLiteral("Could not Rewrite file "))) << w.failure.toStdString();
    EXPECT_FALSE(QDir(o.folder).exists());
}

// The pension administrator's file over the range: a line per employee with contributions (Ncube
// none), each his history's contributions in cents and his salary in whole units, the trailer the
// sums (in hundredths of cents) and the count; the other company's figures never. Banda's range
// nets to nothing: no line; over the second period alone Dube has none and Banda the amount taken
// back, with its sign.
TEST_F(Rt2FundFiles, PensionAdminFileOfARangeHoldsTheStoredHistory)
{
    ASSERT_FALSE(HasFatalFailure());
    // Moyo's rows copied into the year before, with other figures: a year before the take-on
    // year, which no run of this company wrote (its history begins with the year it was taken on
    // for). The file reads the viewed year alone.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) "
                        "select t1comp, t1number, t1year - 1, t1period, t1ppt, 888, 888, 888 from qvtran where t1comp = 'ABC' and t1number = ?"),
         {kRt2Moyo});
    struct Case {
        int from, to;
        std::vector<QString> members;
    };
    const Case cases[] = {{closedPeriods.front(), closedPeriods.back(), {kRt2Moyo, kRt2Dube, kRt2Sibanda}},
                          {closedPeriods.back(), closedPeriods.back(), {kRt2Moyo, kRt2Sibanda, kRt2Banda}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        const QString path = QDir(folder).filePath(QStringLiteral("ABC Ostrivel 280225.csv"));
        const PensionAdminResult r = writePensionAdminFile(dm().ibquorin, adminOptions(k.from, k.to), path);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.lines, int(k.members.size()));
        const QByteArray bytes = read(path);
        const QList<QByteArray> lines = bytes.split('\n');
        ASSERT_EQ(lines.size(), int(k.members.size()) + 3) << bytes.toStdString();
        EXPECT_EQ(lines[0], "UHL28/02/2025000302Payroll Extract" + QByteArray(15, ' ') + "000002Bulawayo" + QByteArray(22, ' ') + "Old Mutual\r");
        long long own = 0, company = 0;
        double salaries = 0;
        for (size_t i = 0; i < k.members.size(); ++i) {
            const QString& n = k.members[i];
            SCOPED_TRACE(n.toStdString());
            const QByteArray& l = lines[int(i) + 1];
            const long long e = cents(history("t1pensione", n, k.from, k.to)), c = cents(history("t1pensionc", n, k.from, k.to));
            ASSERT_NE(e, 0);
            const double salary = money("qvmaster", "m1", n, "m1salary");
            EXPECT_EQ(l.mid(0, 12), "00001234CO99");
            EXPECT_EQ(l.mid(12, 30).trimmed(), text("qvmaster", "m1", n, "m1name").toLatin1());
            const QByteArray amounts = signedDigits(e, 14) + signedDigits(c, 14) + QByteArray(14, '0') + signedDigits(e, 14) + signedDigits(c, 14) +
                                       digits(salary, 14);
            EXPECT_EQ(l.mid(117, amounts.size()), amounts);
            own += e;
            company += c;
            salaries += salary;
        }
        const QByteArray& trailer = lines[int(k.members.size()) + 1];
        EXPECT_EQ(trailer, "UTL" + signedDigits(own * 100, 16) + signedDigits(company * 100, 16) + signedDigits(own * 100, 16) +
                               signedDigits(company * 100, 16) + digits(salaries * 100, 16) +
                               QByteArray::number(qulonglong(k.members.size())).rightJustified(6, '0') + "\r");
        EXPECT_TRUE(lines.back().isEmpty());
    }
}

// The current period before its pay update: each line the current contributions of the money
// record, which the generated period's month-to-date record holds too.
TEST_F(Rt2FundFiles, PensionAdminCurrentPeriodTakesTheCurrentContributions)
{
    ASSERT_FALSE(HasFatalFailure());
    PensionAdminOptions o = adminOptions(openPeriod, openPeriod);
    o.current = true;
    const QString path = QDir(folder).filePath(QStringLiteral("current.csv"));
    const PensionAdminResult r = writePensionAdminFile(dm().ibquorin, o, path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const QList<QByteArray> lines = read(path).split('\n');
    ASSERT_EQ(r.lines, 2);
    ASSERT_EQ(lines.size(), 5);
    long long own = 0;
    for (const auto& [at, n] : {std::pair{1, kRt2Moyo}, std::pair{2, kRt2Sibanda}}) {
        const long long e = cents(money("qvmoney", "m2", n, "m2pensione")), c = cents(money("qvmoney", "m2", n, "m2pensionc"));
        EXPECT_EQ(e, cents(money("qvmtd", "m3", n, "m3pensione"))) << n.toStdString();
        EXPECT_EQ(c, cents(money("qvmtd", "m3", n, "m3pensionc"))) << n.toStdString();
        EXPECT_EQ(lines[at].mid(117, 28), digits(double(e), 14) + digits(double(c), 14)) << n.toStdString();
        own += e;
    }
    EXPECT_EQ(lines[3].mid(3, 16), digits(double(own) * 100, 16));
    EXPECT_TRUE(lines[3].endsWith("000002\r")) << lines[3].toStdString();
}

TEST_F(Rt2FundFiles, PensionAdminWithoutContributionsIsAHeaderAndATrailerOfZeros)
{
    ASSERT_FALSE(HasFatalFailure());
    // A period past the history: no rows.
    const int none = openPeriod + 3;
    const QString path = QDir(folder).filePath(QStringLiteral("none.csv"));
    ASSERT_TRUE(writePensionAdminFile(dm().ibquorin, adminOptions(none, none), path).ok);
    EXPECT_EQ(read(path), "UHL28/02/2025000302Payroll Extract" + QByteArray(15, ' ') + "000002Bulawayo" + QByteArray(22, ' ') + "Old Mutual\r\n" +
                              "UTL" + QByteArray(80, '0') + "000000\r\n");
}

// A date the file cannot carry (a damaged birth date, which no screen saves) stops the run naming
// the employee and leaves the older file; a folder that cannot be written leaves none.
TEST_F(Rt2FundFiles, RefusedPensionAdminLineOrUnwritableFolderLeavesNoFile)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString path = QDir(folder).filePath(QStringLiteral("ABC Ostrivel 280225.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    exec(QStringLiteral("update qvdates set d3birth = '31/02' where d3comp = 'ABC' and d3number = ?"), {kRt2Sibanda});
    const PensionAdminOptions o = adminOptions(closedPeriods.front(), closedPeriods.back());
    const PensionAdminResult r = writePensionAdminFile(dm().ibquorin, o, path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Employee 4: Date of birth"))) << r.failure.toStdString();
    EXPECT_EQ(read(path), "old");

    exec(QStringLiteral("update qvdates set d3birth = '01/06/1985' where d3comp = 'ABC' and d3number = ?"), {kRt2Sibanda});
    const QString nowhere = QDir(folder).filePath(QStringLiteral("no such folder/x.csv"));
    const PensionAdminResult w = writePensionAdminFile(dm().ibquorin, o, nowhere);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.failure, QStringLiteral("Could not read disc"));
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The spreadsheet marks those with contributions in the range "Y" and the others "N" (the
// company-total row "99999" among them; the other company's marks untouched; Banda, whose rows
// net to nothing, marked), and lists the marked ones: the range's salary and contributions from
// the history, the current ones from the money record.
TEST_F(Rt2FundFiles, PensionAdminSpreadsheetRowsAndMarks)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const QString path = QDir(folder).filePath(QStringLiteral("sheet.csv"));
    const PensionAdminResult r = writePensionAdminSheet(dm().ibquorin, adminOptions(from, to), path);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const auto amount = [](double v) { return QString::number(v, 'f', 2); };
    QString expected = QStringLiteral("ID No,Pay Point,Number,Sex,Branch,Name,First Name,Birth Date,Start Date,Start Pen Date,Salary,Emp MTD,"
                                      "Comp MTD,Emp YTD,Comp YTD\r\n");
    // The pay point as the sheet writes a code: its trailing blanks dropped.
    QString point = ppt;
    while (point.endsWith(QLatin1Char(' ')))
        point.chop(1);
    for (const QString& n : {kRt2Moyo, kRt2Dube, kRt2Sibanda, kRt2Banda}) {
        // The history's rows of the range that hold a contribution.
        const auto rows = [&](const char* column) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period >= ? "
                                      "and t1period <= ? and (t1pensione <> 0 or t1pensionc <> 0)")
                           .arg(QLatin1String(column)),
                       {n, historyYear, from, to});
        };
        ASSERT_GT(rows("t1salary"), 0) << n.toStdString();
        expected += QStringList{text("qvmaster", "m1", n, "m1idno"), point, n, QStringLiteral("F"), point, text("qvmaster", "m1", n, "m1name"),
                                QStringLiteral("Rudo"), QStringLiteral("01/06/1985"), QStringLiteral("01/01/2020"), text("qvdates", "d3", n, "d3startpension"),
                                amount(rows("t1salary")), amount(money("qvmoney", "m2", n, "m2pensione")),
                                amount(money("qvmoney", "m2", n, "m2pensionc")), amount(rows("t1pensione")), amount(rows("t1pensionc"))}
                        .join(QLatin1Char(','))
                    + QStringLiteral("\r\n");
    }
    EXPECT_EQ(QString::fromLatin1(read(path)).toStdString(), expected.toStdString());
    EXPECT_EQ(r.lines, 4);
    EXPECT_EQ(scalar(QStringLiteral("select list(trim(m1number) || m1flag1) from (select m1number, m1flag1 from qvmaster where m1comp = 'ABC' "
                                    "order by m1number)"))
                  .toString(),
              QStringLiteral("1Y,2Y,3N,4Y,5Y,99999N"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1flag1 in ('Y', 'N')")), 0);
}

// A spreadsheet that cannot be written changes no mark.
TEST_F(Rt2FundFiles, PensionAdminSpreadsheetThatCannotBeWrittenChangesNoMark)
{
    ASSERT_FALSE(HasFatalFailure());
    const QString before = scalar(QStringLiteral("select list(m1comp || trim(m1number) || coalesce(m1flag1, '-')) from (select m1comp, m1number, m1flag1 from qvmaster "
                                                            "order by m1comp, m1number)")).toString();
    const QString nowhere = QDir(folder).filePath(QStringLiteral("no such folder/sheet.csv"));
    const PensionAdminResult r = writePensionAdminSheet(dm().ibquorin, adminOptions(closedPeriods.front(), closedPeriods.back()), nowhere);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, QStringLiteral("Could not read disc"));
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(scalar(QStringLiteral("select list(m1comp || trim(m1number) || coalesce(m1flag1, '-')) from (select m1comp, m1number, m1flag1 from qvmaster "
                                                            "order by m1comp, m1number)")).toString(), before);
}

} // namespace
