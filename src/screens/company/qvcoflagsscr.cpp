// "Unusual Company Flags".
#include "screens/company/qvcoflagsscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "company/companyflags.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/screenframe.h"
#include "screens/common/captionedrow.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/savebar.h"
#include "screens/common/screenfit.h"
#include "screens/common/widgetfields.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenhelpers.h"
#include "screens/common/screenregistry.h"
#include "screens/company/settingspage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

using screenhelpers::setBase;

// The edits the operator types into (the others are filled by the pickers or are read-only).
bool typedEdit(const QString& name)
{
    // editLeft takes a value only from the edits named here. A new edit meant for typing must be
    // added, or what is typed in it is ignored.
    static const QStringList typed{QStringLiteral("edtperformname"), QStringLiteral("edtloanint"), QStringLiteral("edtfundcode"),
                                   QStringLiteral("edtmaxmedaid"),   QStringLiteral("edtmaxmeddeps"), QStringLiteral("edtservmaxyrs"),
                                   QStringLiteral("edtservpcent"),   QStringLiteral("edtcatmax")};
    return typed.contains(name);
}

// Works by exclusion: an edit not named here gets the number key check in eventFilter, so a new
// edit for free text has to be added or its letters are refused.
bool numericEdit(const QString& name)
{
    return name != QLatin1String("edtperformname") && name != QLatin1String("edtfundcode");
}

// Edits whose change does not alter how pay is worked out.
bool displayEdit(const QString& name) { return name == QLatin1String("edtfundcode"); }

} // namespace

Tqvcoflags::Tqvcoflags(QWidget* parent) : SettingsScreen(parent)
{
    setObjectName(QStringLiteral("qvcoflags"));
    setWindowTitle(QStringLiteral("Unusual Company Flags"));
    // Makes the widgets only; the company's values come in with the first showEvent.
    buildScreen();
}

Tqvcoflags::~Tqvcoflags() = default;

// ---- layout -------------------------------------------------------------------------------

QComboBox* Tqvcoflags::addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                                const QString& hint)
{
    const auto [row, label, box] = captionedCombo(this, column, name, caption, items, hint);
    // The name is the key that ties things together: combos_, the flag catalogue and the texts
    // handed to applyCompanyFlags are all looked up by it, so it has to be the same in each.
    combos_.insert(name, box);
    box->installEventFilter(this);
    // In an editable box the keys and the focus go to the inner line edit, so the filter sits on
    // both. The boxes must be editable, as lineEdit() would otherwise be null here.
    box->lineEdit()->installEventFilter(this);
    // textActivated comes from the operator's choice and not from setCurrentText, so boxes set
    // from code don't run boxChanged. Typed text arrives through editingFinished instead.
    connect(box, &QComboBox::textActivated, this, [this, box] { boxChanged(box); });
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { boxLeft(box); });
    return box;
}

QLineEdit* Tqvcoflags::addEdit(QVBoxLayout* column, const QString& name, const QString& caption, bool readOnly, const QString& hint)
{
    const auto [row, label, edit] = captionedEdit(this, column, name, caption, hint);
    edit->setReadOnly(readOnly);
    edits_.insert(name, edit);
    // Read-only edits get the filter too, because a click in some of them opens a picker or a
    // period dialog.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { editLeft(edit); });
    return edit;
}

