// A clerk's year end walked as a new user walks it, through the program's own windows and their
// real modal loops: F7 and the take-on of a company in December 2026, Currency Flags at Both
// Currencies with the additional US$ salary, five employees on Complete Staff Details (paid in US$
// only, ZWG only, both, one aged 61 with a US$ medical aid, one in ZWG only in cash), the medical
// aid, the salaries on Monetary Details, a staff loan of the cash employee on Loan Capture; Start of Pay, Pay Generation and the Pay Update of
// December; then the Year End menu: Complete YTD Totals, the ITF16, the P6 certificates and the
// YTD TaRMS export of 2026; then January's Start of Pay and Pay Generation. What the returns hold
// is compared with the stored year's figures, converted by hand at December's rate; the starter
// over 55 has the credits in December that he has in January.
#include "walkroad.h"
#include "common/amounts.h"
#include "db/qvdtmscr.h"
#include "platform/spreadsheet.h"
#include "reports/pdftext.h"
#include "returns/zimra/zimraitf16.h"
#include "support/fixtures.h"

#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace qvtest;

namespace {

using Row = std::map<QString, QVariant>;
using Rows = std::vector<Row>;

Rows rowsOf(const QString& sql)
{
    Rows rows;
    QSqlQuery q = qv::dm().ibquorin.exec(sql);
    while (q.next()) {
        Row r;
        for (int i = 0; i < q.record().count(); ++i) {
            QVariant v = q.value(i);
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
            r[q.record().fieldName(i).toLower()] = v;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

struct YearEndWalk : WalkRoad {
    std::map<QString, Rows> stored;
    QString p6Pdf;

    // A step that waits for `window`, answering each message on the way (a backup question No,
    // any other Yes or OK), then acts on it.
    void at(const QString& what, const char* window, std::function<void(QWidget*)> act)
    {
        driver.then(what, [this, window](QWidget* w) {
                        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                            press(w, b->text().contains(QLatin1String("Backup")) ? QMessageBox::No : QMessageBox::Yes);
                            return false;
                        }
                        return namedWindow(w, window);
                    },
                    std::move(act));
    }
    // The menu in front again, answering the messages on the way.
    void thenMenu(const QString& after, std::function<void(qv::Tqvmenu*)> next)
    {
        driver.then("menu after " + after, [this](QWidget* w) {
                        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                            press(w, b->text().contains(QLatin1String("Backup")) ? QMessageBox::No : QMessageBox::Yes);
                            return false;
                        }
                        return menuShown(w);
                    },
                    [this, after, next](QWidget* w) {
                        menuBack << after;
                        next(menu(w));
                    });
    }
    // `window` closed with its exit button, or the menu taken as it comes when the screen closed
    // itself after its last employee.
    void close(const QString& what, const char* window)
    {
        driver.then(what, [this, window](QWidget* w) {
                        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                            press(w, b->text().contains(QLatin1String("Backup")) ? QMessageBox::No : QMessageBox::Yes);
                            return false;
                        }
                        return namedWindow(w, window) || menuShown(w);
                    },
                    [](QWidget* w) {
                        if (!menuShown(w))
                            walkChild<QPushButton>(w, "btnexit")->click();
                    });
    }
    void payGeneration(const QString& which)
    {
        at("pay generation " + which, "Tqvpaygen", [](QWidget* w) { walkChild<QPushButton>(w, "btngen")->click(); });
    }
    void run();
};

void YearEndWalk::run()
{
    takeOn(QStringLiteral("2026"), QStringLiteral("ABC"), QStringLiteral("Acme Trading"));
    backAtMenu(QStringLiteral("log-on"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("CurrencyFlags1")); });
    at("currency flags", "qvcurrency", [](QWidget* w) {
        typeInto(walkChild<QComboBox>(w, "cmbusd"), QStringLiteral("Both Currencies"));
        typeInto(walkChild<QComboBox>(w, "cmbaddusdsal"), QStringLiteral("Yes"));
        walkChild<QPushButton>(w, "btnupdate")->click();
    });
    close(QStringLiteral("currency flags saved"), "qvcurrency");
    thenMenu(QStringLiteral("Currency Flags"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("CompleteStaffDetails1")); });
    struct Employee {
        const char *number, *first, *surname, *idno;
        QDate birth;
    };
    static const Employee staff[] = {{"1", "Rutendo", "Chiwenga", "63-123456X42", {}},
                                     {"2", "Tendai", "Moyo", "63-223456Y42", {}},
                                     {"3", "Farai", "Ncube", "63-323456Z42", {}},
                                     {"4", "Chipo", "Dube", "63-423456W42", QDate(1965, 6, 1)},
                                     {"5", "Ann", "Banda", "63-523456V42", {}}};
    for (const Employee& e : staff) {
        at(QStringLiteral("staff details for ") + QLatin1String(e.number), "qvmtmaster", [e](QWidget* w) {
            walkChild<QPushButton>(w, "btntakeon")->click();
            typeInto(walkChild<QLineEdit>(w, "edtnumber"), QString::fromLatin1(e.number));
            typeInto(walkChild<QLineEdit>(w, "Edtfirst"), QString::fromLatin1(e.first));
            typeInto(walkChild<QLineEdit>(w, "edtname"), QString::fromLatin1(e.surname));
            typeInto(walkChild<QLineEdit>(w, "edtidno"), QString::fromLatin1(e.idno));
            typeInto(walkChild<QLineEdit>(w, "edtjob"), QStringLiteral("Clerk"));
            if (e.birth.isValid()) {
                QDateEdit* d = walkChild<QDateEdit>(w, "dtpbirth");
                QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(d, &in);
                d->setDate(e.birth);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(d, &out);
            }
            walkChild<QPushButton>(w, "btnupdate")->click();
        });
    }
    close(QStringLiteral("staff details closed"), "qvmtmaster");
    thenMenu(QStringLiteral("Complete Staff Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("MedicalAidInformation1")); });
    at("medical aid contributions", "qvmedical", [](QWidget* w) {
        typeInto(walkChild<QLineEdit>(w, "edtempno"), QStringLiteral("4"));
        typeInto(walkChild<QComboBox>(w, "cmbpaymedaid"), QStringLiteral("Yes"));
        typeInto(walkChild<QComboBox>(w, "cmbusemedaid"), QStringLiteral("No"));
        walkChild<QPushButton>(w, "btnupdate")->click();
    });
    close(QStringLiteral("medical aid closed"), "qvmedical");
    thenMenu(QStringLiteral("Medical Aid Contributions"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("Monetary1")); });
    struct Pay {
        const char *number, *salary, *usd, *medaid;
    };
    static const Pay pays[] = {{"1", "0", "1600", ""}, {"2", "22000", "0", ""}, {"3", "11000", "500", ""}, {"4", "0", "1200", "50"},
                               {"5", "15000", "0", ""}};
    for (const Pay& p : pays) {
        at(QStringLiteral("monetary details of ") + QLatin1String(p.number), "qvwage", [p](QWidget* w) {
            typeInto(walkChild<QLineEdit>(w, "edtempno"), QString::fromLatin1(p.number));
            typeInto(walkChild<QLineEdit>(w, "edtsalary"), QString::fromLatin1(p.salary));
            typeInto(walkChild<QLineEdit>(w, "edtusdsal"), QString::fromLatin1(p.usd));
            if (*p.medaid) {
                typeInto(walkChild<QLineEdit>(w, "edtumedaide"), QString::fromLatin1(p.medaid));
                typeInto(walkChild<QLineEdit>(w, "edtumedaidc"), QString::fromLatin1(p.medaid));
            }
            walkChild<QPushButton>(w, "btnupdate2")->click();
        });
    }
    close(QStringLiteral("monetary details closed"), "qvwage");
    // Ann Banda, paid in cash, borrows ZWG 3,000 repaid 500 a month on a staff loan.
    thenMenu(QStringLiteral("Monetary Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("loancapture")); });
    at("loan capture", "qvleasyloan", [](QWidget* w) {
        typeInto(walkChild<QLineEdit>(w, "edtempno"), QStringLiteral("5"));
        walkChild<QPushButton>(w, "btntakeon")->click();
        typeInto(walkChild<QLineEdit>(w, "edtnewloan"), QStringLiteral("1"));
        typeInto(walkChild<QLineEdit>(w, "edtamt"), QStringLiteral("3,000"));
        typeInto(walkChild<QLineEdit>(w, "edtrepay"), QStringLiteral("500"));
        walkChild<QPushButton>(w, "btnupdate")->click();
    });
    close(QStringLiteral("loan capture closed"), "qvleasyloan");
    thenMenu(QStringLiteral("Loan Capture"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("loanlent")] = rowsOf(QStringLiteral("select * from qvloan where l6comp = 'ABC' and l6number = '    5'"));
        m->click(QStringLiteral("start1"));
    });
    startOfPay(QStringLiteral("December"), QStringLiteral("25"));
    answer(QStringLiteral("Please enter a Valid Contact Name"), QMessageBox::Ok);
    startOfPay(QStringLiteral("December, contact given"), QStringLiteral("25"));
    thenMenu(QStringLiteral("Start of Pay"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("paygen")); });
    payGeneration(QStringLiteral("December"));
    thenMenu(QStringLiteral("Pay Generation of December"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("decpaye")] = rowsOf(QStringLiteral("select * from qvpaye where p2comp = 'ABC' order by p2number"));
        stored[QStringLiteral("deccotots")] = rowsOf(QStringLiteral(
            "select * from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2026 and c7period = 1"));
        stored[QStringLiteral("decloaner")] = rowsOf(QStringLiteral("select * from qvmtd where m3comp = 'ABC' and m3number = '    5'"));
        stored[QStringLiteral("loanbefore")] = rowsOf(QStringLiteral("select * from qvloan where l6comp = 'ABC' and l6number = '    5'"));
        m->click(QStringLiteral("PayUpdate1"));
    });
    at("pay update", "Tqvpayupdate", [](QWidget* w) { walkChild<QPushButton>(w, "btnupdate")->click(); });
    // The year end of 2026.
    thenMenu(QStringLiteral("Pay Update"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("loanafter")] = rowsOf(QStringLiteral("select * from qvloan where l6comp = 'ABC' and l6number = '    5'"));
        stored[QStringLiteral("repayments")] = rowsOf(QStringLiteral(
            "select l5taxyear, l5period, l5type, l5amt from qvlntran where l5comp = 'ABC' and l5number = '    5' and l5type = 'R'"));
        m->click(QStringLiteral("CompleteYTDTotals1"));
    });
    at("complete YTD totals", "qveytdreport", [](QWidget* w) { walkChild<QPushButton>(w, "btnpdf")->click(); });
    close(QStringLiteral("complete YTD totals closed"), "qveytdreport");
    thenMenu(QStringLiteral("Complete YTD Totals"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("fdsdisc")); });
    at("ITF16", "qvfdsdisc", [this](QWidget* w) {
        const std::pair<const char*, QString> details[] = {{"edttinnumber", QStringLiteral("2000123456")},
                                                           {"edtpaddr1", QStringLiteral("1 Main Road")},
                                                           {"edtcontact", QStringLiteral("Joe Banda")},
                                                           {"edtcell", QStringLiteral("0772123456")},
                                                           {"Edtemail", QStringLiteral("joe@acme.co.zw")}};
        for (const auto& [name, text] : details)
            typeInto(walkChild<QLineEdit>(w, name), text);
        walkChild<QPushButton>(w, "btnupdate")->click();
        walkChild<QPushButton>(w, "btncreate")->click();
    });
    driver.then("ITF16 closed", [this](QWidget* w) {
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                        press(w, QMessageBox::Yes);
                        return false;
                    }
                    if (namedWindow(w, "qvfdsdisc"))
                        walkChild<QPushButton>(w, "btnexit")->click();
                    return menuShown(w);
                },
                [this](QWidget* w) {
                    menuBack << QStringLiteral("ITF16");
                    stored[QStringLiteral("p6")] = rowsOf(QStringLiteral("select * from qvp6 where p8comp = 'ABC' order by p8year, p8number"));
                    menu(w)->click(QStringLiteral("p6"));
                });
    at("P6 certificates", "qvqpp6", [](QWidget* w) { walkChild<QPushButton>(w, "btnpdf")->click(); });
    driver.then("P6 closed", [this](QWidget* w) {
                    if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                        if (b->text().startsWith(QLatin1String("PDF file written: ")))
                            p6Pdf = QDir::fromNativeSeparators(b->text().mid(18));
                        press(w, QMessageBox::Yes);
                        return false;
                    }
                    if (namedWindow(w, "qvqpp6"))
                        walkChild<QPushButton>(w, "btnexit")->click();
                    return menuShown(w);
                },
                [this](QWidget* w) {
                    menuBack << QStringLiteral("P6");
                    menu(w)->click(QStringLiteral("YTDTaRMSExport1"));
                });
    at("YTD TaRMS export", "qveytdreport", [](QWidget* w) {
        typeInto(walkChild<QComboBox>(w, "cmbempno"), QStringLiteral("No"));
        typeInto(walkChild<QComboBox>(w, "cmbnonfds"), QStringLiteral("Non-FDS"));
        walkChild<QPushButton>(w, "btnexcel")->click();
    });
    close(QStringLiteral("YTD TaRMS export closed"), "qveytdreport");
    // January: the new tax year started and paid.
    thenMenu(QStringLiteral("YTD TaRMS export"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("start1")); });
    at("start of pay January", "qvcodates", [](QWidget* w) {
        typeInto(walkChild<QLineEdit>(w, "edtcrossrate"), QStringLiteral("25"));
        walkChild<QPushButton>(w, "btnstart")->click();
    });
    thenMenu(QStringLiteral("Start of Pay of January"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("paygen")); });
    payGeneration(QStringLiteral("January"));
    thenMenu(QStringLiteral("Pay Generation of January"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("janpaye")] = rowsOf(QStringLiteral("select * from qvpaye where p2comp = 'ABC' and p2taxyear = 2027 order by p2number"));
        stored[QStringLiteral("janloaner")] = rowsOf(QStringLiteral("select * from qvmtd where m3comp = 'ABC' and m3number = '    5'"));
        stored[QStringLiteral("janloan")] = rowsOf(QStringLiteral("select * from qvloan where l6comp = 'ABC' and l6number = '    5'"));
        stored[QStringLiteral("ytddedn")] = rowsOf(QStringLiteral(
            "select y2number, y2dedn, sum(y2amt) as amt from qvytddedn where y2comp = 'ABC' and y2year = 2026 group by y2number, y2dedn"));
        walkChild<QPushButton>(m, "btnexit")->click();
    });
    answer(QStringLiteral("Would you like to Backup now?"), QMessageBox::No);
    walk(60000);
}

