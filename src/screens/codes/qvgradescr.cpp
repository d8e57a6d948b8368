/*
 * Runs the grade screen on the RefScreen shape, which is given the key boxes, the grid and the
 * table in the constructor. A grade's amounts live in `cur_`, in the basis named by
 * `valuesBasis_`; display() draws the boxes from it and fieldLeft() takes typed amounts back into
 * it. prepare() has to come first, because it sets the sector, the switches and the percentage and
 * loads the council's wage table. findNec() then looks the grade up in that table, and its
 * position decides which boxes show, which are read-only and which amounts are stored.
 * Company-wide choices stay in members until writeMain() saves them with the grade and rowSaved()
 * applies them.
 */
#include "screens/codes/qvgradescr.h"

#include "codes/minwagegrades.h"
#include "codes/sectorwages.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/codes/codescreenhelpers.h"
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
// Rates are kept to four decimals and salaries to cents, so each basis has its own mask; amount()
// picks between them.
const QString kGradeRateMask = QStringLiteral("#,###,###,##0.####");
const QString kSalaryMask = QStringLiteral("#,###,###,##0.##");
const QString kCentsMask = QStringLiteral("##,##0.00");
// Shared by display() and checkRow(), so the warning on showing a grade and the refusal to save it
// read the same.
const QString kGradeNoNormalTime =
    QStringLiteral("The company's normal time is 0: the minimum wages cannot be read as rates");

// A word of the sector box and the code stored for it.
struct SectorItem {
    const char* name;
    const char* code;
};
// In the order a double-click steps through them.
const SectorItem kSectors[] = {{"Agriculture", "Agr"}, {"Agro", "Ago"},         {"Engineering", "Eng"}, {"Commercial", "Com"},
                               {"Construction", "Con"}, {"Furniture", "Fur"},   {"Horticulture", "Hor"}, {"Kapenta", "Kap"},
                               {"Lumber", "Lum"},       {"Mining", "Min"},      {"Motor", "Mot"},       {"Tea", "Tea"},
                               {"Textile", "Tex"},      {"Timber", "Tim"},      {"Tourism", "Tou"},     {"Transport", "Tra"},
                               {"Other", "All"}};

// The word for a stored code: "Com" gives "Commercial". A blank or unknown code gives "Other", so
// the box can show whatever is on file.
QString sectorName(const QString& code)
{
    for (const SectorItem& s : kSectors)
        if (code == QLatin1String(s.code)) return QString::fromLatin1(s.name);
    return QStringLiteral("Other");
}

// The code for a word of the box; "Other" is in the list and gives "All". The fallback differs
// from sectorName(): a word outside the list gives "Agr".
QString sectorCode(const QString& name)
{
    for (const SectorItem& s : kSectors)
        if (name == QLatin1String(s.name)) return QString::fromLatin1(s.code);
    return QStringLiteral("Agr");
}

using codescr::yesNo;
// Any text but the Yes word counts as No, an empty box included.
QString flagOf(const QComboBox* box) { return box->currentText() == kYes ? kY : kN; }

// The first grade shown for the sectors whose grades have fixed codes.
QString firstGradeOf(const QString& sector)
{
    // The codes are padded on the left to the key width of 6, as the keys are stored: two spaces
    // and "WGR1". Case differs between sectors ("a1" and "A1"), so keep both spelling and padding.
    if (sector == QLatin1String("Con")) return QStringLiteral("  WGR1");
    if (sector == QLatin1String("Agr") || sector == QLatin1String("Hor")) return QStringLiteral("    a1");
    if (sector == QLatin1String("Lum") || sector == QLatin1String("Tra") || sector == QLatin1String("Eng"))
        return QStringLiteral("    A1");
    if (sector == QLatin1String("Min")) return QStringLiteral("     1");
    // An empty result means the sector has no fixed first grade; onActivate() then leaves the
    // screen as it is.
    return QString();
}

// Takes the b10cents() result back to double, the type the amounts are held in here.
double cents(double v) { return double(b10cents(v)); }

using codescr::Busy;

} // namespace

