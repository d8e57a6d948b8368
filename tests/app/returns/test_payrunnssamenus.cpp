// The NSSA returns screen opened from its items of the main menu over what the pay run stored: a
// company made by the take-on run paying the local currency in council E01 (WCIF at 1.5 %), two
// employees made through their own routine, a period paid by pay generation and closed by the pay
// update and the next one generated. Each item's caption, currency box and period boxes; the
// current WCIF breakdown and the current deductions written as PDFs on F10 (read back by
// pdftotext) with the employees and the month-to-date figures the generation stored, twice the
// same text; a separate allowance run refused with its message.
#include "app/qvmenuscr.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/qvqknssascr.h"
#include "payrunmenufixture.h"
#include "support/widgetevents.h"

#include "../reports/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QpbNssaStaff {
    const char* number;
    const char* first;
    const char* surname;
    double salary;
};
const QpbNssaStaff kQpbNssaStaff[] = {{"    1", "Tendai", "Moyo", 20000}, {"    2", "Rudo", "Banda", 9000}};

// The amount that follows `label` on a printed line, in cents; -1 when not found.
long long qpbPrinted(const QStringList& lines, const QString& label)
{
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" (-?[\\d,]+\\.\\d\\d)"));
    for (const QString& l : lines) {
        const auto m = re.match(l);
        if (m.hasMatch()) {
            QString t = m.captured(1);
            t.remove(QLatin1Char(','));
            return std::llround(t.toDouble() * 100);
        }
    }
    return -1;
}

class QpbNssaMenusRun : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        // The council with its WCIF rate as the NEC screen saves it, and the company's council and
        // NSSA number as Company Details saves them.
        exec(QStringLiteral("update or insert into qvnec (n2nec, n2name, n2wcif) values ('E01', 'Engineering', 1.5) matching (n2nec)"));
        exec(QStringLiteral("update qvcompany set c2nec = 'E01', c2nssano = '12 345' where c2comp = 'ABC'"));
        for (const QpbNssaStaff& s : kQpbNssaStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first), QStringLiteral("M"), QString::fromLatin1(s.surname));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nec = 'E01', m1nssano = 'N%1'").arg(number.trimmed()));
        }
        payHistory(1);
        if (HasFatalFailure()) return;
        openMenu(installNssaScreens);
    }
    // The menu item `item` opened, `body` run on the screen it shows.
    void qpbOpenItem(const char* item, const std::function<void(QDialog*)>& body)
    {
        openFromMenu(item, "qvqknssa", body);
    }
    // The item's PDF written on F10 with its question answered Yes, read back without the lines
    // of the day and time it was run.
    QStringList qpbPdf(const char* item, QString* caption = nullptr)
    {
        dialogs->setDefaultAnswer(Answer::Yes);
        QString path;
        qpbOpenItem(item, [&](QDialog* d) {
            if (caption) *caption = d->windowTitle();
            QTest::keyClick(qvtest::childNamed<QLineEdit>(d, "edtfilename"), Qt::Key_F10);
            path = static_cast<Tqvqknssa*>(d)->pdfPath();
        });
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString() << " " << dialogs->texts().join('\n').toStdString();
        QStringList lines;
        for (int p = 1; p <= qvtest::pdfPageCount(path); ++p) lines << qvtest::pdfPageLines(path, p);
        lines.removeIf([](const QString& l) { return l.contains(QStringLiteral("Run on")) || l.contains(QStringLiteral("Date Printed")); });
        QFile::remove(path);
        return lines;
    }
    static double qpbMtd(const char* sum) { return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(sum))); }
};

