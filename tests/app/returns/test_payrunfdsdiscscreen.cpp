// The ITF16 screen driven offscreen by widget name over what the pay run stored: a company made by
// the take-on run, two employees made through their own routine, two periods paid by pay
// generation and closed by the pay update and a third generated, the Complete YTD Totals run over
// the closed periods, the return's details given on the screen and kept by its Update. The return
// and its spreadsheet hold each employee's stored salary and PAYE, the trailer and the screen the
// sums of the lines; a second run writes the same text and replaces this company's P6 rows, never
// another company's; a year paid in US$ alone under the local mode runs both passes into one row;
// an employee at a pay point the table lacks, a missing detail or totals made stale by a later pay
// update refuse the run and keep nothing; Update splits the e-mail over its two fields; the range,
// period and folder boxes open their dialogs.
#include "common/outputnotices.h"
#include "common/text.h"
#include "common/zwgcolumn.h"
#include "periods/payupdate.h"
#include "returns/zimra/zimraytdtotals.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/qvfdsdiscscr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kQfdMoyo = QStringLiteral("    1");
const QString kQfdBanda = QStringLiteral("    2");
const QString kQfdTin = QStringLiteral("2000123456");

// The places of the TAX line: the pay point, the employee number, then after the names, the ID
// number and the three dates each amount of twelve digits in turn.
constexpr int kQfdPptAt = 13;
constexpr int kQfdNumberAt = 16;
constexpr int kQfdAmountsAt = 105;
constexpr int kQfdSalaryField = 0;
constexpr int kQfdPayeField = 17;

QString qfdGrouped(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class QfdFdsRun : public qvtest::PayRunCompany<> {
protected:
    // The company's history: its mode while it was paid (`paidMode`), the mode it is in after the
    // second period was closed (`laterMode`), then the Complete YTD Totals over the closed
    // periods and the return's details saved on the screen. A failure fails the test.
    void makeYear(const QString& paidMode = QStringLiteral("N"), const QString& laterMode = QString())
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // The engine's min() gives the key padded to the column's bytes.
        ppt = withoutTrailingBlanks(ppt);
        setCurrencyMode(paidMode);
        if (HasFatalFailure())
            return;
        const double scale = paidMode == QLatin1String("A") ? 1.0 / 25 : 1.0;
        createEmployee(kQfdMoyo, ppt, QStringLiteral("Tendai"));
        setSalary(kQfdMoyo, 30000 * scale, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(kQfdBanda, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kQfdBanda, 18500 * scale, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2, {}, [&](int closed) {
            if (closed == 2 && !laterMode.isEmpty())
                setCurrencyMode(laterMode);
        });
        if (HasFatalFailure())
            return;
        runTotals();
        if (HasFatalFailure())
            return;
        ctx().accesslevel = QStringLiteral("Y");
        zwgcolumn().clear();   // as after start-up: no screen has set it yet
        {
            auto s = open();
            fillDetails(s.get());
        }
        ASSERT_EQ(scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), kQfdTin);
        dialogs->clear();
    }
    // Complete YTD Totals of the closed periods, as its screen runs it for the whole year.
    void runTotals()
    {
        zimra::YtdTotalsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = closedPeriods.front();
        o.toPeriod = closedPeriods.back();
        o.companyMode = ctx().p7flag122;
        o.q1flag91 = ctx().q1flag91;
        o.q1flag93 = ctx().q1flag93;
        o.readyMark = QStringLiteral("A");
        const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_TRUE(a003startup());
    }
    std::unique_ptr<Tqvfdsdisc> open()
    {
        auto s = std::make_unique<Tqvfdsdisc>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    static W* child(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The clerk gives the return's details and presses Update.
    static void fillDetails(Tqvfdsdisc* s)
    {
        const std::pair<const char*, QString> boxes[] = {{"edttinnumber", kQfdTin},
                                                         {"edtpaddr1", QStringLiteral("1 Main Road")},
                                                         {"edtpaddr2", QStringLiteral("Msasa")},
                                                         {"edtcontact", QStringLiteral("T Moyo")},
                                                         {"edtcell", QStringLiteral("0772000000")},
                                                         {"Edtemail", QStringLiteral("pay@acme.co.zw")}};
        for (const auto& [name, text] : boxes) {
            QLineEdit* e = child<QLineEdit>(s, name);
            e->setText(text);
            emit e->editingFinished();
        }
        child<QPushButton>(s, "btnupdate")->click();
    }
    static QString fdsPath(Tqvfdsdisc* s) { return child<QLineEdit>(s, "edtfilepathname")->text(); }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    static int p6Rows(const char* comp = "ABC") { return scalar(QStringLiteral("select count(*) from qvp6 where p8comp = ?"), {comp}).toInt(); }
    static QString flag87() { return scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString().trimmed(); }
    // The employee's stored `column` of QVTRAN summed over the closed periods of the year.
    double stored(const QString& number, const char* column) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                  "and t1period between ? and ?")
                       .arg(QLatin1String(column)),
                   {number, historyYear, closedPeriods.front(), closedPeriods.back()});
    }
    static long long field(const QByteArray& taxLine, int index) { return taxLine.mid(kQfdAmountsAt + 12 * index, 12).toLongLong(); }
};

