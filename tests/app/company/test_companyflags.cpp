// "Unusual Company Flags" from its menu item on a company made by the take-on run: how stored
// switches show and are saved, the rules between them, and a save that writes whole or not at all.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "company/companyflags.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

using qv::ctx;
using qv::dm;

namespace {

class CompanyFlagsMenu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        // A second company in the same file: its codes are never offered, its rows never written.
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag11, p7flag87) values ('XYZ', 'N', 'Y')"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('XYZ', 66, 'Other Company')"));
        exec(QStringLiteral("update qvparam set p7flag87 = 'Y', p7flag89 = 'N' where p7comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        qv::installCompanyScreens();
        qv::installReportScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (d->objectName() == QLatin1String("qvaperrange")) {
                if (range)
                    range(d);
            } else if (drive) {
                drive(d);
            }
            if (d->isVisible())
                d->close();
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
        qv::rangeDialogs() = {};
        PayRunCompany::TearDown();
    }

    void openFlags(std::function<void(QDialog*)> how)
    {
        dm().ibquorin.commit();
        drive = std::move(how);
        menu->click(QStringLiteral("Set Up Files|Company Set Up|Unusual Company Flags"));
        drive = nullptr;
    }
    template <class T> static T* child(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static QComboBox* box(QWidget* s, const char* name) { return child<QComboBox>(s, QString::fromLatin1(name)); }
    static QLineEdit* edit(QWidget* s, const char* name) { return child<QLineEdit>(s, QString::fromLatin1(name)); }
    static void choose(QWidget* s, const char* name, const QString& text)
    {
        QComboBox* b = box(s, name);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(b->lineEdit(), &in);
        b->setCurrentText(text);
        emit b->lineEdit()->editingFinished();
    }
    static void type(QWidget* s, const char* name, const QString& text)
    {
        QLineEdit* e = edit(s, name);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(e, &in);
        e->setText(text);
        emit e->editingFinished();
    }
    static void click(QWidget* w)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    static void save(QWidget* s) { child<QPushButton>(s, QStringLiteral("btnupdate"))->click(); }
    static bool shown(QWidget* s, const char* name)
    {
        QWidget* w = s->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(s);
    }
    static QString stored(const QString& sql) { return scalar(sql).toString().trimmed(); }
    static QString param(const char* field)
    {
        return stored(QStringLiteral("select %1 from qvparam where p7comp = 'ABC'").arg(QLatin1String(field)));
    }

    // A click on the arrears period box, and a pick of that period in the dialog's list.
    void pickPeriod(QWidget* s, int period)
    {
        range = [period](QDialog* d) {
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("dbgfromperiod"));
            ASSERT_NE(grid, nullptr);
            ASSERT_TRUE(grid->isVisibleTo(d));
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, 0)->text() == QString::number(period)) {
                    emit grid->cellClicked(r, 0);
                    return;
                }
            QStringList have;
            for (int r = 0; r < grid->rowCount(); ++r)
                have << grid->item(r, 0)->text();
            ADD_FAILURE() << "no period " << period << " in " << have.join(QLatin1Char(',')).toStdString();
        };
        click(edit(s, "edtfromperiod"));
        range = nullptr;
    }
    // A click on the arrears year box, and that year chosen in the dialog's list.
    void pickYear(QWidget* s, int year)
    {
        range = [year](QDialog* d) {
            auto* years = d->findChild<QComboBox*>(QStringLiteral("cmbyear"));
            ASSERT_NE(years, nullptr);
            const int i = years->findText(QString::number(year));
            ASSERT_GE(i, 0);
            years->setCurrentIndex(i);
            emit years->activated(i);
        };
        click(edit(s, "edtscryear"));
        range = nullptr;
    }

    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
    std::function<void(QDialog*)> range;
};

