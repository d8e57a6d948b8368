// "Current PAYE Report" (a screen with no menu item) over what the pay run stored: a company made by
// the take-on run paying the local currency, three employees made through their own routine, period
// 1 paid by pay generation and closed by the pay update and period 2, at higher salaries, generated.
// One line per current employee of the pay master with the PAYE working figures the generation
// stored for period 2; the employee who has since left, period 1's figures and a second company's
// rows never printed; the totals the sums of the lines; twice, the same lines.
#include "app/previewviewers.h"
#include "common/formatting.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/qvqkzimrapayescr.h"
#include "screens/returns/qvzimrapayescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

struct QpbPayeStaff {
    const char* number;
    const char* surname;
    const char* first;
    double salary;
};
const QpbPayeStaff kQpbPayeStaff[] = {{"    1", "Moyo", "Rudo", 30000}, {"    2", "Banda", "Tino", 18000}, {"    3", "Dube", "Sipho", 15000}};
const QString kQpbPayeLeaver = QStringLiteral("    3");

QString qpbWhole(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0")); }

class QpbCurrentPayeRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        for (const QpbPayeStaff& s : kQpbPayeStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // A second job: his PAYE worked as month one, as Monetary Details keeps it.
        exec(QStringLiteral("update qvmaster set m1otherjob = 'Y' where m1comp = 'ABC' and m1number = '    1'"));
        payHistory(1, {}, [](int) {
            // The salaries raised for period 2, as Monetary Details saves them.
            for (const QpbPayeStaff& s : kQpbPayeStaff)
                setSalary(QString::fromLatin1(s.number), s.salary * 1.2, 0, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure()) return;
        // His leaving as the Terminations screen keeps it, once period 2 is generated.
        exec(QStringLiteral("update qvmaster set m1endyr = ?, m1enddm = 300, m1current = 'N' where m1comp = 'ABC' and m1number = ?"),
             {historyYear, kQpbPayeLeaver});
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's staff, pay master and PAYE working rows under
        // the same numbers, its figures ten times this company's, is copied by hand.
        copyToSecondCompany("QVMASTER", {}, 10);
        copyToSecondCompany("QVPMASTER", {}, 10);
        copyToSecondCompany("QVPAYE", {QStringLiteral("P2REGGROSS"), QStringLiteral("P2TAXABLE"), QStringLiteral("P2PENSION"), QStringLiteral("P2YTDPAYE"),
                                       QStringLiteral("P2PAYELEFT")},
                            10);
        ASSERT_FALSE(HasFatalFailure());
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        installZimraPayeScreens();
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        for (const QString& n : screens().names()) screens().unregisterScreen(n);
        PayRunCompany::TearDown();
    }
    // The report previewed from its screen (F5), its lines as their cells joined by "|".
    QStringList qpbPrint()
    {
        rep::Document doc;
        rep::setReportViewer(std::make_unique<apptest::CapturedPreview>(&doc));
        std::unique_ptr<QDialog> s(screens().create(QStringLiteral("Tqvqkcfpaye"), nullptr));
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        s->show();
        QApplication::processEvents();
        EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cmbmonth1"))->currentText(), "All");
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtperiod"))->text(), QString::number(openPeriod));
        QTest::keyClick(s->findChild<QWidget*>(QStringLiteral("dbedtcomp")), Qt::Key_F5);
        rep::setReportViewer(nullptr);
        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(doc.pages.size(), 1u);
        QStringList joined;
        if (doc.pages.empty()) return joined;
        std::map<int, QStringList> lines;
        for (const auto& it : doc.pages[0].items)
            if (it.kind == rep::PageItem::Kind::Text && !it.text.isEmpty()) lines[it.row] << it.text;
        for (const auto& [row, cells] : lines) joined << cells.join(QLatin1Char('|'));
        return joined;
    }
    struct QpbPaye {
        double gross = 0, taxable = 0, pension = 0, ytd = 0, left = 0;
    };
    QpbPaye qpbStored(const QString& number, int period) const
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p2reggross, p2taxable, p2pension, p2ytdpaye, p2payeleft from qvpaye where p2comp = 'ABC' "
                                                        "and p2number = ? and p2taxyear = ? and p2period = ?"),
                                         {number, historyYear, period});
        QpbPaye p;
        if (q.next()) p = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()};
        return p;
    }
    static QString qpbFigures(const QpbPaye& p)
    {
        return QStringList{qpbWhole(p.gross), qpbWhole(p.taxable), qpbWhole(p.gross - p.pension), qpbWhole(p.ytd), qpbWhole(p.left), qpbWhole(p.ytd + p.left)}
            .join(QLatin1Char('|'));
    }
};

TEST_F(QpbCurrentPayeRun, EachCurrentEmployeesLineIsHisStoredWorkingOfThePeriod)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1}));
    ASSERT_EQ(openPeriod, 2);
    const QStringList lines = qpbPrint();
    const QString all = lines.join('\n');
    QpbPaye total;
    int printed = 0;
    for (const QpbPayeStaff& s : kQpbPayeStaff) {
        const QString number = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        if (number == kQpbPayeLeaver) {
            EXPECT_FALSE(all.contains(QString::fromLatin1(s.surname))) << all.toStdString();
            continue;
        }
        const QpbPaye now = qpbStored(number, openPeriod), before = qpbStored(number, closedPeriods[0]);
        ASSERT_GT(cents(now.gross), 0);
        ASSERT_GT(cents(now.left), 0) << "the period's PAYE";
        // Period 1's working differs from period 2's: a line of the wrong period shows.
        ASSERT_NE(qpbFigures(now), qpbFigures(before));
        ASSERT_NE(qpbWhole(now.gross), qpbWhole(before.gross));
        // The name as the generation wrote it on his pay-master row.
        const QString name = text("QVPMASTER", "p5", number, "p5fullname");
        ASSERT_TRUE(name.contains(QLatin1String(s.surname)) && name.contains(QLatin1String(s.first))) << name.toStdString();
        const QString expected = ppt.trimmed() + QLatin1Char('|') + number + QLatin1Char('|') + name + QLatin1Char('|') +
                                 text("QVMASTER", "m1", number, "m1idno") + QLatin1Char('|') + qpbFigures(now) + QLatin1Char('|') +
                                 (number == QLatin1String("    1") ? QStringLiteral("Yes") : QStringLiteral("No")) + QStringLiteral("|01/01/2020");
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
        EXPECT_FALSE(all.contains(qpbFigures(before))) << all.toStdString();
        EXPECT_FALSE(all.contains(qpbWhole(now.gross * 10))) << all.toStdString();
        total.gross += now.gross;
        total.taxable += now.taxable;
        total.pension += now.pension;
        total.ytd += now.ytd;
        total.left += now.left;
        ++printed;
    }
    const QString totals = QStringLiteral("%1|Employees Printed|Totals|").arg(printed) + qpbFigures(total);
    EXPECT_TRUE(lines.contains(totals)) << totals.toStdString() << "\n" << all.toStdString();
    EXPECT_EQ(qpbPrint(), lines);
}

} // namespace
