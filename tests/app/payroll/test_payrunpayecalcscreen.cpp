// The PAYE calculation screen driven offscreen by widget name over the workings the pay run
// stored: a company made by the take-on run paying in the local currency, two employees made
// through their own routine, two periods paid by pay generation and closed by the pay update and a
// third generated. The screen opens on the working the pay generation wrote for the period
// generated, each box showing its own field of it, the PAYE worked out the one stored beside it
// (the month-to-date record's, the history's of a closed period) and so the period's gross and net; F3 and F4 step between the employees, each shown with his own
// working; the PDF of the working prints its figures.
#include "common/formatting.h"
#include "../reports/pdftext.h"
#include "screens/payroll/payeworking.h"
#include "screens/payroll/qvpayeallnewcalcscr.h"
#include "twolocalstaff.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQfdPayeMoyo = QStringLiteral("    1");
const QString kQfdPayeBanda = QStringLiteral("    2");
const QString kQfdPayeMask = QStringLiteral("##,###,###,###,##0.##");

class QfdPayeScreenRun : public qvtest::TwoLocalStaff<qvtest::PayRunCompany<>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        localCompany();
        if (HasFatalFailure())
            return;
        tendaiAndRudo(kQfdPayeMoyo, 30000, kQfdPayeBanda, 18500);
        twoClosedOneOpen();
        if (HasFatalFailure())
            return;
        ctx().callmode = QStringLiteral("C");
        dialogs->clear();
    }
    std::unique_ptr<Tqvpayeallnewcalc> open()
    {
        auto s = std::make_unique<Tqvpayeallnewcalc>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    static QString shown(double v) { return formatFloat(v, kQfdPayeMask); }
    static QString text(PayeCalcScreen* s, const char* box)
    {
        QLineEdit* e = s->edit(QString::fromLatin1(box));
        EXPECT_NE(e, nullptr) << box;
        return e ? e->text() : QString();
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    // The employee's stored figure `column` ("paye", "gross", ...) of `period`: the history's of a
    // closed period, the month-to-date record's of the period generated and still open.
    double history(const QString& number, int period, const char* column) const
    {
        if (period == openPeriod)
            return num(QStringLiteral("select m3%1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(column)), {number});
        return tranField(number, historyYear, period, QStringLiteral("t1") + QLatin1String(column));
    }
    // Each box against its field of the employee's stored working of the period shown.
    void expectWorking(PayeCalcScreen* s, const QString& number)
    {
        const PayeWorking w = readPayeWorking(QStringLiteral("ABC"), number, historyYear, s->calcperiod());
        ASSERT_TRUE(w.found()) << number.toStdString() << " period " << s->calcperiod();
        const struct {
            const char* box;
            const char* field;
        } pairs[] = {{"edttotsalary", "p2salary"},   {"edttotregallow", "p2regallow"}, {"edtreggross", "p2reggross"},
                     {"edtextragross", "p2extragross"}, {"edtytdgross", "p2ytdgross"}, {"edtexpgross", "p2expgross"},
                     {"edttaxable", "p2taxable"},    {"edtpayebefore", "p2payebefore"}, {"edtnetpaye", "p2netpaye"},
                     {"edtaids", "p2naids"},         {"edtexpregpaye", "p2expregpaye"},
                     {"edtzytdpaye", "p2ytdpaye"},   {"edtzpayeleft", "p2payeleft"},   {"edtzregpaye", "p2regpaye"},
                     {"edtpaye", "p2paye"}};
        for (const auto& p : pairs)
            EXPECT_EQ(text(s, p.box), shown(w.d(p.field))) << number.toStdString() << " " << p.box << " <- " << p.field;
        // The PAYE to pay of the period where the working holds it, its expected regular PAYE where not.
        ASSERT_TRUE(w.has("p2zimpaye")) << "the pay generation writes the PAYE to pay";
        EXPECT_EQ(text(s, "edtzimpaye"), shown(w.d("p2zimpaye"))) << number.toStdString();
        // The PAYE worked out is the PAYE the pay update kept; the gross and net the history's.
        EXPECT_GT(cents(w.d("p2paye")), 0) << number.toStdString();
        EXPECT_EQ(cents(w.d("p2paye")), cents(history(number, s->calcperiod(), "paye"))) << number.toStdString();
        EXPECT_EQ(cents(w.d("p2salary")), cents(history(number, s->calcperiod(), "salary"))) << number.toStdString();
        EXPECT_EQ(text(s, "edtgross"), shown(history(number, s->calcperiod(), "gross"))) << number.toStdString();
        EXPECT_EQ(text(s, "edtnet"), shown(history(number, s->calcperiod(), "net"))) << number.toStdString();
    }
};

TEST_F(QfdPayeScreenRun, TheWorkingShownIsTheOneThePayGenerationStored)
{
    auto s = open();
    EXPECT_EQ(s->windowTitle(), "PAYE Calculation Screen");
    EXPECT_EQ(s->calcperiod(), openPeriod) << "the period generated, from the current tables";
    ASSERT_TRUE(s->working().found());
    const QString first = s->currentEmployee();
    ASSERT_TRUE(first == kQfdPayeMoyo || first == kQfdPayeBanda) << first.toStdString();
    expectWorking(s.get(), first);
    EXPECT_EQ(s->label(QStringLiteral("lbltotusd"))->text(), "ZWG Paid") << "one currency";
}

TEST_F(QfdPayeScreenRun, F3AndF4StepBetweenTheEmployeesEachWithHisOwnWorking)
{
    auto s = open();
    const QString first = s->currentEmployee();
    const QString second = first == kQfdPayeMoyo ? kQfdPayeBanda : kQfdPayeMoyo;
    key(s.get(), Qt::Key_F3);
    EXPECT_EQ(s->currentEmployee(), second);
    expectWorking(s.get(), second);
    EXPECT_NE(text(s.get(), "edtpaye"), shown(readPayeWorking(QStringLiteral("ABC"), first, historyYear, s->calcperiod()).d("p2paye")))
        << "the two are paid differently";
    key(s.get(), Qt::Key_F4);
    EXPECT_EQ(s->currentEmployee(), first);
    expectWorking(s.get(), first);
    // A closed period: its own working, beside its history.
    for (const int period : closedPeriods) {
        s->periodList()->setCurrentText(QString::number(period));
        s->cmbpayperiodChange();
        EXPECT_EQ(s->calcperiod(), period);
        expectWorking(s.get(), first);
    }
}

TEST_F(QfdPayeScreenRun, ThePdfOfTheWorkingPrintsItsFigures)
{
    auto s = open();
    const QString number = s->currentEmployee();
    dialogs->clear();
    s->btnpdfClick();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create a PDF of this Report?")));
    const QString pdf = s->pdfFileName();
    ASSERT_TRUE(pdf.endsWith(QStringLiteral(" %1 Per %2.pdf").arg(historyYear).arg(s->calcperiod()))) << pdf.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    const QString all = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    const PayeWorking w = readPayeWorking(QStringLiteral("ABC"), number, historyYear, s->calcperiod());
    const QString mask = QStringLiteral("##,###,###,##0.00");
    for (const QString& want : {QStringLiteral("PAYE Calculation for FDS Employees"), QStringLiteral("Print Period %1").arg(s->calcperiod()),
                                QStringLiteral("Regular Income ") + formatFloat(w.d("p2reggross"), mask),
                                QStringLiteral("Current PAYE to pay ") + formatFloat(history(number, s->calcperiod(), "paye"), mask),
                                QStringLiteral("Exp Regular PAYE ") + formatFloat(w.d("p2payebefore"), mask), QStringLiteral("End of Report")})
        EXPECT_TRUE(all.contains(want)) << want.toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Total US$"))) << "one currency: no two-currency headings";
}

} // namespace