void Tqvcoflags::buildScreen()
{
    const SettingsPage frame = makeSettingsPage(this, 3, VersionLabel::Shown);
    QWidget* page = frame.page;
    edtcompany = frame.company.company;
    edtcompanyname = frame.company.name;
    lblversion = frame.version;
    QHBoxLayout* columns = frame.row;
    const QList<QVBoxLayout*> col = frame.columns;
    // The catalogue's boxes, a third of them to a column.
    const QList<FlagBox>& boxes = companyFlagBoxes();
    int i = 0;
    for (const FlagBox& b : boxes) {
        QStringList items;
        if (b.kind == FlagKind::Letters)
            for (const FlagChoice& ch : b.choices)
                items << ch.shown;
        else
            items << kYes << kNo;
        // Integer division spreads the boxes: with 30 of them, numbers 0 to 9 go to column 0, 10
        // to 19 to column 1 and 20 to 29 to column 2. The number stays below the size, so the
        // column is at most 2.
        addCombo(col[(i++ * 3) / boxes.size()], b.box, b.caption, items, b.hint);
    }
    // The boxes from here on are added outside the catalogue's loop. Where companyFlagBox finds no
    // entry for a name, boxChanged treats the box as a plain Yes/No one.
    addCombo(col[0], QStringLiteral("cmbuseperform"), QStringLiteral("Add Performance Amount to Rate"), {kYes, kNo});
    addCombo(col[0], QStringLiteral("cmbnperform"), QStringLiteral("Use Performance for NSSA + Pension"), {kYes, kNo});
    addEdit(col[0], QStringLiteral("edtperformname"), QStringLiteral("Performance Allowance "), false,
            QStringLiteral("Performance allowance (Code 90) is an optional amount that is added to basic salary when "
                           "calculating Overtime, CILL and Pension/NSSA"));
    addCombo(col[1], QStringLiteral("cmbusecat"), QStringLiteral("Use Categories"), {kYes, kNo});
    addEdit(col[1], QStringLiteral("edtcatallow"), QStringLiteral("Category Allowance"), true);
    addEdit(col[1], QStringLiteral("edtcatdesc"), QString(), true);
    addEdit(col[1], QStringLiteral("edtcatmax"), QStringLiteral("Absent Incentive Max Days"), false,
            QStringLiteral("Maximum Days allowed for non-absent / category incentive"));
    addEdit(col[1], QStringLiteral("edtloanint"), QStringLiteral("Loan Interest"), false, QStringLiteral("Interest %age used for Loans"));
    addEdit(col[1], QStringLiteral("edtintdedncode"), QStringLiteral("Loan Interest Deduction Code"), true,
            QStringLiteral("Deduction Code used for Interest on Loans"));
    // An edit in spite of its name, so that picked finds it in edits_ and can write the
    // deduction's description into it.
    addEdit(col[1], QStringLiteral("lbldednname"), QString(), true);
    addEdit(col[1], QStringLiteral("edtfundcode"), QStringLiteral("Pension Fund Code"), false,
            QStringLiteral("Old Mutual or ZB Life Pension Fund Code"));
    addEdit(col[2], QStringLiteral("edtmaxmedaid"), QStringLiteral("Max Company Medical Aid"), false,
            QStringLiteral("Used for Automatic Medical Aid"));
    addEdit(col[2], QStringLiteral("edtmaxmeddeps"), QStringLiteral("Max No of Children for Medical Aid"));
    addEdit(col[2], QStringLiteral("edtservallowcode"), QStringLiteral("Code"), true);
    addEdit(col[2], QStringLiteral("edtservdesc"), QString(), true);
    addEdit(col[2], QStringLiteral("edtservmaxyrs"), QStringLiteral("Max Years for Service Allowance"), false,
            QStringLiteral("Leave as Zero if no Maximum"));
    addEdit(col[2], QStringLiteral("edtservpcent"), QStringLiteral("Service Allowances %age"));
    addEdit(col[2], QStringLiteral("edtchgdedn"), QStringLiteral("Bank Charges Dedn Code"), true);
    addEdit(col[2], QStringLiteral("edtchgdesc"), QString(), true);
    // The arrears start is chosen through the period dialogs, never typed.
    addEdit(col[2], QStringLiteral("edtfromperiod"), QStringLiteral("1st Arrears Period"), true);
    addEdit(col[2], QStringLiteral("edtfromdate"), QString(), true);
    addEdit(col[2], QStringLiteral("edtscryear"), QStringLiteral("Year"), true);

    // The code pickers: the company's allowances, and its deductions 1 to 80.
    auto grid = [this](const char* name, const QStringList& heads) {
        QTableWidget* g = makeGrid(this, name, heads, {.oneRow = false, .rowHeads = true});
        // Hidden until openPicker fills and shows it; picked hides it again after a choice.
        g->hide();
        connect(g, &QTableWidget::cellClicked, this, [this, g](int r, int) { picked(g, r); });
        return g;
    };
    dbgallow = grid("dbgallow", {QStringLiteral("A1ALLOW"), QStringLiteral("A1DESC")});
    dbgdedn = grid("dbgdedn", {QStringLiteral("D1DEDN"), QStringLiteral("D1DESC")});
    columns->addWidget(dbgallow);
    columns->addWidget(dbgdedn);

    const SaveExitBar bar = placeSettingsPage(this, page, QStringLiteral("E&xit "));
    imgupdate = bar.imgupdate;
    btnupdate = bar.btnupdate;
    imgexit = bar.imgexit;
    btnexit = bar.btnexit;
    connect(btnupdate, &QPushButton::clicked, this, &Tqvcoflags::saveflags);
}