// Builds the boxes, lays them out, describes the table to the base class and connects the signals.
// The company's own settings are filled in later by prepare(), so nothing here may depend on them.
Tqvgrade::Tqvgrade(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvgrade"));
    setWindowTitle(QStringLiteral("Grade Maintenance"));
    edtcompany = makeEdit(this, "edtcompany", false);
    edtcompanyname = makeEdit(this, "edtcompanyname", false);
    edtname = makeEdit(this, "edtname", false);
    // The company and council boxes only inform: without a focus policy the tab order passes over
    // them.
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtname}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // Six characters is also the key width given to the shape below; the two have to stay equal.
    edtcategory = makeEdit(this, "edtcategory", {.maxLength = 6});
    edtgrade = makeEdit(this, "edtgrade", {.maxLength = 6});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 30});
    edtdesc->setToolTip(QStringLiteral("Enter the Grade Description"));
    edtminwage = makeEdit(this, "edtminwage", false);
    edtminwage->setToolTip(QStringLiteral("Enter the Minimum or Standard  wage for this Grade"));
    edtusdportion = makeEdit(this, "edtusdportion", false);
    edtrtgspart = makeEdit(this, "edtrtgspart", false);
    edtsetzwg = makeEdit(this, "edtsetzwg", false);
    edtinhouseusd = makeEdit(this, "edtinhouseusd", false);
    edtinhouseusd->setToolTip(QStringLiteral("This is the Extra US$ to be paid to this grade"));
    edtinhousezwg = makeEdit(this, "edtinhousezwg", false);
    edtinhousezwgequiv = makeEdit(this, "edtinhousezwgequiv", false);
    edtinhouseminimum = makeEdit(this, "edtinhouseminimum", false);
    edtnece = makeEdit(this, "edtnece", false);
    edtgcola = makeEdit(this, "edtgcola", false);
    edtpcentusd = makeEdit(this, "edtpcentusd", false);
    // These two are worked out from the ZWG amount and the cross rate, so they are not typed into.
    for (QLineEdit* e : {edtsetzwg, edtinhousezwgequiv}) e->setReadOnly(true);
    // Filled straight from kSectors, so the box's order is the stepping order and each word is one
    // sectorCode() knows.
    QStringList sectorItems;
    for (const SectorItem& s : kSectors) sectorItems << QString::fromLatin1(s.name);
    cmbsector = makeCombo(this, "cmbsector", sectorItems);
    cmbminsw = makeCombo(this, "cmbminsw", {QStringLiteral("Salary"), QStringLiteral("Rate")});
    cmbusesetwage = makeCombo(this, "cmbusesetwage", {kYes, kNo});
    cmbforexearner = makeCombo(this, "cmbforexearner", {kYes, kNo});
    cmbuseusdpcent = makeCombo(this, "cmbuseusdpcent", {kYes, kNo});
    dtppaydate = makeNamed<QDateEdit>(this, "dtppaydate");
    dtppaydate->setDisplayFormat(QStringLiteral("d/M/yyyy"));
    dbggrade = makeGrid(this, "dbggrade",
        {QStringLiteral("Grade"), QStringLiteral("Description"), QStringLiteral("Minimum"), QStringLiteral("NEC")});
    // The second grid shows the US$ portion beside the minimum. relayout() shows one of the two
    // grids at a time, by sector and mode.
    dbgsplitgrade = makeGrid(
        this, "dbgsplitgrade",
        {QStringLiteral("Grade"), QStringLiteral("Description"), QStringLiteral("Min Total"), QStringLiteral("US$ Portion")},
        {.oneRow = false, .rowHeads = true});
    dbgsplitgrade->hide();
    lblsetrates = makeLabel(this, "lblsetrates", {});
    lblsetminimum = makeLabel(this, "lblsetminimum", {});
    lblauctionrate = makeLabel(this, "lblauctionrate", {});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take on New Grade"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Grade (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Grade (F4)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"));
    btnnext->hide();
    btnprior->hide();

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(edtname, 1);
    outer->addLayout(top);
    CaptionedGrid form(this);
    // Keeps each caption label under its field, so that relayout() can hide both together.
    auto add = [&](const QString& caption, QWidget* field) { labels_.insert(field, form.add(caption, field)); };
    auto* keys = new QHBoxLayout;
    keys->setContentsMargins(0, 0, 0, 0);
    keys->addWidget(edtcategory);
    keys->addWidget(edtgrade);
    // The two key boxes share one row and are not entered in `labels_`, since relayout() does not
    // hide them.
    form.addRow(new QLabel(QStringLiteral("Grade"), this), keys);
    add(QStringLiteral("Description"), edtdesc);
    add(QStringLiteral("NEC Sector"), cmbsector);
    add(QStringLiteral("Use Rate or Salary for Minimum Wage"), cmbminsw);
    add(QStringLiteral("Pay Date"), dtppaydate);
    form.addWide(lblsetrates);
    // This label is itself the caption of the minimum box: prepare() sets its text and relayout()
    // its visibility.
    form.addRow(lblsetminimum, edtminwage);
    add(QStringLiteral("US$ Portion"), edtusdportion);
    add(QStringLiteral("ZWG Portion"), edtrtgspart);
    add(QStringLiteral("ZWG Equivalent"), edtsetzwg);
    add(QStringLiteral("Pay Set NEC US$ Rates"), cmbusesetwage);
    add(QStringLiteral("US$ Forex Generator"), cmbforexearner);
    add(QStringLiteral("Use %age of Set US$ Wage"), cmbuseusdpcent);
    add(QStringLiteral("%age of Minimum in US$"), edtpcentusd);
    add(QStringLiteral("In House US$"), edtinhouseusd);
    add(QStringLiteral("In House ZWG"), edtinhousezwg);
    add(QStringLiteral("In House ZWG Equivalent"), edtinhousezwgequiv);
    add(QStringLiteral("Our In House Minimum Rate"), edtinhouseminimum);
    add(QStringLiteral("NEC Employee Standard Amount"), edtnece);
    add(QStringLiteral("Cost of Living Rate"), edtgcola);
    form.addWide(lblauctionrate);
    outer->addLayout(form.layout());
    outer->addWidget(dbggrade, 1);
    outer->addWidget(dbgsplitgrade, 1);
    outer->addWidget(makeNavigator(QStringLiteral("DBNav1"), true));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btntakeon, btnupdate, btnnext, btnprior, btndelete, btnexit}) buttons->addWidget(b);
    outer->addLayout(buttons);

    // What the base class needs to work on qvgrade: the key is company and grade, with the grade
    // justified by spaces to six characters.
    RefShape s;
    s.table = &dm().qvgradetbl;
    s.keyFields = QStringLiteral("g1comp;g1grade");
    s.justify = KeyJustify::SpaceJustify;
    s.keyWidth = 6;
    // A grade stored left-justified is found by its code too.
    s.otherKey = [](const QString& typed) {
        // Spaces are dropped and the code padded on the right instead: "  WGR1" becomes "WGR1  ".
        // An empty code stays empty rather than turning into a key of six spaces.
        QString t = typed;
        t.remove(QLatin1Char(' '));
        return t.isEmpty() ? QString() : t.left(6).leftJustified(6, QLatin1Char(' '));
    };
    s.missingText = [](const QString&) { return QString(); };
    s.deleteQuestion = [](const QString& key) {
        // The lookup uses the key with its padding, as stored; only the text shown is trimmed.
        // With no such row the name is simply empty.
        const QString name = dm().ibquorin
                                 .scalar(QStringLiteral("select g1desc from qvgrade where g1comp = ? and g1grade = ?"),
                                         {ctx().c2comp, key})
                                 .toString()
                                 .trimmed();
        return QStringLiteral("Confirm you would like to Delete Grade ") + key.trimmed() + QLatin1Char(' ') + name;
    };
    s.okCancel = false;
    s.askOnClose = true;
    setShape(s, edtcategory, edtgrade, dbggrade, btnexit);

    // The description uses the default tracking. The amount boxes take the Colour kind, and
    // fieldLeft() sets `changed` for them once an amount has been accepted.
    trackEdit(edtdesc);
    for (QLineEdit* e : {edtminwage, edtusdportion, edtrtgspart, edtsetzwg, edtinhouseusd, edtinhousezwg,
                         edtinhousezwgequiv, edtinhouseminimum, edtnece, edtgcola, edtpcentusd}) {
        trackEdit(e, Tracking::Colour);
        numericEdit(e, NumericSet::Amount);
    }

    // A double-click steps the sector box through its list and toggles the basis and Yes/No boxes.
    for (QComboBox* box : {cmbsector, cmbminsw, cmbusesetwage, cmbforexearner, cmbuseusdpcent}) box->installEventFilter(this);
    // The guard in this and the following handlers keeps boxes filled by code from counting as an
    // operator's change. Without it, loading a grade would mark it changed and reload the wage
    // table.
    connect(cmbsector, &QComboBox::currentTextChanged, this, [this] {
        if (busy_ || loading()) return;
        ctx().changed = kY;
        sectorChanged();
    });
    // `changed` is not set here: basisChanged() may refuse the switch and sets it only once the
    // switch is accepted.
    connect(cmbminsw, &QComboBox::currentTextChanged, this, [this] {
        if (busy_ || loading()) return;
        basisChanged();
    });
    connect(cmbusesetwage, &QComboBox::currentTextChanged, this, [this] {
        if (busy_ || loading()) return;
        ctx().changed = kY;
        q73_ = flagOf(cmbusesetwage);
        display();
    });
    // `q61_` is one of the inputs of the wage table, so the table is loaded again and the grade
    // looked up anew before anything is drawn.
    connect(cmbforexearner, &QComboBox::currentTextChanged, this, [this] {
        if (busy_ || loading()) return;
        ctx().changed = kY;
        q61_ = flagOf(cmbforexearner);
        loadNecTable();
        findNec(shownKey());
        display();
    });
    // display() may turn `q86_` back to No when the grade is not under the in-house US$ split.
    connect(cmbuseusdpcent, &QComboBox::currentTextChanged, this, [this] {
        if (busy_ || loading()) return;
        ctx().changed = kY;
        q86_ = flagOf(cmbuseusdpcent);
        display();
    });
    // The table is reloaded at once only while the set rates are paid. Otherwise the new date is
    // picked up by the next loadNecTable() and by settings() on saving.
    connect(dtppaydate, &QDateEdit::dateChanged, this, [this] {
        if (busy_ || loading()) return;
        ctx().changed = kY;
        if (q73_ == kY) {
            loadNecTable();
            findNec(shownKey());
            display();
        }
    });
    // The first column shows the trimmed code, while its UserRole data holds the key as stored;
    // the padded key is the one to pass on.
    connect(dbgsplitgrade, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (auto* item = dbgsplitgrade->item(r, 0)) chooseKey(item->data(Qt::UserRole).toString());
    });
    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { step(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(false); });
}

