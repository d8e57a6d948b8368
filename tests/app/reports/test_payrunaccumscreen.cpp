// The cost centre analysis screen over what the pay run stored: a company made by the take-on run
// paying in the local currency, with two pay points, an employee made through his own routine with a housing allowance
// beside his salary, two periods paid by pay generation and closed by the pay update and a third
// generated. Opened as "NAV Interface" it writes the Pastel journal of the generated period (the
// gross, net and PAYE the run stored, the lines adding to nothing) and closes; F8 previews the
// salaries journal, F5 the analysis with the stored allowance, the keys dead after a run; "Reset
// Pay Points" is refused while another station holds the major-run lock or under enquiry-only
// access, and otherwise puts each period's pay point and cost centre back on its year-to-date
// allowances.
#include "app/previewviewers.h"
#include "common/passwords.h"
#include "common/startup.h"
#include "app/batchwiring.h"
#include "common/connect.h"
#include "exports/costanalysis.h"
#include "reports/common/monthendset.h"
#include "reports/common/recommendedbatch.h"
#include "reports/engine/reportoutput.h"
#include "screens/exports/qvaccumscr.h"
#include "screens/reports/qvqpeportsscr.h"
#include "support/payruncompany.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

const QString kQsaAccumNumber = QStringLiteral("    1");
constexpr int kQsaHousingCode = 14;
constexpr double kQsaHousing = 2500;

class QsaAccumRun : public qvtest::PayRunCompany<> {
protected:
    QStringList seen;
    int shown = 0;

    struct Viewer : rep::ReportViewer {
        QStringList* seen;
        int* shown;
        Viewer(QStringList* s, int* n) : seen(s), shown(n) {}
        void preview(const rep::Document& doc, int) override
        {
            seen->clear();
            for (int p = 0; p < int(doc.pages.size()); ++p)
                *seen += rep::pageLines(doc, p);
            ++*shown;
        }
    };

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // A second pay point as the pay-point screen saves it: the screen's range runs over two.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Depot')"));
        createEmployee(kQsaAccumNumber, ppt);
        setSalary(kQsaAccumNumber, 30000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kQsaAccumNumber, 1, kQsaHousingCode, kQsaHousing, 0, QStringLiteral("N"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        dialogs->clear();
        rep::setReportViewer(std::make_unique<Viewer>(&seen, &shown));
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    static void open(const QString& printmode, int reportno)
    {
        ctx().printmode = printmode;
        ctx().reportno = reportno;
        ctx().periodrange = QStringLiteral("N");
    }
    // A field of the employee's month-to-date record as the generation stored it.
    static double mtd(const char* column) { return money("QVMTD", "m3", kQsaAccumNumber, column); }
    // The pay date as the file titles give it: "27 03 2025".
    static QString titleDate() { return QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("dd MM yyyy")); }
    QStringList ytdAllowRows() const
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1period, y1ppt, y1cost from qvytdallow where y1comp = 'ABC' and y1year = ? and y1allow = ? "
                                                        "order by y1period"),
                                         {historyYear, kQsaHousingCode});
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
        return out;
    }
    // Each closed period's year-to-date allowance as the period's own row puts it.
    QStringList periodRows() const
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, t1ppt, t1cost from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                        "and t1period in (?, ?) order by t1period"),
                                         {kQsaAccumNumber, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString(), q.value(2).toString());
        return out;
    }
    // The year-to-date allowances of the closed periods moved to another pay point and cost centre:
    // a run writes them where the period's row stands, so the rows that "Reset Pay Points" repairs
    // are damaged here by hand.
    void damageYtdAllowances()
    {
        exec(QStringLiteral("update qvytdallow set y1ppt = '  8', y1cost = 'OLDCC' where y1comp = 'ABC' and y1year = ? and y1allow = ?"),
             {historyYear, kQsaHousingCode});
        dm().ibquorin.commit();
    }
};

