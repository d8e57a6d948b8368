// The pension fund files (ZB Life, Ostrivel, Old Mutual) opened from their menu items, offscreen,
// beside a second company with the same employee numbers: the text file in the company's CSV
// folder named by the run's own date (the company's pay date left as it is), absentees kept
// whatever another screen left, and the spreadsheet on F9 always comma-separated. The current
// Ostrivel file reads the money records as the screens keep them; the others read what the pay
// run stored over a take-on company.
#include "codescreenfixture.h"
#include "payrunmenufixture.h"
#include "periods/payupdate.h"
#include "common/outputnotices.h"
#include "screens/returns/qvoldmutualscr.h"
#include "screens/returns/qvpensionadminfilescr.h"
#include "screens/returns/qvzblifescr.h"
#include "screens/returns/qvzimrapayescr.h"

#include "support/fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <QDate>

using qv::ctx;

namespace {

class ZbLifeScreen : public CodeScreenTest {
protected:
    qvtest::TempRoot root;   // the files go under a folder of the test's own

    void SetUp() override
    {
        CodeScreenTest::SetUp();
        sql(QStringLiteral("update qvcompany set c2paydate = '31/03/2025', c2paid = 'M', c2poweron = 'N', c2pensionno = 'CO99'"));
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString co = QString::fromLatin1(comp);
            for (int p = 1; p <= 3; ++p) {
                const QString day = QStringLiteral("%1/0%2/2025").arg(p == 2 ? 28 : 31).arg(p);
                sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '999', 2025, ?, ?)"),
                    {co, p, day});
                sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values (?, 2025, ?, ?, ?)"),
                    {co, p, day, day});
            }
            const struct {
                const char *number, *name, *absent;
            } staff[] = {{"00001", "Moyo", "N"}, {"00003", "Dube", "Y"}};
            for (const auto& s : staff)
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1inits, m1pensionno, m1sex, "
                                   "m1current, m1absent, m1endyr, m1enddm) values (?, ?, '001', ?, 'Rudo', 'R', 'P1', 'F', 'Y', ?, 0, 0)"),
                    {co, QString::fromLatin1(s.number), QString::fromLatin1(s.name), QString::fromLatin1(s.absent)});
        }
        ctx().c2period = 3;
        ctx().c2taxyear = 2025;
        ctx().viewyear = 2025;
        ctx().fromperiod = 0;
        ctx().absentmode = QStringLiteral("N");   // left by another screen: absentees hidden there
        qv::installZimraPayeScreens();
    }
    void open(std::function<void(QDialog*)> body)
    {
        openItem("excelfilesdiscio_discfileio_zblifeinsurancedisc", "Tqvzblife", std::move(body));
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

// In the current period before its pay update the file takes the current contributions; the
// spreadsheet ("Excel File") marks the employees and lists those with contributions.
TEST_F(ZbLifeScreen, OstrivelCurrentPeriodFileAndSpreadsheet)
{
    sql(QStringLiteral("update qvparam set p7flag88 = 'N'"));   // the period's pay not yet updated
    // The money record Monetary Details keeps; the salary routine makes none.
    sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2pensione, m2pensionc) values ('ABC', '00001', 7.25, 1)"));
    // Second company's row: the take-on gives each company a file of its own.
    sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2pensione, m2pensionc) values ('XYZ', '00001', 9, 9)"));
    QString file, sheet;
    openItem("excelfilesdiscio_discfileio_ostrivelpensionfile", "Tqvpensionadminfile", [&](QDialog* d) {
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F9);
        file = static_cast<qv::Tqvpensionadminfile*>(d)->lastFile();
    });
    const QByteArray bytes = read(file);
    ASSERT_EQ(bytes.split('\n').size(), 4) << bytes.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(bytes.split('\n')[1].mid(117, 28), "0000000000072500000000000100");
    openItem("excelfilesdiscio_discfileio_ostrivelpensionfile", "Tqvpensionadminfile", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_TRUE(dialogs->saw("Are you sure you want to create the Ostrivel file?"));
        sheet = static_cast<qv::Tqvpensionadminfile*>(d)->lastFile();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(sheet, file);
    const QByteArray rows = read(sheet);
    EXPECT_TRUE(rows.startsWith("ID No,Pay Point,Number,Sex,Branch,Name,")) << rows.toStdString();
    EXPECT_EQ(rows.count('\n'), 2) << rows.toStdString();
    EXPECT_TRUE(rows.contains(",00001,F,001,Moyo,Rudo,")) << rows.toStdString();
    EXPECT_TRUE(rows.contains(",7.25,1.00,")) << rows.toStdString();
    EXPECT_EQ(value(QStringLiteral("select list(m1comp || m1number || coalesce(m1flag1, '-')) from (select m1comp, m1number, m1flag1 "
                                    "from qvmaster order by m1comp, m1number)"))
                  .toString(),
              "ABC00001Y,ABC00003N,XYZ00001-,XYZ00003-");
}

} // namespace

