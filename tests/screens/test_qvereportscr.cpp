// The user report definition screen driven offscreen by widget name: activation on a company's
// first use (sample layouts, pickers), a new definition built row by row and saved, the stored row
// read back the same, every refusal of the screen, the pay-total label of a stored definition, the
// monthly type keeping the hidden rows, deleting, and another company's rows left alone.
#include "screens/reports/qvereportscr.h"

#include "common/companytest.h"
#include "platform/dialogs.h"
#include "reports/user/reportdefs.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QApplication>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture that holds one report definition screen and works it the way a user would: a helper
// finds a widget by its object name, sets its text, then calls the screen's own handler for that
// event. Results are read from three places: the widgets, the shared definition in
// userreportdef(), and the QVREPORT row. The dialogs, the context and the list mode are global, so
// they are set before the step that reads them.
class DefineReport : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below go through the company database;
        // TearDown runs in the reverse order.
        CompanyTest::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into setDialogs(), so that the tests can
        // still script answers and read the message texts.
        dlg = d.get();
        previous = setDialogs(std::move(d));
        ctx().userreportmode = QStringLiteral("V");
        // This is the allowance that row 0 of the allowance grid gives in the new-definition test,
        // where it is stored as type 1, code 4.
        exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 4, 'Bonus')"));
        exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 20, 'Union Dues')"));
    }
    void TearDown() override
    {
        // The form goes first, while the scripted dialogs and the company database it may still
        // use exist. Putting the previous dialogs back then ends the life of the object dlg points
        // to.
        form.reset();
        setDialogs(std::move(previous));
        CompanyTest::TearDown();
    }
    // Builds a fresh screen and activates it by a direct call, since it is never shown here. Rows
    // a test wants in the list at activation must be inserted before this call.
    Tqvereport& open()
    {
        form = std::make_unique<Tqvereport>();
        form->FormActivate();
        return *form;
    }
    // A name that is not found is recorded as a failure and null is returned, but the test runs on
    // and the callers use the pointer unchecked. Names must therefore match the screen's object
    // names exactly, including case: "Edtwidth1" but "edtdesc1".
    template <class W>
    W* w(const QString& name) const
    {
        W* found = form->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* edit(const QString& name) const { return w<QLineEdit>(name); }
    QComboBox* combo(const QString& name) const { return w<QComboBox>(name); }
    // Tests the widget's own hidden flag. isVisible() would be false for every child here, because
    // the form itself is not on screen.
    bool shown(const QString& name) const { return !form->findChild<QWidget*>(name)->isHidden(); }

    // A row's field type chosen from its combo.
    void chooseType(int row, const QString& type)
    {
        // Setting the text is not relied on to run the screen's logic; the enter and change
        // handlers are called around it, in the order a user would cause them.
        form->cmbfieldEnter(row);
        combo(QStringLiteral("cmbfield%1").arg(row))->setCurrentText(type);
        form->cmbfieldChange(row);
    }
    // No row is passed, so the screen applies the choice to the row it is already working on. Call
    // chooseType() for the wanted row first.
    void pick(const QString& picker, const QString& text)
    {
        combo(picker)->setCurrentText(text);
        form->pickerChange(combo(picker));
    }
    void setWidth(int row, const QString& text)
    {
        // The enter handler runs while the box still holds the old width, and the exit handler
        // judges the new one. A refused width ends with the old text back in the box.
        form->widthEnter(row);
        edit(QStringLiteral("Edtwidth%1").arg(row))->setText(text);
        form->widthExit(row);
    }
    // The index 0, 1 or 2 selects the letter a, b or c of the box name, so row 5 with index 1 is
    // "edtb5". Other values of the index are not valid.
    void setOperand(int row, int which, const QString& text)
    {
        form->operandEnter(row, which);
        edit(QStringLiteral("edt%1%2").arg(QChar(u"abc"[which])).arg(row))->setText(text);
        form->operandExit(row, which);
    }
    // Starts a new definition and leaves the number box, which is when the number is checked. If
    // it is refused, the message is in dlg and the box is empty.
    void newNumber(const QString& number)
    {
        form->btntakeonClick();
        edit(QStringLiteral("edtnumber"))->setText(number);
        form->edtnumberExit();
    }
    // The stored row of a company's definition: name, type, names switch, then for columns 1 to
    // 15 "type/code/width" (width of columns 1 to 10) and "a sign b sign c" for calculations.
    QString stored(const QString& comp, int number)
    {
        // Reads the database rather than the screen, so a comparison proves what was really saved.
        // Company and number together select the row, as two companies may use the same number.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from QVREPORT where R2COMP = ? and R2REPNO = ?"), {comp, number});
        if (!q.next()) return QStringLiteral("none");
        // Null and padded fields come out as empty or trimmed text, so the expected strings need
        // no padding.
        auto v = [&](const QString& f) { return q.value(f).toString().trimmed(); };
        QString out = v("R2NAME") + QLatin1Char('|') + v("R2MY") + QLatin1Char('|') + v("R2RDNAMES");
        for (int n = 1; n <= 15; ++n) {
            const QString s = QString::number(n);
            out += QLatin1Char('|') + v("R2FTYPE" + s) + QLatin1Char('/') + v("R2CODE" + s);
            if (n <= 10) out += QLatin1Char('/') + v("R2WIDTH" + s);
            // Operands are added for type 10 alone. A calculation of width 55 that takes column 2
            // minus column 3 times column 4 reads "10/0/55 2-3*4".
            if (v("R2FTYPE" + s) == QLatin1String("10"))
                out += QLatin1Char(' ') + v("R2A" + s) + v("R2ASIGN" + s) + v("R2B" + s) + v("R2BSIGN" + s) + v("R2C" + s);
        }
        return out;
    }
    // Inserts a row behind the screen's back, with column 1 as the one column given a type and
    // code. With the defaults even that column is 0/0.
    void addDefinition(const QString& comp, int number, const QString& type, int ftype1 = 0, int code1 = 0)
    {
        exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2NAME, R2MY, R2RDNAMES, R2FTYPE1, R2CODE1) values (?, ?, ?, ?, 'Y', ?, ?)"),
             {comp, number, QStringLiteral("Def %1").arg(number), type, ftype1, code1});
    }

    // Not owned; valid from SetUp until TearDown puts the previous dialogs back.
    ScriptedDialogs* dlg = nullptr;
    std::unique_ptr<Dialogs> previous;
    // Null until open() is called, and the widget helpers go through it, so open() comes first in
    // a test that uses them.
    std::unique_ptr<Tqvereport> form;
};

