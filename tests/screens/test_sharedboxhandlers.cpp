// The boxes and edits of the employee screens behave through the shared control handlers: one
// table of cases per kind of handler, across the screens, each screen driven offscreen by widget
// name on a real company database (one employee with both his financial and medical details).
#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/employees/qvfinancialscr.h"
#include "screens/employees/qvmedicalscr.h"
#include "screens/employees/qvmtmasterscr.h"
#include "screens/employees/qvwagescr.h"
#include "employees/employeetakeon.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

const QColor kFocus(0xFF, 0x00, 0xFF), kNormal(0xC0, 0xDC, 0xC0);   // fuchsia and money green

class SharedBoxHandlers : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // A wages company: the take-on screen's rate is typed, its salary worked out.
        sql("update QVCOMPANY set C2SHOWFIRST = 'Y', C2AUTONSSA = 'Y', C2AUTOPENSION = 'Y', C2F7 = 'Y', C2PENSE = 5, "
            "C2SW = 'W' where C2COMP = 'ABC'");
        sql("update QVPARAM set P7FLAG89 = 'N', P7FLAG87 = 'Y', P7FLAG122 = 'N', P7FLAG99 = 'N', P7FLAG100 = 'N', "
            "P7FLAG127 = 'N', P7FLAG2 = 'N', P7AUTOFUN = 'Y', P7FLAG9 = 'F', P7FLAG29 = 'G' where P7COMP = 'ABC'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7, Q1FLAG72, Q1FLAG75, Q1COMPMEDAID) "
            "values ('ABC', '0', 'N', 'N', 'Y', 'CIM')");
        sql("insert into QVBNK (B3COMP, B3BANK, B3NAME) values ('ABC', 1, 'First Bank')");
        sql("insert into QVBRANCH (B1COMP, B1BANK, B1BRANCH, B1NAME, B1SORTCODE) values ('ABC', 1, 1, 'Harare', '10101')");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('  1', 'Commercial')");
        sql("insert into QVMEDAID (M4COMP, M4MEDAID, M4NAME) values ('ABC', 'CIM', 'Cimas')");
        sql("insert into QVMSCHEME (M6COMP, M6MEDAID, M6SCHEME, M6DESC, M6SELF, M6SPOUSE, M6KIDS, M6DEPS, M6CSELF, "
            "M6CSPOUSE, M6CKIDS, M6CDEPS) values ('ABC', 'CIM', 'A', 'Cimas Basic', 100, 80, 10, 5, 150, 120, 15, 7.5)");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1IDNO, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1CURRENT, M1EXEMP, "
            "M1BANK, M1BRANCH, M1ACNT, M1PMETHOD, M1TAXIND, M1NEC, M1NSSAFL, M1PENFL, M1UNIONFL, M1ENDYR, M1ENDDM, "
            "M1PAYMEDAID, M1MEDAID, M1MSCHEME, M1MEDAIDNO, M1MKIDS, M1MNKIDS, M1DEPS, M1SELF, M1WIFE, M1MEDNST) "
            "values ('ABC', '   10', '01-1', '  1', 'Moyo', 'Tendai', 'N', 'Y', 'N', 1, 1, '1111', 'B', 'C', '  1', "
            "'Y', 'Y', 'Y', 0, 0, 'Y', 'CIM', 'A', 'M-1', 2, 0, 0, 'Y', 'N', 'U')");
        sql("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3JOINMED) "
            "values ('ABC', '   10', '01/01/1980', '01/02/2020', '01/03/2020')");
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2TAXAMT) values ('ABC', '   10', 5)");
        sql("insert into QVPERSONAL (P6COMP, P6NUMBER, P6CELL) values ('ABC', '   10', '0771000001')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().calledfrom = "N";
        ctx().reportno = 2;
        ctx().m1number = "   10";
    }

    enum class Screen { Financial, Medical, TakeOn, Wage };
    std::unique_ptr<QDialog> open(Screen which)
    {
        std::unique_ptr<QDialog> s;
        if (which == Screen::Financial)
            s = std::make_unique<qv::Tqvfinancial>();
        else if (which == Screen::Medical)
            s = std::make_unique<qv::Tqvmedical>();
        else if (which == Screen::TakeOn)
            s = std::make_unique<qv::Tqvmtmaster>();
        else
            s = std::make_unique<qv::Tqvwage>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // The line edit that stands for a control: the edit itself, or a combo box's own edit.
    static QLineEdit* lineOf(QWidget* screen, const char* name)
    {
        QWidget* w = screen->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        if (auto* box = qobject_cast<QComboBox*>(w))
            return box->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    static QString textOf(QWidget* screen, const char* name)
    {
        QWidget* w = screen->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* box = qobject_cast<QComboBox*>(w))
            return box->currentText();
        return static_cast<QLineEdit*>(w)->text();
    }
    static void focus(QWidget* w, QEvent::Type t)
    {
        QFocusEvent e(t);
        QApplication::sendEvent(w, &e);
    }
    // Entered, typed into and left, as the operator does it.
    static void typeAndLeave(QWidget* screen, const char* name, const QString& text)
    {
        QLineEdit* e = lineOf(screen, name);
        focus(e, QEvent::FocusIn);
        if (auto* box = qobject_cast<QComboBox*>(e->parent()))
            box->setEditText(text);
        else
            e->setText(text);
        emit e->editingFinished();
        focus(e, QEvent::FocusOut);
    }
    static void doubleClick(QWidget* w)
    {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
    }
    static const char* screenName(Screen s)
    {
        return s == Screen::Financial ? "financial" : s == Screen::Medical ? "medical" : s == Screen::TakeOn ? "take-on" : "monetary";
    }
    void unmark()
    {
        ctx().changed = "N";
        ctx().regenflag = "N";
        dialogs->clear();
    }

    // An edit (or a box) entered, typed into and left: what it shows, whether the employee is
    // marked changed (with `regen`, also his pay to be generated again) and the message, if any.
    struct LeaveCase {
        Screen screen;
        const char* control;
        QString typed, shown, message;
        bool marked;
    };
    void leaveAndCheck(QWidget* s, const LeaveCase& k, bool regen)
    {
        unmark();
        typeAndLeave(s, k.control, k.typed);
        const std::string what = std::string(screenName(k.screen)) + " " + k.control + " " + k.typed.toStdString();
        EXPECT_EQ(textOf(s, k.control), k.shown) << what;
        EXPECT_EQ(ctx().changed, k.marked ? "Y" : "N") << what;
        if (regen) {
            EXPECT_EQ(ctx().regenflag, k.marked ? "Y" : "N") << what;
        }
        if (k.message.isEmpty()) {
            EXPECT_TRUE(dialogs->texts().isEmpty()) << what << " " << dialogs->texts().join('|').toStdString();
        } else {
            EXPECT_EQ(dialogs->texts(), QStringList{k.message}) << what;
        }
    }
};

