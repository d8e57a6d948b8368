// "Useful Company Parameters".
#include "screens/codes/qvcoparamscr.h"

#include "codes/allowcodes.h"
#include "codes/paramswitches.h"
#include "codes/systemcodes.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "employees/photos.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/captionedrow.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/savebar.h"
#include "screens/common/screenfit.h"
#include "screens/common/widgetfields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

// Only the Base role of the palette is replaced, so the widget's other colours stay. The
// constructor's layout, colourcontrols and boxExit all set the field background through here.
void setBase(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// Font and colour go separate ways: bold, italic and underline through the font, the colour
// through a style sheet on this one label.
void styleLabel(QLabel* l, const char* colour, bool underline = false)
{
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(underline);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
}

// The boxes whose texts come from lists of their own, not from the switch catalogue.
bool ownList(const QString& name)
{
    // boxChanged deals with cmbstdpmethod, cmbfont and cmbpayslipflag before it asks here, so in
    // practice the answer matters for the two masterfile order boxes.
    return name == QLatin1String("cmbpayslipflag") || name == QLatin1String("cmbstdpmethod")
           || name == QLatin1String("cmbfont") || name == QLatin1String("cmbprintsort") || name == QLatin1String("cmbsort");
}

} // namespace

// The controls are built before anything can fail, so the dialog is complete even when the photo
// folder is missing. On that path the start-up, the tables and the headings are skipped, and
// notOpened_ and closed_ are what the later methods go by.
Tqvcoparam::Tqvcoparam(QWidget* parent) : SettingsScreen(parent)
{
    setObjectName(QStringLiteral("qvcoparam"));
    setWindowTitle(QStringLiteral("Useful Company Parameters"));
    buildScreen();

    // The photos "Images" folder holds the logo pictures; without it the screen does not open.
    Context& c = ctx();
    c.photokind = QStringLiteral("P");
    try {
        d51photofolder();
    } catch (const PhotoFolderError& e) {
        dialogs().error(e.text());
        // The constructor cannot refuse the dialog itself. It leaves this flag, and showEvent
        // rejects the dialog once it is shown.
        notOpened_ = true;
        closed_ = true;   // nothing was loaded, so nothing is asked or written when it goes
        return;
    }
    // The screen keeps its own copy of the folder. The logo list, the stored logo and a picked
    // logo all build their paths from this copy and not from the context.
    photoFolder_ = c.photofolder;

    c.regenflag = N;
    a003startup();
    opentables();
    a69rdsalgen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    lblversion->setText(c.versioncaption);
    // The caption follows the company's time unit: "H" makes it speak of hours, any other value of
    // days. The test covers a catalogue that has no such box.
    if (QLabel* l = labels_.value(QStringLiteral("cmbresethrs")))
        l->setText((c.c2timehd == QLatin1String("H") ? QStringLiteral("Reset Hours ") : QStringLiteral("Reset Days "))
                   + QStringLiteral(" to zero in Pay Update"));
}

Tqvcoparam::~Tqvcoparam() = default;

// ---- layout -------------------------------------------------------------------------------

QComboBox* Tqvcoparam::addCombo(QWidget* column, const QString& name, const QString& caption, const QStringList& items,
                                const QString& hint)
{
    // The box must be editable, because its line edit is used below without a test. Name, box and
    // label are registered under the same name, and that name is the key by which
    // switchestoscreen, screentoswitches and applyLayout find the control.
    const auto [row, label, box] = captionedCombo(column, column->layout(), name, caption, items, hint);
    styleLabel(label, "navy");
    box->setStyleSheet(QStringLiteral("color: blue"));
    combos_.insert(name, box);
    labels_.insert(name, label);
    // Mouse and key events can arrive at the box or at the line edit inside it, so both are
    // watched. eventFilter brings the two back to the same box.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    // Both signals lead to boxChanged: a pick from the list, and typed text when it is finished.
    // Neither textActivated nor editingFinished is sent by setCurrentText, so filling the box from
    // code does not count as an operator's change. When both come for one change, the second finds
    // the text already settled and does nothing.
    connect(box, &QComboBox::textActivated, this, [this, box] { boxChanged(box); });
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { boxChanged(box); });
    return box;
}

// The counterpart of addCombo for plain fields: registered by name, watched by eventFilter, and
// its value taken by editExit when editing finishes.
QLineEdit* Tqvcoparam::addEdit(QWidget* column, const QString& name, const QString& caption)
{
    const auto [row, label, edit] = captionedEdit(column, column->layout(), name, caption);
    styleLabel(label, "navy");
    edit->setStyleSheet(QStringLiteral("color: blue"));
    edits_.insert(name, edit);
    labels_.insert(name, label);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { editExit(edit); });
    return edit;
}