const YearEndWalk& yearWalked()
{
    static qvtest::TempRoot root;
    static YearEndWalk walk;
    static bool done = false;
    if (!done) {
        done = true;
        walk.run();
    }
    return walk;
}

long long walkCents(double v) { return std::llround(v * 100); }
double numOf(const Row& r, const char* field)
{
    const auto it = r.find(QString::fromLatin1(field));
    return it == r.end() ? 0 : it->second.toDouble();
}
QString textOf(const Row& r, const char* field)
{
    const auto it = r.find(QString::fromLatin1(field));
    return it == r.end() ? QString() : it->second.toString().trimmed();
}

TEST(WalkYearEnd, TheYearEndThroughTheProgramsOwnWindows)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
}

// Each P6 row of the both-currency return holds its PAYE in US$: the local PAYE of the year at
// December's rate plus the US$ PAYE, as the year's deduction lines hold them.
TEST(WalkYearEnd, EachP6RowHoldsTheYearsPayeInOneCurrency)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
    std::map<QString, double> local, usd;
    for (const Row& r : w.stored.at(QStringLiteral("ytddedn"))) {
        const int code = int(numOf(r, "y2dedn"));
        if (code == 100)
            local[textOf(r, "y2number")] += numOf(r, "amt");
        else if (code == 111)
            usd[textOf(r, "y2number")] += numOf(r, "amt");
    }
    int rows = 0;
    long long salaryUnits = 0, payeUnits = 0;
    for (const Row& p : w.stored.at(QStringLiteral("p6"))) {
        if (int(numOf(p, "p8year")) != 2026)
            continue;
        ++rows;
        const QString number = textOf(p, "p8number");
        SCOPED_TRACE(number.toStdString());
        const double byHand = double(qv::b05frate(local[number], 25)) + usd[number];
        EXPECT_LE(std::llabs(walkCents(numOf(p, "p8paye")) - walkCents(byHand)), 1) << numOf(p, "p8paye") << " by hand " << byHand;
        salaryUnits += walkCents(numOf(p, "p8salary"));
        payeUnits += walkCents(numOf(p, "p8paye"));
    }
    EXPECT_EQ(rows, 5);
    // The ITF16 file its closing words name ends with the trailer of the rows' sums.
    QString fds;
    for (const QString& m : w.messages)
        if (m.startsWith(QLatin1String("File written: ")) && m.endsWith(QLatin1String(".fds")))
            fds = QDir::fromNativeSeparators(m.mid(14));
    QFile f(fds);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fds.toStdString();
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.endsWith(qv::zimra::itf16TrailerRecord(5, salaryUnits, payeUnits, 2026).bytes)) << all.right(60).constData();
}