// ---- load and rules -------------------------------------------------------------------------

void Tqvcoflags::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (loaded_)
        return;   // set up once per opening: a message closing does not undo the operator's choices
    // Set before the work below, so that another show event arriving during the loading does not
    // start it a second time.
    loaded_ = true;
    Context& c = ctx();
    a003startup();
    a69rdsalgen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    lblversion->setText(c.versioncaption);
    loadflags();
}

void Tqvcoflags::loadflags()
{
    Context& c = ctx();
    readCompanyFlags();
    // While this is up, boxChanged, editLeft and applyflags return at once, so the rules don't run
    // on a half-filled screen. applyflags then runs once below, with the texts in place.
    loading_ = true;
    showTexts(companyFlagsToScreen());
    a29editcolour();
    a28backcolour();
    recolourflags();
    loading_ = false;
    applyflags();
    // The three marks are cleared last, so nothing done while loading counts as an operator's
    // change. After a written save this is also what makes the screen count as saved.
    c.changed = N;
    settingsChanged_ = false;
    unsaved_ = false;
}

// Every box and edit in the background colour, the two colour boxes each in its own colour.
void Tqvcoflags::recolourflags()
{
    const Context& c = ctx();
    for (QComboBox* b : std::as_const(combos_))
        ComboBoxField(b).setBackground(c.backcolour);
    for (QLineEdit* e : std::as_const(edits_))
        setBase(e, c.backcolour);
    // Has to come after the loops, which have just painted the two colour boxes in the background
    // colour along with the others.
    showcolours();
}

void Tqvcoflags::refontflags()
{
    // Sizes below 8 are raised to 8: a p7font of 0 gives 8, and 12 stays 12.
    const int size = std::max(ctx().p7font, 8);
    auto refont = [size](QWidget* w) {
        QFont f = w->font();
        f.setPointSize(size);
        w->setFont(f);
    };
    for (QComboBox* b : std::as_const(combos_))
        refont(b);
    for (QLineEdit* e : std::as_const(edits_))
        refont(e);
}

void Tqvcoflags::showcolours()
{
    Context& c = ctx();
    // The focus colour of the box's letter, without the background's say on it.
    const QColor keep = c.editcolour;
    a29editcolour();
    // A name missing from combos_ gives a null box, which ComboBoxField passes over.
    ComboBoxField(combos_.value(QStringLiteral("cmbflag9"))).setBackground(c.editcolour);
    // The colour was changed just to paint this box; the one in force for entering a control goes
    // back into the context.
    c.editcolour = keep;
    ComboBoxField(combos_.value(QStringLiteral("cmbflag29"))).setBackground(c.backcolour);
}

