// The cash note and coin analysis opened from its menu items, offscreen, over the nets the pay
// generation stored: a company made by the take-on run, its nets kept to the cent, employees
// through their own routine on two pay points (paid cash, one by transfer, two whose numbers
// differ only by blanks), the period generated. Each employee analysed has his own stored net in
// notes from the largest the company allows down and the loose change below the smallest; the
// pay-point and company totals are the sums of those rows; every employee read is marked on his
// pay-master row of the run; a refused posting keeps every row as it was.
#include "../reports/pdftext.h"
#include "common/notebreakdown.h"
#include "payrunmenufixture.h"
#include "support/printedamount.h"
#include "support/previewviewers.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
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

class QpaCashRun : public PayRunMenuTest {
protected:
    QTemporaryDir qpaOut;
    int previews = 0;
    bool generate = true;

    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        qpaCashCompany(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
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
        qpaOpenPayments();
        ctx().absentmode = QStringLiteral("N");
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    // "ABC" taken on paying in `mode`, with no rounding of the nets and the $20 the largest note,
    // as the Company Parameters screen saves them. A failure fails the test: the caller stops on
    // HasFatalFailure().
    void qpaCashCompany(const QString& mode)
    {
        ASSERT_TRUE(qpaOut.isValid());
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7roundamt = 0, p7flag69 = 'X' where p7comp = 'ABC'"));
    }
    // The payment screens behind the main menu over the company as it stands, the previews
    // counted, the files written in folders of the test's own.
    void qpaOpenPayments()
    {
        dm().ibquorin.commit();
        openMenu([] { installPaymentScreens(); });
        rep::setReportViewer(std::make_unique<qvtest::PreviewCounter>(&previews));
        ctx().csvfolder = qpaOut.filePath(QStringLiteral("csv"));
        ctx().pdffolder = qpaOut.filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().csvfolder);
        QDir().mkpath(ctx().pdffolder);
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

// F8 of the coinage by employee: each cash-paid employee's own stored net in notes from the $20
// down (the two whose numbers differ only by blanks each his own), the transfer's row of an
// earlier analysis and a second company's left alone; the file two lines an employee (counts,
// then amounts), each pay point's totals and the company's the sums of their rows.
TEST_F(QpaCashRun, NotesOfEachStoredNetAndTheSpreadsheetFile)
{
    // A row of an earlier analysis for the employee paid by transfer: the generation empties the
    // analysis rows it starts from, so no run leaves one for him; it shows the analysis leaves the
    // rows of those it does not analyse alone.
    exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z10k) values ('ABC', '    4', 7)"));
    // Two companies in one file: the take-on makes one company, so the other's row is written here.
    exec(QStringLiteral("insert into qvcoin (c4comp, c4number, c4z10k) values ('XYZ', '    1', 3)"));
    dm().ibquorin.commit();
    ASSERT_NE(cents(qpaNet(QStringLiteral("    9"))), cents(qpaNet(QStringLiteral("9"))));
    qpaRunFromMenu("coinemp", Qt::Key_F8);
    for (const QpaCashStaff& s : kQpaCashStaff) {
        const QString number = QString::fromLatin1(s.number);
        if (s.transfer)
            continue;
        ASSERT_GT(qpaNet(number), 0) << s.number;
        EXPECT_EQ(qpaCoin(number), qpaNotes(qpaNet(number), 3).text()) << s.number;
    }
    EXPECT_EQ(qpaCoin(QStringLiteral("    4")), QStringLiteral("0,0,7,0,0,0,0|0.00|0.00"));
    EXPECT_EQ(qpaCoin(QStringLiteral("    1"), QStringLiteral("XYZ")), QStringLiteral("0,0,3,0,0,0,0|0.00|0.00"));
    const QStringList written = qpaFiles(ctx().csvfolder);
    ASSERT_EQ(written.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(written.first().startsWith(QStringLiteral("ABC Cash by Employee All-"))) << written.first().toStdString();
    QFile f(QDir(ctx().csvfolder).filePath(written.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromLatin1(f.readAll());
    const auto q = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    const auto lines = [&](const QString& first, const QString& second, const QString& third, const QpaNotes& n) {
        QStringList counts{q(first), q(second), q(third), q(QString()), q(QString())}, amounts(5, q(QString()));
        static const int kValues[] = {100, 50, 20, 10, 5, 2, 1};
        for (int i = 0; i < 7; ++i) {
            counts << q(QString::number(n.count[size_t(i)]));
            amounts << q(qvtest::printedAmount(double(n.count[size_t(i)] * kValues[i])));
        }
        counts << q(qvtest::printedAmount(n.loose / 100.0)) << q(qvtest::printedAmount(n.total / 100.0));
        amounts << q(QString()) << q(QString());
        return counts.join(QLatin1Char(',')) + QStringLiteral("\r\n") + amounts.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    const auto add = [](QpaNotes& sum, const QpaNotes& n) {
        for (size_t i = 0; i < 7; ++i)
            sum.count[i] += n.count[i];
        sum.loose += n.loose;
        sum.total += n.total;
    };
    QString expected;
    QpaNotes company;
    int printed = 0;
    for (const QString& point : {ppt, kQpaMine}) {
        const QString key = qpaKeyOf(point);
        expected += QStringList{q(QStringLiteral("Pay Point")), q(QString()), q(key),
                                q(qpaKeyOf(scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {point}).toString()))}
                        .join(QLatin1Char(',')) +
                    QStringLiteral(",\"\"").repeated(10) + QStringLiteral("\r\n");
        QpaNotes sum;
        const QStringList staff = qpaCashPaid(point);
        for (const QString& number : staff) {
            const QpaNotes n = qpaNotes(qpaNet(number), 3);
            expected += lines(number, qpaName(number), QString(), n);
            add(sum, n);
        }
        QString totals = lines(QStringLiteral("Pay Point Totals"), QString(), QString(), sum);
        expected += totals + QStringLiteral("\"Employees Printed\",\"\",\"\",\"\",\"%1\"").arg(staff.size()) + QStringLiteral(",\"\"").repeated(9) +
                    QStringLiteral("\r\n");
        add(company, sum);
        printed += int(staff.size());
    }
    expected += lines(QStringLiteral("Company Totals"), QString(), QString(), company) +
                QStringLiteral("\"Employees Printed\",\"\",\"\",\"\",\"%1\"").arg(printed) + QStringLiteral(",\"\"").repeated(9) + QStringLiteral("\r\n");
    const int body = csv.indexOf(QStringLiteral("\"Pay Point\",\"\","));
    ASSERT_GT(body, 0) << csv.toStdString();
    EXPECT_EQ(csv.mid(body).toStdString(), expected.toStdString());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("\"ABC "))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Coinage By Employee\""))) << csv.toStdString();
    // The company's notes pay the cash nets the run stored, to the cent.
    double nets = 0;
    for (const QString& point : {ppt, kQpaMine})
        for (const QString& number : qpaCashPaid(point))
            nets += qpaNet(number);
    EXPECT_EQ(company.total, cents(nets));
}