// The P6 certificates name the company as the employer.
TEST(WalkYearEnd, TheP6CertificatesNameTheCompany)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
    ASSERT_FALSE(w.p6Pdf.isEmpty()) << w.messages.join('|').toStdString();
    const QStringList lines = qvtest::pdfPageLines(w.p6Pdf, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Employer's Name Acme Trading"))) << lines.join('\n').toStdString();
}

// The starter over 55 (taken on with the company on its first day) has the elderly person's and
// the medical-aid credits in December as in January, on the same pay; December's control totals
// count him over age and no one with another job.
TEST(WalkYearEnd, TheStartersCreditsInDecemberAreJanuarys)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
    auto of = [&](const char* which) {
        for (const Row& r : w.stored.at(QString::fromLatin1(which)))
            if (textOf(r, "p2number") == QLatin1String("4"))
                return r;
        ADD_FAILURE() << "no PAYE working of 4 in " << which;
        return Row{};
    };
    const Row dec = of("decpaye"), jan = of("janpaye");
    EXPECT_GT(numOf(dec, "p2taxcredits"), 0);
    EXPECT_EQ(walkCents(numOf(dec, "p2taxcredits")), walkCents(numOf(jan, "p2taxcredits")));
    EXPECT_EQ(walkCents(numOf(dec, "p2medaidcredit")), walkCents(numOf(jan, "p2medaidcredit")));
    EXPECT_GT(numOf(dec, "p2medaidcredit"), 0);
    EXPECT_EQ(walkCents(numOf(dec, "p2nstpaye")), walkCents(numOf(jan, "p2nstpaye")));
    ASSERT_EQ(w.stored.at(QStringLiteral("deccotots")).size(), 1u);
    const Row& cot = w.stored.at(QStringLiteral("deccotots")).front();
    EXPECT_EQ(int(numOf(cot, "c7aged")), 1);
    EXPECT_EQ(int(numOf(cot, "c7otherjob")), 0);
}