void Tqvcoparam::buildScreen()
{
    // The fields stand on a page that scrolls when the display is too small for them; the buttons
    // stay in view below it. The page comes first, so the fields keep their tab order on it.
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* outer = new QVBoxLayout(page);

    // Top line.
    auto* top = new QHBoxLayout;
    imglogo = makeLabel(this, "imglogo", {});
    imglogo->setFixedSize(64, 48);
    const CompanyHeading company = makeCompanyHeading(this);
    edtcompany = company.company;
    edtcompanyname = company.name;
    for (QLineEdit* e : {edtcompany, edtcompanyname}) {
        setBase(e, QColor(QStringLiteral("#A6CAF0")));   // sky blue
    }
    lblversion = makeLabel(this, "lblversion", QString());
    top->addWidget(imglogo);
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(lblversion);
    // addCombo places its row in the layout of the column it is given, so this holder needs a
    // layout of its own before the second-semester box can be put on the top line.
    auto* sepsemHolder = new QWidget(this);
    sepsemHolder->setLayout(new QVBoxLayout);
    sepsemHolder->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(sepsemHolder);
    outer->addLayout(top);

    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    QWidget* col[3];
    for (QWidget*& w : col) {
        w = new QWidget(this);
        auto* v = new QVBoxLayout(w);
        v->setAlignment(Qt::AlignTop);
        columns->addWidget(w);
    }
    auto heading = [&](QWidget* column, const QString& text) {
        auto* l = new QLabel(text, column);
        styleLabel(l, "maroon", true);
        column->layout()->addWidget(l);
    };
    // Builds one switch box from its catalogue entry: a Letters switch offers its own choices, any
    // other kind "Yes" and "No". A hidden switch is still built and registered, so its text keeps
    // going through screentoswitches; just its row is out of sight.
    auto catalogueBox = [&](QWidget* column, const SwitchBox& b) {
        QStringList items;
        if (b.kind == SwitchKind::Letters) {
            for (const SwitchChoice& ch : b.choices)
                items << ch.shown;
        } else {
            items << kYes << kNo;
        }
        QComboBox* box = addCombo(column, b.box, b.caption, items, b.hint);
        if (b.hidden)
            box->parentWidget()->hide();
    };
    // Lays out one group in catalogue order. The callback runs before and after each box, which
    // lets a column slip in controls that are not in the catalogue next to a named neighbour. The
    // second-semester box is passed over because it is built on the top line.
    auto group = [&](QWidget* column, SwitchGroup g, const std::function<void(const QString&, bool)>& around) {
        for (const SwitchBox& b : switchBoxes()) {
            if (b.group != g || b.box == QLatin1String("cmbsepsem"))
                continue;
            around(b.box, true);
            catalogueBox(column, b);
            around(b.box, false);
        }
    };

    // Column one.
    heading(col[0], QStringLiteral("Common Flags"));
    group(col[0], SwitchGroup::CommonFlags, [](const QString&, bool) {});
    heading(col[0], QStringLiteral("Other Options"));
    group(col[0], SwitchGroup::OtherOptions, [&](const QString& box, bool before) {
        if (!before && box == QLatin1String("cmbflag6")) {
            // Both order boxes start empty; their captions depend on the number of pay points and
            // are filled by FormActivate.
            addCombo(col[0], QStringLiteral("cmbprintsort"), QStringLiteral("Masterfile Order (Reports)"), {});
            addCombo(col[0], QStringLiteral("cmbsort"), QStringLiteral("Masterfile Order (Screens)"), {});
        }
    });

    // Column two.
    heading(col[1], QStringLiteral("Banking Details"));
    group(col[1], SwitchGroup::BankingDetails, [&](const QString& box, bool before) {
        if (before && box == QLatin1String("cmbcellacnt"))
            addCombo(col[1], QStringLiteral("cmbstdpmethod"), QStringLiteral("Standard Payment Method"), standardMethods());
        if (!before && box == QLatin1String("cmbcellacnt")) {
            QLineEdit* e = addEdit(col[1], QStringLiteral("edtminbank"), QStringLiteral("Minimum Amount for Bank Transfers"));
            e->setAlignment(Qt::AlignRight);
        }
    });
    heading(col[1], QStringLiteral("Payslip Options"));
    group(col[1], SwitchGroup::PayslipOptions, [&](const QString& box, bool before) {
        if (before && box == QLatin1String("cmbblankcomment"))
            addCombo(col[1], QStringLiteral("cmbpayslipflag"), QStringLiteral("Select Payslip Preference"), payslipKinds());
        if (!before && box == QLatin1String("cmbgcola")) {
            QLineEdit* code = addEdit(col[1], QStringLiteral("edtgcolallow"), QStringLiteral("Cost of Living Allowance Code"));
            // The code is never typed. A press on the field opens the allowance grid, and a click
            // on a grid row sets the code.
            code->setReadOnly(true);
            QLineEdit* desc = makeEdit(code->parentWidget(), "edtgcoladesc", true);
            code->parentWidget()->layout()->addWidget(desc);
            // The description is registered by hand and not through addEdit. It gets the common
            // colour and can be found by name, but has no exit handling and is not watched, since
            // it is for display.
            edits_.insert(desc->objectName(), desc);
            dbgallow = makeGrid(col[1], "dbgallow", {QStringLiteral("A1ALLOW"), QStringLiteral("A1DESC")},
                                {.oneRow = false,
                                 .rowHeads = true,
                                 .hint = QStringLiteral("Click on Allowance Code to be used")});
            dbgallow->setColumnWidth(0, 40);
            dbgallow->setColumnWidth(1, 165);
            dbgallow->hide();
            dbgallow->installEventFilter(this);
            col[1]->layout()->addWidget(dbgallow);
            connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) {
                Context& c = ctx();
                const int code = dbgallow->item(r, 0)->text().toInt();
                // The table must stand on the clicked row before e89allowfields runs, as the code
                // is then taken from c.allowcode. When the row is not found q1gcola stays as it
                // was, and showcolallow shows that earlier code again.
                if (dm().qvallowtbl.ensureOpen().locate(QStringLiteral("a1comp;a1allow"), {c.c2comp, code})) {
                    e89allowfields();
                    c.q1gcola = c.allowcode;
                }
                showcolallow();
                dbgallow->hide();
                mark(false);
                screentoswitches();
            });
        }
    });

    // Column three (the second-semester box sits on the top line).
    if (const SwitchBox* b = switchBox(QStringLiteral("cmbsepsem"))) {
        QComboBox* box = addCombo(sepsemHolder, b->box, QString(), {kYes, kNo}, b->hint);
        // The box has an empty caption here, so its label is hidden and takes no room on the top
        // line.
        labels_.value(b->box)->hide();
        Q_UNUSED(box);
    }
    // Adds one catalogue switch to the third column; a name the catalogue does not know is left
    // out without a message. The calls are made one by one because plain name fields stand between
    // the switches.
    auto third = [&](const char* name) {
        if (const SwitchBox* b = switchBox(QString::fromLatin1(name)))
            catalogueBox(col[2], *b);
    };
    third("cmbhighnote");
    third("cmbnickname");
    third("cmbprintloanname");
    addEdit(col[2], QStringLiteral("edtloanname"), QStringLiteral("Loan Name for Menu"));
    addEdit(col[2], QStringLiteral("edtstimename"), QStringLiteral("Short Time Name"));
    addEdit(col[2], QStringLiteral("edtpenname"), QStringLiteral("Pension Code 90 Name"));
    addEdit(col[2], QStringLiteral("edtpen2name"), QStringLiteral("Pension 2 Code 88 Name"));
    addEdit(col[2], QStringLiteral("edtfunname"), QStringLiteral("Funeral Name"));
    addEdit(col[2], QStringLiteral("edtunionname"), QStringLiteral("Union Name"));
    third("cmbflag5");
    {
        QComboBox* font = addCombo(col[2], QStringLiteral("cmbfont"), QStringLiteral("Grid Font"),
                                   {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")});
        // On the line of "Use Company Logo".
        QWidget* fontRow = font->parentWidget();
        // Adding the row to another layout takes it out of the column and makes it a child of the
        // logo row. The logo box must therefore exist by now, and hiding its row would hide the
        // font box too.
        combos_.value(QStringLiteral("cmbflag5"))->parentWidget()->layout()->addWidget(fontRow);
    }
    third("cmbgridstyle");
    addEdit(col[2], QStringLiteral("edtlogo"), QStringLiteral("Logo"));
    lblicons = new QLabel(QStringLiteral("Icons in Folder"), col[2]);
    lbljpg = new QLabel(QStringLiteral("(*.jpg)"), col[2]);
    lblico = new QLabel(QStringLiteral("(*.ico)"), col[2]);
    flbcurrent = makeNamed<QListWidget>(col[2], "flbcurrent");
    for (QWidget* w : std::initializer_list<QWidget*>{lblicons, lbljpg, lblico, flbcurrent}) {
        col[2]->layout()->addWidget(w);
        w->hide();
    }
    flbcurrent->installEventFilter(this);
    // The list shows bare file names, so the folder is put in front again. A double click also
    // sends the single click first; picklogo then runs twice, but the second run finds the same
    // name settled and marks nothing.
    connect(flbcurrent, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        picklogo(QDir(photoFolder_).filePath(it->text()));
        screentoswitches();
    });
    connect(flbcurrent, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        picklogo(QDir(photoFolder_).filePath(it->text()));
        screentoswitches();
    });
    third("cmbusesetwage");
    third("cmbmaxpdays");
    third("cmbautolog");

    // Bottom right: save and exit.
    const SaveExitBar bar = saveExitBar(this, QStringLiteral("E&xit "));
    imgupdate = bar.imgupdate;
    btnupdate = bar.btnupdate;
    imgexit = bar.imgexit;
    btnexit = bar.btnexit;
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(bar.layout);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvcoparam::savecheck);
}

