// The year-to-date transaction enquiry opened from its items of the main menu and from the
// Monetary Details screen over what the pay run stored: a company made by the take-on run paying
// the local currency, two employees made through their own routine (the first paid a raised salary
// in period 2), periods 1 and 2 (started at the cross rates 25 and 30) paid by pay generation and
// closed by the pay update and period 3 generated. The items' modes; the year's lines the update
// wrote shown and printed with their totals; the spreadsheet of the year, none in modes 3 and 4;
// Monetary Details showing its own employee alone; in tax year 2024 the semester chosen ends the
// file name; the medical aid print at each period's rate. PDFs are read back with pdftotext.
#include "../reports/pdftext.h"
#include "app/previewviewers.h"
#include "common/sharedvars.h"
#include "payrunmenufixture.h"
#include "support/printedamount.h"
#include "twolocalstaff.h"
#include "reports/engine/reportheads.h"
#include "screens/employees/employeescreens.h"
#include "screens/input/leavescreens.h"
#include "screens/input/ytdtranscr.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace qv;

namespace {

using apptest::hasLine;

const QString kQpbTeFirst = QStringLiteral("    1"), kQpbTeSecond = QStringLiteral("    2");

class QpbTranEnquiryRun : public qvtest::TwoLocalStaff<PayRunMenuTest> {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        localCompany(qpbYear());
        if (HasFatalFailure()) return;
        tendaiAndRudo(kQpbTeFirst, 20000, kQpbTeSecond, 12000, QStringLiteral("m1pmethod = 'C'"));
        qpbBeforeHistory();
        payHistory(2, {QStringLiteral("30")}, [](int) {
            // His salary raised for period 2, as Monetary Details saves it.
            setSalary(kQpbTeFirst, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure()) return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        openMenu([] {
            installLeaveScreens();
            installEmployeeScreens();
        });
        if (HasFatalFailure()) return;
        ctx().m1number = kQpbTeFirst;
        dialogs->clear();
    }
    // Further settings of a fixture of its own, made before the history is paid.
    virtual void qpbBeforeHistory() {}
    // The tax year the company is taken on for.
    virtual int qpbYear() const { return 2025; }
    double stored(const QString& number, int period, const char* column) const { return tranField(number, historyYear, period, QLatin1String(column)); }
    // The text of the PDF the screen wrote last, one entry per line.
    QStringList lastPdf()
    {
        const QString pdf = repvars().pdffile;
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        return qvtest::pdfPageLines(pdf, 1);
    }
};

TEST_F(QpbTranEnquiryRun, TheItemsOpenTheEnquiryInTheirMode)
{
    const struct {
        const char* item;
        int mode;
        const char* caption;
    } items[] = {{"ytdenquiries_singlecurrencytransactions", 1, "Summarised Transactions"},
                 {"ytdenquiries_othertransactions_oldformattransactions", 1, "Summarised Transactions"},
                 {"ransaction1", 1, "Summarised Transactions"},
                 {"ytdenquiries_othertransactions_standarddeductions", 3, "Transactions for Standard Deductions"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        int mode = 0;
        QString caption;
        bool list = false, excel = false;
        openFromMenu(it.item, "qvtran", [&](QDialog* d) {
            auto* t = static_cast<Tqvtran*>(d);
            mode = t->mode();
            caption = d->windowTitle();
            list = !t->singleMode() && !w<QWidget>(d, "dbgmaster")->isHidden();
            excel = !w<QWidget>(d, "imgexcel")->isHidden() && !w<QWidget>(d, "edtfilename")->isHidden();
        });
        EXPECT_EQ(mode, it.mode);
        EXPECT_EQ(caption, QString::fromLatin1(it.caption));
        EXPECT_TRUE(list) << "list mode from the menu";
        EXPECT_EQ(excel, it.mode == 1) << "the spreadsheet is mode 1's only";
    }
}

// The grid holds the employee's two periods of the year as the update stored them; the PDF their
// lines and totals, none of the other employee's.
TEST_F(QpbTranEnquiryRun, SummarisedShowsTheStoredPeriodsOfTheYearAndPrintsThem)
{
    int gridRows = -1;
    QString net2, name;
    bool pdf = false;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgtran");
        EXPECT_FALSE(grid->isHidden());
        EXPECT_TRUE(w<QWidget>(d, "dbgxtran")->isHidden());
        gridRows = grid->rowCount();
        if (gridRows == 2) net2 = grid->item(1, 11)->text();
        name = e(d, "edtfilename")->text();
        dialogs->answer(Answer::Yes);
        pdf = static_cast<Tqvtran*>(d)->output(QStringLiteral("F"));
    });
    EXPECT_EQ(gridRows, 2);
    EXPECT_EQ(net2, qvtest::printedAmount(stored(kQpbTeFirst, 2, "t1net")));
    EXPECT_TRUE(name.startsWith(QStringLiteral("ABC A YTD Trans-%1 Moyo-").arg(kQpbTeFirst))) << name.toStdString();
    ASSERT_TRUE(pdf) << dialogs->last().toStdString();
    EXPECT_TRUE(repvars().pdffile.endsWith(name + QStringLiteral(".pdf"))) << repvars().pdffile.toStdString();
    const QStringList lines = lastPdf();
    const QString all = lines.join('\n');
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Summarised Transaction Enquiry"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Tendai Moyo"))) << all.toStdString();
    const double s1 = stored(kQpbTeFirst, 1, "t1salary"), s2 = stored(kQpbTeFirst, 2, "t1salary");
    ASSERT_NE(cents(s1), cents(s2));
    EXPECT_TRUE(hasLine(lines, qvtest::printedAmount(s2))) << "period 2's salary\n" << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Totals ") + qvtest::printedAmount(s1 + s2))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, qvtest::printedAmount(stored(kQpbTeFirst, 1, "t1net") + stored(kQpbTeFirst, 2, "t1net")))) << "the net total\n" << all.toStdString();
    EXPECT_FALSE(hasLine(lines, QStringLiteral("Archived")));
    EXPECT_FALSE(all.contains(qvtest::printedAmount(stored(kQpbTeSecond, 1, "t1net")))) << "the other employee's line";
}