namespace {

// The same files over a company made by the take-on run: employees 00001 (Moyo) and 00003 (Dube)
// made through their own routine, each with his pension typed on his money record as Monetary
// Details keeps it (the company's pension not worked out by the run), two periods paid by pay
// generation and closed by the pay update and the third generated; then 00003 marked absent.
// Beside them a second company's rows under the same numbers, written by hand.
class ZbLifeRunScreen : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvcompany set c2pensionno = 'CO99', c2autopension = 'N' where c2comp = 'ABC'"));
        for (const auto& [number, surname, salary, own, company] :
             {std::tuple{"00001", "Moyo", 1000.0, 1.5, 0.29}, std::tuple{"00003", "Dube", 2000.0, 2.0, 2.0}}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QString::fromLatin1(surname));
            setSalary(n, salary, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y', m1pensionno = 'P1', m1inits = 'R'"));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
            exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"), {own, company, n});
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00001"), "m3pensione")), 150);
        ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00001"), "m3pensionc")), 29);
        // 00003 away from work since the period was generated.
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00003'"));
        // The take-on run makes one company in this file: the second company's employee and his
        // month-to-date and history rows under the same number are written by hand.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1inits, m1pensionno, m1sex, m1current, "
                            "m1absent, m1endyr, m1enddm) values ('XYZ', '00001', ?, 'Moyo', 'Rudo', 'R', 'P1', 'F', 'Y', 'N', 0, 0)"),
             {ppt});
        // The second company's month-to-date row, by hand for the same reason.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc, m3salary) values ('XYZ', '00001', 9, 9, 900)"));
        // The second company's history row, by hand for the same reason.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                            "('XYZ', '00001', ?, ?, ?, 9, 9, 900)"),
             {historyYear, closedPeriods.front(), ppt});
        openMenu([] { qv::installZimraPayeScreens(); });
        if (HasFatalFailure())
            return;
        ctx().absentmode = QStringLiteral("N");   // left by another screen: absentees hidden there
    }
    void open(std::function<void(QDialog*)> body)
    {
        openFromMenu("excelfilesdiscio_discfileio_zblifeinsurancedisc", "Tqvzblife", std::move(body));
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    // An amount as the disc file carries it: fifteen digits, six of them decimals.
    static QByteArray disc(double v) { return QByteArray::number(std::llround(v * 1000000)).rightJustified(15, '0'); }
    // A pay date dd/mm/yyyy as the file names carry it (yyyyMMdd).
    static QString fileDate(const QString& payDate)
    {
        return QDate::fromString(payDate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyyMMdd"));
    }
    static double mtd(const char* number, const char* col) { return money("qvmtd", "m3", QLatin1String(number), col); }
};

TEST_F(ZbLifeRunScreen, CurrentFileInTheCsvFolderWithAbsentees)
{
    if (HasFatalFailure())
        return;
    QString file;
    open([&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbcurrent")->currentText(), "Current");
        EXPECT_TRUE(e(d, "edtfromperiod")->isHidden());
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btncreate")->click();
        EXPECT_TRUE(dialogs->saw("Do you want to Create ZB Life Disc File?"));
        file = static_cast<qv::Tqvzblife*>(d)->lastFile();
        EXPECT_FALSE(d->isVisible());
        // The counters: the last employee, the employees walked and those output.
        EXPECT_EQ(e(d, "edtempno")->text(), "00003");
        EXPECT_EQ(e(d, "edtprocessed")->text(), "2");
        EXPECT_EQ(e(d, "edtoutput")->text(), "2");
    });
    // The employees written are marked in their pay-master rows, the other company's are not.
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' and p5field3 = '6427'")), 2);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'XYZ'")), 0);
    EXPECT_EQ(file, QDir(ctx().csvfolder).filePath(QStringLiteral("ABCy zblife ") + fileDate(ctx().c2paydate))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(file)) << "the disc file named";
    EXPECT_TRUE(file.startsWith(root.path()));
    const QByteArray bytes = read(file);
    ASSERT_EQ(bytes.size(), 2 * 275) << bytes.toStdString();
    EXPECT_EQ(bytes.mid(18, 4), "Moyo");
    EXPECT_EQ(bytes.mid(122, 30), disc(mtd("00001", "m3pensione")) + disc(mtd("00001", "m3pensionc")));
    EXPECT_EQ(bytes.mid(275 + 18, 4), "Dube");   // absent, still in the file
    EXPECT_EQ(bytes.mid(275 + 122, 30), disc(mtd("00003", "m3pensione")) + disc(mtd("00003", "m3pensionc")));
    EXPECT_FALSE(bytes.contains(disc(9)));   // XYZ's figures
}

TEST_F(ZbLifeRunScreen, RangeFileDatedByItsFirstPeriodLeavesThePayDate)
{
    if (HasFatalFailure())
        return;
    const QString payDate = ctx().c2paydate;
    const QString first = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                 {historyYear, closedPeriods.front()})
                              .toString();
    QString file;
    open([&](QDialog* d) {
        choose(c(d, "cmbcurrent"), "YTD");
        EXPECT_FALSE(e(d, "edtfromperiod")->isHidden());
        EXPECT_EQ(e(d, "edtfromperiod")->text(), QString::number(closedPeriods.front()));
        EXPECT_EQ(e(d, "edttoperiod")->text(), QString::number(closedPeriods.back()));   // the last period updated
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btncreate")->click();
        file = static_cast<qv::Tqvzblife*>(d)->lastFile();
    });
    EXPECT_TRUE(file.endsWith(QStringLiteral("/ABCy zblife ") + fileDate(first))) << file.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ctx().c2paydate, payDate);
    const QByteArray bytes = read(file);
    ASSERT_EQ(bytes.size(), 2 * 275) << bytes.toStdString();
    // Each record the salary of the range: the closed periods' history.
    for (const auto& [at, number] : {std::pair{0, "00001"}, std::pair{275, "00003"}}) {
        const double salary = num(QStringLiteral("select sum(t1salary) from qvtran where t1comp = 'ABC' and t1number = ?"), {QLatin1String(number)});
        ASSERT_GT(salary, 0);
        EXPECT_EQ(bytes.mid(at + 182, 15), disc(salary)) << number;
    }
}

