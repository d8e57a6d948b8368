// The labour-statistics and levy screens opened from their menu items, offscreen, over what the pay
// run stored: a company made by the take-on run, employees through their own routine (a man and a
// woman born in Zimbabwe, a woman born in Malawi, each a permanent employee as Personal Details
// keeps it), the first joining before period 1, the second before period 2 and marked absent from
// period 3, the third joining in period 4 on a second pay point; periods 1 to 3 paid by pay
// generation and closed by the pay update, period 4 generated. The mining labour return of a range
// counts each employee with a paid row once (the absentee too, whatever another screen left) and
// adds the stored gross and employer contributions; of the current period, the month-to-date
// records; the levies list the current, present employees with their stored figures and the
// company's totals their sums; the quarterly statistics are the quarter's stored history. A
// company with its first period generated and none closed has no updates to report.
#include "../reports/pdftext.h"
#include "app/previewviewers.h"
#include "common/sharedvars.h"
#include "employees/currentemployee.h"
#include "payrunmenufixture.h"
#include "support/printedamount.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "screens/returns/qvqkmandevscr.h"
#include "screens/returns/qvqquarterscr.h"
#include "screens/returns/statsscreens.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

struct QpaStatsStaff {
    const char* number;
    const char* surname;
    const char* sex;
    const char* born;   // the country-of-birth code of the personal record
    double salary;
};
// Joining before period 1, before period 2 (absent from period 3), in period 4 on the second pay
// point.
const QpaStatsStaff kQpaStatsStaff[] = {
    {"    1", "Moyo", "M", "Y", 20000}, {"    2", "Phiri", "F", "L", 15000}, {"    3", "Ncube", "F", "Y", 18000}};
const QString kQpaSecondPoint = QStringLiteral("  2");

// The text of a document's first page, one line per printed height, cells joined by "|".
QStringList qpaPageLines(const rep::Document& doc)
{
    std::map<int, QStringList> lines;
    if (!doc.pages.empty())
        for (const auto& it : doc.pages[0].items)
            if (it.kind == rep::PageItem::Kind::Text && !it.text.trimmed().isEmpty())
                lines[int(it.rect.top() * 10)] << it.text.trimmed();
    QStringList out;
    for (const auto& [top, cells] : lines)
        out << cells.join(QLatin1Char('|'));
    return out;
}