// The Non-FDS TaRMS return of 2026 (everyone started in December) lists the five with their
// currency filled.
TEST(WalkYearEnd, TheTarmsReturnListsTheStartersWithTheirCurrency)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
    // The workbook its closing words name.
    QString tarmsBook;
    for (const QString& t : w.messages)
        if (t.startsWith(QLatin1String("Tarms Export Complete!")))
            for (const QString& l : t.split(QLatin1Char('\n')))
                if (l.startsWith(QLatin1String("Spreadsheet file written: ")))
                    tarmsBook = QDir::fromNativeSeparators(l.mid(26));
    ASSERT_FALSE(tarmsBook.isEmpty()) << w.messages.join('|').toStdString();
    qv::Workbook book;
    ASSERT_TRUE(qv::readXlsx(tarmsBook, book)) << tarmsBook.toStdString();
    const qv::Worksheet& s = book.sheets.at(0);
    ASSERT_EQ(s.rowCount(), 6) << "the heading and five employees";
    int currency = 0;
    for (int c = 1; c <= s.columnCount(); ++c)
        if (qv::cellText(s.cell(1, c)) == QLatin1String("Currency"))
            currency = c;
    ASSERT_GT(currency, 0);
    for (int row = 2; row <= 6; ++row)
        EXPECT_FALSE(qv::cellText(s.cell(row, currency)).trimmed().isEmpty()) << "row " << row;
    // The elderly person's credit the return gives Chipo Dube is the one December's run applied.
    int elderly = 0, name = 0;
    for (int c = 1; c <= s.columnCount(); ++c) {
        if (qv::cellText(s.cell(1, c)) == QLatin1String("Current Elderly person credit"))
            elderly = c;
        if (qv::cellText(s.cell(1, c)) == QLatin1String("Employee Name"))
            name = c;
    }
    ASSERT_GT(elderly, 0);
    ASSERT_GT(name, 0);
    double applied = -1;
    for (const Row& r : w.stored.at(QStringLiteral("decpaye")))
        if (textOf(r, "p2number") == QLatin1String("4"))
            applied = numOf(r, "p2taxcredits");
    bool found = false;
    for (int row = 2; row <= 6; ++row)
        if (qv::cellText(s.cell(row, name)).contains(QLatin1String("Dube"))) {
            found = true;
            EXPECT_EQ(walkCents(s.cell(row, elderly).toDouble()), walkCents(applied)) << "US$ column";
        }
    EXPECT_TRUE(found);
}