TEST_F(DefineReport, FirstUseGetsTheSampleLayoutsAndShowsTheFirstOfTheUserList)
{
    open();
    // Of the samples only 10 is on the user report list.
    auto* list = w<QTableWidget>(QStringLiteral("dbgreport"));
    // ASSERT rather than EXPECT, because item(0, 0) below would be null in an empty list.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), "10");
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "10");
    EXPECT_EQ(edit(QStringLiteral("edtname"))->text(), "New Employee Details");
    EXPECT_FALSE(shown(QStringLiteral("cmbrdnames")));   // never for number 10
    EXPECT_EQ(combo(QStringLiteral("cmbfield1"))->currentText(), "Masterfile");
    EXPECT_EQ(edit(QStringLiteral("edtdesc1"))->text(), "First Name");
    EXPECT_EQ(edit(QStringLiteral("Edtwidth1"))->text(), "70");
    EXPECT_EQ(combo(QStringLiteral("cmbfield4"))->currentText(), "Dates");
    EXPECT_EQ(edit(QStringLiteral("edtdesc4"))->text(), "Date of Birth");
    EXPECT_EQ(combo(QStringLiteral("cmbfield9"))->currentText(), "Blank");
    EXPECT_FALSE(shown(QStringLiteral("edtcode9")));
    EXPECT_EQ(combo(QStringLiteral("cmbmaster"))->count(), 42);
    EXPECT_EQ(combo(QStringLiteral("cmbdates"))->count(), 8);
    EXPECT_EQ(combo(QStringLiteral("cmbmtd"))->count(), 38);
    EXPECT_EQ(combo(QStringLiteral("cmbuniforms"))->count(), 14);
    // Item indexes start at 0 while field codes start at 1, so the last of the 14 entries is index
    // 13.
    EXPECT_EQ(combo(QStringLiteral("cmbuniforms"))->itemText(13), "14 - Qty Coats");
    EXPECT_EQ(form->reportcount(), 1);
    // Filling the rows from a stored definition must not count as an edit; otherwise leaving the
    // screen would ask to save.
    EXPECT_EQ(form->changed(), "N");
}

