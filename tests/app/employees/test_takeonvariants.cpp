// The three smaller take-on screens (Basic Masterfile, Farm Master, Employee Names), each opened from
// its main-menu item and driven offscreen by widget name on a real company database that also holds
// the totals employee 99999 and another company's employee of the same number.
#include "app/qvmenuscr.h"
#include "employees/takeonfixture.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/employeescreens.h"
#include "screens/employees/qvmdmasterscr.h"
#include "screens/employees/qvmtmasterscr.h"
#include "screens/employees/qvwarningscr.h"
#include "screens/employees/qvcontractscr.h"
#include "screens/employees/qvcontextilescr.h"
#include "reports/engine/reportheads.h"
#include "common/sharedvars.h"
#include <QFileInfo>
#include <QDir>
#include "reports/pdftext.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "employees/warnings.h"
#include "db/database.h"
#include "support/fixtures.h"
#include "support/tablerows.h"
#include <QTemporaryDir>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <memory>

using qv::ctx;

namespace {

class TakeOnVariants : public takeontest::TakeOnTest {
protected:
    void SetUp() override
    {
        TakeOnTest::SetUp();
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        // The totals employee of the company.
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1CURRENT, M1EXEMP, M1ENDYR, M1ENDDM) "
            "values ('ABC', '99999', '  1', 'Totals', '', 'N', 'Y', 'N', 0, 0)");
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 3, 'Cbz Bank')");
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 5, 'No Branches Bank')");
        sql("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) values ('ABC', 3, 4, 'Avondale', '03104')");
        sql("insert into QVCAT (C11COMP, C11GRADE, C11CAT, C11DESC) values ('ABC', '  WGR1', 'A', 'Category A')");
        sql("insert into QVCAT (C11COMP, C11GRADE, C11CAT, C11DESC) values ('ABC', 'OTHER', 'B', 'Category B')");
        loadCompany();
        qv::installEmployeeScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            if (screen) {
                // A screen's own preview of the blank take-on form runs; nothing else nests.
                nested << d->objectName();
                return d->objectName() == QLatin1String("qvblankmaster") ? d->exec() : 0;
            }
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            screen = d;
            if (drive)
                drive(d);
            ctx().changed = QStringLiteral("N");
            if (d->isVisible())
                d->reject();
            screen = nullptr;
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        TakeOnTest::TearDown();
    }
    void open(const char* item, const char* expected, std::function<void(QDialog*)> body)
    {
        drive = std::move(body);
        screenName.clear();
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
        if (*expected)
            EXPECT_EQ(screenName, QString::fromLatin1(expected)) << item;
        else
            EXPECT_FALSE(screenName.isEmpty()) << item;
    }
    template <typename T = QLineEdit>
    T* w(QDialog* d, const char* name)
    {
        T* x = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    void focusIn(QWidget* x)
    {
        x->setFocus();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(x, &in);
    }
    void type(QDialog* d, const char* name, const QString& text)
    {
        QLineEdit* e = w(d, name);
        focusIn(e);
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }
    void choose(QDialog* d, const char* name, const QString& text)
    {
        QComboBox* box = w<QComboBox>(d, name);
        focusIn(box);
        box->setCurrentText(text);
        emit box->lineEdit()->editingFinished();
    }
    void clickOn(QWidget* x)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(x, &press);
    }
    void key(QWidget* x, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(x, &press);
    }
    // Clicks the row of a grid whose first column reads `code`.
    void gridClick(QDialog* d, const char* grid, const QString& code)
    {
        auto* g = w<QTableWidget>(d, grid);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0) && g->item(r, 0)->text() == code) {
                emit g->cellClicked(r, 0);
                return;
            }
        ADD_FAILURE() << grid << " has no row " << code.toStdString();
    }
    // The operator takes on a new number with his names.
    void takeOn(QDialog* d, const QString& number, const QString& first, const QString& surname)
    {
        w<QPushButton>(d, "btntakeon")->click();
        type(d, "edtnumber", number);
        type(d, "Edtfirst", first);
        type(d, "edtname", surname);
    }
    // A stored employee of ABC with every field a screen might write set to a value of its own.
    void storedEmployee(const QString& number)
    {
        qv::TakeOnEntry e = newEntry(number);
        e.surname = "Stored";
        e.idno.clear();
        e.pmethod = "Cash";
        ASSERT_TRUE(qv::saveTakeOn(e));
        qv::dm().closeAll();
        sql("update QVMASTER set M1MIDNAME = 'Mid', M1TITLE = 'Dr', M1DAUTO1 = 'Y', M1NICKNAME = 'Nick', M1INITS = 'QZ', "
            "M1ACNO = 'X1', M1CAT = 'A' where M1COMP = 'ABC' and M1NUMBER = ?", {number});
        loadCompany();
    }
    QString col(const char* c, const QString& number) { return column("QVMASTER", "M1", c, number); }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    QString screenName;
    QStringList nested;
    QDialog* screen = nullptr;
};

// Each screen from its menu item: its caption and controls, a new employee taken on, saved and shown
// again on a new opening; its master row against what the screen writes and what it leaves alone.
TEST_F(TakeOnVariants, EachScreenTakesOnSavesAndReloads)
{
    sql("update QVPARAM set P7FLAG74 = 'Y', P7FLAG119 = '2' where P7COMP = 'ABC'");
    struct Case {
        const char* item;
        const char* object;
        const char* caption;
        QStringList present, absent;
        QStringList links;   // the links shown with an employee
    };
    const Case cases[] = {
        {"BasicMasterfile1", "qvmhmaster", "Basic Masterfile and Links",
         {"edtnickname", "cmbcurrent", "btnblank"},
         {"cmbtitle", "edtmidname", "cmbpmethod", "edtacnt", "edtcat", "cmbterm", "cmbdedn1"},
         {"btnpersonal", "btnfinancial", "btnmedical", "btnmonetary", "btnloan", "btnleave"}},
        {"FarmMaster1", "qvmfmaster", "Farmers Takeon starting with First Name",
         {"cmbpmethod", "cmbcurrent"},
         {"edtnickname", "btnblank", "btnpersonal", "btnfinancial", "cmblights", "edtcat", "imgpdf", "cmbterm"},
         {}},
        {"StaffNames1", "qvmgmaster", "Employee Names",
         {"edtnickname", "edtcat", "btnblank", "cmbcurrent"},
         {"btnpersonal", "cmbpmethod", "edtacnt", "cmbtitle", "cmbterm"},
         {"btnfinancial"}},
    };
    int n = 20;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        const QString number = QStringLiteral("   ") + QString::number(++n);
        open(k.item, k.object, [&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), QString::fromLatin1(k.caption));
            takeOn(d, QString::number(n), QStringLiteral("Rudo"), QStringLiteral("Marufu"));
            for (const QString& p : k.present)
                EXPECT_TRUE(d->findChild<QWidget*>(p)->isVisible()) << p.toStdString();
            for (const QString& a : k.absent)
                EXPECT_FALSE(d->findChild<QWidget*>(a)->isVisible()) << a.toStdString();
            if (w(d, "edtnickname")->isVisible())
                type(d, "edtnickname", QStringLiteral("Rue"));
            if (w(d, "edtcat")->isVisible())
                type(d, "edtcat", QStringLiteral("A"));
            if (w<QComboBox>(d, "cmbpmethod")->isVisible())
                choose(d, "cmbpmethod", QStringLiteral("Cash"));
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        });
        EXPECT_EQ(col("M1NAME", number), "Marufu");
        EXPECT_EQ(col("M1FIRST", number), "Rudo");
        EXPECT_EQ(col("M1INITS", number), "R");
        EXPECT_EQ(col("M1NICKNAME", number), QString::fromLatin1(k.object) == "qvmfmaster" ? "" : "Rue");
        EXPECT_EQ(col("M1CAT", number), QString::fromLatin1(k.object) == "qvmgmaster" ? "A" : "");
        EXPECT_EQ(col("M1PMETHOD", number), QString::fromLatin1(k.object) == "qvmfmaster" ? "C" : "B");
        EXPECT_EQ(col("M1STARTYR", number), "2025");
        EXPECT_EQ(rows("QVPERSONAL", "P6", number), 0);
        EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
        open(k.item, k.object, [&](QDialog* d) {
            static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber(number);
            EXPECT_EQ(w(d, "edtname")->text(), "Marufu");
            EXPECT_EQ(w(d, "Edtfirst")->text(), "Rudo");
            for (const char* link : {"btnpersonal", "btnfinancial", "btnmedical", "btnmonetary", "btnloan", "btnleave"})
                EXPECT_EQ(d->findChild<QWidget*>(link)->isVisible(), k.links.contains(QLatin1String(link))) << link;
        });
    }
}

