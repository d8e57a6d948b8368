// The Control Totals screens over what the pay run stored: a company made by the take-on run paying
// in the local currency, three pay points (the take-on's, "Bulawayo" and "Mutare", where nobody
// works), an employee at each of the first two made through his own routine (a deduction, a
// once-off earning), two periods paid by pay generation and closed by the pay update and a third
// generated. The company's sheet of a period prints the control lines the run stored for it; by pay
// point a block per pay point with totals, each its own stored lines, the company's block last and
// its gross the sum of theirs; before a period's pay generation the last generated period; the
// PDF, spreadsheet and month-end outputs; viewing a period writes no control line.
#include "app/previewviewers.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "reports/common/monthendset.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/qvqcototsscr.h"
#include "support/payruncompany.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace qv;

namespace {

QString qsaMoney(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
// An amount as the control lines' spreadsheet writes it: grouped, without trailing zeros.
QString qsaSheetMoney(double v)
{
    QString t = qsaMoney(v);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}
QStringList qsaCells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }

class QsaControlRun : public qvtest::PayRunCompany<> {
protected:
    std::vector<rep::Document> docs;
    QStringList asked;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // Two more pay points as the pay-point screen saves them; nobody works at "Mutare".
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  2', 'Bulawayo')"));
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  3', 'Mutare')"));
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 12500, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), QStringLiteral("  2"), QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9100, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addEarning(QStringLiteral("    2"), 1, 4, 1500, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    1"), 1, 6, 70, QStringLiteral("N"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        ASSERT_EQ(openPeriod, 3);
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        pptName = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
        dialogs->clear();
        rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    }
    void TearDown() override
    {
        rangeDialogs().showpprange = {};
        rep::setReportViewer(nullptr);
        PayRunCompany::TearDown();
    }
    QString pptName;

    std::unique_ptr<Tqvqcotots> open(bool runonopen = true)
    {
        auto s = std::make_unique<Tqvqcotots>();
        s->runonopen = runonopen;
        s->show();
        QApplication::processEvents();
        return s;
    }
    std::unique_ptr<Tqvqcotots> openByPoint()
    {
        auto s = std::make_unique<Tqvqcotota>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    QString all(size_t doc) const
    {
        QStringList out;
        for (size_t p = 0; p < docs.at(doc).pages.size(); ++p)
            out << rep::pageLines(docs.at(doc), int(p));
        return out.join(QLatin1Char('\n'));
    }
    // The pay date of a period of the history, as stored and as a file name gives it.
    QString payday(int period, int year = 0) const
    {
        return scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"),
                      {year ? year : historyYear, period})
            .toString()
            .trimmed();
    }
    QString fileDate(int period, int year = 0) const
    {
        return QDate::fromString(payday(period, year), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    }
    // A figure of a stored control row of `payPoint` ("999" the company's) in the period.
    double control(const QString& payPoint, int period, int seq, const char* column, int year = 0) const
    {
        return num(QStringLiteral("select %1 from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq = ?")
                       .arg(QLatin1String(column)),
                   {payPoint, year ? year : historyYear, period, seq});
    }
    // The printed lines of gross (410) and net pay as the sheet prints them from the stored rows.
    QString grossLine(const QString& payPoint, int period) const
    {
        return QStringLiteral("410 Gross Pay %1 T N %2 410 Net Pay %1 A %3")
            .arg(QString::number(int(control(payPoint, period, 410, "c6anum"))), qsaMoney(control(payPoint, period, 410, "c6aamt")),
                 qsaMoney(control(payPoint, period, 410, "c6damt")));
    }
    static QStringList controlRows()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvcontrol order by c6comp, c6ppt, c6taxyear, c6period, c6seq"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            out << row.join(QLatin1Char(','));
        }
        return out;
    }
    // The range dialog's answer to a click of a pay-point box: from..to as the dialog leaves them.
    void chooseRange(QWidget* s, const char* box, const QString& from, const QString& to)
    {
        asked.clear();
        rangeDialogs().showpprange = [this, from, to] {
            asked << ctx().kindletter + QLatin1Char(':') + ctx().entrytext.trimmed();
            ctx().fromppt = from;
            ctx().toppt = to;
            ctx().fromppttext = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {from}).toString().trimmed();
            ctx().toppttext = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {to}).toString().trimmed();
            return true;
        };
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s->findChild<QLineEdit*>(QLatin1String(box)), &press);
        QApplication::processEvents();
    }
    // The period the clerk closes after the history, and the next one started, not generated.
    void closeTheOpenPeriodAndStartTheNext()
    {
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
        if (HasFatalFailure())
            return;
        dialogs->clear();
    }
};