// The focus colour chosen: the next box entered shows it.
void Tqvcoflags::takefocuscolour()
{
    // a29editcolour runs before a28backcolour, as in loadflags and takebackcolour, because the
    // background also has a say in the focus colour. Keep the order the same in the three places.
    a29editcolour();
    a28backcolour();
    showcolours();
}

// The background colour chosen: the whole screen is repainted in it.
void Tqvcoflags::takebackcolour()
{
    a29editcolour();
    a28backcolour();
    recolourflags();
    refontflags();
}

void Tqvcoflags::showTexts(const QHash<QString, QString>& texts)
{
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (QComboBox* b = combos_.value(it.key())) {
            b->setCurrentText(it.value());
            // settled_ holds the last accepted text of each control, and boxChanged and editLeft
            // compare against it. Without this line, leaving an untouched control could count as a
            // change.
            settled_[b] = it.value();
        } else if (QLineEdit* e = edits_.value(it.key())) {
            e->setText(it.value());
            settled_[e] = it.value();
        }
    }
}

void Tqvcoflags::applyflags()
{
    if (loading_)
        return;
    FlagTexts t;
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        t[it.key()] = it.value()->currentText();
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        t[it.key()] = it.value()->text();
    // applyCompanyFlags may alter the texts it is given, so a copy is kept and only those that
    // differ are written back. A correction made by the rules also becomes the settled text, so it
    // is not taken for the operator's change later.
    const FlagTexts before = t;
    const FlagLayout l = applyCompanyFlags(t);
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        if (QComboBox* b = combos_.value(it.key())) {
            // Setting text from code raises neither textActivated nor editingFinished, so this
            // does not lead back into boxChanged or editLeft.
            b->setCurrentText(it.value());
            settled_[b] = it.value();
        } else if (QLineEdit* e = edits_.value(it.key())) {
            e->setText(it.value());
            settled_[e] = it.value();
        }
    }
    for (auto it = l.shown.begin(); it != l.shown.end(); ++it) {
        // A name in neither map gives null and is skipped. It is the control's parent that is
        // shown or hidden, so whatever shares that parent goes with it.
        QWidget* w = combos_.contains(it.key()) ? static_cast<QWidget*>(combos_.value(it.key())) : edits_.value(it.key());
        if (w)
            w->parentWidget()->setVisible(it.value());
    }
}

// ---- the operator's changes -----------------------------------------------------------------

void Tqvcoflags::mark(bool pay)
{
    // changed makes closedown ask about saving, unsaved_ makes it read the settings again, and
    // settingsChanged_ tells saveCompanyFlags that something affecting pay was altered. They are
    // separate because closedown clears changed before it looks at unsaved_.
    ctx().changed = Y;
    unsaved_ = true;
    if (pay)
        settingsChanged_ = true;
}

void Tqvcoflags::boxChanged(QComboBox* box)
{
    if (loading_)
        return;
    const QString name = box->objectName();
    QString t = box->currentText();
    const FlagBox* b = companyFlagBox(name);
    // Typed text is brought to an allowed one first. For a box outside the catalogue anything but
    // an exact Yes or No becomes No, so "yes" ends as No.
    t = b ? flagTyped(*b, t) : (t == kYes || t == kNo ? t : kNo);
    if (box->currentText() != t)
        box->setCurrentText(t);
    // One change can arrive more than once: by the choice from the list, by editingFinished and by
    // the loss of focus. Only the first gets past this test.
    if (t == settled_.value(box))
        return;
    settled_[box] = t;
    Context& c = ctx();
    if (name == QLatin1String("cmbuseperform")) {
        // Used for overtime and CILL; the second box says whether for NSSA and pension too.
        c.c2useperform = t == kYes ? Y : N;
        if (t == kYes) {
            combos_.value(QStringLiteral("cmbnperform"))->setCurrentText(kYes);
            settled_[combos_.value(QStringLiteral("cmbnperform"))] = kYes;
        }
        mark(true);
    } else if (name == QLatin1String("cmbnperform")) {
        // c2useperform holds the answers of both boxes in one letter: "N" for not used, "P" for
        // overtime and CILL without NSSA and pension, "Y" for those as well.
        c.c2useperform = t == kYes ? Y : QStringLiteral("P");
        mark(true);
    } else {
        // A box without a catalogue entry counts as affecting pay; one with an entry goes by its
        // marks.
        mark(!b || b->marks == FlagMarks::Pay);
    }
    applyflags();
    // The colours are taken after applyflags, the step that hands the box's new text on; taken
    // earlier they could still be those of the former choice.
    if (name == QLatin1String("cmbflag9"))
        takefocuscolour();
    else if (name == QLatin1String("cmbflag29"))
        takebackcolour();
}

