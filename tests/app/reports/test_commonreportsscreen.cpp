// The Common Reports screen opened from the main menu's "Pay Run|Payroll Summary" over a company
// made by the take-on run with its pay generated: the PDF made with F10 and its confirmation,
// read back and compared with what the summary's opener prints directly; the file name; another
// report picked from the list; Esc.
#include "app/menuversion.h"
#include "common/sharedvars.h"
#include "app/qvmenuscr.h"
#include "codes/paypoints.h"
#include "periods/payupdate.h"
#include "periods/periodstart.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reporttitles.h"
#include "reports/period/summaries.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qveperreportscr.h"
#include "screens/reports/qvqallbscr.h"
#include "screens/reports/qvqcurrentpmenuscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include "reports/engine/reportrequest.h"
#include "reports/period/pensionreports.h"
#include "app/widgetfinders.h"
#include "support/widgetevents.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CommonReportsScreen : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        const std::pair<const char*, double> staff[] = {{"00001", 30000}, {"00002", 20000}, {"00003", 12000}};
        for (const auto& [number, salary] : staff) {
            createEmployee(QString::fromLatin1(number), ppt);
            setSalary(QString::fromLatin1(number), salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        saved = menuHooks();
        menuHooks().readParameters = [] {};
        menuHooks().readCalendar = [] {};
        menuHooks().currencyCaption = [] {};
        menuHooks().reloadCompany = [] {};
        installReportScreens();
    }
    void TearDown() override
    {
        screens().setModalRunner({});
        for (const QString& n : screens().names())
            screens().unregisterScreen(n);
        menuHooks() = saved;
        PayRunCompany::TearDown();
    }

    static QStringList pdfText(const QString& pdf)
    {
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p)
            lines += qvtest::pdfPageLines(pdf, p);
        return lines;
    }

    // The current period updated, the next one started a month on at the same rate and its pay
    // generated. A failure fails the test: the caller stops on HasFatalFailure().
    void updateAndGenerateNext()
    {
        const int year = ctx().c2taxyear, first = ctx().c2period;
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        std::optional<PeriodRecord> last = readperiodrecord(QStringLiteral("ABC"), year, first);
        ASSERT_TRUE(last.has_value());
        StartValues v;
        v.period = *last;
        v.period.period = first + 1;
        const QString f = QStringLiteral("dd/MM/yyyy");
        v.period.payDay = QDate::fromString(last->payDay, f).addMonths(1).toString(f);
        v.period.endDay = QDate::fromString(last->endDay, f).addDays(1).addMonths(1).addDays(-1).toString(f);
        v.period.crossRate = 25;
        v.period.lastPayRun = QStringLiteral("N");
        v.month = QDate::fromString(v.period.payDay, f).month();
        v.lastEndDay = last->endDay;
        v.salaryCurrency = ctx().c2usebase;
        ASSERT_EQ(startperiod(v), StartOutcome::Started) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The period's pay generated again, committed as its screen commits it: the transfer rows of
    // the employees paid into an account are the run's own.
    void generateAgain()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // The net the pay generation posted to the employee's transfer row of the currency (`usd`),
    // -1 when it posted none.
    static double transferNet(const QString& number, bool usd)
    {
        const QVariant v = scalar(QStringLiteral("select b7net from qvbtransfer where b7comp = 'ABC' and b7empno = ? and coalesce(b7nst, 'N') = ?"),
                                  {number, usd ? QStringLiteral("Y") : QStringLiteral("N")});
        return v.isNull() ? -1 : v.toDouble();
    }
    static QByteArray amountText(double v) { return QByteArray::number(v, 'f', 2); }

    MenuHooks saved;
};

using qvtest::press;

// Opens the Common Reports screen from the menu item `item`, asks for the PDF (F10, every question
// answered Yes) and closes it (Escape); the PDF written, empty when none was.
QString pdfFromMenu(qvtest::ScriptedDialogsGuard& dialogs, const QString& item)
{
    QString pdf;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(item);
    return pdf;
}

// Picks report `n` from the screen's list.
void pick(Tqveperreport* s, int n)
{
    const QString head = QString::number(n) + QLatin1Char(' ');
    for (int i = 0; i < s->cmbreport->count(); ++i)
        if (s->cmbreport->itemText(i).startsWith(head))
            s->cmbreport->setCurrentIndex(i);
}

QComboBox* comboOf(Tqveperreport* s, const char* name) { return s->findChild<QComboBox*>(QLatin1String(name)); }

void doubleClick(QComboBox* b)
{
    QWidget* target = b->lineEdit() ? static_cast<QWidget*>(b->lineEdit()) : static_cast<QWidget*>(b);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A text typed into the box and confirmed.
void typeCombo(QComboBox* b, const QString& text)
{
    b->lineEdit()->setText(text);
    emit b->lineEdit()->editingFinished();
}

using apptest::click;

int rowOf(const QTableWidget* g, const QString& code)
{
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 0) && g->item(i, 0)->text() == code)
            return i;
    return -1;
}

// Clicks the grid row of `code`; false when the grid has no such row.
bool clickRow(QTableWidget* g, const QString& code)
{
    const int row = rowOf(g, code);
    if (row < 0)
        return false;
    emit g->cellClicked(row, 0);
    return true;
}

TEST_F(CommonReportsScreen, PayrollSummaryPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    QString shownName, fileName, pdf, code;
    QStringList screenText;
    bool allowanceLabel = false;
    int result = -1;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        shownName = s->edtrepname->text();
        fileName = s->edtfilename->text();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        screenText = pdfText(pdf);
        // Report 5 picked from the list: its name and its code panel.
        for (int i = 0; i < s->cmbreport->count(); ++i)
            if (s->cmbreport->itemText(i).startsWith(QLatin1String("5 ")))
                s->cmbreport->setCurrentIndex(i);
        code = s->edtrepno->text();
        allowanceLabel = s->lblallded->isVisibleTo(s) && s->lblallded->text() == QLatin1String("Allowance Code");
        press(s, Qt::Key_Escape);
        result = s->result();
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_EQ(shownName, reportNameCaption(2, QStringLiteral("C")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF"))) << dialogs->texts().join('|').toStdString();
    // The file name: company, the report's file word, payment method, period, year, the date stamp.
    const Context& c = ctx();
    const QString stamp = c.c2paydate.left(2) + c.c2paydate.mid(3, 2) + c.c2paydate.mid(8, 2);
    EXPECT_EQ(fileName, QStringLiteral("ABC Curr Summary A Per %1 %2- %3.csv").arg(c.c2period).arg(c.c2paydate.right(4), stamp));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    ASSERT_FALSE(screenText.isEmpty());
    EXPECT_TRUE(screenText.join(QLatin1Char('\n')).contains(QStringLiteral("Moyo")));
    // The same summary printed by its opener directly.
    QFile::remove(pdf);
    ctx().printmode = QStringLiteral("F");
    ASSERT_TRUE(printpayrollsummary());
    EXPECT_EQ(pdfText(repvars().pdffile), screenText);
    EXPECT_EQ(code, QStringLiteral("5"));
    EXPECT_TRUE(allowanceLabel);
    EXPECT_EQ(result, int(QDialog::Rejected));
}

// The code grids of the code reports: the grid follows the scope and whether pay has been
// generated; a click takes its code; the drawings code is refused while drawings have their own
// report.
TEST_F(CommonReportsScreen, CodePanelGridsFollowReportAndPayGeneration)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow = 25"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 25, 'Housing')"));
    exec(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn in (20, 30)"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 20, 'Drawings')"));
    exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values ('ABC', 30, 'Canteen')"));
    // The housing allowance and the canteen deduction of the first employee, as the earnings and
    // deductions screens keep them, and the pay generated again: the period's control totals
    // carry the codes as the run wrote them.
    addEarning(QStringLiteral("00001"), 1, 25, 500, 0, QStringLiteral("N"));
    addDeduction(QStringLiteral("00001"), 1, 30, 20, QStringLiteral("N"));
    generateAgain();
    if (HasFatalFailure())
        return;
    const Context& c0 = ctx();
    ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6acode = 25"),
                  {c0.c2taxyear, c0.c2period}),
              0);
    // The same code of another company's control totals is no row of this one's grid: two
    // companies in one file, which no run makes.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6dcode) values ('XYZ', ?, ?, ?, 901, 26, 31)"),
         {ppt, c0.c2taxyear, c0.c2period});
    dm().ibquorin.commit();
    struct Seen {
        bool controlShown = false, allowShown = false, otherCompanyRow = true;
        QString code, desc, label;
        int allowcode = -1;
        bool dednShown = false, drawingsRefused = false;
        QString codeAfterDrawings, codeAfterCanteen;
    } seen;
    ASSERT_EQ(ctx().p7flag87, QStringLiteral("Y"));
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        pick(s, 5);
        seen.controlShown = s->dbgacontrol->isVisibleTo(s);
        seen.allowShown = s->dbgallow->isVisibleTo(s);
        seen.otherCompanyRow = rowOf(s->dbgacontrol, QStringLiteral("26")) >= 0;
        EXPECT_TRUE(clickRow(s->dbgacontrol, QStringLiteral("25")));
        seen.code = s->edtcode->text();
        seen.desc = s->edtdesc->text();
        seen.label = s->lblallded->text();
        seen.allowcode = ctx().allowcode;
        // Before pay is generated report 6 picks from the deduction codes themselves.
        ctx().p7flag87 = QStringLiteral("N");
        ctx().p7flag102 = QStringLiteral("Y");
        pick(s, 6);
        seen.dednShown = s->dbgdedn->isVisibleTo(s) && !s->dbgdcontrol->isVisibleTo(s);
        dialogs->clear();
        EXPECT_TRUE(clickRow(s->dbgdedn, QStringLiteral("20")));
        seen.drawingsRefused = dialogs->saw(QStringLiteral("Please select the Drawings Report"));
        seen.codeAfterDrawings = s->edtcode->text();
        EXPECT_TRUE(clickRow(s->dbgdedn, QStringLiteral("30")));
        seen.codeAfterCanteen = s->edtcode->text();
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_TRUE(seen.controlShown);
    EXPECT_FALSE(seen.allowShown);
    EXPECT_FALSE(seen.otherCompanyRow);
    EXPECT_EQ(seen.code, QStringLiteral("25"));
    EXPECT_EQ(seen.desc, QStringLiteral("Housing"));
    EXPECT_EQ(seen.label, QStringLiteral("Allowance Code"));
    EXPECT_EQ(seen.allowcode, 25);
    EXPECT_TRUE(seen.dednShown);
    EXPECT_TRUE(seen.drawingsRefused);
    EXPECT_NE(seen.codeAfterDrawings, QStringLiteral("20"));
    EXPECT_EQ(seen.codeAfterCanteen, QStringLiteral("30"));
}