TEST_F(DefineReport, ANewDefinitionIsSavedAndReadBackAsBuilt)
{
    // Gives the list a first row to move to later: once 30 is saved, row 0 is 21 and row 1 is 30.
    addDefinition(QStringLiteral("ABC"), 21, QStringLiteral("M"));
    // The other company already has a 30. The new number must still be accepted, and the save must
    // not touch this row.
    addDefinition(QStringLiteral("XYZ"), 30, QStringLiteral("P"));
    const QString theirs = stored(QStringLiteral("XYZ"), 30);
    open();
    newNumber(QStringLiteral("30"));
    EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->texts().join('\n').toStdString();
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "30");
    edit(QStringLiteral("edtname"))->setText(QStringLiteral("Staff Pay"));
    // 1: a master-file field picked from its list; the width follows the field.
    chooseType(1, QStringLiteral("Masterfile"));
    pick(QStringLiteral("cmbmaster"), QStringLiteral("17 - Surname"));
    EXPECT_EQ(edit(QStringLiteral("edtdesc1"))->text(), "Surname");
    EXPECT_EQ(edit(QStringLiteral("Edtwidth1"))->text(), "90");
    // 2: an allowance from the grid; 3: net pay; 4: the date of birth, narrowed to 40.
    chooseType(2, QStringLiteral("Allowance"));
    form->dbgallowCellClick(0);
    EXPECT_EQ(edit(QStringLiteral("edtdesc2"))->text(), "Bonus");
    chooseType(3, QStringLiteral("MTD"));
    pick(QStringLiteral("cmbmtd"), QStringLiteral("10 - Net Pay"));
    chooseType(4, QStringLiteral("Dates"));
    setWidth(4, QStringLiteral("40"));
    // 5: column 2 minus column 3, then times column 4 (left to right).
    chooseType(5, QStringLiteral("Calculation"));
    EXPECT_TRUE(shown(QStringLiteral("edta5")));
    // The three columns named here were filled above. Order matters, because an operand that
    // points at a blank column is refused.
    setOperand(5, 0, QStringLiteral("2"));
    setOperand(5, 1, QStringLiteral("3"));
    setOperand(5, 2, QStringLiteral("4"));
    combo(QStringLiteral("cmbplus5"))->setCurrentText(QStringLiteral("-"));
    form->signExit(5, 0);
    combo(QStringLiteral("cmbcplus5"))->setCurrentText(QStringLiteral("/"));   // not an operator: "+"
    form->signExit(5, 1);
    EXPECT_EQ(combo(QStringLiteral("cmbcplus5"))->currentText(), "+");
    // Two double clicks take the second sign from "+" to "*", and the exit handler then takes it
    // over, giving the "3*4" of the stored row.
    form->signDblClick(5, 1);
    form->signDblClick(5, 1);
    form->signExit(5, 1);
    EXPECT_EQ(form->changed(), "Y");
    form->btnupdateClick();
    EXPECT_TRUE(dlg->texts().isEmpty()) << dlg->texts().join('\n').toStdString();
    EXPECT_EQ(form->changed(), "N");
    // Each part is type/code/width: 4 master file, 1 allowance, 9 pay totals, 6 dates, 10
    // calculation, 5 blank. Only Surname's 90 and the typed 40 were checked or set above; 55 and
    // 75 come with the field types. Columns 6 to 10 are blank with a width and 11 to 15 blank
    // without one, which makes fifteen.
    const QString expected = QStringLiteral("Staff Pay|M|Y|4/17/90|1/4/55|9/10/75|6/1/40|10/0/55 2-3*4") +
                             QStringLiteral("|5/0/0").repeated(5) + QStringLiteral("|5/0").repeated(5);
    EXPECT_EQ(stored(QStringLiteral("ABC"), 30).toStdString(), expected.toStdString());
    EXPECT_EQ(stored(QStringLiteral("XYZ"), 30), theirs);

    // Read back through the list: the rows show as they were built.
    form->dbgreportCellClick(0);
    // Report 30 was still on screen after the save. Moving to 21 first means that the next click
    // has to load 30 from its stored row.
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "21");
    form->dbgreportCellClick(1);
    EXPECT_EQ(edit(QStringLiteral("edtname"))->text(), "Staff Pay");
    EXPECT_EQ(combo(QStringLiteral("cmbfield3"))->currentText(), "MTD");
    EXPECT_EQ(edit(QStringLiteral("edtdesc3"))->text(), "Net Pay");
    EXPECT_EQ(combo(QStringLiteral("cmbplus5"))->currentText(), "-");
    EXPECT_EQ(combo(QStringLiteral("cmbcplus5"))->currentText(), "*");
    EXPECT_EQ(edit(QStringLiteral("Edtwidth4"))->text(), "40");
    // Saved again unchanged, the row is the same.
    form->btnupdateClick();
    EXPECT_EQ(stored(QStringLiteral("ABC"), 30).toStdString(), expected.toStdString());
}

