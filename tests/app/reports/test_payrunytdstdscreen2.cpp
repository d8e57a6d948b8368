// The YTD Standard Deductions screen driven offscreen over what the pay run stored: a company made
// by the take-on run paying in the local currency only, with the second pension fund and funeral
// cover worked out automatically (as System Settings saves them), two employees made through their
// own routine in two councils, the first a member of the second fund with a regular allowance and
// a bonus line, two periods paid by pay generation and closed by the pay update and a third
// generated. Each menu item's options and file name, F1, the work rows a report fills, the
// reports and files of the screen read against the stored history, a report this version cannot
// print refused before anything runs, the composite, and the spreadsheet switches.
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/ytdstddedns.h"
#include "screens/reports/qvestddednscr.h"
#include "twolocalstaff.h"
#include "support/printedamount.h"
#include "pensionsettings.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const QString kQsdMember = QStringLiteral("    1");   // second fund, allowance and bonus, the company's council
const QString kQsdOther = QStringLiteral("    2");    // the second council
const QString kQsdCouncil2 = QStringLiteral("QS2");
const QString kQsdCouncil3 = QStringLiteral("QS3");


// A key as stored, without the blanks its column pads it with.
QString qsdKey(const QVariant& v)
{
    QString k = v.toString();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

class QsdScreenRun : public qvtest::TwoLocalStaff<qvtest::PayRunCompany<>> {
protected:
    QString council;   // the take-on's council, the first employee's
    int allowCode = 0; // a regular taxable allowance of the take-on's codes
    static constexpr int kQsdBonus = 4;   // the take-on's Christmas bonus (type "X")

    void SetUp() override
    {
        PayRunCompany::SetUp();
        localCompany();
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.autofun = QStringLiteral("Y");
            s.fune = 1.5;
            s.func = 2;
        });
        if (HasFatalFailure())
            return;
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        // A second council and a third one no one belongs to, as the NEC screen saves them.
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Council Two', 2) matching (n2nec)"), {kQsdCouncil2});
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values (?, 'Council Three', 1) matching (n2nec)"), {kQsdCouncil3});
        ASSERT_EQ(scalar(QStringLiteral("select a1type from qvallow where a1comp = 'ABC' and a1allow = ?"), {kQsdBonus}).toString().trimmed(),
                  QStringLiteral("X"));
        allowCode = scalar(QStringLiteral("select min(a1allow) from qvallow where a1comp = 'ABC' and a1type = 'T' and a1allow between 1 and 91 "
                                          "and a1allow not in (10, 15) and coalesce(a1reg, 'Y') <> 'N' and coalesce(a1desc, '') <> ''"))
                        .toInt();
        ASSERT_GT(allowCode, 0);
        tendaiAndRudo(kQsdMember, 16000, kQsdOther, 8500);
        // Each one's council as the employee screen saves it.
        for (const auto& [number, nec] : {std::pair{kQsdMember, council}, {kQsdOther, kQsdCouncil2}})
            exec(QStringLiteral("update qvmaster set m1nec = ? where m1comp = 'ABC' and m1number = ?"), {nec, number});
        addEarning(kQsdMember, 1, allowCode, 700, 0, QStringLiteral("N"));
        addEarning(kQsdMember, 2, kQsdBonus, 450, 0, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const QString& number : {kQsdMember, kQsdOther}) {
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            const bool member = number == kQsdMember;
            r.penfl = member ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(member, false, member);
            r.deductfun = QStringLiteral("Y");
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{})) << dialogs->texts().join('\n').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        }
        twoClosedOneOpen();
    }

    std::unique_ptr<Tqvestddedn> openScreen(int reportno, const QString& periodrange, const QString& neckind = QString())
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.periodrange = periodrange;
        c.necindustry = neckind;
        c.callmode = QStringLiteral("P");
        auto s = std::make_unique<Tqvestddedn>(nullptr);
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
    static bool visible(QWidget* s, const char* name) { return child<QWidget>(s, name)->isVisible(); }
    // A key pressed in the company name box, every question answered Yes.
    void pressKey(Tqvestddedn* s, int key)
    {
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        repvars().pdffile.clear();
        qvtest::press(child<QWidget>(s, "edtcompanyname"), key);
    }
    // The printed text of F10.
    QString printed(Tqvestddedn* s)
    {
        pressKey(s, Qt::Key_F10);
        const QString pdf = repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
        return qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    }
    // The employee's stored history field `column` summed over the year's closed periods.
    double storedSum(const QString& number, const char* column) const
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?")
                       .arg(QLatin1String(column)),
                   {number, historyYear});
    }
    // This company's work rows "number|amt2|amt3" (amounts in cents), by number as stored.
    static QStringList workRows()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7amt2, a7amt3 from qvastd where a7comp = 'ABC' order by a7number"));
        while (q.next())
            out << QStringLiteral("%1|%2|%3").arg(qsdKey(q.value(0))).arg(cents(q.value(1).toDouble())).arg(cents(q.value(2).toDouble()));
        return out;
    }
    // The numbers marked for printing on the pay master.
    static QStringList marked()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y' order by p5number"));
        while (q.next())
            out << qsdKey(q.value(0));
        return out;
    }
    // The date stamp of the file names: the pay date of the company's current period.
    QString payStamp() const
    {
        const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                                      {historyYear, openPeriod})
                                   .toString()
                                   .trimmed();
        return QDate::fromString(payday, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    }
    // The pension contributions file's line of an employee as his stored contribution rows of
    // code 91 make it: his dates as his routine saved them, the pay dates of his first and last
    // stored periods, the sum of his own and the company's contributions and the count of rows.
    QString pensionFileLine(const QString& number, const QString& surname, const QString& first, const QString& sex) const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y2year, y2period, coalesce(y2amt, 0) + coalesce(y2qty, 0) from qvytddedn "
                                                        "where y2comp = 'ABC' and y2number = ? and y2dedn = 91 order by y2year, y2period, y2seq"),
                                         {number});
        int times = 0, firstYear = 0, firstPeriod = 0, lastYear = 0, lastPeriod = 0;
        double amount = 0;
        while (q.next()) {
            if (times++ == 0) {
                firstYear = q.value(0).toInt();
                firstPeriod = q.value(1).toInt();
            }
            lastYear = q.value(0).toInt();
            lastPeriod = q.value(1).toInt();
            amount += q.value(2).toDouble();
        }
        EXPECT_EQ(times, int(closedPeriods.size())) << number.toStdString() << ": the run stored his contributions each period";
        const auto payday = [&](int year, int period) {
            return scalar(QStringLiteral("select t1paydate from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                          {number, year, period})
                .toString()
                .trimmed();
        };
        return QStringLiteral("%1,%2,%3,%4,01/06/1985,01/01/2020,%5,%6,%7,%8,%9,%10")
            .arg(number.trimmed(), surname, first, sex, payday(firstYear, firstPeriod), payday(lastYear, lastPeriod), QString::number(amount, 'f', 2))
            .arg(times)
            .arg(firstPeriod)
            .arg(firstYear);
    }
    // The lines of the pension contributions file written by F8 on the screen, its heading first.
    QStringList pensionFileLines(Tqvestddedn* s)
    {
        pressKey(s, Qt::Key_F8);
        QFile f(vars().outfilepath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
        QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        for (QString& l : lines)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The work rows the funeral report's F5 leaves, run on a screen of its own and closed.
    QStringList funeralRunRows()
    {
        {
            auto funeral = openScreen(86, QStringLiteral("Y"));
            pressKey(funeral.get(), Qt::Key_F5);
        }
        return workRows();
    }
    // The funeral report's work rows as the history makes them: each employee's stored own and
    // company funeral contributions of the closed periods.
    QStringList funeralRowsOfTheHistory() const
    {
        QStringList out;
        for (const QString& number : {kQsdMember, kQsdOther}) {
            const double own = storedSum(number, "t1fune"), company = storedSum(number, "t1func");
            if (cents(own) != 0 || cents(company) != 0)
                out << QStringLiteral("%1|%2|%3").arg(number).arg(cents(own)).arg(cents(company));
        }
        return out;
    }
};

// Each menu item's name, title, file name and options: the period in the name the last closed
// one (or the year up to it, or for the PAYE export the period generated), the date stamp the
// current pay date.
TEST_F(QsdScreenRun, TheMenuItemsShowTheirOptionsAndNameTheirFileByTheStoredPeriods)
{
    const int last = closedPeriods.back();
    ASSERT_EQ(int(scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1year = ? and t1number = ?"), {historyYear, kQsdMember})
                      .toInt()),
              int(closedPeriods.size()));
    const QString stamp = payStamp();
    ASSERT_EQ(stamp.size(), 6);
    struct Case {
        int reportno;
        const char* periodrange;
        const char* neckind;
        const char* name;
        QString file;
        bool range, excel, preview, optionsButton;
    };
    const Case cases[] = {
        {94, "N", "", "Union", QStringLiteral("ABC YTD Union Per %1 No Sal- %2.csv").arg(last).arg(stamp), true, true, true, true},
        {92, "P", "T", "NEC Transport", QStringLiteral("ABC YTD NEC Per %1 Sal- %2 ZWG.csv").arg(last).arg(stamp), true, false, true, true},
        {83, "Y", "", "US$ Medical Aid", QStringLiteral("ABC YTD US$ Medaid Per 0-%1- %2 US$.csv").arg(last).arg(stamp), true, true, true, true},
        {151, "Y", "", "NSSA Shortfalls", QStringLiteral("ABC YTD NSSA Short Per 0-%1 No Sal- %2.csv").arg(last).arg(stamp), true, true, false, false},
        {101, "N", "", "Export PAYE Calculations", QStringLiteral("ABC Tin PAYE Calc Per %1- %2.csv").arg(openPeriod).arg(stamp), false, true, false,
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        auto s = openScreen(k.reportno, QString::fromLatin1(k.periodrange), QString::fromLatin1(k.neckind));
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtrepname")->text(), QString::fromLatin1(k.name));
        EXPECT_EQ(s->windowTitle(), k.reportno == 101 ? QString::fromLatin1(k.name) : QStringLiteral("YTD Reports - ") + QString::fromLatin1(k.name));
        EXPECT_EQ(child<QLineEdit>(s.get(), "edtfilename")->text(), k.file);
        EXPECT_EQ(visible(s.get(), "cmbrange"), k.range);
        EXPECT_EQ(visible(s.get(), "imgexcel"), k.excel);
        EXPECT_EQ(visible(s.get(), "imgpreview"), k.preview);
        EXPECT_EQ(visible(s.get(), "btnoptions"), k.optionsButton);
        EXPECT_EQ(visible(s.get(), "cmbtinno"), k.reportno == 101);
        EXPECT_EQ(visible(s.get(), "cmbneconly"), k.reportno != 101 && k.reportno != 151);
    }
}

TEST_F(QsdScreenRun, F1ShowsAndHidesTheExtraOptions)
{
    auto s = openScreen(86, QStringLiteral("Y"));
    EXPECT_FALSE(visible(s.get(), "edtfromppt"));
    EXPECT_FALSE(visible(s.get(), "edtfolder"));
    EXPECT_EQ(s->btnoptions->text(), QStringLiteral("Show all Options (F1)"));
    qvtest::press(child<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F1);
    EXPECT_TRUE(visible(s.get(), "edtfromppt"));
    EXPECT_TRUE(visible(s.get(), "edtfolder"));
    EXPECT_EQ(s->btnoptions->text(), QStringLiteral("Hide all Options (F1)"));
    qvtest::press(child<QWidget>(s.get(), "cmbsal"), Qt::Key_F1);
    EXPECT_FALSE(visible(s.get(), "edtfromppt"));
    EXPECT_EQ(s->btnoptions->text(), QStringLiteral("Show all Options (F1)"));
}

// The funeral report prints nothing: F5 fills its work rows with each employee's stored own and
// company contributions of the year, and counts them.
TEST_F(QsdScreenRun, FuneralF5FillsTheWorkRowsWithTheStoredContributionsOfTheYear)
{
    const QStringList want = funeralRowsOfTheHistory();
    ASSERT_EQ(want.size(), 2) << "the run stored both employees' funeral cover: " << want.join(QLatin1Char(' ')).toStdString();
    auto s = openScreen(86, QStringLiteral("Y"));
    pressKey(s.get(), Qt::Key_F5);
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_EQ(dialogs->texts().first(), ReportFrameScreen::kPreviewQuestion);
    EXPECT_EQ(workRows(), want);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), QString::number(want.size()));
    // Run again: the same rows, none added.
    pressKey(s.get(), Qt::Key_F5);
    EXPECT_EQ(workRows(), want);
}

// A report number whose layout this version does not have (an NEC return of an unknown kind) is
// refused, on screen and on paper, before anything runs: the work rows of the last run stay.
TEST_F(QsdScreenRun, AReportWithoutItsLayoutIsRefusedAndLeavesTheWorkRowsOfTheLastRun)
{
    const QStringList before = funeralRunRows();
    ASSERT_EQ(before, funeralRowsOfTheHistory());
    for (const int key : {Qt::Key_F5, Qt::Key_F10}) {
        SCOPED_TRACE(key);
        auto s = openScreen(92, QStringLiteral("N"), QStringLiteral("X"));
        pressKey(s.get(), key);
        EXPECT_TRUE(dialogs->texts().contains(kYtdStdNotAvailable)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(workRows(), before);
    }
}

// The pension fund contributions file (F8, whatever output): one line per employee of his stored
// contribution rows of code 91, his dates as his routine saved them, the pay dates of his first
// and last stored periods, under the name shown.
TEST_F(QsdScreenRun, PensionFundItemWritesTheStoredContributionsUnderTheShownName)
{
    auto s = openScreen(152, QStringLiteral("Y"));
    EXPECT_FALSE(visible(s.get(), "edtfromperiod"));
    const QString shown = child<QLineEdit>(s.get(), "edtfilename")->text();
    EXPECT_EQ(shown, QStringLiteral("ABC YTD Pension Fund Current No Sal- %1.csv").arg(payStamp()));
    const QStringList want{pensionFileLine(kQsdMember, QStringLiteral("Moyo"), QStringLiteral("Tendai"), QStringLiteral("M")),
                           pensionFileLine(kQsdOther, QStringLiteral("Banda"), QStringLiteral("Rudo"), QStringLiteral("F"))};
    const QStringList lines = pensionFileLines(s.get());
    EXPECT_TRUE(QFileInfo(vars().outfilepath).fileName().startsWith(shown.left(shown.lastIndexOf(QLatin1Char('.'))))) << vars().outfilepath.toStdString();
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.mid(1), want);
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("2"));
}