// The specific box: a typed text other than "Yes" and "No" becomes "No", a double-click toggles;
// at "Yes" report 13 shows the company's council, names it in the file name and runs with it over
// that council's members alone;
// report 17 shows the society grid on the company's own
// society and a click chooses another.
TEST_F(CommonReportsScreen, SpecificCouncilAndMedicalAid)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvmedaid where m4comp = 'ABC'"));
    exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'CIM', 'Cimas')"));
    exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', 'PSM', 'Premier Service')"));
    exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('XYZ', 'ZZZ', 'Elsewhere')"));
    dm().ibquorin.commit();
    const QString nec = ctx().c2nec.trimmed();
    ASSERT_FALSE(nec.isEmpty());
    struct Seen {
        QString afterTyping, afterDouble, afterSecond;
        bool necGridShown = false, necGridHiddenAgain = false;
        QString necCode, necLabel, fileWithNec, fileWithoutNec;
        QStringList pdf;
        QString medCode, medDesc, medLabel, medAfterClick, fileWithMed;
        bool medGridShown = false, otherCompanySociety = true;
    } seen;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        pick(s, 13);
        QComboBox* necbox = comboOf(s, "cmbnec");
        typeCombo(necbox, QStringLiteral("Maybe"));
        seen.afterTyping = necbox->currentText();
        doubleClick(necbox);
        seen.afterDouble = necbox->currentText();
        seen.necGridShown = s->dbgnec->isVisibleTo(s);
        seen.necCode = s->edtcode->text();
        seen.necLabel = s->lblallded->text();
        seen.fileWithNec = s->edtfilename->text();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F10);
        if (QFileInfo::exists(repvars().pdffile))
            seen.pdf = pdfText(repvars().pdffile);
        doubleClick(necbox);
        seen.afterSecond = necbox->currentText();
        seen.necGridHiddenAgain = !s->dbgnec->isVisibleTo(s);
        seen.fileWithoutNec = s->edtfilename->text();

        ctx().q1compmedaid = QStringLiteral("PSM");
        pick(s, 17);
        QComboBox* medbox = comboOf(s, "cmbnec");
        doubleClick(medbox);
        seen.medGridShown = s->dbgmedaid->isVisibleTo(s);
        seen.otherCompanySociety = rowOf(s->dbgmedaid, QStringLiteral("ZZZ")) >= 0;
        seen.medCode = s->edtcode->text();
        seen.medDesc = s->edtdesc->text();
        seen.medLabel = s->lblallded->text();
        EXPECT_TRUE(clickRow(s->dbgmedaid, QStringLiteral("CIM")));
        seen.medAfterClick = s->edtcode->text();
        seen.fileWithMed = s->edtfilename->text();
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_EQ(seen.afterTyping, QStringLiteral("No"));
    EXPECT_EQ(seen.afterDouble, QStringLiteral("Yes"));
    EXPECT_TRUE(seen.necGridShown);
    EXPECT_EQ(seen.necCode, nec);
    EXPECT_EQ(seen.necLabel, QStringLiteral("NEC Code"));
    EXPECT_TRUE(seen.fileWithNec.contains(QLatin1Char(' ') + nec)) << seen.fileWithNec.toStdString();
    EXPECT_FALSE(dialogs->saw(kNoInformationToPrint)) << dialogs->texts().join('|').toStdString();
    // The take-on's staff belong to the council but none pays its levy (the pay run leaves their
    // council mark "N"), so the summary of the council's members runs and lists no one.
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5fnec = 'Y'")).toInt(), 0);
    EXPECT_TRUE(seen.pdf.contains(QStringLiteral("Staff 0"))) << seen.pdf.join('|').toStdString();
    EXPECT_FALSE(seen.pdf.join(QLatin1Char('\n')).contains(QStringLiteral("Tendai"))) << seen.pdf.join('|').toStdString();
    EXPECT_EQ(seen.afterSecond, QStringLiteral("No"));
    EXPECT_TRUE(seen.necGridHiddenAgain);
    EXPECT_FALSE(seen.fileWithoutNec.contains(QLatin1Char(' ') + nec + QLatin1Char(' ')));
    EXPECT_TRUE(seen.medGridShown);
    EXPECT_FALSE(seen.otherCompanySociety);
    EXPECT_EQ(seen.medCode, QStringLiteral("PSM"));
    EXPECT_EQ(seen.medDesc, QStringLiteral("Premier Service"));
    EXPECT_EQ(seen.medLabel, QStringLiteral("Medical Aid"));
    EXPECT_EQ(seen.medAfterClick, QStringLiteral("CIM"));
    EXPECT_TRUE(seen.fileWithMed.contains(QStringLiteral(" CIM"))) << seen.fileWithMed.toStdString();
}