// ---- load -----------------------------------------------------------------------------------

void Tqvcoparam::opentables()
{
    Tqvdtm& d = dm();
    // Old filters are dropped on all four tables first. The allowance filter comes after that and
    // before the grid is filled, because fillAllowGrid copies whatever rows the table shows at
    // that moment.
    for (Table* t : {&d.qvparamtbl, &d.qvdedntbl, &d.qvallowtbl, &d.qvquesttbl}) {
        t->setFiltered(false);
        t->ensureOpen();
    }
    e90filterallow();   // the codes the grid offers
    fillAllowGrid();
}

// Copies the filtered allowance codes into the grid, code in column 0 and description in column 1.
// The click handler reads the code back from column 0 as a number, so the column order matters.
// The rows are copies: a later change in the table is not seen until the grid is filled again.
void Tqvcoparam::fillAllowGrid()
{
    if (!dbgallow)
        return;
    dbgallow->setRowCount(0);
    Table& t = dm().qvallowtbl.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        const int r = dbgallow->rowCount();
        dbgallow->insertRow(r);
        dbgallow->setItem(r, 0, new QTableWidgetItem(QString::number(t.field("a1allow").asInteger())));
        dbgallow->setItem(r, 1, new QTableWidgetItem(t.field("a1desc").asString()));
    }
}