void Tqvcoflags::boxDoubleClicked(QComboBox* box)
{
    const FlagBox* b = companyFlagBox(box->objectName());
    // Catalogue boxes step to their next choice. Others swap Yes and No, and any text but Yes
    // becomes Yes.
    const QString t = b ? flagNext(*b, box->currentText()) : (box->currentText() == kYes ? kNo : kYes);
    box->setCurrentText(t);
    // Called directly, since setCurrentText does not raise textActivated and the new text would
    // otherwise not be taken.
    boxChanged(box);
}

void Tqvcoflags::boxLeft(QComboBox* box)
{
    // Both editingFinished and the loss of focus lead here, so this may run twice for one leaving;
    // the second call finds the text already settled.
    boxChanged(box);
    ComboBoxField left(box);
    n19backcolour(left);
    // n19backcolour has just given the box its colour for being left, which would be wrong for the
    // two colour boxes, so they are painted again.
    showcolours();
}

void Tqvcoflags::editLeft(QLineEdit* edit)
{
    if (loading_ || edit->isReadOnly())
        return;
    const QString name = edit->objectName();
    // Pressing Enter and then leaving raises editingFinished twice; the comparison with the
    // settled text stops the second from marking a change.
    if (!typedEdit(name) || edit->text() == settled_.value(edit))
        return;
    QString shown;
    if (!takeFlagEdit(name, edit->text(), shown)) {
        // Refused: the text of entry back, the setting as it was.
        edit->setText(settled_.value(edit));
        edit->setFocus();
        return;
    }
    // The text shown is the one takeFlagEdit gives back, which need not be what was typed, and
    // that one is settled.
    edit->setText(shown);
    settled_[edit] = shown;
    // A new pension fund code asks to be saved but leaves settingsChanged_ alone, as it does not
    // alter how pay is worked out.
    mark(!displayEdit(name));
    LineEditField left(edit);
    n18edtback(left);
    applyflags();
}

void Tqvcoflags::openPicker(QTableWidget* grid, const QString& target)
{
    // The letter has a meaning only together with the grid: "C" is the category allowance in
    // dbgallow but the bank charges deduction in dbgdedn. "S" stands for the service allowance and
    // "I" for the loan interest deduction.
    target_ = target;
    const Context& c = ctx();
    const bool allow = grid == dbgallow;
    QSqlQuery q = dm().ibquorin.exec(
        allow ? QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? order by a1allow")
              : QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn between 1 and 80 order by d1dedn"),
        {c.c2comp});
    // Emptied first, because the grid is filled afresh at each opening and the rows would
    // otherwise be added to the former ones. picked relies on the code being in column 0 and the
    // description in column 1.
    grid->setRowCount(0);
    while (q.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(q.value(0).toInt())));
        grid->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    grid->show();
    grid->setFocus();
}