// Returning true ends the double-click here, so the combo box does not also act on it. Changing
// the box's text fires the handlers connected in the constructor, which do the real work.
bool Tqvgrade::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbsector) {
            // Agriculture, Agro, Engineering ... Transport, Other and back to Agriculture.
            const int at = cmbsector->currentIndex();
            // With 17 sectors, index 16 ("Other") goes to 0, and so does -1, a box with nothing
            // selected.
            cmbsector->setCurrentIndex(at < 0 || at + 1 >= cmbsector->count() ? 0 : at + 1);
            return true;
        }
        if (watched == cmbminsw) {
            cmbminsw->setCurrentText(cmbminsw->currentText() == QLatin1String("Rate") ? QStringLiteral("Salary")
                                                                                      : QStringLiteral("Rate"));
            return true;
        }
        for (QComboBox* box : {cmbusesetwage, cmbforexearner, cmbuseusdpcent})
            if (watched == box) {
                // The new word is emitted as a text change, which updates the matching switch and
                // redraws.
                box->setCurrentText(box->currentText() == kYes ? kNo : kYes);
                return true;
            }
    }
    return RefScreen::eventFilter(watched, e);
}

// ---- the company-wide values ----

void Tqvgrade::showEvent(QShowEvent* e)
{
    // Goes before the base class's own show handling, so the sector, switches and wage table are
    // ready when a grade is first displayed.
    prepare();
    RefScreen::showEvent(e);
}

