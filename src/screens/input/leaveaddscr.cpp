// The leave transaction dialog.
#include "screens/input/leaveaddscr.h"
#include "screens/common/namedwidgets.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "input/leavetrans.h"
#include "payroll/calc/leavedue.h"
#include "platform/dialogs.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputscreenhelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

using inputscr::kDateFormat;


// The pay date with its dashes turned into slashes, the separator kDateFormat needs to parse it.
QString payDateText() { return QString(ctx().c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')); }

// The value is written out with three decimals first and then put through the same formatter as
// typed quantities, so loaded and typed figures look alike. The parsed value and the "good" flag
// are not needed here.
QString threeDecimals(double v)
{
    QString after, good;
    long double value = 0;
    c01formatamt(QString::number(v, 'f', 3), after, value, good, 3);
    return after;
}

} // namespace

Tqvlveadd::Tqvlveadd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvlveadd"));
    setWindowTitle(QStringLiteral("Add /Change Leave Transaction"));
    // Set before buildScreen, which uses it to decide whether the save and delete controls are
    // connected or hidden and disabled. The save and delete keys below follow the same flag, while
    // leaving works for every access level.
    enquiry_ = ctx().accesslevel == QLatin1String("E");
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    if (!enquiry_) {
        keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
        keys->on(ScreenKey::Delete, [this] { btndeleteClick(); });
    }
}

void Tqvlveadd::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtppt = makeEdit(this, "edtppt", true);
    edtpptname = makeEdit(this, "edtpptname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtltype = makeEdit(this, "edtltype", true);
    edtqty = makeEdit(this, "edtqty", false);
    edtrefer = makeEdit(this, "edtrefer", EditForm{.maxLength = 7});
    edtcomment = makeEdit(this, "edtcomment", EditForm{.maxLength = 40});
    edtleaveallow = makeEdit(this, "edtleaveallow", true);
    cmbttype = makeCombo(this, "cmbttype", {QStringLiteral("Leave Taken"), QStringLiteral("Journal")});
    dtpfrom = makeDate(this, "dtpfrom", kDateFormat);
    dtpto = makeDate(this, "dtpto", kDateFormat);

    int row = 0;
    g->addWidget(edtcompany, row++, 0, 1, 4);
    auto pair = [&](const char* a, QWidget* wa, const char* b, QWidget* wb) {
        g->addWidget(new QLabel(QString::fromLatin1(a), this), row, 0);
        g->addWidget(wa, row, 1);
        if (b) {
            g->addWidget(new QLabel(QString::fromLatin1(b), this), row, 2);
            g->addWidget(wb, row, 3);
        }
        ++row;
    };
    pair("Employee", edtnumber, "Name", edtname);
    pair("First Name", edtfirst, nullptr, nullptr);
    pair("Pay Point", edtppt, "Pay Point Name", edtpptname);
    pair("Current Tax Year", edttaxyear, "Current Pay Period", edtperiod);
    pair("Pay Date", edtpaydate, "Leave Type", edtltype);
    pair("Transaction Type", cmbttype, "Hours/Days", edtqty);
    pair("From Date", dtpfrom, "To Date", dtpto);
    pair("Reference", edtrefer, "Comment", edtcomment);
    pair("Current Lve Allow", edtleaveallow, nullptr, nullptr);
    top->addLayout(g);

    // Cells picked as in any table (one or several), the rows unnumbered.
    dbgltran = makeGrid(this, "dbgltran",
                        {QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Reference"), QStringLiteral("Transaction"),
                         QStringLiteral("Leave"), QStringLiteral("Quantity"), QStringLiteral("From"), QStringLiteral("To"),
                         QStringLiteral("Comment")},
                        GridForm{.pickRows = false, .oneRow = false});
    top->addWidget(dbgltran);

    auto* bar = new QHBoxLayout;
    // Enter in a field of the dialog presses these as Qt's own buttons do.
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"), ButtonForm{.enterMayPress = true});
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"), ButtonForm{.enterMayPress = true});
    // This button and btnexit stay hidden for all users; the images beside them carry the same
    // actions.
    btndelete->hide();
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"), ButtonForm{.enterMayPress = true});
    btnexit->hide();
    imgupdate = makeImage(this, "imgupdate", "Update Record (F9)");
    imgdelete = makeImage(this, "imgdelete", "Delete Record (F6)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addWidget(btnupdate);
    bar->addStretch();
    bar->addWidget(imgupdate);
    bar->addWidget(imgdelete);
    bar->addWidget(imgexit);
    top->addLayout(bar);

    if (enquiry_) {
        // Enquiry access looks only.
        for (QWidget* w : {static_cast<QWidget*>(btnupdate), static_cast<QWidget*>(imgupdate), static_cast<QWidget*>(imgdelete)}) {
            w->hide();
            w->setEnabled(false);
        }
    } else {
        connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
        connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
        connect(btndelete, &QPushButton::clicked, this, [this] { btndeleteClick(); });
        connect(imgdelete, &QToolButton::clicked, this, [this] { btndeleteClick(); });
    }
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(cmbttype, &QComboBox::currentTextChanged, this, [this] {
        // The signal also comes when code sets the box. Until the first fill is over, and while
        // loadRow is filling, activated_ is false, so those settings neither count as changes nor
        // start another row look-up.
        if (activated_) {
            changed_ = true;
            cmbttypeExit();
        }
    });
    // textEdited reports typing only, not setText, so these boxes need no activated_ test.
    // dateChanged below also reports dates set by code and does need it.
    for (QLineEdit* e : {edtqty, edtrefer, edtcomment})
        connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    for (QDateEdit* d : {dtpfrom, dtpto})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (activated_)
                changed_ = true;
        });
    edtqty->installEventFilter(this);
    dtpfrom->installEventFilter(this);
    cmbttype->installEventFilter(this);
}

