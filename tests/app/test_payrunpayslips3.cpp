// Payslips over what the pay run stored: a company made by the take-on run paying in US$ alone,
// one employee with eleven deduction lines, the tenth and eleventh on the sundry line, and an
// employee the run paid nothing not printed.
#include "common/sharedvars.h"
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "input/mexp.h"
#include "reports/pastslips.h"
#include "reports/payslips.h"
#include "reports/pdftext.h"
#include "reports/reportoutput.h"
#include "common/outputnotices.h"
#include "platform/folders.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

QString qslAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

std::vector<QString> qslPages(const QString& pdf)
{
    std::vector<QString> pages;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) pages.push_back(qvtest::pdfPageLines(pdf, p).join(QLatin1Char('\n')));
    return pages;
}
QString qslWhole(const std::vector<QString>& pages)
{
    QString all;
    for (const QString& p : pages) all += p + QStringLiteral("\n----\n");
    return all;
}
// The lines of `text` that hold `part` whole: at a line's start or after a blank, and at its end
// or before a blank.
int qslLinesShowing(const QString& text, const QString& part)
{
    int n = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if ((QLatin1Char(' ') + l + QLatin1Char(' ')).contains(QLatin1Char(' ') + part + QLatin1Char(' '))) ++n;
    return n;
}
// The one page that holds the employee's number line, empty when none or more than one does.
QString qslSlipOf(const std::vector<QString>& pages, const QString& number)
{
    QString found;
    int n = 0;
    for (const QString& p : pages)
        if (qslLinesShowing(p, QStringLiteral("Employee No. ") + number.trimmed()) > 0) {
            found = p;
            ++n;
        }
    return n == 1 ? found : QString();
}

class QslBase : public qvtest::PayRunCompany<> {
protected:
    // The take-on company in payment currency `mode`, the bordered layout stored as the Payslips
    // screen stores the layout of its last run. A failure fails the test.
    void company(const QString& mode)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    }
    void staff(const QString& number, const QString& surname, double salary, double usd = 0,
               const QString& more = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"))
    {
        createEmployee(number, ppt, QString(), QStringLiteral("M"), surname);
        setSalary(number, salary, usd, more);
    }

    // The run's payslips of layout `layout` as the Payslips screen asks for them, every employee;
    // `more` sets further options before the run. The PDF's pages.
    std::vector<QString> slips(const QString& layout = QStringLiteral("B"), const std::function<void()>& more = {})
    {
        Context& c = ctx();
        c.printmode = QStringLiteral("F");
        c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(c.pdffolder);
        resetPayslipRequest();
        loadStoredPayslipOptions();
        payslipreq().earlychoice = QStringLiteral("A");
        payslipreq().typeletter = layout;
        if (more)
            more();
        dialogs->clear();
        EXPECT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        return qslPages(payslipreq().pdffile);
    }

    // A field of the company row the run stored for the current period.
    double companyRow(const char* name) const
    {
        return num(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?")
                       .arg(QLatin1String(name)),
                   {ctx().c2taxyear, ctx().c2period});
    }
    // The company's levy and PAYE without it as the run stored them, and the case's premise: a
    // split of the PAYE total by 100 / 103 gives other figures, so a page printing the split shows.
    void expectLevyUnlikeASplit(double& aids, double& noaids, double& payeamt) const
    {
        payeamt = companyRow("c7payeamt");
        aids = companyRow("c7aidsamt");
        noaids = companyRow("c7payenoaids");
        ASSERT_NE(cents(aids), 0);
        ASSERT_EQ(cents(aids) + cents(noaids), cents(payeamt));
        const PayeSplit split = aidsLevySplit(payeamt);
        QString each;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3paye, m3aids from qvmtd where m3comp = 'ABC' and m3number <> '99999'"));
        while (q.next()) each += QStringLiteral(" %1: %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        ASSERT_NE(cents(split.levy), cents(aids)) << "the staff's levies add up to the split of " << payeamt << each.toStdString();
    }
};

// ---- a company paying in US$ alone ---------------------------------------------------------------

const QString kQslManyLines = QStringLiteral("    1");
const QString kQslUnpaid = QStringLiteral("    2");   // no salary, no line: the run pays him nothing
// Eleven deductions of the take-on's plain kind, each a line of its own.
const int kQslElevenCodes[] = {1, 2, 6, 7, 8, 9, 10, 11, 13, 16, 17};

class QslUsd : public QslBase {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        company(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        staff(kQslManyLines, QStringLiteral("Manylines"), 900);
        int seq = 1;
        for (int code : kQslElevenCodes) {
            addDeduction(kQslManyLines, seq, code, 10.0 + seq, QStringLiteral("N"));
            ++seq;
        }
        staff(kQslUnpaid, QStringLiteral("Unpaidone"), 0);
        payHistory(0);
    }
};

// Eleven deduction lines: the first nine printed as the run stored them with code, name and
// amount, the tenth and the eleventh together on the sundry line; the total sundry and the net as
// stored. The employee the run paid nothing gets no payslip.
TEST_F(QslUsd, ElevenDeductionLinesPrintNineAndTheRestOnTheSundryLine)
{
    ASSERT_EQ(ctx().p7flag122, QStringLiteral("A"));
    const std::vector<QString> pages = slips();
    const QString all = qslWhole(pages);
    EXPECT_EQ(payslipreq().printed, 1) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Unpaidone"))) << all.toStdString();
    const QString slip = qslSlipOf(pages, kQslManyLines);
    ASSERT_FALSE(slip.isEmpty()) << all.toStdString();
    for (int k = 1; k <= 9; ++k) {
        const int code = kQslElevenCodes[k - 1];
        const QString desc = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}).toString().trimmed();
        EXPECT_EQ(qslLinesShowing(slip, QStringLiteral("%1 %2 ").arg(code).arg(desc) + qslAmount(10 + k)), 1) << code << "\n" << slip.toStdString();
    }
    EXPECT_EQ(qslLinesShowing(slip, QStringLiteral("Sundry Dedns ") + qslAmount(20 + 21)), 1) << slip.toStdString();
    for (int k : {10, 11}) {
        const int code = kQslElevenCodes[k - 1];
        const QString desc = scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}).toString().trimmed();
        EXPECT_FALSE(slip.contains(QStringLiteral("%1 %2").arg(code).arg(desc))) << code << "\n" << slip.toStdString();
    }
    // The lines as stored add up to what the clerk typed, and with the rounding to the sundry
    // deductions the run stored.
    double lines = 0;
    for (int slot = 1; slot <= 20; ++slot) lines += money("qvpaydedn", "p4", kQslManyLines, QStringLiteral("p4amt%1").arg(slot).toLatin1().constData());
    double typed = 0;
    for (int k = 1; k <= 11; ++k) typed += 10 + k;
    EXPECT_EQ(cents(lines), cents(typed));
    auto m3 = [](const char* name) { return money("qvmtd", "m3", kQslManyLines, name); };
    EXPECT_EQ(cents(lines + m3("m3roundbf")), cents(m3("m3odedns")));
    EXPECT_EQ(qslLinesShowing(slip, QStringLiteral("Total Sundry ") + qslAmount(m3("m3odedns"))), 1) << slip.toStdString();
    EXPECT_NE(cents(m3("m3net")), 0);
    EXPECT_EQ(cents(m3("m3prgross")) - cents(m3("m3totdedns")), cents(m3("m3net")));
    EXPECT_EQ(qslLinesShowing(slip, QStringLiteral("Net Pay Due ") + qslAmount(m3("m3net"))), 1) << slip.toStdString();
}

} // namespace
