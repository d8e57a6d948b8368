// A month in both currencies walked as a new user walks it, through the program's own windows and
// their real modal loops: F7 and the take-on of a new company, Currency Flags at Both Currencies
// with the additional US$ salary, four employees made on Complete Staff Details (paid in US$ only,
// ZWG only, both, both with a US$ medical aid), the sort codes of the CBZ and Stanbic head offices
// typed on the branch screen, the company's paying accounts (ZWG at CBZ, US$ at Stanbic), the
// employees' accounts (bank transfer and cash), the medical aid, the salaries typed on Monetary
// Details; then Start of Pay, Pay Generation from the menu, the payslips written as PDF, the
// Payroll Summary, the CBZ file and the Stanbic US$ file from Standard Layouts, the ZWG transfer
// disc, the Pay Update, the next Start of Pay, and the second month generated with its payslips.
// What the clerk prints and sends is read back and compared, currency by currency, with what the
// runs stored.
#include "walkroad.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace qvtest;

namespace {

// A row of a grid clicked, found by the text of its cell in `column`.
void clickBothGridRow(QTableWidget* g, const QString& text, int column = 0)
{
    if (!g)
        return;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, column) && g->item(r, column)->text().trimmed() == text) {
            emit g->cellClicked(r, column);
            return;
        }
    ADD_FAILURE() << "no row " << text.toStdString() << " in " << g->objectName().toStdString();
}

// A step that closes `screen` with its exit button, or takes the menu as it comes when the screen
// closed itself after its last employee.
void closeBothScreen(WalkRoad& road, const char* screen)
{
    road.driver.then(QStringLiteral("closing ") + QLatin1String(screen),
                     [screen](QWidget* w) { return namedWindow(w, screen) || WalkRoad::menuShown(w); },
                     [](QWidget* w) {
                         if (!WalkRoad::menuShown(w))
                             walkChild<QPushButton>(w, "btnexit")->click();
                     });
}

using StoredRows = std::vector<std::map<QString, QVariant>>;

struct BothCurrencyWalk : WalkRoad {
    std::map<QString, QString> costBefore, costAfter;   // employee number (stored form) -> cost centre as stored
    std::map<QString, StoredRows> stored;              // what the run stored, read at the menu after Pay Generation
    QString paydateAfterStart;
    int periodAfterStart = 0;
    QString disc;   // the Bank Transfer Disc as its screen names it