// The rejection is queued so that it runs after the show event has been dealt with. Otherwise
// FormActivate runs on every show event and reads the parameters afresh.
void Tqvcoparam::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (notOpened_) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    FormActivate();
}

// The order lists are filled before readparams on purpose. Clearing an editable box and adding
// items to it changes its text to the first item, which would overwrite a stored choice already on
// screen.
void Tqvcoparam::FormActivate()
{
    Context& c = ctx();
    const bool one = onePayPoint();
    QComboBox* printsort = combos_.value(QStringLiteral("cmbprintsort"));
    printsort->clear();
    printsort->addItems(printOrderCaptions(one));
    QComboBox* sort = combos_.value(QStringLiteral("cmbsort"));
    sort->clear();
    sort->addItems(screenOrderCaptions(one, c.p7flag74 == Y));
    readparams();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Loads the stored parameters and shows them; used when the screen opens and again after a
// successful save. While loading_ is set, boxChanged, editExit and screentoswitches return at
// once, so half-filled controls cannot be written back to the context. One explicit
// screentoswitches follows when all controls are filled.
void Tqvcoparam::readparams()
{
    Context& c = ctx();
    loading_ = true;
    readCoParams();

    // The stored logo's picture.
    c.logopath.clear();
    imglogo->clear();
    // The logo is stored without its extension: "acme" is looked for as acme.jpg in the photo
    // folder. A missing file is passed over without a message, a file that will not load is
    // reported, and logopath is set only once the picture has loaded.
    if (!c.p7logo.isEmpty()) {
        const QString path = QDir(photoFolder_).filePath(c.p7logo + QStringLiteral(".jpg"));
        if (QFileInfo::exists(path)) {
            QPixmap pic;
            if (pic.load(path)) {
                c.logopath = path;
                imglogo->setPixmap(pic.scaled(imglogo->size(), Qt::KeepAspectRatio));
            } else {
                dialogs().error(QStringLiteral("Cannot display this JPG file"));
            }
        }
    }
    // The logo list shows the folder; a stored logo without its picture leaves no logo chosen.
    flbcurrent->clear();
    flbcurrent->addItems(QDir(photoFolder_).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name));
    // This must come before switchestoscreen, which fills the controls from the context.
    if (c.logopath.isEmpty())
        c.p7logo.clear();

    colourcontrols();
    switchestoscreen();
    showcolallow();
    loading_ = false;
    screentoswitches();
    // The flags are cleared last, so that a fresh load counts as unchanged and closing the screen
    // asks nothing.
    c.changed = N;
    c.regenflag = N;
    // The value at load is kept so that savecheck can tell whether this switch was turned on
    // since.
    c.showidatload = c.q1flag21;
}

