/*
 * Maintains the places where staff clock in and out, with normal times and a margin for each, on
 * the RefScreen shape. Input is guarded twice by the same two validity functions: fieldLeft puts
 * back the text that eventFilter noted on entry, and writeRow tests the values again before
 * storing them. Times stay text from the table to the boxes and back. A company with no locations
 * is taken straight to a new one when the screen is activated.
 */
#include "screens/codes/qvlocationscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

namespace {

// Two digits are needed in each part: "08:30:00" is a time, while "08:30" and "24:00:00" are not.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// A clock time as stored: "" stays "", anything else is an "HH:mm:ss" time or not a time at all.
bool clockTimeValid(const QString& text)
{
    return text.trimmed().isEmpty() || QTime::fromString(text.trimmed(), kTimeFormat).isValid();
}

// Both ends count, so 0 and 60 pass and 61 fails. Empty text fails too, because toInt reports no
// number; unlike a clock time, a margin cannot be left blank.
bool marginValid(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 60;
}

} // namespace

Tqvlocation::Tqvlocation(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvlocation"));
    setWindowTitle(QStringLiteral("Fingerprint Locations"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtlocation = makeEdit(this, "edtlocation", {.maxLength = 3});
    edtplace = makeEdit(this, "edtplace", {.maxLength = 3});
    edtplacedesc = makeEdit(this, "edtplacedesc", {.maxLength = 20});
    dtpclockin = makeEdit(this, "dtpclockin", {.maxLength = 8});
    dtpclockin->setToolTip(QStringLiteral("Normal Time to Clock in"));
    dtpclockout = makeEdit(this, "dtpclockout", {.maxLength = 8});
    dtpclockout->setToolTip(QStringLiteral("Normal Clocking out Time"));
    edtmargin = makeEdit(this, "edtmargin", {.maxLength = 2});
    edtmargin->setToolTip(QStringLiteral("margin allowed for clicking in or out"));
    dbglocation = makeGrid(this, "dbglocation",
        {QStringLiteral("Location"), QStringLiteral("Name"), QStringLiteral("Clock In"), QStringLiteral("Clock Out"),
         QStringLiteral("Margin")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    btnnew = makeButton(this, "btnnew", QStringLiteral("&Take On New Location"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    CaptionedGrid form(this);
    form.add(QStringLiteral("Location"), keyPair(this, edtlocation, edtplace));
    form.add(QStringLiteral("Location Name"), edtplacedesc);
    form.add(QStringLiteral("Clock In Time"), dtpclockin);
    form.add(QStringLiteral("Clock Out Time"), dtpclockout);
    form.add(QStringLiteral("Margin"), edtmargin);
    outer->addLayout(form.layout());
    outer->addWidget(dbglocation, 1);
    outer->addLayout(buttonRow(btnnew, {btnupdate, btndelete, btnexit}));

    // Keys are right-justified to a width of 3 and can carry leading blanks, which is why the
    // delete question trims the key. The name in that question is read from the box when it is
    // asked, so it is the one on screen at that moment.
    RefShape s;
    s.table = &dm().qvlocationtbl;
    s.keyFields = QStringLiteral("l7comp;l7place");
    s.justify = KeyJustify::RightJustify;
    s.keyWidth = 3;
    s.missingText = [](const QString& typed) { return QStringLiteral("Invalid Location ") + typed; };
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Confirm you would like to Delete Location ") + key.trimmed() + QLatin1Char(' ')
               + edtplacedesc->text();
    };
    s.exitPastEnd = false;
    // Leaving the new code empty goes back to the location shown before; with none, the operator
    // may abandon the screen.
    s.emptyEntry = [](bool rowBefore) {
        if (rowBefore) return RefShape::EmptyEntry::Return;
        return dialogs().confirm(QStringLiteral("Do you want to abandon this? ")) ? RefShape::EmptyEntry::Close
                                                                                 : RefShape::EmptyEntry::Stay;
    };
    setShape(s, edtlocation, edtplace, dbglocation, btnexit);

    trackEdit(edtplacedesc);
    trackEdit(dtpclockin, Tracking::Colour);
    trackEdit(dtpclockout, Tracking::Colour);
    trackEdit(edtmargin, Tracking::Colour);
    numericEdit(edtmargin, NumericSet::Digits);
    // These three fields need their text on entry noted, which eventFilter does when they gain the
    // focus.
    for (QLineEdit* e : {dtpclockin, dtpclockout, edtmargin}) e->installEventFilter(this);

    connect(btnnew, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
}

void Tqvlocation::onActivate()
{
    // A company without locations starts on a new one.
    if (!hasRow()) takeOn();
}

// Only takes notes and then passes the event on, so the base class still sees it. The two clock
// fields share clockOnEntry_; that holds as long as fieldLeft runs for one before the other gains
// the focus, which is the order in which Qt sends focus events.
bool Tqvlocation::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == edtmargin) marginOnEntry_ = edtmargin->text();
        if (watched == dtpclockin) clockOnEntry_ = dtpclockin->text();
        if (watched == dtpclockout) clockOnEntry_ = dtpclockout->text();
    }
    return RefScreen::eventFilter(watched, e);
}

void Tqvlocation::fieldLeft(QLineEdit* edit)
{
    // A margin that is not a whole number from 0 to 60, or a time that is not "HH:mm:ss", is
    // refused: the text on entry comes back and keeps the focus.
    if (edit == edtmargin && edit->text() != marginOnEntry_ && !marginValid(edit->text())) {
        edit->setText(marginOnEntry_);
        edit->setFocus();
    }
    if ((edit == dtpclockin || edit == dtpclockout) && !clockTimeValid(edit->text())) {
        edit->setText(clockOnEntry_);
        edit->setFocus();
    }
}

void Tqvlocation::loadRow(Table& t)
{
    edtplacedesc->setText(t.field("l7desc").asString());
    dtpclockin->setText(t.field("l7clockin").asString().trimmed());
    dtpclockout->setText(t.field("l7clockout").asString().trimmed());
    // A margin never filled in is shown as 0, which marginValid accepts.
    edtmargin->setText(QString::number(t.field("l7margin").isNull() ? 0 : t.field("l7margin").asInteger()));
}

void Tqvlocation::clearRow(bool forNewKey)
{
    // A new location keeps the times and margin shown.
    edtplacedesc->clear();
    // Taking on a new location stops here, so several places with the same hours can be entered
    // one after another without retyping them.
    if (forNewKey) return;
    dtpclockin->clear();
    dtpclockout->clear();
    // Set to 0 and not cleared, since empty text is not a valid margin.
    edtmargin->setText(QStringLiteral("0"));
}

void Tqvlocation::writeRow(Table& t)
{
    t.field("l7desc").setString(edtplacedesc->text().left(20));
    // The tests are repeated because the boxes may hold text that fieldLeft let through or has not
    // seen. A time that fails is stored as an empty string and a margin that fails as 0, so a bad
    // value does not stop the save.
    t.field("l7clockin").setString(clockTimeValid(dtpclockin->text()) ? dtpclockin->text().trimmed() : QString());
    t.field("l7clockout").setString(clockTimeValid(dtpclockout->text()) ? dtpclockout->text().trimmed() : QString());
    t.field("l7margin").setInteger(marginValid(edtmargin->text()) ? edtmargin->text().trimmed().toInt() : 0);
}

QStringList Tqvlocation::gridColumns(Table& t) const
{
    // Four values for the headings after Location, in the same order as in makeGrid; a change to
    // one list needs the same change in the other.
    return {t.field("l7desc").asString(), t.field("l7clockin").asString().trimmed(), t.field("l7clockout").asString().trimmed(),
            QString::number(t.field("l7margin").asInteger())};
}

QWidget* Tqvlocation::firstField() const { return edtplacedesc; }

} // namespace qv