TEST_F(DefineReport, TypesAboveTenAreSavedBlankAndANewDefinitionWithoutFieldsIsFifteenBlanks)
{
    open();
    newNumber(QStringLiteral("44"));
    edit(QStringLiteral("edtname"))->setText(QStringLiteral("Empty"));
    form->btnupdateClick();
    EXPECT_EQ(stored(QStringLiteral("ABC"), 44), QStringLiteral("Empty|M|Y") + QStringLiteral("|5/0/0").repeated(10) + QStringLiteral("|5/0").repeated(5));
    // Written straight into the shared definition that the save reads, to give a column a type
    // above ten. The array is indexed by row number, so column[2] is row 2.
    userreportdef().column[2].fieldtype = 12;
    userreportdef().column[2].code = 3;
    form->btnupdateClick();
    // Just the type is replaced: 12 with code 3 is stored as 5/3/0, so the code survives.
    EXPECT_TRUE(stored(QStringLiteral("ABC"), 44).contains(QStringLiteral("|5/0/0|5/3/0|")));
}

TEST_F(DefineReport, EveryRefusalShowsItsMessageAndKeepsWhatWasThere)
{
    // Column 1 is a master-file field and column 2 is left blank, which the operand cases below
    // depend on.
    addDefinition(QStringLiteral("ABC"), 21, QStringLiteral("M"), 4, 6);
    addDefinition(QStringLiteral("XYZ"), 22, QStringLiteral("M"));
    open();
    struct NumberCase {
        const char* mode;
        const char* typed;
        const char* message;
    } numbers[] = {
        {"V", "20", "Invalid - Report Number must be in the range 21-100"},
        {"V", "101", "Invalid - Report Number must be in the range 21-100"},
        // every list checks a new number the same way
        {"M", "5", "Invalid - Report Number must be in the range 21-100"},
        {"U", "7", "Invalid - Report Number must be in the range 21-100"},
        {"V", "21", "Report Number 21 already exists"},
    };
    for (const auto& k : numbers) {
        dlg->clear();
        reportdefvars().replistmode = QString::fromLatin1(k.mode);
        newNumber(QString::fromLatin1(k.typed));
        EXPECT_EQ(dlg->texts(), QStringList{QString::fromLatin1(k.message)}) << k.mode << k.typed;
        // A refused new number is cleared, not left for correction.
        EXPECT_EQ(edit(QStringLiteral("edtnumber"))->text(), "") << k.typed;
    }
    // "M" accepts a user report number, and another company's 22 is free here.
    dlg->clear();
    reportdefvars().replistmode = QStringLiteral("M");
    newNumber(QStringLiteral("22"));
    EXPECT_TRUE(dlg->texts().isEmpty());
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "22");

    // Existing numbers typed in the number box.
    reportdefvars().replistmode = QStringLiteral("V");
    // The context's report number and the box both start at 21, the number that has to be back in
    // the box after each refusal.
    ctx().exportno = 21;
    edit(QStringLiteral("edtrepno"))->setText(QStringLiteral("21"));
    struct Typed {
        const char* mode;
        const char* typed;
        // 55 is on file for nobody. 22 is on file for XYZ, and the 22 begun for ABC above was
        // never saved, so neither can be opened here.
        const char* message;
    } typed[] = {{"V", "55", "Please enter an existing report number"},
                 {"V", "22", "Please enter an existing report number"},
                 {"M", "50", "Invalid - Report Number must be in the range 21-100"}};
    for (const auto& k : typed) {
        dlg->clear();
        reportdefvars().replistmode = QString::fromLatin1(k.mode);
        edit(QStringLiteral("edtrepno"))->setText(QString::fromLatin1(k.typed));
        form->edtrepnoExit();
        EXPECT_EQ(dlg->texts(), QStringList{QString::fromLatin1(k.message)}) << k.typed;
        EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "21") << k.typed;
    }

    // Widths: 19 refused, 20 taken.
    reportdefvars().replistmode = QStringLiteral("V");
    form->dbgreportCellClick(0);
    // Cleared after the click in the list, so that a question raised by changing reports is not
    // counted with the width message.
    dlg->clear();
    setWidth(1, QStringLiteral("19"));
    EXPECT_EQ(dlg->texts(), QStringList{"Field width must be bigger than 20"});
    EXPECT_EQ(edit(QStringLiteral("Edtwidth1"))->text(), "70");
    dlg->clear();
    setWidth(1, QStringLiteral("20"));
    EXPECT_TRUE(dlg->texts().isEmpty());
    // An accepted width reaches the shared definition as soon as the box is left, before any save.
    EXPECT_EQ(userreportdef().column[1].width, 20);

    // Operands of a calculation on row 3.
    chooseType(3, QStringLiteral("Calculation"));
    // Tried in order on row 3: 16 is past the last column, 3 is the calculation's own row, and 2
    // is blank. 0 is taken without complaint, and 1 is taken because column 1 holds a field.
    struct Operand {
        int which;
        const char* typed;
        const char* message;   // "" taken
    } operands[] = {{0, "16", "Field must be between 0 & 15"},
                    {0, "3", "You cannot calculate on the same line"},
                    {1, "2", "Blank Fields not Possible"},
                    {1, "0", ""},
                    {0, "1", ""}};
    for (const auto& k : operands) {
        dlg->clear();
        setOperand(3, k.which, QString::fromLatin1(k.typed));
        const QString box = QStringLiteral("edt%1%2").arg(QChar(u"abc"[k.which])).arg(3);
        if (*k.message) {
            EXPECT_EQ(dlg->texts(), QStringList{QString::fromLatin1(k.message)}) << k.typed;
            // A refused operand falls back to 0, not to the text that was typed.
            EXPECT_EQ(edit(box)->text(), "0") << k.typed;
        } else {
            EXPECT_TRUE(dlg->texts().isEmpty()) << k.typed;
        }
    }
    EXPECT_EQ(userreportdef().column[3].operanda, 1);

    // A picker text not in its list.
    chooseType(2, QStringLiteral("Dates"));
    dlg->clear();
    pick(QStringLiteral("cmbdates"), QStringLiteral("9 - Wedding Day"));
    EXPECT_EQ(dlg->texts(), QStringList{"Invalid Field"});
    // Choosing Dates sets code 1 without a pick, and the unknown text leaves that code standing.
    EXPECT_EQ(userreportdef().column[2].code, 1);

    // Keys: digits only in a width box, names only in the name box.
    const struct Key {
        const char* box;
        Qt::Key key;
        const char* text;
        const char* message;
    } keys[] = {{"Edtwidth1", Qt::Key_A, "a", "Non Numeric Field"},
                {"edta3", Qt::Key_Period, ".", "Non Numeric Field"},
                {"edtname", Qt::Key_NumberSign, "#", "Must be Alphabetic or Numeric Field"},
                {"edtnumber", Qt::Key_X, "x", "Non Numeric Field"},
                {"edtname", Qt::Key_B, "b", ""},
                {"Edtwidth1", Qt::Key_5, "5", ""}};
    for (const auto& k : keys) {
        dlg->clear();
        // These checks happen on the key press, so a real event is sent instead of calling a
        // handler. sendEvent() delivers it before returning and does not take ownership, so the
        // event can live on the stack and the message is ready to compare.
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
        QApplication::sendEvent(edit(QString::fromLatin1(k.box)), &press);
        EXPECT_EQ(dlg->texts(), *k.message ? QStringList{QString::fromLatin1(k.message)} : QStringList{}) << k.box << k.text;
    }

    // Saving without a name asks for one and saves nothing; Yes keeps the screen.
    const QString before = stored(QStringLiteral("ABC"), 21);
    edit(QStringLiteral("edtname"))->clear();
    dlg->clear();
    dlg->answer(Answer::Yes);
    form->btnupdateClick();
    EXPECT_EQ(dlg->texts(), QStringList{"Please enter a Report Name"});
    EXPECT_EQ(stored(QStringLiteral("ABC"), 21), before);
    // Still 0, so the dialog has not been accepted.
    EXPECT_EQ(form->result(), 0);
}