// Amount boxes: a good amount is read, shown again and marks the employee (his pay to be generated
// again); a text equal to the text of entry is left as typed; a bad amount is refused with the
// screen's own message (the financial screen empties the box, the take-on screen puts the amount of
// entry back), nothing marked; the monetary details screen leaves the report of a bad amount to the
// amount formatter and puts the amount of entry back.
TEST_F(SharedBoxHandlers, AmountBoxes)
{
    const LeaveCase cases[] = {
        {Screen::Financial, "edttaxamt", "1234.5", "1,234.50", "", true},
        {Screen::Financial, "edttaxamt", "-12.345", "-12.34", "", true},   // surplus decimals cut off
        {Screen::Financial, "edtpenpcent", "7", "7.00", "", true},
        {Screen::Financial, "edttempnssa", "1,000", "1,000.00", "", true},
        {Screen::Financial, "edtzwgadjust", "12a", "", qv::kFinancialInvalidAmount, false},
        {Screen::Financial, "edtusdadjust", "1.2.3", "", qv::kFinancialInvalidAmount, false},
        {Screen::Financial, "edtpenpcent", "55", "7.00", qv::kInvalidPercentage, false},   // the text of entry back
        {Screen::Financial, "edttaxamt", "", "", "", true},   // emptied: an amount of 0, the box empty
        {Screen::TakeOn, "edtdays", "21.5", "21.50", "", true},
        {Screen::TakeOn, "edtdays", "2l", "21.50", qv::kTakeOnInvalidAmount, false},
        {Screen::TakeOn, "edtdays", "1e3", "21.50", qv::kTakeOnInvalidAmount, false},
        {Screen::TakeOn, "edtrate", "12.34567", "12.3456", "", true},   // four decimals, cut off
        {Screen::TakeOn, "edtrate", "1.2.3", "12.3456", "Invalid Amount - too many points", false},
        // The monetary details screen: a bad amount is reported by the amount formatter and the
        // amount of entry put back; the typed text had changed, so the employee stands marked.
        {Screen::Wage, "edtsavings", "12.5", "12.50", "", true},
        {Screen::Wage, "edtsavings", "1,000", "1,000.00", "", true},
        {Screen::Wage, "edtsavings", "-2.345", "-2.34", "", true},
        {Screen::Wage, "edtsavings", "12a", "-2.34", "12ais an invalid amount ", true},
        {Screen::Wage, "edtsavings", "1.2.3", "-2.34", "Invalid Amount - too many points", true},
        {Screen::Wage, "edtdays", "21.5", "21.50", "", true},
        {Screen::Wage, "edtdays", "7x", "21.50", "7xis an invalid amount ", true},
    };
    for (Screen which : {Screen::Financial, Screen::TakeOn, Screen::Wage}) {
        auto s = open(which);
        for (const LeaveCase& k : cases)
            if (k.screen == which)
                leaveAndCheck(s.get(), k, true);
        if (which == Screen::Financial || which == Screen::Wage) {
            // Entered and left as it was: no mark, the text kept exactly (one decimal stays one).
            QLineEdit* amt = lineOf(s.get(), which == Screen::Wage ? "edtsavings" : "edttaxamt");
            amt->setText("12.5");
            qv::keepEntryText(amt);
            unmark();
            focus(amt, QEvent::FocusIn);
            emit amt->editingFinished();
            focus(amt, QEvent::FocusOut);
            EXPECT_EQ(amt->text(), QStringLiteral("12.5"));
            EXPECT_EQ(ctx().changed, QStringLiteral("N"));
        }
    }
}