// With the $100 the largest note, F10 of the cash by employee: each stored net in notes from the
// $100 down, the PDF's pay-point and company totals the sums of the rows.
TEST_F(QpaCashRun, TheLargestNoteFromTheSwitchAndThePdfTotals)
{
    qpaSetting("p7flag69", "A");
    qpaRunFromMenu("cashemp", Qt::Key_F10);
    QpaNotes company, own;
    for (const QString& point : {ppt, kQpaMine})
        for (const QString& number : qpaCashPaid(point)) {
            const QpaNotes n = qpaNotes(qpaNet(number), 1);
            EXPECT_EQ(qpaCoin(number), n.text()) << number.toStdString();
            for (size_t i = 0; i < 7; ++i) {
                company.count[i] += n.count[i];
                if (point == ppt)
                    own.count[i] += n.count[i];
            }
            company.loose += n.loose;
            company.total += n.total;
            if (point == ppt) {
                own.loose += n.loose;
                own.total += n.total;
            }
        }
    EXPECT_GT(company.count[0], 0) << "a $100 note";
    const QStringList pdfs = qpaFiles(ctx().pdffolder);
    ASSERT_EQ(pdfs.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(pdfs.first().startsWith(QStringLiteral("ABC Cash by Employee All-"))) << pdfs.first().toStdString();
    const QStringList lines = qvtest::pdfPageLines(QDir(ctx().pdffolder).filePath(pdfs.first()), 1);
    const QString shown = lines.join(QLatin1Char('\n'));
    const auto totals = [](const QString& caption, const QpaNotes& n) {
        QStringList cells{caption};
        for (long long c : n.count)
            cells << QString::number(c);
        cells << qvtest::printedAmount(n.loose / 100.0) << qvtest::printedAmount(n.total / 100.0);
        return cells.join(QLatin1Char(' '));
    };
    EXPECT_TRUE(lines.contains(totals(QStringLiteral("Pay Point Totals"), own))) << totals(QStringLiteral("Pay Point Totals"), own).toStdString() << "\n" << shown.toStdString();
    EXPECT_TRUE(lines.contains(totals(QStringLiteral("Company Totals"), company))) << totals(QStringLiteral("Company Totals"), company).toStdString() << "\n" << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Coinage By Employee within Pay Point")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Staff Not Paid Yet")));
    EXPECT_TRUE(shown.contains(QStringLiteral("End of Report")));
}