TEST_F(QpbTranEnquiryRun, TheSpreadsheetKeyWritesTheYearsStoredTransactionsInModeOne)
{
    QString path;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        dialogs->answer(Answer::Yes);
        QTest::keyClick(e(d, "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        path = vars().outfilepath;
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("ABC A YTD Trans-%1 Moyo-").arg(kQpbTeFirst))) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Transaction Enquiry\",\"Number\",\"%1\",\"Name\",\"Tendai Moyo\"").arg(kQpbTeFirst)))
        << lines[0].toStdString();
    const QString payday = scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 2"), {historyYear})
                               .toString()
                               .trimmed();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"2\",\"%1\",").arg(payday))) << lines[3].toStdString();
    const double salaries = stored(kQpbTeFirst, 1, "t1salary") + stored(kQpbTeFirst, 2, "t1salary");
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"Totals\",\"\",\"\",\"\",\"%1\"").arg(QString::number(salaries, 'f', 2)))) << lines[4].toStdString();
}

TEST_F(QpbTranEnquiryRun, TheSpreadsheetKeyDoesNothingInModesThreeAndFour)
{
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        ctx().enquirykind = mode;
        ctx().calledfrom = QStringLiteral("N");
        std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvtran"), nullptr));
        ASSERT_TRUE(d);
        d->show();
        QApplication::processEvents();
        EXPECT_GT(w<QTableWidget>(d.get(), mode == 3 ? "dbgntran" : "dbgmtran")->rowCount(), 0) << "the stored periods shown";
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        repvars().lastoutput.clear();
        QTest::keyClick(e(d.get(), "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty()) << dialogs->last().toStdString();
        EXPECT_TRUE(repvars().lastoutput.isEmpty());
        EXPECT_FALSE(static_cast<Tqvtran*>(d.get())->output(QStringLiteral("E")));
        EXPECT_TRUE(repvars().lastoutput.isEmpty());
    }
}

// The same history in tax year 2024, whose two semesters the enquiry offers.
class QpbTranEnquiry2024 : public QpbTranEnquiryRun {
protected:
    int qpbYear() const override { return 2024; }
};

TEST_F(QpbTranEnquiry2024, AChosenSecondSemesterEndsTheFileName)
{
    ASSERT_EQ(historyYear, 2024);
    QString name;
    bool semShown = false;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        semShown = !w<QWidget>(d, "cmbsem")->isHidden();
        c(d, "cmbsem")->setCurrentText(QStringLiteral("1"));
        // A double-click steps "1" on to "2", and the file name follows.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c(d, "cmbsem"), &dbl);
        name = static_cast<Tqvtran*>(d)->fileName();
    });
    EXPECT_TRUE(semShown) << "2024 has two semesters";
    EXPECT_TRUE(name.endsWith(QStringLiteral(" Sem 2"))) << name.toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("ABC A YTD Trans-%1 Moyo-").arg(kQpbTeFirst))) << name.toStdString();
}