// The range boxes of a report by period: "No" runs one period and hides the "to" boxes, a
// double-click to "Yes" shows them; the period dialog's choice is shown (one period while the box
// reads "No"); a monthly company's report 12 has one "Pay Period" box; report 154 without ZIMRA
// figures cannot be put to a range; a pay-point box without a pay point opens no dialog.
TEST_F(CommonReportsScreen, PeriodRangeBoxes)
{
    if (HasFatalFailure())
        return;
    const RangeDialogs savedDialogs = rangeDialogs();
    int periodDialogs = 0, pptDialogs = 0;
    rangeDialogs().showperiodrange = [&] {
        ++periodDialogs;
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        return true;
    };
    rangeDialogs().showpprange = [&] {
        ++pptDialogs;
        return true;
    };
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.reportno = 4;
    c.fromperiod = 2;
    c.toperiod = 2;
    {
        Tqveperreport s;
        s.show();
        QComboBox* range = comboOf(&s, "cmbrange");
        ASSERT_EQ(range->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(s.edtfromperiod->isVisibleTo(&s));
        EXPECT_FALSE(s.edttoperiod->isVisibleTo(&s));
        EXPECT_EQ(s.lblfromperiod->text(), QStringLiteral("Pay Period From"));
        doubleClick(range);
        EXPECT_EQ(range->currentText(), QStringLiteral("Yes"));
        EXPECT_TRUE(s.edttoperiod->isVisibleTo(&s));
        EXPECT_TRUE(s.edttodate->isVisibleTo(&s));
        click(s.edtfromperiod);
        EXPECT_EQ(periodDialogs, 1);
        EXPECT_EQ(s.edtfromperiod->text(), QStringLiteral("1"));
        EXPECT_EQ(s.edttoperiod->text(), QStringLiteral("2"));
        EXPECT_FALSE(s.edtfromdate->text().isEmpty());
        // Back to one period: the range ends where it ended.
        doubleClick(range);
        EXPECT_EQ(range->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(s.edttoperiod->isVisibleTo(&s));
        EXPECT_EQ(c.fromperiod, 2);
        EXPECT_EQ(c.toperiod, 2);
        // With "No" the dialog's range is one period, its first.
        click(s.edtfromperiod);
        EXPECT_EQ(c.fromperiod, 1);
        EXPECT_EQ(c.toperiod, 1);
        EXPECT_EQ(s.edttoperiod->text(), QStringLiteral("1"));
        // A typed text that is not "Yes" or "No" is "No".
        typeCombo(range, QStringLiteral("Both"));
        EXPECT_EQ(range->currentText(), QStringLiteral("No"));

        c.fromppt.clear();
        click(s.edtfromppt);
        EXPECT_EQ(pptDialogs, 0);
        c.fromppt = ppt;
        click(s.edtfromppt);
        EXPECT_EQ(pptDialogs, 1);

        pick(&s, 12);
        EXPECT_EQ(c.c2paid, QStringLiteral("M"));
        EXPECT_EQ(s.lblfromperiod->text(), QStringLiteral("Pay Period"));
        EXPECT_TRUE(s.edtfromperiod->isVisibleTo(&s));
        EXPECT_FALSE(s.edttoperiod->isVisibleTo(&s));

        pick(&s, 154);
        QComboBox* range154 = comboOf(&s, "cmbrange");
        doubleClick(range154);
        EXPECT_EQ(range154->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(s.edttoperiod->isVisibleTo(&s));
    }
    rangeDialogs() = savedDialogs;
}

// Report 34 (loan deductions) from the preview and PDF images: after the question, the screen
// points to the loans report, closes and nothing runs.
TEST_F(CommonReportsScreen, LoanDeductionsByPreviewPointToTheLoansReport)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    for (const char* image : {"imgpreview", "imgpdf"}) {
        c.callmode = QStringLiteral("C");
        c.reportno = 34;
        Tqveperreport s;
        s.show();
        QApplication::processEvents();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        s.findChild<QToolButton*>(QLatin1String(image))->click();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Please use Loans report to print current loan deductions")))
            << image << " " << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(dialogs->saw(notInThisVersionText(34))) << image;
        EXPECT_TRUE(repvars().pdffile.isEmpty()) << image;
        EXPECT_FALSE(s.isVisible()) << image;
    }
}

} // namespace

namespace {

// A ZIMRA report opens from the first month to the latest month of the year with this company's
// imported figures (another company's later month does not count).
TEST_F(CommonReportsScreen, ZimraReportOpensOnTheLatestImportedMonth)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values (?, '00001', ?, 1)"), {c.c2comp, c.viewyear});
    exec(QStringLiteral("insert into qvzimratax (z2comp, z2number, z2year, z2month) values ('ZZZ', '00001', ?, 2)"), {c.viewyear});
    c.callmode = QStringLiteral("P");
    c.reportno = 154;
    c.fromperiod = 3;
    c.toperiod = 3;
    c.yearupdates = 1;
    request().menuoption = QStringLiteral("Y");
    Tqveperreport s;
    EXPECT_EQ(request().menuoption, QStringLiteral("P"));
    EXPECT_EQ(s.edtfromperiod->text(), QStringLiteral("1"));
    EXPECT_EQ(c.fromperiod, 1);
    EXPECT_EQ(c.toperiod, 1);
}

// "Sum up Control Totals": the screen shows only "Correct Controls"; after the confirmation the
// stored total lines of the period are worked out again from its detail rows (in a period paid in
// the local currency only: the pay run's own combined totals, as local amounts, no US$), the
// completion is told and the screen closes; another company's control rows with the same keys
// stay as they were.
TEST_F(CommonReportsScreen, SumUpControlTotalsFromTheMenu)
{
    if (HasFatalFailure())
        return;
    const Context& c0 = ctx();
    const int year = scalar(QStringLiteral("select max(c6taxyear) from qvcontrol where c6comp = 'ABC'")).toInt();
    const int period = scalar(QStringLiteral("select max(c6period) from qvcontrol where c6comp = 'ABC' and c6taxyear = ?"), {year}).toInt();
    ASSERT_GT(period, 0);
    auto totals = [&](const QString& comp) {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6ppt, c6seq, c6azwl, c6ausd, c6dzwl, c6dusd, c6czwl, c6cusd from qvcontrol "
                                                        "where c6comp = ? and c6taxyear = ? and c6period = ? and c6seq >= 408 order by 1, 2"),
                                         {comp, year, period});
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 8; ++i)
                f << QString::number(q.value(i).toDouble(), 'f', 2);
            f[0] = q.value(0).toString().trimmed();
            out << f.join(QLatin1Char(' '));
        }
        return out;
    };
    ASSERT_EQ(c0.p7flag122, QStringLiteral("N"));
    // What the correction must give, per pay point: the sums of the detail rows (codes below 408),
    // as local amounts, no US$.
    QStringList expected;
    const QString ppts[] = {ppt, QStringLiteral("999")};
    for (const QString& p : ppts) {
        auto sum = [&](const char* what) {
            return num(QStringLiteral("select coalesce(sum(") + QLatin1String(what)
                           + QStringLiteral("), 0) from qvcontrol where c6comp = 'ABC' and c6ppt = ? and c6taxyear = ? and c6period = ? "
                                            "and c6seq < 408 and ")
                           + QLatin1String(std::strcmp(what, "c6aamt") == 0 ? "c6acode < 408" : "c6dcode < 408"),
                       {p, year, period});
        };
        const double gross = sum("c6aamt"), dedns = sum("c6damt"), company = sum("c6dqty");
        // The allowances: the earnings lines but the salary (here only the net rounding).
        const double allowances = num(QStringLiteral("select coalesce(sum(c6aamt), 0) from qvcontrol where c6comp = 'ABC' and "
                                                     "c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq < 408 and c6acode < 408 "
                                                     "and c6acode not in (0, 100)"),
                                      {p, year, period});
        auto line = [&](int n, double a, double d, double co) {
            expected << QStringLiteral("%1 %2 %3 0.00 %4 0.00 %5 0.00")
                        .arg(p.trimmed())
                        .arg(double(n), 0, 'f', 2)
                        .arg(a, 0, 'f', 2)
                        .arg(d, 0, 'f', 2)
                        .arg(co, 0, 'f', 2);
        };
        line(409, allowances, dedns, company);
        line(410, gross, gross - dedns, 0);
        line(411, gross, gross - dedns, 0);
    }
    // No other allowance than the net rounding.
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6seq < 408 and c6aamt <> 0 and "
                                 "c6acode not in (0, 101)")), 0);
    // Wrong totals, as a damaged file holds them: no run writes totals that are not the sums of
    // their detail rows.
    exec(QStringLiteral("update qvcontrol set c6azwl = 12345, c6dzwl = 12345, c6ausd = 12345 where c6comp = 'ABC' and c6seq >= 408"));
    // Another company's rows under the same keys: two companies in one file, which no run makes.
    exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6azwl) "
                        "select 'XYZ', c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, 777 from qvcontrol where c6comp = 'ABC'"));
    // The period counts as updated, so that past periods can be reported.
    exec(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', ?, ?, ?, ?)"),
         {cost, year, period, c0.c2paydate});
    dm().ibquorin.commit();
    const QStringList other = totals(QStringLiteral("XYZ"));
    struct Seen {
        bool correctShown = false, previewShown = true, pdfShown = true;
        int result = -1;
    } seen;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        auto* correct = s->findChild<QPushButton*>(QStringLiteral("btncorrect"));
        EXPECT_NE(correct, nullptr);
        if (!correct)
            return 0;
        seen.correctShown = correct->isVisible() && correct->text() == QLatin1String("Correct Controls");
        seen.previewShown = s->imgpreview->isVisible();
        seen.pdfShown = s->imgpdf->isVisible();
        ctx().fromperiod = period;
        ctx().toperiod = period;
        ctx().viewyear = year;
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        correct->click();
        seen.result = s->result();
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Sundry Options|On Advisement from Brelcove|Sum up Control Totals"));
    EXPECT_TRUE(seen.correctShown);
    EXPECT_FALSE(seen.previewShown);
    EXPECT_FALSE(seen.pdfShown);
    EXPECT_EQ(dialogs->texts(), (QStringList{QStringLiteral("Are you sure you want to Correct the Control Totals"),
                                             QStringLiteral("Control totals correction complete")}));
    EXPECT_EQ(seen.result, int(QDialog::Rejected));
    EXPECT_EQ(totals(QStringLiteral("ABC")), expected);
    EXPECT_EQ(totals(QStringLiteral("XYZ")), other);
}

} // namespace

namespace {

// A Standard Layouts menu item opens report 55 with its service; the paying-bank, reference and
// US$ boxes the service shows reach the file F8 writes: the chosen set's account, the currency of
// the box, and a paying account of the other currency refused with no file.
TEST_F(CommonReportsScreen, StandardLayoutCbzWritesTheFileOfThePayingBankChosen)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    setCurrencyMode(QStringLiteral("E"));
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 71, 'CBZ Bank')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('ABC', 71, 1, '06101')"));
    exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1, b4bbank, b4bbranch, b4bacnt, b4curr2)"
                        " values ('ABC', 'CBZ Head', 71, 1, '1111222233', 'N', 71, 1, '9999888877', 'Y')"));
    // As the employee screen saves them: Ann paid into her account at CBZ, Bo's local pay in cash
    // and his US$ salary into his US$ account there, the third employee in cash.
    exec(QStringLiteral("update qvmaster set m1first = 'Ann', m1pmethod = 'B', m1bank = 71, m1branch = 1, m1acnt = '4455667788' "
                        "where m1comp = 'ABC' and m1number = '00001'"));
    setSalary(QStringLiteral("00002"), 20000, 40,
              QStringLiteral("m1first = 'Bo', m1name = 'Dube', m1pmethod = 'C', m1nstpmethod = 'B', m1nstbank = 71, m1nstbranch = 1, "
                             "m1nstacnt = '5566'"));
    generateAgain();
    if (HasFatalFailure())
        return;
    // The run's transfer rows: Ann's local net, Bo's US$ net, nothing else.
    const double ann = transferNet(QStringLiteral("00001"), false), bo = transferNet(QStringLiteral("00002"), true);
    ASSERT_GT(ann, 0);
    ASSERT_GT(bo, 0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvbtransfer where b7comp = 'ABC'")), 2);
    ASSERT_EQ(scalar(QStringLiteral("select list(trim(b7fullname), '|') from (select b7fullname from qvbtransfer where b7comp = 'ABC' "
                                    "order by b7empno)"))
                  .toString(),
              QStringLiteral("Ann Moyo|Bo Dube"));

    QTemporaryDir out;
    struct Seen {
        bool bankbox = false, reference = false, quote = false, usdbox = false, closed = false;
        QString caption, referencetext;
    };
    // Opens the CBZ item, chooses the paying bank and the US$ box, presses F8 and answers Yes.
    const auto runCbz = [&](const QString& bank, const QString& usd) {
        Seen seen;
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveperreport*>(d);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            s->show();
            QApplication::processEvents();
            ctx().csvfolder = out.path();
            seen.bankbox = comboOf(s, "cmbbank")->isVisibleTo(s);
            seen.reference = s->edtreference->isVisibleTo(s);
            seen.referencetext = s->edtreference->text();
            seen.quote = comboOf(s, "cmballperiods")->isVisibleTo(s) && comboOf(s, "cmballperiods")->currentText() == QLatin1String("Yes");
            seen.usdbox = comboOf(s, "cmbusd")->isVisibleTo(s);
            typeCombo(comboOf(s, "cmbbank"), bank);
            comboOf(s, "cmbusd")->setCurrentText(usd);
            seen.caption = s->findChild<QLabel*>(QStringLiteral("lblnostra"))->text();
            dialogs->clear();
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F8);
            seen.closed = !s->isVisible();
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|CBZ"));
        return seen;
    };
    const auto written = [&out] {
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        if (files.size() != 1)
            return QByteArray("<files: ") + files.join(QLatin1Char('|')).toUtf8() + ">";
        QFile f(QDir(out.path()).filePath(files.first()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    };
    const Context& c = ctx();
    const QByteArray head = "Date,Bank Name,Bank Sort Code,Beneficiary Account No,Beneficiary Name,Amount,Currency,Remitter Name,"
                            "Remitter Account Number\r\n";
    const QByteArray date = c.c2paydate.toLatin1();
    const QByteArray coname = c.c2name.toLatin1();

    // First Bank (ZWG): the ZWG bank payment only, accounts with the apostrophe, the first account.
    Seen seen = runCbz(QStringLiteral("First Bank"), QStringLiteral("No"));
    EXPECT_TRUE(seen.bankbox);
    EXPECT_TRUE(seen.reference);
    EXPECT_TRUE(seen.quote);
    EXPECT_TRUE(seen.usdbox);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.caption, QStringLiteral("ZWG Acnt CBZ Bank"));
    EXPECT_TRUE(seen.referencetext.endsWith(QLatin1String(" Salary")) || seen.referencetext.endsWith(QLatin1String(" Wage")))
        << seen.referencetext.toStdString();
    EXPECT_EQ(written(), head + date + ",CBZ Bank,0006101,'4455667788,Ann Moyo," + amountText(ann) + ",ZWG," + coname + ",1111222233\r\n" +
                             date + ",CBZ Bank,06101,-,-," + amountText(ann) + "\r\n")
        << dialogs->texts().join('|').toStdString();
    for (const QString& f : QDir(out.path()).entryList(QDir::Files))
        QFile::remove(QDir(out.path()).filePath(f));

    // Second Bank pays US$: a ZWG file from it is refused, nothing written.
    seen = runCbz(QStringLiteral("Second Bank"), QStringLiteral("No"));
    EXPECT_EQ(seen.caption, QStringLiteral("US$ Acnt CBZ Bank"));
    EXPECT_TRUE(seen.closed);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("The chosen paying account pays in US$: the file cannot be written in the other currency")))
        << dialogs->texts().join('|').toStdString();

    // Second Bank with the US$ amounts: the US$ payment from the second account.
    seen = runCbz(QStringLiteral("Second Bank"), QStringLiteral("Yes"));
    EXPECT_EQ(written(), head + date + ",CBZ Bank,0006101,'5566,Bo Dube," + amountText(bo) + ",USD," + coname + ",9999888877\r\n" + date +
                             ",CBZ Bank,06101,-,-," + amountText(bo) + "\r\n")
        << dialogs->texts().join('|').toStdString();
}

} // namespace