TEST_F(ZbLifeRunScreen, SpreadsheetOnF9IsCommaSeparated)
{
    if (HasFatalFailure())
        return;
    QString file;
    open([&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F9);
        file = static_cast<qv::Tqvzblife*>(d)->lastFile();
    });
    EXPECT_TRUE(file.endsWith(" zblife.csv")) << file.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(file, true));
    EXPECT_TRUE(read(file).startsWith("ZB Code,Pen No,Emp Pen,"));
}

// An operator who may only enquire gets both files, the disc's and the spreadsheet, but no
// pay-point row is marked or made for them: he stores nothing.
TEST_F(ZbLifeRunScreen, AnEnquiryOperatorGetsTheFilesButNoMarkedRows)
{
    if (HasFatalFailure())
        return;
    const auto rowsNow = [&] {
        return rows(QStringLiteral("select count(*) from qvpmaster")) + QLatin1Char('|')
               + rows(QStringLiteral("select count(*) from qvpmaster where p5fmedaid = 'Y'")) + QLatin1Char('|')
               + rows(QStringLiteral("select count(*) from qvppt where p1print = 'Y'"));
    };
    ctx().accesslevel = QStringLiteral("E");
    const QString before = rowsNow();
    QString discFile, sheet;
    open([&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btncreate")->click();
        discFile = static_cast<qv::Tqvzblife*>(d)->lastFile();
    });
    open([&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F9);
        sheet = static_cast<qv::Tqvzblife*>(d)->lastFile();
    });
    ctx().accesslevel = QStringLiteral("Y");
    EXPECT_EQ(rowsNow(), before);
    EXPECT_EQ(discFile, QDir(ctx().csvfolder).filePath(QStringLiteral("ABCy zblife ") + fileDate(ctx().c2paydate))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(read(discFile).size(), 2 * 275);
    EXPECT_TRUE(sheet.endsWith(" zblife.csv")) << sheet.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(read(sheet).startsWith("ZB Code,Pen No,Emp Pen,"));
    // With full access the same run marks them.
    open([&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btncreate")->click();
    });
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), 2);
}
// The pension administrator's file from its menu item once the pay update has closed the third
// period too: F9 writes the fixed-width file of that period's history (the absent employee kept,
// the second company's figures never), named after the company folder with the csv extension;
// each record his contributions as the update stored them, the totals line their sums.
TEST_F(ZbLifeRunScreen, OstrivelFileOnF9OfTheUpdatedPeriod)
{
    if (HasFatalFailure())
        return;
    // 00003 back at work for the period's pay update, away again once it is done.
    exec(QStringLiteral("update qvmaster set m1absent = 'N' where m1comp = 'ABC' and m1number = '00003'"));
    qv::dm().ibquorin.commit();
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    qv::dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    ASSERT_EQ(ctx().p7flag88, QStringLiteral("Y")) << "the period's pay update done";
    exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00003'"));
    // The second company's history of that period, by hand: the take-on run makes one company in
    // this file.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                        "('XYZ', '00003', ?, ?, ?, 9, 9, 900)"),
         {historyYear, openPeriod, ppt});
    qv::dm().ibquorin.commit();
    QString file;
    openFromMenu("excelfilesdiscio_discfileio_ostrivelpensionfile", "Tqvpensionadminfile", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Ostrivel Excel File");
        EXPECT_EQ(e(d, "edttoperiod")->text(), QString::number(openPeriod));
        EXPECT_TRUE(w<QPushButton>(d, "btncreate")->isHidden());
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F9);
        file = static_cast<qv::Tqvpensionadminfile*>(d)->lastFile();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(file.startsWith(root.path())) << file.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral(" Ostrivel ") + QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy")) + QStringLiteral(".csv")))
        << file.toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(file));
    const QByteArray bytes = read(file);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5) << bytes.toStdString();
    EXPECT_TRUE(lines[0].startsWith("UHL")) << lines[0].toStdString();
    const auto stored = [&](const char* number, const char* col) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?").arg(QLatin1String(col)),
                   {QLatin1String(number), historyYear, openPeriod});
    };
    const auto digits = [](double v, int width) { return QByteArray::number(std::llround(v)).rightJustified(width, '0'); };
    double own = 0, company = 0;
    for (const auto& [at, number, surname] : {std::tuple{1, "00001", "Moyo"}, std::tuple{2, "00003", "Dube"}}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(lines[at].mid(0, 16), QByteArray("000000P1CO99") + surname);
        const double e = stored(number, "t1pensione"), c = stored(number, "t1pensionc");
        ASSERT_GT(e, 0);
        EXPECT_EQ(lines[at].mid(117, 28), digits(e * 100, 14) + digits(c * 100, 14));
        own += e;
        company += c;
    }
    EXPECT_EQ(lines[3].left(3 + 4 * 16), "UTL" + digits(own * 10000, 16) + digits(company * 10000, 16) + digits(own * 10000, 16) + digits(company * 10000, 16));
    EXPECT_TRUE(lines[3].endsWith("000002\r")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].isEmpty());
}