// "Export NSSA Adjustments" as the menu opens it (the year from period 0 to the last closed
// one), F8: a line per employee of the last closed month, with the NSSA its pay stored.
TEST_F(QsdScreenRun, QiaNssaAdjustmentsOfTheOpeningRangeListTheLastClosedMonth)
{
    auto s = openScreen(151, QStringLiteral("Y"));
    ASSERT_EQ(ctx().fromperiod, 0);
    pressKey(s.get(), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    const int last = closedPeriods.back();
    for (int i = 1; i <= 2; ++i) {
        const QString number = i == 1 ? kQsdMember : kQsdOther;
        const QStringList cells = lines[i].split(QLatin1Char(','));
        ASSERT_GE(cells.size(), 5) << lines[i].toStdString();
        EXPECT_EQ(cells[0], number.trimmed());
        const double stored = num(QStringLiteral("select t1nssae from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                                  {number, historyYear, last});
        EXPECT_GT(cents(stored), 0);
        EXPECT_EQ(cells[3], QString::number(stored, 'f', 2)) << lines[i].toStdString();
    }
}

// A council chosen from the council list: its WCIF shown, its code in the file name, only its
// employees' work rows filled; the company switches the run changes are given back. A council
// no one belongs to fills nothing and says so.
TEST_F(QsdScreenRun, ACouncilChosenListsItsEmployeesOnlyAndTheRunLeavesTheCompanySwitches)
{
    auto s = openScreen(86, QStringLiteral("Y"));
    Context& c = ctx();
    c.p7flag15 = QStringLiteral("Y");
    c.p7flag84 = QStringLiteral("Y");
    c.p7flag1 = QStringLiteral("Y");
    s->cmbneconly->setCurrentText(QStringLiteral("Yes"));
    s->cmbneconlyChange();
    EXPECT_TRUE(visible(s.get(), "dbgnec"));
    const auto rowOf = [&](const QString& code) {
        for (int r = 0; r < s->dbgnec->rowCount(); ++r)
            if (s->dbgnec->item(r, 0) && s->dbgnec->item(r, 0)->text() == code)
                return r;
        return -1;
    };
    const int second = rowOf(kQsdCouncil2);
    ASSERT_GE(second, 0);
    s->dbgnecCellClick(second);
    EXPECT_EQ(s->edtwcif->text(), QStringLiteral("2"));
    EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().endsWith(QStringLiteral(" NEC %1.csv").arg(kQsdCouncil2)))
        << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    pressKey(s.get(), Qt::Key_F5);
    const QStringList want = QStringList{QStringLiteral("%1|%2|%3").arg(kQsdOther).arg(cents(storedSum(kQsdOther, "t1fune"))).arg(cents(storedSum(kQsdOther, "t1func")))};
    EXPECT_EQ(workRows(), want) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(c.p7flag15, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag84, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag1, QStringLiteral("Y"));
    // The company's own council: the first employee only.
    ASSERT_GE(rowOf(council), 0);
    s->dbgnecCellClick(rowOf(council));
    pressKey(s.get(), Qt::Key_F5);
    EXPECT_EQ(workRows(), QStringList{QStringLiteral("%1|%2|%3").arg(kQsdMember).arg(cents(storedSum(kQsdMember, "t1fune"))).arg(cents(storedSum(kQsdMember, "t1func")))});
    // A council no one belongs to.
    const int empty = rowOf(kQsdCouncil3);
    ASSERT_GE(empty, 0);
    s->dbgnecCellClick(empty);
    pressKey(s.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogs->texts().contains(kYtdStdNoRecords)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(workRows(), QStringList{});
}

// The second pension fund's report of the year: the member marked and printed with his stored
// own and company contributions; the employee outside the fund neither marked nor printed.
TEST_F(QsdScreenRun, SecondPensionPrintsTheMarkedMemberWithHisStoredContributions)
{
    const double own = storedSum(kQsdMember, "t1pension2e"), company = storedSum(kQsdMember, "t1pension2c");
    ASSERT_GT(cents(own), 0);
    ASSERT_GT(cents(company), 0);
    ASSERT_EQ(cents(storedSum(kQsdOther, "t1pension2e") + storedSum(kQsdOther, "t1pension2c")), 0);
    auto s = openScreen(88, QStringLiteral("Y"));
    const QString text = printed(s.get());
    EXPECT_EQ(marked(), QStringList{kQsdMember});
    // His line ends with his own, the company's and the total contributions; the pay point's and
    // the company's totals are those of their one member.
    const QString figures = QStringList{qvtest::printedAmount(own), qvtest::printedAmount(company), qvtest::printedAmount(own + company)}.join(QLatin1Char(' '));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\n1 Moyo[^\\n]*")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_TRUE(m.captured(0).endsWith(QLatin1Char(' ') + figures)) << figures.toStdString() << " in " << m.captured(0).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nEmployees 1 Pay Point Totals ") + figures + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nEmployees 1 Company Totals ") + figures + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Banda"))) << text.toStdString();
    EXPECT_EQ(qvtest::untimed(printed(s.get())), qvtest::untimed(text)) << "run twice, the same text";
}