    // The rows of `sql`, each a map of its lower-case column names to values (texts trimmed).
    static StoredRows rowsOf(const QString& sql)
    {
        StoredRows rows;
        QSqlQuery q = qv::dm().ibquorin.exec(sql);
        while (q.next()) {
            std::map<QString, QVariant> r;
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
    static std::map<QString, QString> costs()
    {
        std::map<QString, QString> out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select m1number, m1cost from qvmaster where m1comp = 'ABC' and m1number <> '99999'"));
        while (q.next())
            out[q.value(0).toString()] = q.value(1).toString();
        return out;
    }

    void run();
};

void BothCurrencyWalk::run()
{
    takeOn(QStringLiteral("2025"), QStringLiteral("ABC"), QStringLiteral("Acme Trading"));
    // Both currencies, with the US$ salary boxes on Monetary Details.
    backAtMenu(QStringLiteral("log-on"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("CurrencyFlags1")); });
    driver.then("currency flags", [](QWidget* w) { return namedWindow(w, "qvcurrency"); },
                [](QWidget* w) {
                    typeInto(walkChild<QComboBox>(w, "cmbusd"), QStringLiteral("Both Currencies"));
                    typeInto(walkChild<QComboBox>(w, "cmbaddusdsal"), QStringLiteral("Yes"));
                    walkChild<QPushButton>(w, "btnupdate")->click();
                });
    closeBothScreen(*this, "qvcurrency");
    // Four employees on Complete Staff Details.
    backAtMenu(QStringLiteral("Currency Flags"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("CompleteStaffDetails1")); });
    struct Employee {
        const char* number;
        const char* first;
        const char* surname;
        const char* idno;
    };
    static const Employee staff[] = {{"1", "Rutendo", "Chiwenga", "63-123456X42"},
                                     {"2", "Tendai", "Moyo", "63-223456Y42"},
                                     {"3", "Farai", "Ncube", "63-323456Z42"},
                                     {"4", "Chipo", "Dube", "63-423456W42"}};
    for (const Employee& e : staff) {
        driver.then(QStringLiteral("staff details for ") + QLatin1String(e.number), [](QWidget* w) { return namedWindow(w, "qvmtmaster"); },
                    [e](QWidget* w) {
                        walkChild<QPushButton>(w, "btntakeon")->click();
                        typeInto(walkChild<QLineEdit>(w, "edtnumber"), QString::fromLatin1(e.number));
                        typeInto(walkChild<QLineEdit>(w, "Edtfirst"), QString::fromLatin1(e.first));
                        typeInto(walkChild<QLineEdit>(w, "edtname"), QString::fromLatin1(e.surname));
                        typeInto(walkChild<QLineEdit>(w, "edtidno"), QString::fromLatin1(e.idno));
                        typeInto(walkChild<QLineEdit>(w, "edtjob"), QStringLiteral("Clerk"));
                        walkChild<QPushButton>(w, "btnupdate")->click();
                    });
    }
    closeBothScreen(*this, "qvmtmaster");
    // The sort codes of the CBZ (5) and Stanbic (3) head offices, typed on the branch screen.
    backAtMenu(QStringLiteral("Complete Staff Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("setbranch")); });
    struct SortCode {
        const char* bank;
        const char* code;
    };
    for (const SortCode& k : {SortCode{"5", "6101"}, SortCode{"3", "3101"}}) {
        driver.then(QStringLiteral("branch of bank ") + QLatin1String(k.bank), [](QWidget* w) { return namedWindow(w, "qvbranch"); },
                    [k](QWidget* w) {
                        clickBothGridRow(walkChild<QTableWidget>(w, "dbgbank"), QString::fromLatin1(k.bank));
                        clickBothGridRow(walkChild<QTableWidget>(w, "dbgbranch"), QStringLiteral("1"));
                        typeInto(walkChild<QLineEdit>(w, "edtsortcode"), QString::fromLatin1(k.code));
                        walkChild<QPushButton>(w, "btnupdate")->click();
                    });
    }
    closeBothScreen(*this, "qvbranch");
    // The company's paying accounts: ZWG from CBZ (the first set), US$ from Stanbic (the second).
    backAtMenu(QStringLiteral("Bank Branch Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("setcobank")); });
    driver.then("company bank", [](QWidget* w) { return namedWindow(w, "qvcobank"); },
                [](QWidget* w) {
                    QTest::mouseClick(walkChild<QLineEdit>(w, "edtbank1"), Qt::LeftButton);
                    clickBothGridRow(walkChild<QTableWidget>(w, "dbgbank"), QStringLiteral("5"));
                    clickBothGridRow(walkChild<QTableWidget>(w, "dbgbranch"), QStringLiteral("1"), 1);
                    typeInto(walkChild<QLineEdit>(w, "edtacno"), QStringLiteral("4455001"));
                    typeInto(walkChild<QLineEdit>(w, "edtsenderid"), QStringLiteral("ACME01"));
                    typeInto(walkChild<QComboBox>(w, "cmbsecond"), QStringLiteral("Yes"));
                    QTest::mouseClick(walkChild<QLineEdit>(w, "edtbank2"), Qt::LeftButton);
                    clickBothGridRow(walkChild<QTableWidget>(w, "dbgbank"), QStringLiteral("3"));
                    clickBothGridRow(walkChild<QTableWidget>(w, "dbgbranch"), QStringLiteral("1"), 1);
                    typeInto(walkChild<QLineEdit>(w, "edtbacno"), QStringLiteral("9100200"));
                    typeInto(walkChild<QLineEdit>(w, "edtbsenderid"), QStringLiteral("ACME02"));
                    typeInto(walkChild<QComboBox>(w, "cmbcurr2"), QStringLiteral("Yes"));
                    walkChild<QPushButton>(w, "btnupdate")->click();
                });
    closeBothScreen(*this, "qvcobank");
    // How each is paid: by transfer into CBZ or Stanbic, or in cash, in each currency.
    backAtMenu(QStringLiteral("Company Bank"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("BankingAcntDetails1")); });
    struct Account {
        const char* number;
        const char* method;
        const char* bank;
        const char* acnt;
        const char* usdMethod;
        const char* usdBank;
        const char* usdAcnt;
    };
    static const Account accounts[] = {{"1", "Cash", "", "", "Transfer", "5", "2001"},
                                       {"2", "Transfer", "5", "1002", "Cash", "", ""},
                                       {"3", "Transfer", "3", "1003", "Transfer", "3", "2003"},
                                       {"4", "Cash", "", "", "Cash", "", ""}};
    for (const Account& a : accounts) {
        driver.then(QStringLiteral("bank account details of ") + QLatin1String(a.number), [](QWidget* w) { return namedWindow(w, "qvfinancial"); },
                    [a](QWidget* w) {
                        typeInto(walkChild<QLineEdit>(w, "edtempno"), QString::fromLatin1(a.number));
                        typeInto(walkChild<QComboBox>(w, "cmbpmethod"), QString::fromLatin1(a.method));
                        if (*a.bank) {
                            typeInto(walkChild<QLineEdit>(w, "edtbank"), QString::fromLatin1(a.bank));
                            typeInto(walkChild<QLineEdit>(w, "edtbranch"), QStringLiteral("1"));
                            typeInto(walkChild<QLineEdit>(w, "edtacno"), QString::fromLatin1(a.acnt));
                        }
                        typeInto(walkChild<QComboBox>(w, "cmbnstpmethod"), QString::fromLatin1(a.usdMethod));
                        if (*a.usdBank) {
                            typeInto(walkChild<QLineEdit>(w, "edtnstbank"), QString::fromLatin1(a.usdBank));
                            typeInto(walkChild<QLineEdit>(w, "edtnstbranch"), QStringLiteral("1"));
                            typeInto(walkChild<QLineEdit>(w, "edtnstacnt"), QString::fromLatin1(a.usdAcnt));
                        }
                        walkChild<QPushButton>(w, "btnupdate")->click();
                    });
    }
    closeBothScreen(*this, "qvfinancial");
    // The fourth employee's medical aid deducted at the amounts Monetary Details keeps.
    backAtMenu(QStringLiteral("Bank Account Details"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("MedicalAidInformation1")); });
    driver.then("medical aid contributions", [](QWidget* w) { return namedWindow(w, "qvmedical"); },
                [](QWidget* w) {
                    typeInto(walkChild<QLineEdit>(w, "edtempno"), QStringLiteral("4"));
                    typeInto(walkChild<QComboBox>(w, "cmbpaymedaid"), QStringLiteral("Yes"));
                    typeInto(walkChild<QComboBox>(w, "cmbusemedaid"), QStringLiteral("No"));
                    walkChild<QPushButton>(w, "btnupdate")->click();
                });
    closeBothScreen(*this, "qvmedical");
    // The salaries on Monetary Details; the cost centres as stored before it.
    backAtMenu(QStringLiteral("Medical Aid Contributions"), [this](qv::Tqvmenu* m) {
        costBefore = costs();
        m->click(QStringLiteral("Monetary1"));
    });
    struct Pay {
        const char* number;
        const char* salary;
        const char* usd;
        const char* medaid;
    };
    static const Pay pays[] = {{"1", "0", "1600", ""}, {"2", "22000", "0", ""}, {"3", "11000", "500", ""}, {"4", "11000", "1000", "50"}};
    for (const Pay& p : pays) {
        driver.then(QStringLiteral("monetary details of ") + QLatin1String(p.number), [](QWidget* w) { return namedWindow(w, "qvwage"); },
                    [p](QWidget* w) {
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
    closeBothScreen(*this, "qvwage");
    backAtMenu(QStringLiteral("Monetary Details"), [this](qv::Tqvmenu* m) {
        costAfter = costs();
        m->click(QStringLiteral("start1"));
    });
    // Start of Pay at a rate of 25, Pay Generation from the menu.
    startOfPay(QStringLiteral("period 1"), QStringLiteral("25"));
    answer(QStringLiteral("Please enter a Valid Contact Name"), QMessageBox::Ok);
    startOfPay(QStringLiteral("period 1, contact given"), QStringLiteral("25"));
    backAtMenu(QStringLiteral("Start of Pay"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("paygen")); });
    answer(QStringLiteral("Do you want to Backup your Database before running the Pay Generation?"), QMessageBox::No);
    driver.then("pay generation", [](QWidget* w) { return namedWindow(w, "Tqvpaygen"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btngen")->click(); });
    answer(QStringLiteral("The pay generation is posted; the control totals report is in "), QMessageBox::Ok);
    answer(QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?"), QMessageBox::No);
    // What the run stored, then the payslips as PDF.
    backAtMenu(QStringLiteral("Pay Generation"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("mtd")] = rowsOf(QStringLiteral(
            "select m.m1number, m.m1first, m.m1name, m.m1idno, m.m1pmethod, m.m1nstpmethod, t.* from qvmtd t join qvmaster m on m.m1comp = t.m3comp and "
            "m.m1number = t.m3number where t.m3comp = 'ABC' and t.m3number <> '99999' order by t.m3number"));
        stored[QStringLiteral("paye")] = rowsOf(QStringLiteral("select * from qvpaye where p2comp = 'ABC' order by p2number"));
        stored[QStringLiteral("transfers")] = rowsOf(QStringLiteral(
            "select t.*, b.b1sortcode from qvbtransfer t join qvbranch b on b.b1comp = t.b7comp and b.b1bank = t.b7bank and "
            "b.b1branch = t.b7branch where t.b7comp = 'ABC' order by t.b7empno, t.b7nst"));
        stored[QStringLiteral("cotots")] = rowsOf(QStringLiteral(
            "select * from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = (select c2taxyear from qvcompany where c2comp = 'ABC') "
            "and c7period = (select c2period from qvcompany where c2comp = 'ABC')"));
        stored[QStringLiteral("control")] = rowsOf(QStringLiteral("select * from qvcontrol where c6comp = 'ABC' and c6ppt = '999' order by c6seq"));
        m->click(QStringLiteral("PayslipsbyPayPoint1"));
    });
    driver.then("payslips PDF", [](QWidget* w) { return namedWindow(w, "Tqvqpslipmenu"); },
                [](QWidget* w) { QTest::keyClick(walkChild<QLineEdit>(w, "edtcomment"), Qt::Key_F10); });
    answer(QStringLiteral("Are you sure you want to Create this PDF?"), QMessageBox::Yes);
    answer(QStringLiteral("PDF file written: "), QMessageBox::Ok);
    driver.then("payslips closed", [](QWidget* w) {
                    if (namedWindow(w, "Tqvqpslipmenu"))
                        QTest::keyClick(w, Qt::Key_Escape);
                    return menuShown(w);
                }, [](QWidget*) {});
    // The Payroll Summary as PDF from its menu item.
    backAtMenu(QStringLiteral("Payslips"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("justrtgs")); });
    driver.then("payroll summary", [](QWidget* w) { return namedWindow(w, "qveperreport"); },
                [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10); });
    answer(QStringLiteral("Are you sure you want to Create this PDF"), QMessageBox::Yes);
    answer(QStringLiteral("PDF file written: "), QMessageBox::Ok);
    driver.then("payroll summary closed", [](QWidget* w) {
                    if (namedWindow(w, "qveperreport"))
                        QTest::keyClick(w, Qt::Key_Escape);
                    return menuShown(w);
                }, [](QWidget*) {});
    // The CBZ file in ZWG from the first paying account, the Stanbic US$ file from the second.
    struct Layout {
        const char* item;
        const char* payingSet;
    };
    const Layout layouts[] = {{"CBZ1", "First Bank"}, {"StanbicUS1", "Second Bank"}};
    QString after = QStringLiteral("Payroll Summary");
    for (const Layout& l : layouts) {
        backAtMenu(after, [l](qv::Tqvmenu* m) { m->click(QString::fromLatin1(l.item)); });
        driver.then(QStringLiteral("layout ") + QLatin1String(l.item), [](QWidget* w) { return namedWindow(w, "qveperreport"); },
                    [l](QWidget* w) {
                        typeInto(walkChild<QComboBox>(w, "cmbbank"), QString::fromLatin1(l.payingSet));
                        QTest::keyClick(w, Qt::Key_F8);
                    });
        answer(QStringLiteral("The file "), QMessageBox::Ok);
        driver.then(QStringLiteral("layout closed ") + QLatin1String(l.item), [](QWidget* w) {
                        if (namedWindow(w, "qveperreport"))
                            QTest::keyClick(w, Qt::Key_Escape);
                        return menuShown(w);
                    }, [](QWidget*) {});
        after = QString::fromLatin1(l.item);
    }
    // The Bank Transfer Disc in ZWG, from the first paying account.
    backAtMenu(after, [](qv::Tqvmenu* m) { m->click(QStringLiteral("BankTransferDisc2")); });
    driver.then("transfer disc", [](QWidget* w) { return namedWindow(w, "qvbanktfr"); },
                [this](QWidget* w) {
                    typeInto(walkChild<QComboBox>(w, "cmbnostra"), QStringLiteral("ZWG"));
                    disc = QDir(walkChild<QLineEdit>(w, "edtfolder")->text()).filePath(walkChild<QLineEdit>(w, "edtdiscname")->text());
                    QTest::keyClick(w, Qt::Key_F2);
                });
    answer(QStringLiteral("Are you sure you want to create the Bank Transfer Disc ?"), QMessageBox::Ok);
    answer(QStringLiteral("Bank Transfer File Creation now Complete."), QMessageBox::Ok);
    after = QStringLiteral("Bank Transfer Disc");
    // The Pay Update, then the next period's Start of Pay, then Exit.
    backAtMenu(after, [](qv::Tqvmenu* m) { m->click(QStringLiteral("PayUpdate1")); });
    driver.then("pay update", [](QWidget* w) { return namedWindow(w, "Tqvpayupdate"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btnupdate")->click(); });
    answer(QStringLiteral("Are you sure you want to Run the Pay Update now?"), QMessageBox::Yes);
    answer(QStringLiteral("The Pay Update of period 1 of 2025 is done: "), QMessageBox::Ok);
    answer(QStringLiteral("Do you want to Backup your Database after the Pay Update?"), QMessageBox::No);
    backAtMenu(QStringLiteral("Pay Update"), [](qv::Tqvmenu* m) { m->click(QStringLiteral("start1")); });
    startOfPay(QStringLiteral("period 2"), QStringLiteral("25"));
    backAtMenu(QStringLiteral("next Start of Pay"), [this](qv::Tqvmenu* m) {
        paydateAfterStart = m->findChild<QLabel*>(QStringLiteral("lblpaydate"))->text();
        periodAfterStart = qv::dm().ibquorin.scalar(QStringLiteral("select c2period from qvcompany where c2comp = 'ABC'")).toInt();
        m->click(QStringLiteral("paygen"));
    });
    // The second month generated and its payslips written: the year to date of two months.
    answer(QStringLiteral("Do you want to Backup your Database before running the Pay Generation?"), QMessageBox::No);
    driver.then("pay generation of period 2", [](QWidget* w) { return namedWindow(w, "Tqvpaygen"); },
                [](QWidget* w) { walkChild<QPushButton>(w, "btngen")->click(); });
    answer(QStringLiteral("The pay generation is posted; the control totals report is in "), QMessageBox::Ok);
    answer(QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?"), QMessageBox::No);
    backAtMenu(QStringLiteral("Pay Generation of period 2"), [this](qv::Tqvmenu* m) {
        stored[QStringLiteral("mtd2")] = rowsOf(QStringLiteral(
            "select m.m1number, m.m1first, m.m1name, t.* from qvmtd t join qvmaster m on m.m1comp = t.m3comp and m.m1number = t.m3number "
            "where t.m3comp = 'ABC' and t.m3number <> '99999' order by t.m3number"));
        stored[QStringLiteral("paye2")] = rowsOf(QStringLiteral("select * from qvpaye where p2comp = 'ABC' order by p2period, p2number"));
        stored[QStringLiteral("ytd83")] = rowsOf(QStringLiteral(
            "select y8number, sum(y8amt) as amt from qvytdless where y8comp = 'ABC' and y8dedn = 83 group by y8number"));
        m->click(QStringLiteral("PayslipsbyPayPoint1"));
    });
    driver.then("payslips PDF of period 2", [](QWidget* w) { return namedWindow(w, "Tqvqpslipmenu"); },
                [](QWidget* w) { QTest::keyClick(walkChild<QLineEdit>(w, "edtcomment"), Qt::Key_F10); });
    answer(QStringLiteral("Are you sure you want to Create this PDF?"), QMessageBox::Yes);
    answer(QStringLiteral("PDF file written: "), QMessageBox::Ok);
    driver.then("payslips of period 2 closed", [](QWidget* w) {
                    if (namedWindow(w, "Tqvqpslipmenu"))
                        QTest::keyClick(w, Qt::Key_Escape);
                    return menuShown(w);
                }, [](QWidget*) {});
    backAtMenu(QStringLiteral("Payslips of period 2"), [](qv::Tqvmenu* m) { walkChild<QPushButton>(m, "btnexit")->click(); });
    answer(QStringLiteral("Would you like to Backup now?"), QMessageBox::No);
    walk();
}

// The walk, once for the test cases of this file (in a root folder of its own).
const BothCurrencyWalk& bothWalked()
{
    static qvtest::TempRoot root;
    static BothCurrencyWalk walk;
    static bool done = false;
    if (!done) {
        done = true;
        walk.run();
    }
    return walk;
}

// The file a message named: the text after `starts` of the messages that start so.
QStringList bothNamedFiles(const BothCurrencyWalk& w, const QString& starts, const QString& ends = QString())
{
    QStringList files;
    for (const QString& m : w.messages)
        if (m.startsWith(starts)) {
            QString f = m.mid(starts.size());
            if (!ends.isEmpty() && f.endsWith(ends))
                f.chop(ends.size());
            files << QDir::fromNativeSeparators(f);
        }
    return files;
}

QString bothMoney(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
QString bothWhole(double v) { return QLocale(QLocale::English).toString(v, 'f', 0); }
long long bothCents(double v) { return std::llround(v * 100); }
double bothNum(const std::map<QString, QVariant>& row, const char* field)
{
    const auto it = row.find(QString::fromLatin1(field));
    EXPECT_NE(it, row.end()) << field;
    return it == row.end() ? 0 : it->second.toDouble();
}
QString bothText(const std::map<QString, QVariant>& row, const char* field)
{
    const auto it = row.find(QString::fromLatin1(field));
    EXPECT_NE(it, row.end()) << field;
    return it == row.end() ? QString() : it->second.toString().trimmed();
}
// The sum of an expression of each employee's month-to-date row.
double bothSum(const BothCurrencyWalk& w, const std::function<double(const std::map<QString, QVariant>&)>& of)
{
    double t = 0;
    for (const auto& r : w.stored.at(QStringLiteral("mtd")))
        t += of(r);
    return t;
}
double bothSum(const BothCurrencyWalk& w, const char* field)
{
    return bothSum(w, [field](const std::map<QString, QVariant>& r) { return bothNum(r, field); });
}

TEST(WalkBothCurrencies, AMonthInBothCurrenciesThroughTheProgramsOwnWindows)
{
    const BothCurrencyWalk& w = bothWalked();
    EXPECT_TRUE(w.driver.done()) << w.story();
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.menuBack, (QStringList{QStringLiteral("log-on"), QStringLiteral("Currency Flags"), QStringLiteral("Complete Staff Details"),
                                       QStringLiteral("Bank Branch Details"), QStringLiteral("Company Bank"),
                                       QStringLiteral("Bank Account Details"), QStringLiteral("Medical Aid Contributions"),
                                       QStringLiteral("Monetary Details"), QStringLiteral("Start of Pay"), QStringLiteral("Pay Generation"),
                                       QStringLiteral("Payslips"), QStringLiteral("Payroll Summary"), QStringLiteral("CBZ1"),
                                       QStringLiteral("StanbicUS1"), QStringLiteral("Bank Transfer Disc"), QStringLiteral("Pay Update"), QStringLiteral("next Start of Pay"),
                                       QStringLiteral("Pay Generation of period 2"), QStringLiteral("Payslips of period 2")}))
        << w.story();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd")), 1u) << w.story();
    EXPECT_EQ(w.stored.at(QStringLiteral("mtd")).size(), 4u);
    // The next period started after the update.
    EXPECT_EQ(w.periodAfterStart, 2);
    EXPECT_TRUE(w.paydateAfterStart.endsWith(QLatin1String(" Period 2"))) << w.paydateAfterStart.toStdString();
}

// Monetary Details saved for each employee keeps his cost centre in its stored, justified form.
TEST(WalkBothCurrencies, MonetaryDetailsKeepsTheCostCentreAsStored)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.costBefore.size(), 4u) << w.story();
    EXPECT_EQ(w.costAfter, w.costBefore);
    // The take-on's cost centre "1", right-justified in its six characters.
    for (const auto& [number, cost] : w.costBefore)
        EXPECT_TRUE(cost.startsWith(QStringLiteral("     1")) && cost.mid(6).trimmed().isEmpty()) << number.toStdString() << " \"" << cost.toStdString() << "\"";
}

// Each employee gets one slip, the layout his currencies call for, with his name and each
// currency's figures as the run stored them.
TEST(WalkBothCurrencies, EachEmployeeHasOneSlipWithTheStoredFigures)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd")), 1u) << w.story();
    const QStringList pdfs = bothNamedFiles(w, QStringLiteral("PDF file written: ")).filter(QStringLiteral("Payslip")).mid(0, 1);
    ASSERT_EQ(pdfs.size(), 1) << w.story();
    // Each page's words, whitespace folded.
    QStringList pages;
    for (int p = 1; p <= pdfPageCount(pdfs.first()); ++p)
        pages << pdfPageLines(pdfs.first(), p).join(QLatin1Char(' '));
    const QString all = pages.join(QStringLiteral("\n=====\n"));
    for (const auto& r : w.stored.at(QStringLiteral("mtd"))) {
        const QString number = bothText(r, "m1number");
        const QString name = bothText(r, "m1first") + QLatin1Char(' ') + bothText(r, "m1name");
        const QString no = QStringLiteral("Employee No. ") + number + QLatin1Char(' ');
        EXPECT_EQ(all.count(no), 1) << name.toStdString() << "\n" << all.toStdString();
        const QStringList his = pages.filter(no);
        ASSERT_EQ(his.size(), 1) << name.toStdString();
        const QString slip = his.first();
        EXPECT_TRUE(slip.contains(name)) << name.toStdString() << "\n" << slip.toStdString();
        const bool usd = bothNum(r, "m3nstgr") != 0, zwg = bothNum(r, "m3gross") != 0;
        QStringList expected;
        if (usd && zwg) {
            expected << QStringLiteral("ZWG Income") << QStringLiteral("US$ Income")
                     << QStringLiteral("100 PAYE ") + bothMoney(bothNum(r, "m3paye")) << QStringLiteral("91 NSSA ") + bothMoney(bothNum(r, "m3nssae"))
                     << QStringLiteral("Gross Pay ") + bothMoney(bothNum(r, "m3gross"))
                     << QStringLiteral("Net Pay ") + bothMoney(bothNum(r, "m3net"));
        }
        if (usd) {
            expected << QStringLiteral("Basic Salary ") + bothMoney(bothNum(r, "m3nstsal"))
                     << QStringLiteral("111 US$ PAYE ") + bothMoney(bothNum(r, "m3nstpaye"))
                     << QStringLiteral("81 US$ NSSA ") + bothMoney(bothNum(r, "m3usdnssae"))
                     << QStringLiteral("Gross ") + bothMoney(bothNum(r, "m3nstgr"))
                     << QStringLiteral("Net Pay ") + bothMoney(bothNum(r, "m3nstnet"));
        } else {
            // Local pay alone: the one-currency slip, no US$ line on it.
            expected << QStringLiteral("Net Basic Salary ") + bothMoney(bothNum(r, "m3netsal"))
                     << QStringLiteral("PAYE + Aids ") + bothMoney(bothNum(r, "m3paye"))
                     << QStringLiteral("NSSA ") + bothMoney(bothNum(r, "m3nssae"))
                     << QStringLiteral("Gross ") + bothMoney(bothNum(r, "m3gross"))
                     << QStringLiteral("Net Pay Due ") + bothMoney(bothNum(r, "m3net"));
            for (const char* usdLine : {"US$ Income", "US$ PAYE", "US$ NSSA", "US$ Bank"})
                EXPECT_FALSE(slip.contains(QLatin1String(usdLine))) << usdLine << "\n" << slip.toStdString();
        }
        if (bothNum(r, "m3nstmedaide") != 0)
            expected << QStringLiteral("83 US$ Medaid ") + bothMoney(bothNum(r, "m3nstmedaide"))
                     << QStringLiteral("YTD US$ M/Aid ") + bothMoney(bothNum(r, "m3nstytdmedaide"));
        for (const QString& e : expected)
            EXPECT_TRUE(slip.contains(e)) << name.toStdString() << ": " << e.toStdString() << "\n" << slip.toStdString();
        // His PAYE working record holds the nets and the US$ PAYE his slip prints, and the credit of
        // half his US$ medical aid.
        int working = 0;
        for (const auto& p : w.stored.at(QStringLiteral("paye")))
            if (bothText(p, "p2number") == number) {
                ++working;
                EXPECT_EQ(bothCents(bothNum(p, "p2net")), bothCents(bothNum(r, "m3net"))) << name.toStdString();
                EXPECT_EQ(bothCents(bothNum(p, "p2nstnet")), bothCents(bothNum(r, "m3nstnet"))) << name.toStdString();
                EXPECT_EQ(bothCents(bothNum(p, "p2nstpaye")), bothCents(bothNum(r, "m3nstpaye"))) << name.toStdString();
                EXPECT_EQ(bothCents(bothNum(p, "p2medaidcredit")), bothCents(bothNum(r, "m3nstmedaide") / 2)) << name.toStdString();
            }
        EXPECT_EQ(working, 1) << name.toStdString();
    }
}

// The second month's slips: each employee's one slip again, with his nets, and the US$ medical
// aid's year to date the first month's as the update stored it and this month's, as stored.
TEST(WalkBothCurrencies, TheSecondMonthsSlipsCarryTheYearToDateAsStored)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd2")), 1u) << w.story();
    const QStringList pdfs = bothNamedFiles(w, QStringLiteral("PDF file written: ")).filter(QStringLiteral("Payslip"));
    ASSERT_EQ(pdfs.size(), 2) << w.story();
    QStringList pages;
    for (int p = 1; p <= pdfPageCount(pdfs.last()); ++p)
        pages << pdfPageLines(pdfs.last(), p).join(QLatin1Char(' '));
    const QString all = pages.join(QStringLiteral("\n=====\n"));
    int withAid = 0;
    for (const auto& r : w.stored.at(QStringLiteral("mtd2"))) {
        const QString number = bothText(r, "m1number");
        const QString no = QStringLiteral("Employee No. ") + number + QLatin1Char(' ');
        ASSERT_EQ(all.count(no), 1) << number.toStdString() << "\n" << all.toStdString();
        const QString slip = pages.filter(no).value(0);
        for (const char* net : {"m3net", "m3nstnet"})
            if (bothNum(r, net) != 0)
                EXPECT_TRUE(slip.contains(QLatin1Char(' ') + bothMoney(bothNum(r, net)) + QLatin1Char(' ')) || slip.endsWith(bothMoney(bothNum(r, net))))
                    << net << " " << slip.toStdString();
        if (bothNum(r, "m3nstmedaide") == 0)
            continue;
        ++withAid;
        double before = 0;
        for (const auto& y : w.stored.at(QStringLiteral("ytd83")))
            if (bothText(y, "y8number") == number) before += bothNum(y, "amt");
        EXPECT_EQ(bothCents(before), bothCents(bothNum(r, "m3nstmedaide"))) << "the first month's, as the update stored it";
        EXPECT_EQ(bothCents(bothNum(r, "m3nstytdmedaide")), bothCents(before + bothNum(r, "m3nstmedaide")));
        EXPECT_TRUE(slip.contains(QStringLiteral("YTD US$ M/Aid ") + bothMoney(bothNum(r, "m3nstytdmedaide")))) << slip.toStdString();
        EXPECT_TRUE(slip.contains(QStringLiteral("83 US$ Medaid ") + bothMoney(bothNum(r, "m3nstmedaide")))) << slip.toStdString();
    }
    EXPECT_EQ(withAid, 1);
}

// The second month pays what the first paid: the same salaries give the same PAYE in each
// currency (to the cent the forecast's division leaves), the first month's US$ salary counted in
// the year to date as US$.
TEST(WalkBothCurrencies, TheSecondMonthsPayeIsTheFirstsForTheSamePay)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd2")), 1u) << w.story();
    ASSERT_EQ(w.stored.at(QStringLiteral("mtd2")).size(), w.stored.at(QStringLiteral("mtd")).size());
    for (size_t i = 0; i < w.stored.at(QStringLiteral("mtd")).size(); ++i) {
        const auto& first = w.stored.at(QStringLiteral("mtd"))[i];
        const auto& second = w.stored.at(QStringLiteral("mtd2"))[i];
        const std::string who = bothText(first, "m1first").toStdString();
        ASSERT_EQ(bothText(first, "m3number"), bothText(second, "m3number"));
        for (const char* f : {"m3gross", "m3nstgr"})
            ASSERT_LE(std::abs(bothCents(bothNum(first, f)) - bothCents(bothNum(second, f))), 100) << who << " " << f;
        for (const char* f : {"m3paye", "m3nstpaye"})
            EXPECT_LE(std::abs(bothCents(bothNum(first, f)) - bothCents(bothNum(second, f))), 1)
                << who << " " << f << ": " << bothNum(first, f) << " then " << bothNum(second, f);
    }
    // The employee paid only in US$: his year to date is the first month's US$ gross, none local.
    int usdOnly = 0;
    for (const auto& p : w.stored.at(QStringLiteral("paye2")))
        for (const auto& r : w.stored.at(QStringLiteral("mtd")))
            if (bothNum(p, "p2period") == 2 && bothText(p, "p2number") == bothText(r, "m3number") && bothNum(r, "m3gross") == 0) {
                ++usdOnly;
                EXPECT_EQ(bothCents(bothNum(p, "p2ytdnincome")), bothCents(bothNum(r, "m3nstgr"))) << bothText(r, "m1first").toStdString();
                EXPECT_EQ(bothCents(bothNum(p, "p2ytdzincome")), 0) << bothText(r, "m1first").toStdString();
                EXPECT_EQ(bothCents(bothNum(p, "p2ytdgross")), bothCents(bothNum(r, "m3nstgr"))) << bothText(r, "m1first").toStdString();
            }
    EXPECT_EQ(usdOnly, 1);
}

// The Payroll Summary from the menu and the run log's summary written at pay generation each list
// every employee once, count them, and their company line is each currency's stored totals; the
// log's summary lists every payment method and says no other.
TEST(WalkBothCurrencies, TheSummariesCountEveryoneAndTotalTheStoredFigures)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd")), 1u) << w.story();
    const QStringList menu = bothNamedFiles(w, QStringLiteral("PDF file written: ")).filter(QStringLiteral("Summary"));
    ASSERT_EQ(menu.size(), 1) << w.story();
    const QStringList control = bothNamedFiles(w, QStringLiteral("The pay generation is posted; the control totals report is in ")).mid(0, 1);
    ASSERT_EQ(control.size(), 1) << w.story();
    const QStringList logs = QDir(QFileInfo(control.first()).path()).entryList(
        {QStringLiteral("*Payroll Summary ") + QFileInfo(control.first()).completeBaseName().section(QLatin1Char(' '), -1) + QStringLiteral(".pdf")},
        QDir::Files);
    ASSERT_EQ(logs.size(), 1) << QFileInfo(control.first()).path().toStdString();
    const QString columns = QStringList{bothWhole(bothSum(w, "m3nstsal")), bothWhole(bothSum(w, "m3nstallow")), bothWhole(bothSum(w, "m3nstgr")),
                                        bothWhole(bothSum(w, "m3nstpaye")),
                                        bothWhole(bothSum(w, [](const auto& r) { return bothNum(r, "m3nstdedns") + bothNum(r, "m3nstodedns"); })),
                                        bothWhole(bothSum(w, "m3nstnet")), bothWhole(bothSum(w, "m3nstben")), bothWhole(bothSum(w, "m3netsal")),
                                        bothWhole(bothSum(w, "m3earnings")), bothWhole(bothSum(w, "m3gross")), bothWhole(bothSum(w, "m3paye")),
                                        bothWhole(bothSum(w, "m3dedns")), bothWhole(bothSum(w, "m3odedns")), bothWhole(bothSum(w, "m3net")),
                                        bothWhole(bothSum(w, "m3annualpdays"))}
                                .join(QLatin1Char(' '));
    for (const QString& pdf : {menu.first(), QDir(QFileInfo(control.first()).path()).filePath(logs.first())}) {
        const QStringList lines = pdfLines(pdf);
        const QString all = lines.join(QLatin1Char('\n'));
        for (const auto& r : w.stored.at(QStringLiteral("mtd"))) {
            const QString name = bothText(r, "m1first") + QLatin1Char(' ') + bothText(r, "m1name");
            EXPECT_EQ(lines.filter(name).size(), 1) << pdf.toStdString() << " " << name.toStdString() << "\n" << all.toStdString();
        }
        EXPECT_FALSE(all.contains(QStringLiteral("99999"))) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Staff in Company 4"))) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Company Totals ") + columns)) << columns.toStdString() << "\n" << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral(" payments only"))) << pdf.toStdString() << "\n" << all.toStdString();
    }
}