// Opened from the menu the company's sheet previews the generated period at once: its pay date, and
// every control line the run stored for the company, gross and net among them; the gross is the
// pay points' stored gross added up; the file is named for the period's pay date; previewed again,
// the same text.
TEST_F(QsaControlRun, OpensWithAPreviewOfTheGeneratedPeriodsStoredLines)
{
    auto s = open();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString t = all(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Control Totals Report"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Period 3 of %1 Pay Date %2").arg(historyYear).arg(payday(openPeriod)))) << t.toStdString();
    EXPECT_TRUE(t.contains(grossLine(QStringLiteral("999"), openPeriod))) << t.toStdString();
    // Every allowance and deduction the run stored for the company, with its amount.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt, c6dcode, c6damt from qvcontrol where c6comp = 'ABC' and c6ppt = '999' "
                                                    "and c6taxyear = ? and c6period = ? order by c6seq"),
                                     {historyYear, openPeriod});
    int lines = 0;
    while (q.next()) {
        ++lines;
        if (q.value(1).toDouble() != 0)
            EXPECT_TRUE(t.contains(qsaMoney(q.value(1).toDouble()))) << q.value(0).toInt() << "\n" << t.toStdString();
        if (q.value(3).toDouble() != 0)
            EXPECT_TRUE(t.contains(qsaMoney(q.value(3).toDouble()))) << q.value(2).toInt() << "\n" << t.toStdString();
    }
    EXPECT_GE(lines, 5);
    EXPECT_EQ(cents(control(QStringLiteral("999"), openPeriod, 410, "c6aamt")),
              cents(control(ppt, openPeriod, 410, "c6aamt")) + cents(control(QStringLiteral("  2"), openPeriod, 410, "c6aamt")));
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->count(), 3);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfilename")->text(), QStringLiteral("ABC Control Per 3- All %1.csv").arg(fileDate(openPeriod)));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    s->findChild<QToolButton*>("imgpreview")->click();
    QApplication::processEvents();
    ASSERT_EQ(docs.size(), 2u);
    // The run's time of day aside, the same sheet.
    auto steady = [](QString text) {
        static const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?"));
        return text.replace(clock, QStringLiteral("hh:mm"));
    };
    EXPECT_EQ(steady(all(1)), steady(all(0)));
}

// Once the generated period is closed and the next started, the sheet shows the last generated
// period until the pay generation is run again, and says so with the release that generated it.
TEST_F(QsaControlRun, BeforePayGenerationShowsTheLastGeneratedPeriod)
{
    closeTheOpenPeriodAndStartTheNext();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2period, 4);
    ASSERT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("N"));
    const QString release = scalar(QStringLiteral("select c7rel from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = 3"),
                                   {historyYear})
                                .toString()
                                .trimmed();
    ASSERT_FALSE(release.isEmpty());
    auto s = open();
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().first(), QStringLiteral("Showing details for last Pay Run until Pay Generation rerun. \n\rLast Pay "
                                                       "Generation used Version %1 of Quorin for Period 3 of %2 - Pay Date %3")
                                            .arg(release)
                                            .arg(historyYear)
                                            .arg(payday(3)));
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_TRUE(all(0).contains(QStringLiteral("Period 3 of %1").arg(historyYear))) << all(0).toStdString();
    EXPECT_TRUE(all(0).contains(grossLine(QStringLiteral("999"), 3))) << all(0).toStdString();
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QStringLiteral("3"));
}