// Report 5: the allowance chosen from the company-total control rows the pay generation stored
// lists each employee's stored amounts of it over the range, the description the code's.
TEST_F(QsdScreenRun, SpecificAllowanceChosenFromTheControlRowsListsItsStoredRange)
{
    const QString desc = scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = ?"), {allowCode}).toString().trimmed();
    const double amount = num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                             "and y1allow = ?"),
                              {kQsdMember, historyYear, allowCode});
    ASSERT_EQ(cents(amount), cents(700.0 * double(closedPeriods.size())));
    auto s = openScreen(5, QStringLiteral("Y"));
    ASSERT_TRUE(visible(s.get(), "dbgacontrol"));
    int row = -1;
    for (int r = 0; r < s->dbgacontrol->rowCount() && row < 0; ++r)
        if (s->dbgacontrol->item(r, 1) && s->dbgacontrol->item(r, 1)->text() == QString::number(allowCode))
            row = r;
    ASSERT_GE(row, 0) << "the control rows list the allowance";
    EXPECT_EQ(cents(s->dbgacontrol->item(row, 4)->text().toDouble()), cents(700)) << "the company total of his period";
    s->dbgacontrolCellClick(row);
    EXPECT_EQ(s->edtdesc->text(), desc);
    const QString text = printed(s.get());
    EXPECT_EQ(cents(num(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = ? and p5fmedaid = 'Y'"), {kQsdMember})),
              cents(amount));
    EXPECT_EQ(marked(), QStringList{kQsdMember});
    EXPECT_TRUE(text.contains(desc)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\n1 Moyo Tendai ") + qvtest::printedAmount(amount) + QLatin1Char('\n'))) << amount << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nEmployees 1 Company Totals ") + qvtest::printedAmount(amount) + QLatin1Char('\n'))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Banda"))) << text.toStdString();
    EXPECT_EQ(qvtest::untimed(printed(s.get())), qvtest::untimed(text)) << "run twice, the same text";
}