// Boxes with a list: a typed text outside the list goes back to the box's reset text, a
// double-click steps to the next text (from a text outside the list to the first); a text that
// differs from the text of entry marks the employee, one equal to it does not.
TEST_F(SharedBoxHandlers, ListBoxesTypedAndDoubleClicked)
{
    struct Case {
        Screen screen;
        const char* box;
        QString start;      // shown on entry
        QString typed;      // typed then left; empty: double-clicked instead
        QString shown;
        bool marked;
    };
    const Case cases[] = {
        {Screen::Financial, "cmbnssafl", "Yes", "Maybe", "Yes", false},
        {Screen::Financial, "cmbnssafl", "Yes", "", "No", true},
        {Screen::Financial, "cmbnssafl", "Override", "", "Yes", true},
        {Screen::Financial, "cmbwhichunion", "2nd", "3rd", "1st", true},
        {Screen::Financial, "cmbwhichunion", "1st", "", "2nd", true},
        {Screen::Financial, "cmbhasmaster", "Maybe", "", "This Employee", true},
        {Screen::Financial, "cmbtaxind", "Fixed 20% Commission", "", "Normal PAYE", true},
        {Screen::Financial, "cmbearly", "Already Paid", "", "No Early Payment", true},
        {Screen::Financial, "cmbatype", "Savings", "", "Current", true},
        {Screen::Financial, "cmbwhichacnt", "Yes", "Perhaps", "No", true},
        {Screen::Financial, "cmbenter", "No", "", "Yes", true},
        {Screen::Financial, "cmbotherjob", "No", "", "Yes", true},
        {Screen::Medical, "cmbwife", "No", "", "Yes", true},
        {Screen::Medical, "cmbself", "Yes", "", "No", true},
        {Screen::Medical, "cmbstopmed", "No", "", "Yes", true},
        {Screen::TakeOn, "cmbtitle", "Mrs", "", "Miss", true},
        {Screen::TakeOn, "cmbtitle", "Mr", "Sir", "Mr", false},
        {Screen::TakeOn, "cmbsex", "Female", "", "Male", true},
        {Screen::TakeOn, "cmbmstat", "Widowed", "", "Single", true},
        {Screen::TakeOn, "cmbabsent", "No", "", "Yes", true},
    };
    for (Screen which : {Screen::Financial, Screen::Medical, Screen::TakeOn}) {
        auto s = open(which);
        for (const Case& k : cases) {
            if (k.screen != which)
                continue;
            auto* box = s->findChild<QComboBox*>(QString::fromLatin1(k.box));
            ASSERT_NE(box, nullptr) << k.box;
            // The medical screen's boxes take no typing: the box stands for itself.
            QWidget* e = box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
            if (box->isEditable())
                box->setEditText(k.start);
            else
                box->setCurrentText(k.start);
            unmark();
            focus(e, QEvent::FocusIn);
            EXPECT_EQ(ctx().entrytext, k.start) << k.box;
            if (k.typed.isEmpty()) {
                doubleClick(e);
            } else {
                box->setEditText(k.typed);
                emit box->lineEdit()->editingFinished();
            }
            focus(e, QEvent::FocusOut);
            const std::string what = std::string(screenName(which)) + " " + k.box + " " + k.typed.toStdString();
            EXPECT_EQ(box->currentText(), k.shown) << what;
            EXPECT_EQ(ctx().changed, k.marked ? "Y" : "N") << what;
        }
    }
}