// Another period from the box: the PDF (F10) named for its pay date; F8 writes the control lines'
// spreadsheet at once, each company line with its stored amount, the button asks first; each
// output says once which file it wrote.
TEST_F(QsaControlRun, PdfAndSpreadsheetOfAnotherPeriod)
{
    const int first = closedPeriods.front();
    auto s = open(false);
    EXPECT_TRUE(docs.empty());
    QDir().mkpath(ctx().csvfolder);
    QComboBox* period = s->findChild<QComboBox*>("cmbperiod");
    period->setCurrentText(QString::number(first));
    s->cmbperiodClick();
    key(s.get(), Qt::Key_F10);
    const QString pdf = ctx().pdffolder + QStringLiteral("/ABC Control Per %1- All %2.pdf").arg(first).arg(fileDate(first));
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    key(s.get(), Qt::Key_F8);
    const QString csv = vars().outfilepath;
    ASSERT_TRUE(QFile::exists(csv)) << csv.toStdString() << " " << dialogs->texts().join('|').toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(f.readAll());
    f.close();
    const double rate = num(QStringLiteral("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                            {historyYear, first});
    ASSERT_EQ(cents(rate), 2500);
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"Currency Rate 25\",\"Printing Period %1\"").arg(first))) << sheet.toStdString();
    // Each stored company line of the period is a line of the sheet: its code, its amount and
    // the amount converted at the period's rate.
    std::map<QString, QStringList> byCode;
    for (const QString& l : sheet.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList c = qsaCells(l);
        if (c.size() >= 14 && !byCode.count(c[0]))
            byCode[c[0]] = c;
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6acode, c6aamt from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? "
                                                    "and c6period = ? and c6aamt <> 0 and c6acode < 409 order by c6seq"),
                                     {historyYear, first});
    int lines = 0;
    while (q.next()) {
        ++lines;
        const QString code = QString::number(q.value(0).toInt());
        ASSERT_TRUE(byCode.count(code)) << code.toStdString() << "\n" << sheet.toStdString();
        const QStringList& c = byCode[code];
        EXPECT_EQ(c[5], qsaSheetMoney(q.value(1).toDouble())) << c.join(',').toStdString();
        EXPECT_EQ(c[12], qsaSheetMoney(std::round(q.value(1).toDouble() / rate * 100) / 100)) << c.join(',').toStdString();
    }
    EXPECT_GE(lines, 2) << "the salary and the once-off earning";
    EXPECT_EQ(dialogs->texts(), (QStringList{writtenNotice(pdf, false), writtenNotice(csv, true)})) << dialogs->texts().join('|').toStdString();
    QFile::remove(csv);
    dialogs->clear();
    dialogs->answer(Answer::No);
    s->findChild<QToolButton*>("imgexcel")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to output an Excel file with the Control Totals?")});
    EXPECT_FALSE(QFile::exists(csv));
}

// By pay point: a block for each pay point with totals in the period, in code order, each with the
// lines the run stored for it, the company's block last with the gross of the pay points added
// up; the pay point where nobody works has no block, and the second company's rows (by hand: two
// companies in one file) are never read.
TEST_F(QsaControlRun, OneBlockPerPayPointWithItsStoredLinesTheCompanyLast)
{
    copyToSecondCompany("QVCOTOTS", {}, 1);
    copyToSecondCompany("QVCONTROL", {QStringLiteral("C6AAMT"), QStringLiteral("C6DAMT"), QStringLiteral("C6DQTY")}, 10);
    dm().ibquorin.commit();
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString t = all(0);
    const qsizetype first = t.indexOf(QStringLiteral("Pay Point 1 ") + pptName), second = t.indexOf(QStringLiteral("Pay Point 2 Bulawayo")),
                    company = t.indexOf(QStringLiteral("Pay Point 999"));
    ASSERT_GE(first, 0) << t.toStdString();
    EXPECT_GT(second, first) << t.toStdString();
    EXPECT_GT(company, second) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Mutare"))) << "no totals, no block";
    EXPECT_TRUE(t.contains(QStringLiteral("Control Totals by Pay Point")));
    EXPECT_EQ(t.count(QStringLiteral("410 Gross Pay")), 3) << t.toStdString();
    // Each block its own stored lines.
    const qsizetype mine = t.indexOf(grossLine(ppt, openPeriod)), theirs = t.indexOf(grossLine(QStringLiteral("  2"), openPeriod)),
                    whole = t.indexOf(grossLine(QStringLiteral("999"), openPeriod));
    EXPECT_GT(mine, first) << t.toStdString();
    EXPECT_LT(mine, second);
    EXPECT_GT(theirs, second);
    EXPECT_LT(theirs, company);
    EXPECT_GT(whole, company);
    EXPECT_EQ(cents(control(QStringLiteral("999"), openPeriod, 410, "c6aamt")),
              cents(control(ppt, openPeriod, 410, "c6aamt")) + cents(control(QStringLiteral("  2"), openPeriod, 410, "c6aamt")));
    EXPECT_FALSE(t.contains(qsaMoney(10 * control(QStringLiteral("999"), openPeriod, 410, "c6aamt")))) << t.toStdString();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfilename")->text(), QStringLiteral("ABC  Ppt Control Per 3- All %1.csv").arg(fileDate(openPeriod)));
}