void Tqvcoparam::colourcontrols()
{
    const Context& c = ctx();
    for (QComboBox* b : std::as_const(combos_))
        setBase(b, c.backcolour);
    for (QLineEdit* e : std::as_const(edits_))
        setBase(e, c.backcolour);
    setBase(flbcurrent, c.backcolour);
}

// Shows the cost of living code with its description. A code of zero or less means none and
// empties both fields; a code that is not found still shows, with an empty description. The shared
// c.allowcode is overwritten on the way, because e88readallow takes no argument and works from the
// context.
void Tqvcoparam::showcolallow()
{
    Context& c = ctx();
    QLineEdit* code = edits_.value(QStringLiteral("edtgcolallow"));
    QLineEdit* desc = edits_.value(QStringLiteral("edtgcoladesc"));
    if (c.q1gcola > 0) {
        c.allowcode = c.q1gcola;
        e88readallow();
        code->setText(QString::number(c.q1gcola));
        desc->setText(c.foundflag == Y ? c.a1desc : QString());
    } else {
        code->clear();
        desc->clear();
    }
    settled_[code] = code->text();
}

// ---- context <-> screen ----------------------------------------------------------------------

void Tqvcoparam::switchestoscreen()
{
    // The qv:: is needed, since the member of the same name hides the free function. The keys are
    // control names; boxes are tried first, then edits, and a key without a control is skipped.
    // The settled text is set with each control, so the fill is not later taken for an operator's
    // change.
    const SwitchTexts t = qv::switchestoscreen();
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (QComboBox* b = combos_.value(it.key()))
            setText(b, it.value());
        else if (QLineEdit* e = edits_.value(it.key())) {
            e->setText(it.value());
            settled_[e] = it.value();
        }
    }
}

// Takes the texts of the controls to the context and then adjusts the screen to the result. It
// runs after each accepted change, because one switch can show, hide or force another.
void Tqvcoparam::screentoswitches()
{
    if (loading_)
        return;
    SwitchTexts t;
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        t[it.key()] = it.value()->currentText();
    // Three fields are left out: the minimum amount reaches the context through minbankExit, the
    // allowance code through the grid click, and the description is for display.
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        if (it.key() != QLatin1String("edtminbank") && it.key() != QLatin1String("edtgcolallow")
            && it.key() != QLatin1String("edtgcoladesc"))
            t[it.key()] = it.value()->text();
    const SwitchLayout l = qv::screentoswitches(t);
    // The call above can replace texts in t. Where one of these three boxes now differs from t,
    // the box is brought in line, and through setText, so that the forced value is not marked as
    // the operator's change.
    for (const char* forced : {"cmbpayslipflag", "cmbdual", "cmbcombine"}) {
        QComboBox* b = combos_.value(QString::fromLatin1(forced));
        if (b && b->currentText() != t.value(QString::fromLatin1(forced)))
            setText(b, t.value(QString::fromLatin1(forced)));
    }
    applyLayout(l);
}

// Applies the layout worked out by the free screentoswitches. Hiding a row does not empty it: its
// text is still collected the next time. The payslip, other-job and logo boxes are used without a
// test, so they must exist; setRowVisible tolerates a missing name.
void Tqvcoparam::applyLayout(const SwitchLayout& l)
{
    combos_.value(QStringLiteral("cmbpayslipflag"))->setEnabled(l.payslipEnabled);
    // The other-job switch is taken only for tax years from 2020 with tables: elsewhere the box is
    // shut, so no change is offered that the save would not keep.
    combos_.value(QStringLiteral("cmbotherjob"))->setEnabled(l.otherJobEnabled);
    setRowVisible(QStringLiteral("cmbmandev"), l.levyRows);
    setRowVisible(QStringLiteral("cmbstds"), l.levyRows);
    setRowVisible(QStringLiteral("cmbben"), l.benefitRow);
    setRowVisible(QStringLiteral("cmbleftstime"), l.shortTimeRow);
    setRowVisible(QStringLiteral("cmbprcodes"), l.codeNumbersRow);
    setRowVisible(QStringLiteral("cmbsignlogo"), l.logoSignatureRow);
    setRowVisible(QStringLiteral("cmbblankcomment"), l.blankCommentRow);
    setRowVisible(QStringLiteral("cmbjointacnts"), l.jointAccountsRow);
    setRowVisible(QStringLiteral("cmbdual"), l.dualRow);
    setRowVisible(QStringLiteral("cmbdualmethod"), l.dualMethodRow);
    // The description shares the row of the code, so it comes and goes with it.
    setRowVisible(QStringLiteral("edtgcolallow"), l.colaRows);
    setRowVisible(QStringLiteral("cmbgradecola"), l.colaRows);
    setRowVisible(QStringLiteral("cmbcolapen"), l.colaRows);
    setRowVisible(QStringLiteral("edtpenname"), l.pensionNames);
    setRowVisible(QStringLiteral("edtpen2name"), l.pensionNames);
    setRowVisible(QStringLiteral("edtfunname"), l.funeralName);
    // The logo row depends on the box's own text and not on the layout.
    setRowVisible(QStringLiteral("edtlogo"), combos_.value(QStringLiteral("cmbflag5"))->currentText() == kYes);
}