// "NAV Interface" (printmode "A") offers "Pastel CSV File": after its question the journal file of
// the generated period, its gross pay, net pay and PAYE lines the figures the run stored, the
// lines adding to nothing; the screen closes.
TEST_F(QsaAccumRun, NavInterfaceWritesThePastelFileAndCloses)
{
    open(QStringLiteral("A"), 2);
    Tqvaccum screen;
    auto* pastel = screen.findChild<QPushButton*>("btnpastel");
    ASSERT_TRUE(pastel);
    EXPECT_TRUE(pastel->isVisibleTo(&screen));
    EXPECT_EQ(screen.fileTitle(), QStringLiteral("ABC Pastel %1 C").arg(titleDate()));
    dialogs->answer(Answer::Yes);
    pastel->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create the Pastel CSV Journal?")));
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    QFile f(QDir(ctx().csvfolder).filePath(QStringLiteral("ABC Pastel %1 C.csv").arg(titleDate())));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QByteArray bytes = f.readAll();
    const QDate pay = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString head = QStringLiteral("\"%1/%2/%3\",\"%2\",\"%1\",\"%3\",").arg(pay.month()).arg(pay.day()).arg(pay.year());
    auto line = [&](const char* account, const char* desc, double amount) {
        return (head + QStringLiteral("\"%1\",\"%2\",\"%3\",\"0\"\r\n").arg(QString::fromLatin1(account).leftJustified(20), QLatin1String(desc), costs::pastelAmount(amount)))
            .toLatin1();
    };
    ASSERT_GT(cents(mtd("m3paye")), 0);
    EXPECT_TRUE(bytes.contains(line("     11110", "Gross Pay", mtd("m3gross")))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(line("     11120", "Net Pay", -mtd("m3net")))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(line("     11115", "PAYE", -mtd("m3paye")))) << bytes.toStdString();
    long long sum = 0;
    for (const QByteArray& l : bytes.split('\n')) {
        const QList<QByteArray> cells = l.trimmed().split(',');
        if (cells.size() >= 7)
            sum += cents(QString::fromLatin1(cells[6]).remove(QLatin1Char('"')).toDouble());
    }
    EXPECT_EQ(sum, 0) << bytes.toStdString();
}

// A journal that fails as it is written is reported once, leaves no file and stores nothing.
TEST_F(QsaAccumRun, AFailedJournalIsReportedOnceAndLeavesNoFile)
{
    const long long costRows = std::llround(num(QStringLiteral("select count(*) from qvytdcost where y9comp = 'ABC'")));
    const QString accum = scalar(QStringLiteral("select c2costaccum from qvcompany where c2comp = 'ABC'")).toString().trimmed();
    exec(QStringLiteral("create exception qvtestjnl 'forced journal failure'"));
    exec(QStringLiteral("create trigger qvtestjnltrg for qvjsage before insert as begin exception qvtestjnl; end"));
    dm().ibquorin.commit();
    open(QStringLiteral("A"), 2);
    Tqvaccum screen;
    dialogs->answer(Answer::Yes);
    screen.findChild<QPushButton*>("btnpastel")->click();
    const QStringList errors = dialogs->texts(ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(errors.front().contains(QStringLiteral("forced journal failure"))) << errors.front().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(ctx().csvfolder).filePath(QStringLiteral("ABC Pastel %1 C.csv").arg(titleDate()))));
    EXPECT_EQ(std::llround(num(QStringLiteral("select count(*) from qvytdcost where y9comp = 'ABC'"))), costRows);
    EXPECT_EQ(scalar(QStringLiteral("select c2costaccum from qvcompany where c2comp = 'ABC'")).toString().trimmed(), accum);
}

// Double clicks toggle the short-time and the month/year boxes; the year box takes digits only.
TEST_F(QsaAccumRun, DoubleClicksToggleAndTheYearBoxTakesNumbersOnly)
{
    open(QStringLiteral("P"), 2);
    Tqvaccum screen;
    auto* stime = screen.findChild<QComboBox*>("cmbstime");
    auto* both = screen.findChild<QComboBox*>("cmbboth");
    QTest::mouseDClick(stime, Qt::LeftButton);
    EXPECT_EQ(stime->currentText(), QStringLiteral("Yes"));
    EXPECT_TRUE(screen.fileTitle().endsWith(QStringLiteral(" C Stime"))) << screen.fileTitle().toStdString();
    QStringList seenBoth;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseDClick(both, Qt::LeftButton);
        seenBoth << both->currentText();
    }
    EXPECT_EQ(seenBoth, QStringList({QStringLiteral("Both MTD & YTD"), QStringLiteral("Year to Date Only"), QStringLiteral("Month to Date Only")}));
    QTest::keyClick(screen.findChild<QLineEdit*>("edtscryear"), Qt::Key_A);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
}