// An existing employee saved on each screen: the fields the screen has no control for keep what was
// stored (the title, middle name and deductions of the complete screen; Basic keeps his initials).
TEST_F(TakeOnVariants, SavingAnEmployeeLeavesTheFieldsTheScreenLacks)
{
    storedEmployee("   30");
    const struct {
        const char* item;
        const char* inits;
    } cases[] = {{"BasicMasterfile1", "QZ"}, {"FarmMaster1", "R"}, {"StaffNames1", "R"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        open(k.item, "", [&](QDialog* d) {
            static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   30");
            type(d, "edtjob", QStringLiteral("Foreman"));
            if (w(d, "edtacnt")->isVisible())
                type(d, "edtacnt", QStringLiteral("0772000111"));
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        });
        EXPECT_EQ(col("M1JOB", "   30"), "Foreman");
        EXPECT_EQ(col("M1MIDNAME", "   30"), "Mid");
        EXPECT_EQ(col("M1TITLE", "   30"), "Dr");
        EXPECT_EQ(col("M1DAUTO1", "   30"), "Y");
        EXPECT_EQ(col("M1INITS", "   30"), k.inits);
        EXPECT_EQ(column("QVPERSONAL", "P6", "P6ADDR1", "   30"), "12 Samora Machel");
    }
    EXPECT_EQ(col("M1ACNO", "   30"), "");   // Farm Master empties it
}

// Farm Master: the account fields follow the method; a bank without branches is refused and the bank
// on entry stays; a bank with a branch is saved with the typed account; cash saves without one.
TEST_F(TakeOnVariants, FarmMasterBanksAndAccounts)
{
    sql("update QVPARAM set P7FLAG100 = 'Y' where P7COMP = 'ABC'");
    open("FarmMaster1", "qvmfmaster", [&](QDialog* d) {
        takeOn(d, "40", QStringLiteral("Tino"), QStringLiteral("Gumbo"));
        choose(d, "cmbpmethod", QStringLiteral("Bank Transfer"));
        EXPECT_TRUE(w(d, "edtbank")->isVisible());
        EXPECT_EQ(d->findChild<QLabel*>("lblacnt")->text(), "Bank Account Number");
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Please enter an Account Number"});
        EXPECT_EQ(rows("QVMASTER", "M1", "   40"), 0);

        clickOn(w(d, "edtbank"));
        dialogs->clear();
        gridClick(d, "dbgbank", "5");
        EXPECT_EQ(dialogs->texts(), QStringList{"Branches not yet set up for this Bank"});
        EXPECT_EQ(w(d, "edtbank")->text(), "0");
        gridClick(d, "dbgbank", "3");
        EXPECT_EQ(w(d, "edtbank")->text(), "3");
        EXPECT_EQ(w(d, "edtbranch")->text(), "4");
        EXPECT_EQ(d->findChild<QLabel*>("lblsortcode")->text(), "Sortcode 03104");
        type(d, "edtacnt", QStringLiteral("6200999"));
        dialogs->clear();
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();

        choose(d, "cmbpmethod", QStringLiteral("TxtaCash"));
        EXPECT_EQ(d->findChild<QLabel*>("lblacnt")->text(), "Account Number");
        EXPECT_TRUE(w(d, "edtbank")->isVisible());
        choose(d, "cmbpmethod", QStringLiteral("EcoCash"));
        EXPECT_EQ(d->findChild<QLabel*>("lblacnt")->text(), "Cell Phone Number");
        EXPECT_TRUE(w(d, "edtacnt")->isVisible());
        EXPECT_FALSE(w(d, "edtbank")->isVisible());
        choose(d, "cmbpmethod", QStringLiteral("Cash"));
        EXPECT_FALSE(w(d, "edtacnt")->isVisible());
        EXPECT_FALSE(w(d, "edtbank")->isVisible());
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(col("M1PMETHOD", "   40"), "C");
    EXPECT_EQ(col("M1BANK", "   40"), "0");
    EXPECT_EQ(col("M1ACNT", "   40"), "");
}

// Employee Names: a category the grade does not have is refused and the code on entry comes back.
TEST_F(TakeOnVariants, EmployeeNamesRefusesACategoryMissingForTheGrade)
{
    sql("update QVPARAM set P7FLAG119 = '2' where P7COMP = 'ABC'");
    storedEmployee("   31");
    open("StaffNames1", "qvmgmaster", [&](QDialog* d) {
        static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   31");
        EXPECT_EQ(w(d, "edtcat")->text(), "A");
        EXPECT_EQ(w(d, "edtcatname")->text(), "Category A");
        type(d, "edtcat", QStringLiteral("B"));
        EXPECT_EQ(dialogs->texts(), QStringList{"Category B does not exist for grade   WGR1"});
        EXPECT_EQ(w(d, "edtcat")->text(), "A");
    });
}

// After a save the list still leaves the totals employee 99999 out: Next walks the company's
// employees to the end and closes the screen, never showing 99999.
TEST_F(TakeOnVariants, AfterASaveNextNeverReachesTheTotalsRow)
{
    storedEmployee("   32");
    for (const char* item : {"BasicMasterfile1", "FarmMaster1", "StaffNames1"}) {
        SCOPED_TRACE(item);
        QStringList seen;
        open(item, "", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvmtmaster*>(d);
            s->showEmployeeNumber("   32");
            type(d, "edtjob", QStringLiteral("Driver"));
            w<QPushButton>(d, "btnupdate")->click();
            for (int i = 0; i < 4 && d->isVisible(); ++i) {
                seen << s->shownNumber();
                key(w<QPushButton>(d, "btnupdate"), Qt::Key_F3);
            }
        });
        EXPECT_FALSE(seen.contains("99999")) << seen.join(',').toStdString();
        EXPECT_EQ(col("M1NAME", "99999"), "Totals");
        EXPECT_EQ(col("M1JOB", "99999"), "");
    }
}

// A rejected ID stops a save at its place among the checks: first of all on the complete screen,
// after the number, the surname and the farm account on the smaller screens.
TEST_F(TakeOnVariants, RefusedIdIsCheckedInItsPlace)
{
    storedEmployee("   37");
    qv::TakeOnEntry holder = newEntry("   38");
    holder.idno = "63-999999Z99";
    ASSERT_TRUE(qv::saveTakeOn(holder));
    qv::dm().closeAll();
    loadCompany();
    const QString held = "Employee Number    38 Chiwenga already has this ID Number 63999999Z99 - do you want re-enter ID No?";
    const struct {
        const char* item;
        bool emptySurname;
        const char* method;   // Farm Master's method ("" leaves it)
        const char* refusal;
    } cases[] = {
        {"CompleteStaffDetails1", true, "", "ID Number duplicated - please re-enter"},
        {"BasicMasterfile1", true, "", "Please enter a Name"},
        {"FarmMaster1", true, "", "Please enter a Name"},
        {"StaffNames1", true, "", "Please enter a Name"},
        {"FarmMaster1", false, "Bank Transfer", "Please enter an Account Number"},
        {"BasicMasterfile1", false, "", "ID Number duplicated - please re-enter"},
        {"FarmMaster1", false, "Cash", "ID Number duplicated - please re-enter"},
        {"StaffNames1", false, "", "ID Number duplicated - please re-enter"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item) + " " + k.method + (k.emptySurname ? " no surname" : ""));
        dialogs->clear();
        open(k.item, "", [&](QDialog* d) {
            static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   37");
            type(d, "edtidno", QStringLiteral("63-555555A55"));   // accepted: nobody holds it
            dialogs->answer(qv::Answer::Yes);                       // re-enter the ID held by 38
            type(d, "edtidno", QStringLiteral("63-999999Z99"));
            ASSERT_EQ(dialogs->texts(), QStringList{held});
            EXPECT_EQ(w(d, "edtidno")->text(), "63-555555A55");
            if (k.emptySurname)
                type(d, "edtname", QString());
            if (*k.method)
                choose(d, "cmbpmethod", QString::fromLatin1(k.method));
            dialogs->clear();
            w<QPushButton>(d, "btnupdate")->click();
            EXPECT_EQ(dialogs->texts(), QStringList{QString::fromLatin1(k.refusal)});
        });
        EXPECT_EQ(col("M1IDNO", "   37"), "");
        EXPECT_EQ(col("M1NAME", "   37"), "Stored");
    }
}

// "Current Staff only" "No" lists the company's leavers too.
TEST_F(TakeOnVariants, CurrentStaffOnlyNoListsLeavers)
{
    storedEmployee("   33");
    storedEmployee("   34");
    sql("update QVMASTER set M1ENDYR = 2024, M1ENDDM = 100 where M1COMP = 'ABC' and M1NUMBER = '   34'");
    sql("update QVDATES set D3END = '09/04/2024' where D3COMP = 'ABC' and D3NUMBER = '   34'");
    open("BasicMasterfile1", "qvmhmaster", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgmaster");
        auto listed = [&] {
            QStringList out;
            for (int r = 0; r < grid->rowCount(); ++r)
                out << grid->item(r, 1)->text();
            return out;
        };
        EXPECT_EQ(listed(), QStringList{"   33"});
        choose(d, "cmbcurrent", QStringLiteral("No"));
        EXPECT_EQ(listed(), (QStringList{"   33", "   34"}));
        static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   34");
        EXPECT_TRUE(w(d, "edtenddate")->isVisible());
        EXPECT_EQ(w(d, "edtenddate")->text(), "09/04/2024");
        type(d, "edtjob", QStringLiteral("Former"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    // The end date is kept by the save: still a leaver.
    EXPECT_EQ(col("M1JOB", "   34"), "Former");
    EXPECT_EQ(col("M1ENDYR", "   34"), "2024");
    EXPECT_EQ(column("QVDATES", "D3", "D3END", "   34"), "09/04/2024");
}

// ---- taking a deleted employee on again ------------------------------------------------------

class Recapture : public TakeOnVariants {
protected:
    void SetUp() override
    {
        TakeOnVariants::SetUp();
        // Employee 50 was paid in pay point 1, then in pay point 2, and deleted; his pay-point index
        // row in pay point 2 survived. The other company's employee 50 has a later history row.
        history("ABC", "   50", 2025, 1, "  1");
        history("ABC", "   50", 2025, 2, "  2");
        history("XYZ", "   50", 2026, 1, "  1");
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5COST) values "
            "('ABC', '  2', '   50', 'Mhlanga', 'Sipho', 'ADMIN')");
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5COST) values "
            "('XYZ', '  1', '   50', 'Wrong', 'Company', 'FARM')");
        history("ABC", "   60", 2025, 1, "  1");   // no pay-point index row left
    }
    void history(const char* comp, const char* number, int year, int period, const char* ppt)
    {
        // History left by employees since removed, only the keys and pay point the look-up reads: the
        // removal keeps an employee's history and drops only the pay-point index row of his current pay
        // point, so employee 50's row in pay point 2 outlived him, employee 60 has none, and XYZ's later
        // row is the other company's (two companies in one file). Made by hand: the runs would need a
        // pay in each pay point, two transfers and the removal to leave the same keys.
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT) values (?, ?, ?, ?, ?)",
            {QString::fromLatin1(comp), QString::fromLatin1(number), year, period, QString::fromLatin1(ppt)});
    }
    void recapture(std::function<void(QDialog*)> body) { open("RecaptureDeletedEmployee1", "qvmdmaster", std::move(body)); }
};

