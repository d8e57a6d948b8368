// The year's returns of a company made by the take-on run (pay point "  1", numbers "  123", a
// first name with a comma and a letter of code page 1252) and paid in ZWG only for period 1 by
// pay generation, at the cross rate 25: the take-on writes that period with the local currency
// letter, and the returns convert it at the rate the pay run used, as they do for a period
// an earlier version left without a letter (an elderly employee's credit of 75 US$
// is 1,875.00 ZWG in the YTD totals and the TaRMS return, as in his QVPAYE row; a US$ subscription
// goes into the ITF16's local column at the rate); the period goes into a US$ NSSA P4 at the rate;
// the month-end set's NSSA P4 PDF is written and its P4 file sums to the month's stored figures;
// the YTD Reports take the pay-point and employee ranges.
#include "common/context.h"
#include "common/outputnotices.h"
#include "codes/paypoints.h"
#include "common/text.h"
#include "input/subscriptions.h"
#include "periods/payupdate.h"
#include "reports/common/commonrun.h"
#include "common/sharedvars.h"
#include "platform/spreadsheet.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimratarms.h"
#include "returns/zimra/zimraytdtotals.h"
#include "screens/returns/qveytdreportscr.h"
#include "screens/returns/qvqknssascr.h"
#include "support/payruncompany.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

using qv::ctx;
using qv::dm;

namespace {

const QString kElder = QStringLiteral("  123"), kYounger = QStringLiteral("  124");
const QString kYoungerFirst = QString::fromUtf8("Ren\u00e9e, Ann");

class ReturnsAtTheRunsRate : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir out;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        ppt = qv::withoutTrailingBlanks(ppt);
        ASSERT_EQ(ppt, QStringLiteral("  1"));
        exec(QStringLiteral("update qvparam set p7flag122 = 'N' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvcodates set c3usenostra = 'N' where c3comp = 'ABC'"));
        exec(QStringLiteral("update qvcompany set c2nssano = '12 345' where c2comp = 'ABC'"));
        createEmployee(kElder, ppt);
        // A comma and a letter of code page 1252 in his first names.
        createEmployee(kYounger, ppt, kYoungerFirst);
        // Over 55 at the end of 2025: the elderly person's credit.
        exec(QStringLiteral("update qvdates set d3birth = '01/06/1950' where d3comp = 'ABC' and d3number = ?"), {kElder});
        for (const QString& n : {kElder, kYounger})
            setSalary(n, 30000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N1'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        dialogs->clear();
    }
    void update()
    {
        qv::update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        dialogs->clear();
    }
    static double tran(const QString& number, const char* column)
    {
        return num(QStringLiteral("select %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = 1")
                       .arg(QLatin1String(column)),
                   {number});
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_F(ReturnsAtTheRunsRate, TheElderlyCreditIsConvertedAtTheRateThePayRunUsed)
{
    update();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(c3currency, '') from qvcodates where c3comp = 'ABC' and c3year = 2025 "
                                    "and c3period = 1"))
                  .toString()
                  .trimmed(),
              QStringLiteral("Y"))
        << "the take-on's period carries the local currency letter";
    // With the letter as the take-on writes it, then without one, as an earlier version of the
    // take-on left period 1 (no run of this program writes an empty letter any more).
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "period 1 without a currency letter" : "period 1 as the take-on writes it");
        if (emptied) {
            exec(QStringLiteral("update qvcodates set c3currency = null where c3comp = 'ABC' and c3year = 2025 and c3period = 1"));
            dm().ibquorin.commit();
        }
        // What the pay run gave him: 75 US$ at 25.
        const long long stored = cents(num(QStringLiteral("select p2taxcredits from qvpaye where p2comp = 'ABC' and p2number = ? and "
                                                          "p2taxyear = 2025 and p2period = 1"),
                                           {kElder}));
        ASSERT_EQ(stored, 187500) << "the pay run's credit";

        qv::zimra::YtdTotalsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = 2025;
        o.fromPeriod = 1;
        o.toPeriod = 1;
        o.companyMode = QStringLiteral("N");
        o.readyMark = QStringLiteral("A");
        const qv::zimra::YtdTotalsResult r = qv::zimra::runYtdTotals(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(cents(num(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 105"),
                            {kElder})),
                  stored)
            << "the YTD totals' credit";
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 105"),
                      {kYounger}),
                  0);

        // The TaRMS return of the period: his elderly credit in the ZWG column of its category.
        qv::zimra::TarmsOptions t;
        t.comp = QStringLiteral("ABC");
        t.year = 2025;
        t.fromPeriod = 1;
        t.toPeriod = 1;
        t.currentPeriod = 2;
        t.companyMode = QStringLiteral("N");
        t.viewMode = QStringLiteral("N");
        t.checkVersion = true;
        t.csvPath = out.filePath(QStringLiteral("tarms.csv"));
        QByteArray text;
        const qv::zimra::TarmsResult tr = qv::zimra::tarmsText(dm().ibquorin, t, text);
        ASSERT_TRUE(tr.ok) << tr.failure.toStdString();
        int withCredit = 0;
        for (const QByteArray& line : text.split('\n')) {
            const bool elder = line.contains(kElder.toLatin1());
            if (!elder && !line.contains(kYounger.toLatin1()))
                continue;
            EXPECT_EQ(line.contains(",1875.00"), elder) << line.constData();
            EXPECT_FALSE(line.contains(",75.00")) << "never the credit at rate 1: " << line.constData();
            withCredit += elder;
        }
        EXPECT_EQ(withCredit, 1) << text.constData();
    }
}