TEST_F(QsaAccumRun, ReportThreeIsTheZwgJournal)
{
    open(QStringLiteral("P"), 3);
    Tqvaccum screen;
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Cost Journal in ZWG"));
    EXPECT_TRUE(screen.fileTitle().startsWith(QStringLiteral("ABC ZWG Journal "))) << screen.fileTitle().toStdString();
}

TEST_F(QsaAccumRun, F10WritesThePdfAndEscapeCloses)
{
    open(QStringLiteral("P"), 2);
    Tqvaccum screen;
    dialogs->answer(Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F10);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create the Cost Centre Analysis PDF?")));
    EXPECT_TRUE(screen.lastFile().endsWith(QStringLiteral("ABC CostcentreA %1 C.pdf").arg(titleDate()))) << screen.lastFile().toStdString();
    EXPECT_TRUE(QFile::exists(screen.lastFile()));
    screen.findChild<QPushButton*>("btnexit")->click();
    EXPECT_EQ(screen.result(), QDialog::Rejected);
}

// Analysed by pay point, the file is named by the pay points as other file names give them,
// without the blanks of their stored keys: both pay points, then the second alone.
TEST_F(QsaAccumRun, QiaThePayPointsInTheFileNameAreTrimmed)
{
    struct Case {
        const char* from;
        const char* to;
        const char* ending;
    };
    for (const Case& k : {Case{"  1", "  2", " C Ppts 1-2.pdf"}, Case{"  2", "  2", " C Ppt 2.pdf"}}) {
        SCOPED_TRACE(k.ending);
        open(QStringLiteral("P"), 2);
        Tqvaccum screen;
        ctx().fromppt = QString::fromLatin1(k.from);
        ctx().toppt = QString::fromLatin1(k.to);
        screen.findChild<QComboBox*>("cmbshowbyppt")->setCurrentText(QStringLiteral("Yes"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        QTest::keyClick(&screen, Qt::Key_F10);
        const QString name = QFileInfo(screen.lastFile()).fileName();
        EXPECT_EQ(name, QStringLiteral("ABC CostcentreA Ppt %1").arg(titleDate()) + QLatin1String(k.ending)) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(QFile::exists(screen.lastFile())) << screen.lastFile().toStdString();
    }
}

// The month-end set (Recommended Reports) run after the pay run of the same session: the company
// control totals and the payroll summary go into the company's own PDF folder, not the log
// folder the run's own control totals went to; the run's mark stays for the menu's log step.
TEST_F(QsaAccumRun, QiaTheMonthEndSetAfterAPayRunWritesIntoItsOwnFolder)
{
    installRecommendedReports();
    ASSERT_EQ(monthendset().calledfromrun, QStringLiteral("Y")) << "the pay run of this session ran its own reports";
    const QString log = QDir::cleanPath(ctx().logfolder);
    ASSERT_FALSE(log.isEmpty());
    QString endText;
    {
        Tqvqpeports set;
        set.show();
        for (const batch::Setting& st : batch::settings()) {
            set.box(st.pdfBox)->setCurrentText(QStringLiteral("No"));
            if (st.kind == batch::Kind::Pair)
                set.box(st.excelBox)->setCurrentText(QStringLiteral("No"));
        }
        set.box(QStringLiteral("cmbcontrol"))->setCurrentText(QStringLiteral("Yes"));
        set.box(QStringLiteral("cmbpsummary"))->setCurrentText(QStringLiteral("Yes"));
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        set.findChild<QPushButton*>(QStringLiteral("btnpdf"))->click();
        endText = set.endText();
    }
    const int at = endText.indexOf(QStringLiteral("Files written:\n"));
    ASSERT_GE(at, 0) << endText.toStdString() << " | " << dialogs->texts().join('|').toStdString();
    const QStringList files = endText.mid(at + 15).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(files.size(), 2) << endText.toStdString();
    EXPECT_EQ(monthendset().calledfromrun, QStringLiteral("Y"));
    b58companyfolder();
    const QString own = QDir::cleanPath(ctx().pdffolder);
    for (const QString& f : files) {
        const QString folder = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(f)).absolutePath());
        EXPECT_EQ(folder, own) << f.toStdString();
        EXPECT_NE(folder, log) << f.toStdString();
        EXPECT_TRUE(QFile::exists(QDir::fromNativeSeparators(f))) << f.toStdString();
    }
}