// The engine's look-up: this company's last history row gives the pay point, its pay-point index
// row the names; a number on file, one without history and an empty one are refused.
TEST_F(Recapture, LookUpReadsThisCompanysRowsOnly)
{
    qv::DeletedEmployee found;
    EXPECT_EQ(qv::findDeletedEmployee("50", found), "");
    EXPECT_EQ(found.number, "   50");
    EXPECT_EQ(found.ppt, "  2");
    EXPECT_EQ(found.surname, "Mhlanga");
    EXPECT_EQ(found.first, "Sipho");
    EXPECT_EQ(found.year, 2025);
    storedEmployee("   51");
    EXPECT_EQ(qv::findDeletedEmployee("51", found), qv::kRetakeExists);
    EXPECT_EQ(qv::findDeletedEmployee("52", found), qv::kRetakeNoDetails);
    EXPECT_EQ(qv::findDeletedEmployee("  ", found), qv::kRetakeNoNumber);
}

// From the menu: the deleted employee comes back in pay point 2 with his pay-point index row's
// names, as a new current employee, with the pay-generated flag down; the other company's rows stay.
TEST_F(Recapture, DeletedEmployeeComesBackInHisLastPayPoint)
{
    recapture([&](QDialog* d) {
        auto* s = static_cast<qv::Tqvmdmaster*>(d);
        EXPECT_EQ(d->windowTitle(), "Takeon an accidentally Deleted Employee");
        EXPECT_FALSE(w<QPushButton>(d, "btnupdate")->isVisible());
        // Save before a deleted number was found is refused.
        key(w<QPushButton>(d, "btntakeon"), Qt::Key_F9);
        s->btnupdateClick();
        EXPECT_EQ(dialogs->texts(), QStringList{"Please enter the Employee to be reactivated"});
        EXPECT_EQ(rows("QVMASTER", "M1", "   50"), 0);
        dialogs->clear();
        w<QPushButton>(d, "btntakeon")->click();
        EXPECT_TRUE(w(d, "edtnumber")->isVisible());
        type(d, "edtnumber", "50");
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(w(d, "edtppt")->text(), "  2");
        EXPECT_EQ(w(d, "edtname")->text(), "Mhlanga");
        EXPECT_EQ(w(d, "Edtfirst")->text(), "Sipho");
        EXPECT_TRUE(w<QPushButton>(d, "btnupdate")->isVisible());
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(s->shownNumber(), "   50");
        EXPECT_EQ(w(d, "edtempno")->text(), "   50");
    });
    EXPECT_EQ(col("M1PPT", "   50"), "2");
    EXPECT_EQ(col("M1NAME", "   50"), "Mhlanga");
    EXPECT_EQ(col("M1FIRST", "   50"), "Sipho");
    EXPECT_EQ(col("M1INITS", "   50"), "S");
    EXPECT_EQ(col("M1CURRENT", "   50"), "Y");
    EXPECT_EQ(col("M1GRADE", "   50"), "WGR1");
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5NUMBER = '   50'").toInt(), 1);
    EXPECT_EQ(column("QVPMASTER", "P5", "P5CURRENT", "   50"), "Y");
    EXPECT_EQ(rows("QVDATES", "D3", "   50"), 1);
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5NAME", "   50", "XYZ"), "Wrong");
    EXPECT_EQ(rows("QVMASTER", "M1", "   50", "XYZ"), 0);
}

// A number on file and one without history are refused and the edit emptied; a number whose
// pay-point index row is gone is created with the names typed, and its index row written.
TEST_F(Recapture, RefusalsAndANumberWithoutItsIndexRow)
{
    storedEmployee("   51");
    recapture([&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        type(d, "edtnumber", "51");
        EXPECT_EQ(dialogs->texts(), QStringList{"Employee Number Already Exists"});
        EXPECT_EQ(w(d, "edtnumber")->text(), "");
        dialogs->clear();
        type(d, "edtnumber", "52");
        EXPECT_EQ(dialogs->texts(), QStringList{"No Details Found for this Number"});
        EXPECT_EQ(w(d, "edtnumber")->text(), "");
        dialogs->clear();
        type(d, "edtnumber", "60");
        EXPECT_EQ(w(d, "edtname")->text(), "");
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Please enter a Name"});
        EXPECT_EQ(rows("QVMASTER", "M1", "   60"), 0);
        dialogs->clear();
        type(d, "edtname", "Dube");
        type(d, "Edtfirst", "Nomsa");
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(rows("QVMASTER", "M1", "   52"), 0);
    EXPECT_EQ(col("M1NAME", "   60"), "Dube");
    EXPECT_EQ(col("M1PPT", "   60"), "1");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5NAME", "   60"), "Dube");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5FIRSTNAME", "   60"), "Nomsa");
}

// Numbers with letters are one employee whatever their case: "a1" typed while "   A1" is on file is
// refused, and "b7" typed for the deleted "   B7" finds his history and brings him back as "   B7",
// not as a second employee "   b7".
TEST_F(Recapture, TheCaseOfANumbersLettersMakesNoOtherEmployee)
{
    storedEmployee("   A1");
    history("ABC", "   A1", 2025, 1, "  1");
    history("ABC", "   B7", 2025, 2, "  2");
    // The pay-point index row his removal left in pay point 2, by hand for the reason `history` gives.
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5COST) values "
        "('ABC', '  2', '   B7', 'Ncube', 'Thabo', 'ADMIN')");
    qv::DeletedEmployee found;
    EXPECT_EQ(qv::findDeletedEmployee("a1", found), qv::kRetakeExists);
    EXPECT_EQ(qv::findDeletedEmployee("b7", found), "");
    EXPECT_EQ(found.number, "   B7");
    EXPECT_EQ(found.surname, "Ncube");
    recapture([&](QDialog* d) {
        w<QPushButton>(d, "btntakeon")->click();
        type(d, "edtnumber", "a1");
        EXPECT_EQ(dialogs->texts(), QStringList{"Employee Number Already Exists"});
        dialogs->clear();
        type(d, "edtnumber", "b7");
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(w(d, "edtname")->text(), "Ncube");
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(col("M1NAME", "   B7"), "Ncube");
    EXPECT_EQ(rows("QVMASTER", "M1", "   b7"), 0);
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and upper(M1NUMBER) = '   A1'").toInt(), 1);
}

// A creation that fails on its last write keeps nothing and says so once.
TEST_F(Recapture, FailedCreationKeepsNothing)
{
    // The dates row of the number is taken already with the key the run would write.
    sql("create exception qv_test_fail 'dates refused'");
    sql("create trigger qv_test_fail_dates for QVDATES before insert as begin "
        "if (new.D3NUMBER = '   50') then exception qv_test_fail; end");
    qv::RetakeOnEntry e;
    e.number = "   50";
    e.surname = "Mhlanga";
    e.first = "Sipho";
    e.ppt = "  2";
    e.cost = "ADMIN";
    e.grade = "  WGR1";
    EXPECT_FALSE(qv::recreateDeletedEmployee(e));
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(rows("QVMASTER", "M1", "   50"), 0);
    EXPECT_EQ(rows("QVDATES", "D3", "   50"), 0);
    EXPECT_EQ(column("QVPMASTER", "P5", "P5CURRENT", "   50"), "");
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "Y");
}

// ---- disciplinary warnings ---------------------------------------------------------------------

// Writes every previewed document as a PDF and keeps the files' page texts.
class PdfCapture : public qv::rep::ReportViewer {
public:
    PdfCapture(QString folder, std::vector<QStringList>* pages) : folder_(std::move(folder)), pages_(pages) {}
    void preview(const qv::rep::Document& doc, int) override
    {
        const QString file = folder_ + QStringLiteral("/doc%1.pdf").arg(pages_->size());
        qv::rep::writePdf(doc, file);
        pages_->push_back(qvtest::pdfPageLines(file, 1));
        count_ = qvtest::pdfPageCount(file);
    }
    int count_ = 0;

private:
    QString folder_;
    std::vector<QStringList>* pages_;
};