void Tqvlveadd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The fill happens on the first show only; showing the same dialog again keeps what is in it.
    // activated_ is raised after the fill so that the handlers ignore the values being set.
    if (!activated_) {
        FormActivate();
        activated_ = true;
    }
}

void Tqvlveadd::FormActivate()
{
    Context& c = ctx();
    // The opener passes its choice through shared state: the employee and leave type in the
    // context, and the mode, row key, allowance, due and rate in leavedialog(). These must be set
    // before the dialog is shown.
    const LeaveDialogState& s = leavedialog();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edtnumber->setText(c.m1number);
    // The left join keeps an employee whose pay point has no qvppt row; the name still shows and
    // the pay point description stays empty.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m.m1name, m.m1first, m.m1ppt, p.p1desc from qvmaster m left join qvppt p "
                                                    "on p.p1comp = m.m1comp and p.p1ppt = m.m1ppt where m.m1comp = ? and m.m1number = ?"),
                                     {c.c2comp, c.m1number});
    if (q.next()) {
        edtname->setText(q.value(0).toString().trimmed());
        edtfirst->setText(q.value(1).toString().trimmed());
        edtppt->setText(q.value(2).toString().trimmed());
        edtpptname->setText(q.value(3).toString().trimmed());
    }
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(payDateText());
    edtltype->setText(c.lvedesc.trimmed());
    edtleaveallow->setText(threeDecimals(s.thisallow));
    adding_ = s.adding;
    if (adding_) {
        newtransaction();
        fillGrid();
    } else {
        loadtransaction();
        dbgltran->hide();
    }
    changed_ = false;
    edtqty->setFocus();
    // Recorded here as well as on FocusIn, so that edtqtyExit has a quantity to go back to from
    // the start.
    qtyOnEntry_ = edtqty->text();
}

// Sets the boxes for an empty entry in the current tax year and period, with both dates on the pay
// date. The loaded key fields are left alone, because they are used only while adding_ is false.
void Tqvlveadd::newtransaction()
{
    const Context& c = ctx();
    year_ = c.c2taxyear;
    period_ = c.c2period;
    cmbttype->setCurrentIndex(0);
    edtqty->clear();
    const QDate pay = QDate::fromString(payDateText(), kDateFormat);
    dtpfrom->setDate(pay);
    dtpto->setDate(pay);
    edtrefer->clear();
    edtcomment->clear();
}