// The return of the company: a TAX line per employee with his stored salary and PAYE of the closed
// periods, the trailer with their count and sums, the spreadsheet beside it with the same figures
// and their totals, the P6 rows and the screen's totals; the second run, with another company's
// rows beside (copied from these, three times the figures), writes the same text and the same
// rows and leaves the other company's alone.
TEST_F(QfdFdsRun, TheReturnHoldsTheStoredYearAndASecondRunRewritesOnlyThisCompanysRows)
{
    makeYear();
    ASSERT_FALSE(HasFatalFailure());
    const QString numbers[] = {kQfdMoyo, kQfdBanda};
    long long salaryCents = 0, payeCents = 0;
    for (const QString& n : numbers) {
        ASSERT_GT(cents(stored(n, "t1salary")), 0) << n.toStdString();
        ASSERT_GT(cents(stored(n, "t1paye")), 0) << n.toStdString();
        salaryCents += cents(stored(n, "t1salary"));
        payeCents += cents(stored(n, "t1paye"));
    }

    auto s = open();
    EXPECT_EQ(zwgcolumn(), "Y");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), kQfdTin);
    EXPECT_EQ(child<QComboBox>(s.get(), "cmbsem")->currentText(), "All");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), "ITF16 ABC 2025 Acme Trading Just ZWG");
    const QString path = fdsPath(s.get());
    child<QPushButton>(s.get(), "btncreate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create the ITF16 File for 2025?", writtenNotice(path)}));
    const QByteArray first = fileBytes(path);
    const QList<QByteArray> lines = first.split('\n');
    ASSERT_EQ(lines.size(), 5) << first.constData();
    EXPECT_TRUE(lines[0].startsWith("HDR20251231" + kQfdTin.toLatin1() + kQfdTin.toLatin1())) << lines[0].constData();
    long long lineSalary = 0, linePaye = 0;
    for (int i = 0; i < 2; ++i) {
        const QByteArray& tax = lines[i + 1];
        ASSERT_TRUE(tax.startsWith("TAX")) << tax.constData();
        EXPECT_EQ(tax.mid(kQfdPptAt, 3), ppt.toLatin1());
        EXPECT_EQ(tax.mid(kQfdNumberAt, 5), numbers[i].toLatin1());
        EXPECT_EQ(field(tax, kQfdSalaryField), cents(stored(numbers[i], "t1salary"))) << tax.constData();
        EXPECT_EQ(field(tax, kQfdPayeField), cents(stored(numbers[i], "t1paye"))) << tax.constData();
        lineSalary += field(tax, kQfdSalaryField);
        linePaye += field(tax, kQfdPayeField);
    }
    EXPECT_EQ(lineSalary, salaryCents);
    EXPECT_EQ(linePaye, payeCents);
    // The trailer: the count, the salary in whole units, the PAYE in cents.
    EXPECT_EQ(lines[3], "TRL000002" + QByteArray::number((salaryCents + 50) / 100).rightJustified(15, '0')
                            + QByteArray::number(payeCents).rightJustified(15, '0') + "\r");
    EXPECT_TRUE(lines[4].isEmpty());

    // The spreadsheet beside it: each one's row and the totals, their sums.
    const QByteArray sheet = fileBytes(QDir(child<QLineEdit>(s.get(), "edtfolder")->text()).filePath("ITF16 ABC 2025 Acme Trading Just ZWG.csv"));
    const QList<QByteArray> rows = sheet.split('\n');
    ASSERT_EQ(rows.size(), 14) << sheet.constData();
    const QList<QByteArray> heading = rows[9].trimmed().split(',');
    const qsizetype salaryAt = heading.indexOf("\"Salary / Wages\""), payeAt = heading.indexOf("\"PAYE\"");
    ASSERT_EQ(salaryAt, 7) << rows[9].constData();
    ASSERT_GT(payeAt, salaryAt) << rows[9].constData();
    const auto quotedMoney = [](long long c) { return "\"" + QByteArray::number(c / 100.0, 'f', 2) + "\""; };
    for (int i = 0; i < 2; ++i) {
        const QList<QByteArray> cells = rows[10 + i].trimmed().split(',');
        ASSERT_EQ(cells.size(), heading.size()) << rows[10 + i].constData();
        EXPECT_EQ(cells[0], "\"" + numbers[i].toLatin1() + "\"") << "the number as stored";
        EXPECT_EQ(cells[salaryAt], quotedMoney(cents(stored(numbers[i], "t1salary")))) << rows[10 + i].constData();
        EXPECT_EQ(cells[payeAt], quotedMoney(cents(stored(numbers[i], "t1paye")))) << rows[10 + i].constData();
    }
    const QList<QByteArray> totals = rows[12].trimmed().split(',');
    ASSERT_GT(totals.size(), payeAt) << rows[12].constData();
    EXPECT_EQ(totals[0], "\"Totals\"");
    EXPECT_EQ(totals[salaryAt], quotedMoney(salaryCents)) << rows[12].constData();
    EXPECT_EQ(totals[payeAt], quotedMoney(payeCents)) << rows[12].constData();

    // The P6 rows, the year's code and the local currency; the screen's totals.
    EXPECT_EQ(p6Rows(), 2);
    for (const QString& n : numbers) {
        EXPECT_EQ(scalar(QStringLiteral("select p8year from qvp6 where p8comp = 'ABC' and p8number = ?"), {n}).toInt(), 2025);
        EXPECT_EQ(cents(num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ?"), {n})), cents(stored(n, "t1salary")));
        EXPECT_EQ(cents(num(QStringLiteral("select p8paye from qvp6 where p8comp = 'ABC' and p8number = ?"), {n})), cents(stored(n, "t1paye")));
        EXPECT_EQ(scalar(QStringLiteral("select p8currency from qvp6 where p8comp = 'ABC' and p8number = ?"), {n}).toString().trimmed(), "ZWG");
    }
    EXPECT_EQ(flag87(), "N");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtoutput1")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtsalary1")->text(), qfdGrouped(salaryCents / 100.0));
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtpaye1")->text(), qfdGrouped(payeCents / 100.0));
    EXPECT_TRUE(s->isVisible());

    // Two companies in one file: this company's P6 rows and YTD totals copied as another's.
    copyToSecondCompany("QVP6", {QStringLiteral("P8SALARY"), QStringLiteral("P8PAYE")}, 3);
    copyToSecondCompany("QVYTDTOTALS", {QStringLiteral("Y10A1AMT"), QStringLiteral("Y10D1AMT")}, 3);
    ASSERT_EQ(p6Rows("XYZ"), 2);
    const double otherSalary = num(QStringLiteral("select sum(p8salary) from qvp6 where p8comp = 'XYZ'"));
    dialogs->clear();
    child<QPushButton>(s.get(), "btncreate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create the ITF16 File for 2025?", writtenNotice(path)}));
    EXPECT_EQ(qvtest::untimed(fileBytes(path)), qvtest::untimed(first)) << "run twice, the same text";
    EXPECT_EQ(p6Rows(), 2) << "the rows of the earlier run replaced";
    EXPECT_EQ(cents(num(QStringLiteral("select sum(p8salary) from qvp6 where p8comp = 'ABC'"))), salaryCents);
    EXPECT_EQ(p6Rows("XYZ"), 2);
    EXPECT_EQ(cents(num(QStringLiteral("select sum(p8salary) from qvp6 where p8comp = 'XYZ'"))), cents(otherSalary));
}