// Called for the year to date once the generated period is closed and the next started: the
// range is on, every updated period of the year, not the current one.
TEST_F(QsaAccumRun, YearToDateCallTakesTheUpdatedPeriodsOfTheYear)
{
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    startNextPeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("N"));
    ASSERT_EQ(ctx().yearupdates, 3);
    open(QStringLiteral("P"), 2);
    ctx().periodrange = QStringLiteral("Y");
    Tqvaccum screen;
    EXPECT_EQ(screen.findChild<QComboBox*>("cmbrange")->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(screen.findChild<QComboBox*>("cmbcurrent")->isVisibleTo(&screen));
    EXPECT_EQ(ctx().fromperiod, 1);
    EXPECT_EQ(ctx().toperiod, 3);
    EXPECT_FALSE(screen.options().current);
}

// The month-end set runs the analysis without the window, as a PDF or a spreadsheet, asking nothing.
TEST_F(QsaAccumRun, TheMonthEndSetRunsTheAnalysisWithoutTheWindow)
{
    struct Case {
        const char* printmode;
        const char* ending;
    };
    for (const Case& c : {Case{"F", ".pdf"}, Case{"E", ".csv"}}) {
        open(QString::fromLatin1(c.printmode), 1);
        dialogs->clear();
        QString file;
        ASSERT_TRUE(d83costcentre(&file)) << c.printmode << " " << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(file.endsWith(QStringLiteral("ABC CostcentreA %1 C").arg(titleDate()) + QLatin1String(c.ending))) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty()) << "nothing asked";
    }
}