// Every block prints the release of the company's row.
TEST_F(QsaControlRun, EveryBlockPrintsTheReleaseOfTheCompanyRow)
{
    // A run stamps every row of a period with its own release: a pay point's row stamped by
    // another release than its company's row is made here by hand.
    exec(QStringLiteral("update qvcotots set c7rel = '0.0.1' where c7comp = 'ABC' and c7ppt <> '999'"));
    const QString release = scalar(QStringLiteral("select c7rel from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                                   {historyYear, openPeriod})
                                .toString()
                                .trimmed();
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString t = all(0);
    EXPECT_FALSE(t.contains(QStringLiteral("0.0.1"))) << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Version Number ") + release), 3) << t.toStdString();
}

// By pay point the contribution of a code-96 line stands under "Qty.", that of any other code
// under "Company Contribution"; the company's own sheet has no "Qty." column.
TEST_F(QsaControlRun, Code96ContributionStandsUnderQty)
{
    // The short-time line (code 96) of a run holds the amount short alone: no run writes a company
    // contribution on it, so this one is written by hand, in the line the run keeps for code 96.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6dcode, c6dnum, c6dqty) values ('ABC', ?, ?, ?, 412, 96, 1, 77.77)"),
         {ppt, historyYear, openPeriod});
    dm().ibquorin.commit();
    const QString levy = qsaMoney(control(ppt, openPeriod, 4, "c6dqty"));
    ASSERT_EQ(int(control(ppt, openPeriod, 4, "c6dcode")), 108) << "the Manpower Development levy, a company contribution";
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const rep::PageItem *qty = nullptr, *contribution = nullptr, *code96 = nullptr, *other = nullptr;
    for (const rep::PageItem& i : docs[0].pages.at(0).items) {
        if (i.text == QLatin1String("Qty.") && !qty)
            qty = &i;
        if (i.text == QLatin1String("Contribution") && !contribution)
            contribution = &i;
        if (i.text == QLatin1String("77.77"))
            code96 = &i;
        // The levy's line, below the column headings.
        if (i.text == levy && contribution && i.rect.top() > contribution->rect.top())
            other = &i;
    }
    ASSERT_TRUE(qty && contribution && code96 && other) << all(0).toStdString();
    EXPECT_DOUBLE_EQ(code96->rect.right(), qty->rect.right());
    EXPECT_DOUBLE_EQ(other->rect.right(), contribution->rect.right());
    EXPECT_LT(contribution->rect.right(), qty->rect.left() + 1);
    s.reset();
    docs.clear();
    auto company = open(true);
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(all(0).contains(QStringLiteral("Qty."))) << all(0).toStdString();
}

// A range of the second pay point alone from the range dialog, with the split flag: its block and
// the company's, the PAYE line (code 100) left out, the salary line kept; no F8 and no letters by
// pay point; the Excel button writes the lines of every pay point of the range.
TEST_F(QsaControlRun, RangeSplitFlagKeysAndExcel)
{
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    const QString paye = QStringLiteral("100 PAYE 1 A ") + qsaMoney(control(QStringLiteral("  2"), openPeriod, 3, "c6damt"));
    ASSERT_EQ(int(control(QStringLiteral("  2"), openPeriod, 3, "c6dcode")), 100);
    EXPECT_TRUE(all(0).contains(paye)) << all(0).toStdString();
    chooseRange(s.get(), "edtfromppt", QStringLiteral("  2"), QStringLiteral("  2"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("N:1")});
    ctx().q1flag41 = QStringLiteral("Y");
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    const QString t = all(1);
    EXPECT_FALSE(t.contains(pptName)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Pay Point 2 Bulawayo"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Pay Point 999")));
    EXPECT_FALSE(t.contains(paye)) << "code 100 is left out with the split flag\n" << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("0 Net Salary 1 T Y 22 ") + qsaMoney(control(QStringLiteral("  2"), openPeriod, 1, "c6aamt"))))
        << t.toStdString();
    key(s.get(), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(s.get(), &letter);
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Non Numeric Field")});
    QDir().mkpath(ctx().csvfolder);
    dialogs->answer(Answer::Yes);
    s->findChild<QPushButton*>("btnexcel")->click();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    const QString sheet = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"2\",\"Bulawayo\",\"0\",\"Net Salary\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("\"999\",\"Company Totals\",\"0\",\"Net Salary\""))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(qsaMoney(control(QStringLiteral("  2"), openPeriod, 3, "c6damt")))) << sheet.toStdString();
}