void Tqvcoflags::picked(QTableWidget* grid, int row)
{
    Context& c = ctx();
    const int code = grid->item(row, 0)->text().toInt();
    const QString desc = grid->item(row, 1)->text();
    // settled_ is not updated here: these edits are read-only, and editLeft returns at once for
    // such an edit.
    auto put = [this](const char* codeBox, const char* descBox, int value, const QString& text) {
        edits_.value(QString::fromLatin1(codeBox))->setText(QString::number(value));
        edits_.value(QString::fromLatin1(descBox))->setText(text);
    };
    // The chosen code goes to the context as well as to the edits, so both must be changed when a
    // new target is added.
    if (grid == dbgallow) {
        if (target_ == QLatin1String("S")) {
            c.q1servallowcode = code;
            put("edtservallowcode", "edtservdesc", code, desc);
        } else {
            c.p7catallow = code;
            put("edtcatallow", "edtcatdesc", code, desc);
        }
    } else if (target_ == QLatin1String("I")) {
        c.p7intdedncode = code;
        put("edtintdedncode", "lbldednname", code, desc);
    } else {
        c.q1chgdedn = code;
        put("edtchgdedn", "edtchgdesc", code, desc);
    }
    // A pick counts as a pay change even when the same code is chosen again.
    mark(true);
    grid->hide();
    applyflags();
}

// ---- the arrears start ------------------------------------------------------------------------

void Tqvcoflags::chooseArrearsYear()
{
    Context& c = ctx();
    QLineEdit* year = edits_.value(QStringLiteral("edtscryear"));
    const QString yearOnEntry = year->text(), periodOnEntry = edits_.value(QStringLiteral("edtfromperiod"))->text();
    // The dialog chooses the year only and keeps the range: the period shown stays the start's.
    c.viewyear = yearOnEntry.toInt();
    // Both ends are set to the period shown, so toperiod can serve as the start below. With period
    // 3 of 2023 shown and 2022 chosen, takeArrearsStart gets 3 and 2022. An empty box gives 0.
    c.fromperiod = c.toperiod = periodOnEntry.toInt();
    // Noted before the call, because n25chgyear gives no result that would tell whether there was
    // a chooser to run.
    const bool chooser = bool(rangeDialogs().showperiodrange);
    LineEditField field(year);
    n25chgyear(field);
    if (!chooser)
        return;   // the chooser said it is not available: the start stays
    if (!takeArrearsStart(c.toperiod, c.viewyear)) {
        // n25chgyear was given this edit and may have written the new year into it, so a refused
        // start needs the former text back.
        year->setText(yearOnEntry);
        return;
    }
    showArrearsStart(c.toperiod, c.viewyear, yearOnEntry, periodOnEntry);
}

void Tqvcoflags::chooseArrearsPeriod()
{
    Context& c = ctx();
    const QString yearOnEntry = edits_.value(QStringLiteral("edtscryear"))->text();
    const QString periodOnEntry = edits_.value(QStringLiteral("edtfromperiod"))->text();
    c.kindletter = QStringLiteral("F");
    c.viewyear = yearOnEntry.toInt();
    c.fromperiod = c.toperiod = periodOnEntry.toInt();
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    if (!rangeDialogs().showperiodrange())
        return;   // cancelled
    // A refusal needs no text put back, since the edits are not written until showArrearsStart.
    if (!takeArrearsStart(c.fromperiod, c.viewyear))
        return;
    showArrearsStart(c.fromperiod, c.viewyear, yearOnEntry, periodOnEntry);
}

void Tqvcoflags::showArrearsStart(int period, int year, const QString& yearOnEntry, const QString& periodOnEntry)
{
    const QString p = QString::number(period), y = QString::number(year);
    for (const auto& [name, text] : {std::pair{"edtfromperiod", p}, std::pair{"edtscryear", y},
                                     std::pair{"edtfromdate", arrearsPayDay(period, year)}}) {
        QLineEdit* e = edits_.value(QString::fromLatin1(name));
        e->setText(text);
        // Settled along with the text, so the three edits and settled_ stay in step.
        settled_[e] = text;
    }
    // Compared as text with what stood there on entry: choosing period 3 of 2023 again, with "3"
    // and "2023" shown, marks nothing.
    if (p != periodOnEntry || y != yearOnEntry)
        mark(true);
}