void Tqvgrade::prepare()
{
    // Runs once for each screen object: showing the window again keeps the operator's choices
    // instead of reading the settings back over them.
    if (prepared_) return;
    prepared_ = true;
    Context& c = ctx();
    // Held to the end of the function, so the boxes set below do not run their change handlers.
    Busy busy(busy_);
    Database& db = dm().ibquorin;
    // The stored settings, as the save compares them.
    QSqlQuery p = db.exec(QStringLiteral("select p7flag97, p7sector from qvparam where p7comp = ?"), {c.c2comp});
    // Any basis but "R" is read as "S", so the rest of the code meets only these two. Without a
    // row the context keeps the values it had.
    if (p.next()) {
        c.p7flag97 = p.value(0).toString().trimmed() == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S");
        c.p7sector = p.value(1).toString().trimmed();
    }
    QSqlQuery q = db.exec(QStringLiteral("select q1flag61, q1flag73, q1flag86, q1pcentusd from qvquest where q1comp = ? and q1seq = ?"),
                          {c.c2comp, QStringLiteral("0")});
    // These four are read again from the table so the context holds what is stored; without a row
    // it keeps its own values.
    if (q.next()) {
        c.q1flag61 = q.value(0).toString().trimmed();
        c.q1flag73 = q.value(1).toString().trimmed();
        c.q1flag86 = q.value(2).toString().trimmed();
        c.q1pcentusd = q.value(3).toDouble();
    }
    // With no sector stored, the council's code decides: "Agr" and "Hor" stand for themselves and
    // anything else becomes "All".
    QString sector = c.p7sector;
    if (sector.isEmpty())
        sector = c.c2nec.trimmed() == QLatin1String("Agr")   ? QStringLiteral("Agr")
                 : c.c2nec.trimmed() == QLatin1String("Hor") ? QStringLiteral("Hor")
                                                             : QStringLiteral("All");
    // Going through the word and back turns a code outside the list into "All", so `sector_`
    // always matches an entry of the box.
    sector_ = sectorCode(sectorName(sector));
    if (sectorName(sector) == QLatin1String("Other")) sector_ = QStringLiteral("All");
    cmbsector->setCurrentText(sectorName(sector_));
    // Two separate things that start equal: `valuesBasis_` is the basis the amounts in `cur_` are
    // in, `basisShown_` the last basis accepted from the box. basisChanged() needs the second to
    // put a refused choice back.
    valuesBasis_ = c.p7flag97 == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S");
    basisShown_ = valuesBasis_;
    cmbminsw->setCurrentText(valuesBasis_ == QLatin1String("R") ? QStringLiteral("Rate") : QStringLiteral("Salary"));
    // The defaults differ: `q73_` is Yes unless No is stored, while `q61_` and `q86_` are No
    // unless Yes is stored.
    q61_ = c.q1flag61 == kY ? kY : kN;
    q73_ = c.q1flag73 == kN ? kN : kY;
    q86_ = c.q1flag86 == kY ? kY : kN;
    pct_ = c.q1pcentusd;
    cmbforexearner->setCurrentText(yesNo(q61_));
    cmbusesetwage->setCurrentText(yesNo(q73_));
    cmbuseusdpcent->setCurrentText(yesNo(q86_));
    // A blank or unreadable pay date falls back to today, as the date box must hold some valid
    // date.
    QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    dtppaydate->setDate(pay.isValid() ? pay : QDate::currentDate());
    // The company's council: its name, fixed-amount and minimum-wage switches.
    QSqlQuery n = db.exec(QStringLiteral("select n2name, n2fflag, n2useminwage from qvnec where n2nec = ?"), {c.c2nec});
    // Both switches count as No unless the stored flag is exactly Yes.
    if (n.next()) {
        edtname->setText(n.value(0).toString().trimmed());
        necFixed_ = n.value(1).toString().trimmed() == kY ? kY : kN;
        necMinWage_ = n.value(2).toString().trimmed() == kY ? kY : kN;
    }
    if (c.p7flag122 == QLatin1String("E"))
        lblsetminimum->setText(QStringLiteral("Total US$ Amt"));
    else
        lblsetminimum->setText(QStringLiteral("Minimum") + (c.c2sw == QLatin1String("S") ? QStringLiteral(" Salary") : QStringLiteral(" Wage")));
    // The exchange rate matters to the reader only in these two modes; `q1flag58` selects the
    // auction rate, any other value the interbank rate.
    if (c.p7flag122 == QLatin1String("C") || c.p7flag122 == QLatin1String("E")) {
        lblauctionrate->setText(c.q1flag58 == QLatin1String("A")
                                    ? QStringLiteral("Auction Rate ") + formatFloat(c.q1auctionrate, QStringLiteral("###,##0.####"))
                                    : QStringLiteral("Interbank Rate ") + formatFloat(c.c3crossrate, QStringLiteral("###,##0.####")));
        lblauctionrate->show();
    } else {
        lblauctionrate->hide();
    }
    // Has to stay last: it loads under the sector, the switches and the pay date set above.
    loadNecTable();
}

// Reads the box itself, so inside basisChanged() it already gives the new basis while
// `basisShown_` still holds the old one.
QString Tqvgrade::boxBasis() const
{
    return cmbminsw->currentText() == QLatin1String("Rate") ? QStringLiteral("R") : QStringLiteral("S");
}

// The sectors whose wages are split into US$ and ZWG portions in mode "E". Textile is not among
// them: relayout() and display() give it rules of its own.
bool Tqvgrade::usdSector() const
{
    for (const char* s : {"Min", "Agr", "Hor", "Tim", "Lum", "Tra", "Eng"})
        if (sector_ == QLatin1String(s)) return true;
    return false;
}

// Tested together with usdSector() in many places: the mode alone does not bring in the NEC split.
bool Tqvgrade::modeE() const { return ctx().p7flag122 == QLatin1String("E"); }

// Chooses the format only; nothing is converted, so the value must already be in the basis the
// screen shows.
QString Tqvgrade::amount(double v) const { return formatFloat(v, rateBasis() ? kGradeRateMask : kSalaryMask); }

void Tqvgrade::loadNecTable()
{
    // The sector and pay date on the screen are the company's only once saved: the table is loaded
    // under them and the context keeps its own.
    Context& c = ctx();
    // Copies of the context's own values, put back right after the call. All four have to be
    // restored, or settings not yet saved would reach the rest of the program.
    const QString sector = c.p7sector, paydate = c.c2paydate, flag61 = c.q1flag61, flag73 = c.q1flag73;
    c.p7sector = sector_;
    c.c2paydate = dtppaydate->date().toString(QStringLiteral("dd/MM/yyyy"));
    c.q1flag61 = q61_;
    c.q1flag73 = q73_;
    f131checkgraderate(kN);
    c.p7sector = sector;
    c.c2paydate = paydate;
    c.q1flag61 = flag61;
    c.q1flag73 = flag73;
    fillSplitGrid();
}

// Finds the grade in the council's wage table and takes its total and US$ portion. The results are
// cleared first, so an empty key or a code not found leaves `necPos_` at 0, which the whole screen
// reads as "not an NEC grade".
void Tqvgrade::findNec(const QString& key)
{
    Context& c = ctx();
    necPos_ = 0;
    necTotal_ = necUsd_ = 0;
    noNormalTime_ = false;
    if (key.isEmpty()) return;
    // Entries are counted from 1 and end at the first blank code, at the latest after 16.
    for (int i = 1; i <= 16; ++i) {
        const QString& code = c.necwagetable[size_t(i)].grade;
        if (code.trimmed().isEmpty()) break;
        // Case is ignored but padding is not: "    A1" matches "    a1" and does not match "A1
        // ". The key must therefore arrive as stored, untrimmed.
        if (code.compare(key, Qt::CaseInsensitive) == 0) {
            necPos_ = i;
            break;
        }
    }
    if (!necPos_) return;
    necTotal_ = c.necwagetable[size_t(necPos_)].newmin;
    necUsd_ = c.necwagetable[size_t(necPos_)].usdportion;
    // The table holds wages for the whole period, so the Rate basis divides them by the normal
    // time and keeps four decimals: 400 over 173.33 hours gives 2.3077.
    if (rateBasis()) {
        if (!(c.c2normaltime > 0)) {
            // Never a division by 0: the rates stay unknown and the grade cannot be saved so.
            noNormalTime_ = true;
            // `necPos_` stays set, so the grade still counts as one of the council's, but with
            // amounts of 0 that checkRow() will not let through.
            necTotal_ = necUsd_ = 0;
            return;
        }
        necTotal_ = double(b09fourdec((long double)necTotal_ / c.c2normaltime));
        necUsd_ = double(b09fourdec((long double)necUsd_ / c.c2normaltime));
    }
}