// At opening every pay point, whatever range an earlier screen left; a click of a pay-point box
// opens the range dialog for that end, and its range is what the next preview prints.
TEST_F(QsaControlRun, EveryPayPointAtOpeningAnotherThroughTheRangeDialog)
{
    ctx().fromppt = QStringLiteral("  2");
    ctx().toppt = QStringLiteral("  2");
    auto s = openByPoint();
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("Pay Point 1 ") + pptName)) << all(0).toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("Pay Point 2 Bulawayo")));
    auto box = [&](const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    EXPECT_EQ(QStringList({box("edtfromppt"), box("edtfrompptdesc"), box("edttoppt"), box("edttopptdesc")}),
              QStringList({QStringLiteral("1"), pptName, QStringLiteral("3"), QStringLiteral("Mutare")}));
    chooseRange(s.get(), "edttopptdesc", ppt, ppt);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Y:3")});
    EXPECT_EQ(QStringList({box("edtfromppt"), box("edttoppt"), box("edttopptdesc")}), QStringList({QStringLiteral("1"), QStringLiteral("1"), pptName}));
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 1 ") + pptName));
    EXPECT_TRUE(all(1).contains(grossLine(ppt, openPeriod))) << all(1).toStdString();
    EXPECT_FALSE(all(1).contains(QStringLiteral("Bulawayo"))) << all(1).toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 999")));
    chooseRange(s.get(), "edtfromppt", QStringLiteral("  2"), QStringLiteral("  2"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("N:1")});
}

// The month-end set writes the sheet by pay point of the current period as a PDF without showing
// the screen: every pay point with totals, the company block last, under "<code> Ppt Control <date>".
TEST_F(QsaControlRun, MonthEndWritesThePdfWithoutTheScreen)
{
    QTemporaryDir pdfs;
    ctx().pdffolder = pdfs.path();
    ctx().fromppt = QStringLiteral("  2");
    ctx().toppt = QStringLiteral("  2");
    ASSERT_TRUE(d09pptcotots()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(docs.empty()) << "nothing previewed";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The file the set names (in the log folder when the pay run has called the set).
    const QString pdf = repvars().pdffile;
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("ABC Ppt Control %1.pdf").arg(fileDate(openPeriod)));
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
        lines += qvtest::pdfPageLines(pdf, p);
    const QString t = lines.join(QLatin1Char('\n'));
    const qsizetype first = t.indexOf(QStringLiteral("Pay Point 1 ") + pptName), second = t.indexOf(QStringLiteral("Pay Point 2 Bulawayo")),
                    company = t.indexOf(QStringLiteral("Pay Point 999"));
    ASSERT_GE(first, 0) << t.toStdString();
    EXPECT_GT(second, first);
    EXPECT_GT(company, second);
    EXPECT_GT(t.lastIndexOf(qsaMoney(control(QStringLiteral("999"), openPeriod, 410, "c6aamt"))), company) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Mutare")));
}