// The Old Mutual files over a take-on company paying both currencies: 00003 (Dube) made through
// his own routine, his local and US$ pensions typed on his money record, two periods paid by pay
// generation and closed by the pay update and the third generated, then marked absent. The local
// pension (90) and the US$ pension (84) each have their file over the last period updated: the
// absent employee's record with his stored contributions and his US$ salary, the second company's
// never.
class OldMutualRunScreen : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvcompany set c2pensionno = 'CO99', c2autopension = 'N' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvparam set p7fundcode = '42' where p7comp = 'ABC'"));
        createEmployee(QStringLiteral("00003"), ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Dube"));
        setSalary(QStringLiteral("00003"), 20000, 60, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y', m1pensionno = 'P1', m1inits = 'R'"));
        if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = '00003'")) == 0)
            // The money record Monetary Details makes on its first save, where the salary routine made none.
            exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', '00003')"));
        exec(QStringLiteral("update qvmoney set m2pensione = 125.5, m2pensionc = 0.29, m2penue = 4, m2penuc = 2 where m2comp = 'ABC' and m2number = '00003'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = '00003'"));
        // The take-on run makes one company in this file: the second company's history row under
        // a number of its own is written by hand.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt, t1pensione, t1pensionc, t1salary) values "
                            "('XYZ', '00001', ?, ?, ?, 9, 9, 900)"),
             {historyYear, closedPeriods.back(), ppt});
        openMenu([] { qv::installZimraPayeScreens(); });
        if (HasFatalFailure())
            return;
        ctx().absentmode = QStringLiteral("N");   // left by another screen: absentees hidden there
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
};