// The cash employee's staff loan: December and January each take his repayment off his net, with
// his PAYE and NSSA, the net rounded up to whole ZWG in cash (the rounding paid with his gross and
// taken back the next month with his other deductions). The loan's stored balance is the one after
// December's repayment from its capture in December to January's run, posted once by the update;
// the year's deduction line of the loan holds the repayment, and his P6 row his December salary,
// NSSA and PAYE at December's rate.
TEST(WalkYearEnd, TheCashEmployeesLoanComesOffHisNetAndTheYear)
{
    const YearEndWalk& w = yearWalked();
    ASSERT_TRUE(w.result == 0 && w.driver.done()) << w.story();
    const double salary = 15000, repay = 500, lent = 3000;
    auto only = [&](const char* which) {
        const Rows& rows = w.stored.at(QString::fromLatin1(which));
        EXPECT_EQ(rows.size(), 1u) << which;
        return rows.empty() ? Row{} : rows.front();
    };
    const Row dec = only("decloaner"), jan = only("janloaner");
    for (const Row* m : {&dec, &jan}) {
        SCOPED_TRACE(m == &dec ? "December" : "January");
        EXPECT_GT(numOf(*m, "m3paye"), 0);
        EXPECT_GT(numOf(*m, "m3nssae"), 0);
        EXPECT_GE(numOf(*m, "m3roundall"), 0);
        EXPECT_LT(numOf(*m, "m3roundall"), 1);
        EXPECT_EQ(walkCents(numOf(*m, "m3gross")), walkCents(salary + numOf(*m, "m3roundall")));
        EXPECT_EQ(walkCents(numOf(*m, "m3dedns")), walkCents(numOf(*m, "m3nssae")));
        EXPECT_EQ(walkCents(numOf(*m, "m3odedns")), walkCents(repay + numOf(*m, "m3roundbf")));
        const double net = numOf(*m, "m3net");
        EXPECT_EQ(walkCents(net), walkCents(salary - numOf(*m, "m3paye") - numOf(*m, "m3nssae") - repay + numOf(*m, "m3roundall") -
                                            numOf(*m, "m3roundbf")));
        EXPECT_EQ(walkCents(net) % 100, 0) << net;
    }
    EXPECT_EQ(walkCents(numOf(jan, "m3roundbf")), walkCents(numOf(dec, "m3roundall")));
    for (const auto& [which, mtd] : {std::pair{"decpaye", &dec}, std::pair{"janpaye", &jan}})
        for (const Row& r : w.stored.at(QString::fromLatin1(which)))
            if (textOf(r, "p2number") == QLatin1String("5"))
                EXPECT_EQ(walkCents(numOf(r, "p2net")), walkCents(numOf(*mtd, "m3net"))) << which;

    for (const char* which : {"loanlent", "loanbefore", "loanafter", "janloan"})
        EXPECT_EQ(walkCents(numOf(only(which), "l6bal")), walkCents(lent - repay)) << which;
    const Rows& paid = w.stored.at(QStringLiteral("repayments"));
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(int(numOf(paid.front(), "l5taxyear")), 2026);
    EXPECT_EQ(walkCents(std::fabs(numOf(paid.front(), "l5amt"))), walkCents(repay));

    // The staff loan's deduction line (98) of the year.
    double yearRepaid = 0;
    for (const Row& r : w.stored.at(QStringLiteral("ytddedn")))
        if (textOf(r, "y2number") == QLatin1String("5") && int(numOf(r, "y2dedn")) == 98)
            yearRepaid += numOf(r, "amt");
    EXPECT_EQ(walkCents(yearRepaid), walkCents(repay));

    bool found = false;
    for (const Row& p : w.stored.at(QStringLiteral("p6"))) {
        if (int(numOf(p, "p8year")) != 2026 || textOf(p, "p8number") != QLatin1String("5"))
            continue;
        found = true;
        EXPECT_LE(std::llabs(walkCents(numOf(p, "p8salary")) - walkCents(qv::b05frate(numOf(dec, "m3gross"), 25))), 1) << numOf(p, "p8salary");
        EXPECT_LE(std::llabs(walkCents(numOf(p, "p8nssa")) - walkCents(qv::b05frate(numOf(dec, "m3nssae"), 25))), 1) << numOf(p, "p8nssa");
        EXPECT_LE(std::llabs(walkCents(numOf(p, "p8paye")) - walkCents(qv::b05frate(numOf(dec, "m3paye"), 25))), 1) << numOf(p, "p8paye");
    }
    EXPECT_TRUE(found);
}

} // namespace