// An amount as the returns print it: thousands separated, two decimals or none.
QString qpaWhole(double v) { return QLocale(QLocale::English).toString(double(std::llround(v)), 'f', 0); }
// An amount as the levy report prints it: thousands separated, the cents only when there are any.
QString qpaLevy(double v)
{
    QString t = QLocale(QLocale::English).toString(v, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// The cells of a CSV line, without the quotes.
QStringList qpaCsvCells(QByteArray line)
{
    line = line.trimmed();
    if (line.size() < 2)
        return {};
    return QString::fromLatin1(line.mid(1, line.size() - 2)).split(QStringLiteral("\",\""));
}
double qpaAmount(QString cell) { return cell.remove(QLatin1Char(',')).toDouble(); }

QByteArray qpaRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The statistics screens behind the main menu over a company made by the take-on run; the last
// document previewed in `doc`.
class QpaStatsCompany : public PayRunMenuTest {
protected:
    rep::Document doc;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        rep::setReportViewer(std::make_unique<apptest::CapturedPreview>(&doc));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        rep::setReportPrinter(nullptr);
        PayRunMenuTest::TearDown();
    }
    // "ABC" taken on paying in `mode`. A failure fails the test: the caller stops on
    // HasFatalFailure().
    void qpaCompany(const QString& mode)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
    }
    // Moyo, "    1", on a local salary of 20,000 and the US$ one `usd`, with the master fields
    // `more`.
    void qpaMoyo(double usd, const QString& more)
    {
        createEmployee(QStringLiteral("    1"), ppt, QString(), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(QStringLiteral("    1"), 20000, usd, more);
    }
    void qpaOpenStats() { openMenu([] { installStatsScreens(); }); }
};

class QpaStatsRun : public QpaStatsCompany {
protected:
    void SetUp() override
    {
        QpaStatsCompany::SetUp();
        qpaCompany(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {kQpaSecondPoint});
        qpaAdd(kQpaStatsStaff[0], ppt);
        payHistory(3, {}, [this](int closed) {
            if (closed == 1)
                qpaAdd(kQpaStatsStaff[1], ppt);
            if (closed == 2)
                // The absent mark as the employee screen keeps it.
                exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '    2'"));
            if (closed == 3)
                qpaAdd(kQpaStatsStaff[2], kQpaSecondPoint);
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(openPeriod, 4);
        qpaOpenStats();
        // Left by another screen: absentees hidden there.
        ctx().absentmode = QStringLiteral("N");
    }
    void qpaAdd(const QpaStatsStaff& s, const QString& payPoint)
    {
        const QString number = QString::fromLatin1(s.number);
        createEmployee(number, payPoint, QString(), QString::fromLatin1(s.sex), QString::fromLatin1(s.surname));
        setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // The country of birth and the employment type as Personal Details keeps them, on the
        // personal row its routine makes.
        ctx().m1number = number;
        e57personalrec();
        exec(QStringLiteral("update qvpersonal set p6flag1 = ?, p6etype = 'P' where p6comp = 'ABC' and p6number = ?"),
             {QString::fromLatin1(s.born), number});
    }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // The stored gross and employer contributions the mining return adds, of the history rows of
    // periods `from` to `to` (or of the month-to-date records when `from` is 0) whose gross is
    // above 0, and the employees they belong to.
    struct QpaPaid {
        double gross = 0, contributions = 0;
        QStringList numbers;
    };
    static QpaPaid qpaMiningStored(int from, int to)
    {
        const QString parts = from > 0 ? QStringLiteral("coalesce(t1pensionc, 0) + coalesce(t1pension2c, 0) + coalesce(t1medaidc, 0) + "
                                                        "coalesce(t1nssac, 0) + coalesce(t1necc, 0) + coalesce(t1func, 0)")
                                       : QStringLiteral("coalesce(m3pensionc, 0) + coalesce(m3pension2c, 0) + coalesce(m3medaidc, 0) + "
                                                        "coalesce(m3nssac, 0) + coalesce(m3necc, 0) + coalesce(m3func, 0)");
        QSqlQuery q = from > 0 ? dm().ibquorin.exec(QStringLiteral("select t1number, t1gross, ") + parts +
                                                        QStringLiteral(" from qvtran where t1comp = 'ABC' and t1year = 2025 and t1period between ? and ? "
                                                                       "and t1gross > 0 order by t1number"),
                                                    {from, to})
                               : dm().ibquorin.exec(QStringLiteral("select m3number, m3gross, ") + parts +
                                                    QStringLiteral(" from qvmtd where m3comp = 'ABC' and m3gross > 0 order by m3number"));
        QpaPaid p;
        while (q.next()) {
            p.gross += q.value(1).toDouble();
            p.contributions += q.value(2).toDouble();
            QString number = q.value(0).toString();
            while (number.endsWith(QLatin1Char(' ')))
                number.chop(1);
            if (!p.numbers.contains(number))
                p.numbers << number;
        }
        return p;
    }
    // Two companies in one file: the take-on makes one company, so a second company's rows under
    // the same numbers, the amounts a hundred times over, are copied here; no screen of ABC may
    // read them.
    void qpaSecondCompany()
    {
        copyToSecondCompany("QVMASTER", {}, 1);
        copyToSecondCompany("QVPERSONAL", {}, 1);
        copyToSecondCompany("QVTRAN", {QStringLiteral("T1GROSS"), QStringLiteral("T1NSSAC"), QStringLiteral("T1PENSIONC")}, 100);
        copyToSecondCompany("QVMTD", {QStringLiteral("M3GROSS"), QStringLiteral("M3NSSAC"), QStringLiteral("M3MANDEV"), QStringLiteral("M3STDS")}, 100);
        copyToSecondCompany("QVPMASTER", {}, 1);
        dm().ibquorin.commit();
    }
};

// Periods 1 to 3 from the range item: each employee with a paid row counted once, the absentee too
// whatever another screen left; the gross and contributions the sums of the stored rows; the
// Malawian in her column and among the expatriates; a second company's rows never read.
TEST_F(QpaStatsRun, MiningReturnOfARangeCountsThePaidRowsOfTheHistory)
{
    qpaSecondCompany();
    const QpaPaid paid = qpaMiningStored(1, 3);
    ASSERT_EQ(paid.numbers, (QStringList{QStringLiteral("    1"), QStringLiteral("    2")}));
    ASSERT_GT(paid.contributions, 0) << "the run stored the company's NSSA";
    ASSERT_EQ(text("qvmaster", "m1", QStringLiteral("    2"), "m1absent"), QStringLiteral("Y"));
    QString from, to;
    openFromMenu("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        EXPECT_TRUE(e(d, "edtfromperiod")->isVisible());
        from = e(d, "edtfromperiod")->text();
        to = e(d, "edttoperiod")->text();
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(from, QStringLiteral("1"));
    EXPECT_EQ(to, QStringLiteral("3"));   // the last closed period
    QStringList lines = qpaPageLines(doc);
    const QString shown = lines.join('\n');
    EXPECT_TRUE(lines.contains("(a) Male|1")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("(b) Female|1")) << shown.toStdString();   // the absentee counted
    EXPECT_TRUE(lines.contains("Total Staff|2")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("(a) Gross Salaries, Wages, Allowances etc (See Note 4)|" + qvtest::printedAmount(paid.gross))) << shown.toStdString();
    EXPECT_TRUE(lines.contains("Societies but not Workmen's Compensation (See Note 5)|" + qvtest::printedAmount(paid.contributions))) << shown.toStdString();
    EXPECT_TRUE(lines.contains("Total Cost to the Employer of  Employees Earnings (i.e. sum of items (a) to (e))|" +
                               qvtest::printedAmount(paid.gross + paid.contributions)))
        << shown.toStdString();
    EXPECT_TRUE(lines.contains("included in the total figure provided in section 2 above (See Note 7)|1")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("1|0|0|1|0|0|0|2")) << shown.toStdString();   // Zimbabwean, ..., Malawi, ..., Total
    EXPECT_EQ(ctx().absentmode, "N");
    // Run again, the same page.
    doc = {};
    openFromMenu("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) { key(e(d, "edtcompany"), Qt::Key_F5); });
    EXPECT_EQ(qpaPageLines(doc).mid(1), lines.mid(1));   // the first line carries the time of the run
}

// The current period from its item: the month-to-date records of period 4 with a gross above 0,
// the newcomer among them and the absentee not; the figures their stored sums.
TEST_F(QpaStatsRun, MiningReturnOfTheCurrentPeriodCountsTheMonthToDateRecords)
{
    qpaSecondCompany();
    const QpaPaid paid = qpaMiningStored(0, 0);
    ASSERT_EQ(paid.numbers, (QStringList{QStringLiteral("    1"), QStringLiteral("    3")}));
    openFromMenu("reports_currentdeductions_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        EXPECT_FALSE(e(d, "edtfromperiod")->isVisible());
        key(e(d, "edtcompany"), Qt::Key_F5);
    });
    const QStringList lines = qpaPageLines(doc);
    const QString shown = lines.join('\n');
    EXPECT_TRUE(lines.contains("(a) Male|1")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("(b) Female|1")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("Total Staff|2")) << shown.toStdString();
    EXPECT_TRUE(lines.contains("(a) Gross Salaries, Wages, Allowances etc (See Note 4)|" + qvtest::printedAmount(paid.gross))) << shown.toStdString();
    EXPECT_TRUE(lines.contains("Societies but not Workmen's Compensation (See Note 5)|" + qvtest::printedAmount(paid.contributions))) << shown.toStdString();
    EXPECT_TRUE(lines.contains("2|0|0|0|0|0|0|2")) << shown.toStdString();
}

class QpaCapturedPrinter : public rep::ReportPrinter {
public:
    explicit QpaCapturedPrinter(rep::Document* out) : out_(out) {}
    bool print(const rep::Document& doc, QString*) override
    {
        *out_ = doc;
        return true;
    }

private:
    rep::Document* out_;
};

// F8 prints and closes the screen, its boxes showing the employees counted and read.
TEST_F(QpaStatsRun, MiningReturnPrintedOnF8ClosesTheScreen)
{
    rep::setReportPrinter(std::make_unique<QpaCapturedPrinter>(&doc));
    // Every employee is read ("99999" is the company's own row, no one's).
    const int staff = int(num(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number <> '99999'")));
    ASSERT_EQ(staff, 3);
    QString counted, read;
    openFromMenu("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_FALSE(d->isVisible());
        counted = e(d, "edttcount")->text();
        read = e(d, "edtread")->text();
    });
    EXPECT_EQ(counted, "2");
    EXPECT_EQ(read, QString::number(staff));
    EXPECT_TRUE(qpaPageLines(doc).contains("Total Staff|2")) << qpaPageLines(doc).join('\n').toStdString();
}

// The levies of the current period from their item: F8 writes the spreadsheet and the screen
// stays, F5 previews and closes it. The lines are the current, present employees of period 4 (the
// absentee left out), each with the gross, company portion and levy the generation stored, the
// company's totals their sums; a second company's records never listed.
TEST_F(QpaStatsRun, LevySpreadsheetListsTheStoredFiguresAndTotalsTheirSums)
{
    qpaSecondCompany();
    QString file, name;
    openFromMenu("reports_currentdeductions_mandevstdslevy", "Tqvqkmandev", [&](QDialog* d) {
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(d->isVisible());
        file = static_cast<Tqvqkmandev*>(d)->lastFile();
        name = e(d, "edtfilename")->text();
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(name, "ABC Current Mandev and Stds Levies ZIG" + vars().filedate);
    ASSERT_TRUE(file.startsWith(root.path())) << file.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(file.endsWith(".csv"));
    const QByteArray csv = qpaRead(file);
    // Gross, company portion, total and levy: each line's the stored figures, the company's the
    // sums of the lines and of the stored records.
    const int kColumns[] = {6, 8, 9, 10};
    QStringList listed;
    std::vector<long long> sums(4, 0), totals;
    double storedGross = 0, storedMandev = 0;
    QString printed;
    for (const QByteArray& raw : csv.split('\n')) {
        const QStringList cells = qpaCsvCells(raw);
        if (cells.size() < 11 || cells[0] == QLatin1String("Toskane") || cells[0] == QLatin1String("Pay Point"))
            continue;
        if (cells[1] == QLatin1String("Company Totals")) {
            printed = cells[2];
            for (int col : kColumns)
                totals.push_back(cents(qpaAmount(cells[col])));
            continue;
        }
        const QString number = cells[2];
        SCOPED_TRACE(number.toStdString());
        listed << number;
        const auto mtd = [&](const char* f) { return money("qvmtd", "m3", number, f); };
        EXPECT_GT(mtd("m3gross"), 0);
        EXPECT_GT(mtd("m3mandev"), 0);
        EXPECT_EQ(cents(qpaAmount(cells[6])), cents(mtd("m3gross"))) << raw.toStdString();
        EXPECT_EQ(cents(qpaAmount(cells[10])), cents(mtd("m3mandev"))) << raw.toStdString();
        EXPECT_EQ(cents(qpaAmount(cells[11])), cents(mtd("m3stds"))) << raw.toStdString();
        EXPECT_EQ(cents(qpaAmount(cells[9])), cents(qpaAmount(cells[6]) + qpaAmount(cells[7]) + qpaAmount(cells[8]))) << raw.toStdString();
        storedGross += mtd("m3gross");
        storedMandev += mtd("m3mandev");
        int i = 0;
        for (int col : kColumns)
            sums[size_t(i++)] += cents(qpaAmount(cells[col]));
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("    1"), QStringLiteral("    3")})) << csv.toStdString();
    EXPECT_EQ(printed, QString::number(listed.size())) << csv.toStdString();
    ASSERT_EQ(totals.size(), 4u) << csv.toStdString();
    EXPECT_EQ(totals, sums) << csv.toStdString();
    EXPECT_EQ(totals[0], cents(storedGross));
    EXPECT_EQ(totals[3], cents(storedMandev));
    const QString shown = qpaPageLines(doc).join('\n');
    EXPECT_TRUE(shown.contains("Current Mandev & Stds Levy")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Stds Levy")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Total US$")) << shown.toStdString();   // one currency
    EXPECT_EQ(ctx().absentmode, "N");
}

// The month-end set's call: no screen, the range it set kept, the output it named; a separate
// allowance run writes no levy file and says nothing.
TEST_F(QpaStatsRun, LevyMonthEndSetWritesThePdfOfItsRange)
{
    ctx().fromppt = kQpaSecondPoint;
    ctx().toppt = kQpaSecondPoint;
    ctx().printmode = QStringLiteral("F");
    ASSERT_TRUE(d45mandev()) << dialogs->texts().join('|').toStdString();
    const QString file = QDir(ctx().pdffolder).filePath("ABC Current Mandev and Stds Levies ZIG" + vars().filedate + ".pdf");
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QString shown = qvtest::pdfPageLines(file, 1).join('\n');
    EXPECT_TRUE(shown.contains("Current Mandev & Stds Levy")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(qpaLevy(money("qvmtd", "m3", QStringLiteral("    3"), "m3gross")))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(qpaLevy(money("qvmtd", "m3", QStringLiteral("    1"), "m3gross")))) << shown.toStdString();   // outside the range
    EXPECT_TRUE(shown.contains("Company Totals")) << shown.toStdString();
    ASSERT_TRUE(QFile::remove(file));
    ctx().c2f6 = QStringLiteral("Y");
    dialogs->clear();
    EXPECT_FALSE(d45mandev());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
}

// The first quarter's spreadsheet from its item: the permanent row counts the man and the woman
// the quarter paid (the newcomer of April not), with the quarter's stored gross and employer
// contributions by sex; the totals row the same; a second company's work row never touched.
TEST_F(QpaStatsRun, QuarterlyStatisticsOfTheFirstQuarterAreItsStoredHistory)
{
    // Second company's work row: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z20k) values ('XYZ', 'Perms', 77)"));
    dm().ibquorin.commit();
    double wages[2] = {0, 0}, parts[2] = {0, 0};
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1sex, t1gross, coalesce(t1pensionc, 0) + coalesce(t1medaidc, 0) + coalesce(t1nssac, 0) + "
                                                    "coalesce(t1pension2c, 0) from qvtran join qvmaster on m1comp = t1comp and m1number = t1number "
                                                    "where t1comp = 'ABC' and t1year = 2025 and t1period <= 3"));
    while (q.next()) {
        const int sex = q.value(0).toString().trimmed() == QLatin1String("M") ? 0 : 1;
        wages[sex] += q.value(1).toDouble();
        parts[sex] += q.value(2).toDouble();
    }
    ASSERT_GT(wages[0], 0);
    ASSERT_GT(wages[1], 0);
    QString file;
    openFromMenu("reports_reportsbyperiod_govtstats_quarterlystats", "Tqvqquarter", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbquarter")->currentText(), "1");   // the last update's pay day is in March
        EXPECT_EQ(c(d, "cmbcombine")->currentText(), "Combine");
        EXPECT_EQ(c(d, "cmbnostra")->currentText(), "ZWG");
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Quarterly Stats1 2025 Combine ZWG");
        EXPECT_EQ(d->findChild<QLabel*>("lblfrom")->text(), "Salary Statistics for the period from January to March");
        key(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(d->isVisible());   // the screen stays for another run
        file = static_cast<Tqvqquarter*>(d)->lastFile();
    });
    ASSERT_TRUE(file.startsWith(root.path())) << file.toStdString() << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(file.endsWith("/ABC Quarterly Stats1 2025 Combine ZWG.csv"));
    const QList<QByteArray> lines = qpaRead(file).split('\n');
    ASSERT_GE(lines.size(), 9) << qpaRead(file).toStdString();
    EXPECT_TRUE(lines[0].contains("\"Salary Statistics for the period from January to March of 2025\"")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].trimmed(), "\"Empl Type\",\"Male\",\"Female\",\"Wages M\",\"Wages F\",\"Pen/MAid M\",\"Pen/MAid F\",\"Housing M\","
                                  "\"Housing F\",\"Benefits M\",\"Benefits F\",\"Total\"");
    const QString perms = QStringLiteral("\"Perms\",\"1\",\"1\",\"%1\",\"%2\",\"%3\",\"%4\",\"0\",\"0\",\"0\",\"0\",\"%5\"")
                              .arg(qpaWhole(wages[0]), qpaWhole(wages[1]), qpaWhole(parts[0]), qpaWhole(parts[1]),
                                   qpaWhole(wages[0] + wages[1] + parts[0] + parts[1]));
    EXPECT_EQ(QString::fromLatin1(lines[3].trimmed()), perms);
    QString totals = perms;
    totals.replace(QStringLiteral("\"Perms\""), QStringLiteral("\"Totals\""));
    EXPECT_EQ(QString::fromLatin1(lines[7].trimmed()), totals);
    for (int i : {2, 4, 5, 6})
        EXPECT_TRUE(lines[i].endsWith("\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"\r")) << lines[i].toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select c4z20k from qvcoin where c4comp = 'XYZ' and c4number = 'Perms'")).toInt(), 77);
    EXPECT_EQ(ctx().absentmode, "N");
}