TEST_F(ReturnsAtTheRunsRate, AZwgPeriodGoesIntoAUsdP4AtTheRate)
{
    update();
    ASSERT_FALSE(HasFatalFailure());
    // From period 2 the company pays in both currencies (its currency mode on the parameters
    // screen), so the YTD P4 offers a US$ return of period 1.
    exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    ctx().accesslevel = QStringLiteral("Y");
    ctx().reportno = 91;
    ctx().callmode = QStringLiteral("P");
    ctx().periodrange = QStringLiteral("N");
    auto s = std::make_unique<qv::Tqvqknssa>();
    s->show();
    QApplication::processEvents();
    for (const char* name : {"edtfromperiod", "edttoperiod"}) {
        QLineEdit* e = child<QLineEdit>(s.get(), name);
        e->setText(QStringLiteral("1"));
        emit e->editingFinished();
    }
    child<QComboBox>(s.get(), "cmbzimd")->setCurrentText(QStringLiteral("US$"));
    dialogs->answer(qv::Answer::Yes);
    key(s.get(), Qt::Key_F8);
    const QString workbook = s->excelPath().chopped(4) + QStringLiteral(".xlsx");
    qv::Workbook book;
    QString error;
    ASSERT_TRUE(qv::readXlsx(workbook, book, &error)) << error.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const qv::Worksheet& sheet = book.sheets.front();
    ASSERT_EQ(sheet.rowCount(), 3) << "the heading and the two employees";
    long double insurable = 0, contributions = 0;
    // The elder, past 64, pays no NSSA; his line carries his WCIF salary.
    for (const QString& n : {kElder, kYounger}) {
        const double nssai = tran(n, "t1nssai");
        insurable += std::llround(nssai / 25 * 100);
        contributions += std::llround(tran(n, "t1nssae") / 25 * 100) + std::llround(tran(n, "t1nssac") / 25 * 100);
    }
    long long sheetInsurable = 0, sheetContributions = 0;
    QStringList firstNames;
    for (int row = 2; row <= 3; ++row) {
        firstNames << qv::cellText(sheet.cell(row, 8));
        sheetInsurable += cents(sheet.cell(row, 11).toDouble());
        sheetContributions += cents(sheet.cell(row, 12).toDouble());
        EXPECT_EQ(cents(sheet.cell(row, 14).toDouble()), cents(sheet.cell(row, 11).toDouble()));
    }
    EXPECT_TRUE(firstNames.contains(kYoungerFirst)) << firstNames.join('|').toStdString() << ": the name with its comma is one cell";
    ASSERT_GT(insurable, 0);
    EXPECT_EQ(sheetInsurable, (long long)insurable) << "the ZWG insurable earnings at 25";
    EXPECT_EQ(sheetContributions, (long long)contributions) << "the ZWG contributions at 25";
}