void Tqvlveadd::loadtransaction()
{
    const LeaveRowKey& k = leavedialog().key;
    if (!loadRow(k.taxyear, k.period, k.ttype, k.from)) {
        // The row went meanwhile: the dialog adds instead.
        adding_ = true;
        newtransaction();
    }
}

// Looks for one stored transaction of the current employee and leave type and, if it is there,
// turns the dialog to changing that row. Nothing is touched before the row is found, so after a
// false result the boxes, the mode and the loaded key are as they were. dtpfromExit relies on this
// when it tries a key that may not exist.
bool Tqvlveadd::loadRow(int year, int period, const QString& ttype, const QString& from)
{
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l3qty, l3datefrom, l3to, l3comment, l3refer from qvltran where l3comp = ? and "
                                                    "l3number = ? and l3taxyear = ? and l3period = ? and l3lvetype = ? and l3ttype = ? "
                                                    "and l3from = ?"),
                                     {c.c2comp, c.m1number, year, period, c.lvetype.trimmed(), ttype, from});
    if (!q.next())
        return false;
    year_ = year;
    period_ = period;
    // The row's identity and stored quantity are kept apart from the boxes, so that saving and
    // deleting can still name the original row after the user has altered the type, date or
    // quantity.
    loadedType_ = ttype;
    loadedFrom_ = from;
    loadedQty_ = q.value(0).toDouble();
    adding_ = false;
    // The earlier state is put back at the end rather than plain true, because the first load runs
    // inside FormActivate, before the dialog counts as activated.
    const bool keep = activated_;
    activated_ = false;   // loading is not a change
    if (ttype == QLatin1String("B")) {
        // "Bfwd" is not among the standard choices and joins the list only once such a row is
        // loaded. The search first keeps it from being added twice.
        if (cmbttype->findText(QStringLiteral("Bfwd")) < 0)
            cmbttype->addItem(QStringLiteral("Bfwd"));
        cmbttype->setCurrentText(QStringLiteral("Bfwd"));
    } else if (ttype == QLatin1String("T")) {
        cmbttype->setCurrentText(QStringLiteral("Leave Taken"));
    } else if (ttype == QLatin1String("J")) {
        cmbttype->setCurrentText(QStringLiteral("Journal"));
    }
    // Leave taken is shown with its sign turned: a stored -2.5 appears as 2.5. The other types
    // show the stored sign, and loadedQty_ keeps the stored value in each case.
    edtqty->setText(threeDecimals(ttype == QLatin1String("T") ? -loadedQty_ : loadedQty_));
    QDate f = QDate::fromString(q.value(1).toString().trimmed(), kDateFormat);
    // An unreadable from date falls back to the pay date, and an unreadable to date to the from
    // date, so the boxes do not keep dates of an earlier entry.
    if (!f.isValid())
        f = QDate::fromString(payDateText(), kDateFormat);
    QDate t = QDate::fromString(q.value(2).toString().trimmed(), kDateFormat);
    if (!t.isValid())
        t = f;
    dtpfrom->setDate(f);
    dtpto->setDate(t);
    edtcomment->setText(q.value(3).toString().trimmed());
    edtrefer->setText(q.value(4).toString().trimmed());
    activated_ = keep;
    return true;
}