class Warnings : public TakeOnVariants {
protected:
    void SetUp() override
    {
        TakeOnVariants::SetUp();
        qv::TakeOnEntry e = newEntry("   70");
        e.idno = "63-123456X42";
        e.job = "Driver";
        ASSERT_TRUE(qv::saveTakeOn(e));
        qv::dm().closeAll();
        warning(3, "Late");
        warning(7, "Absent");
        loadCompany();
        auto viewer = std::make_unique<PdfCapture>(tmp.path(), &pages);
        capture = viewer.get();
        qv::rep::setReportViewer(std::move(viewer));
    }
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        TakeOnVariants::TearDown();
    }
    void warning(int period, const char* nature)
    {
        sql("insert into QVWARNING (W1COMP, W1NUMBER, W1YEAR, W1PERIOD, W1DATE, W1NATURE, W1COMMENT1, W1AUTHOR, W1CELL) "
            "values ('ABC', '   70', 2025, ?, '05/03/2025', ?, 'Came in late', 'Manager', '1234567890')",
            {period, QString::fromLatin1(nature)});
    }
    void warnings(std::function<void(qv::Tqvwarning*)> body)
    {
        open("reports_otheroptions_formalletters_warningletters", "qvwarning", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvwarning*>(d);
            s->showEmployeeNumber("   70");
            body(s);
        });
    }
    // A new warning of the current period typed in.
    void addWarning(QDialog* d, const QString& description)
    {
        w<QPushButton>(d, "btnadd")->click();
        type(d, "edtnature", QStringLiteral("Theft"));
        type(d, "edtauthor", QStringLiteral("Supervisor"));
        type(d, "Memo3", description);
    }
    QStringList keys()
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(
            QStringLiteral("select W1PERIOD, W1NATURE from QVWARNING where W1COMP = 'ABC' and W1NUMBER = '   70' order by W1PERIOD"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString().trimmed();
        return out;
    }
    // The current period follows the pay updates of the tax year: p - 1 of them logged.
    void setPeriod(int p)
    {
        sql("delete from QVCNTR where C8COMP = 'ABC'");
        sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'ADMIN', 2025, ?, '28/02/2025')",
            {p - 1});
    }

    QTemporaryDir tmp;
    std::vector<QStringList> pages;
    PdfCapture* capture = nullptr;
};

// Warnings in periods 3 and 7 open on 7; a warning added in period 9 is inserted, one added in
// period 7 asks before it overwrites (Cancel keeps the stored one, OK overwrites).
TEST_F(Warnings, OpensOnTheLastAndAddsOrAsksToOverwrite)
{
    setPeriod(9);
    warnings([&](qv::Tqvwarning* s) {
        EXPECT_EQ(s->warningPeriod(), 7);
        EXPECT_EQ(w(s, "edtnature")->text(), "Absent");
        EXPECT_EQ(w(s, "edtcell1")->text(), "1234");
        EXPECT_EQ(w(s, "edtcell2")->text(), "567");
        EXPECT_EQ(w(s, "edtcell3")->text(), "890");
        addWarning(s, QStringLiteral("Took a bag of fertiliser"));
        EXPECT_EQ(s->warningPeriod(), 9);
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(keys(), (QStringList{"3 Late", "7 Absent", "9 Theft"}));
    EXPECT_EQ(stored("select W1COMMENT1 from QVWARNING where W1COMP = 'ABC' and W1PERIOD = 9"), "Took a bag of fertiliser");

    setPeriod(7);
    for (qv::Answer a : {qv::Answer::Cancel, qv::Answer::Ok}) {
        dialogs->clear();
        dialogs->answer(a);
        dialogs->answer(qv::Answer::Cancel);   // the save question on closing, when the warning stayed unsaved
        warnings([&](qv::Tqvwarning* s) {
            addWarning(s, QStringLiteral("Took a bag of seed"));
            w<QPushButton>(s, "btnupdate")->click();
        });
        QStringList asked{"Do you want to overwrite the Existing Warning?"};
        if (a == qv::Answer::Cancel)
            asked << "Do you want to save the changes you made? ";
        EXPECT_EQ(dialogs->texts(), asked);
        EXPECT_EQ(keys(), (QStringList{"3 Late", a == qv::Answer::Ok ? "7 Theft" : "7 Absent", "9 Theft"}));
    }
}

// A warning save that fails keeps the stored warning as it was and says so once.
TEST_F(Warnings, ASaveThatFailsKeepsTheStoredWarning)
{
    // Made by hand: the trigger refuses every change of a warning the way a damaged database would.
    sql("create exception qv_test_no_warning 'no warning changes'");
    sql("create trigger qv_test_no_warning_rows for qvwarning before insert or update as begin exception qv_test_no_warning; end");
    const QStringList before = qvtest::tableRows(QStringLiteral("QVWARNING"), false);
    setPeriod(7);
    dialogs->answer(qv::Answer::Ok);       // overwrite the warning of period 7
    dialogs->answer(qv::Answer::Cancel);   // the save question on closing, the warning unsaved
    warnings([&](qv::Tqvwarning* s) {
        addWarning(s, QStringLiteral("Took a bag of seed"));
        w<QPushButton>(s, "btnupdate")->click();
    });
    EXPECT_EQ(qvtest::tableRows(QStringLiteral("QVWARNING"), false), before);
    const QStringList said = dialogs->texts();
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const QString& t) { return t.contains("could not be saved"); }), 1)
        << said.join('|').toStdString();
    EXPECT_EQ(keys(), (QStringList{"3 Late", "7 Absent"}));
    sql("drop trigger qv_test_no_warning_rows");
    sql("drop exception qv_test_no_warning");
}

// Every character of a text counts: a 260-character description of words is offered for
// condensing, declining stops the save, accepting keeps its first 250; one of 250 passes.
TEST_F(Warnings, LongDescriptionIsOfferedAndADeclineStopsTheSave)
{
    setPeriod(9);
    QString words;
    while (words.size() < 260)
        words += QStringLiteral("word ");
    words = words.left(259) + QLatin1Char('x');   // 260 characters, 208 of them letters
    const QString offer = "This Comment is 260 Characters. It cannot exceed 250 Characters Should we automatically condense it?";
    dialogs->answer(qv::Answer::No);       // leaving the box
    dialogs->answer(qv::Answer::No);       // the save
    dialogs->answer(qv::Answer::Cancel);   // the save question on closing
    warnings([&](qv::Tqvwarning* s) {
        addWarning(s, words);
        EXPECT_EQ(dialogs->texts(), QStringList{offer});
        dialogs->clear();
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{offer});
        EXPECT_EQ(keys(), (QStringList{"3 Late", "7 Absent"}));
    });
    EXPECT_EQ(keys(), (QStringList{"3 Late", "7 Absent"}));

    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    warnings([&](qv::Tqvwarning* s) {
        addWarning(s, words);
        w<QPushButton>(s, "btnupdate")->click();
    });
    QString stored5;
    for (const char* c : {"W1COMMENT1", "W1COMMENT2", "W1COMMENT3", "W1COMMENT4", "W1COMMENT5"})
        stored5 += value(QStringLiteral("select %1 from QVWARNING where W1COMP = 'ABC' and W1PERIOD = 9").arg(QLatin1String(c))).toString();
    EXPECT_EQ(stored5, words.left(250));
    EXPECT_EQ(qv::warningTextCount(QString(250, QLatin1Char('a'))), 250);
    EXPECT_EQ(qv::warningTextCount(QStringLiteral("a    b")), 6);
}

// F6 deletes the warning shown after "Deleting Warning" with its year and period; it is refused
// on a blank warning (after "&Add a Warning") and under enquiry access.
TEST_F(Warnings, DeleteTakesTheWarningShownOnly)
{
    warnings([&](qv::Tqvwarning* s) {
        w<QPushButton>(s, "btnadd")->click();
        key(w(s, "edtnature"), Qt::Key_F6);
        EXPECT_EQ(dialogs->texts(), QStringList{"Cannot Delete Warning "});
        EXPECT_EQ(keys(), (QStringList{"3 Late", "7 Absent"}));
        s->showEmployeeNumber("   70");   // back on the period-7 warning
        dialogs->clear();
        key(w(s, "edtnature"), Qt::Key_F6);
        EXPECT_EQ(dialogs->texts(), QStringList{"Deleting Warning 2025 7"});
        EXPECT_EQ(keys(), QStringList{"3 Late"});
    });
    dialogs->clear();
    ctx().accesslevel = "E";
    open("reports_otheroptions_formalletters_warningletters", "qvwarning", [&](QDialog* d) {
        ctx().accesslevel = "E";
        static_cast<qv::Tqvwarning*>(d)->showEmployeeNumber("   70");
        key(w(d, "edtnature"), Qt::Key_F6);
        EXPECT_EQ(dialogs->texts(), QStringList{"Password only allows Operator to Enquire"});
    });
    EXPECT_EQ(keys(), QStringList{"3 Late"});
}