// What another screen left in the context is not what the company has stored: the screen reads
// the stored settings when it opens, and keeps the choices made when it is activated again.
TEST_F(QpaCashRun, OpeningReadsTheStoredSettingsOnce)
{
    qpaSetting("p7flag69", "A");
    ctx().p7flag122 = QStringLiteral("Q");
    ctx().p7flag69 = QStringLiteral("X");
    qpaRunFromMenu("coinemp", Qt::Key_F5, [](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QStringLiteral("Staff Not Paid Yet"));
        d->findChild<QComboBox*>(QStringLiteral("cmball"))->setCurrentText(QStringLiteral("No"));
        d->hide();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmball"))->currentText(), QStringLiteral("No"));
    });
    EXPECT_EQ(ctx().p7flag122, QStringLiteral("N"));
    EXPECT_EQ(qpaCoin(QStringLiteral("    1")), qpaNotes(qpaNet(QStringLiteral("    1")), 1).text());
    EXPECT_EQ(previews, 1);
}

// Every employee read is marked on his pay-master row of the run (Y analysed, N not); a pay point
// he left keeps its row; each pay point's totals count those analysed there; a second company's
// marks and totals untouched.
TEST_F(QpaCashRun, EveryEmployeeReadIsMarkedAndThePayPointsTotalled)
{
    // "    3" moved to the take-on's pay point after the generation, as the employee screen saves it.
    exec(QStringLiteral("update qvmaster set m1ppt = ? where m1comp = 'ABC' and m1number = '    3'"), {ppt});
    const QString left = qpaMark(kQpaMine, QStringLiteral("    3"));
    ASSERT_NE(left, QStringLiteral("none")) << "the generation's pay-master row";
    // Two companies in one file: the take-on makes one company, so the other's rows are copied here.
    copyToSecondCompany("QVPMASTER", {}, 1);
    // Second company's pay point: the take-on gives each company a file of its own.
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1print, p1count1) values ('XYZ', ?, 'Theirs', 'Q', 7)"), {ppt});
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'XYZ'"));
    dm().ibquorin.commit();
    qpaRunFromMenu("coinemp", Qt::Key_F8);
    for (const QpaCashStaff& s : kQpaCashStaff) {
        const QString number = QString::fromLatin1(s.number);
        const QString point = number == QLatin1String("    3") ? ppt : s.secondPoint ? kQpaMine : ppt;
        EXPECT_EQ(qpaMark(point, number), s.transfer ? QStringLiteral("N") : QStringLiteral("Y")) << s.number;
    }
    EXPECT_EQ(qpaMark(kQpaMine, QStringLiteral("    3")), left);   // the pay point he left keeps its row
    EXPECT_EQ(qpaPptTotals(ppt), QStringLiteral("Y|5"));              // "    1", "    2", "    3", "    9", "9"
    EXPECT_EQ(qpaPptTotals(kQpaMine), QStringLiteral("N|0"));         // the transfer alone
    EXPECT_EQ(qpaMark(ppt, QStringLiteral("    1"), QStringLiteral("XYZ")), QStringLiteral("Q"));
    EXPECT_EQ(qpaPptTotals(ppt, QStringLiteral("XYZ")), QStringLiteral("Q|7"));
    EXPECT_EQ(qpaCoin(QStringLiteral("    1"), QStringLiteral("XYZ")), QStringLiteral("none"));
}