void Tqvlveadd::fillGrid()
{
    const Context& c = ctx();
    // Lists the employee's transactions of this leave type from the view year onwards, leaving out
    // zero quantities. The nine selected fields stand in the order of the grid's columns, so a
    // change to one needs the same change to the other.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l3period, l3paydate, l3refer, l3tdesc, l3ldesc, l3qty, l3datefrom, l3to, "
                                                    "l3comment from qvltran where l3comp = ? and l3number = ? and l3lvetype = ? and "
                                                    "l3qty <> 0 and l3actyear >= ? order by l3taxyear, l3period, l3ttype, l3from"),
                                     {c.c2comp, c.m1number, c.lvetype.trimmed(), c.viewyear});
    dbgltran->setRowCount(0);
    while (q.next()) {
        const int r = dbgltran->rowCount();
        dbgltran->insertRow(r);
        for (int col = 0; col < 9; ++col) {
            // Column 5 is the quantity. It keeps its stored sign here and is not turned round for
            // leave taken as in the quantity box.
            const QString text = col == 5 ? threeDecimals(q.value(col).toDouble()) : q.value(col).toString().trimmed();
            dbgltran->setItem(r, col, new QTableWidgetItem(text));
        }
    }
}

QString Tqvlveadd::transType() const
{
    const QString t = cmbttype->currentText();
    if (t == QLatin1String("Journal"))
        return QStringLiteral("J");
    if (t == QLatin1String("Bfwd"))
        return QStringLiteral("B");
    return QStringLiteral("T");
}

double Tqvlveadd::quantity() const
{
    return double(b11threedec(readAmountText(edtqty->text(), 3, true).value));
}

// An emptied box gets back the quantity it held on entry. Text that the formatter does not accept
// stays as typed.
void Tqvlveadd::edtqtyExit()
{
    if (edtqty->text().trimmed().isEmpty()) {
        edtqty->setText(qtyOnEntry_);
        return;
    }
    QString after, good;
    long double value = 0;
    c01formatamt(edtqty->text(), after, value, good, 3);
    if (good == QLatin1String("Y"))
        edtqty->setText(after);
}

// The transaction type and from date are part of a row's key, so a change to either may point at
// another stored row. If the key is still that of the loaded row, nothing happens. If another row
// of the same year and period has the new key, it is loaded over what the boxes hold. If there is
// none, the reference and comment are cleared, and adding_ stays as it was, so a row being changed
// is still saved against its loaded key.
void Tqvlveadd::dtpfromExit()
{
    const Context& c = ctx();
    if (c.lvetype.trimmed().isEmpty()) {
        edtltype->setFocus();
        return;
    }
    // The look-up and the comparison with loadedFrom_ use the key form of the date from
    // leaveKeyDate, not the text shown in the box.
    const QString from = leaveKeyDate(dtpfrom->date().toString(kDateFormat));
    const QString ttype = transType();
    const bool same = !adding_ && ttype == loadedType_ && from == loadedFrom_;
    if (!same && loadRow(year_, period_, ttype, from))
        return;
    if (!same) {
        edtrefer->clear();
        edtcomment->clear();
        const double qty = quantity();
        // The end date is worked out only from one whole unit upwards: 0.5 truncates to 0 and
        // leaves the to date alone, while 1.5 passes the test and goes to leaveEndDate in full.
        if (ttype == QLatin1String("T") && int(qty) > 0)
            dtpto->setDate(QDate::fromString(leaveEndDate(dtpfrom->date().toString(kDateFormat), qty), kDateFormat));
    }
}

void Tqvlveadd::cmbttypeExit()
{
    const QString t = cmbttype->currentText();
    if (t != QLatin1String("Journal") && t != QLatin1String("Bfwd") && t != QLatin1String("Leave Taken"))
        cmbttype->setCurrentText(QStringLiteral("Leave Taken"));
    // The type is half of the key tested there, so a new type needs the same row look-up as a new
    // from date.
    dtpfromExit();
}

// Swaps the two ordinary types and leaves "Bfwd" as it is. Setting the text fires
// currentTextChanged, which marks the change and looks up the matching row.
void Tqvlveadd::cmbttypeDblClick()
{
    if (cmbttype->currentText() == QLatin1String("Leave Taken"))
        cmbttype->setCurrentText(QStringLiteral("Journal"));
    else if (cmbttype->currentText() == QLatin1String("Journal"))
        cmbttype->setCurrentText(QStringLiteral("Leave Taken"));
}

