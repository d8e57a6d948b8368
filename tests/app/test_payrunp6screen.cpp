// The P6 screen over the P6 rows the ITF16 run writes from what the pay run stored, driven
// offscreen by widget name: a company made by the take-on run paying the local currency, an
// employee made through his own routine, two periods paid by pay generation and closed by the pay
// update and a third generated, the year-to-date totals and the ITF16 run over the closed periods.
// The screen opens on the return's year and names the file after it; its PDF holds a certificate
// per row of that return (not another year's) and the totals, with the employer's physical address
// and the figures the row holds; opening marks the pay points that have rows.
#include "common/startup.h"
#include "common/outputnotices.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraytdtotals.h"
#include "screens/returns/qvqpp6scr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::zimra;

namespace {

const QString kQsbP6Moyo = QStringLiteral("    1");

class QsbP6ScreenRun : public qvtest::PayRunCompany<> {
protected:
    int yearCode = 0;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // The company's ZIMRA numbers and physical address as Company Details keeps them; the
        // company as the employer of its returns, as the ITF16 screen saves it.
        exec(QStringLiteral("update qvcompany set c2zimraclientno = '200012' where c2comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1tinnumber = '2000123456' where q1comp = 'ABC' and q1seq = '0'"));
        exec(QStringLiteral("update qvparam set p7flag84 = 'Y', p7paddr1 = '1 Main Road', p7paddr2 = 'Msasa' where p7comp = 'ABC'"));
        // A second pay point, without employees, as the Pay Points screen saves one (a code table
        // row): marked to print and with a BP number of its own.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1bpno) values ('ABC', '  2', 'Mine', 'Y', '555')"));
        createEmployee(kQsbP6Moyo, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Moyo"));
        setSalary(kQsbP6Moyo, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        payHistory(2);
        if (HasFatalFailure())
            return;
        Context& c = ctx();
        YtdTotalsOptions t;
        t.comp = QStringLiteral("ABC");
        t.year = historyYear;
        t.fromPeriod = closedPeriods.front();
        t.toPeriod = closedPeriods.back();
        t.companyMode = c.p7flag122;
        t.q1flag91 = c.q1flag91;
        t.q1flag93 = c.q1flag93;
        t.paysMonthly = true;
        t.spreadsheet = false;
        const YtdTotalsResult totals = runYtdTotals(dm().ibquorin, t);
        ASSERT_TRUE(totals.ok) << totals.failure.toStdString();
        Itf16Options o;
        o.comp = QStringLiteral("ABC");
        o.companyCode = QStringLiteral("ABC");
        o.companyName = QStringLiteral("Acme");
        o.year = historyYear;
        o.periodMode = c.p7flag122;
        o.tinAtChoice = o.tinOnScreen = QStringLiteral("2000123456");
        o.runDate = QDate(2026, 12, 14);
        o.currentPeriod = c.c2period;
        o.folder = qv::filesFolder();
        // The return of the one pay point, which the run keeps as the range of its return.
        o.fromPpt = ppt;
        o.toPpt = ppt;
        const Itf16Result r = runItf16(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        ASSERT_EQ(r.passes.size(), 1u);
        yearCode = r.passes[0].yearCode;
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8year = ?"), {yearCode}), 1);
        ASSERT_EQ(scalar(QStringLiteral("select p7flag70 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
        // The row copied under the year before's code with another name: a return of a year before
        // the take-on year, which no run of this company made (its history begins with the year it
        // was taken on for).
        exec(QStringLiteral("insert into qvp6 (p8comp, p8ppt, p8number, p8year, p8p6no, p8salary, p8paye, p8name) "
                            "select p8comp, p8ppt, p8number, ?, p8p6no, 9999, 999, 'Wrongyear' from qvp6 where p8comp = 'ABC' and p8year = ?"),
             {yearCode - 1, yearCode});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    std::unique_ptr<Tqvqpp6> open()
    {
        auto s = std::make_unique<Tqvqpp6>();
        s->show();
        QApplication::processEvents();
        return s;
    }
};

TEST_F(QsbP6ScreenRun, PdfOfTheLastReturnsYear)
{
    const double salary = num(QStringLiteral("select p8salary from qvp6 where p8comp = 'ABC' and p8number = ? and p8year = ?"), {kQsbP6Moyo, yearCode});
    ASSERT_GT(cents(salary), 0);
    auto s = open();
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtscryear"))->text(), QString::number(historyYear));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(), QStringLiteral("ABC P6s %1").arg(historyYear));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    s->findChild<QPushButton*>(QStringLiteral("btnpdf"))->click();
    ASSERT_TRUE(QFile::exists(s->lastFile())) << s->lastFile().toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("Are you sure you want to Create this PDF?"), writtenNotice(s->lastFile(), false)}));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), s->lastFile(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count(QStringLiteral("Employee's tax Certificate")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Moyo"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Wrongyear"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Year Ended 31st December %1").arg(historyYear))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 Main Road"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(salary, 'f', 2))) << salary << "\n" << text.toStdString();
}

// Opening marks the pay points: the one with rows of the return to print, with the company's BP
// number; the other not, keeping its own.
TEST_F(QsbP6ScreenRun, OpeningMarksThePayPoints)
{
    auto s = open();
    EXPECT_EQ(scalar(QStringLiteral("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString(),
              QStringLiteral("Y|200012"));
    EXPECT_EQ(scalar(QStringLiteral("select p1print || '|' || trim(p1bpno) from qvppt where p1comp = 'ABC' and p1ppt = '  2'")).toString(),
              QStringLiteral("N|555"));
}

} // namespace