// Refused by the database, one run each: an employee's analysis row, his pay-master mark (a row to
// rewrite), the pay-master row of an employee taken on after the generation (a row to make). Each
// is said once; every analysis row, mark and pay-point total stays as it was; no file.
TEST_F(QpaCashRun, AFailedPostKeepsEveryRowAndPrintsNothing)
{
    createEmployee(QStringLiteral("    5"), ppt, QStringLiteral("Gil"));
    // Marks and totals no run writes ("Q"), so that a row written back shows.
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Q' where p5comp = 'ABC'"));
    exec(QStringLiteral("update qvppt set p1print = 'Q', p1count1 = 9 where p1comp = 'ABC'"));
    exec(QStringLiteral("create exception QV_TEST_REFUSED 'refused by the test'"));
    dm().ibquorin.commit();
    ASSERT_EQ(qpaMark(ppt, QStringLiteral("    5")), QStringLiteral("none"));
    const QString before = rows(QStringLiteral("select c4number, c4z10k, c4zamt3, c4rem from qvcoin order by 1")) + QLatin1Char('\n') +
                           rows(QStringLiteral("select p5ppt, p5number, p5fmedaid from qvpmaster order by 1, 2")) + QLatin1Char('\n') +
                           rows(QStringLiteral("select p1ppt, p1print, p1count1 from qvppt order by 1"));
    struct Case {
        const char* table;
        const char* number;
        QString message;
    } cases[] = {{"QVCOIN", "    2", QStringLiteral("Qvcoin Posting Error Employee Number 2 ")},
                 {"QVPMASTER", "    2", QStringLiteral("Posting Error Employee 2 Pay Point ") + qpaKeyOf(ppt) + QLatin1Char(' ')},
                 {"QVPMASTER", "    5", QStringLiteral("Posting Error Employee 5 Pay Point ") + qpaKeyOf(ppt) + QLatin1Char(' ')}};
    for (const Case& k : cases) {
        const QString table = QString::fromLatin1(k.table);
        const QString column = table == QLatin1String("QVCOIN") ? QStringLiteral("C4NUMBER") : QStringLiteral("P5NUMBER");
        exec(QStringLiteral("create trigger QV_TEST_REFUSE for %1 before insert or update as begin "
                            "if (new.%2 = '%3') then exception QV_TEST_REFUSED; end")
                 .arg(table, column, QString::fromLatin1(k.number)));
        dm().ibquorin.commit();
        dialogs->clear();
        qpaRunFromMenu("coinemp", Qt::Key_F8);
        EXPECT_TRUE(dialogs->last().startsWith(k.message)) << dialogs->last().toStdString();
        EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Message).size(), 1) << k.table;
        EXPECT_EQ(rows(QStringLiteral("select c4number, c4z10k, c4zamt3, c4rem from qvcoin order by 1")) + QLatin1Char('\n') +
                      rows(QStringLiteral("select p5ppt, p5number, p5fmedaid from qvpmaster order by 1, 2")) + QLatin1Char('\n') +
                      rows(QStringLiteral("select p1ppt, p1print, p1count1 from qvppt order by 1")),
                  before)
            << k.table << " " << k.number;
        EXPECT_TRUE(qpaFiles(ctx().csvfolder).isEmpty()) << k.table;
        exec(QStringLiteral("drop trigger QV_TEST_REFUSE"));
        dm().ibquorin.commit();
    }
}