// Shows or hides the parent widget of the control, so the caption goes with the field. A name
// found among neither the boxes nor the edits does nothing.
void Tqvcoparam::setRowVisible(const QString& name, bool on)
{
    QWidget* w = combos_.contains(name) ? static_cast<QWidget*>(combos_.value(name)) : edits_.value(name);
    if (w && w->parentWidget())
        w->parentWidget()->setVisible(on);
}

// For texts set by the program: the settled text moves along with the box, so a later boxChanged
// sees no difference and marks nothing.
void Tqvcoparam::setText(QComboBox* box, const QString& text)
{
    box->setCurrentText(text);
    settled_[box] = text;
}

// ---- the operator's changes -----------------------------------------------------------------

void Tqvcoparam::mark(bool regen)
{
    // The flags are only raised here, so a change without regeneration does not cancel one that
    // asked for it earlier. readparams clears both.
    ctx().changed = Y;
    if (regen)
        ctx().regenflag = Y;
}

// Takes a typed or picked text: it is first turned into a valid choice, then compared with the
// settled one, and only a real difference is marked and passed on. A text outside the list in
// cmbsort, for example, falls back to the settled choice, and the method ends without a mark.
void Tqvcoparam::boxChanged(QComboBox* box)
{
    if (loading_)
        return;
    const QString name = box->objectName();
    QString t = box->currentText();
    const SwitchBox* b = switchBox(name);
    if (b)
        t = switchTyped(*b, t);
    else if (name == QLatin1String("cmbstdpmethod"))
        t = standardMethodTyped(t);
    else if (name == QLatin1String("cmbfont"))
        t = fontTyped(t);
    else if (name == QLatin1String("cmbpayslipflag"))
        t = payslipKinds().contains(t) ? t : settled_.value(box);
    else if (ownList(name) && box->findText(t) < 0)
        t = settled_.value(box);
    if (box->currentText() != t)
        box->setCurrentText(t);
    if (t == settled_.value(box))
        return;
    // Settled before the rest, because opening the logo list moves the focus and can bring this
    // method round again for the same box.
    settled_[box] = t;
    bool regen = false;
    // RegenOnChange counts here, RegenOnDoubleClick in boxDoubleClicked; Regen counts in both.
    if (b)
        regen = b->marks == SwitchMarks::Regen || b->marks == SwitchMarks::RegenOnChange;
    mark(regen);
    if (name == QLatin1String("cmbflag5")) {
        if (t == kYes) {
            edits_.value(QStringLiteral("edtlogo"))->parentWidget()->show();
            showLogoList(true);
        } else {
            edits_.value(QStringLiteral("edtlogo"))->clear();
            // The logo field is emptied by the program, so its settled text is emptied too and
            // leaving the field is not a change.
            settled_[edits_.value(QStringLiteral("edtlogo"))] = QString();
            ctx().p7logo.clear();
            ctx().logopath.clear();
            imglogo->clear();
        }
    }
    screentoswitches();
}

// A double click steps the box to its next choice. The new text is settled at once, so the
// editingFinished that may follow does not mark it again.
void Tqvcoparam::boxDoubleClicked(QComboBox* box)
{
    if (!box->isEnabled())
        return;
    const QString name = box->objectName();
    const SwitchBox* b = switchBox(name);
    QString t = box->currentText();
    bool regen = false;
    bool marks = true;
    if (b) {
        t = switchNext(*b, t);
        regen = b->marks == SwitchMarks::Regen || b->marks == SwitchMarks::RegenOnDoubleClick;
    } else if (name == QLatin1String("cmbstdpmethod")) {
        t = standardMethodNext(t);
    } else if (name == QLatin1String("cmbfont")) {
        t = fontNext(t);
        marks = false;   // the font marks a change only when typed or picked
    } else {
        // Steps through the box's own items and wraps round: with three items, index 2 goes to (2
        // + 1) % 3 = 0. A text not in the list goes to the first item, and an empty list leaves
        // the text alone.
        const int i = box->findText(t);
        if (box->count() > 0)
            t = box->itemText(i < 0 ? 0 : (i + 1) % box->count());
    }
    box->setCurrentText(t);
    settled_[box] = t;
    if (marks)
        mark(regen);
    if (name == QLatin1String("cmbflag5") && t == kNo) {
        edits_.value(QStringLiteral("edtlogo"))->clear();
        ctx().p7logo.clear();
        ctx().logopath.clear();
        imglogo->clear();
    }
    screentoswitches();
}