// The form of the warning shown, read back from its PDF: items 1 to 13 with the employee's and the
// warning's particulars and the cell number in its three parts; the blank form for 99999 has the
// captions without them.
TEST_F(Warnings, TheFormAndTheBlankForm)
{
    sql("update QVCOMPANY set C2ADDR1 = '1 Main Road', C2ADDR2 = 'Harare' where C2COMP = 'ABC'");
    warnings([&](qv::Tqvwarning* s) {
        w<QPushButton>(s, "btnpreview")->click();
        w<QPushButton>(s, "btnblank")->click();
        EXPECT_EQ(s->shownNumber(), "   70");
    });
    ASSERT_EQ(pages.size(), 2u);
    const QString form = pages[0].join('\n');
    for (const char* t : {"Code of Conduct - Warning Form", "1. Name of Employer Abc Traders", "2. Company Address 1 Main Road",
                          "3. Employee Number 70", "4. Surname of Employee Chiwenga", "5. Other Names Rutendo",
                          "6. National Registration Number (ID No) 63-123456X42", "7. Grade WGR1", "8. Occupation Driver",
                          "9. Cell Phone 1234 - 567 - 890", "10. Warning Date 05/03/2025", "11. Authorised by Manager",
                          "12. Description Came in late", "13. Action Taken", "Capactiy Signed as Employer",
                          "Official Use Only: Date Processed", "End of Report"})
        EXPECT_TRUE(form.contains(QLatin1String(t))) << t << "\n" << form.toStdString();
    EXPECT_EQ(capture->count_, 1);
    const QString blank = pages[1].join('\n');
    EXPECT_TRUE(blank.contains("3. Employee Number")) << blank.toStdString();
    EXPECT_TRUE(blank.contains("1. Name of Employer Abc Traders"));
    for (const char* t : {"Chiwenga", "Rutendo", "63-123456X42", "1234", "Came in late", "Manager"})
        EXPECT_FALSE(blank.contains(QLatin1String(t))) << t;
}

// ---- contract letters ----------------------------------------------------------------------------

class Contracts : public Warnings {
protected:
    void SetUp() override
    {
        Warnings::SetUp();
        sql("update QVPARAM set P7FLAG84 = 'N', P7FARMNAME = 'Green Acres', P7DISTRICT = 'Mazowe' where P7COMP = 'ABC'");
        sql("update QVPERSONAL set P6MUSHA = 'Chivhu', P6EXEMPLOYER = 'Delta', P6KIN = 'Tafadzwa' where P6COMP = 'ABC' and P6NUMBER = '   70'");
        loadCompany();
    }
    void contract(const char* item, std::function<void(qv::Tqvcontract*)> body)
    {
        open(item, "qvcontract", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvcontract*>(d);
            s->showEmployeeNumber("   70");
            body(s);
        });
    }
    QString letter(size_t i) { return i < pages.size() ? pages[i].join('\n') : QString(); }
    void pick(QDialog* d, const char* name, const QDate& date)
    {
        auto* p = w<QDateEdit>(d, name);
        p->setDate(date);
    }
};

// Each mode's letter from its menu item, read back from the PDF; the farm contract's casual choice
// gives its title, the leave line and the conditions clause 7; the blank letter leaves the
// employee out; the company's heading switch stays as stored.
TEST_F(Contracts, EachModesLetter)
{
    const struct {
        const char* item;
        const char* caption;
        const char* casual;   // the farm contract's choice
        QStringList expected, absent;
    } cases[] = {
        {"reports_otheroptions_formalletters_cateringindustry", "Catering Industry Contract", nullptr,
         {"Contract of Employment in Terms of the Agreement for the Catering Industry", "1. Name of Employer",
          "3. Surname of Employee", "Chiwenga", "8. Sex: Male / Female", "Female", "6. Married: Yes / No Yes",
          "NOTE: ALL SECTIONS MUST BE COMPLETED"},
         {}},
        {"reports_otheroptions_formalletters_farmcontract", "Farm Labourers Contract", "Casual",
         {"Casual Employee Contract of Employment", "Green Acres", "Mazowe", "Chivhu",
          "Leave days will not be accumulated and will be paid out monthly", "7. The Employer and the Employee shall be further bound"},
         {"6. The Employer and the Employee shall be further bound"}},
        {"reports_otheroptions_formalletters_farmcontract", "Farm Labourers Contract", "Permanent",
         {"Fixed Time Contract of Employment", "6. The Employer and the Employee shall be further bound"},
         {"Leave days will not be accumulated", "Casual Employee"}},
        {"reports_otheroptions_formalletters_permanentfarmworker", "Permanent Farm Contract", nullptr,
         {"Contract of Permanent Employment", "Hours per Month", "per Hour", "NSSA Number"},
         {}},
        {"ClientContract1", "Client Contract Letter", nullptr,
         {"Fixed Time Contract of Employment", "I Hereby Agree to", "Last Employer Delta",
          "4. That I will be employed on a contract basis for the period mentioned above and the Employment shall be terminated on the",
          "13. That no further notification of non-renewal of the contract be given", "Abc Traders"},
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.item) + (k.casual ? k.casual : ""));
        pages.clear();
        contract(k.item, [&](qv::Tqvcontract* s) {
            EXPECT_EQ(s->windowTitle(), QString::fromLatin1(k.caption));
            if (k.casual)
                w<QComboBox>(s, "cmbcasual")->setCurrentText(QString::fromLatin1(k.casual));
            key(w<QPushButton>(s, "btnupdate"), Qt::Key_F5);
            EXPECT_EQ(s->shownNumber(), "   70");
            w<QPushButton>(s, "btnblank")->click();
            EXPECT_EQ(s->shownNumber(), "   70");
        });
        ASSERT_EQ(pages.size(), 2u);
        const QString text = letter(0);
        for (const QString& t : k.expected)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
        for (const QString& t : k.absent)
            EXPECT_FALSE(text.contains(t)) << t.toStdString();
        EXPECT_FALSE(letter(1).contains("Chiwenga")) << letter(1).toStdString();
        EXPECT_TRUE(letter(1).contains("(To be completed in BLOCK LETTERS)"));
        EXPECT_EQ(ctx().p7flag84, "N");
        EXPECT_EQ(stored("select P7FLAG84 from QVPARAM where P7COMP = 'ABC'"), "N");
    }
}

// A save with the new-contract pickers as they opened leaves the end date alone; dates set on the
// screen become the contract's start and the employee's end, with the leaver data and the flag.
TEST_F(Contracts, NewContractDatesOnlyWhenSet)
{
    sql("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'");
    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        type(s, "edtjob", QStringLiteral("Tractor Driver"));
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(col("M1JOB", "   70"), "Tractor Driver");
    EXPECT_EQ(column("QVDATES", "D3", "D3END", "   70"), "");
    EXPECT_EQ(col("M1ENDYR", "   70"), "0");
    EXPECT_EQ(column("QVDATES", "D3", "D3BIRTH", "   70"), "15/06/1990");
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "Y");

    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        pick(s, "dtpnewstart", QDate(2025, 4, 1));
        pick(s, "dtpnewterm", QDate(2026, 3, 31));
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", "   70"), "01/04/2025");
    EXPECT_EQ(column("QVDATES", "D3", "D3END", "   70"), "31/03/2026");
    EXPECT_EQ(col("M1ENDYR", "   70"), "2026");
    EXPECT_EQ(col("M1ENDDM", "   70"), "90");
    EXPECT_EQ(column("QVPMASTER", "P5", "P5ENDYR", "   70"), "2026");
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
}