// The option boxes: a quarter typed outside the list is refused, the third quarter chosen (none of
// it paid: every figure 0), separate and US$ named in the file.
TEST_F(QpaStatsRun, QuarterlyStatisticsOptionBoxesAndAQuarterNotPaid)
{
    openFromMenu("reports_reportsbyperiod_govtstats_quarterlystats", "Tqvqquarter", [&](QDialog* d) {
        // "7" typed and Enter pressed.
        qvtest::focusIn(c(d, "cmbquarter"));
        c(d, "cmbquarter")->setCurrentText("7");
        emit c(d, "cmbquarter")->lineEdit()->editingFinished();
        EXPECT_EQ(c(d, "cmbquarter")->currentText(), "1");
        choose(c(d, "cmbquarter"), "3");
        EXPECT_EQ(d->findChild<QLabel*>("lblfrom")->text(), "Salary Statistics for the period from July to September");
        choose(c(d, "cmbcombine"), "Separate");
        choose(c(d, "cmbnostra"), "US$");
        EXPECT_EQ(e(d, "edtfilename")->text(), "ABC Quarterly Stats3 2025 Separate US$");
        key(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        const QString t = qpaPageLines(doc).join('\n');
        EXPECT_TRUE(t.contains("Salary Statistics for the period from July to September of 2025")) << t.toStdString();
        EXPECT_TRUE(t.contains("Totals|0|0|0|0|0|0|0|0|0|0|0")) << t.toStdString();
    });
}

// Both currencies: the company paying local and US$ salaries through period 1, generated.
class QpaStatsBoth : public QpaStatsCompany {
protected:
    void SetUp() override
    {
        QpaStatsCompany::SetUp();
        qpaCompany(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        qpaMoyo(300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(1);
        if (HasFatalFailure())
            return;
        qpaOpenStats();
    }
};

// The two-currency layout, its file named so, the local total of the employee's line as stored.
TEST_F(QpaStatsBoth, LevyPreviewInBothCurrenciesPrintsTheTwoCurrencyLayout)
{
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
    const double usd = money("qvmtd", "m3", QStringLiteral("    1"), "m3nstgr");
    ASSERT_GT(usd, 0) << "the generation stored the US$ gross";
    QString name;
    openFromMenu("reports_currentdeductions_mandevstdslevy", "Tqvqkmandev", [&](QDialog* d) {
        QTest::keyClick(e(d, "edtcompany"), Qt::Key_F5);
        name = e(d, "edtfilename")->text();
    });
    EXPECT_EQ(name, "ABC Current Mandev and Stds Levies Both Currencies" + vars().filedate);
    const QString shown = qpaPageLines(doc).join('\n');
    EXPECT_TRUE(shown.contains("Total US$")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(qpaLevy(money("qvmtd", "m3", QStringLiteral("    1"), "m3gross")))) << shown.toStdString();
}

// A company with its first period generated and none closed: every employee absent, the current
// return has nothing to count (print: said, the screen stays; preview: said, it closes); the range
// return and the quarterly statistics have no updates to report.
class QpaStatsFirstPeriod : public QpaStatsCompany {
protected:
    void SetUp() override
    {
        QpaStatsCompany::SetUp();
        qpaCompany(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        qpaMoyo(0, QStringLiteral("m1pmethod = 'C', m1absent = 'Y'"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        qpaOpenStats();
        ctx().absentmode = QStringLiteral("N");
    }
};

TEST_F(QpaStatsFirstPeriod, MiningReturnWithNothingToCountOrNoUpdates)
{
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3gross > 0")), 0.0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcntr where c8comp = 'ABC'")), 0.0);
    bool stayed = false, closed = false;
    QStringList said;
    openFromMenu("reports_currentdeductions_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        dialogs->clear();
        QTest::keyClick(e(d, "edtcompany"), Qt::Key_F8);
        said = dialogs->texts();
        stayed = d->isVisible();
        QTest::keyClick(e(d, "edtcompany"), Qt::Key_F5);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(said.contains("There are no records to Print")) << said.join('|').toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(doc.pages.empty());
    openFromMenu("reports_reportsbyperiod_seldomused_mininglabourreturn", "Tqvqgmining", [&](QDialog* d) {
        dialogs->clear();
        QTest::keyClick(e(d, "edtcompany"), Qt::Key_F5);
        EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(ctx().fromperiod, 0);
    EXPECT_EQ(ctx().toperiod, 0);
    EXPECT_TRUE(doc.pages.empty());
}

TEST_F(QpaStatsFirstPeriod, QuarterlyStatisticsOfAYearWithoutUpdates)
{
    openFromMenu("reports_reportsbyperiod_govtstats_quarterlystats", "Tqvqquarter", [&](QDialog* d) {
        dialogs->clear();
        QTest::keyClick(e(d, "edtcompany"), Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(doc.pages.empty());
}

} // namespace