// Entry and leave colours: the company's focus colour while a control has the focus, its normal
// colour again once it is left, on every kind of control of both screens.
TEST_F(SharedBoxHandlers, EntryAndLeaveColours)
{
    const std::pair<Screen, const char*> controls[] = {
        {Screen::Financial, "edttaxamt"},   {Screen::Financial, "edtpenpcent"}, {Screen::Financial, "edtpayeeid"},
        {Screen::Financial, "edtacno"},     {Screen::Financial, "cmbtaxind"},   {Screen::Financial, "cmbnssafl"},
        {Screen::Financial, "cmbearly"},    {Screen::Financial, "cmbcurrent"},  {Screen::Financial, "edtempno"},
        {Screen::Medical, "Edtmedaidno"},   {Screen::Medical, "edtmkids"},      {Screen::Medical, "edtdeps"},
        {Screen::TakeOn, "edtname"},        {Screen::TakeOn, "edtdays"},        {Screen::TakeOn, "cmbtitle"},
        {Screen::Wage, "edtsavings"},       {Screen::Wage, "edtpdnow"},         {Screen::Wage, "edtcd1"},
        {Screen::Wage, "edtdamt1"},         {Screen::Wage, "edtempno"},
    };
    for (Screen which : {Screen::Financial, Screen::Medical, Screen::TakeOn, Screen::Wage}) {
        auto s = open(which);
        for (const auto& [screen, name] : controls) {
            if (screen != which)
                continue;
            QLineEdit* e = lineOf(s.get(), name);
            focus(e, QEvent::FocusIn);
            EXPECT_EQ(e->palette().color(QPalette::Base), kFocus) << screenName(which) << " " << name;
            focus(e, QEvent::FocusOut);
            EXPECT_EQ(e->palette().color(QPalette::Base), kNormal) << screenName(which) << " " << name;
        }
    }
}

// Edits that mark a change: a text that differs from the text of entry marks the employee (and
// the counts take the whole number); an unchanged one marks nothing; a refused count puts the
// count back with the message.
TEST_F(SharedBoxHandlers, EditChangeMarks)
{
    const LeaveCase cases[] = {
        {Screen::Financial, "edtpayeeid", "63-1234567X00", "63-1234567X00", "", true},
        {Screen::Financial, "edtacno", "1111", "1111", "", false},
        {Screen::Financial, "edtacno", "2222", "2222", "", true},
        {Screen::Medical, "Edtmedaidno", "M-2", "M-2", "", true},
        {Screen::Medical, "Edtmedaidno", "M-2", "M-2", "", false},   // the text of entry is now M-2
        {Screen::Medical, "edtmkids", "3", "3", "", true},
        {Screen::Medical, "edtmkids", "3", "3", "", false},
        {Screen::Medical, "edtdeps", "-1", "0", qv::kNegativeCount, false},
        {Screen::Medical, "edtmnkids", "two", "0", qv::conversionFailedMessage(QStringLiteral("two")), false},
    };
    for (Screen which : {Screen::Financial, Screen::Medical}) {
        auto s = open(which);
        for (const LeaveCase& k : cases)
            if (k.screen == which)
                leaveAndCheck(s.get(), k, false);
        if (which == Screen::Medical) {
            EXPECT_EQ(ctx().intvalue, 3);   // the last count the shared handler took
            EXPECT_EQ(textOf(s.get(), "edtkids"), QStringLiteral("30.00"));   // 3 x 10 worked out again
        }
    }
}

} // namespace