namespace {

// The "Payment Date" of a transfer file: the date picked is the date every line, the trailer and the
// file name carry; the company keeps its own pay date once the screen is closed.
TEST_F(CommonReportsScreen, PaymentDatePickedIsTheDateTheTransferFileCarries)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    // The take-on company pays in the local currency only.
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("N"));
    exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 71, 'CBZ Bank')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('ABC', 71, 1, '06101')"));
    exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1) values ('ABC', 'CBZ Head', 71, 1, '1111', 'N')"));
    // Ann paid into her account at CBZ, as the employee screen saves it; the others in cash.
    exec(QStringLiteral("update qvmaster set m1first = 'Ann', m1pmethod = 'B', m1bank = 71, m1branch = 1, m1acnt = '4455' "
                        "where m1comp = 'ABC' and m1number = '00001'"));
    generateAgain();
    if (HasFatalFailure())
        return;
    const double net = transferNet(QStringLiteral("00001"), false);
    ASSERT_GT(net, 0);
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvbtransfer where b7comp = 'ABC'")), 1);
    const QString own = ctx().c2paydate;
    const QDate picked(2031, 4, 7);
    ASSERT_NE(own, picked.toString(QStringLiteral("dd/MM/yyyy")));
    QTemporaryDir out;
    bool shown = false;
    QString duringRun, fileName;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        ctx().csvfolder = out.path();
        auto* date = s->findChild<QDateEdit*>(QStringLiteral("dtppaydate"));
        EXPECT_NE(date, nullptr);
        if (!date)
            return 0;
        shown = date->isVisibleTo(s) && s->findChild<QLabel*>(QStringLiteral("lblpaydate"))->text() == QLatin1String("Payment Date");
        date->setDate(picked);
        duringRun = ctx().c2paydate;
        fileName = s->edtfilename->text();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F8);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|CBZ"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(duringRun, QStringLiteral("07/04/2031"));
    EXPECT_TRUE(fileName.contains(QStringLiteral("070431"))) << fileName.toStdString();
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(files.first(), fileName);
    QFile f(QDir(out.path()).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Date,Bank Name,Bank Sort Code,Beneficiary Account No,Beneficiary Name,Amount,Currency,Remitter Name,"
                           "Remitter Account Number\r\n07/04/2031,CBZ Bank,0006101,'4455,Ann Moyo," + amountText(net) + ",ZWG," +
                               ctx().c2name.toLatin1() + ",1111\r\n07/04/2031,CBZ Bank,06101,-,-," + amountText(net) + "\r\n");
    EXPECT_EQ(ctx().c2paydate, own);
}

} // namespace

namespace {

// TxtaCash: its US$ box reads "Output Amts in Cents"; "No" writes the amounts with two decimals,
// "Yes" in whole cents.
TEST_F(CommonReportsScreen, TxtaCashWritesCentsOnlyWhenItsBoxSaysSo)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("N"));
    // Ann paid by TxtaCash to her cell number, as the employee screen saves it; the others in cash.
    exec(QStringLiteral("update qvmaster set m1first = 'Ann', m1pmethod = 'T', m1bank = 0, m1branch = 0, m1acnt = '0771234567' "
                        "where m1comp = 'ABC' and m1number = '00001'"));
    generateAgain();
    if (HasFatalFailure())
        return;
    const double net = transferNet(QStringLiteral("00001"), false);
    ASSERT_GT(net, 0);
    ASSERT_EQ(scalar(QStringLiteral("select trim(b7field2) || '|' || trim(b7field3) || '|' || trim(b7pmethod) from qvbtransfer where b7comp = 'ABC'"))
                  .toString(),
              QStringLiteral("Ann|Moyo|T"));
    exec(QStringLiteral("update qvparam set p7flag83 = 'A' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ctx().p7flag83 = QStringLiteral("A");
    QTemporaryDir out;
    const auto runTxta = [&](const QString& cents) {
        QString caption, deflt;
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveperreport*>(d);
            if (!s)
                return 0;
            s->show();
            QApplication::processEvents();
            ctx().csvfolder = out.path();
            QComboBox* box = comboOf(s, "cmbusd");
            if (box->isVisibleTo(s))
                caption = s->findChild<QLabel*>(QStringLiteral("lblusd"))->text();
            deflt = box->currentText();
            box->setCurrentText(cents);
            dialogs->clear();
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F8);
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|TxtaCash"));
        EXPECT_EQ(caption, QStringLiteral("Output Amts in Cents"));
        EXPECT_EQ(deflt, QStringLiteral("No"));
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        if (files.size() != 1)
            return QByteArray("<files: ") + files.join(QLatin1Char('|')).toUtf8() + "> " + dialogs->texts().join('|').toUtf8();
        QFile f(QDir(out.path()).filePath(files.first()));
        const QByteArray all = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        f.close();
        QFile::remove(f.fileName());
        return all;
    };
    EXPECT_EQ(runTxta(QStringLiteral("No")), "0771234567," + amountText(net) + ",Moyo Ann\r\n");
    EXPECT_EQ(runTxta(QStringLiteral("Yes")), "0771234567," + QByteArray::number(cents(net)) + ",Moyo Ann\r\n");
}

} // namespace

namespace {

// The Stanbic item runs report 47 through the report run: each employee's record decides whether
// he is paid (by transfer, with an account), his payee name is built and kept, and the combined
// accounts spreadsheet carries the chosen employees in the service's columns.
TEST_F(CommonReportsScreen, StanbicTransfersWalkTheEmployeesIntoTheCombinedAccountsFile)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    exec(QStringLiteral("update qvparam set p7flag122 = 'N', p7flag99 = 'N', p7minbank = 0 where p7comp = 'ABC'"));
    exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', 71, 'Stanbic')"));
    exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1sortcode) values ('ABC', 71, 1, '03101')"));
    exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1) values ('ABC', 'Stanbic', 71, 1, '9000111', 'N')"));
    exec(QStringLiteral("update qvmaster set m1pmethod = 'B', m1acnt = '4455 667', m1bank = 71, m1branch = 1, m1first = 'Ann (Jo)',"
                        " m1name = 'Moyo' where m1comp = 'ABC' and m1number = '00001'"));
    exec(QStringLiteral("update qvmaster set m1pmethod = 'B', m1acnt = '', m1bank = 71, m1branch = 1 where m1comp = 'ABC' and m1number = '00002'"));
    exec(QStringLiteral("update qvpersonal set p6addr1 = '4 Fife Ave' where p6comp = 'ABC' and p6number = '00001'"));
    dm().ibquorin.commit();
    const double net = scalar(QStringLiteral("select m1net from qvmaster where m1comp = 'ABC' and m1number = '00001'")).toDouble();
    ASSERT_GT(net, 0);
    QTemporaryDir out;
    QString fileName;
    bool closed = false;
    QDate picked;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        ctx().csvfolder = out.path();
        // A payment date in another month: the reference follows it.
        picked = QDate::fromString(ctx().c2paydate, QStringLiteral("dd/MM/yyyy")).addMonths(1);
        s->findChild<QDateEdit*>(QStringLiteral("dtppaydate"))->setDate(picked);
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F8);
        fileName = s->edtfilename->text();
        closed = !s->isVisible();
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|Stanbic"));
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(files.first(), fileName);
    QFile f(QDir(out.path()).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    ASSERT_TRUE(picked.isValid());
    const QByteArray month = QLocale(QLocale::English).monthName(picked.month(), QLocale::ShortFormat).toLatin1();
    EXPECT_TRUE(all.contains("\"Beneficiary\",\"Bank Name\",\"Bank Code\",\"Beneficiary Account No\",\"Amount\",\"Currency\","
                             "\"Remitter Acnt\",\"Remitter Name\"\r\n"))
        << all.toStdString();
    const QByteArray line = "\"Moyo\",\"4455667\",\"03101\",\"" + QByteArray::number(net, 'f', 2) + "\",\"ZWG\",\"Salary " + month +
                            "\",\"4 Fife Ave\",\"\"\r\n";
    EXPECT_TRUE(all.contains(line)) << all.toStdString() << "\nwanted " << line.toStdString();
    // Employee 2 has no account, employee 3 is paid in cash: neither is in the file.
    EXPECT_EQ(all.count("\"Moyo\""), 1) << all.toStdString();
    // The payee name built afresh and kept; the split in the pay-master row.
    EXPECT_EQ(scalar(QStringLiteral("select m1payeename from qvmaster where m1comp = 'ABC' and m1number = '00001'")).toString().trimmed(),
              QStringLiteral("Ann Jo Moyo"));
    EXPECT_EQ(scalar(QStringLiteral("select p5field7 || '|' || p5field8 from qvpmaster where p5comp = 'ABC' and p5number = '00001'"))
                  .toString(),
              QStringLiteral("Ann (Jo)|Moyo"));
}

} // namespace