// The first employee a member of a medical aid paid in the local currency, his and his dependants'
// contributions entered by amount as Monetary Details keeps them.
class QpbTranEnquiryMedAid : public QpbTranEnquiryRun {
protected:
    void qpbBeforeHistory() override
    {
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1medaidno = 'CIM1' "
                            "where m1comp = 'ABC' and m1number = ?"),
             {kQpbTeFirst});
        exec(QStringLiteral("update qvmoney set m2medaide = 300, m2medaiddep = 100 where m2comp = 'ABC' and m2number = ?"), {kQpbTeFirst});
    }
};

// The medical aid print works its amounts in memory: each period's stored contributions of the
// employee and his dependants over the cross rate the period was started at (25, then 30); the
// stored rows keep their figures.
TEST_F(QpbTranEnquiryMedAid, MedicalAidPrintShowsTheStoredContributionsAtThePeriodsRate)
{
    double amounts[3] = {0, 0, 0};
    for (int p : {1, 2}) {
        amounts[p] = stored(kQpbTeFirst, p, "t1medaide") + stored(kQpbTeFirst, p, "t1medaiddep");
        ASSERT_GT(cents(amounts[p]), 0) << p;
    }
    const QString before = PayRunMenuTest::rows(QStringLiteral("select * from qvtran order by t1number, t1year, t1period"));
    ctx().enquirykind = 4;
    ctx().calledfrom = QStringLiteral("N");
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvtran"), nullptr));
    ASSERT_TRUE(d);
    d->show();
    QApplication::processEvents();
    auto* t = static_cast<Tqvtran*>(d.get());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Medical Aid Transactions"));
    EXPECT_FALSE(w<QWidget>(d.get(), "dbgmtran")->isHidden());
    dialogs->answer(Answer::Yes);
    ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
    EXPECT_EQ(PayRunMenuTest::rows(QStringLiteral("select * from qvtran order by t1number, t1year, t1period")), before);
    const QStringList lines = lastPdf();
    const QString all = lines.join('\n');
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Medical Aid Transaction Enquiry"))) << all.toStdString();
    EXPECT_TRUE(hasLine(lines, qvtest::printedAmount(std::round(amounts[1] / 25 * 100) / 100))) << amounts[1] << '\n' << all.toStdString();
    EXPECT_TRUE(hasLine(lines, qvtest::printedAmount(std::round(amounts[2] / 30 * 100) / 100))) << amounts[2] << '\n' << all.toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Transactions Printed 2"))) << all.toStdString();
}

TEST_F(QpbTranEnquiryRun, MonetaryDetailsShowsItsOwnEmployeeOnly)
{
    QString seen;
    ctx().enquirykind = 3;   // left over from another enquiry
    openFromMenu("Monetary1", "qvwage", [&](QDialog* d) {
        if (d->objectName() == QLatin1String("qvwage")) {
            w<QPushButton>(d, "btnnext")->click();
            dialogs->answer(Answer::No);
            w<QPushButton>(d, "btntrans")->click();
            return;
        }
        auto* t = qobject_cast<Tqvtran*>(d);
        ASSERT_NE(t, nullptr);
        seen = t->shownEmployee() + (t->singleMode() ? QStringLiteral(":single") : QStringLiteral(":list")) + QStringLiteral(":mode") +
               QString::number(t->mode()) + QStringLiteral(":rows") + QString::number(w<QTableWidget>(d, "dbgtran")->rowCount());
        for (const char* name : {"dbgmaster", "dbgidmaster", "btnnext", "btnprior"})
            EXPECT_TRUE(w<QWidget>(d, name)->isHidden()) << name;
        EXPECT_TRUE(e(d, "edtempno")->isReadOnly());
    });
    EXPECT_EQ(opened, (QStringList{"qvwage", "qvtran"}));
    // The second employee and his two periods of the year.
    EXPECT_EQ(seen, kQpbTeSecond + QStringLiteral(":single:mode1:rows2")) << dialogs->last().toStdString();
}

} // namespace