void Tqvcoparam::boxExit(QComboBox* box)
{
    // boxChanged goes first, since showstoresExit compares the text with "Yes" and needs it in its
    // final form.
    boxChanged(box);
    showstoresExit(box);
    setBase(box, ctx().backcolour);
}

void Tqvcoparam::showstoresExit(QComboBox* box)
{
    // Leaving the stores box after switching it to "Yes" writes the stores deduction at once.
    Context& c = ctx();
    if (loading_ || box->objectName() != QLatin1String("cmbshowstores") || box->currentText() != kYes
        || c.entrytext == kYes)
        return;
    c39storesdedn();
    c.entrytext = kYes;   // taken: the same change is not written twice
}

// Takes a field's text when editing ends. An unchanged text is not marked, but the context is
// refreshed either way. The minimum amount goes its own way because it is checked and formatted
// first.
void Tqvcoparam::editExit(QLineEdit* edit)
{
    if (loading_)
        return;
    const QString name = edit->objectName();
    if (name == QLatin1String("edtminbank")) {
        minbankExit();
        return;
    }
    const QString t = edit->text();
    if (t != settled_.value(edit)) {
        // A logo name marks a change without regeneration, and only when it is not empty. The
        // allowance fields are marked by the grid click, so they are left out here; the remaining
        // name fields ask for regeneration.
        if (name == QLatin1String("edtlogo")) {
            if (!t.isEmpty())
                mark(false);
        } else if (name != QLatin1String("edtgcolallow") && name != QLatin1String("edtgcoladesc")) {
            mark(true);
        }
        settled_[edit] = t;
    }
    screentoswitches();
}

void Tqvcoparam::minbankExit()
{
    QLineEdit* e = edits_.value(QStringLiteral("edtminbank"));
    if (e->text() == settled_.value(e))
        return;
    mark(true);
    const AmountText a = readAmountText(e->text(), 2, true);
    // Accepted are amounts from 0 to 5000, both included; text that cannot be read gets the same
    // message. On refusal neither p7minbank nor the settled text is touched, so the field is
    // tested again at the next exit.
    if (!a.ok || a.value < 0 || a.value > 5000) {
        // The amount stays as typed until it is corrected.
        dialogs().message(QStringLiteral("This Amount is too High"));
        e->setFocus();
        return;
    }
    ctx().p7minbank = double(a.value);
    // An entry of 1250 is shown as 1,250.00. The settled text is taken after formatting, otherwise
    // the formatted text would look like a new change.
    e->setText(formatFloat(a.value, QStringLiteral("###,##0.00")));
    settled_[e] = e->text();
}

// The list takes the focus when it opens, and losing that focus is what closes it again in
// eventFilter. Entering the logo field therefore hands the focus straight on to the list.
void Tqvcoparam::showLogoList(bool on)
{
    flbcurrent->setFixedHeight(on ? 330 : 30);
    for (QWidget* w : std::initializer_list<QWidget*>{flbcurrent, lblicons, lbljpg, lblico})
        w->setVisible(on);
    if (on)
        flbcurrent->setFocus();
}

// Turns a picture file into the stored logo name. An empty path or a picture that does not load
// gives an empty name, which clears the field. The change is marked only when the name differs
// from the settled one.
void Tqvcoparam::picklogo(const QString& file)
{
    Context& c = ctx();
    QLineEdit* logo = edits_.value(QStringLiteral("edtlogo"));
    QString name;
    if (!file.isEmpty()) {
        QPixmap pic;
        if (pic.load(file)) {
            imglogo->setPixmap(pic.scaled(imglogo->size(), Qt::KeepAspectRatio));
            name = QFileInfo(file).fileName().toLower();
            // "Acme.JPG" becomes "acme.jpg" and then "acme". The name must contain .jpg for this
            // to work, which holds for the list because it is filled with *.jpg files only.
            name.replace(name.indexOf(QStringLiteral(".jpg")), 4, QString());
            if (name.size() <= 20) {
                setText(combos_.value(QStringLiteral("cmbflag5")), kYes);
                c.logopath = file;
            } else {
                dialogs().message(QStringLiteral("Logo Name Longer than 20 characters ") + name);
                // A name of 20 characters still passes; with 21 the field goes back to the settled
                // name, and logopath is not changed.
                name = settled_.value(logo);
            }
        }
    }
    logo->setText(name);
    if (name != settled_.value(logo))
        mark(false);
    settled_[logo] = name;
    showLogoList(false);
}