namespace {

// The specific bank and branch of a transfer file: the run pays only the payments of the bank and
// branch picked from the grids, and with none picked it writes nothing.
TEST_F(CommonReportsScreen, SpecificBankAndBranchPaysOnlyThatBranch)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("delete from qvcobank where b4comp = 'ABC'"));
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("N"));
    for (int bank : {71, 72}) {
        exec(QStringLiteral("insert into qvbnk (b3comp, b3bank, b3name) values ('ABC', ?, ?)"), {bank, QStringLiteral("Bank %1").arg(bank)});
        exec(QStringLiteral("insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', ?, 1, 'Main', '06101')"), {bank});
    }
    exec(QStringLiteral("insert into qvcobank (b4comp, b4name, b4bank, b4branch, b4acnt, b4curr1) values ('ABC', 'Head', 71, 1, '1111', 'N')"));
    // Payee 1 paid into his account at bank 71, payee 2 at bank 72, as the employee screen saves
    // them; the third employee in cash.
    for (int k : {1, 2})
        exec(QStringLiteral("update qvmaster set m1first = 'Payee', m1name = ?, m1pmethod = 'B', m1bank = ?, m1branch = 1, m1acnt = ? "
                            "where m1comp = 'ABC' and m1number = ?"),
             {QString::number(k), 70 + k, QStringLiteral("55%1").arg(k), QStringLiteral("0000%1").arg(k)});
    generateAgain();
    if (HasFatalFailure())
        return;
    const double second = transferNet(QStringLiteral("00002"), false);
    ASSERT_GT(transferNet(QStringLiteral("00001"), false), 0);
    ASSERT_GT(second, 0);
    // The dual payment switched on once the pay was generated, as the Company Flags screen saves it.
    exec(QStringLiteral("update qvparam set p7flag112 = 'Y', p7flag99 = 'N' where p7comp = 'ABC'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    QTemporaryDir out;
    bool memo = false;
    const auto runCbz = [&](bool pick) {
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveperreport*>(d);
            if (!s)
                return 0;
            s->show();
            QApplication::processEvents();
            // Dual payments without payee postings: the note on the cash advances.
            memo = s->Memo1->isVisibleTo(s) && s->Memo1->text().startsWith(QLatin1String("The Dual Payment Flag has been \n"));
            ctx().csvfolder = out.path();
            typeCombo(comboOf(s, "cmbnec"), QStringLiteral("Yes"));
            if (pick) {
                EXPECT_TRUE(s->dbgbank->isVisibleTo(s));
                EXPECT_TRUE(clickRow(s->dbgbank, QStringLiteral("72")));
                EXPECT_TRUE(clickRow(s->dbgbranch, QStringLiteral("1")));
            }
            dialogs->clear();
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F8);
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("&Pay Run|Bank Transfers|Standard Layouts|CBZ"));
    };
    runCbz(false);
    EXPECT_TRUE(memo);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Choose the Bank and Branch of the Specific Bank and Branch"))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    runCbz(true);
    const QStringList files = QDir(out.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(files.first().contains(QStringLiteral(" Branch 1"))) << files.first().toStdString();
    QFile f(QDir(out.path()).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.contains(",'552,Payee 2," + amountText(second) + ",")) << all.toStdString();
    EXPECT_FALSE(all.contains("Payee 1")) << all.toStdString();
}

} // namespace

namespace {

// The SMS Net Pay item: the SMS image is shown for report 60 only; with no employee whose cell
// number is good its run finds nobody, sending nothing and writing no message log.
TEST_F(CommonReportsScreen, SmsNetPayWithNoGoodCellNumberSendsNothing)
{
    if (HasFatalFailure())
        return;
    bool sms = false, excel = true;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        sms = s->imgsms->isVisibleTo(s);
        excel = s->imgexcel->isVisibleTo(s);
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F12);
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("&Pay Run|Bank Transfers|SMS Net Pay"));
    EXPECT_TRUE(sms);
    EXPECT_FALSE(excel);
    EXPECT_TRUE(dialogs->saw(kNoInformationToPrint)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvlogit")).toInt(), 0);
}

} // namespace

namespace {

// "YTD Control Totals" over two periods of the pay-run company paid and closed by the runs: each code line carries the
// number of the year's employees paid that allowance or deduction in the range, each counted once
// over both periods; another company's rows under other numbers count for nothing; over the
// company's whole pay-point list a row of a pay point outside the list counts too, over a part
// of it only the pay points of the range.
TEST_F(CommonReportsScreen, YtdControlTotalsCountTheYearsEmployeesOfEachCode)
{
    if (HasFatalFailure())
        return;
    // The earnings and the deduction of each period, as the input screens save them.
    const auto inputs = [&] {
        for (const auto& [number, amt] : {std::pair{"00001", 2500.0}, std::pair{"00002", 1500.0}})
            if (scalar(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 14"), {QLatin1String(number)}).toInt() == 0)
                addEarning(QLatin1String(number), 1, 14, amt, 0, QStringLiteral("N"));
        if (scalar(QStringLiteral("select count(*) from qvless where l1comp = 'ABC' and l1number = '00003' and l1dedn = 21")).toInt() == 0)
            addDeduction(QStringLiteral("00003"), 1, 21, 150, QStringLiteral("N"));
    };
    inputs();
    const int year = ctx().c2taxyear, first = ctx().c2period;
    // The period generated already, closed by the pay update; the next one started, paid and
    // closed by the runs with the same lines.
    qv::dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    startNextPeriod();
    if (HasFatalFailure())
        return;
    const int last = ctx().c2period;
    ASSERT_EQ(last, first + 1);
    inputs();
    payAndClosePeriod();
    if (HasFatalFailure())
        return;
    for (int p : {first, last}) {
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1allow = 14 and y1year = ? and y1period = ?"), {year, p}).toInt(), 2) << p;
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2dedn = 21 and y2year = ? and y2period = ?"), {year, p}).toInt(), 1) << p;
    }
    for (const char* number : {"00005", "00006"}) {
        // Another company's employees under other numbers, paid the same codes: the take-on run
        // makes one company of this file, so the second company's year-to-date lines are written
        // here by hand.
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1ppt, y1allow, y1amt) "
                            "values ('XYZ', ?, ?, ?, 1, ?, 14, 10)"),
             {QLatin1String(number), year, first, ppt});
        // The same second company's deduction line, written by hand for the same reason.
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2ppt, y2dedn, y2amt) "
                            "values ('XYZ', ?, ?, ?, 1, ?, 21, 10)"),
             {QLatin1String(number), year, first, ppt});
    }
    // A line of this company at a pay point that is not on its list: the pay update writes each
    // line under the employee's pay point, which is on the list, so no run makes this line.
    exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1ppt, y1allow, y1amt) "
                        "values ('ABC', '00004', ?, ?, 1, 'ZZZ', 14, 10)"),
         {year, first});
    dm().ibquorin.commit();
    Context& c = ctx();
    ASSERT_TRUE(e09startppt());
    const QString whole = c.pptlistfirst, lastppt = c.pptlistlast;
    ASSERT_EQ(whole.trimmed(), ppt.trimmed());
    c.reportno = 52;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("P");
    c.viewyear = year;
    c.fromperiod = first;
    c.toperiod = last;
    request().menuoption = QStringLiteral("Y");
    auto counts = [&](int line) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t4amt5, t4amt6 from qvtemp where t4comp = 'ABC' and t4seq = ?"), {line});
        return q.next() ? std::pair<int, int>(q.value(0).toInt(), q.value(1).toInt()) : std::pair<int, int>(-1, -1);
    };
    struct Case {
        QString from;
        int housing;   // employees of allowance 14
    } cases[] = {{whole, 3}, {QStringLiteral("  0"), 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from.toStdString());
        c.fromppt = k.from;
        c.toppt = lastppt;
        ASSERT_TRUE(preparerun({})) << commonrun().message.toStdString();
        EXPECT_EQ(counts(0).first, 3);           // the salary: all three
        EXPECT_EQ(counts(14).first, k.housing);  // 00001 and 00002 in both periods, once each
        EXPECT_EQ(counts(21).second, 1);         // 00003
    }
}

} // namespace