// A year paid in US$ alone by a company whose mode is now the local currency: both passes run
// under the year's one code, so the second meets each row of the first and rewrites it; the file
// both wrote is named once.
TEST_F(QfdFdsRun, AYearPaidInUsDollarsUnderTheLocalModeRewritesTheFirstPasssRow)
{
    makeYear(QStringLiteral("A"), QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ctx().p7flag122, "N");
    auto s = open();
    ASSERT_EQ(ctx().periodmode, "A") << "the closed periods were paid in US$ alone";
    child<QPushButton>(s.get(), "btncreate")->click();
    ASSERT_EQ(s->lastFiles().size(), 2) << "both passes wrote: " << s->lastFiles().join('|').toStdString();
    EXPECT_EQ(s->lastFiles()[0], s->lastFiles()[1]) << "into the one file of the year's code";
    EXPECT_EQ(dialogs->texts(), QStringList({"Are you sure you want to Create the ITF16 File for 2025?", writtenNotice(s->lastFiles().first())}))
        << "the file both passes wrote, named once";
    EXPECT_EQ(p6Rows(), 2);
    for (const QString& n : {kQfdMoyo, kQfdBanda}) {
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8number = ?"), {n}).toInt(), 1) << n.toStdString();
        // the second pass's figures: the salary the run stored, in US$
        const double salary = num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ?"), {n});
        EXPECT_GT(cents(salary), 0) << n.toStdString();
        EXPECT_EQ(cents(salary), cents(stored(n, "t1salary"))) << n.toStdString();
    }
    EXPECT_EQ(num(QStringLiteral("select min(p8p6no) from qvp6 where p8comp = 'ABC'")), 1);
    EXPECT_EQ(flag87(), "N");
}