// Both currencies: the currency box, the scope and the early choice decide who is analysed and in
// which of his stored nets.
class QpaCashBoth : public QpaCashRun {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        qpaCashCompany(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // Local cash and US$ by transfer; local by transfer and US$ cash; both cash, paid early.
        const struct {
            const char *number, *first, *pmethod, *nstpmethod;
        } staff[] = {{"    1", "Ann", "C", "B"}, {"    2", "Bo", "B", "C"}, {"    3", "Cy", "C", "C"}};
        for (const auto& s : staff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first));
            setSalary(number, 600, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            // The payment methods and accounts as the employee's bank screen keeps them.
            exec(QStringLiteral("update qvmaster set m1pmethod = ?, m1nstpmethod = ?, m1acnt = '4471002', m1bank = 1, m1branch = 1, "
                                "m1nstacnt = '9911', m1nstbank = 1, m1nstbranch = 1 where m1comp = 'ABC' and m1number = ?"),
                 {QString::fromLatin1(s.pmethod), QString::fromLatin1(s.nstpmethod), number});
        }
        // "    3" to be paid early, as Financial Details marks him.
        exec(QStringLiteral("update qvmaster set m1status = 'E' where m1comp = 'ABC' and m1number = '    3'"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        qpaOpenPayments();
    }
};

TEST_F(QpaCashBoth, SelectionByCurrencyBoxScopeAndEarlyChoice)
{
    const QString one = QStringLiteral("    1"), two = QStringLiteral("    2"), three = QStringLiteral("    3");
    for (const QString& n : {one, two, three}) {
        ASSERT_GT(qpaNet(n), 0) << n.toStdString();
        ASSERT_GT(qpaNet(n, "m3nstnet"), 0) << n.toStdString();
    }
    const auto notes = [&](const QString& n, const char* column) { return qpaNotes(qpaNet(n, column), 3).text(); };
    // The coin rows the generation left, before the first analysis.
    const QString twoAtFirst = qpaCoin(two), threeAtFirst = qpaCoin(three);
    struct Case {
        const char* early;
        const char* all;
        const char* usd;
        QString one, two, three;
    } cases[] = {
        // Everyone not paid early, whatever his method, in US$.
        {"Staff Not Paid Yet", "Yes", "US$", notes(one, "m3nstnet"), notes(two, "m3nstnet"), threeAtFirst},
        // The local cash alone: "    1"; the US$ cash row of "    2" stays.
        {"Staff Not Paid Yet", "No", "ZWG", notes(one, "m3net"), notes(two, "m3nstnet"), threeAtFirst},
        // The early paid in US$ cash: "    3" alone.
        {"Print Early Paid Only", "No", "US$", notes(one, "m3net"), notes(two, "m3nstnet"), notes(three, "m3nstnet")},
    };
    (void)twoAtFirst;
    for (const Case& k : cases) {
        qpaRunFromMenu("coinemp", Qt::Key_F5, [&](QDialog* d) {
            EXPECT_TRUE(d->findChild<QComboBox*>(QStringLiteral("cmbusd"))->isVisibleTo(d));
            d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QString::fromLatin1(k.early));
            d->findChild<QComboBox*>(QStringLiteral("cmball"))->setCurrentText(QString::fromLatin1(k.all));
            d->findChild<QComboBox*>(QStringLiteral("cmbusd"))->setCurrentText(QString::fromLatin1(k.usd));
        });
        EXPECT_EQ(qpaCoin(one), k.one) << k.early << k.all << k.usd;
        EXPECT_EQ(qpaCoin(two), k.two) << k.early << k.all << k.usd;
        EXPECT_EQ(qpaCoin(three), k.three) << k.early << k.all << k.usd;
    }
    EXPECT_EQ(previews, 3);
    // Nobody was paid early before the run: nothing is output.
    dialogs->clear();
    qpaRunFromMenu("coinemp", Qt::Key_F5, [](QDialog* d) {
        d->findChild<QComboBox*>(QStringLiteral("cmbearly"))->setCurrentText(QStringLiteral("Already Paid Early"));
    });
    EXPECT_EQ(dialogs->last(), QStringLiteral("There are no Employees to Print"));
    EXPECT_EQ(previews, 3);
}

// Before the period is generated neither item opens the screen, and no row is written; once the
// generation has run both open it.
class QpaCashNotGenerated : public QpaCashRun {
protected:
    void SetUp() override
    {
        generate = false;
        QpaCashRun::SetUp();
    }
};

TEST_F(QpaCashNotGenerated, BothMenuItemsOpenNothingUntilPayIsGenerated)
{
    ASSERT_EQ(ctx().p7flag87.trimmed(), QStringLiteral("N"));
    for (const char* item : {"coinemp", "cashemp"}) {
        opened.clear();
        menu->click(QString::fromLatin1(item));
        EXPECT_TRUE(opened.isEmpty()) << item << " opened " << opened.join(',').toStdString();
    }
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvcoin where c4comp = 'ABC'")), 0.0);
    menu.reset();
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ctx().accesslevel = QStringLiteral("Y");
    menu = std::make_unique<Tqvmenu>();
    menu->FormActivate();
    for (const char* item : {"coinemp", "cashemp"})
        openFromMenu(item, "qvqcoine", {});
}

} // namespace