namespace {

// "CILL Check" from its menu item (report 58 over past periods): after an updated period and the
// next one generated, F10 prints the cash in lieu of leave of the last three periods. Employee 1
// was paid two days at his leave rate in the updated period and has no days on his record, so nothing is
// expected of it and the whole amount shows as the difference; the others were paid none and are
// not listed.
TEST_F(CommonReportsScreen, CillCheckPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    const int year = ctx().c2taxyear, first = ctx().c2period;
    // Two days' cash in lieu of leave entered for employee 1, valued at his leave rate as the
    // wage screen values it, and the period generated again, then updated.
    const double cill = std::round(2 * num(QStringLiteral("select m1lrate from qvmaster where m1comp = 'ABC' and m1number = '00001'")) * 100) / 100;
    ASSERT_GT(cill, 0);
    const QString paid = QLocale(QLocale::English).toString(cill, 'f', 2);
    addEarning(QStringLiteral("00001"), 1, 8, cill, 2, QStringLiteral("N"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    updateAndGenerateNext();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2period, first + 1);
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1allow = 8 and y1year = ? and y1period = ?"), {year, first}).toInt(), 1);
    exec(QStringLiteral("update qvmaster set m1days = 0 where m1comp = 'ABC' and m1number = '00001'"));
    dm().ibquorin.commit();
    const QString pdf = pdfFromMenu(dialogs, QStringLiteral("Rep&orts|&Reports by Period|Monthly Compar&isons|CI&LL Check"));
    EXPECT_FALSE(dialogs->saw(notInThisVersionText(58))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    const QString heads = QStringLiteral("CILL Per %1 Expected Diff CILL Per %2 Expected Diff").arg(first + 1).arg(first);
    EXPECT_TRUE(text.contains(QStringLiteral("Specific Allowance for last 3 Periods"))) << text.toStdString();
    EXPECT_TRUE(text.contains(heads)) << text.toStdString();
    QStringList figures;
    for (const QString& l : lines)
        if (l.contains(paid) || l.startsWith(QLatin1String("0000")))
            figures << l;
    ASSERT_EQ(figures.size(), 3) << text.toStdString();
    EXPECT_TRUE(figures[0].startsWith(QLatin1String("00001 "))) << figures[0].toStdString();
    for (const QString& f : figures)
        EXPECT_TRUE(f.endsWith(QStringLiteral(" 0.00 0.00 0.00 %1 0.00 -%1 0.00 0.00 0.00").arg(paid))) << f.toStdString();
    EXPECT_TRUE(figures[1].startsWith(QLatin1String("Pay Point Totals "))) << figures[1].toStdString();
    EXPECT_TRUE(figures[2].startsWith(QLatin1String("Company Totals "))) << figures[2].toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("00002"))) << text.toStdString();
}

// "Current Net Pay" from its menu item: report 48 goes through the Common Reports run to its
// listing; the PDF lists every generated employee with the net pay of his month-to-date row and
// the company total is their sum.
TEST_F(CommonReportsScreen, CurrentNetPayPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    const QString pdf = pdfFromMenu(dialogs, QStringLiteral("Rep&orts|Current &Earnings|Current &Net Pay"));
    EXPECT_FALSE(dialogs->saw(notInThisVersionText(48))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Current Net Pay")));
    double total = 0;
    int listed = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3net from qvmtd where m3comp = ? order by m3number"), {ctx().c2comp});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const double net = q.value(1).toDouble();
        total += net;
        bool found = false;
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(QLocale(QLocale::English).toString(net, 'f', 2)))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << net << "\n" << text.toStdString();
        ++listed;
    }
    EXPECT_EQ(listed, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 3 Company Totals ") + QLocale(QLocale::English).toString(total, 'f', 2)))
        << text.toStdString();
}

// "Summarised NSSA Earnings" from the NSSA menu (report 67): F10 prints every paid employee's net
// salary of his month-to-date row; F8 writes the spreadsheet without a question; the Excel image
// asks first and its No closes the screen, writing nothing. F8 on the remittance advice (which the
// spreadsheet does not serve) says so and leaves the screen open.
TEST_F(CommonReportsScreen, SummarisedNssaEarningsPdfAndSpreadsheet)
{
    if (HasFatalFailure())
        return;
    QTemporaryDir out;
    QString pdf, sheet;
    bool closedByNo = false;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        ctx().csvfolder = out.path();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        EXPECT_EQ(dialogs->pendingAnswers(), 0u);
        press(s, Qt::Key_F8);
        sheet = vars().outfilepath;
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(QFileInfo::exists(sheet)) << sheet.toStdString() << " " << dialogs->texts().join('|').toStdString();
        QFile::remove(sheet);
        // The e-mail run (F9) asks first; answered No it does nothing. Answered Yes it writes the
        // PDF and sends it: with no report mailbox set up, the send fails and says so.
        dialogs->clear();
        dialogs->answer(Answer::No);
        press(s, Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Are you sure you want to Email this report?")});
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F9);
        EXPECT_TRUE(QFileInfo::exists(repvars().pdffile)) << repvars().pdffile.toStdString();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Error Sending Email\nThe report mailbox is not set up.")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(s->isVisible());
        dialogs->clear();
        dialogs->answer(Answer::No);
        s->imgexcel->click();
        closedByNo = !s->isVisible();
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("&NSSA Returns|&Current Period|Su&mmarised NSSA Earnings"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Summarised Earnings for NSSA"))) << text.toStdString();
    const QLocale english(QLocale::English);
    double total = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3netsal from qvmtd where m3comp = ? order by m3number"), {ctx().c2comp});
    int listed = 0;
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const double netsal = q.value(1).toDouble();
        total += netsal;
        bool found = false;
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(english.toString(netsal, 'f', 2)))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << netsal << "\n" << text.toStdString();
        ++listed;
    }
    EXPECT_EQ(listed, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 3 Company Totals ") + english.toString(total, 'f', 2))) << text.toStdString();
    // The spreadsheet was written (and removed before the image's No, which wrote nothing again).
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(sheet));
    EXPECT_TRUE(closedByNo);

    // The remittance advice has no spreadsheet.
    bool open = false;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        ctx().csvfolder = out.path();
        dialogs->clear();
        press(s, Qt::Key_F8);
        open = s->isVisible();
        press(s, Qt::Key_Escape);
        return s->result();
    });
    menu->click(QStringLiteral("&NSSA Returns|&Current Period|&Current NSSA Remittance Advice"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("We are sorry but this option 23 is not available in Excel "))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(open);
}

} // namespace

namespace {

// "Top 10 Sundry Dedns" from its menu item over the generated pay run: F10 writes the PDF of the
// period's most-used deduction codes, every employee with PAYE listed with his month-to-date PAYE.
TEST_F(CommonReportsScreen, TopDeductionsPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    const QString pdf = pdfFromMenu(dialogs, QStringLiteral("Rep&orts|Current &Deductions|T&op 10 Sundry Dedns"));
    EXPECT_FALSE(dialogs->saw(notInThisVersionText(12))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Top 10 Current Deductions"))) << text.toStdString();
    // The control totals' total lines (410, 411) are not codes and head no column.
    for (const QString& l : lines) {
        if (l.contains(QLatin1String("Number Name First Name"))) {
            EXPECT_FALSE(l.contains(QLatin1String("410")) || l.contains(QLatin1String("411"))) << l.toStdString();
        }
    }
    int listed = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye from qvmtd where m3comp = ? and m3paye <> 0 order by m3number"),
                                     {ctx().c2comp});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const QString paye = QLocale(QLocale::English).toString(q.value(1).toDouble(), 'f', 2);
        bool found = false;
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(paye))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << paye.toStdString() << "\n" << text.toStdString();
        ++listed;
    }
    EXPECT_GT(listed, 0);
}

} // namespace

namespace {

// The signature lists from their menu items over the generated pay run: the net signature listing
// (its options shown, F10 after its question) lists every paid employee with the net pay of his
// month-to-date row; the preview image asks first and No leaves everything as it was; the pay labels
// come out on their label sheet.
TEST_F(CommonReportsScreen, SignatureListAndLabelsFromTheMenu)
{
    if (HasFatalFailure())
        return;
    installCurrentReportScreens();
    QString caption, pdf;
    bool methodShown = false, firstShown = true, fileShown = true;
    QString labels;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqvqcurrentpmenu*>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        dialogs->clear();
        if (s->mode() == 3) {
            caption = s->windowTitle();
            methodShown = s->findChild<QComboBox*>(QStringLiteral("cmbpaymethod"))->isVisibleTo(s);
            firstShown = s->findChild<QComboBox*>(QStringLiteral("cmbfirst"))->isVisibleTo(s);
            fileShown = s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->isVisibleTo(s);
            // The image asks; No runs nothing.
            dialogs->answer(Answer::No);
            repvars().pdffile.clear();
            click(s->findChild<QLabel*>(QStringLiteral("imgpreview")));
            EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this report?")));
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F10);
            pdf = repvars().pdffile;
        } else {
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F10);
            labels = repvars().pdffile;
        }
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("&Pay Run|Signature  /  Coinage Reports|Net Signature Listing"));
    EXPECT_EQ(caption, QStringLiteral("Net Signature Listing"));
    EXPECT_TRUE(methodShown);
    EXPECT_FALSE(firstShown);
    EXPECT_FALSE(fileShown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?"))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("ABC Signatures for Net Pay  "))) << pdf.toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Net Salary Signature Report")));
    double total = 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3net from qvmtd where m3comp = ? order by m3number"), {ctx().c2comp});
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const QString net = QLocale(QLocale::English).toString(q.value(1).toDouble(), 'f', 2);
        total += q.value(1).toDouble();
        bool found = false;
        for (const QString& l : lines)
            if (l.contains(QLatin1Char(' ') + number + QLatin1Char(' ')) && l.contains(net))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << net.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Employees Printed 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(total, 'f', 2))) << text.toStdString();

    menu->click(QStringLiteral("Rep&orts|Current &Earnings|Employee &Labels"));
    ASSERT_TRUE(QFileInfo::exists(labels)) << labels.toStdString() << " " << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(qvtest::pdfPageCount(labels), 1);
    EXPECT_EQ(pdfText(labels).join(' ').count(QStringLiteral("Employee 0000")), 3) << pdfText(labels).join('\n').toStdString();
}

} // namespace