TEST_F(DefineReport, LeavingWithChangesAsksToSaveAndDeletingAsksFirst)
{
    addDefinition(QStringLiteral("ABC"), 21, QStringLiteral("M"), 4, 6);
    addDefinition(QStringLiteral("ABC"), 23, QStringLiteral("M"), 4, 7);
    // The same number under another company, to show that the delete below is limited to the
    // current one.
    addDefinition(QStringLiteral("XYZ"), 21, QStringLiteral("M"), 4, 6);
    const QString theirs = stored(QStringLiteral("XYZ"), 21);
    open();
    form->dbgreportCellClick(0);
    // Makes the definition differ from its stored row, which is what brings up the question at the
    // next click in the list.
    chooseType(1, QStringLiteral("Dates"));
    // A click in the list with changes: No leaves the stored row as it was.
    dlg->clear();
    dlg->answer(Answer::No);
    form->dbgreportCellClick(1);
    EXPECT_EQ(dlg->texts(), QStringList{"Do you want to save the changes you made? "});
    // Column 1 is still the master-file field 4/6; a saved change would have made it type 6.
    EXPECT_TRUE(stored(QStringLiteral("ABC"), 21).contains(QStringLiteral("|4/6/")));
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "23");
    // Cancel keeps it; OK deletes only this company's row and shows the next.
    form->dbgreportCellClick(0);
    dlg->clear();
    dlg->answer(Answer::Cancel);
    form->btndeleteClick();
    EXPECT_EQ(dlg->texts(), QStringList{"Deleting Report Number 21"});
    EXPECT_NE(stored(QStringLiteral("ABC"), 21), "none");
    dlg->answer(Answer::Ok);
    form->btndeleteClick();
    EXPECT_EQ(stored(QStringLiteral("ABC"), 21), "none");
    EXPECT_EQ(stored(QStringLiteral("XYZ"), 21), theirs);
    EXPECT_EQ(edit(QStringLiteral("edtrepno"))->text(), "23");
    // The exit button with changes: Yes saves them.
    chooseType(1, QStringLiteral("Time Worked"));
    dlg->clear();
    dlg->answer(Answer::Yes);
    form->btnexitClick();
    EXPECT_EQ(dlg->texts(), QStringList{"Do you want to save the changes you made? "});
    EXPECT_TRUE(stored(QStringLiteral("ABC"), 23).contains(QStringLiteral("|7/0/35|")));
}