// The control totals sheet of the run: every line names what it adds up, and each is the sum of
// what the run stored for it, in its own currency.
TEST(WalkBothCurrencies, EachControlTotalsLineIsItsStoredSum)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("mtd")), 1u) << w.story();
    const QStringList control = bothNamedFiles(w, QStringLiteral("The pay generation is posted; the control totals report is in ")).mid(0, 1);
    ASSERT_EQ(control.size(), 1) << w.story();
    const QStringList lines = pdfLines(control.first());
    const QString all = lines.join(QLatin1Char('\n'));
    const auto count = [&w](const std::function<double(const std::map<QString, QVariant>&)>& of) {
        int n = 0;
        for (const auto& r : w.stored.at(QStringLiteral("mtd")))
            n += of(r) != 0 ? 1 : 0;
        return n;
    };
    const auto field = [](const char* f) { return [f](const std::map<QString, QVariant>& r) { return bothNum(r, f); }; };
    const auto plus = [](std::initializer_list<const char*> fs) {
        std::vector<const char*> v(fs);
        return [v](const std::map<QString, QVariant>& r) {
            double t = 0;
            for (const char* f : v) t += bothNum(r, f);
            return t;
        };
    };
    using Of = std::function<double(const std::map<QString, QVariant>&)>;
    struct Line {
        QString start;   // the code and its name, at the start of the line (allowances) or within it
        bool allowance;
        Of staff;        // whose figure counts him on the line
        Of usd, zwg;     // the line's figures in each currency (none: not printed)
    };
    const Of none;
    const std::vector<Line> expected = {
        {QStringLiteral("0 Net Salary"), true, field("m3netsal"), none, field("m3netsal")},
        {QStringLiteral("100 US$ Salary"), true, field("m3nstsal"), field("m3nstsal"), none},
        {QStringLiteral("101 ZWG Roundup"), true, field("m3roundall"), none, field("m3roundall")},
        {QStringLiteral("409 Total Allowances"), true, plus({"m3earnings", "m3nstallow"}), field("m3nstallow"), field("m3earnings")},
        {QStringLiteral("410 Gross Pay"), true, plus({"m3gross", "m3nstgr"}), field("m3nstgr"), field("m3gross")},
        {QStringLiteral("411 Gross + Benefits"), true, plus({"m3gross", "m3nstgr"}), field("m3nstgr"), field("m3gross")},
        {QStringLiteral("81 US$ NSSA"), false, field("m3usdnssae"), field("m3usdnssae"), none},
        {QStringLiteral("83 US$ Medaid"), false, field("m3nstmedaide"), field("m3nstmedaide"), none},
        {QStringLiteral("91 NSSA"), false, field("m3nssae"), none, field("m3nssae")},
        {QStringLiteral("100 PAYE"), false, field("m3paye"), none, field("m3paye")},
        {QStringLiteral("111 US$ PAYE"), false, field("m3nstpaye"), field("m3nstpaye"), none},
        {QStringLiteral("410 Net Pay"), false, plus({"m3net", "m3nstnet"}), field("m3nstnet"), field("m3net")},
    };
    for (const Line& l : expected) {
        const QRegularExpression re((l.allowance ? QStringLiteral("^") : QStringLiteral("(?:^| )")) + QRegularExpression::escape(l.start) +
                                    QStringLiteral(" (\\d+) "));
        const QStringList found = lines.filter(re);
        ASSERT_EQ(found.size(), 1) << l.start.toStdString() << "\n" << all.toStdString();
        const QString line = found.first();
        const QString from = line.mid(re.match(line).capturedStart());
        EXPECT_EQ(re.match(line).captured(1).toInt(), count(l.staff)) << l.start.toStdString() << "\n" << line.toStdString();
        int figures = 0;
        for (const Of& figure : {l.usd, l.zwg})
            if (figure && bothCents(bothSum(w, figure)) != 0) {   // a figure of 0 is printed blank
                const double v = bothSum(w, figure);
                ++figures;
                EXPECT_TRUE(from.contains(QLatin1Char(' ') + bothMoney(v))) << l.start.toStdString() << " " << bothMoney(v).toStdString() << "\n"
                                                                            << line.toStdString();
            }
        EXPECT_GT(figures, 0) << l.start.toStdString();
    }
    // The deduction total is every deduction of each currency.
    const double usdDedns = bothSum(w, plus({"m3nstpaye", "m3nstdedns", "m3nstodedns"}));
    const double zwgDedns = bothSum(w, plus({"m3paye", "m3dedns", "m3odedns"}));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(" 409 Total Deductions A N ") + QRegularExpression::escape(bothMoney(usdDedns)) +
                                              QLatin1Char(' ') + QRegularExpression::escape(bothMoney(zwgDedns)) + QStringLiteral("( |$)")))
                  .size(),
              1)
        << all.toStdString();

    // The payments: each currency's transfers as the rows the files are written from, the cash
    // as the nets of those paid in cash. A local method counts the employees paid at all (in
    // either currency) by it; the US$ one those with US$ pay.
    double zwgTransfers = 0, usdTransfers = 0;
    int zwgTransferRows = 0, usdTransferRows = 0;
    for (const auto& t : w.stored.at(QStringLiteral("transfers"))) {
        const bool usd = bothText(t, "b7nst") == QLatin1String("Y");
        (usd ? usdTransfers : zwgTransfers) += bothNum(t, "b7net");
        ++(usd ? usdTransferRows : zwgTransferRows);
    }
    ASSERT_EQ(zwgTransferRows, 2);
    ASSERT_EQ(usdTransferRows, 2);
    // Each row pays the employee's net of its currency.
    for (const auto& t : w.stored.at(QStringLiteral("transfers")))
        for (const auto& r : w.stored.at(QStringLiteral("mtd")))
            if (bothText(r, "m3number") == bothText(t, "b7empno"))
                EXPECT_EQ(bothCents(bothNum(t, "b7net")), bothCents(bothNum(r, bothText(t, "b7nst") == QLatin1String("Y") ? "m3nstnet" : "m3net")))
                    << bothText(t, "b7empno").toStdString();
    const auto paidBy = [](const char* method, bool usd) {
        return [method, usd](const std::map<QString, QVariant>& r) {
            return bothText(r, usd ? "m1nstpmethod" : "m1pmethod") == QLatin1String(method) ? bothNum(r, usd ? "m3nstnet" : "m3net") : 0.0;
        };
    };
    int zwgCash = 0, usdCash = 0;
    for (const auto& r : w.stored.at(QStringLiteral("mtd"))) {
        if (bothText(r, "m1pmethod") == QLatin1String("C") && (bothNum(r, "m3net") > 0 || bothNum(r, "m3nstnet") > 0))
            ++zwgCash;
        if (bothText(r, "m1nstpmethod") == QLatin1String("C") && bothNum(r, "m3nstnet") > 0)
            ++usdCash;
    }
    for (const QString& l : {QStringLiteral("Bank Transfer %1 %2 %3 %4").arg(zwgTransferRows).arg(bothMoney(zwgTransfers)).arg(usdTransferRows).arg(bothMoney(usdTransfers)),
                             QStringLiteral("Cash /Cheque %1 %2 %3 %4").arg(zwgCash).arg(bothMoney(bothSum(w, paidBy("C", false)))).arg(usdCash)
                                 .arg(bothMoney(bothSum(w, paidBy("C", true)))),
                             QStringLiteral("CBZ/Stan/Nedbank 0 0.00"),
                             QStringLiteral("ZWG $ %1 %2 %3 %4").arg(bothMoney(bothSum(w, "m3gross")), bothMoney(bothSum(w, "m3net")),
                                                                  bothMoney(bothSum(w, "m3nstgr")), bothMoney(bothSum(w, "m3nstnet"))),
                             QStringLiteral("Current Employees 4")})
        EXPECT_TRUE(all.contains(l)) << l.toStdString() << "\n" << all.toStdString();
    // The employer's levies on their deduction lines, as the company's totals store them.
    ASSERT_EQ(w.stored.at(QStringLiteral("cotots")).size(), 1u);
    const auto& company = w.stored.at(QStringLiteral("cotots")).front();
    struct Levy {
        const char* line;
        const char* stored;
    };
    for (const Levy& k : {Levy{"108 Manpower Development", "c7mandev"}, Levy{"109 Standards Levy", "c7stds"}, Levy{"110 Workmens Comp", "c7wcif"},
                          Levy{"121 US$ Workmens Comp", "c7usdwcif"}, Levy{"122 US$ Manpower Dev", "c7usdmandev"}}) {
        ASSERT_NE(bothCents(bothNum(company, k.stored)), 0) << k.stored;
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("(^| )") + QRegularExpression::escape(QLatin1String(k.line)) +
                                                  QStringLiteral(" \\d+ A ") + QRegularExpression::escape(bothMoney(bothNum(company, k.stored))) +
                                                  QStringLiteral("( |$)")))
                      .size(),
                  1)
            << k.line << "\n" << all.toStdString();
    }
    // The levy bases: each currency's gross and NSSA.
    EXPECT_TRUE(all.contains(QStringLiteral("Man Dev ") + bothMoney(bothSum(w, plus({"m3gross", "m3nssae"}))) + QLatin1Char(' '))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Man Dev ") + bothMoney(bothSum(w, plus({"m3nstgr", "m3usdnssae"}))) + QLatin1Char(' ')))
        << all.toStdString();
}