namespace {

// "PAYE" of the current deductions menu (report 1): F10 writes the current PAYE listing, every
// employee with PAYE on his line with his month-to-date PAYE; the same request run directly gives
// the same pages.
TEST_F(CommonReportsScreen, CurrentPayeListingPdfFromTheMenu)
{
    if (HasFatalFailure())
        return;
    QTemporaryDir out;
    QString pdf;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        ctx().pdffolder = out.path();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Rep&orts|Current &Deductions|Standa&rd Deductions|&PAYE"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Current PAYE Report"))) << text.toStdString();
    const QLocale english(QLocale::English);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye from qvmtd where m3comp = ? and m3paye <> 0 order by m3number"),
                                     {ctx().c2comp});
    int listed = 0;
    double total = 0;
    while (q.next()) {
        const QString number = q.value(0).toString().trimmed();
        const double paye = q.value(1).toDouble();
        total += paye;
        bool found = false;
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(english.toString(paye, 'f', 2)))
                found = true;
        EXPECT_TRUE(found) << number.toStdString() << " " << paye << "\n" << text.toStdString();
        ++listed;
    }
    EXPECT_GT(listed, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals ") + english.toString(total, 'f', 2))) << text.toStdString();
    // The same request run directly: the same lines but for the run's time.
    const QString first = QFileInfo(pdf).absoluteFilePath() + QStringLiteral(".menu.pdf");
    QFile::rename(pdf, first);
    ctx().printmode = QStringLiteral("F");
    const CommonRunBoxes boxes = commonrun().boxes;   // a copy: the run starts its state afresh
    ASSERT_TRUE(runCommonReport(boxes)) << dialogs->texts().join('|').toStdString();
    auto withoutRunTime = [](QStringList l) {
        l.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Run on ")); });
        return l;
    };
    EXPECT_EQ(withoutRunTime(pdfText(repvars().pdffile)), withoutRunTime(pdfText(first)));
}

} // namespace

namespace {

// "Pension" of the current standard deductions (report 4) over the generated pay run, the
// employees given pension contributions: F10 writes the PDF of the current pension report, every
// contributing employee listed with his month-to-date contributions and their total, and the same
// PDF as its opener prints directly.
TEST_F(CommonReportsScreen, CurrentPensionPdfFromTheMenuEqualsTheOpener)
{
    if (HasFatalFailure())
        return;
    // The contributions typed for the two members (the company's pension not worked out by the
    // run), as the company and Financial Details screens keep them, and the pay generated again:
    // their month-to-date rows and the period's control total of code 90 are the run's.
    exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
    for (const char* number : {"00001", "00003"}) {
        exec(QStringLiteral("update qvmaster set m1penfl = 'Y' where m1comp = 'ABC' and m1number = ?"), {QLatin1String(number)});
        if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {QLatin1String(number)}) == 0)
            exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {QLatin1String(number)});
        exec(QStringLiteral("update qvmoney set m2pensione = 150.25, m2pensionc = 225.5 where m2comp = 'ABC' and m2number = ?"), {QLatin1String(number)});
    }
    generateAgain();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3pensione = 150.25 and m3pensionc = 225.5")), 2);
    ASSERT_EQ(cents(num(QStringLiteral("select sum(c6damt) from qvcontrol where c6comp = 'ABC' and c6dcode = 90 and c6ppt = ?"), {ppt})), 30050);
    QString pdf;
    QStringList screenText;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        screenText = pdfText(pdf);
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Rep&orts|Current &Deductions|Standa&rd Deductions|Pens&ion"));
    EXPECT_FALSE(dialogs->saw(notInThisVersionText(4))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QString text = screenText.join(QLatin1Char('\n'));
    int listed = 0;
    for (const QString& l : screenText)
        if (l.contains(QLatin1String("63-1234")) && l.endsWith(QLatin1String("150.25 225.50 375.75")))
            ++listed;
    EXPECT_EQ(listed, 2) << text.toStdString();
    bool totals = false;
    for (const QString& l : screenText)
        if (l.startsWith(QLatin1String("Employees 2 Company Totals")) && l.endsWith(QLatin1String("300.50 451.00 751.50")))
            totals = true;
    EXPECT_TRUE(totals) << text.toStdString();
    // The same report by its opener.
    QFile::remove(pdf);
    ctx().printmode = QStringLiteral("F");
    ctx().reportno = 4;
    ctx().callmode = QStringLiteral("C");
    ASSERT_TRUE(printpension());
    EXPECT_EQ(pdfText(repvars().pdffile), screenText);
}

// The pension item's spreadsheet (F8): the pay-point totals box, never shown, reads "Yes" for the
// report, so the sheet closes the pay point with "Pay Point Totals" and the sums of the
// contributions the pay run stored. The members' contributions are the amounts typed for them
// (the company's pension not worked out by the run), as the company and Financial Details
// screens keep them.
TEST_F(CommonReportsScreen, CurrentPensionSheetFromTheMenuTotalsThePayPoint)
{
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1penfl = 'Y' where m1comp = 'ABC'"));
    const std::tuple<const char*, double, double> typed[] = {{"00001", 150.25, 225.5}, {"00003", 40, 60}};
    for (const auto& [number, emp, comp] : typed) {
        if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {QLatin1String(number)}) == 0)
            exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {QLatin1String(number)});
        exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"), {emp, comp, QLatin1String(number)});
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double emp = num(QStringLiteral("select sum(m3pensione) from qvmtd where m3comp = 'ABC'"));
    const double comp = num(QStringLiteral("select sum(m3pensionc) from qvmtd where m3comp = 'ABC'"));
    ASSERT_GT(emp, 0);
    QString file, box;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        box = comboOf(s, "cmbppt")->currentText();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        press(s, Qt::Key_F8);
        file = vars().outfilepath;
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Rep&orts|Current &Deductions|Standa&rd Deductions|Pens&ion"));
    EXPECT_EQ(box, QStringLiteral("Yes"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    auto cell = [](double v) { return QLatin1Char('"') + QString::number(v, 'f', 2) + QLatin1Char('"'); };
    const QString sums = cell(emp) + QLatin1Char(',') + cell(comp) + QLatin1Char(',') + cell(emp + comp);
    const QStringList totals = lines.filter(QStringLiteral("\"Pay Point Totals\""));
    ASSERT_EQ(totals.size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(totals.first().startsWith(QStringLiteral("\"Pay Point Totals\",\"") + ppt.trimmed() + QLatin1Char('"'))) << totals.first().toStdString();
    EXPECT_TRUE(totals.first().contains(sums)) << totals.first().toStdString() << " | " << sums.toStdString();
}

// The PAYE item's spreadsheet (F8) by the pay-point totals box, never shown: "Output Pay Point
// Totals" "Yes" writes the compact form (no description or grade, the TIN number beside the ID);
// a company paying in ZWG has the box as "Excel Format for Re-Import" "No" and gets the full form.
TEST_F(CommonReportsScreen, CurrentPayeSheetFromTheMenuTakesItsFormByThePayPointBox)
{
    if (HasFatalFailure())
        return;
    struct Case {
        const char* mode;   // the company's currency mode, as its parameters screen keeps it
        const char* caption;
        const char* box;
        const char* head;
    };
    const Case cases[] = {
        {"E", "Output Pay Point Totals", "Yes", "\"Pay Point\",\"Number\",\"Name\",\"First Name\",\"ID Number\",\"Tin Number\",\"PAYE\""},
        {"N", "Excel Format for Re-Import", "No", "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\""},
    };
    for (const Case& k : cases) {
        exec(QStringLiteral("update qvparam set p7flag122 = ? where p7comp = 'ABC'"), {QLatin1String(k.mode)});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        QString file, box, caption;
        screens().setModalRunner([&](QDialog* d) {
            auto* s = qobject_cast<Tqveperreport*>(d);
            if (!s)
                return 0;
            s->show();
            QApplication::processEvents();
            box = comboOf(s, "cmbppt")->currentText();
            caption = s->findChild<QLabel*>(QStringLiteral("lblppt"))->text();
            dialogs->clear();
            dialogs->answer(Answer::Yes);
            press(s, Qt::Key_F8);
            file = vars().outfilepath;
            press(s, Qt::Key_Escape);
            return s->result();
        });
        auto menu = std::make_unique<Tqvmenu>();
        menu->click(QStringLiteral("Rep&orts|Current &Deductions|Standa&rd Deductions|&PAYE"));
        EXPECT_EQ(box, QLatin1String(k.box)) << k.mode;
        EXPECT_EQ(caption, QLatin1String(k.caption)) << k.mode;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k.mode << " " << file.toStdString() << " " << dialogs->texts().join('|').toStdString();
        const QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(text.contains(QLatin1String(k.head))) << k.mode << " " << text.toStdString();
        f.close();
        QFile::remove(file);
    }
}

} // namespace

// "Composite Report": the current period's control sheet and the payroll summary of the
// employees paid, one PDF of its own name; nothing else is written and the report's own file
// name stays in its box.
TEST_F(CommonReportsScreen, CompositeReportButtonWritesOnePdfSheetThenSummary)
{
    if (HasFatalFailure())
        return;
    QString fileBefore, fileAfter, pdf;
    QStringList filesBefore, filesAfter;
    bool shown = false;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        auto* button = s->findChild<QPushButton*>(QStringLiteral("btncomp"));
        EXPECT_NE(button, nullptr);
        if (!button)
            return 0;
        shown = button->isVisibleTo(s);
        fileBefore = s->edtfilename->text();
        filesBefore = QDir(ctx().pdffolder).entryList(QDir::Files);
        dialogs->clear();
        // "No" writes nothing.
        dialogs->answer(Answer::No);
        button->click();
        EXPECT_EQ(QDir(ctx().pdffolder).entryList(QDir::Files), filesBefore);
        dialogs->answer(Answer::Yes);
        button->click();
        pdf = repvars().pdffile;
        filesAfter = QDir(ctx().pdffolder).entryList(QDir::Files);
        fileAfter = s->edtfilename->text();
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF")));
    const Context& c = ctx();
    const QString stamp = c.c2paydate.left(2) + c.c2paydate.mid(3, 2) + c.c2paydate.mid(8, 2);
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral("ABC Composite %1.pdf").arg(stamp));
    QStringList added = filesAfter;
    for (const QString& f : filesBefore)
        added.removeAll(f);
    EXPECT_EQ(added, QStringList{QFileInfo(pdf).fileName()});
    EXPECT_EQ(fileAfter, fileBefore);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs->texts().join('|').toStdString();
    const int pages = qvtest::pdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const QString first = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(first.contains(QStringLiteral("Control Totals Report"))) << first.toStdString();
    const QString last = qvtest::pdfPageLines(pdf, pages).join(QLatin1Char('\n'));
    EXPECT_TRUE(last.contains(QStringLiteral("Company Totals"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("Control Totals Report")));
    // The summary is the one the opener prints for the same employees.
    const QStringList all = pdfText(pdf);
    EXPECT_TRUE(all.join(QLatin1Char('\n')).contains(QStringLiteral("Moyo")));
}

namespace {

// The code boxes of the top-ten reports: report 12 opened from its menu item shows the period's
// deduction codes with employees, in the control totals' order, each described by its name (the
// total lines and work codes never); another report picked from the list hides and empties them;
// report 11 over a period with no allowance codes says so when the period is picked.
TEST_F(CommonReportsScreen, TopCodeBoxesShowThePeriodsCodes)
{
    if (HasFatalFailure())
        return;
    Context& c = ctx();
    QStringList codes, descs;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t.c6dcode, t.c6dnum, d.d1desc from qvcontrol t left join qvdedn d on "
                                                    "d.d1comp = t.c6comp and d.d1dedn = t.c6dcode where t.c6comp = ? and t.c6ppt = '999' "
                                                    "and t.c6taxyear = ? and t.c6period = ? order by t.c6seq"),
                                     {c.c2comp, c.c2taxyear, c.c2period});
    while (q.next()) {
        const int code = q.value(0).toInt();
        if (code <= 0 || q.value(1).toInt() <= 0 || (code >= 103 && code <= 110) || (code >= 208 && code <= 211) || (code >= 408 && code <= 413))
            continue;
        codes << QString::number(code);
        descs << QString::number(code) + QLatin1Char(' ') + q.value(2).toString().trimmed();
    }
    ASSERT_FALSE(codes.isEmpty());
    ASSERT_LE(codes.size(), 14);
    const RangeDialogs savedDialogs = rangeDialogs();
    rangeDialogs().showperiodrange = [] {
        ctx().viewyear = ctx().c2taxyear - 1;   // a year without control totals
        ctx().fromperiod = 1;
        ctx().toperiod = 1;
        return true;
    };
    c.callmode = QStringLiteral("C");
    c.reportno = 12;
    {
        Tqveperreport s;
        s.show();
        QApplication::processEvents();
        for (int n = 1; n <= 14; ++n) {
            auto* code = s.findChild<QLineEdit*>(QStringLiteral("edtcode%1").arg(n));
            auto* desc = s.findChild<QLineEdit*>(QStringLiteral("edtdesc%1").arg(n));
            ASSERT_TRUE(code && desc) << n;
            EXPECT_TRUE(code->isVisibleTo(&s) && desc->isVisibleTo(&s)) << n;
            EXPECT_EQ(code->text(), n <= codes.size() ? codes[n - 1] : QString()) << n;
            EXPECT_EQ(desc->text(), n <= descs.size() ? descs[n - 1] : QString()) << n;
        }
        pick(&s, 5);
        for (int n = 1; n <= 14; ++n) {
            auto* code = s.findChild<QLineEdit*>(QStringLiteral("edtcode%1").arg(n));
            EXPECT_FALSE(code->isVisibleTo(&s)) << n;
            EXPECT_TRUE(code->text().isEmpty()) << n;
        }
    }
    c.callmode = QStringLiteral("P");
    c.reportno = 11;
    c.viewyear = c.c2taxyear;
    {
        Tqveperreport s;
        s.show();
        dialogs->clear();
        click(s.edtfromperiod);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("No Allowances to Print"))) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(s.findChild<QLineEdit*>(QStringLiteral("edtcode1"))->text().isEmpty());
    }
    rangeDialogs() = savedDialogs;
}