// An employee at a pay point the pay point table lacks stops the run by name; nothing is kept.
TEST_F(QfdFdsRun, APayPointMissingFromThePayPointTableStopsTheRun)
{
    makeYear();
    ASSERT_FALSE(HasFatalFailure());
    // Banda moved, after the totals were completed, to a pay point the pay point table lacks: no
    // screen of this program saves one (the take-on screens refuse a pay point the table lacks,
    // Monetary Details offers only the table's), but a database an earlier version or another
    // program wrote may hold one (the YTD Totals run itself refuses an employee at such a pay
    // point, so the move comes after it). His master row's pay point, the one the return reads,
    // is changed here by hand.
    exec(QStringLiteral("update qvmaster set m1ppt = '  9' where m1comp = 'ABC' and m1number = ?"), {kQfdBanda});
    dm().ibquorin.commit();
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = 'ABC' and p1ppt = '  9'")).toInt(), 0);
    const QString markBefore = flag87();
    ASSERT_NE(markBefore, "N") << "the mark a finished run leaves";
    auto s = open();
    const QString path = fdsPath(s.get());
    child<QPushButton>(s.get(), "btncreate")->click();
    ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts()[1], "Employee " + kQfdBanda + " is in pay point   9, which is not in the pay point table");
    EXPECT_EQ(p6Rows(), 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(flag87(), markBefore) << "the run's mark not kept";
    EXPECT_TRUE(child<QPushButton>(s.get(), "btncreate")->isVisibleTo(s.get()));
    EXPECT_TRUE(child<QPushButton>(s.get(), "btnexit")->isVisibleTo(s.get()));
}

// A detail missing refuses the run before its question; so do totals made stale by a pay update
// after them, until Complete YTD Totals is run again.
TEST_F(QfdFdsRun, MissingDetailsAndStaleTotalsRefuseTheRun)
{
    makeYear();
    ASSERT_FALSE(HasFatalFailure());
    const char* const boxes[][2] = {
        {"edttinnumber", "Please check the Zimra Tin Number for the Company"},
        {"edtpaddr1", "Please enter your Companys Physical Address"},
        {"Edtemail", "Please complete your Email Address"},
        {"edtcontact", "Please complete your Contact name"},
        {"edtcell", "Please complete your Contact Cell Number"},
    };
    for (const auto& [box, message] : boxes) {
        auto s = open();
        const QString path = fdsPath(s.get());
        child<QLineEdit>(s.get(), box)->clear();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::No);   // do not save the emptied box
        child<QPushButton>(s.get(), "btncreate")->click();
        dialogs->setDefaultAnswer(Answer::Yes);
        EXPECT_EQ(dialogs->last(), QString::fromLatin1(message)) << box;
        EXPECT_FALSE(dialogs->saw("Are you sure you want to Create the ITF16 File for 2025?")) << box;
        EXPECT_EQ(p6Rows(), 0) << box;
        EXPECT_FALSE(QFile::exists(path)) << box;
    }

    // The open period closed by the pay update: the totals no longer hold the year.
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    {
        auto s = open();
        const QString path = fdsPath(s.get());
        dialogs->clear();
        child<QPushButton>(s.get(), "btncreate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Please run the Complete YTD Totals Report"});
        EXPECT_EQ(p6Rows(), 0);
        EXPECT_FALSE(QFile::exists(path));
    }
    closedPeriods.push_back(openPeriod);
    runTotals();
    ASSERT_FALSE(HasFatalFailure());
    auto s = open();
    dialogs->clear();
    child<QPushButton>(s.get(), "btncreate")->click();
    EXPECT_TRUE(QFile::exists(fdsPath(s.get()))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(p6Rows(), 2);
    EXPECT_EQ(cents(num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ?"), {kQfdMoyo})),
              cents(stored(kQfdMoyo, "t1salary")))
        << "the three closed periods";
}

// Update keeps the details: the e-mail address split over its two fields, the TIN on the
// company's settings row and not another company's.
TEST_F(QfdFdsRun, UpdateKeepsTheDetailsWithTheEmailSplit)
{
    makeYear();
    ASSERT_FALSE(HasFatalFailure());
    // Two companies in one file: another company's settings row with its own TIN.
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq, q1tinnumber) values ('XYZ', '0', '2000555555')"));
    auto s = open();
    EXPECT_FALSE(child<QPushButton>(s.get(), "btnupdate")->isVisibleTo(s.get()));
    auto* email = child<QLineEdit>(s.get(), "Edtemail");
    email->setText("payroll.department@abctraders.co.zw");   // 35 characters
    s->detailChange();
    auto* update = child<QPushButton>(s.get(), "btnupdate");
    ASSERT_TRUE(update->isVisibleTo(s.get()));
    child<QLineEdit>(s.get(), "edttinnumber")->setText("2000999999");
    update->click();
    EXPECT_EQ(scalar(QStringLiteral("select c2email from qvcompany where c2comp = 'ABC'")).toString().trimmed(), "payroll.department@abctra");
    EXPECT_EQ(scalar(QStringLiteral("select p7xemail from qvparam where p7comp = 'ABC'")).toString().trimmed(), "ders.co.zw");
    EXPECT_EQ(scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), "2000999999");
    EXPECT_EQ(scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = 'XYZ'")).toString().trimmed(), "2000555555");
    EXPECT_FALSE(update->isVisibleTo(s.get()));

    auto again = open();
    EXPECT_EQ(child<QLineEdit>(again.get(), "Edtemail")->text(), "payroll.department@abctraders.co.zw");
}