// "Composite Reports" runs the composite (the control sheet and the summary as one PDF) whatever
// report number another screen left; the work rows of this screen's last run stay.
TEST_F(QsdScreenRun, CompositeReportsRunsTheCompositeWhateverNumberWasLeft)
{
    const QStringList before = funeralRunRows();
    ASSERT_FALSE(before.isEmpty());
    ctx().compositeflag = QStringLiteral("Y");
    auto s = openScreen(92, QStringLiteral("N"), QStringLiteral("X"));   // a number another screen left, not built here
    EXPECT_EQ(ctx().compositeflag, QStringLiteral("N"));
    EXPECT_TRUE(s->compositeAsked());
    pressKey(s.get(), Qt::Key_F10);
    EXPECT_FALSE(dialogs->texts().contains(kYtdStdNotAvailable)) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(repvars().pdffile)) << repvars().pdffile.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Moyo"))) << text.toStdString();
    EXPECT_EQ(workRows(), before);
}

TEST_F(QsdScreenRun, ConstructionUnionHasNoSpreadsheet)
{
    auto s = openScreen(9, QStringLiteral("C"));
    pressKey(s.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs->texts(), QStringList{kNoExcelForUnion});
}

// The ZIMRA return's summary spreadsheet of the year: the member's line his stored regular
// earnings and his stored bonus of the closed periods.
TEST_F(QsdScreenRun, ZimraReturnWritesTheStoredEarningsInItsSummarySpreadsheet)
{
    double regular = 0, bonus = 0;
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y.y1allow, a.a1type, a.a1reg, sum(y.y1amt) from qvytdallow y left join qvallow a "
                                                        "on a.a1comp = y.y1comp and a.a1allow = y.y1allow where y.y1comp = 'ABC' and y.y1number = ? "
                                                        "and y.y1year = ? group by y.y1allow, a.a1type, a.a1reg"),
                                         {kQsdMember, historyYear});
        while (q.next()) {
            const int code = q.value(0).toInt();
            const QString type = q.value(1).toString().trimmed();
            if (type == QLatin1String("X"))
                bonus += q.value(3).toDouble();
            else if (type != QLatin1String("S") && type != QLatin1String("G") && type != QLatin1String("B") && code != 10 && code != 15 && code != 83
                     && q.value(2).toString().trimmed() != QLatin1String("N"))
                regular += q.value(3).toDouble();
        }
    }
    // The bonus is paid once: its code is one whose lines the pay update clears.
    ASSERT_EQ(cents(bonus), cents(450));
    ASSERT_GT(cents(regular), cents(16000.0 * double(closedPeriods.size())));
    auto s = openScreen(68, QStringLiteral("Y"));
    // The company's csv folder, which the logon makes (no logon here).
    QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
    pressKey(s.get(), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QString all = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(all.contains(QLatin1String("Summarised US$ Payroll using both Currencies"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("ZWG Tax Credits"))) << all.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\"1\",\"Tendai Moyo\",\"[^\"]*\",\"[^\"]*\",\"([^\"]*)\",\"([^\"]*)\",\"([^\"]*)\"")).match(all);
    ASSERT_TRUE(m.hasMatch()) << all.toStdString();
    EXPECT_EQ(m.captured(1), QString::number(regular, 'f', 2)) << all.toStdString();
    EXPECT_EQ(m.captured(2), QString::number(bonus, 'f', 2)) << all.toStdString();
    EXPECT_EQ(m.captured(3), QStringLiteral("0.00")) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("\"2\",\"Rudo Banda\""))) << all.toStdString();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("2"));
}