// One new-contract picker changed saves that date alone: a new start leaves the end date (and so
// the employee current) as it was. The dates saved are offered for the next employee but saved
// for him only when the operator sets them there; F3 and F4 ask to save and go on. An end of
// contract before the contract's start is refused and nothing is written.
TEST_F(Contracts, OnlyTheNewContractDateSetIsSavedAndOnlyForItsEmployee)
{
    qv::TakeOnEntry other = newEntry("   71");
    other.surname = "Zulu";
    other.idno.clear();
    ASSERT_TRUE(qv::saveTakeOn(other));
    qv::dm().closeAll();
    loadCompany();
    sql("update QVPARAM set P7FLAG87 = 'Y' where P7COMP = 'ABC'");
    const auto expectNoEnd = [&](const QString& number) {
        EXPECT_EQ(column("QVDATES", "D3", "D3END", number), "") << number.toStdString();
        EXPECT_EQ(col("M1ENDYR", number), "0") << number.toStdString();
        EXPECT_EQ(col("M1CURRENT", number), "Y") << number.toStdString();
    };
    QString first, second;
    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        auto* grid = w<QTableWidget>(s, "dbgmaster");
        ASSERT_EQ(grid->rowCount(), 2);
        first = grid->item(0, 1)->data(Qt::UserRole).toString();
        second = grid->item(1, 1)->data(Qt::UserRole).toString();
        const QString secondContract = column("QVDATES", "D3", "D3CONTRACT", second);
        s->showEmployeeNumber(first);
        // The start alone, saved with F9, which goes on to the next employee.
        pick(s, "dtpnewstart", QDate(2025, 4, 1));
        key(w<QPushButton>(s, "btnupdate"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", first), "01/04/2025");
        expectNoEnd(first);
        EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "Y");

        // The next employee is offered the saved start; a save of his kin alone writes no date.
        ASSERT_EQ(s->shownNumber(), second);
        EXPECT_EQ(w<QDateEdit>(s, "dtpnewstart")->date(), QDate(2025, 4, 1));
        type(s, "edtkin", QStringLiteral("Chipo"));
        dialogs->answer(qv::Answer::Ok);
        key(w<QPushButton>(s, "btnupdate"), Qt::Key_F4);
        EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save the changes you made? "});
        EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIN", second), "Chipo");
        EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", second), secondContract);
        expectNoEnd(second);

        // The end alone, saved from the question of F3: the employee's end date with the leaver
        // data; the next employee shown is not given it by a save of his own.
        ASSERT_EQ(s->shownNumber(), first);
        dialogs->clear();
        pick(s, "dtpnewterm", QDate(2026, 3, 31));
        dialogs->answer(qv::Answer::Ok);
        key(w<QPushButton>(s, "btnupdate"), Qt::Key_F3);
        EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save the changes you made? "});
        EXPECT_EQ(column("QVDATES", "D3", "D3END", first), "31/03/2026");
        EXPECT_EQ(col("M1ENDYR", first), "2026");
        EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", first), "01/04/2025");
        ASSERT_EQ(s->shownNumber(), second);
        dialogs->clear();
        type(s, "edtkin", QStringLiteral("Rudo"));
        dialogs->answer(qv::Answer::Ok);
        key(w<QPushButton>(s, "btnupdate"), Qt::Key_F4);
        EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIN", second), "Rudo");
        EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", second), secondContract);
        expectNoEnd(second);

        // An end of contract before its start: refused, the stored dates stay.
        ASSERT_EQ(s->shownNumber(), first);
        dialogs->clear();
        pick(s, "dtpnewterm", QDate(2025, 3, 1));
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"The End of Contract 01/03/2025 is before the Start of Contract Date 01/04/2025"});
        EXPECT_EQ(s->shownNumber(), first);
    });
    EXPECT_EQ(column("QVDATES", "D3", "D3END", first), "31/03/2026");
    EXPECT_EQ(col("M1ENDYR", first), "2026");
}

// A contract save that fails part way (the dates row cannot be written after the master and
// personal rows were) keeps every row as it was and says so once; the screen stays on the employee.
TEST_F(Contracts, ASaveThatFailsPartWayKeepsEveryRow)
{
    // Made by hand: no run of the program fails on its own here; the trigger refuses a new end date
    // the way a damaged database would (a read of the employee may still fill his dates row).
    sql("create exception qv_test_no_dates 'no dates changes'");
    sql("create trigger qv_test_no_dates_rows for qvdates before update as begin "
        "if (new.d3end is distinct from old.d3end) then exception qv_test_no_dates; end");
    const QStringList tables{"QVMASTER", "QVPERSONAL", "QVDATES", "QVPMASTER", "QVIDNUMBER", "QVPARAM"};
    const auto rowsNow = [&] {
        QStringList out;
        for (const QString& t : tables) out << t + ": " + qvtest::tableRows(t, false).join(QLatin1Char('\n'));
        return out;
    };
    QStringList before;
    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        // As the screen shows the employee (the read fills his blank contract and promotion dates).
        before = rowsNow();
        type(s, "edtjob", QStringLiteral("Tractor Driver"));
        type(s, "edtkin", QStringLiteral("Chipo"));
        pick(s, "dtpnewterm", QDate(2026, 3, 31));
        w<QPushButton>(s, "btnupdate")->click();
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->texts()[0].contains("could not be saved")) << dialogs->texts()[0].toStdString();
        EXPECT_EQ(s->shownNumber(), "   70");
    });
    EXPECT_EQ(rowsNow(), before);
    sql("drop trigger qv_test_no_dates_rows");
    sql("drop exception qv_test_no_dates");
}

// A birth date never entered is not stored; the surname "A/B" makes one file in the PDF folder.
TEST_F(Contracts, NoBirthDateAndASurnameWithASlash)
{
    sql("update QVDATES set D3BIRTH = '' where D3COMP = 'ABC' and D3NUMBER = '   70'");
    sql("update QVMASTER set M1NAME = 'A/B' where M1COMP = 'ABC' and M1NUMBER = '   70'");
    QString pdf;
    contract("reports_otheroptions_formalletters_cateringindustry", [&](qv::Tqvcontract* s) {
        type(s, "edtkin", QStringLiteral("Rudo"));
        w<QPushButton>(s, "btnupdate")->click();
        s->showEmployeeNumber("   70");
        EXPECT_TRUE(w(s, "edtfilename")->text().startsWith("Contract    70 A/B")) << w(s, "edtfilename")->text().toStdString();
        key(w<QPushButton>(s, "btnupdate"), Qt::Key_F10);
        pdf = qv::repvars().pdffile;
    });
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIN", "   70"), "Rudo");
    EXPECT_EQ(column("QVDATES", "D3", "D3BIRTH", "   70"), "");
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), QFileInfo(qv::folderUnderRoot(ctx().pdffolder)).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(pdf).fileName().contains('/'));
    EXPECT_TRUE(qvtest::pdfPageLines(pdf, 1).join(' ').contains("A/B"));
}

// A click in the number edit clears the details: a save then asks for a number and the employee
// shown before keeps his surname, ID and job; an emptied surname is refused.
TEST_F(Contracts, ClickInTheNumberEditThenSaveLeavesTheEmployee)
{
    contract("reports_otheroptions_formalletters_cateringindustry", [&](qv::Tqvcontract* s) {
        clickOn(w(s, "edtempno"));
        EXPECT_EQ(w(s, "edtname")->text(), "");
        key(w(s, "edtjob"), Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(), QStringList{"Please enter an Employee Number"});
        s->showEmployeeNumber("   70");
        dialogs->clear();
        type(s, "edtname", QString());
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Please enter a Name"});
    });
    EXPECT_EQ(col("M1NAME", "   70"), "Chiwenga");
    EXPECT_EQ(col("M1IDNO", "   70"), "63-123456X42");
    EXPECT_EQ(col("M1JOB", "   70"), "Driver");
}

// ---- the textile-industry contract -----------------------------------------------------------