// How a stored value shows and what the save stores, for each kind of box and each row: blank and
// foreign values are normalised by the box's kind, "Y" and "N" kept (a colour box that has no "N"
// stores its own colour).
TEST_F(CompanyFlagsMenu, StoredSwitchesShowAndSaveByTheirKind)
{
    struct Case {
        const char* box;
        const char* table;   // "qvparam", "qvcompany" or "qvquest"
        const char* field;
        // shown and saved for a stored "", "X", "Y", "N" ("" saved: not tried)
        const char* shown[4];
        const char* saved[4];
    } cases[] = {
        {"cmbflag53", "qvparam", "p7flag53", {"Yes", "Yes", "Yes", "No"}, {"Y", "Y", "Y", "N"}},
        {"cmbflag52", "qvparam", "p7flag52", {"No", "No", "Yes", "No"}, {"N", "N", "Y", "N"}},
        {"cmbxls", "qvparam", "p7flag109", {"No", "No", "Yes", "No"}, {"N", "N", "Y", "N"}},
        {"cmbnetarrears", "qvparam", "p7flag117", {"Yes", "Yes", "Yes", "No"}, {"Y", "Y", "Y", "N"}},
        {"cmbchkbank", "qvparam", "p7flag32", {"Yes", "Yes", "Yes", "No"}, {"Y", "Y", "Y", "N"}},      // never shown
        {"cmbapplemac", "qvparam", "p7flag121", {"No", "No", "Yes", "No"}, {"N", "N", "Y", "N"}},     // never shown
        {"cmbgratuity", "qvparam", "p7flag46", {"No", "No", "No", "No"}, {"N", "N", "N", "N"}},      // never shown
        {"cmbmcost", "qvparam", "p7flag43", {"None", "None", "Monthly", "None"}, {"N", "N", "Y", "N"}},
        {"cmbmagpreview", "qvparam", "p7flag116", {"100", "100", "200", "100"}, {"N", "N", "Y", "N"}},
        {"cmbflag9", "qvparam", "p7flag9", {"Yellow", "Yellow", "Yellow", "Yellow"}, {"Y", "Y", "Y", "Y"}},
        {"cmbflag29", "qvparam", "p7flag29", {"MoneyGreen", "MoneyGreen", "Yellow", "MoneyGreen"}, {"G", "G", "Y", "G"}},
        {"cmbsepaids", "qvcompany", "c2sepaids", {"No", "No", "Yes", "No"}, {"N", "N", "Y", "N"}},
        {"cmbshowfirst", "qvcompany", "c2showfirst", {"Yes", "Yes", "Yes", "No"}, {"Y", "Y", "Y", "N"}},
        // The settings row comes through the settings loader, which settles blank values itself.
        {"cmbpptpaid", "qvquest", "q1flag80", {"", "", "Yes", "No"}, {"", "", "Y", "N"}},
        {"cmbtwousers", "qvquest", "q1flag64", {"", "", "Yes", "No"}, {"", "", "Y", "N"}},
    };
    const char* values[] = {"", "X", "Y", "N"};
    auto where = [](const char* table) {
        return QLatin1String(table) == QLatin1String("qvparam")     ? QStringLiteral(" where p7comp = 'ABC'")
               : QLatin1String(table) == QLatin1String("qvcompany") ? QStringLiteral(" where c2comp = 'ABC'")
                                                                    : QStringLiteral(" where q1comp = 'ABC' and q1seq = '0'");
    };
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(std::string("stored \"") + values[v] + "\"");
        for (const Case& k : cases)
            exec(QStringLiteral("update %1 set %2 = ?").arg(QLatin1String(k.table), QLatin1String(k.field)) + where(k.table),
                 {QString::fromLatin1(values[v])});
        dm().ibquorin.commit();
        openFlags([&](QDialog* s) {
            for (const Case& k : cases) {
                if (*k.shown[v]) {
                    EXPECT_EQ(box(s, k.box)->currentText(), QString::fromLatin1(k.shown[v])) << k.box;
                }
            }
            save(s);
        });
        for (const Case& k : cases) {
            if (*k.saved[v]) {
                EXPECT_EQ(stored(QStringLiteral("select %1 from %2").arg(QLatin1String(k.field), QLatin1String(k.table)) + where(k.table)),
                          QString::fromLatin1(k.saved[v]))
                    << k.box;
            }
        }
        if (v >= 2) {   // the multi-user switch is kept in both rows
            EXPECT_EQ(param("p7flag89"), QString::fromLatin1(values[v]));
        }
    }
    EXPECT_EQ(stored(QStringLiteral("select p7flag11 || p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("NY"));
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
}

// The performance allowance: "P" shows "Yes" and "No" and is kept; the first box "No" hides the
// second and stores "N"; its name goes to allowance 90, which the save makes when it is missing.
TEST_F(CompanyFlagsMenu, ThePerformanceAllowanceSwitchesAndName)
{
    exec(QStringLiteral("update qvcompany set c2useperform = 'P' where c2comp = 'ABC'"));
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow = 90"));
    openFlags([&](QDialog* s) {
        EXPECT_EQ(box(s, "cmbuseperform")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbnperform")->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(shown(s, "cmbnperform"));
        type(s, "edtperformname", QStringLiteral("Productivity Bonus Allowance"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select c2useperform from qvcompany where c2comp = 'ABC'")), QStringLiteral("P"));
    EXPECT_EQ(stored(QStringLiteral("select c2performname from qvcompany where c2comp = 'ABC'")), QStringLiteral("Productivity Bonus A"));
    EXPECT_EQ(stored(QStringLiteral("select a1desc || '/' || a1short from qvallow where a1comp = 'ABC' and a1allow = 90")),
              QStringLiteral("Productivity Bonus A/Productivity"));

    openFlags([&](QDialog* s) {
        choose(s, "cmbuseperform", QStringLiteral("No"));
        EXPECT_FALSE(shown(s, "cmbnperform"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select c2useperform from qvcompany where c2comp = 'ABC'")), QStringLiteral("N"));
    openFlags([&](QDialog* s) {
        choose(s, "cmbuseperform", QStringLiteral("Yes"));
        EXPECT_EQ(box(s, "cmbnperform")->currentText(), QStringLiteral("Yes"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select c2useperform from qvcompany where c2comp = 'ABC'")), QStringLiteral("Y"));
}

// Categories: switched on, allowance 5 is offered and the days default; 12 days are stored as
// "12" (the switch is two characters wide); 30 becomes 6.
TEST_F(CompanyFlagsMenu, CategoriesStoreTheirDays)
{
    openFlags([&](QDialog* s) {
        EXPECT_FALSE(shown(s, "edtcatmax"));
        choose(s, "cmbusecat", QStringLiteral("Yes"));
        EXPECT_TRUE(shown(s, "edtcatmax"));
        EXPECT_EQ(edit(s, "edtcatallow")->text(), QStringLiteral("5"));
        EXPECT_EQ(edit(s, "edtcatmax")->text(), QStringLiteral("5"));
        type(s, "edtcatmax", QStringLiteral("30"));
        EXPECT_EQ(edit(s, "edtcatmax")->text(), QStringLiteral("6"));
        type(s, "edtcatmax", QStringLiteral("12"));
        save(s);
    });
    EXPECT_EQ(param("p7flag119"), QStringLiteral("12"));
    EXPECT_EQ(param("p7catallow"), QStringLiteral("5"));
    EXPECT_EQ(param("p7flag87"), QStringLiteral("N"));   // categories change pay
    EXPECT_EQ(ctx().p7flag119, QStringLiteral("12"));
    openFlags([&](QDialog* s) {
        EXPECT_EQ(box(s, "cmbusecat")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(edit(s, "edtcatmax")->text(), QStringLiteral("12"));
        choose(s, "cmbusecat", QStringLiteral("No"));
        save(s);
    });
    EXPECT_EQ(param("p7flag119"), QStringLiteral("N"));
}

// The service allowance: its kind is kept as stored while the group is off and normalised once
// it is on; the years and percentage are checked.
TEST_F(CompanyFlagsMenu, TheServiceAllowanceGroup)
{
    exec(QStringLiteral("update qvparam set p7flag12 = 'N', p7flag20 = 'X' where p7comp = 'ABC'"));
    openFlags([&](QDialog* s) {
        EXPECT_FALSE(shown(s, "cmbflag20"));
        save(s);
    });
    EXPECT_EQ(param("p7flag20"), QStringLiteral("X"));
    openFlags([&](QDialog* s) {
        choose(s, "cmbflag12", QStringLiteral("Yes"));
        EXPECT_TRUE(shown(s, "cmbflag20"));
        EXPECT_EQ(box(s, "cmbflag20")->currentText(), QStringLiteral("Variable"));
        EXPECT_FALSE(shown(s, "edtservpcent"));
        choose(s, "cmbflag20", QStringLiteral("Fixed"));
        EXPECT_TRUE(shown(s, "edtservpcent"));
        type(s, "edtservpcent", QStringLiteral("50.01"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid Percentage")));
        type(s, "edtservmaxyrs", QStringLiteral("101"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid Number of Years")));
        type(s, "edtservpcent", QStringLiteral("7.5"));
        type(s, "edtservmaxyrs", QStringLiteral("20"));
        save(s);
    });
    EXPECT_EQ(param("p7flag12") + param("p7flag20"), QStringLiteral("YY"));
    EXPECT_EQ(scalar(QStringLiteral("select p7servpcent from qvparam where p7comp = 'ABC'")).toDouble(), 7.5);
    EXPECT_EQ(param("p7servmaxyrs"), QStringLiteral("20"));
}

// Bank charges: the code is offered from this company's deductions and is stored as 0 while the
// charges are off; the loan interest's percentage and code likewise.
TEST_F(CompanyFlagsMenu, BankChargesAndLoanInterestCodes)
{
    exec(QStringLiteral("update qvquest set q1flag32 = 'N', q1chgdedn = 7 where q1comp = 'ABC'"));
    const int dedn = scalar(QStringLiteral("select min(d1dedn) from qvdedn where d1comp = 'ABC' and d1dedn between 5 and 80")).toInt();
    ASSERT_GT(dedn, 0);
    openFlags([&](QDialog* s) {
        EXPECT_FALSE(shown(s, "edtchgdedn"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select q1chgdedn from qvquest where q1comp = 'ABC'")), QStringLiteral("0"));

    openFlags([&](QDialog* s) {
        choose(s, "cmbbankchgs", QStringLiteral("Yes"));
        ASSERT_TRUE(shown(s, "edtchgdedn"));
        click(edit(s, "edtchgdedn"));
        auto* grid = child<QTableWidget>(s, QStringLiteral("dbgdedn"));
        ASSERT_TRUE(grid->isVisibleTo(s));
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text().toInt() == dedn)
                row = r;
        ASSERT_GE(row, 0);
        emit grid->cellClicked(row, 0);
        EXPECT_EQ(edit(s, "edtchgdedn")->text(), QString::number(dedn));
        // The allowance list holds this company's codes only.
        click(edit(s, "edtcatallow"));
        auto* allow = child<QTableWidget>(s, QStringLiteral("dbgallow"));
        for (int r = 0; r < allow->rowCount(); ++r)
            EXPECT_NE(allow->item(r, 1)->text(), QStringLiteral("Other Company"));
        allow->hide();

        choose(s, "cmbloanint", QStringLiteral("Yes"));
        EXPECT_EQ(edit(s, "edtintdedncode")->text(), QStringLiteral("4"));   // none stored: 4
        type(s, "edtloanint", QStringLiteral("50.01"));
        EXPECT_EQ(edit(s, "edtloanint")->text(), QStringLiteral("0.00"));
        type(s, "edtloanint", QStringLiteral("50"));
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select q1flag32 || '/' || q1chgdedn from qvquest where q1comp = 'ABC'")),
              QStringLiteral("Y/") + QString::number(dedn));
    EXPECT_EQ(scalar(QStringLiteral("select p7loanint from qvparam where p7comp = 'ABC'")).toDouble(), 50);
    EXPECT_EQ(param("p7intdedncode"), QStringLiteral("4"));
}

// The arrears start, chosen through the period dialogs (the boxes take no typing): the period from
// the "Pay Period Range" list, the year from the tax-year choice, stored as the period followed by
// the last two digits of the year (1225, 117); a year before 2017 is refused and the start of
// entry comes back.
TEST_F(CompanyFlagsMenu, TheArrearsStartIsChosenThroughThePeriodDialogs)
{
    exec(QStringLiteral("update qvparam set p7flag114 = 'Y', p7startarr = 0 where p7comp = 'ABC'"));
    // The take-on made period 1 of the calendar; the year's last period as a later start makes it.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday, c3mdesc) "
                        "values ('ABC', 2025, 12, '24/12/2025', '31/12/2025', 'Dec')"));
    const QString payday12 = QStringLiteral("24/12/2025");
    openFlags([&](QDialog* s) {
        ASSERT_TRUE(shown(s, "edtfromperiod"));
        EXPECT_TRUE(edit(s, "edtfromperiod")->isReadOnly());
        EXPECT_TRUE(edit(s, "edtscryear")->isReadOnly());
        pickPeriod(s, 12);
        EXPECT_EQ(edit(s, "edtfromperiod")->text(), QStringLiteral("12"));
        EXPECT_EQ(edit(s, "edtfromdate")->text(), payday12);
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2025"));
        pickYear(s, 2016);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Arrears cannot be recorded prior to 2017")));
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(edit(s, "edtfromperiod")->text(), QStringLiteral("12"));
        save(s);
    });
    EXPECT_EQ(param("p7startarr"), QStringLiteral("1225"));
    EXPECT_EQ(param("p7flag87"), QStringLiteral("N"));   // a new start changes pay

    openFlags([&](QDialog* s) {
        EXPECT_EQ(edit(s, "edtfromperiod")->text(), QStringLiteral("12"));
        EXPECT_EQ(edit(s, "edtfromdate")->text(), payday12);
        pickPeriod(s, 1);
        pickYear(s, 2017);   // the period stays
        EXPECT_EQ(edit(s, "edtfromperiod")->text(), QStringLiteral("1"));
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2017"));
        save(s);
    });
    EXPECT_EQ(param("p7startarr"), QStringLiteral("117"));
    openFlags([&](QDialog* s) {
        EXPECT_EQ(edit(s, "edtfromperiod")->text(), QStringLiteral("1"));
        EXPECT_EQ(edit(s, "edtscryear")->text(), QStringLiteral("2017"));
    });
}

// The two colour boxes: each shows its own colour; a new background repaints every box and edit
// of the screen (the company boxes stay sky blue) in the font size of the company, a new focus
// colour is the one the next box entered shows. Both are display settings: the pay stays
// generated. Left without a save, the program keeps the stored colours.
TEST_F(CompanyFlagsMenu, TheColourBoxesRepaintTheScreen)
{
    exec(QStringLiteral("update qvparam set p7flag29 = 'G', p7flag9 = 'Y', p7font = 10 where p7comp = 'ABC'"));
    ASSERT_TRUE(qv::a003startup());
    const QColor moneyGreen(0xC0, 0xDC, 0xC0), red(0xFF, 0, 0), lime(0, 0xFF, 0), yellow(0xFF, 0xFF, 0), skyBlue(0xA6, 0xCA, 0xF0);
    auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    openFlags([&](QDialog* s) {
        EXPECT_EQ(base(box(s, "cmbflag29")), moneyGreen);
        EXPECT_EQ(base(box(s, "cmbflag9")), yellow);
        EXPECT_EQ(base(box(s, "cmbflag11")), moneyGreen);
        choose(s, "cmbflag29", QStringLiteral("Red"));
        for (QWidget* w : std::initializer_list<QWidget*>{box(s, "cmbflag29"), box(s, "cmbflag11"), box(s, "cmbmcost"),
                                                          edit(s, "edtloanint"), edit(s, "edtperformname")}) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(base(w), red);
            EXPECT_EQ(w->font().pointSize(), 10);
        }
        EXPECT_EQ(base(edit(s, "edtcompany")), skyBlue);
        EXPECT_EQ(base(box(s, "cmbflag9")), yellow);
        choose(s, "cmbflag9", QStringLiteral("Lime"));
        EXPECT_EQ(base(box(s, "cmbflag9")), lime);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(edit(s, "edtloanint"), &in);
        EXPECT_EQ(base(edit(s, "edtloanint")), lime);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit(s, "edtloanint"), &out);
        EXPECT_EQ(base(edit(s, "edtloanint")), red);
        save(s);
        EXPECT_EQ(base(box(s, "cmbflag11")), red);
        EXPECT_EQ(base(box(s, "cmbflag9")), lime);
    });
    EXPECT_EQ(param("p7flag29") + param("p7flag9") + param("p7flag87"), QStringLiteral("RLY"));
    EXPECT_EQ(ctx().backcolour, red);

    openFlags([&](QDialog* s) {
        EXPECT_EQ(base(box(s, "cmbflag11")), red);
        choose(s, "cmbflag29", QStringLiteral("SkyBlue"));
        EXPECT_EQ(base(box(s, "cmbflag11")), skyBlue);
        dialogs->answer(qv::Answer::No);
    });
    EXPECT_EQ(param("p7flag29"), QStringLiteral("R"));
    EXPECT_EQ(ctx().backcolour, red);
}

// Only a change that affects pay resets the pay-generated flag, in the same save.
TEST_F(CompanyFlagsMenu, OnlyPayChangesResetThePayGeneratedFlag)
{
    openFlags([&](QDialog* s) {
        choose(s, "cmbmagpreview", QStringLiteral("150"));
        save(s);
    });
    EXPECT_EQ(param("p7flag116") + param("p7flag87"), QStringLiteral("HY"));
    openFlags([&](QDialog* s) {
        type(s, "edtloanint", QStringLiteral("12"));
        save(s);
    });
    EXPECT_EQ(param("p7flag87"), QStringLiteral("N"));
}

// Leaving with a change: No to the question writes nothing and the context is read again from the
// rows; a save refused by the major-run lock keeps the edits on screen.
TEST_F(CompanyFlagsMenu, UnsavedChangesLeaveNothingBehind)
{
    exec(QStringLiteral("update qvparam set p7flag11 = 'N' where p7comp = 'ABC'"));
    openFlags([&](QDialog* s) {
        choose(s, "cmbflag11", QStringLiteral("Yes"));
        EXPECT_EQ(ctx().p7flag11, QStringLiteral("Y"));
        dialogs->answer(qv::Answer::No);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box(s, "cmbflag11")->lineEdit(), &esc);
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    EXPECT_EQ(param("p7flag11"), QStringLiteral("N"));
    EXPECT_EQ(ctx().p7flag11, QStringLiteral("N"));

    exec(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag64 = 'Y' where q1comp = 'ABC'"));
    dialogs->clear();
    openFlags([&](QDialog* s) {
        choose(s, "cmbflag11", QStringLiteral("Yes"));
        dialogs->answer(qv::Answer::No);   // no override
        save(s);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
        EXPECT_EQ(box(s, "cmbflag11")->currentText(), QStringLiteral("Yes"));
        dialogs->answer(qv::Answer::No);   // leaving: not saved
    });
    EXPECT_EQ(param("p7flag11"), QStringLiteral("N"));
}

} // namespace

namespace {

// The settings row cannot be written: nothing of the save is kept (company row, allowance 90,
// parameter row, pay-generated flag), the failure is told once and no success follows.
TEST_F(CompanyFlagsMenu, AFailedWriteKeepsNothing)
{
    exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow = 90"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception quest_refused 'settings refused'"));
    exec(QStringLiteral("create trigger quest_refuse for qvquest before update as begin exception quest_refused; end"));
    openFlags([&](QDialog* s) {
        type(s, "edtperformname", QStringLiteral("Output Bonus"));
        choose(s, "cmbflag11", QStringLiteral("Yes"));
        save(s);
        EXPECT_EQ(box(s, "cmbflag11")->currentText(), QStringLiteral("Yes"));   // still on screen
        dialogs->answer(qv::Answer::No);
    });
    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The company flags were not saved")));
    EXPECT_NE(stored(QStringLiteral("select c2performname from qvcompany where c2comp = 'ABC'")), QStringLiteral("Output Bonus"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvallow where a1comp = 'ABC' and a1allow = 90")).toInt(), 0);
    EXPECT_EQ(param("p7flag11") + param("p7flag87"), QStringLiteral("NY"));
}

} // namespace