TEST_F(DefineReport, AStoredDefinitionsPayTotalsCarryTheLabelOfItsType)
{
    // Links the stored type letter to the text in the type combo and to the label that pay-total
    // rows then carry. For example, "A" shows as "Monthly" and its Net Pay row reads "BMTH".
    struct Case {
        const char* type;
        const char* shown;
        const char* label;
    } cases[] = {{"M", "Current", "MTD"}, {"P", "Period", "YTD"}, {"Y", "YTD", "YTD"}, {"A", "Monthly", "BMTH"}, {"S", "Single Field MTD", "MTD"}};
    int number = 30;
    // Numbers run from 30 to 34 in the order of the table. The second loop counts from 30 again,
    // so both loops must keep that order.
    for (const auto& k : cases) addDefinition(QStringLiteral("ABC"), number++, QString::fromLatin1(k.type), 9, 10);
    open();
    number = 30;
    for (const auto& k : cases) {
        ctx().exportno = 0;
        edit(QStringLiteral("edtrepno"))->setText(QString::number(number++));
        form->edtrepnoExit();
        EXPECT_EQ(combo(QStringLiteral("cmbmy"))->currentText(), QString::fromLatin1(k.shown)) << k.type;
        EXPECT_EQ(combo(QStringLiteral("cmbfield1"))->currentText(), QString::fromLatin1(k.label)) << k.type;
        EXPECT_EQ(edit(QStringLiteral("edtdesc1"))->text(), "Net Pay") << k.type;
        // The combos accept text that is not in their list, so the right text alone does not prove
        // that the label is one of the choices.
        EXPECT_TRUE(combo(QStringLiteral("cmbfield1"))->findText(QString::fromLatin1(k.label)) >= 0) << k.type;
        EXPECT_EQ(form->changed(), "N") << k.type;
    }
}