// The letter of the employee chosen, read back from its PDF; the same employee and pay point are
// shown after the preview; the blank letter leaves his particulars out and keeps the fixed texts.
TEST_F(Contracts, TextileLetterAndItsBlank)
{
    // A second pay-point row of the same number: the screen comes back to the one it showed.
    sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME) values ('ABC', '  2', '   70', 'Chiwenga')");
    sql("update QVMASTER set M1SALARY = 1234.5, M1GRADE = 'A1' where M1COMP = 'ABC' and M1NUMBER = '   70'");
    sql("update QVDATES set D3END = '31/12/2025' where D3COMP = 'ABC' and D3NUMBER = '   70'");
    open("reports_otheroptions_formalletters_textileindustry", "qvcontextile", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvcontextile*>(d);
        EXPECT_EQ(d->windowTitle(), "Contract Letter for Textile Industry");
        auto* grid = w<QTableWidget>(d, "dbgpmaster");
        int second = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == "70" && grid->item(r, 0)->text() == "2")
                second = r;
        ASSERT_GE(second, 0);
        emit grid->cellClicked(second, 1);
        EXPECT_EQ(w(d, "edtfirst")->text(), "Rutendo");
        key(w<QPushButton>(d, "btnpreview"), Qt::Key_F5);
        EXPECT_EQ(s->shownNumber(), "   70");
        EXPECT_EQ(s->shownPpt(), "  2");
        key(w<QPushButton>(d, "btnpreview"), Qt::Key_F8);   // F8 is no key of this screen
        EXPECT_EQ(pages.size(), 1u);
        w<QPushButton>(d, "btnblank")->click();
        EXPECT_EQ(s->shownNumber(), "   70");
        EXPECT_EQ(s->shownPpt(), "  2");
    });
    ASSERT_EQ(pages.size(), 2u);
    const QString text = letter(0);
    for (const char* t : {"Contract of Employment in Terms of the Agreement for the Textile Industry", "Employee Number 70",
                          "3. Surname of Employee Chiwenga", "4. Other Names Rutendo", "7. Married: Yes / No Yes",
                          "Female", "Rate of Pay $ 1,234.5", "Grade A1", "31/12/2025", "I hereby agree",
                          "1. To take up a contract of employment with Abc Traders", "S.I. 102 of 2002", "S.I. 19 of 2002",
                          "Capactiy Signed as Employer", "End of Report", "(To be completed in BLOCK LETTERS)",
                          "5. Date of Birth", "6. National Identity No (ID No)", "8. Sex: Male / Female", "9. Wife's Name'",
                          "10. No of Children", "11. Next of Kin' Name'", "12. Residential Address", "13. Telephone",
                          "Occupation", "Day / Week / Month", "Date Employment Commenced", "Previous Work Experience",
                          "Name of Last Employer", "Terms of Contract",
                          "2. That I will be employed on a contract Basis for the Period mentioned above",
                          "and the Employment shall be terminated on the expiry of the contract",
                          "in terms of S.I. 102 of 2002", "or I will resign of my own accord", "Signed at:",
                          "Official Use Only: Date Processed"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
    const QString blank = letter(1);
    EXPECT_TRUE(blank.contains("1. To take up a contract of employment with Abc Traders")) << blank.toStdString();
    EXPECT_TRUE(blank.contains("11. That no further notification"));
    for (const char* t : {"Chiwenga", "1,234.5", "A1", "31/12/2025", "Married: Yes / No Yes"})
        EXPECT_FALSE(blank.contains(QLatin1String(t))) << t;
}

// ---- further behaviour ----------------------------------------------------------------------------

// Basic Masterfile's US$ base rate: shown in a base-currency period; a negative one is refused
// with "Invalid Value" and reads 0; a good one shows and saves its Z$ equivalent.
TEST_F(TakeOnVariants, BasicMasterfileBaseRate)
{
    sql("update QVCOMPANY set C2USEBASE = 'Y' where C2COMP = 'ABC'");
    sql("update QVQUEST set Q1GREYRATE = 25 where Q1COMP = 'ABC'");
    storedEmployee("   35");
    open("BasicMasterfile1", "qvmhmaster", [&](QDialog* d) {
        static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   35");
        ASSERT_TRUE(w(d, "edtbaserate")->isVisible());
        type(d, "edtbaserate", QStringLiteral("-5"));
        EXPECT_EQ(dialogs->texts(), QStringList{"Invalid Value"});
        EXPECT_EQ(w(d, "edtbaserate")->text(), "0");
        dialogs->clear();
        type(d, "edtbaserate", QStringLiteral("40"));
        EXPECT_TRUE(w(d, "edtbasezim")->isVisible());
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(col("M1BASERATE", "   35"), "40");
    EXPECT_DOUBLE_EQ(value("select M1BASEINZIM from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   35'").toDouble(),
                     40.0 * ctx().q1greyrate);
    EXPECT_GT(ctx().q1greyrate, 0);
}

// Basic Masterfile shows the employee's stored Zimbabwe $ salary and US$ rate, read only; a save
// leaves the US$ rate as stored. The other screens have neither.
TEST_F(TakeOnVariants, BasicMasterfileZimbabweSalaryAndUsRate)
{
    storedEmployee("   39");
    storedEmployee("   41");
    sql("update QVMASTER set M1BASEINZIM = 12345.6, M1NSTRATE = 2.125 where M1COMP = 'ABC' and M1NUMBER = '   39'");
    open("BasicMasterfile1", "qvmhmaster", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvmtmaster*>(d);
        s->showEmployeeNumber("   39");
        EXPECT_TRUE(w(d, "edtbaseinzim")->isVisible());
        EXPECT_TRUE(w(d, "edtbaseinzim")->isReadOnly());
        EXPECT_TRUE(w(d, "edtusdrate")->isReadOnly());
        EXPECT_EQ(d->findChild<QLabel*>("lblbaseinzim")->text(), "Zimbabwe $ Salary");
        EXPECT_EQ(d->findChild<QLabel*>("lblusdrate")->text(), "US$ Rate ");
        EXPECT_EQ(w(d, "edtbaseinzim")->text(), "12,345.6");
        EXPECT_EQ(w(d, "edtusdrate")->text(), "2.125");
        s->showEmployeeNumber("   41");   // nothing stored: not the figures of the employee before
        EXPECT_EQ(w(d, "edtbaseinzim")->text(), "0");
        EXPECT_EQ(w(d, "edtusdrate")->text(), "0");
        s->showEmployeeNumber("   39");
        type(d, "edtjob", QStringLiteral("Packer"));
        w<QPushButton>(d, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(col("M1JOB", "   39"), "Packer");
    EXPECT_EQ(col("M1NSTRATE", "   39"), "2.125");
    open("StaffNames1", "qvmgmaster", [&](QDialog* d) {
        static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   39");
        EXPECT_FALSE(w(d, "edtbaseinzim")->isVisible());
        EXPECT_FALSE(w(d, "edtusdrate")->isVisible());
    });
}

// Farm Master: a cost centre typed that is not on file puts the one on entry back.
TEST_F(TakeOnVariants, FarmMasterRefusesAnUnknownCostCentre)
{
    storedEmployee("   36");
    open("FarmMaster1", "qvmfmaster", [&](QDialog* d) {
        static_cast<qv::Tqvmtmaster*>(d)->showEmployeeNumber("   36");
        type(d, "edtcost", QStringLiteral("NOSUCH"));
        EXPECT_EQ(w(d, "edtcost")->text(), "ADMIN");
        type(d, "edtacnt", QStringLiteral("1"));
        choose(d, "cmbpmethod", QStringLiteral("Cash"));
        w<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_EQ(col("M1COST", "   36"), "ADMIN");
}

// The employee taken on again has pay history: Delete refuses to remove him and every row stays.
TEST_F(Recapture, DeleteRefusesAnEmployeeWithHistory)
{
    recapture([&](QDialog* d) {
        auto* s = static_cast<qv::Tqvmdmaster*>(d);
        w<QPushButton>(d, "btntakeon")->click();
        type(d, "edtnumber", "50");
        w<QPushButton>(d, "btnupdate")->click();
        ASSERT_EQ(s->shownNumber(), "   50");
        dialogs->clear();
        w<QPushButton>(d, "btndelete")->click();
        EXPECT_EQ(dialogs->texts().size(), 1);
        EXPECT_EQ(s->shownNumber(), "   50");
    });
    EXPECT_EQ(rows("QVMASTER", "M1", "   50"), 1);
    EXPECT_EQ(rows("QVDATES", "D3", "   50"), 1);
}

// Mode 4 keeps the village edit as the last employer with the last job's dates and leaves the
// home village alone; the farm contract the reverse. A first name cleared keeps the stored one.
TEST_F(Contracts, LastEmployerOrVillageByMode)
{
    contract("ClientContract1", [&](qv::Tqvcontract* s) {
        EXPECT_EQ(w(s, "edtmusha")->text(), "Delta");
        type(s, "edtmusha", QStringLiteral("Cone Textiles"));
        pick(s, "dtpexjobfrom", QDate(2020, 1, 6));
        pick(s, "dtpexjobto", QDate(2024, 12, 20));
        type(s, "edtfirst", QString());
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6EXEMPLOYER", "   70"), "Cone Textiles");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6EXJOBFROM", "   70"), "06/01/2020");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6EXJOBTO", "   70"), "20/12/2024");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6MUSHA", "   70"), "Chivhu");
    EXPECT_EQ(col("M1FIRST", "   70"), "Rutendo");

    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        EXPECT_EQ(w(s, "edtmusha")->text(), "Chivhu");
        type(s, "edtmusha", QStringLiteral("Gutu"));
        w<QPushButton>(s, "btnupdate")->click();
    });
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6MUSHA", "   70"), "Gutu");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6EXEMPLOYER", "   70"), "Cone Textiles");
}

// The contract screen: an ID held by another employee and re-entered is put back and refuses the
// save; the grade list opens on entering the grade and a grade clicked is the one saved.
TEST_F(Contracts, RefusedIdAndTheGradeList)
{
    qv::TakeOnEntry other = newEntry("   71");
    other.idno = "63-777777B77";
    ASSERT_TRUE(qv::saveTakeOn(other));
    sql("insert into QVGRADE (G1COMP, G1GRADE, G1DESC) values ('ABC', '  WGR2', 'Worker Grade 2')");
    qv::dm().closeAll();
    loadCompany();
    contract("reports_otheroptions_formalletters_cateringindustry", [&](qv::Tqvcontract* s) {
        type(s, "edtjob", QStringLiteral("Cook"));
        dialogs->answer(qv::Answer::Yes);   // re-enter the ID employee 71 holds
        type(s, "edtidno", QStringLiteral("63-777777B77"));
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->texts().at(0).endsWith("already has this ID Number 63777777B77 - do you want re-enter ID No?"))
            << dialogs->texts().at(0).toStdString();
        EXPECT_EQ(w(s, "edtidno")->text(), "63-123456X42");
        dialogs->clear();
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"ID Number duplicated - please re-enter"});
        EXPECT_EQ(s->shownNumber(), "   70");
    });
    EXPECT_EQ(col("M1JOB", "   70"), "Driver");

    dialogs->clear();
    contract("reports_otheroptions_formalletters_cateringindustry", [&](qv::Tqvcontract* s) {
        auto* grades = w<QTableWidget>(s, "dbggrade");
        EXPECT_FALSE(grades->isVisible());
        focusIn(w(s, "edtgrade"));
        ASSERT_TRUE(grades->isVisible());
        ASSERT_EQ(grades->rowCount(), 2);
        EXPECT_EQ(grades->item(1, 1)->text(), "Worker Grade 2");
        gridClick(s, "dbggrade", "  WGR2");
        EXPECT_EQ(w(s, "edtgrade")->text(), "  WGR2");
        EXPECT_FALSE(grades->isVisible());
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    });
    EXPECT_EQ(value("select M1GRADE from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '   70'").toString().left(6), "  WGR2");
    EXPECT_EQ(col("M1IDNO", "   70"), "63-123456X42");
}