// ---- save and close -------------------------------------------------------------------------

void Tqvcoparam::savecheck()
{
    // A box still being typed in is taken first.
    if (auto* w = QApplication::focusWidget()) {
        // A save by key leaves the focus where it is, so the field has not yet reported its text.
        // The focus may be on the box or on its line edit, so both are compared.
        for (QComboBox* b : std::as_const(combos_))
            if (w == b || w == b->lineEdit()) {
                boxChanged(b);
                showstoresExit(b);
            }
        for (QLineEdit* e : std::as_const(edits_))
            if (w == e)
                editExit(e);
    }
    // coParamSave gets no texts handed to it, so the screen must be in the context before it is
    // called.
    screentoswitches();
    Context& c = ctx();
    // Only a written save goes on to readparams. The other results return before it, as reading
    // again would replace the operator's edits with the stored values.
    switch (coParamSave()) {
    case CoParamSave::NoLoanName:
        edits_.value(QStringLiteral("edtloanname"))->setFocus();
        return;   // the operator's edits stay on screen
    case CoParamSave::RunLocked:
    case CoParamSave::Failed:
        return;
    case CoParamSave::Written:
        break;
    }
    // Runs only when the switch went to Y since the load; a switch that was already Y, or was
    // turned off, does not start it. It must come before readparams, which takes a new value for
    // the comparison.
    if (c.q1flag21 != c.showidatload && c.q1flag21 == Y)
        f550postidno();
    readparams();
}

// The flag is dropped whatever the answer, so the question is asked once for the same changes.
void Tqvcoparam::asktosave()
{
    Context& c = ctx();
    if (c.changed == Y && dialogs().okCancel(QStringLiteral("Do you want to save the changes you made? ")))
        savecheck();
    c.changed = N;
}

void Tqvcoparam::closedown()
{
    if (closed_)
        return;
    // Set before the question, so a second call while the message is open returns at once. The
    // question comes before the tables are closed, because a save may still follow from it.
    closed_ = true;
    asktosave();
    a70salgen();
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvparamtbl, &d.qvdedntbl, &d.qvallowtbl, &d.qvquesttbl})
        t->close();
    d.qvallowtbl.setFiltered(false);   // the grid's filter is not left to the next user of the codes
    d.qvmastertbl.setIndexFieldNames(QStringLiteral("M1COMP;M1NUMBER"));
}

// Handles focus, mouse and keys for all watched controls: the boxes with their line edits, the
// plain fields, the logo list and the allowance grid. Returning true ends the event here; what is
// not taken goes on to QDialog.
bool Tqvcoparam::eventFilter(QObject* watched, QEvent* e)
{
    const auto [box, edit] = watchedControl(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        enterColour({box, edit});
        if (edit) {
            if (edit->objectName() == QLatin1String("edtlogo")) {
                setText(combos_.value(QStringLiteral("cmbflag5")), kYes);
                showLogoList(true);
            }
        }
        break;
    case QEvent::FocusOut:
        if (box && watched == box->lineEdit())
            boxExit(box);
        else if (edit) {
            // The field's text is not taken here, as editingFinished already leads to editExit.
            LineEditField field(edit);
            n18edtback(field);
        } else if (watched == flbcurrent)
            showLogoList(false);
        else if (watched == dbgallow)
            dbgallow->hide();
        break;
    case QEvent::MouseButtonDblClick:
        if (box) {
            boxDoubleClicked(box);
            // The event ends here, so the line edit does not select the word under the pointer.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (edit && edit->objectName() == QLatin1String("edtgcolallow")) {
            dbgallow->setFixedHeight(373);
            dbgallow->show();
            // The grid needs the focus, because it is hidden again when it loses it.
            dbgallow->setFocus();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool numeric = (box && box->objectName() == QLatin1String("cmbfont"))
                             || (edit && edit->objectName() == QLatin1String("edtminbank"));
        // Keys for the font size and the minimum amount are tested first, so a refused key goes no
        // further.
        if (numeric && refuseNumberKey(k, NumericSet::Amount))
            return true;
        if (saveOrLeaveKey(k))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (box)
                boxChanged(box);
            else if (edit)
                editExit(edit);
            // Return takes the value and moves on like Tab. Ending the event here also keeps
            // Return from reaching the dialog, where it could press a default button.
            focusNextChild();
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