// ---- save and close -------------------------------------------------------------------------

void Tqvcoflags::saveflags()
{
    // The control being typed in is taken as if it were left.
    if (QWidget* w = QApplication::focusWidget()) {
        // The button's shortcut or a save key can leave the focus where it was, and then no
        // editingFinished has come. For a combo box the focus is normally on the inner line edit,
        // hence the test for both.
        for (QComboBox* b : std::as_const(combos_))
            if (w == b || w == b->lineEdit())
                boxChanged(b);
        for (QLineEdit* e : std::as_const(edits_))
            if (w == e)
                editLeft(e);
    }
    // loadflags reads the written settings back and clears the marks, so a second save starts from
    // a clean state. With any other result the marks stay up and closedown still knows of the
    // changes.
    if (saveCompanyFlags(settingsChanged_) == FlagSave::Written)
        loadflags();
    // Refused or failed: the edits stay on screen and in the context, still unsaved.
}

void Tqvcoflags::closedown()
{
    if (closed_)
        return;
    // Set before the question and the saving, so a second close request arriving while a message
    // is open returns at once.
    closed_ = true;
    Context& c = ctx();
    if (c.changed == Y && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? ")))
        saveflags();
    // Cleared whatever the answer was. Whether changes are still open is then known from unsaved_,
    // which stays true after a No or a refused save, because it is loadflags that clears it.
    c.changed = N;
    a70salgen();
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvparamtbl, &d.qvdedntbl, &d.qvallowtbl})
        t->close();
    if (unsaved_)
        a003startup();   // what was not saved is read again from the rows
}

bool Tqvcoflags::eventFilter(QObject* watched, QEvent* e)
{
    // For a combo box the watched object may be the box or its inner line edit; box is set for
    // that inner edit too, as the FocusOut case below relies on.
    const auto [box, edit] = watchedControl(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        enterColour({box, edit});
        break;
    case QEvent::FocusOut:
        // Only the inner line edit's loss of focus counts as leaving the box; the same event on
        // the box itself is passed on.
        if (box && watched == box->lineEdit())
            boxLeft(box);
        else if (edit) {
            LineEditField left(edit);
            // Just the colour is put back here; the typed value is taken by editLeft through
            // editingFinished.
            n18edtback(left);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (box) {
            boxDoubleClicked(box);
            // Taking the event keeps the line edit from selecting the word under the mouse.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // Either edit of a pair, code or description, opens the same picker or dialog. The press
        // is not taken, so it still reaches the edit afterwards; a click in an edit not named here
        // just places the cursor.
        if (edit) {
            const QString n = edit->objectName();
            if (n == QLatin1String("edtcatallow") || n == QLatin1String("edtcatdesc"))
                openPicker(dbgallow, QStringLiteral("C"));
            else if (n == QLatin1String("edtservallowcode") || n == QLatin1String("edtservdesc"))
                openPicker(dbgallow, QStringLiteral("S"));
            else if (n == QLatin1String("edtchgdedn") || n == QLatin1String("edtchgdesc"))
                openPicker(dbgdedn, QStringLiteral("C"));
            else if (n == QLatin1String("edtintdedncode") || n == QLatin1String("lbldednname"))
                openPicker(dbgdedn, QStringLiteral("I"));
            else if (n == QLatin1String("edtscryear"))
                chooseArrearsYear();
            else if (n == QLatin1String("edtfromperiod") || n == QLatin1String("edtfromdate"))
                chooseArrearsPeriod();
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tested before the save and leave keys, so a key refused in a number edit goes no
        // further.
        if (edit && numericEdit(edit->objectName()) && refuseNumberKey(k, NumericSet::Amount))
            return true;
        if (saveOrLeaveKey(k))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
