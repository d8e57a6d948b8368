/*
 * Shows and edits a company's loan codes on the RefScreen shape. The constructor builds the boxes,
 * hands the key rules to setShape and wires the handlers; openTables then narrows the deduction
 * table to the loan range. loadRow fills the boxes from a row and notes the stored US$ setting,
 * which usdChanged and checkRow later hold a new choice against. On the way back fromScreen
 * gathers the boxes into one LoanCodeRow, used by both the check and the write. The loan type
 * travels as typeLetter_, not as the text of its box.
 */
#include "screens/codes/qvldednscr.h"

#include "codes/codeuse.h"
#include "codes/loancodesave.h"
#include "codes/systemcodes.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;

} // namespace

Tqvldedn::Tqvldedn(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvldedn"));
    setWindowTitle(QStringLiteral("Loan Code Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtloancode = makeEdit(this, "edtloancode", {.maxLength = 3});
    edtloancode->setReadOnly(true);
    edtdedn = makeEdit(this, "edtdedn", {.maxLength = 3});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 20});
    edtshort = makeEdit(this, "edtshort", {.maxLength = 12});
    cmbltype = makeCombo(this, "cmbltype", {QStringLiteral("Fixed Interest"), QStringLiteral("Interest on Bal"),
                                  QStringLiteral("Interest Free")}, {.editable = true, .keepList = true});
    cmbnstflag = makeCombo(this, "cmbnstflag", {kYes, kNo}, {.editable = true, .keepList = true});
    dbgdedn = makeGrid(this, "dbgdedn",
        {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Type")});
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take on New Code (501 - 550)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete Record (F6)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    // Hidden but still needed: btnexit is handed to setShape below and btndelete stays wired to
    // deleteRow.
    btndelete->hide();
    btnexit->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    body->addWidget(dbgdedn, 1);
    CaptionedGrid form(this);
    form.add(QStringLiteral("Loan Code"), edtloancode, edtdedn);
    form.add(QStringLiteral("Description"), edtdesc);
    form.add(QStringLiteral("Abbreviation"), edtshort);
    form.add(QStringLiteral("Type of Loan"), cmbltype);
    form.add(QStringLiteral("Paid in US$ "), cmbnstflag);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addWidget(makeNavigator(QStringLiteral("DBNav1"), true));
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btndelete, btnexit}));

    // The number range here is 501 to 550, narrower than the filter in openTables, which also lets
    // a row 500 into the list.
    RefShape s;
    s.table = &dm().qvdedntbl;
    s.keyFields = QStringLiteral("d1comp;d1dedn");
    s.justify = KeyJustify::Number;
    s.keyWidth = 3;
    s.minNumber = 501;
    s.maxNumber = 550;
    s.duplicateText = [](const QString&) { return QStringLiteral("Record already exists"); };
    s.missingText = [](const QString&) { return QStringLiteral("Invalid Loan Code"); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Deduction Code ") + key; };
    s.postErrorText = [](const QString& key) { return QStringLiteral("Loan Code ") + key + QStringLiteral(" was not saved"); };
    s.okCancel = true;
    setShape(s, edtloancode, edtdedn, dbgdedn, btnexit);

    trackEdit(edtdesc);
    trackEdit(edtshort);
    numericEdit(edtloancode, NumericSet::Code);
    numericEdit(edtdedn, NumericSet::Code);
    trackYesNo(cmbnstflag);

    ComboHandlers type;
    type.enter = n09entercmb;
    type.exit = n19backcolour;
    type.change = [this](TextField& f) {
        // The box is editable, so its text may match no loan type. The letter is then empty and
        // typeLetter_ keeps the last type that was recognised, which is the one fromScreen saves.
        const QString letter = loanTypeLetter(f.text());
        if (!letter.isEmpty()) typeLetter_ = letter;
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    // A double click steps through the types: Fixed Interest, Interest Free, Interest on Bal and
    // back to Fixed Interest. Text that is none of these also goes to Fixed Interest, so the
    // letter taken afterwards comes from one of the three words.
    type.dblclick = [this](TextField& f) {
        const QString t = f.text();
        f.setText(t == QLatin1String("Fixed Interest")   ? QStringLiteral("Interest Free")
                  : t == QLatin1String("Interest Free") ? QStringLiteral("Interest on Bal")
                                                        : QStringLiteral("Fixed Interest"));
        typeLetter_ = loanTypeLetter(f.text());
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    // loadRow sets this box too; without the test, showing a row could count as a change by the
    // operator.
    type.active = [this] { return !loading(); };
    type.everyText = false;
    wireCombo(cmbltype, type);
    connect(cmbnstflag, &QComboBox::textActivated, this, [this] {
        if (!loading()) usdChanged();
    });

    const Context& c = ctx();
    const QString mode = c.periodmode.isEmpty() ? c.p7flag122 : c.periodmode;
    // True when the mode is neither N nor A, or when a period mode overrides p7flag122 with
    // another value. A period mode N over a flag A gives true; an empty period mode with flag N
    // makes both equal and gives false, and the US$ box then shows only if q1flag25 is Y.
    const bool bothcurrencies = (mode != QLatin1String("N") && mode != QLatin1String("A")) || mode != c.p7flag122;
    cmbnstflag->setVisible(bothcurrencies || c.q1flag25 == kY);

    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

void Tqvldedn::openTables()
{
    // Set before the attempt, so a failure is reported once and not again at each later call. The
    // work comes before the table is opened below, so that an opening reads what was just
    // committed. A DbError ends in a message and the screen goes on without the new row.
    if (!loan501Made_) {
        loan501Made_ = true;
        try {
            RunTransaction run;
            c37loan501();
            run.commit();
        } catch (const DbError& e) {
            dialogs().message(QStringLiteral("Loan Code 501 was not written\n") + e.message());
        }
    }
    Table& t = dm().qvdedntbl;
    const QString filter = QStringLiteral("d1comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and d1dedn < 551 and d1dedn > 499");
    // The table is shared through dm(), so its filter may be another company's or another
    // screen's. It is reopened only when it is closed, unfiltered or filtered differently;
    // otherwise the open table is left as it is.
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

void Tqvldedn::loadRow(Table& t)
{
    ctx().dedncode = t.field("d1dedn").asInteger();
    edtdesc->setText(t.field("d1desc").asString().trimmed());
    edtshort->setText(t.field("d1short").asString().trimmed());
    const QString letter = t.field("d1type").asString().trimmed();
    // F and N are kept; any other stored letter, blank included, is treated as M. Saving such a
    // row writes the M.
    typeLetter_ = letter == QLatin1String("F") || letter == kN ? letter : QStringLiteral("M");
    cmbltype->setCurrentText(loanTypeWord(typeLetter_));
    // Remembers the setting as saved, not as shown. It must change only with the row, because the
    // refusal tests compare the operator's choice with it.
    usdStored_ = t.field("d1nstflag").asString().trimmed() == kY ? kY : kN;
    cmbnstflag->setCurrentText(usdStored_ == kY ? kYes : kNo);
}

// Blank state for a row not yet saved: type M and US$ off, the same defaults loadRow falls back to
// for unknown values.
void Tqvldedn::clearRow(bool)
{
    edtdesc->clear();
    edtshort->clear();
    edtdedn->clear();
    typeLetter_ = QStringLiteral("M");
    cmbltype->setCurrentText(loanTypeWord(typeLetter_));
    usdStored_ = kN;
    cmbnstflag->setCurrentText(kNo);
}

QWidget* Tqvldedn::firstField() const { return edtdesc; }

void Tqvldedn::fieldEntered(QLineEdit* edit)
{
    // The description and abbreviation are typed afresh; leaving one empty puts it back.
    if (edit == edtdesc || edit == edtshort) {
        // One variable serves both fields, since only one has the focus at a time. fieldLeft must
        // run for the first before the second is entered, or the first one's old text is lost.
        entered_ = edit->text();
        edit->clear();
    }
}

void Tqvldedn::fieldLeft(QLineEdit* edit)
{
    if (edit != edtdesc && edit != edtshort) return;
    if (edit->text().isEmpty()) {
        edit->setText(entered_);
        return;
    }
    // Leaving a filled description overwrites the abbreviation with its first 12 characters, the
    // length of that box: "Standard Loan" gives "Standard Loa". An abbreviation of the operator's
    // own therefore has to be typed after the description. A description left empty returned above
    // and does not touch it.
    if (edit == edtdesc) edtshort->setText(edtdesc->text().left(12));
}

QString Tqvldedn::usdRefusal(const QString& wanted) const
{
    // A code still being taken on has no stored setting to move away from, so there is nothing to
    // refuse.
    if (state() == State::Pending) return QString();
    const Context& c = ctx();
    return loanUsdRefusal(c.c2comp, c.viewyear, c.yearupdates, shownKey().toInt(), usdStored_, wanted);
}

void Tqvldedn::usdChanged()
{
    const QString wanted = cmbnstflag->currentText() == kYes ? kY : kN;
    const QString refusal = usdRefusal(wanted);
    if (refusal.isEmpty()) return;
    dialogs().message(refusal);
    // Goes back to the saved setting. Setting the text from code does not emit textActivated, so
    // this handler is not entered again.
    cmbnstflag->setCurrentText(usdStored_ == kY ? kYes : kNo);
}

// The single reading of the boxes. Any US$ text other than Yes counts as N.
LoanCodeRow Tqvldedn::fromScreen() const
{
    LoanCodeRow r;
    r.code = shownKey().toInt();
    r.desc = edtdesc->text();
    r.shortName = edtshort->text();
    r.type = typeLetter_;
    r.nstflag = cmbnstflag->currentText() == kYes ? kY : kN;
    return r;
}

bool Tqvldedn::checkRow()
{
    const Context& c = ctx();
    // Repeats the US$ test at save time along with the other checks. For a pending code the old
    // setting is passed as an empty string instead of usdStored_, which then only holds a default.
    // The focus goes to the field that failed, with the US$ box for anything but the two texts.
    const LoanCodeCheck check =
        checkLoanCode(c.c2comp, c.viewyear, c.yearupdates, fromScreen(), state() == State::Pending ? QString() : usdStored_);
    if (check.ok()) return true;
    dialogs().message(check.message);
    switch (check.field) {
    case LoanCodeField::Description: edtdesc->setFocus(); break;
    case LoanCodeField::Abbreviation: edtshort->setFocus(); break;
    default: cmbnstflag->setFocus(); break;
    }
    return false;
}

void Tqvldedn::writeRow(Table& t) { writeLoanCodeRow(t, fromScreen()); }

QString Tqvldedn::undeletable(const QString& key) const
{
    // 501 is refused before any lookup, because openTables relies on that code being there. Other
    // codes are refused only by the text codeInUse returns.
    if (key.toInt() == 501) return QStringLiteral("You cannot delete Loan Code ") + key;
    return codeInUse(CodeKind::Loan, ctx().c2comp, key.toInt());
}

// Two values for three headings: Description and Type, without the code itself. The type comes
// from the stored text d1tdesc, not from the letter in d1type.
QStringList Tqvldedn::gridColumns(Table& t) const { return {t.field("d1desc").asString(), t.field("d1tdesc").asString()}; }

} // namespace qv