TEST_F(ReturnsAtTheRunsRate, TheMonthEndSetWritesTheNssaP4Pdf)
{
    const auto pdfs = [] {
        return QDir(ctx().pdffolder).entryList({QStringLiteral("*NSSA P4*.pdf")}, QDir::Files);
    };
    ASSERT_FALSE(ctx().pdffolder.isEmpty());
    ASSERT_TRUE(pdfs().isEmpty());
    ctx().printmode = QStringLiteral("F");
    ASSERT_TRUE(qv::d53currnssap4()) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(pdfs().size(), 1) << ctx().pdffolder.toStdString();
    // Run on its own (the month-end set names its files itself) it names the PDF, and nothing else.
    EXPECT_EQ(dialogs->texts(), QStringList{qv::writtenNotice(QDir(ctx().pdffolder).filePath(pdfs().front()), false)});
    const QString text = qvtest::pdfLines(QDir(ctx().pdffolder).filePath(pdfs().front())).join('\n');
    // The month's stored insurable earnings of the one who pays NSSA, as the return prints amounts.
    for (const QString& n : {kYounger}) {
        const double nssai = num(QStringLiteral("select m3nssai from qvmtd where m3comp = 'ABC' and m3number = ?"), {n});
        ASSERT_GT(nssai, 0);
        const QString shown = QLocale(QLocale::English).toString(nssai, 'f', 2);
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    }
    // The set's other step, the P4 file, is still the workbook: its sums are the month's stored
    // figures.
    ctx().printmode = QStringLiteral("E");
    ASSERT_TRUE(qv::d53currnssap4()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(pdfs().size(), 1);
    const QStringList books = QDir(ctx().csvfolder).entryList({QStringLiteral("*NSSA P4*.xlsx")}, QDir::Files);
    ASSERT_EQ(books.size(), 1) << ctx().csvfolder.toStdString();
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(QDir(ctx().csvfolder).filePath(books.front()), book));
    const qv::Worksheet& sheet = book.sheets.front();
    long long insurable = 0, contributions = 0;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        insurable += cents(sheet.cell(row, 11).toDouble());
        contributions += cents(sheet.cell(row, 12).toDouble());
    }
    EXPECT_EQ(insurable, cents(num(QStringLiteral("select sum(m3nssai) from qvmtd where m3comp = 'ABC'"))));
    EXPECT_EQ(contributions, cents(num(QStringLiteral("select sum(m3nssae + m3nssac) from qvmtd where m3comp = 'ABC'"))));
}