TEST_F(QpbNssaMenusRun, EachItemOpensTheScreenForItsReport)
{
    const struct {
        const char* item;
        const char* caption;
        bool years;     // the year and period boxes
        bool currency;  // the currency box
    } items[] = {
        {"nssareturns_currentperiod_currentwcifbreakdown", "Current WCIF Breakdown", false, false},
        {"nssareturns_ytdreturns_ytdnssap4", "YTD NSSA P4", true, false},
        {"nssareturns_ytdreturns_ytdwcifbreakdown", "YTD WCIF Breakdown", true, false},
        {"NSSAP42", "YTD NSSA P4", true, false},
    };
    for (const auto& k : items) {
        SCOPED_TRACE(k.item);
        QString caption;
        bool years = !k.years, currency = !k.currency;
        qpbOpenItem(k.item, [&](QDialog* d) {
            caption = d->windowTitle();
            years = !qvtest::childNamed<QLineEdit>(d, "edtfromperiod")->isHidden();
            currency = !qvtest::childNamed<QComboBox>(d, "cmbzimd")->isHidden();
        });
        EXPECT_EQ(caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(years, k.years);
        EXPECT_EQ(currency, k.currency);
    }
}

// The current WCIF breakdown names every employee the generation paid, its caption and the mark
// of regular earnings; twice, the same text.
TEST_F(QpbNssaMenusRun, CurrentWcifBreakdownPdfOnF10NamesTheEmployeesPaid)
{
    const QStringList lines = qpbPdf("nssareturns_currentperiod_currentwcifbreakdown");
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("Current WCIF Breakdown")) << text.toStdString();
    EXPECT_TRUE(text.contains("An * Next to Salary indicates WCIF Includes Regular Earnings"));
    for (const QpbNssaStaff& s : kQpbNssaStaff)
        EXPECT_TRUE(text.contains(QStringLiteral("%1 %2").arg(QLatin1String(s.first), QLatin1String(s.surname)))) << s.surname << '\n' << text.toStdString();
    EXPECT_EQ(qpbPdf("nssareturns_currentperiod_currentwcifbreakdown"), lines);
}

// The current deductions: the item's pre-run check passes on the generated period; the PDF's totals
// are the month-to-date figures the generation stored (insurable earnings, both shares of NSSA,
// the WCIF salary and the WCIF at the council's 1.5 %) and the total due their sum; twice, the same
// text.
TEST_F(QpbNssaMenusRun, CurrentDeductionsPdfTotalsAreTheStoredMonthToDate)
{
    const long long insurable = cents(qpbMtd("m3nssai")), nssa = cents(qpbMtd("m3nssae + m3nssac"));
    const long long wcifSalary = cents(qpbMtd("m3wcifamt")), wcif = cents(qpbMtd("m3wcif"));
    ASSERT_GT(insurable, 0);
    ASSERT_GT(nssa, 0);
    ASSERT_GT(wcif, 0);
    // The council's rate on the salary the generation worked it on.
    EXPECT_NEAR(double(wcif), double(wcifSalary) * 1.5 / 100, 2.0);
    QString caption;
    const QStringList lines = qpbPdf("nssareturns_currentperiod_currentnssadeductions", &caption);
    const QString text = lines.join('\n');
    EXPECT_EQ(caption, "Current NSSA Deductions");
    EXPECT_TRUE(text.contains("Company NSSA Number 12 345")) << text.toStdString();
    EXPECT_EQ(qpbPrinted(lines, QStringLiteral("NSSA Payable")), nssa) << text.toStdString();
    EXPECT_EQ(qpbPrinted(lines, QStringLiteral("Insurable NSSA")), insurable) << text.toStdString();
    EXPECT_EQ(qpbPrinted(lines, QStringLiteral("Total for WCIF")), wcifSalary) << text.toStdString();
    EXPECT_EQ(qpbPrinted(lines, QStringLiteral("Total Due.")), nssa + wcif) << text.toStdString();
    for (const QpbNssaStaff& s : kQpbNssaStaff)
        EXPECT_TRUE(text.contains(QString::fromLatin1(s.surname))) << s.surname << '\n' << text.toStdString();
    EXPECT_EQ(qpbPdf("nssareturns_currentperiod_currentnssadeductions"), lines);
}

TEST_F(QpbNssaMenusRun, SeparateAllowanceRunIsRefused)
{
    // Company Details saves the separate allowance run.
    exec(QStringLiteral("update qvcompany set c2f6 = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    dialogs->setDefaultAnswer(Answer::Yes);
    qpbOpenItem("nssareturns_ytdreturns_ytdnssap4",
                [&](QDialog* d) { QTest::keyClick(qvtest::childNamed<QLineEdit>(d, "edtfilename"), Qt::Key_F5); });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("No NSSA Deductions for a Separate Allowance Run"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this report ")));
}

} // namespace