TEST_F(QsdScreenRun, ExcelFolderClickChoosesCsvOrXlsBySpreadsheetSwitch)
{
    auto s = openScreen(94, QStringLiteral("N"));
    auto click = [](QWidget* w) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    const struct {
        const char* flag;
        const char* box;
        const char* ext;
    } cases[] = {{"Y", "edtfolder", ".csv"}, {"N", "edtfolder", ".xls"}, {"N", "edtfilename", ".xls"}, {"Y", "edtfilename", ".csv"}};
    for (const auto& k : cases) {
        ctx().p7flag109 = QString::fromLatin1(k.flag);
        click(child<QWidget>(s.get(), k.box));
        EXPECT_TRUE(child<QLineEdit>(s.get(), "edtfilename")->text().endsWith(QLatin1String(k.ext)))
            << k.flag << k.box << child<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
        EXPECT_TRUE(vars().outfilepath.endsWith(QLatin1String(k.ext))) << vars().outfilepath.toStdString();
    }
}

// The page change per pay point chosen on the screen is saved with each run, both ways.
TEST_F(QsdScreenRun, NewPageChoiceIsSavedWithTheRun)
{
    const struct {
        const char* choice;
        const char* stored;
    } cases[] = {{"No", "N"}, {"Yes", "Y"}, {"No", "N"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.choice);
        auto s = openScreen(86, QStringLiteral("Y"));
        child<QComboBox>(s.get(), "cmbnewpage")->setCurrentText(QString::fromLatin1(k.choice));
        pressKey(s.get(), Qt::Key_F10);
        EXPECT_EQ(scalar(QStringLiteral("select p7flag61 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QString::fromLatin1(k.stored))
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(ctx().p7flag61, QString::fromLatin1(k.stored));
    }
}

// Two employees whose numbers differ only by blanks, "    9" and "9", each made through his own
// routine and paid by the runs: two employees, each with his own sums.
class QsdBlankNumbersRun : public QsdScreenRun {
protected:
    const QString justified = QStringLiteral("    9"), bare = QStringLiteral("9");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        localCompany();
        if (HasFatalFailure())
            return;
        tendaiAndRudo(justified, 16000, bare, 8500);
        twoClosedOneOpen();
    }
};

// The pension contributions file: a line for each of them, his own name, dates and stored
// contributions, never one line of both.
TEST_F(QsdBlankNumbersRun, PensionFundFileKeepsEmployeesWhoseNumbersDifferByBlanksApart)
{
    ASSERT_NE(cents(num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 91"), {justified})),
              cents(num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 91"), {bare})))
        << "their stored contributions tell them apart";
    auto s = openScreen(152, QStringLiteral("Y"));
    const QStringList want{pensionFileLine(justified, QStringLiteral("Moyo"), QStringLiteral("Tendai"), QStringLiteral("M")),
                           pensionFileLine(bare, QStringLiteral("Banda"), QStringLiteral("Rudo"), QStringLiteral("F"))};
    const QStringList lines = pensionFileLines(s.get());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.mid(1), want) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(child<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("2"));
}

} // namespace
