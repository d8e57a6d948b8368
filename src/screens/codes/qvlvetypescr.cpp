/*
 * Shows a company's leave types in a form and a grid, and supplies the steps that RefScreen needs
 * to show, clear, check and store a row. A stored row goes through loadRow into the boxes, and
 * afterShow then decides which of them are visible; a save passes through checkRow and writeRow.
 * The allowance is held in allowance_ as well as in its box, and the member is what gets stored,
 * so the two must change together. The code LE has its own rules: it is shown on opening,
 * accumulates monthly whatever its row says, and is refused for deletion.
 */
#include "screens/codes/qvlvetypescr.h"

#include "codes/refinuse.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kNormal = QStringLiteral("LE");
const QString kAllowMask = QStringLiteral("#,###,###,##0.000");

// A letter other than M or N, an empty one included, is shown as Annually. A type whose letter is
// empty is therefore stored with A the next time it is saved.
QString accumText(const QString& letter)
{
    if (letter == QLatin1String("M")) return QStringLiteral("Monthly");
    if (letter == QLatin1String("N")) return QStringLiteral("Never");
    return QStringLiteral("Annually");
}

// Matches the exact item texts, so accumLeft has to tidy a typed text first: "monthly" in small
// letters would come out here as N.
QString accumLetter(const QString& text)
{
    if (text == QLatin1String("Monthly")) return QStringLiteral("M");
    if (text == QLatin1String("Annually")) return QStringLiteral("A");
    return QStringLiteral("N");
}

} // namespace