// F8 previews the salaries journal only outside preview mode: its gross pay line the stored gross.
TEST_F(QsaAccumRun, F8PreviewsTheSalariesJournalOnlyOutsidePreviewMode)
{
    open(QStringLiteral("P"), 2);
    {
        Tqvaccum screen;
        QTest::keyClick(&screen, Qt::Key_F8);
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Are you sure you want to Create the Journal?")));
    }
    open(QStringLiteral("A"), 2);
    Tqvaccum screen;
    dialogs->answer(Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F8);
    ASSERT_EQ(shown, 1) << dialogs->texts().join('|').toStdString();
    const QString t = seen.join('\n');
    EXPECT_TRUE(t.contains(QStringLiteral("Salaries Journal"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("11110 Gross Pay ") + QLocale(QLocale::English).toString(mtd("m3gross"), 'f', 2))) << t.toStdString();
}

// F5 previews the analysis, the housing allowance at the amount the run stored; a second F5 while
// the run's screen is busy does nothing, the button still works, and the analysis is marked done.
TEST_F(QsaAccumRun, F5PreviewsAndTheKeysAreDeadAfterARun)
{
    // The housing allowance of the generated period as the run stored it on its control line.
    const double housing = num(QStringLiteral("select c6aamt from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? and c6period = ? "
                                              "and c6acode = ?"),
                               {historyYear, openPeriod, kQsaHousingCode});
    ASSERT_EQ(cents(housing), cents(kQsaHousing));
    const QString desc = scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = ?"), {kQsaHousingCode}).toString().trimmed();
    open(QStringLiteral("P"), 2);
    Tqvaccum screen;
    QTest::keyClick(&screen, Qt::Key_F5);
    ASSERT_EQ(shown, 1) << dialogs->texts().join('|').toStdString();
    const QString t = seen.join('\n');
    EXPECT_TRUE(t.contains(QStringLiteral("Cost Centre Analysis"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("%1 %2 %3").arg(kQsaHousingCode).arg(desc, QLocale(QLocale::English).toString(housing, 'f', 2)))) << t.toStdString();
    EXPECT_TRUE(screen.busy());
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_EQ(shown, 1);
    dialogs->answer(Answer::Yes);
    screen.findChild<QPushButton*>("btnpreview")->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(scalar(QStringLiteral("select c2costaccum from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
}

// "Reset Pay Points" over the closed periods: refused while another station holds the major-run
// lock (nothing changes), otherwise each period's year-to-date allowance takes the pay point and
// cost centre of the period's own row.
TEST_F(QsaAccumRun, ResetPayPointsIsRefusedUnderTheLockAndCopiesThePeriodsOtherwise)
{
    const QStringList stored = ytdAllowRows();
    ASSERT_EQ(stored.size(), 2) << stored.join('|').toStdString();
    ASSERT_EQ(stored, periodRows());
    damageYtdAllowances();
    const QStringList before = ytdAllowRows();
    ASSERT_NE(before, stored);
    open(QStringLiteral("P"), 2);
    ctx().viewyear = historyYear;
    Tqvaccum screen;
    ctx().fromperiod = closedPeriods.front();
    ctx().toperiod = closedPeriods.back();
    // Another station's major run holds the lock, as its run leaves the marks while it lasts.
    exec(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7flag89 = 'Y' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    dialogs->setDefaultAnswer(Answer::No);
    dialogs->answer(Answer::Yes);   // the question; the override is refused
    screen.findChild<QPushButton*>("btnfixppt")->click();
    EXPECT_TRUE(dialogs->saw(costs::kResetPayPointsQuestion));
    EXPECT_EQ(ytdAllowRows(), before);
    exec(QStringLiteral("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    dialogs->answer(Answer::Yes);
    screen.findChild<QPushButton*>("btnfixppt")->click();
    EXPECT_EQ(ytdAllowRows(), periodRows());
}

// Under enquiry-only access "Reset Pay Points" is not offered, and a click that reaches it anyway
// changes no year-to-date line.
TEST_F(QsaAccumRun, ResetPayPointsFollowsTheAccessLevel)
{
    damageYtdAllowances();
    const QStringList before = ytdAllowRows();
    open(QStringLiteral("P"), 2);
    ctx().viewyear = historyYear;
    ctx().accesslevel = QStringLiteral("E");
    {
        Tqvaccum screen;
        ctx().fromperiod = closedPeriods.front();
        ctx().toperiod = closedPeriods.back();
        auto* reset = screen.findChild<QPushButton*>("btnfixppt");
        ASSERT_TRUE(reset);
        EXPECT_FALSE(reset->isVisibleTo(&screen));
        dialogs->setDefaultAnswer(Answer::Yes);
        reset->click();
        EXPECT_TRUE(dialogs->saw(kEnquireOnly)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(ytdAllowRows(), before);
    }
    ctx().accesslevel = QStringLiteral("Y");
    Tqvaccum screen;
    EXPECT_TRUE(screen.findChild<QPushButton*>("btnfixppt")->isVisibleTo(&screen));
}

// The run takes the company's levy and currency settings; paid in US$ only, the local fund codes
// are the US$ ones when the period's company totals say it was paid in both currencies.
TEST_F(QsaAccumRun, TheRunTakesTheCompanysLevyAndCurrencySettings)
{
    open(QStringLiteral("P"), 2);
    Tqvaccum screen;
    ctx().p7flag37 = QStringLiteral("Y");
    ctx().p7flag57 = QStringLiteral("Y");
    ctx().q1flag63 = QStringLiteral("Y");
    ctx().p7nstamt = 40;
    ctx().periodrate[size_t(ctx().c2period)] = 0;
    ctx().c3crossrate = 25;
    ctx().p7flag122 = QStringLiteral("C");
    costs::CostOptions o = screen.options();
    EXPECT_TRUE(o.mandev);
    EXPECT_TRUE(o.stds);
    EXPECT_TRUE(o.stdsUsdApart);
    EXPECT_DOUBLE_EQ(o.usdPercent, 40);
    EXPECT_DOUBLE_EQ(o.crossRate, 25);
    EXPECT_FALSE(o.usdOnlyCodes);
    ctx().p7flag37 = QStringLiteral("N");
    ctx().p7flag122 = QStringLiteral("A");
    o = screen.options();
    EXPECT_FALSE(o.mandev);
    // The generated period paid in the local currency alone.
    EXPECT_FALSE(o.usdOnlyCodes);
    // The company paying both currencies, the period generated again.
    setCurrencyMode(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                     {historyYear, openPeriod})
                  .toString()
                  .trimmed(),
              QStringLiteral("E"));
    ctx().p7flag122 = QStringLiteral("A");
    o = screen.options();
    EXPECT_TRUE(o.usdOnlyCodes);
}

} // namespace