// Each step uses the one before: the table depends on the sector, the lookup on the table and the
// drawing on the lookup.
void Tqvgrade::sectorChanged()
{
    sector_ = sectorCode(cmbsector->currentText());
    if (cmbsector->currentText() == QLatin1String("Other")) sector_ = QStringLiteral("All");
    loadNecTable();
    findNec(shownKey());
    display();
}

void Tqvgrade::basisChanged()
{
    const QString to = boxBasis();
    // Also ends the call when the box returns to the basis already in force, so amounts are not
    // converted twice.
    if (to == basisShown_) return;
    if (!(ctx().c2normaltime > 0)) {
        dialogs().message(QStringLiteral("The company's normal time is 0: the grades cannot be converted between Rate and Salary"));
        // The box is put back under Busy; otherwise its own signal would call this function again.
        Busy busy(busy_);
        cmbminsw->setCurrentText(basisShown_ == QLatin1String("R") ? QStringLiteral("Rate") : QStringLiteral("Salary"));
        return;
    }
    ctx().changed = kY;
    basisShown_ = to;
    // The grade shown follows the basis; the others are converted by the save.
    for (double* v : {&cur_.newmin, &cur_.usdportion, &cur_.rtgsportion, &cur_.mining, &cur_.hortmin, &cur_.ourmin,
                      &cur_.bonusrate})
        if (const auto conv = convertGradeAmount(*v, valuesBasis_, to, ctx().c2normaltime)) *v = *conv;
    // Moved on only after the loop, which still needs the old basis to convert from.
    valuesBasis_ = to;
    // The NEC amounts are held in the box's basis too, so they are taken from the table again
    // rather than converted from rounded figures.
    findNec(shownKey());
    display();
}

// ---- showing a grade ----

void Tqvgrade::loadRow(Table& t)
{
    Context& c = ctx();
    // Starts from a fresh value, so nothing of the grade shown before can remain. The amount boxes
    // are not filled here; display() draws them from `cur_`.
    cur_ = GradeValues{};
    // Kept with its padding, because findNec() compares the whole key.
    cur_.code = t.field("g1grade").asString();
    cur_.desc = t.field("g1desc").asString().trimmed();
    cur_.newmin = t.field("g1newmin").asFloat();
    cur_.usdportion = t.field("g1usdportion").asFloat();
    cur_.rtgsportion = t.field("g1rtgsportion").asFloat();
    cur_.mining = t.field("g1mining").asFloat();
    cur_.ourmin = t.field("g1ourmin").asFloat();
    cur_.hortmin = t.field("g1hortmin").asFloat();
    cur_.bonusrate = t.field("g1bonusrate").asFloat();
    cur_.nece = t.field("g1nece").asFloat();
    cur_.gcolaamt = t.field("g1gcolaamt").asFloat();
    // These two have no box on the screen. They are kept in `cur_` and go along to the save, with
    // anything but Yes read as No.
    cur_.exclude = t.field("g1exclude").asString().trimmed() == kY ? kY : kN;
    cur_.minflag = t.field("g1minflag").asString().trimmed() == kY ? kY : kN;
    // Stored in the company's basis; shown in the basis the box reads.
    valuesBasis_ = c.p7flag97 == QLatin1String("R") ? QStringLiteral("R") : QStringLiteral("S");
    // The box may already stand on a basis not yet saved, so the stored amounts are brought to it.
    // The NEC employee amount and the cost of living amount are left out of the list and stay as
    // stored.
    const QString to = boxBasis();
    for (double* v : {&cur_.newmin, &cur_.usdportion, &cur_.rtgsportion, &cur_.mining, &cur_.hortmin, &cur_.ourmin,
                      &cur_.bonusrate})
        if (const auto conv = convertGradeAmount(*v, valuesBasis_, to, c.c2normaltime)) *v = *conv;
    // Converting 0 only asks whether a conversion is possible. If it is not, the amounts above
    // were left alone and `valuesBasis_` must go on naming the stored basis.
    if (convertGradeAmount(0, valuesBasis_, to, c.c2normaltime)) valuesBasis_ = to;
    edtdesc->setText(cur_.desc);
    findNec(cur_.code);
}

void Tqvgrade::clearRow(bool forNewKey)
{
    Q_UNUSED(forNewKey);
    // A new grade starts clean: nothing of the grade shown before is carried into it.
    cur_ = GradeValues{};
    // The amounts are all fresh, so they can simply be declared to be in the box's basis.
    valuesBasis_ = boxBasis();
    // The old grade's place in the wage table must not be used for a new one; newKeyAccepted()
    // looks the new code up.
    necPos_ = 0;
    necTotal_ = necUsd_ = 0;
    noNormalTime_ = false;
    edtdesc->clear();
    // The percentage box is not in this list, since it belongs to the company and not to a grade.
    for (QLineEdit* e : {edtminwage, edtusdportion, edtrtgspart, edtsetzwg, edtinhouseusd, edtinhousezwg,
                         edtinhousezwgequiv, edtinhouseminimum, edtnece, edtgcola})
        e->clear();
}

// A new code may be one of the council's: findNec() then supplies its published amounts, and
// display() sets out the boxes for it.
void Tqvgrade::newKeyAccepted(const QString& key)
{
    cur_.code = key;
    findNec(key);
    display();
}

void Tqvgrade::onActivate()
{
    // Sectors whose grades have fixed codes open on their first grade.
    const QString first = firstGradeOf(sector_);
    // The grade is shown only when it is really on file; otherwise the screen stays where it was.
    if (!first.isEmpty() && locateKey(first)) showKey(first);
}

void Tqvgrade::afterShow()
{
    // The amounts are drawn from `cur_`, then the split grid is read again from the table, so it
    // shows what is stored now.
    display();
    fillSplitGrid();
}