TEST_F(OldMutualRunScreen, OldMutualFilesFromTheMenuItem)
{
    if (HasFatalFailure())
        return;
    const int last = closedPeriods.back();
    const auto stored = [&](const char* col) {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = '00003' and t1year = ? and t1period = ?").arg(QLatin1String(col)),
                   {historyYear, last});
    };
    for (const char* col : {"t1pensione", "t1pensionc", "t1penue", "t1nstsalary"})
        ASSERT_GT(stored(col), 0) << col;
    QStringList files;
    openFromMenu("excelfilesdiscio_discfileio_zblifeinsurancedisc", "Tqvzblife", [](QDialog*) {});   // another screen's settings left behind
    openFromMenu("excelfilesdiscio_discfileio_oldmutualdisc", "Tqvoldmutual", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtfromperiod")->text(), QString::number(last));
        EXPECT_EQ(e(d, "edttoperiod")->text(), QString::number(last));
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(e(d, "edtfilename"), Qt::Key_F8);
        files = static_cast<qv::Tqvoldmutual*>(d)->lastFiles();
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_EQ(files.size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(files[0].startsWith(root.path()));
    const QString date = QDate::fromString(scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                                  {historyYear, last})
                                               .toString()
                                               .trimmed(),
                                           QStringLiteral("dd/MM/yyyy"))
                             .toString(QStringLiteral("ddMMyy"));
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(" Mutual ZWG ") + date + QStringLiteral(".csv"))) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith(QStringLiteral(" Mutual US$ ") + date + QStringLiteral(".csv"))) << files[1].toStdString();
    EXPECT_EQ(dialogs->last(), qv::writtenNotice(files[0]) + QLatin1Char('\n') + qv::writtenNotice(files[1])) << "both named in one message";
    const auto field = [](double v) { return QByteArray::number(std::llround(v * 100)).rightJustified(15, '0') + ','; };
    const QByteArray local = read(files[0]);
    ASSERT_EQ(local.size(), 300) << local.toStdString();   // the absent employee's record; XYZ's never
    EXPECT_EQ(local.mid(21, 4), "Dube");
    EXPECT_EQ(local.mid(136, 32), field(stored("t1pensione")) + field(stored("t1pensionc")));
    EXPECT_EQ(read(files[1]).mid(200, 16), field(stored("t1nstsalary")));
}

} // namespace
