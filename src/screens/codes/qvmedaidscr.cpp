/*
 * Keeps a company's medical aid societies on a form with a grid, supplying the steps that
 * RefScreen runs for one row at a time. Showing a society also puts its code and name in the
 * shared Context. A save runs through writeRow, writeOther and rowSaved, in that order, and
 * usdChanged_ carries from the first to the other two whether the US$ flag was changed, because
 * only then does the period's pay have to be marked not generated.
 */
#include "screens/codes/qvmedaidscr.h"

#include "codes/medicalaidsave.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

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

using flagtext::kYes;
using flagtext::kNo;

} // namespace

Tqvmedaid::Tqvmedaid(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvmedaid"));
    setWindowTitle(QStringLiteral("Medical Aid Societies"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    // The society shown; another one is chosen in the grid.
    edtmedicalaid = makeEdit(this, "edtmedicalaid", {.maxLength = 3, .readOnly = true, .focus = Qt::NoFocus});
    edtmedaid = makeEdit(this, "edtmedaid", {.maxLength = 3});
    edtname = makeEdit(this, "edtname", {.maxLength = 30});
    edtphone = makeEdit(this, "edtphone", {.maxLength = 12});
    cmbnstflag = makeCombo(this, "cmbnstflag", {kYes, kNo}, listOnly());
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("M/Aid"), QStringLiteral("Name")});
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On Medical Aid"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("&Delete Record (F6)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(heading));
    CaptionedGrid form(this);
    form.add(QStringLiteral("Medical Aid "), keyPair(this, edtmedicalaid, edtmedaid));
    form.add(QStringLiteral("Name"), edtname);
    form.add(QStringLiteral("Telephone Number"), edtphone);
    lblnstflag = form.add(QStringLiteral("US$ Medical Aid"), cmbnstflag);
    outer->addLayout(form.layout());
    outer->addWidget(dbgmedaid, 1);
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvmedaidtbl;
    s.keyFields = QStringLiteral("m4comp;m4medaid");
    // The code is kept as typed, so capitals and small letters make different societies.
    s.justify = KeyJustify::AsTyped;
    s.keyWidth = 3;
    s.missingText = [](const QString&) { return QString(); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Medical Aid ") + key.trimmed(); };
    s.refuseEnquiry = true;
    // No code box is passed for looking up a society, since edtmedicalaid is read-only. This class
    // fills that box itself in afterShow, newKeyAccepted and clearRow.
    setShape(s, nullptr, edtmedaid, dbgmedaid, btnexit);

    trackEdit(edtname);
    trackEdit(edtphone, Tracking::Colour);
    trackYesNo(cmbnstflag);

    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    btndelete->hide();
    btnexit->hide();
}

void Tqvmedaid::onActivate()
{
    const Context& c = ctx();
    // Operators with access level E get no button for taking on a society; refuseEnquiry in the
    // shape covers the changes to existing ones.
    btntakeon->setVisible(c.accesslevel != QLatin1String("E"));
    // The US$ flag is offered only where the period pays in both currencies; hidden, it keeps
    // what is stored.
    const bool both = c.periodmode != QLatin1String("N") && c.periodmode != QLatin1String("A");
    lblnstflag->setVisible(both);
    cmbnstflag->setVisible(both);
}

void Tqvmedaid::loadRow(Table& t)
{
    edtname->setText(t.field("m4name").asString().trimmed());
    edtphone->setText(t.field("m4phone").asString().trimmed());
    // Only a stored Y counts as Yes; an empty flag is shown as No.
    cmbnstflag->setCurrentText(t.field("m4usdflag").asString().trimmed() == QLatin1String("Y") ? kYes : kNo);
}

// Reads the name from its box, so it must run after loadRow has filled it. The Context gets the
// code as shownKey gives it, while the box shows it trimmed.
void Tqvmedaid::afterShow()
{
    Context& c = ctx();
    c.medaidcode = shownKey();
    c.medaidname = edtname->text();
    edtmedicalaid->setText(shownKey().trimmed());
}

void Tqvmedaid::clearRow(bool)
{
    edtname->clear();
    edtphone->clear();
    cmbnstflag->setCurrentText(kNo);
    edtmedicalaid->clear();
}

// The new code has no stored row yet, so the read-only box and the Context take it from here and
// not from afterShow.
void Tqvmedaid::newKeyAccepted(const QString& key)
{
    ctx().medaidcode = key;
    edtmedicalaid->setText(key.trimmed());
}

QWidget* Tqvmedaid::firstField() const { return edtname; }

void Tqvmedaid::writeRow(Table& t)
{
    MedicalAidSociety s;
    s.code = shownKey();
    s.name = edtname->text();
    s.phone = edtphone->text();
    s.usdflag = cmbnstflag->currentText() == kYes ? QStringLiteral("Y") : QStringLiteral("N");
    // Assigned on each write, so a value left over from a save that did not reach rowSaved cannot
    // affect the next one.
    usdChanged_ = writeSocietyRow(t, s);
}

// Runs between writeRow and rowSaved. A change of name or telephone number alone leaves the pay as
// it is.
void Tqvmedaid::writeOther(const QString&)
{
    if (usdChanged_) markPayNotGenerated(ctx().c2comp);
}

// The second half of the marking waits until the row is saved, and the flag is cleared only after
// it has been tested.
void Tqvmedaid::rowSaved(const QString&)
{
    if (usdChanged_) payNotGeneratedApplied();
    usdChanged_ = false;
}

QString Tqvmedaid::undeletable(const QString& key) const { return societyUndeletable(key); }

// Only the name is returned; it belongs under the second heading, after the code.
QStringList Tqvmedaid::gridColumns(Table& t) const { return {t.field("m4name").asString().trimmed()}; }

void Tqvmedaid::reject()
{
    // Esc leaves without the save question; the Exit button asks it.
    ctx().changed = QStringLiteral("N");
    RefScreen::reject();
}

} // namespace qv