Tqvlvetype::Tqvlvetype(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvlvetype"));
    setWindowTitle(QStringLiteral("Leave Types"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtleavetype = makeEdit(this, "edtleavetype", {.maxLength = 2});
    edtlvetype = makeEdit(this, "edtlvetype", {.maxLength = 2});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 22});
    edtmax = makeEdit(this, "edtmax", false);
    edtlveallow = makeEdit(this, "edtlveallow", false);
    cmbreset = makeCombo(this, "cmbreset", {QStringLiteral("Yes"), QStringLiteral("No")});
    // Hidden but still in use: loadRow puts the stored reset flag in this box and writeRow reads
    // it back from there, so the box cannot simply be dropped.
    cmbreset->hide();
    cmbaccum = makeCombo(this, "cmbaccum", {QStringLiteral("Monthly"), QStringLiteral("Annually"), QStringLiteral("Never")},
                         listOnly());
    Memo1 = makeNamed<QListWidget>(this, "Memo1");
    Memo1->addItems({QStringLiteral("14B Special leave"),
                     QStringLiteral("Up to twelve days a year on full pay, granted for:"),
                     QStringLiteral("- medical quarantine"), QStringLiteral("- a subpoena to attend court"),
                     QStringLiteral("- trade union duties"), QStringLiteral("- detention by the police"),
                     QStringLiteral("- a death in the family, or other compassionate grounds")});
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->hide();
    dbglvetype = makeGrid(this, "dbglvetype",
        {QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Max"), QStringLiteral("Allowance")});
    btnnew = makeButton(this, "btnnew", QStringLiteral("&Take on New Leave Type"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    CaptionedGrid form(this);
    form.add(QStringLiteral("Leave Type"), keyPair(this, edtleavetype, edtlvetype));
    form.add(QStringLiteral("Description"), edtdesc);
    form.add(QStringLiteral("Maximum Leave Allowed"), edtmax);
    form.add(QStringLiteral("Leave Allowance"), edtlveallow);
    form.add(QStringLiteral("Reset at Year End"), cmbreset)->hide();
    lblaccum = form.add(QStringLiteral("Accumulate  Monthly/Annually/Never"), cmbaccum);
    form.addWide(Memo1);
    outer->addLayout(form.layout());
    outer->addWidget(dbglvetype, 1);
    outer->addLayout(buttonRow(btnnew, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvlvetypetbl;
    s.keyFields = QStringLiteral("l2comp;l2lvetype");
    s.justify = KeyJustify::AsTyped;
    s.keyWidth = 2;
    s.duplicateText = [](const QString& typed) {
        return QStringLiteral("lvetype ") + typed + QStringLiteral(" already exists");
    };
    s.missingText = [](const QString&) { return QString(); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting leave type ") + key.trimmed(); };
    s.okCancel = true;
    s.askOnClose = false;
    s.insertOnAccept = true;
    setShape(s, edtleavetype, edtlvetype, dbglvetype, btnexit);

    trackEdit(edtdesc);
    trackEdit(edtmax);
    trackEdit(edtlveallow);
    numericEdit(edtmax, NumericSet::Amount);
    numericEdit(edtlveallow, NumericSet::Amount);
    trackYesNo(cmbaccum, QStringLiteral("Annually"));
    // Qt gives a combo box a line edit only when the box is editable, so this connection needs
    // cmbaccum to stay editable.
    connect(cmbaccum->lineEdit(), &QLineEdit::editingFinished, this, [this] { accumLeft(); });

    connect(btnnew, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
}

// If the company has no LE row, no type is shown by this step.
void Tqvlvetype::onActivate()
{
    if (locateKey(kNormal)) showKey(kNormal);
}

void Tqvlvetype::accumLeft()
{
    // Typed texts are tidied to the items; anything else is "Annually".
    const QString t = cmbaccum->currentText().trimmed().toLower();
    // The outcome must be exactly one of the three item texts, because writeRow passes the box's
    // text to accumLetter. For example " never " becomes Never, while "nev" falls back to
    // Annually.
    QString item = QStringLiteral("Annually");
    if (t == QLatin1String("monthly")) item = QStringLiteral("Monthly");
    if (t == QLatin1String("never")) item = QStringLiteral("Never");
    if (item != cmbaccum->currentText()) cmbaccum->setCurrentText(item);
}

void Tqvlvetype::loadRow(Table& t)
{
    edtdesc->setText(t.field("l2desc").asString());
    // A maximum that was never filled in is shown as 0, which checkRow accepts, so such a row can
    // be saved as it stands.
    edtmax->setText(QString::number(t.field("l2max").isNull() ? 0 : t.field("l2max").asInteger()));
    // The stored figure is kept before it is formatted, so saving an untouched row starts from
    // that figure and not from the text in the box.
    allowance_ = t.field("l2lveallow").isNull() ? 0 : t.field("l2lveallow").asFloat();
    edtlveallow->setText(formatFloat(allowance_, kAllowMask));
    cmbreset->setCurrentText(t.field("l2reset").asString().trimmed() == QLatin1String("Y") ? QStringLiteral("Yes")
                                                                                          : QStringLiteral("No"));
    const QString key = keyOf(t);
    // LE is shown as Monthly even when its row holds another letter; writeRow forces the same
    // value, so a save brings the row into line.
    cmbaccum->setCurrentText(key == kNormal ? QStringLiteral("Monthly") : accumText(t.field("l2accum").asString().trimmed()));
}

// Depends on the shown code, so it has to run each time another type is shown. The special leave
// note appears for SP only, and the accumulation box is hidden for LE, where there is no choice.
void Tqvlvetype::afterShow()
{
    const QString key = shownKey();
    Memo1->setVisible(key == QLatin1String("SP"));
    lblaccum->setVisible(key != kNormal);
    cmbaccum->setVisible(key != kNormal);
    btndelete->setVisible(hasRow());
}

void Tqvlvetype::clearRow(bool)
{
    edtdesc->clear();
    edtmax->setText(QStringLiteral("0"));
    // Must be reset together with the box: writeRow stores this member, so a new type would
    // otherwise take over the allowance of the type shown before.
    allowance_ = 0;
    edtlveallow->setText(QStringLiteral("0"));
    cmbreset->setCurrentText(QStringLiteral("Yes"));
    cmbaccum->setCurrentText(QStringLiteral("Monthly"));
    btndelete->hide();
}

// The box takes amount characters, so a figure such as 12.5 can be typed and has to be stopped
// here. Commas are dropped before the test, so "1,200" passes as 1200.
bool Tqvlvetype::checkRow()
{
    // The maximum is a whole number; nothing is written otherwise.
    if (!textToInt(QString(edtmax->text()).remove(QLatin1Char(',')))) {
        dialogs().message(QStringLiteral("'") + edtmax->text() + QStringLiteral("' is not a valid integer value"));
        edtmax->setFocus();
        return false;
    }
    return true;
}

void Tqvlvetype::writeRow(Table& t)
{
    t.field("l2desc").setString(edtdesc->text().left(22));
    // The result is used without a test, which relies on checkRow having accepted the same text
    // with the commas removed. Keep the two conversions alike.
    t.field("l2max").setInteger(*textToInt(QString(edtmax->text()).remove(QLatin1Char(','))));
    t.field("l2reset").setString(cmbreset->currentText() == QLatin1String("Yes") ? QStringLiteral("Y") : QStringLiteral("N"));
    t.field("l2rdesc").setString(cmbreset->currentText().left(3));
    const QString accum = shownKey() == kNormal ? QStringLiteral("Monthly") : cmbaccum->currentText();
    t.field("l2adesc").setString(accum.left(10));
    t.field("l2accum").setString(accumLetter(accum));
    // Takes allowance_, not the text of the box, so a typed allowance counts only once fieldLeft
    // has read it.
    t.field("l2lveallow").setFloat(double(b11threedec(allowance_)));
}

// Reads a typed allowance into allowance_ and shows it again through the mask; other boxes need
// nothing here. The box is rewritten in both cases, so after a refused text it agrees with
// allowance_ again.
void Tqvlvetype::fieldLeft(QLineEdit* edit)
{
    if (edit != edtlveallow) return;
    QString after;
    long double value = 0;
    QString good;
    c01formatamt(edtlveallow->text(), after, value, good, 3);
    // A text that is not an amount is refused (the formatter has said why): the allowance kept
    // is shown again.
    if (good == QLatin1String("Y")) {
        // Kept whole: the save takes it to three decimals (1.2347 is stored as 1.235).
        const auto full = textToFloat(QString(edtlveallow->text()).remove(QLatin1Char(',')).remove(QLatin1Char(' ')));
        // The value from the formatter is the fallback for a text that textToFloat cannot read
        // once commas and spaces are gone.
        allowance_ = full ? *full : value;
    }
    edtlveallow->setText(formatFloat(allowance_, kAllowMask));
}

// A text returned here is the reason for refusing the deletion. LE is refused before
// leaveTypeInUse is asked, so it stays even when nothing refers to it.
QString Tqvlvetype::undeletable(const QString& key) const
{
    if (key.trimmed() == kNormal) return QStringLiteral("Cannot delete Normal Leave type");
    return leaveTypeInUse(key);
}

// Fills the columns after Type; the code is not among the values returned. The order must match
// the headings given to makeGrid.
QStringList Tqvlvetype::gridColumns(Table& t) const
{
    return {t.field("l2desc").asString(), QString::number(t.field("l2max").asInteger()),
            formatFloat(t.field("l2lveallow").asFloat(), kAllowMask)};
}

QWidget* Tqvlvetype::firstField() const { return edtdesc; }

} // namespace qv