void Tqvlveadd::btnupdateClick()
{
    if (enquiry_)
        return;
    // Saving by key can happen with the cursor still in the quantity box, when no FocusOut has
    // come to restore or format its text.
    edtqtyExit();
    const Context& c = ctx();
    const LeaveDialogState& s = leavedialog();
    LeaveEntry e;
    e.number = c.m1number;
    e.lvetype = c.lvetype;
    e.ldesc = c.lvedesc;
    e.ttype = transType();
    // This quantity has the sign shown in the box, so leave taken is positive here, while
    // loadedQty_ below has the sign as stored.
    e.qty = quantity();
    e.datefrom = dtpfrom->date().toString(kDateFormat);
    e.dateto = dtpto->date().toString(kDateFormat);
    e.refer = edtrefer->text();
    e.comment = edtcomment->text();
    e.due = s.due;
    e.rate = s.rate;
    // The original key goes along only for a change; for a new transaction the entry's loaded
    // member is left untouched.
    if (!adding_)
        e.loaded = LeaveRowKey{year_, period_, loadedType_, loadedFrom_, loadedQty_};
    const LeaveSaveOutcome out = saveLeaveTransaction(e);
    if (out.result == LeaveSaveResult::Saved) {
        changed_ = false;
        accept();
        return;
    }
    // An unsaved entry keeps the dialog open with its contents and changed_ as they were, and the
    // cursor goes to the box the outcome names, if it is one of these two.
    if (out.focus == QLatin1String("edtqty"))
        edtqty->setFocus();
    else if (out.focus == QLatin1String("cmbttype"))
        cmbttype->setFocus();
}

void Tqvlveadd::btndeleteClick()
{
    if (enquiry_)
        return;
    if (adding_) {
        dialogs().message(QStringLiteral("Nothing to Delete"));
    } else if (dialogs().confirm(QStringLiteral("Are you sure you want to delete this transaction? "))) {
        // The row deleted is the one last loaded, whatever type, date or quantity the boxes show
        // by now.
        deleteLeaveTransaction(ctx().m1number, ctx().lvetype, LeaveRowKey{year_, period_, loadedType_, loadedFrom_, loadedQty_});
    }
    changed_ = false;
    accept();
}

void Tqvlveadd::btnexitClick()
{
    if (!enquiry_ && changed_ && edtqty->hasFocus() && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) {
        btnupdateClick();
        // A successful save has already closed the dialog through accept(). Going on to reject()
        // would replace the Accepted result that the opener may read.
        if (result() == QDialog::Accepted)
            return;
    }
    changed_ = false;
    // The base class is named because this class's own reject() calls btnexitClick; a plain
    // reject() here would recurse without end.
    QDialog::reject();
}

// Qt calls reject() when the window is closed or Esc reaches the dialog, so those ways out also
// pass through the question about saving.
void Tqvlveadd::reject() { btnexitClick(); }

bool Tqvlveadd::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtqty) {
        if (e->type() == QEvent::FocusIn)
            qtyOnEntry_ = edtqty->text();
        else if (e->type() == QEvent::FocusOut)
            edtqtyExit();
        else if (e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount))
            return true;
    } else if (watched == dtpfrom && e->type() == QEvent::FocusOut) {
        // The look-up waits until the box is left, as doing it on each dateChanged would load rows
        // for dates only passed through while typing. FocusOut also comes when another window
        // takes the focus.
        dtpfromExit();
    } else if (watched == cmbttype && e->type() == QEvent::MouseButtonDblClick) {
        cmbttypeDblClick();
        // The double-click is consumed so that the combo box does not act on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void installLeaveAddScreen()
{
    screens().registerScreen(QStringLiteral("Tqvlveadd"), [](QWidget* parent) -> QDialog* { return new Tqvlveadd(parent); });
}

void showleaveadd()
{
    // Made without a parent, so this pointer alone owns the dialog and deletes it on return.
    // create gives null when the screen cannot be made, and the user is told so.
    std::unique_ptr<QDialog> dlg(screens().create(QStringLiteral("Tqvlveadd"), nullptr));
    if (!dlg) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    screens().runModal(dlg.get());
}

} // namespace qv
