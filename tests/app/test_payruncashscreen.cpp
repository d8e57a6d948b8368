// The cash note and coin analysis opened from its menu items, offscreen, over the nets the pay
// generation stored: a company made by the take-on run, its nets kept to the cent, employees
// through their own routine on two pay points (paid cash, one by transfer, two whose numbers
// differ only by blanks), the period generated. Each employee analysed has his own stored net in
// notes from the largest the company allows down and the loose change below the smallest.
#include "../reports/pdftext.h"
#include "common/notebreakdown.h"
#include "payrunmenufixture.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"
#include "screens/payments/paymentscreens.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QpaCashStaff {
    const char* number;
    const char* first;
    bool secondPoint;
    bool transfer;
    double salary;
};
// Salaries below a thousand, so that every figure prints without a thousands separator; "9" and
// "    9" differ only by blanks.
const QpaCashStaff kQpaCashStaff[] = {{"    1", "Ann", false, false, 873.45},  {"    2", "Bo", false, false, 420.10},
                                      {"    3", "Cy", true, false, 391.85},    {"    4", "Di", true, true, 700},
                                      {"    9", "Ed", false, false, 655.55},   {"9", "Fay", false, false, 212.20}};
const QString kQpaMine = QStringLiteral("  2");

QString qpaKeyOf(QString key)
{
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

// `amount` in notes from note `first` (1 the $100, 3 the $20) down, worked by hand: the counts,
// the loose change and the amount, as the analysis stores them.
struct QpaNotes {
    std::array<long long, 7> count{};
    long long loose = 0, total = 0;   // cents
    QString text() const
    {
        QStringList c;
        for (long long n : count)
            c << QString::number(n);
        return c.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(loose / 100.0, 'f', 2) + QLatin1Char('|') +
               QString::number(total / 100.0, 'f', 2);
    }
};
QpaNotes qpaNotes(double amount, int first)
{
    static const int kValues[] = {100, 50, 20, 10, 5, 2, 1};
    QpaNotes n;
    n.total = std::llround(amount * 100);
    long long left = n.total;
    for (int i = first - 1; i < 7; ++i) {
        n.count[size_t(i)] = left / (kValues[i] * 100LL);
        left -= n.count[size_t(i)] * kValues[i] * 100LL;
    }
    n.loose = left;
    return n;
}

// An amount as the analysis prints it: thousands separated, two decimals.
QString qpaPrinted(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class QpaShownCounter : public rep::ReportViewer {
public:
    explicit QpaShownCounter(int* shown) : shown_(shown) {}
    void preview(const rep::Document&, int) override { ++*shown_; }

private:
    int* shown_;
};

class QpaCashRun : public PayRunMenuTest {
protected:
    QTemporaryDir qpaOut;
    int previews = 0;
    bool generate = true;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        ASSERT_TRUE(qpaOut.isValid());
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // No rounding of the nets and the $20 the largest note, as the Company Parameters screen
        // saves them.
        exec(QStringLiteral("update qvparam set p7roundamt = 0, p7flag69 = 'X' where p7comp = 'ABC'"));
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Mine')"), {kQpaMine});
        for (const QpaCashStaff& s : kQpaCashStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? kQpaMine : ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (s.transfer)
                // Paid by transfer into his account, as the employee's bank screen keeps it.
                exec(QStringLiteral("update qvmaster set m1pmethod = 'B', m1acnt = '4471002', m1bank = 1, m1branch = 1 where m1comp = 'ABC' and m1number = ?"),
                     {number});
        }
        if (generate) {
            generatePeriod();
            if (HasFatalFailure())
                return;
        }
        dm().ibquorin.commit();
        openMenu([] { installPaymentScreens(); });
        rep::setReportViewer(std::make_unique<QpaShownCounter>(&previews));
        ctx().csvfolder = qpaOut.filePath(QStringLiteral("csv"));
        ctx().pdffolder = qpaOut.filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().csvfolder);
        QDir().mkpath(ctx().pdffolder);
        ctx().absentmode = QStringLiteral("N");
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    static void qpaSetting(const char* column, const char* value)
    {
        exec(QStringLiteral("update qvparam set %1 = ? where p7comp = 'ABC'").arg(QString::fromLatin1(column)), {QString::fromLatin1(value)});
        dm().ibquorin.commit();
    }
    static double qpaNet(const QString& number, const char* column = "m3net") { return money("qvmtd", "m3", number, column); }
    // A stored QVCOIN row: the seven counts, the loose change and all it pays; "none" without one.
    static QString qpaCoin(const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C4Z50K, C4Z20K, C4Z10K, C4Z5K, C4Z1K, C4Z5C, C4Z1C, C4ZAMT1, C4ZAMT2, C4ZAMT3, C4ZAMT4, "
                                                        "C4ZAMT5, C4ZAMT6, C4ZAMT7, C4REM from QVCOIN where C4COMP = ? and C4NUMBER = ?"),
                                         {comp, number});
        if (!q.next())
            return QStringLiteral("none");
        QStringList counts;
        for (int i = 0; i < 7; ++i)
            counts << q.value(i).toString();
        double paid = q.value(14).toDouble();
        for (int i = 7; i < 14; ++i)
            paid += q.value(i).toDouble();
        return counts.join(QLatin1Char(',')) + QLatin1Char('|') + QString::number(q.value(14).toDouble(), 'f', 2) + QLatin1Char('|') +
               QString::number(paid, 'f', 2);
    }
    // An employee's pay-master mark of the run under a pay point ("none" without a row).
    static QString qpaMark(const QString& payPoint, const QString& number, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P5FMEDAID from QVPMASTER where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                                         {comp, payPoint, number});
        return q.next() ? q.value(0).toString().trimmed() : QStringLiteral("none");
    }
    // A pay point's totals of the last run: "print|employees".
    static QString qpaPptTotals(const QString& payPoint, const QString& comp = QStringLiteral("ABC"))
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select P1PRINT, P1COUNT1 from QVPPT where P1COMP = ? and P1PPT = ?"), {comp, payPoint});
        return q.next() ? q.value(0).toString().trimmed() + QLatin1Char('|') + q.value(1).toString() : QStringLiteral("none");
    }
    // Runs the analysis from the menu item with the output of `key` (F5, F8, F10).
    void qpaRunFromMenu(const char* item, int key, const std::function<void(QDialog*)>& options = {})
    {
        openFromMenu(item, "qvqcoine", [&](QDialog* d) {
            if (options)
                options(d);
            dialogs->answer(Answer::Yes);
            qvtest::press(d->findChild<QComboBox*>(QStringLiteral("cmbearly")), key);
        });
    }
    static QStringList qpaFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    static QString qpaName(const QString& number)
    {
        return text("qvmaster", "m1", number, "m1name") + QLatin1Char(' ') + text("qvmaster", "m1", number, "m1first");
    }
    // The cash-paid employees of a pay point as they were generated, in number order.
    QStringList qpaCashPaid(const QString& payPoint) const
    {
        QStringList out;
        for (const QpaCashStaff& s : kQpaCashStaff)
            if (!s.transfer && (s.secondPoint ? kQpaMine : ppt) == payPoint)
                out << QString::fromLatin1(s.number);
        out.sort();
        return out;
    }
};

// Two employees whose numbers differ only by blanks ("    9" and "9") are two employees: each is
// analysed in notes of his own stored net and his own pay-master row marked.
TEST_F(QpaCashRun, EmployeesWhoseNumbersDifferOnlyByBlanksAreEachAnalysedWithTheirOwnNet)
{
    const QString right = QStringLiteral("    9"), left = QStringLiteral("9");
    ASSERT_GT(qpaNet(right), 0);
    ASSERT_GT(qpaNet(left), 0);
    ASSERT_NE(cents(qpaNet(right)), cents(qpaNet(left)));
    // Marks no run writes ("Q"), so that a mark left unwritten shows.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    dm().ibquorin.commit();
    qpaRunFromMenu("coinemp", Qt::Key_F8);
    EXPECT_EQ(qpaCoin(right), qpaNotes(qpaNet(right), 3).text());
    EXPECT_EQ(qpaCoin(left), qpaNotes(qpaNet(left), 3).text());
    EXPECT_EQ(qpaMark(ppt, right), QStringLiteral("Y"));
    EXPECT_EQ(qpaMark(ppt, left), QStringLiteral("Y"));
}

} // namespace