// Decides what is visible and what may be typed from the NEC position, the switches, the mode and
// the sector. It only reads that state, so display() has to settle `q86_` before calling it.
void Tqvgrade::relayout()
{
    Context& c = ctx();
    const bool nec = necPos_ > 0;
    const QString mode = c.p7flag122;
    // One of the council's grades for which the company does not pay the set rates, and so enters
    // its own.
    const bool inHouse = nec && q73_ == kN;
    const bool split = inHouse && modeE() && usdSector();
    const bool textile = sector_ == QLatin1String("Tex");
    // A field without an entry in `labels_` gives a null label and is shown or hidden alone.
    auto show = [this](QWidget* w, bool on) {
        w->setVisible(on);
        if (QLabel* l = labels_.value(w)) l->setVisible(on);
    };
    show(cmbusesetwage, nec);
    show(cmbforexearner, (sector_ == QLatin1String("Min") || sector_ == QLatin1String("Hor")) && mode != QLatin1String("A") &&
                             mode != QLatin1String("N") && nec);
    lblsetrates->setText(nec ? QStringLiteral("Program Rates Set by NEC") : QStringLiteral("Our In House Minimum Rate"));
    show(edtinhouseminimum, inHouse);
    show(edtinhouseusd, split);
    show(edtinhousezwg, split);
    show(edtinhousezwgequiv, split);
    show(cmbuseusdpcent, split);
    show(edtpcentusd, split && q86_ == kY);
    show(edtusdportion, modeE() || textile);
    show(edtrtgspart, modeE() || textile);
    show(edtsetzwg, modeE() || textile);
    show(edtnece, necFixed_ == kY);
    show(edtgcola, c.q1flag26 == kY && c.q1gcola >= 1);
    // Wider than `split` above: it needs neither an NEC grade nor in-house rates, because it picks
    // the grid for the whole list. Commercial in mode "E" shows the portion boxes but keeps the
    // plain grid; Textile has the split grid in every mode.
    const bool split2 = (usdSector() && modeE()) || textile;
    dbgsplitgrade->setVisible(split2);
    dbggrade->setVisible(!split2);
    lblsetminimum->setVisible(split2);
    // Read-only rules.
    const bool notAN = mode != QLatin1String("A") && mode != QLatin1String("N");
    // A read-only box also leaves the tab order, and fieldLeft() takes nothing from it.
    auto readOnly = [](QLineEdit* e, bool on) {
        e->setReadOnly(on);
        e->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    };
    // Only in modes "A" and "N" is the minimum typed directly; in the others it is the sum of the
    // portions.
    readOnly(edtminwage, notAN);
    readOnly(edtinhouseminimum, notAN && inHouse);
    // For the council's grades the portions come from the wage table, except that Textile may
    // still enter its ZWG part.
    readOnly(edtusdportion, nec);
    readOnly(edtrtgspart, nec && !textile);
    // Under the set rates or the percentage these two follow from other figures, so typing is open
    // only when both are off.
    readOnly(edtinhouseusd, nec && (q73_ == kY || q86_ == kY));
    readOnly(edtinhousezwg, nec && (q73_ == kY || q86_ == kY));
}

// Redraws the amounts from `cur_` and the NEC figures. Every change of a field or switch ends
// here, so a refused entry disappears once the old value is back in `cur_`.
void Tqvgrade::display()
{
    Context& c = ctx();
    Busy busy(busy_);
    const bool nec = necPos_ > 0;
    const double cross = c.c3crossrate;
    if (noNormalTime_) dialogs().message(kGradeNoNormalTime);
    // Showing a grade outside the in-house US$ split turns the percentage off.
    if (!(usdSector() && modeE() && q73_ == kN)) q86_ = kN;
    // The switch itself was reset above, not just the box, so settings() passes the No on to the
    // save.
    cmbuseusdpcent->setCurrentText(yesNo(q86_));
    relayout();
    // For one of the council's grades the published total is shown, while `cur_.newmin` stays as
    // it was; writeMain() decides which of the two is stored.
    edtminwage->setText(amount(nec ? necTotal_ : cur_.newmin));
    auto portions = [&] {
        edtrtgspart->setText(amount(cur_.rtgsportion));
        edtusdportion->setText(amount(cur_.usdportion));
        edtsetzwg->setText(formatFloat(cents(cur_.rtgsportion * cross), kSalaryMask));
    };
    if (usdSector()) {
        // The ZWG portion is what the US$ portion leaves: a total of 300 with 180 in US$ shows
        // 120, and the equivalent is that 120 times the cross rate.
        if (nec && modeE()) {
            edtusdportion->setText(amount(necUsd_));
            edtrtgspart->setText(amount(necTotal_ - necUsd_));
            edtsetzwg->setText(formatFloat(cents((necTotal_ - necUsd_) * cross), kSalaryMask));
        }
        // In-house pay keeps its US$ part in `cur_.mining` and its ZWG part in `cur_.rtgsportion`;
        // the in-house minimum is their sum.
        if (nec && q73_ == kN && modeE()) {
            edtinhouseusd->setText(amount(cur_.mining));
            edtinhousezwg->setText(amount(cur_.rtgsportion));
            edtinhousezwgequiv->setText(formatFloat(cents(cur_.rtgsportion * cross), kSalaryMask));
            edtinhouseminimum->setText(amount(cur_.mining + cur_.rtgsportion));
        } else if (nec && q73_ == kN) {
            // Outside mode "E" there is no split, so the grade's single minimum is shown.
            edtinhouseminimum->setText(amount(cur_.newmin));
        } else if (!nec) {
            portions();
        }
    } else if (modeE() || sector_ == QLatin1String("Tex")) {
        portions();
    }
    edtnece->setText(formatFloat(cur_.nece, kCentsMask));
    edtgcola->setText(formatFloat(cur_.gcolaamt, kCentsMask));
    // Comes last because percentSplit() writes over in-house boxes filled further up.
    if (usdSector() && modeE() && q73_ == kN && q86_ == kY) {
        edtpcentusd->setText(formatFloat(pct_, QStringLiteral("###,##0.####")));
        percentSplit();
    }
}