// A subscription paid in US$ in a company paid in ZWG only: the ITF16's local column takes it at
// its period's rate (20 US$ at 25 = 500.00), never as 20; a period without a rate stops the run,
// naming the period and the employee, and keeps nothing.
TEST_F(ReturnsAtTheRunsRate, AUsdSubscriptionGoesIntoTheLocalColumnAtItsPeriodsRate)
{
    // His subscription deduction of the month and the subscription itself as the Subscriptions
    // screen saves it; the month paid again with it.
    addDeduction(kElder, 1, 94, 500, QStringLiteral("N"));
    qv::Subscription sub;
    sub.number = kElder;
    sub.period = 1;
    sub.amountText = QStringLiteral("20");
    sub.refer = QStringLiteral("ZIM1");
    sub.date = QStringLiteral("15/01/2025");
    sub.usd = true;
    ctx().accesslevel = QStringLiteral("Y");
    ASSERT_EQ(qv::saveSubscription(sub), QString()) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvsubs where s1comp = 'ABC' and s1number = ? and s1year = 2025"), {kElder}), 1)
        << "the subscription of the pay date's year";
    ASSERT_TRUE(qv::a003startup());
    ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    update();
    ASSERT_FALSE(HasFatalFailure());
    qv::zimra::YtdTotalsOptions y;
    y.comp = QStringLiteral("ABC");
    y.year = 2025;
    y.fromPeriod = 1;
    y.toPeriod = 1;
    y.companyMode = QStringLiteral("N");
    y.readyMark = QStringLiteral("A");
    ASSERT_TRUE(qv::zimra::runYtdTotals(dm().ibquorin, y).ok);

    qv::zimra::Itf16Options o;
    o.comp = o.companyCode = QStringLiteral("ABC");
    o.companyName = QStringLiteral("Acme Trading");
    o.year = 2025;
    o.periodMode = QStringLiteral("N");
    o.tinOnScreen = o.tinAtChoice = QStringLiteral("2000123456");
    o.runDate = QDate(2026, 1, 20);
    o.currentPeriod = 2;
    o.folder = out.path();
    const auto p8subs = [] {
        return cents(num(QStringLiteral("select p8subs from qvp6 where p8comp = 'ABC' and p8number = ?"), {kElder}));
    };
    qv::zimra::Itf16Result r = qv::zimra::runItf16(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(p8subs(), 50000) << "20 US$ at 25";
    // A return of one semester takes that semester's subscriptions only (the period is of
    // semester 1 in the calendar).
    for (const auto& [semester, expected] : {std::pair{2, 0LL}, std::pair{1, 50000LL}}) {
        qv::zimra::Itf16Options half = o;
        half.twoSemesters = true;
        half.semester = semester;
        const qv::zimra::Itf16Result h = qv::zimra::runItf16(dm().ibquorin, half);
        ASSERT_TRUE(h.ok) << h.failure.toStdString();
        EXPECT_EQ(p8subs(), expected) << "semester " << semester;
    }
    r = qv::zimra::runItf16(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();

    exec(QStringLiteral("update qvcodates set c3crossrate = 0 where c3comp = 'ABC' and c3year = 2025 and c3period = 1"));
    dm().ibquorin.commit();
    r = qv::zimra::runItf16(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Period 1 of 2025 has no exchange rate"))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains(QStringLiteral("employee 123"))) << r.failure.toStdString();
    EXPECT_EQ(p8subs(), 50000) << "the last return's rows stay";
}

// The YTD Reports' pay-point and employee ranges on the taken-on company with a second pay point
// added as the employee screens add one: the whole list by default; one pay point names the file
// and offers its employees; the totals and the TaRMS return then hold that range only.
TEST_F(ReturnsAtTheRunsRate, TheYtdReportsTakeThePayPointAndEmployeeRange)
{
    const QString branch = QStringLiteral("  2"), third = QStringLiteral("  125");
    ctx().m1ppt = branch;
    ctx().pptdescread = QStringLiteral("Branch");
    qv::b37newppt();
    createEmployee(third, branch);
    setSalary(third, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    update();
    ASSERT_FALSE(HasFatalFailure());
    ctx().accesslevel = QStringLiteral("Y");
    const auto totalsOf = [] {
        QStringList numbers;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select distinct y10number from qvytdtotals where y10comp = 'ABC' order by 1"));
        while (q.next())
            numbers << q.value(0).toString().trimmed();
        return numbers;
    };
    struct Case {
        const char *from, *to, *fromEmp, *toEmp;
        const char* namePart;
        QStringList employees;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, " YTD Totals 2025", {"123", "124", "125"}},
        {"1", "1", nullptr, nullptr, " YTD Totals Ppt 1 2025", {"123", "124"}},
        {"1", "1", "124", "124", " YTD Totals Ppt 1 2025", {"124"}},
        {"2", "2", nullptr, nullptr, " YTD Totals Ppt 2 2025", {"125"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.namePart + std::string(k.fromEmp ? k.fromEmp : ""));
        ctx().reportno = 2;
        ctx().periodrange = QStringLiteral("Y");
        ctx().bysemester = QStringLiteral("Y");
        auto s = std::make_unique<qv::Tqveytdreport>();
        s->show();
        QApplication::processEvents();
        QLineEdit* from = child<QLineEdit>(s.get(), "edtfromppt");
        QLineEdit* to = child<QLineEdit>(s.get(), "edttoppt");
        EXPECT_EQ(from->text(), QStringLiteral("1"));
        EXPECT_EQ(to->text(), QStringLiteral("2")) << "the company's own pay points";
        EXPECT_FALSE(child<QLineEdit>(s.get(), "edtfrommanno")->isVisible());
        if (k.from) {
            for (const auto& [box, text] : {std::pair{from, k.from}, std::pair{to, k.to}}) {
                box->setText(QString::fromLatin1(text));
                emit box->editingFinished();
            }
            ASSERT_TRUE(child<QLineEdit>(s.get(), "edtfrommanno")->isVisible());
        }
        if (k.fromEmp) {
            EXPECT_EQ(child<QLineEdit>(s.get(), "edtfrommanno")->text(), QStringLiteral("123"));
            child<QLineEdit>(s.get(), "edtfrommanno")->setText(QString::fromLatin1(k.fromEmp));
            child<QLineEdit>(s.get(), "edttomanno")->setText(QString::fromLatin1(k.toEmp));
        }
        EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC") + QLatin1String(k.namePart)))
            << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        child<QPushButton>(s.get(), "btnexcel")->click();
        EXPECT_EQ(totalsOf(), k.employees) << dialogs->texts().join('|').toStdString();
    }

    // The TaRMS return of pay point 2 alone.
    ctx().reportno = 10;
    ctx().periodrange = QStringLiteral("Y");
    ctx().bysemester = QStringLiteral("N");
    ctx().ytdexportflag = QStringLiteral("N");
    auto s = std::make_unique<qv::Tqveytdreport>();
    s->show();
    QApplication::processEvents();
    for (QLineEdit* box : {child<QLineEdit>(s.get(), "edtfromppt"), child<QLineEdit>(s.get(), "edttoppt")}) {
        box->setText(QStringLiteral("2"));
        emit box->editingFinished();
    }
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC TaRMS Ppt 2 2025")))
        << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    child<QPushButton>(s.get(), "btnexcel")->click();
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(s->lastFile(), book)) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(book.sheets.at(0).rowCount(), 2) << "the heading and employee 125";
    bool found = false;
    for (int c = 1; c <= book.sheets.at(0).columnCount(); ++c)
        found = found || qv::cellText(book.sheets.at(0).cell(2, c)).trimmed() == QStringLiteral("125");
    EXPECT_TRUE(found) << "the check version names him";
}

// The year's totals that the ITF16, the P6s and the TaRMS return are built from share their table
// and keys (company, employee, line number) with the top deductions report's month rows: report 12
// over the year's periods prints its figures and leaves the year's totals as Complete YTD Totals
// built them (it neither empties the table nor writes month rows over the totals' first lines).
TEST_F(ReturnsAtTheRunsRate, TheTopDeductionsOfTheYearLeaveTheYearsTotalsAlone)
{
    update();
    ASSERT_FALSE(HasFatalFailure());
    qv::zimra::YtdTotalsOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = 2025;
    o.fromPeriod = 1;
    o.toPeriod = 1;
    o.companyMode = QStringLiteral("N");
    o.readyMark = QStringLiteral("A");
    const qv::zimra::YtdTotalsResult r = qv::zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    dm().ibquorin.commit();
    auto totals = [] {
        QStringList rows;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvytdtotals order by y10comp, y10number, y10seq"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList before = totals();
    ASSERT_GT(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10seq between 1 and 12")), 0)
        << "the totals hold lines where month rows would go";

    qv::Context& c = qv::ctx();
    c.reportno = 12;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.viewyear = 2025;
    c.fromperiod = 1;
    c.toperiod = 1;
    c.csvfolder = c.pdffolder = out.path();
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Top");
    qv::vars().outfilename = QStringLiteral("ABC Top.csv");
    qv::vars().outfilepath = out.filePath(qv::vars().outfilename);
    qv::CommonRunBoxes boxes;
    boxes.boxes.cmball = QStringLiteral("Yes");
    boxes.boxes.cmbsalary = QStringLiteral("No");
    boxes.boxes.cmbnostra = QStringLiteral("ZWG");
    boxes.cmbppt = QStringLiteral("No");
    dialogs->clear();
    EXPECT_TRUE(qv::runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
    dm().ibquorin.commit();
    QFile sheet(qv::vars().outfilepath);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << "the report's spreadsheet " << dialogs->texts().join('|').toStdString();
    const QByteArray text = sheet.readAll();
    EXPECT_TRUE(text.contains(kElder.trimmed().toLatin1())) << text.constData();
    EXPECT_EQ(totals(), before);
}

} // namespace