TEST_F(DefineReport, MonthlyHidesRowsTwoToFifteenButSavesThemUnchanged)
{
    open();
    newNumber(QStringLiteral("60"));
    edit(QStringLiteral("edtname"))->setText(QStringLiteral("Months"));
    chooseType(1, QStringLiteral("MTD"));
    // Row 2 is filled before the type changes, so that the save has something in a hidden row to
    // keep: 4/1/55 in the stored text below.
    chooseType(2, QStringLiteral("Masterfile"));
    combo(QStringLiteral("cmbmy"))->setCurrentText(QStringLiteral("Monthly"));
    form->cmbmyChange();
    EXPECT_EQ(form->mtdlabel(), "BMTH");
    // The row already set to "MTD" is relabelled when the type changes; its stored type stays 9.
    EXPECT_EQ(combo(QStringLiteral("cmbfield1"))->currentText(), "BMTH");
    EXPECT_FALSE(shown(QStringLiteral("cmbfield2")));
    EXPECT_FALSE(shown(QStringLiteral("cmbfield15")));
    form->btnupdateClick();
    const QString row = stored(QStringLiteral("ABC"), 60);
    EXPECT_TRUE(row.startsWith(QStringLiteral("Months|A|Y|9/1/75|4/1/55|"))) << row.toStdString();
    // A type that is not in the list becomes "Current"; the double click steps through them all.
    combo(QStringLiteral("cmbmy"))->setCurrentText(QStringLiteral("Weekly"));
    form->cmbmyChange();
    EXPECT_EQ(combo(QStringLiteral("cmbmy"))->currentText(), "Current");
    QStringList seen;
    // Six steps for six types, so the last one comes back to "Current", where it started.
    for (int i = 0; i < 6; ++i) {
        form->cmbmyDblClick();
        seen << combo(QStringLiteral("cmbmy"))->currentText();
    }
    EXPECT_EQ(seen, (QStringList{"Period", "Monthly", "Single Field MTD", "Single Field YTD", "YTD", "Current"}));
    // Single-field types offer no calculation and no blank rows.
    combo(QStringLiteral("cmbmy"))->setCurrentText(QStringLiteral("Single Field MTD"));
    form->cmbmyChange();
    // findText() gives -1 for an entry that is not there.
    EXPECT_LT(combo(QStringLiteral("cmbfield1"))->findText(QStringLiteral("Calculation")), 0);
    EXPECT_FALSE(shown(QStringLiteral("memo2")));
}

TEST_F(DefineReport, NineDoubleClicksOnARowComboReturnToTheStartingType)
{
    addDefinition(QStringLiteral("ABC"), 21, QStringLiteral("M"), 4, 6);
    open();
    form->dbgreportCellClick(0);
    // Row 2 starts as Blank, because the inserted definition has a field in column 1 only. The
    // ninth step therefore has to end on "Blank".
    form->cmbfieldEnter(2);
    QStringList seen;
    for (int i = 0; i < 9; ++i) {
        form->cmbfieldDblClick(2);
        seen << combo(QStringLiteral("cmbfield2"))->currentText();
    }
    EXPECT_EQ(seen, (QStringList{"Masterfile", "Allowance", "Deduction", "MTD", "Dates", "Time Worked", "Uniforms", "Calculation", "Blank"}));
    // The uniform picker is filled: a uniform field can be picked.
    chooseType(3, QStringLiteral("Uniforms"));
    pick(QStringLiteral("cmbuniforms"), QStringLiteral("3 - Hat Size"));
    EXPECT_EQ(userreportdef().column[3].fieldtype, 8);
    EXPECT_EQ(userreportdef().column[3].code, 3);
    EXPECT_EQ(edit(QStringLiteral("edtdesc3"))->text(), "Hat Size");
}

TEST_F(DefineReport, TheMenuOpensTheScreenByItsName)
{
    installDefineReportScreen();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvereport")));
    // Created without a parent, so the test owns the dialog and the smart pointer frees it. The
    // cast below also fails if nothing was created, as a null pointer casts to null.
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvereport"), nullptr));
    EXPECT_NE(qobject_cast<Tqvereport*>(d.get()), nullptr);
}

} // namespace