// Splits the NEC total by the company's percentage: 300 at 40% gives 120 in US$ and 180 for the
// rest. It changes `cur_` as well as the boxes, so displaying a grade under the percentage already
// sets what a save will write.
void Tqvgrade::percentSplit()
{
    const double usd = rateBasis() ? double(b09fourdec((long double)necTotal_ * pct_ / 100))
                                   : cents(necTotal_ * pct_ / 100);
    cur_.usdportion = usd;
    // Taken as the remainder instead of being rounded by itself, so the two parts add up to the
    // total.
    cur_.ourmin = necTotal_ - usd;
    edtinhouseusd->setText(amount(usd));
    edtinhousezwg->setText(amount(cur_.ourmin));
    edtinhouseminimum->setText(amount(usd + cur_.ourmin));
    edtinhousezwgequiv->setText(formatFloat(cents(cur_.ourmin * ctx().c3crossrate), QStringLiteral("##,##0.##")));
}

void Tqvgrade::fillSplitGrid()
{
    Database& db = dm().ibquorin;
    // The amounts appear in the basis they are stored in, whatever the basis box reads, so the
    // four-decimal mask serves both.
    QSqlQuery q = db.exec(QStringLiteral("select g1grade, g1desc, g1newmin, g1usdportion from qvgrade where g1comp = ? "
                                         "order by g1grade"),
                          {ctx().c2comp});
    QList<QStringList> rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString().trimmed(),
                            formatFloat(q.value(2).toDouble(), kGradeRateMask), formatFloat(q.value(3).toDouble(), kGradeRateMask)};
    dbgsplitgrade->clearContents();
    dbgsplitgrade->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(col == 0 ? rows[r][0].trimmed() : rows[r][col]);
            // The stored key with its padding, for the click handler; the visible text is trimmed.
            if (col == 0) item->setData(Qt::UserRole, rows[r][0]);
            dbgsplitgrade->setItem(r, col, item);
        }
}

QStringList Tqvgrade::gridColumns(Table& t) const
{
    // The columns after the grade code, in the order of the grid's headings. The amounts are shown
    // in the stored basis.
    return {t.field("g1desc").asString().trimmed(), formatFloat(t.field("g1newmin").asFloat(), kGradeRateMask),
            formatFloat(t.field("g1nece").asFloat(), kCentsMask)};
}

QWidget* Tqvgrade::firstField() const { return edtdesc; }

// ---- field exits ----

bool Tqvgrade::readAmount(QLineEdit* edit, int decimals, double& value)
{
    QString after;
    long double v = 0;
    QString good;
    // When the text is not an amount, `value` is left untouched and the caller shows the kept
    // figure again.
    c01formatamt(edit->text(), after, v, good, decimals);
    if (good != kY) return false;
    // Rates keep four decimals, all else is brought to cents: 2.30774 read with four decimals
    // becomes 2.3077.
    value = decimals == 4 ? double(b09fourdec(v)) : cents(double(v));
    return true;
}

// Takes a typed amount into `cur_` and checks it against the limits of its box. A refusal always
// follows the same path: put the old values back and redraw, in most cases with the focus returned
// to the box.
void Tqvgrade::fieldLeft(QLineEdit* edit)
{
    if (loading() || busy_ || edit == edtdesc || edit->isReadOnly()) return;
    Context& c = ctx();
    const int decimals = rateBasis() ? 4 : 2;
    // A box shows a formatted figure. Where this is tested, leaving the box without typing does
    // not replace the kept amount with its shorter text.
    const bool changedText = edit->text() != c.entrytext;
    double v = 0;
    // The NEC employee and cost of living amounts are money in either basis and the percentage has
    // four decimals; the other boxes follow the basis.
    if (!readAmount(edit, edit == edtnece || edit == edtgcola ? 2 : (edit == edtpcentusd ? 4 : decimals), v)) {
        // Not an amount: nothing is taken, the amount kept is shown again.
        display();
        return;
    }
    if (edit == edtminwage || edit == edtinhouseminimum) {
        if (changedText) {
            c.changed = kY;
            cur_.newmin = v;
        }
    } else if (edit == edtusdportion) {
        // One entry can change all three amounts, so all three are remembered for a refusal.
        const double old = cur_.usdportion, oldMining = cur_.mining, minimum = cur_.newmin;
        if (changedText) {
            c.changed = kY;
            cur_.usdportion = v;
            // Unless the council's minimum wage and the set rates both apply, the entry also
            // becomes the in-house US$ part and the minimum is added up again: 80 typed beside a
            // ZWG part of 50 makes 130.
            if (!(necMinWage_ != kN && q73_ != kN)) {
                cur_.mining = v;
                cur_.newmin = cur_.mining + cur_.rtgsportion;
            }
        }
        if ((sector_ == QLatin1String("Agr") || sector_ == QLatin1String("Eng")) && q73_ != kY) {
            // Measured against the grade's minimum before this entry.
            if (cur_.usdportion > minimum) {
                // The limit is given as a salary in either basis, so a rate is first multiplied by
                // the normal time.
                dialogs().message(QStringLiteral("The US$ portion must be less than ") +
                                  formatFloat(rateBasis() ? cents(minimum * c.c2normaltime) : minimum, QStringLiteral("###,##0.##")));
                cur_.usdportion = old;
                cur_.mining = oldMining;
                cur_.newmin = minimum;
                display();
                edit->setFocus();
                return;
            }
        }
    } else if (edit == edtrtgspart || edit == edtinhousezwg) {
        c.changed = kY;
        const double old = cur_.rtgsportion;
        cur_.rtgsportion = v;
        // The in-house parts together may not fall below the council's total. With a total of 300
        // and 180 in US$, a ZWG part of 100 makes 280 and is refused, while 120 is accepted. The
        // test applies only with the percentage off and the forex switch on.
        if (edit == edtinhousezwg && necTotal_ > cur_.mining + cur_.rtgsportion && q86_ == kN && q61_ == kY) {
            dialogs().message(QStringLiteral("The overall Minimum Wage cannot be less than ") + amount(necTotal_));
            cur_.rtgsportion = old;
            display();
            edit->setFocus();
            return;
        }
        cur_.newmin = cur_.mining + cur_.rtgsportion;
    } else if (edit == edtinhouseusd) {
        if (changedText) {
            c.changed = kY;
            const double old = cur_.mining;
            cur_.mining = v;
            // The US$ part has a floor of its own, the council's US$ portion, under the same two
            // switches.
            if (cur_.mining < necUsd_ && q86_ == kN && q61_ == kY) {
                dialogs().message(QStringLiteral("The US$ portion cannot be less than ") + amount(necUsd_));
                cur_.mining = old;
                display();
                edit->setFocus();
                return;
            }
            cur_.newmin = cur_.mining + cur_.rtgsportion;
        }
    } else if (edit == edtpcentusd) {
        // 0 and 100 are both allowed. `pct_` has not been touched yet, so the redraw brings the
        // old percentage back.
        if (v < 0 || v > 100) {
            dialogs().message(QStringLiteral("%age cannot be < 0 or > 100 - Please reenter the correct figure"));
            display();
            return;
        }
        // Numbers are compared here, not texts, so typing the same percentage in another form is
        // no change.
        if (v != pct_) c.changed = kY;
        pct_ = v;
    } else if (edit == edtnece) {
        if (changedText) c.changed = kY;
        cur_.nece = v;
    } else if (edit == edtgcola) {
        if (changedText) c.changed = kY;
        cur_.gcolaamt = v;
    }
    // Formats the accepted entry and works out whatever depends on it, the percentage split
    // included.
    display();
}