// At opening, the latest year of this company's totals: before the first pay run of a new year,
// last year's last period, whatever another company has stored for the new year.
TEST_F(QsaControlRun, OpensOnTheLatestYearOfThisCompanysTotals)
{
    for (int period = openPeriod; period < 12; ++period) {
        closeTheOpenPeriodAndStartTheNext();
        if (HasFatalFailure())
            return;
        generatePeriod();
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(ctx().c2period, 12);
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    startNextTaxYear();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, historyYear + 1);
    // Two companies in one file: the other company has already paid a period of the new year.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7rel) values ('XYZ', '999', ?, 1, 'N', '1.0.836')"),
         {historyYear + 1});
    dm().ibquorin.commit();
    dialogs->clear();
    auto s = openByPoint();
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), QString::number(historyYear));
    EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QStringLiteral("12"));
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(0).contains(QStringLiteral("Period 12 of %1").arg(historyYear))) << all(0).toStdString();
    EXPECT_TRUE(all(0).contains(grossLine(QStringLiteral("999"), 12))) << all(0).toStdString();
}

// The output images and buttons after a run, by the company's icon setting: the images come back
// only with "A"; the company screen's buttons never show, the pay-point screen's only with "N".
// Each image runs its output.
TEST_F(QsaControlRun, OutputImagesAndButtonsFollowTheIconSetting)
{
    struct Case {
        bool bypoint;
        const char* flag;
        bool images, buttons;
    };
    const Case cases[] = {{false, "A", true, false}, {false, "N", false, false}, {true, "A", true, false}, {true, "N", false, true}};
    for (const Case& k : cases) {
        docs.clear();
        std::unique_ptr<Tqvqcotots> s = k.bypoint ? openByPoint() : open();
        ASSERT_EQ(docs.size(), 1u) << k.bypoint << k.flag << " " << dialogs->texts().join('|').toStdString();
        auto shown = [&](bool images, bool buttons, const char* when) {
            for (const char* name : {"imgpreview", "imgpdf", "imgexcel", "imgexit"}) {
                auto* img = s->findChild<QToolButton*>(QLatin1String(name));
                ASSERT_NE(img, nullptr) << name;
                EXPECT_EQ(img->isVisible(), images) << k.bypoint << k.flag << " " << when << " " << name;
            }
            for (const char* name : {"btnpreview", "btnpdf", "btnexcel", "btnexit"})
                EXPECT_EQ(s->findChild<QPushButton*>(QLatin1String(name))->isVisible(), buttons) << k.bypoint << k.flag << " " << when << " " << name;
        };
        shown(true, false, "opened");
        ctx().p7flag23 = QLatin1String(k.flag);
        s->findChild<QToolButton*>("imgpreview")->click();
        QApplication::processEvents();
        EXPECT_EQ(docs.size(), 2u) << k.bypoint << k.flag;
        shown(k.images, k.buttons, "previewed");
        const QString pdf = ctx().pdffolder + (k.bypoint ? QStringLiteral("/ABC  Ppt Control Per 3- All %1.pdf") : QStringLiteral("/ABC Control Per 3- All %1.pdf"))
                                                  .arg(fileDate(openPeriod));
        QFile::remove(pdf);
        s->findChild<QToolButton*>("imgpdf")->click();
        QApplication::processEvents();
        EXPECT_TRUE(QFile::exists(pdf)) << k.bypoint << k.flag << " " << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
        s->findChild<QToolButton*>("imgexit")->click();
        QApplication::processEvents();
        EXPECT_FALSE(s->isVisible()) << k.bypoint << k.flag;
    }
}