// A click on a pay-point box, a period box or the folder box opens the report engine's dialog;
// the screen shows its choice (a partial range takes its first pay point's TIN; the return's year
// stays the screen's; the files go to the folder chosen).
TEST_F(QfdFdsRun, RangePeriodAndFolderDialogs)
{
    makeYear();
    ASSERT_FALSE(HasFatalFailure());
    // A second pay point with a TIN of its own, as the Pay Points screen saves one (a code table row).
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1tinnumber) values ('ABC', '  2', 'Mine', '2000777777')"));
    dm().ibquorin.commit();
    const RangeDialogs saved = rangeDialogs();
    QStringList asked;
    rangeDialogs().showpprange = [&] {
        asked << "ppt " + ctx().kindletter + " " + ctx().fromppt + "-" + ctx().toppt;
        ctx().fromppt = QStringLiteral("  2");
        ctx().toppt = QStringLiteral("  2");
        return true;
    };
    rangeDialogs().showperiodrange = [&] {
        asked << "period " + ctx().kindletter;
        ctx().viewyear = 2030;
        ctx().fromperiod = 2;
        ctx().toperiod = 3;
        return true;
    };
    const QString folder = QDir(ctx().csvfolder).filePath("../returns");
    rangeDialogs().showexfolder = [&] {
        asked << "folder " + ctx().outfileext;
        ctx().csvfolder = folder;
        return true;
    };
    auto s = open();
    const QString first = child<QLineEdit>(s.get(), "edtfromppt")->text();
    const QString last = child<QLineEdit>(s.get(), "edttoppt")->text();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edttoppt"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromppt")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoppt")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttinnumber")->text(), "2000777777");

    child<QComboBox>(s.get(), "cmbpart")->setCurrentText("Yes");
    s->cmbpartChange();
    QTest::mouseClick(child<QLineEdit>(s.get(), "edttoperiod"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfromperiod")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttoperiod")->text(), "3");
    EXPECT_EQ(ctx().viewyear, 2025);

    QTest::mouseClick(child<QLineEdit>(s.get(), "edtfolder"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edtfolder")->text(), QDir::cleanPath(folder));
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilepathname")->text().startsWith(QDir::cleanPath(folder) + "/"));
    // The dialog starts at the range shown, in the stored form of the keys.
    EXPECT_EQ(first, "1");
    EXPECT_EQ(last, "2");
    EXPECT_EQ(asked, QStringList({"ppt Y " + ppt + "-  2", "period T", "folder csv"}));
    rangeDialogs() = saved;
}

} // namespace