// ---- save and delete ----

GradeSettings Tqvgrade::settings() const
{
    // The company-wide choices as the screen has them now. The check, the write and rowSaved() all
    // take them from here, so they work on the same set; the context is not altered.
    GradeSettings s;
    s.basis = boxBasis();
    s.sector = sector_;
    s.q1flag61 = q61_;
    s.q1flag73 = q73_;
    s.q1flag86 = q86_;
    s.q1pcentusd = pct_;
    s.paydate = dtppaydate->date().toString(QStringLiteral("dd/MM/yyyy"));
    return s;
}

bool Tqvgrade::checkRow()
{
    // Checked on a copy carrying the description as typed, because `cur_.desc` still holds the one
    // loaded.
    GradeValues g = cur_;
    g.desc = edtdesc->text();
    const QString refusal = gradeSaveRefusal(g, settings());
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        edtdesc->setFocus();
        return false;
    }
    // The council's amounts are 0 in this state, and writeMain() would store them as the grade's
    // wages.
    if (noNormalTime_) {
        dialogs().message(kGradeNoNormalTime);
        return false;
    }
    return true;
}

// Left empty on purpose: the row is written by writeMain() through writeGradeSave(), not field by
// field through the table.
void Tqvgrade::writeRow(Table&) {}

void Tqvgrade::writeMain(const QString& key, bool pending)
{
    const bool exists = dm().ibquorin
                            .scalar(QStringLiteral("select count(*) from qvgrade where g1comp = ? and g1grade = ?"),
                                    {ctx().c2comp, key})
                            .toInt() > 0;
    // Another station took the same new grade meanwhile: its row is not overwritten.
    if (pending && exists) throw DbError(QStringLiteral("Record already exists"));
    // Changes for the save are made on a copy, so `cur_` is still what the screen shows if the
    // write fails.
    GradeValues g = cur_;
    g.code = key;
    g.desc = edtdesc->text().left(30);
    if (necPos_ > 0 && q73_ != kN) {
        // The NEC grade under the set rates: the published amounts shown are stored.
        g.newmin = necTotal_;
        if (modeE() && usdSector()) {
            g.usdportion = necUsd_;
            g.rtgsportion = necTotal_ - necUsd_;
        }
    }
    // The save question clears `changed` before it saves: what pay reads is compared with the row.
    bool changed = pending || ctx().changed == kY;
    // Needed only when nothing has flagged a change yet; a new grade or a set flag already decides
    // it.
    if (!changed) {
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select g1newmin, g1usdportion, g1rtgsportion, g1mining, g1ourmin, g1nece, g1gcolaamt "
                           "from qvgrade where g1comp = ? and g1grade = ?"),
            {ctx().c2comp, key});
        if (q.next()) {
            GradeValues stored;
            // The order must match the columns of the select above, as the loop pairs them by
            // position.
            double* fields[] = {&stored.newmin, &stored.usdportion, &stored.rtgsportion, &stored.mining,
                                &stored.ourmin, &stored.nece, &stored.gcolaamt};
            for (int i = 0; i < 7; ++i) {
                const auto v = convertGradeAmount(q.value(i).toDouble(), ctx().p7flag97, boxBasis(), ctx().c2normaltime);
                *fields[i] = v ? *v : q.value(i).toDouble();
            }
            // Half a unit of the fourth decimal, so rounding noise is no change: 2.3077 and
            // 2.30774 count as equal, 2.3077 and 2.3078 do not.
            auto differ = [](double a, double b) { return std::abs(a - b) > 0.00005; };
            changed = differ(stored.newmin, g.newmin) || differ(stored.usdportion, g.usdportion) ||
                      differ(stored.rtgsportion, g.rtgsportion) || differ(stored.mining, g.mining) ||
                      differ(stored.ourmin, g.ourmin) || differ(stored.nece, g.nece) || differ(stored.gcolaamt, g.gcolaamt);
        }
    }
    // Returns how many other grades were converted and fills `payMarked_`; rowSaved() uses both.
    converted_ = writeGradeSave(g, settings(), changed, &payMarked_);
}

void Tqvgrade::rowSaved(const QString&)
{
    // The settings reach applyGradeSettings() only now, after the write. Until then they exist
    // only in this screen's members.
    applyGradeSettings(settings(), payMarked_);
    // The saved basis is now the one in force, so the next switch of the box is measured from it.
    valuesBasis_ = boxBasis();
    basisShown_ = valuesBasis_;
    // The inserted words carry the plural: "1 other grade was converted", "3 other grades were
    // converted".
    if (converted_ > 0)
        dialogs().message(QStringLiteral("%1 other grade%2 converted to the %3 basis")
                              .arg(converted_)
                              .arg(converted_ == 1 ? QStringLiteral(" was") : QStringLiteral("s were"))
                              .arg(boxBasis() == QLatin1String("R") ? QStringLiteral("Rate") : QStringLiteral("Salary")));
    converted_ = 0;
}

QString Tqvgrade::undeletable(const QString& key) const
{
    // Uses the position findNec() left for the grade on the screen. This reason comes before
    // gradeInUse(), so a council's grade gets this answer whether it is in use or not.
    if (necPos_ > 0) return QStringLiteral("Cannot delete fixed grades set by NEC");
    return gradeInUse(key);
}

} // namespace qv