// Report 62 picked from the list of the current period after period 1 was updated and period 2
// generated: F10 prints the payroll per pay point by period, the year's updated period of each pay
// point with the staff paid and the sums of the company's history rows of that period; the pay
// point's and the company's totals are the line's figures.
TEST_F(CommonReportsScreen, PayrollByPayPointAndPeriodFromTheList)
{
    if (HasFatalFailure())
        return;
    const int year = ctx().c2taxyear, first = ctx().c2period;
    updateAndGenerateNext();
    if (HasFatalFailure())
        return;
    QString pdf;
    screens().setModalRunner([&](QDialog* d) {
        auto* s = qobject_cast<Tqveperreport*>(d);
        if (!s)
            return 0;
        s->show();
        QApplication::processEvents();
        pick(s, 62);
        EXPECT_EQ(s->edtrepno->text(), QStringLiteral("62"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().pdffile.clear();
        press(s, Qt::Key_F10);
        pdf = repvars().pdffile;
        press(s, Qt::Key_Escape);
        return s->result();
    });
    auto menu = std::make_unique<Tqvmenu>();
    menu->click(QStringLiteral("Pay Run|Payroll Summary"));
    EXPECT_FALSE(dialogs->saw(notInThisVersionText(62))) << dialogs->texts().join('|').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList lines = pdfText(pdf);
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Payroll Summary by Period"))) << text.toStdString();
    // The company's time caption over the two title lines ("Days" over "Worked").
    const QStringList time = ctx().timecaption.split(QLatin1Char(' '));
    ASSERT_EQ(time.size(), 2) << ctx().timecaption.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Year Period Staff %1 Salary Allowances Gross PAYE Dedns Net").arg(time[1]))) << text.toStdString();
    EXPECT_TRUE(lines.contains(time[0] + QStringLiteral(" ZWG ZWG ZWG ZWG ZWG ZWG"))) << text.toStdString();
    auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select count(distinct t1number), sum(t1nettime), sum(t1netsal), sum(t1allows), sum(t1gross), "
                                                    "sum(t1net) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ? and t1ppt = ?"),
                                     {year, first, ppt});
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(0).toInt(), 3);
    const QString figures = QStringList{money(q.value(1).toDouble()), money(q.value(2).toDouble()), money(q.value(3).toDouble()),
                                        money(q.value(4).toDouble())}
                                .join(QLatin1Char(' '));
    const QString net = QLatin1Char(' ') + money(q.value(5).toDouble());
    const int at = lines.indexOf(QStringLiteral("Pay Point %1 ").arg(ppt.trimmed()) +
                                 scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed());
    ASSERT_GE(at, 0) << text.toStdString();
    ASSERT_GE(lines.size(), at + 4) << text.toStdString();
    // The period's line, then the pay point's totals and the company's: the same figures.
    EXPECT_TRUE(lines[at + 1].startsWith(QStringLiteral("%1 %2 3 %3 ").arg(year).arg(first).arg(figures))) << lines[at + 1].toStdString();
    EXPECT_TRUE(lines[at + 1].endsWith(net)) << lines[at + 1].toStdString();
    const QString figuresOn = lines[at + 1].mid(QStringLiteral("%1 %2 3 ").arg(year).arg(first).size());
    EXPECT_EQ(lines[at + 2], QStringLiteral("Pay Point Totals ") + figuresOn) << text.toStdString();
    EXPECT_EQ(lines[at + 3], QStringLiteral("Company Totals ") + figuresOn) << text.toStdString();
    // Nothing of the generated period 2.
    EXPECT_FALSE(text.contains(QStringLiteral("%1 %2 ").arg(year).arg(first + 1))) << text.toStdString();
}

// The two "Medical Aid by Cost Centre" items of the Medical Aid menu over a period generated in both
// currencies with a member of a US$ scheme: the US$ item prints his US$ contributions as the pay
// generation stored them, the other item his local ones (none).
TEST_F(CommonReportsScreen, UsdMedicalAidByCostCentreFromItsMenuItemPrintsTheUsdContributions)
{
    exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
    exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvmaster set m1nstsal = 400 where m1comp = 'ABC' and m1number = '00002'"));
    // The scheme as the scheme screen keeps a US$ one; employee 2 its member.
    exec(QStringLiteral("update qvmscheme set m6self = 40, m6cself = 60, m6curr = 'Y' where m6comp = 'ABC' and m6medaid = 'CIM' and m6scheme = 'P'"));
    exec(QStringLiteral("update qvmaster set m1medaid = 'CIM', m1mscheme = 'P', m1paymedaid = 'Y', m1self = 'Y' "
                        "where m1comp = 'ABC' and m1number = '00002'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double own = money("qvmtd", "m3", QStringLiteral("00002"), "m3nstmedaide");
    const double firm = money("qvmtd", "m3", QStringLiteral("00002"), "m3nstmedaidc");
    ASSERT_EQ(cents(own), 4000);
    ASSERT_EQ(cents(firm), 6000);
    ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00002"), "m3medaide")), 0);
    auto amount = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };

    const QString usdPdf = pdfFromMenu(dialogs, QStringLiteral("&Medical Aid|Current Contribution Reports|US$ Medical Aid By Cost Centre"));
    ASSERT_TRUE(QFileInfo::exists(usdPdf)) << usdPdf.toStdString() << " " << dialogs->texts().join('|').toStdString();
    const QStringList usd = pdfText(usdPdf);
    const QString usdText = usd.join(QLatin1Char('\n'));
    EXPECT_TRUE(usdText.contains(QStringLiteral("US$ Amounts"))) << usdText.toStdString();
    const QStringList his = usd.filter(QStringLiteral("Tendai 00002"));
    ASSERT_EQ(his.size(), 1) << usdText.toStdString();
    EXPECT_TRUE(his.first().contains(amount(own + firm))) << his.first().toStdString();
    EXPECT_TRUE(his.first().contains(amount(own))) << his.first().toStdString();
    EXPECT_TRUE(his.first().contains(amount(firm))) << his.first().toStdString();

    // The local item: no one pays local medical aid; nothing of his US$ amounts.
    const QString localPdf = pdfFromMenu(dialogs, QStringLiteral("&Medical Aid|Current Contribution Reports|Medical Aid by Cost Centre"));
    const QString localText = QFileInfo::exists(localPdf) ? pdfText(localPdf).join(QLatin1Char('\n')) : QString();
    EXPECT_FALSE(localText.contains(QStringLiteral("Tendai 00002"))) << localText.toStdString();
    EXPECT_FALSE(localText.contains(QStringLiteral("US$ Amounts"))) << localText.toStdString();
}

} // namespace