// The calendar's navigator: each click moves to the first, prior, next or last period of the
// calendar, makes it the chosen period and previews it at once, on both screens.
TEST_F(QsaControlRun, NavigatorClickPreviewsThePeriodReached)
{
    for (const bool bypoint : {false, true}) {
        docs.clear();
        std::unique_ptr<Tqvqcotots> s = bypoint ? openByPoint() : open(false);
        docs.clear();
        QWidget* nav = s->findChild<QWidget*>("DBNav1");
        ASSERT_NE(nav, nullptr);
        const std::pair<const char*, int> steps[] = {{"nbFirst", 1}, {"nbNext", 2}, {"nbNext", 3}, {"nbNext", 3}, {"nbPrior", 2}, {"nbLast", 3}, {"nbFirst", 1}};
        size_t previews = 0;
        for (const auto& [button, period] : steps) {
            nav->findChild<QToolButton*>(QLatin1String(button))->click();
            QApplication::processEvents();
            EXPECT_EQ(s->findChild<QComboBox*>("cmbperiod")->currentText(), QString::number(period)) << bypoint << button;
            ASSERT_EQ(docs.size(), ++previews) << bypoint << button << " " << dialogs->texts().join('|').toStdString();
            const QString t = all(docs.size() - 1);
            EXPECT_TRUE(t.contains(QStringLiteral("Period %1 of %2").arg(period).arg(historyYear))) << bypoint << button << "\n" << t.toStdString();
            EXPECT_TRUE(t.contains(grossLine(QStringLiteral("999"), period))) << bypoint << button << "\n" << t.toStdString();
        }
    }
}

// Viewing a two-currency period of 2021 with unsplit lines, on the company's sheet and by pay point
// after the current period, writes no control line: every stored row is as before, while the sheets
// print.
TEST_F(QsaControlRun, ViewingATwoCurrencyPeriodOf2021ChangesNoControlLine)
{
    exec(QStringLiteral("update or insert into qvallow (a1comp, a1allow, a1desc, a1type, a1nstflag, a1reg) values ('ABC', 40, 'US Bonus', 'T', 'Y', 'Y') "
                        "matching (a1comp, a1allow)"));
    // A period of 2021: Start of Pay starts no period of a tax year three or more years before
    // today's, so no run of this program pays one; its rows are written by hand, lines without
    // their currency split as a release before the split wrote them.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3crossrate, c3finalfds) values "
                        "('ABC', 2021, 3, '31/03/2021', '31/03/2021', 25, 'N')"));
    for (const QString& payPoint : {ppt, QStringLiteral("999")}) {
        // The 2021 period's totals row, by hand: no run pays a period of 2021.
        exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate) values ('ABC', ?, 2021, 3, 'E', 25)"),
             {payPoint});
        // Its unsplit bonus line and its net line, by hand: no run pays a period of 2021.
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6aamt) values ('ABC', ?, 2021, 3, 1, 40, 1, 500)"),
             {payPoint});
        // (the net line of the same period, by hand for the same reason)
        exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq) values ('ABC', ?, 2021, 3, 410)"), {payPoint});
    }
    dm().ibquorin.commit();
    const QStringList before = controlRows();
    {
        auto s = open(false);
        ctx().viewyear = 2021;
        s->findChild<QComboBox*>(QStringLiteral("cmbperiod"))->setCurrentText(QStringLiteral("3"));
        s->btnpreviewClick();
        ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(all(0).contains(QStringLiteral("500.00"))) << all(0).toStdString();
        EXPECT_EQ(controlRows(), before);
    }
    docs.clear();
    auto s = openByPoint();   // the current period, mode "N"
    ASSERT_EQ(docs.size(), 1u) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(controlRows(), before);
    ctx().viewyear = 2021;
    s->findChild<QComboBox*>(QStringLiteral("cmbperiod"))->setCurrentText(QStringLiteral("3"));
    s->findChild<QPushButton*>("btnpreview")->click();
    ASSERT_EQ(docs.size(), 2u) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("Pay Point 1 ") + pptName)) << all(1).toStdString();
    EXPECT_TRUE(all(1).contains(QStringLiteral("500.00"))) << all(1).toStdString();
    EXPECT_EQ(controlRows(), before);
    EXPECT_TRUE(scalar(QStringLiteral("select c6ausd from qvcontrol where c6comp = 'ABC' and c6taxyear = 2021 and c6seq = 1 and c6ppt = '999'")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("select c6azwl from qvcontrol where c6comp = 'ABC' and c6taxyear = 2021 and c6seq = 1 and c6ppt = '999'")).isNull());
}

} // namespace