// A bank file in each currency: the CBZ file and the transfer disc pay each ZWG transfer the run
// stored, the Stanbic US$ file each US$ one, each line the row's account, sort code and net, each file's total the sum
// of that currency's stored nets; the sort code is the one typed on the branch screen (the US$ layout
// carries its last five digits).
TEST(WalkBothCurrencies, ABankFileInEachCurrencyPaysThatCurrencysTransfers)
{
    const BothCurrencyWalk& w = bothWalked();
    ASSERT_EQ(w.stored.count(QStringLiteral("transfers")), 1u) << w.story();
    const QStringList files = bothNamedFiles(w, QStringLiteral("The file "), QStringLiteral(" has been created"));
    ASSERT_EQ(files.size(), 2) << w.story();
    const auto lines = [](const QString& path) {
        QStringList out;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromLatin1(l.trimmed());
        return out;
    };
    const auto expectedOf = [&w](bool usd) {
        QStringList rows;
        double total = 0;
        for (const auto& t : w.stored.at(QStringLiteral("transfers")))
            if ((bothText(t, "b7nst") == QLatin1String("Y")) == usd) {
                // The row carries the branch's code as typed, the US$ layout its last five digits.
                EXPECT_EQ(bothText(t, "b7longsortcode"), bothText(t, "b1sortcode"));
                EXPECT_EQ(bothText(t, "b7sortcode"), bothText(t, "b1sortcode").right(5));
                rows << bothText(t, "b7acnt") + QLatin1Char(',') + bothText(t, usd ? "b7sortcode" : "b7longsortcode") +
                            QLatin1Char(',') + QString::number(bothNum(t, "b7net"), 'f', 2);
                total += bothNum(t, "b7net");
            }
        rows.sort();
        return std::make_pair(rows, total);
    };
    // CBZ: date, bank, sort code, account, name, amount, currency, remitter, paying account; then
    // the trailer with the total.
    {
        const QStringList cbz = lines(files.value(0));
        ASSERT_GE(cbz.size(), 2);
        QStringList rows;
        double total = 0, trailer = -1;
        for (const QString& l : cbz.mid(1)) {
            const QStringList c = l.split(QLatin1Char(','));
            if (c.size() >= 9) {
                EXPECT_EQ(c[6], QStringLiteral("ZWG")) << l.toStdString();
                EXPECT_EQ(c[8], QStringLiteral("4455001")) << l.toStdString();
                rows << QString(c[3]).remove(QLatin1Char('\'')) + QLatin1Char(',') + c[2] + QLatin1Char(',') + c[5];
                total += c[5].toDouble();
            } else if (c.size() == 6) {
                trailer = c[5].toDouble();
            }
        }
        rows.sort();
        const auto [expected, stored] = expectedOf(false);
        EXPECT_EQ(rows, expected) << cbz.join('\n').toStdString();
        EXPECT_EQ(bothCents(total), bothCents(stored));
        EXPECT_EQ(bothCents(trailer), bothCents(stored)) << cbz.join('\n').toStdString();
    }
    // The ZWG disc: a payment line for each ZWG transfer with the payee's ID number, name and net in
    // cents; its trailer the total.
    {
        const QStringList disc = lines(w.disc);
        ASSERT_FALSE(disc.isEmpty()) << w.disc.toStdString();
        long long total = 0;
        QStringList payees, expected;
        static const QRegularExpression pay(QStringLiteral("^PAY.*ZWG +(\\S+) +(.+?)(\\d+)ZWG "));
        for (const QString& l : disc) {
            if (!l.startsWith(QLatin1String("PAY")))
                continue;
            const auto m = pay.match(l);
            ASSERT_TRUE(m.hasMatch()) << l.toStdString();
            payees << m.captured(1) + QLatin1Char(' ') + m.captured(2).trimmed() + QLatin1Char(' ') + QString::number(m.captured(3).toLongLong());
            total += m.captured(3).toLongLong();
        }
        long long stored = 0;
        for (const auto& t : w.stored.at(QStringLiteral("transfers")))
            if (bothText(t, "b7nst") != QLatin1String("Y")) {
                for (const auto& r : w.stored.at(QStringLiteral("mtd")))
                    if (bothText(r, "m3number") == bothText(t, "b7empno"))
                        expected << bothText(r, "m1idno") + QLatin1Char(' ') + bothText(r, "m1first") + QLatin1Char(' ') + bothText(r, "m1name") +
                                        QLatin1Char(' ') + QString::number(bothCents(bothNum(t, "b7net")));
                stored += bothCents(bothNum(t, "b7net"));
            }
        payees.sort();
        expected.sort();
        EXPECT_EQ(payees, expected) << disc.join('\n').toStdString();
        EXPECT_EQ(total, stored);
        ASSERT_TRUE(disc.last().startsWith(QLatin1String("UTLZWG"))) << disc.last().toStdString();
        EXPECT_TRUE(disc.last().contains(QLatin1Char('0') + QString::number(stored) + QStringLiteral("00000"))) << disc.last().toStdString();
    }
    // Stanbic US$: surname, account, sort code, amount, reference, currency.
    {
        const QStringList stanbic = lines(files.value(1));
        QStringList rows;
        double total = 0;
        for (const QString& l : stanbic) {
            const QStringList c = l.split(QLatin1Char(','));
            ASSERT_GE(c.size(), 6) << l.toStdString();
            EXPECT_EQ(c[5], QStringLiteral("USD")) << l.toStdString();
            rows << c[1] + QLatin1Char(',') + c[2] + QLatin1Char(',') + c[3];
            total += c[3].toDouble();
        }
        rows.sort();
        const auto [expected, stored] = expectedOf(true);
        EXPECT_EQ(rows, expected) << stanbic.join('\n').toStdString();
        EXPECT_EQ(bothCents(total), bothCents(stored));
    }
}

} // namespace