// "Print Blank Form (F8)": Employee Names previews the blank take-on form at once, Basic Masterfile
// first asks to save; the form carries no employee and the screen shows its employee afterwards.
// The company's heading switch stays as it was, in memory and stored.
TEST_F(Warnings, BlankTakeOnForm)
{
    sql("update QVPARAM set P7FLAG84 = 'N' where P7COMP = 'ABC'");
    for (const char* item : {"StaffNames1", "BasicMasterfile1"}) {
        SCOPED_TRACE(item);
        pages.clear();
        nested.clear();
        dialogs->clear();
        open(item, "", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvmtmaster*>(d);
            s->showEmployeeNumber("   70");
            ctx().p7flag84 = "N";
            type(d, "edtjob", QStringLiteral("Welder"));
            w<QPushButton>(d, "btnblank")->click();
            EXPECT_EQ(ctx().p7flag84, "N");
            if (QLatin1String(item) == QLatin1String("BasicMasterfile1"))
                EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save the changes you made? "});
            else
                EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(s->shownNumber(), "   70");
            EXPECT_TRUE(d->isVisible());
        });
        EXPECT_EQ(nested, QStringList{"qvblankmaster"});
        ASSERT_EQ(pages.size(), 1u);
        const QString form = pages[0].join('\n');
        EXPECT_FALSE(form.contains("Chiwenga")) << form.toStdString();
        EXPECT_FALSE(form.contains("Rutendo"));
        EXPECT_EQ(ctx().p7flag84, "N");
        EXPECT_EQ(stored("select P7FLAG84 from QVPARAM where P7COMP = 'ABC'"), "N");
    }
}

// The warning screen's navigator and name look-up take another employee (after the save question
// when the warning shown was changed) and show his last warning, or a blank one.
TEST_F(Warnings, NavigatorAndNameLookUp)
{
    qv::TakeOnEntry other = newEntry("   71");
    other.surname = "Banda";
    other.idno.clear();
    ASSERT_TRUE(qv::saveTakeOn(other));
    qv::dm().closeAll();
    loadCompany();
    setPeriod(9);
    warnings([&](qv::Tqvwarning* s) {
        // The list goes by surname: Banda (71), then Chiwenga (70).
        w<QToolButton>(s, "DBNav1First")->click();
        EXPECT_EQ(s->shownNumber(), "   71");
        EXPECT_EQ(w(s, "edtnature")->text(), "");
        EXPECT_EQ(s->warningPeriod(), 9);
        w<QToolButton>(s, "DBNav1Next")->click();
        EXPECT_EQ(s->shownNumber(), "   70");
        EXPECT_EQ(w(s, "edtnature")->text(), "Absent");
        EXPECT_EQ(s->warningPeriod(), 7);
        // A change, then the navigator: Yes saves the warning of the employee shown so far.
        type(s, "edtauthor", QStringLiteral("Director"));
        dialogs->answer(qv::Answer::Yes);
        dialogs->answer(qv::Answer::Ok);
        w<QToolButton>(s, "DBNav1Prior")->click();
        EXPECT_EQ(dialogs->texts(), (QStringList{"Do you want to save the changes you made? ", "Do you want to overwrite the Existing Warning?"}));
        EXPECT_EQ(s->shownNumber(), "   71");
        // The name look-up.
        auto* look = w<QComboBox>(s, "dblpname");
        const int i = look->findData(QStringLiteral("   70"));
        ASSERT_GE(i, 0);
        look->setCurrentIndex(i);
        emit look->activated(i);
        EXPECT_EQ(s->shownNumber(), "   70");
        EXPECT_EQ(w(s, "edtauthor")->text(), "Director");
        EXPECT_EQ(w(s, "edtempno")->text(), "   70");
    });
    EXPECT_EQ(stored("select W1AUTHOR from QVWARNING where W1COMP = 'ABC' and W1NUMBER = '   70' and W1PERIOD = 7"), "Director");
    EXPECT_EQ(stored("select count(*) from QVWARNING where W1COMP = 'ABC' and W1NUMBER = '   71'"), "0");
}

// The contract screen's two boxes take their other value on a double-click; the dates box so
// toggled to "No" keeps the new contract's dates out of the save.
TEST_F(Contracts, DoubleClickTogglesTheBoxes)
{
    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        auto dbl = [&](QComboBox* box) {
            QMouseEvent ev(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
            QApplication::sendEvent(box, &ev);
            return box->currentText();
        };
        auto* casual = w<QComboBox>(s, "cmbcasual");
        auto* dates = w<QComboBox>(s, "cmbnewdates");
        EXPECT_EQ(casual->currentText(), "Casual");
        EXPECT_EQ(dbl(casual), "Permanent");
        EXPECT_EQ(dbl(casual), "Casual");
        EXPECT_EQ(dates->currentText(), "Yes");
        pick(s, "dtpnewstart", QDate(2025, 4, 1));
        pick(s, "dtpnewterm", QDate(2026, 3, 31));
        EXPECT_EQ(dbl(dates), "No");
        w<QPushButton>(s, "btnupdate")->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(dbl(dates), "Yes");
    });
    EXPECT_EQ(column("QVDATES", "D3", "D3END", "   70"), "");
    EXPECT_EQ(column("QVDATES", "D3", "D3CONTRACT", "   70"), "01/03/2025");   // as taken on
}

// Several stations on one company: with the multi-user switch "Y" every step of the contract
// screen reads what another station wrote meanwhile; a save during a major run is refused with the
// override question on the contract and the warning screens alike.
TEST_F(Contracts, MultiUserStepsReadAfreshAndSavesTestTheLock)
{
    qv::TakeOnEntry other = newEntry("   71");
    other.surname = "Banda";
    other.idno.clear();
    ASSERT_TRUE(qv::saveTakeOn(other));
    sql("update QVPARAM set P7FLAG89 = 'Y' where P7COMP = 'ABC'");
    qv::dm().closeAll();
    loadCompany();
    ctx().p7flag89 = "Y";
    contract("reports_otheroptions_formalletters_farmcontract", [&](qv::Tqvcontract* s) {
        s->showEmployeeNumber("   71");
        s->showEmployeeNumber("   70");
        // Another station changes the job of 71 and commits.
        qv::Database station(qvtest::uniqueConnectionName(QStringLiteral("station")));
        station.setDatabaseName(qv::dm().ibquorin.databaseName());
        station.open();
        station.exec(QStringLiteral("update QVMASTER set M1JOB = 'Herdsman' where M1COMP = 'ABC' and M1NUMBER = '   71'"));
        station.commit();
        station.close();
        s->step(false);
        if (s->shownNumber() != "   71")
            s->step(true);
        ASSERT_EQ(s->shownNumber(), "   71");
        EXPECT_EQ(w(s, "edtjob")->text(), "Herdsman");

        // A major run holds the company: the save asks for the override and writes nothing.
        sql("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
        type(s, "edtkin", QStringLiteral("Nobody"));
        dialogs->clear();
        dialogs->answer(qv::Answer::No);   // no override of the lock
        w<QPushButton>(s, "btnupdate")->click();
        ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->texts().at(0).startsWith("This is not permitted as a Major program is being run"))
            << dialogs->texts().at(0).toStdString();
        dialogs->answer(qv::Answer::Cancel);   // the save question on closing
    });
    EXPECT_NE(column("QVPERSONAL", "P6", "P6KIN", "   71"), "Nobody");

    dialogs->clear();
    sql("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
    warnings([&](qv::Tqvwarning* s) {
        type(s, "edtauthor", QStringLiteral("Director"));
        dialogs->answer(qv::Answer::Ok);   // overwrite the period-7 warning
        dialogs->answer(qv::Answer::No);   // no override of the lock
        w<QPushButton>(s, "btnupdate")->click();
        ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(dialogs->texts().at(1).startsWith("This is not permitted as a Major program is being run"))
            << dialogs->texts().join('|').toStdString();
        dialogs->answer(qv::Answer::Cancel);   // the save question on closing
    });
    EXPECT_EQ(stored("select W1AUTHOR from QVWARNING where W1COMP = 'ABC' and W1NUMBER = '   70' and W1PERIOD = 7"), "Manager");
}

// The contract screen's navigator walks the list to either end and stays there; with a change
// made it first asks the save question, OK saving for the employee shown so far.
TEST_F(Contracts, NavigatorAsksAndMoves)
{
    qv::TakeOnEntry other = newEntry("   71");
    other.surname = "Banda";
    other.idno.clear();
    ASSERT_TRUE(qv::saveTakeOn(other));
    qv::dm().closeAll();
    loadCompany();
    contract("reports_otheroptions_formalletters_cateringindustry", [&](qv::Tqvcontract* s) {
        auto* grid = w<QTableWidget>(s, "dbgmaster");
        ASSERT_EQ(grid->rowCount(), 2);
        const QString first = grid->item(0, 1)->data(Qt::UserRole).toString();
        const QString last = grid->item(1, 1)->data(Qt::UserRole).toString();
        w<QToolButton>(s, "DBNav1Last")->click();
        EXPECT_EQ(s->shownNumber(), last);
        w<QToolButton>(s, "DBNav1Next")->click();
        EXPECT_EQ(s->shownNumber(), last);
        EXPECT_TRUE(s->isVisible());
        w<QToolButton>(s, "DBNav1Prior")->click();
        EXPECT_EQ(s->shownNumber(), first);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
        type(s, "edtkin", QStringLiteral("Chipo"));
        dialogs->answer(qv::Answer::Ok);
        w<QToolButton>(s, "DBNav1Last")->click();
        EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save the changes you made? "});
        EXPECT_EQ(s->shownNumber(), last);
        EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIN", first), "Chipo");
    });
}

} // namespace
