/*
 * Shows the tax bands, rates, credits and limits of one tax year, for a chosen semester, currency
 * and pay frequency. The first show event runs FormActivate, which reads the company, fills the
 * choice boxes and draws the first view. From then on each choice handler settles its box, stores
 * the choice and ends in showyear, which arranges the screen, loads the year into the shared
 * Context and copies the figures into the boxes. Handlers and loaders pass values to each other
 * through that Context, so the order of calls matters. Boxes set from code go through
 * setComboText, which keeps the handlers from firing again.
 */
#include "screens/codes/qvtaxscr.h"

#include "codes/taxyears.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/codes/codescreenhelpers.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/numberkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace qv {

namespace {

using codescr::kUsd;
// Band amounts show up to three decimals; the other masks have none.
const QString kBandMask = QStringLiteral("##,###,###,###,##0.###");
const QString kTaxRateMask = QStringLiteral("###,###,##0");
// Unlike the other masks this one has no fixed 0 digit. showrates uses it for bands 3 to 8.
const QString kRateMaskBlank = QStringLiteral("###,###,###");
const QString kLimitMask = QStringLiteral("###,###,##0");
const QString kSeverMask = QStringLiteral("####,###,##0");
const QStringList kFrequencies{QStringLiteral("Weekly"), QStringLiteral("Fortnightly"), QStringLiteral("Monthly"),
                               QStringLiteral("Triweekly")};

// Any letter other than M, T or W, an empty one included, reads as Fortnightly.
QString frequencyWord(const QString& paid)
{
    if (paid == QLatin1String("M"))
        return QStringLiteral("Monthly");
    if (paid == QLatin1String("T"))
        return QStringLiteral("Triweekly");
    if (paid == QLatin1String("W"))
        return QStringLiteral("Weekly");
    return QStringLiteral("Fortnightly");
}

// The way back from frequencyWord, but with a different fallback: a word not recognised here gives
// M, while an unknown letter there gives Fortnightly.
QString frequencyLetter(const QString& word)
{
    if (word == QLatin1String("Weekly"))
        return QStringLiteral("W");
    if (word == QLatin1String("Triweekly"))
        return QStringLiteral("T");
    if (word == QLatin1String("Fortnightly"))
        return QStringLiteral("F");
    return QStringLiteral("M");
}

// A car-benefit note: the heading and the benefit of each engine size.
QString carNote(const char* a, const char* b, const char* c, const char* d)
{
    return QStringLiteral("Engine Size\tBenefit / Month\n1 -  1500 cc\t%1\n1501 -  2000 cc\t%2\n2001 -  3000 cc\t%3\n> 3000 cc\t%4")
        .arg(QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d));
}

} // namespace

// Builds the controls with fixed captions and notes but no figures; those wait for FormActivate,
// when the dialog is first shown.
Tqvtax::Tqvtax(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvtax"));
    setWindowTitle(QStringLiteral("Tax Tables "));
    auto* outer = new QVBoxLayout(this);


    auto* top = new QHBoxLayout;
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtcompany->setMaximumWidth(60);
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    outer->addLayout(top);
    lblhead = makeLabel(this, "lblhead", QStringLiteral("Tax Tables for "));
    QFont headFont = lblhead->font();
    headFont.setBold(true);
    headFont.setPointSizeF(headFont.pointSizeF() * 1.4);
    lblhead->setFont(headFont);
    outer->addWidget(lblhead);
    // Shown under the heading when the viewed year works with an earlier year's tables.
    lblcarried = makeLabel(this, "lblcarried", QString());
    lblcarried->setWordWrap(true);
    lblcarried->setVisible(false);
    outer->addWidget(lblcarried);

    auto* choices = new QGridLayout;
    // Editable, so a year can be typed as well as picked; cmbtaxyearChange therefore has to cope
    // with any text.
    cmbtaxyear = makeCombo(this, "cmbtaxyear", {}, {.editable = true, .keepList = true});
    cmbsemester = makeCombo(this, "cmbsemester", {}, {.keepList = true});
    cmbsemester->addItems({QStringLiteral("1"), QStringLiteral("2")});
    cmbusd = makeCombo(this, "cmbusd", {}, {.keepList = true});
    cmbpptpaid = makeCombo(this, "cmbpptpaid", {}, {.keepList = true});
    cmbpptpaid->addItems(kFrequencies);
    cmbpptpaid->setToolTip(QStringLiteral("Monthly, Fortnightly, Triweekly or Weekly"));
    lblsem = makeLabel(this, "lblsem", QStringLiteral("Semester"));
    lblusd = makeLabel(this, "lblusd", QStringLiteral("ZWG or US$"));
    lblpptpaid = makeLabel(this, "lblpptpaid", QStringLiteral("When Paid"));
    lblpptpaid->setToolTip(
        QStringLiteral("This is used when you have some staff that are paid fortnightly and others weekley"));
    choices->addWidget(makeLabel(this, "lbltaxyear", QStringLiteral("Tax Year")), 0, 0);
    choices->addWidget(cmbtaxyear, 1, 0);
    choices->addWidget(lblsem, 0, 1);
    choices->addWidget(cmbsemester, 1, 1);
    choices->addWidget(lblusd, 0, 2);
    choices->addWidget(cmbusd, 1, 2);
    choices->addWidget(lblpptpaid, 0, 3);
    choices->addWidget(cmbpptpaid, 1, 3);
    outer->addLayout(choices);

    lblbands = makeLabel(this, "lblbands", QStringLiteral("Monthly Tax Bands"));
    lblbands->setFont(headFont);
    outer->addWidget(lblbands);
    auto* bands = new QGridLayout;
    const QStringList headings{QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("% age"),
                               QStringLiteral("Taxable Amt"), QStringLiteral("PAYE\nfor Range"),
                               QStringLiteral("Cumulative \nPAYE")};
    for (int col = 0; col < headings.size(); ++col)
        bands->addWidget(new QLabel(headings[col], this), 0, col);
    // The box arrays are used from index 1, so the index is at once the band number, the grid row
    // (row 0 holds the headings) and the digit in the object name, as in edtfrom1.
    for (int row = 1; row <= 8; ++row) {
        const auto r = size_t(row);
        const QString n = QString::number(row);
        edtfrom[r] = makeEdit(this, QStringLiteral("edtfrom") + n, {.alignment = Qt::AlignRight});
        edtto[r] = makeEdit(this, QStringLiteral("edtto") + n, {.alignment = Qt::AlignRight});
        edtpc[r] = makeEdit(this, QStringLiteral("edtpc") + n, {.alignment = Qt::AlignRight});
        edtrange[r] = makeEdit(this, QStringLiteral("edtrange") + n, {.alignment = Qt::AlignRight});
        edtr[r] = makeEdit(this, QStringLiteral("edtr") + n, {.alignment = Qt::AlignRight});
        edtcumtax[r] = makeEdit(this, QStringLiteral("edtcumtax") + n, {.alignment = Qt::AlignRight});
        int col = 0;
        // The order of this list must match the headings above, since the column is just counted
        // up.
        for (QLineEdit* e : {edtfrom[r], edtto[r], edtpc[r], edtrange[r], edtr[r], edtcumtax[r]})
            bands->addWidget(e, row, col++);
    }
    outer->addLayout(bands);

    auto* lower = new QHBoxLayout;
    auto* limits = new QGridLayout;
    int limitRow = 0;
    // Adds one caption and amount box as the next grid row. The box is returned and the label
    // handed back through the reference, so each call sets two members.
    auto limit = [&](const char* name, const char* labelName, const QString& caption, QLabel*& l) {
        l = makeLabel(this, labelName, caption);
        QLineEdit* e = makeEdit(this, QString::fromLatin1(name), {.alignment = Qt::AlignRight});
        limits->addWidget(l, limitRow, 0);
        limits->addWidget(e, limitRow, 1);
        ++limitRow;
        return e;
    };
    edtblind = limit("edtblind", "lblblind", QStringLiteral("Blind Credit"), lblblind);
    edtagecredit = limit("edtagecredit", "lblagecredit", QStringLiteral("Tax Credit for Employees over 55 Yrs Old"), lblagecredit);
    edtdisabled = limit("edtdisabled", "lbldisabled", QStringLiteral("Disabled Person Credit"), lbldisabled);
    edtmaxpension = limit("edtmaxpension", "lblmaxpension", QStringLiteral("Maximum Pension Allowed"), lblmaxpension);
    edtlowsever = limit("edtlowsever", "lbllowsever", QStringLiteral("Tax Free Severance Pay"), lbllowsever);
    edthighsever = limit("edthighsever", "lblhighsever", QStringLiteral("or 1/3 free to a Max of"), lblhighsever);
    edttaxfreebonus = limit("edttaxfreebonus", "lbltaxfreebonus", QStringLiteral("Tax Free Bonus"), lbltaxfreebonus);
    lower->addLayout(limits);

    auto* notes = new QVBoxLayout;
    lblcar = makeLabel(this, "lblcar", QStringLiteral("Car Benefits"));
    notes->addWidget(lblcar);
    // The notes take no focus, so moving on with Enter or Tab passes over them. They are all
    // created here, and arrangescreen picks which car note is seen.
    auto note = [this, notes](const char* name, const QString& text) {
        QPlainTextEdit* m = makeMemo(this, name, text);
        m->setFocusPolicy(Qt::NoFocus);
        m->setMaximumHeight(110);
        notes->addWidget(m);
        return m;
    };
    memosem1 = note("memosem1", carNote("US$ 300", "US$ 400", "US$ 600", "US$ 800"));
    Memo2 = note("Memo2", carNote("Z$ 4,500", "Z$ 6,000", "Z$ 9,000", "Z$ 12,000"));
    memo2021z = note("memo2021z", carNote("Z$ 4,500", "Z$ 6,000", "Z$ 9,000", "Z$ 12,000"));
    Memo3 = note("Memo3", carNote("Z$ 2,400", "Z$ 2,867", "Z$ 4,800", "Z$ 6,367"));
    Memo2021u = note("Memo2021u", carNote("US$ 56.25", "US$ 75", "US$ 112.5", "US$ 816.66"));
    Memo2022u = note("Memo2022u", carNote("US$ 52.08", "US$ 69.17", "US$ 104.17", "US$ 138.33"));
    memocars2024 = note("memocars2024", carNote("US$ 52.08", "US$ 69.17", "US$ 104.17", "US$ 138.33"));
    memo2022z = note("memo2022z", carNote("Z$ 6,750", "Z$ 9,000", "Z$ 13,500", "Z$ 18,000"));
    memo2023z = note("memo2023z", carNote("Z$ 26,041.67", "Z$ 37,583.33", "Z$ 52,083.33", "Z$ 69,166.67"));
    memo2024rates = note("memo2024rates", QStringLiteral("Use the Interbank Rate for calculating\nthe ZWG Values for \n"
                                                         "Motor Vehicle Benefits, Tax Credits, \nMaximum Pension and Severance Pay"));
    // arrangescreen leaves this note out of its hide list, so it stays on screen whatever year is
    // viewed.
    Memo4 = note("Memo4", QStringLiteral("Prescribed interest rate for loans \nin forex is libor rate plus 5% for loans \n"
                                         "exceeding US100.\n\nPrescribed interest rate for loans\nin ZWG is 15% for loans "
                                         "exceeding \n$8,000"));
    Memo4->setMaximumHeight(140);
    notes->addStretch(1);
    lower->addLayout(notes);
    outer->addLayout(lower, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    imgexit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    imgexit->setFocusPolicy(Qt::NoFocus);
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit Program"));
    // Hidden, but still clicked from code: the exit icon, Esc and F9 all go through it.
    btnexit->setVisible(false);
    buttons->addWidget(imgexit);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);

    // Connected after the boxes got their first items. Adding items to an empty combo selects the
    // first one, which would otherwise run the handlers before any company is read.
    connect(imgexit, &QToolButton::clicked, this, &Tqvtax::imgexitClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvtax::btnexitClick);
    connect(cmbtaxyear, &QComboBox::currentIndexChanged, this, &Tqvtax::cmbtaxyearChange);
    // Typed text need not change the list index, so the end of editing is watched as well as the
    // selection. One change may thus reach the handler twice, which only loads the same year
    // again.
    connect(cmbtaxyear->lineEdit(), &QLineEdit::editingFinished, this, &Tqvtax::cmbtaxyearChange);
    connect(cmbsemester, &QComboBox::currentIndexChanged, this, &Tqvtax::cmbsemesterChange);
    connect(cmbusd, &QComboBox::currentIndexChanged, this, &Tqvtax::cmbusdChange);
    connect(cmbpptpaid, &QComboBox::currentIndexChanged, this, &Tqvtax::cmbpptpaidClick);

    // The form's keys in every control, the amount keys in the amount boxes and the year box, and
    // the double-clicks of the choice boxes.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// A dialog can receive several show events, for instance after being minimised. The flag keeps a
// later one from resetting the user's choices to the company's.
void Tqvtax::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated) {
        activated = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        FormActivate();
    }
}

// Sets a box without running its handlers, by blocking the signals of the combo and of its editor.
// In an editable box the text is written after the index, because an index of -1 empties the
// editor, so an unlisted year still shows. A box that is not editable ends with no selection and
// empty text.
void Tqvtax::setComboText(QComboBox* combo, const QString& text)
{
    const QSignalBlocker block(combo);
    std::optional<QSignalBlocker> blockEdit;
    if (combo->lineEdit())
        blockEdit.emplace(combo->lineEdit());
    combo->setCurrentIndex(combo->findText(text));   // -1 when the text is not listed
    if (combo->isEditable())
        combo->setEditText(text);
}

// The semester of the company's pay date, not of the year being viewed. With yr2022to2023 set,
// month 7 gives 1 and month 8 gives 2; with yr2024[1] set, the second semester starts at month 4.
// Both callers set viewyear to the company's tax year and run e165whichyear before asking.
int Tqvtax::paydateSemester() const
{
    const Context& c = ctx();
    const DateParts pay = splitIntoRegister(c.c2paydate, 1);
    if ((c.yr2022to2023 && pay.month > 7) || (c.yr2024[1] && pay.month > 3))
        return 2;
    return 1;
}

void Tqvtax::FormActivate()
{
    // When this read fails the boxes stay empty and no tables are loaded.
    if (!a01rdcompandparam())
        return;
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear;
    e165whichyear();
    fillyears();
    setComboText(cmbtaxyear, QString::number(c.c2taxyear));
    lblhead->setText(QStringLiteral("Tax Tables for ") + c.countryname);
    b66usebase();
    c.semester = paydateSemester();
    // && binds before ||: ZWG applies to the second semester when yr2024[1] is set, and to any
    // year after 2024 in either semester. Everything else gets ZWL. The name must be settled
    // before the currency box is filled and selected below.
    localname = (c.semester == 2 && c.yr2024[1]) || c.viewyear > 2024 ? QStringLiteral("ZWG") : QStringLiteral("ZWL");
    {
        const QSignalBlocker block(cmbusd);
        cmbusd->clear();
        cmbusd->addItems({kUsd, localname});
    }
    // A flag of N opens the screen in the local currency; any other value opens it in US$.
    setComboText(cmbusd, c.p7flag122 == QLatin1String("N") ? localname : kUsd);
    c.taxcurrency = cmbusd->currentText() == kUsd ? QStringLiteral("U") : QStringLiteral("Z");
    a315readcotots();
    // Sets viewyear and the semester again, so outside 2022 to 2024 the screen opens on semester
    // 1.
    initsemester();
    c.m1ppt = QStringLiteral("999");
    // The screen's own frequency starts as the company's and then changes apart from it, in
    // changefrequency.
    paid = c.c2paid;
    showyear();
}

// Lists the years newest first. Signals are blocked because the first item added becomes the
// selection and would load that year; the caller sets the wanted year afterwards.
void Tqvtax::fillyears()
{
    const QSignalBlocker block(cmbtaxyear);
    cmbtaxyear->clear();
    // A company in a year after the last built-in one sees its own year at the top of the list.
    for (int year = std::max(lastTaxTableYear(), ctx().c2taxyear); year >= firstTaxTableYear(); --year)
        cmbtaxyear->addItem(QString::number(year));
}

// Goes back to the company's own tax year and picks its semester. The box is set even while it is
// hidden, because arrangescreen and showbands read its text for 2019.
void Tqvtax::initsemester()
{
    Context& c = ctx();
    c.viewyear = c.c2taxyear;
    e165whichyear();
    c.semester = 1;
    if (c.yr2022to2024)
        c.semester = paydateSemester();
    setComboText(cmbsemester, QString::number(c.semester));
}

// Returns false when the year routines have no tables for viewyear; showyear then clears the
// figures. The company's frequency is put back before the result is returned, so a failed load
// restores it too.
bool Tqvtax::loadViewedYear()
{
    Context& c = ctx();
    // The set of the screen's frequency: the company's frequency is lent to the year routines
    // (they read it through e183whenpaid) and given back, so nothing outside the screen changes.
    const QString companyPaid = c.c2paid;
    c.c2paid = paid;
    e183whenpaid();
    const bool loaded = loadYearRoutine(c.viewyear);
    c.c2paid = companyPaid;
    return loaded;
}

// Draws the whole view from the choice boxes and paid. Year and currency go into the Context
// first, since arrangescreen chooses its notes and rows by them and the load works on viewyear.
void Tqvtax::showyear()
{
    Context& c = ctx();
    // Text that is not a number gives year 0.
    c.viewyear = cmbtaxyear->currentText().trimmed().toInt();
    c.taxcurrency = cmbusd->currentText() == kUsd ? QStringLiteral("U") : QStringLiteral("Z");
    arrangescreen();
    const bool carried = taxTablesCarriedForward(c.viewyear);
    lblcarried->setText(carried ? carriedForwardNote(c.viewyear) : QString());
    lblcarried->setVisible(carried);
    // The year box is emptied without signals, and cmbtaxyearChange ignores an empty box, so
    // leaving the box does not bring the same message up again.
    if (!loadViewedYear()) {
        // No figures of another year stay on screen under this one.
        clearAmounts();
        dialogs().error(noTaxTablesMessage(c.viewyear));
        setComboText(cmbtaxyear, QString());
        cmbtaxyear->setFocus();
        return;
    }
    // Gives the same answer as the test in arrangescreen as long as the currency box holds one of
    // its two items.
    const bool semesterShown = c.yr2022to2024 && cmbusd->currentText() != kUsd;
    cmbsemester->setVisible(semesterShown);
    lblsem->setVisible(semesterShown);
    showrates();
    showlimits();
    showbands();
    lblblind->setText(QStringLiteral("Blind Credit"));
    lbllowsever->setText(QStringLiteral("Tax Free Severance Pay"));
    for (QWidget* w : std::initializer_list<QWidget*>{edttaxfreebonus, lbltaxfreebonus, edtblind, lblblind, edtagecredit,
                                                      lblagecredit, edthighsever, lblhighsever})
        w->setVisible(true);
}

// Decides what is visible from viewyear, taxcurrency, the semester box and paid. It fills in no
// amounts, so it can run before the tables are loaded.
void Tqvtax::arrangescreen()
{
    Context& c = ctx();
    e165whichyear();
    c.twosem = isTwoSemesterYear(c.viewyear);
    const QString word = frequencyWord(paid);
    lblbands->setText(word + QStringLiteral(" Tax Bands"));
    setComboText(cmbpptpaid, word);

    // All the car notes are hidden first, so the branches below need only show those that apply
    // and none is left over from the previous year.
    for (QPlainTextEdit* m : {memosem1, Memo2, memo2021z, Memo3, Memo2021u, Memo2022u, memocars2024, memo2022z, memo2023z,
                              memo2024rates})
        m->setVisible(false);
    const QString sem = cmbsemester->currentText();
    // The currency choice appears from the second semester of 2019 onwards.
    const bool currencyShown = c.viewyear > 2019 || (c.viewyear == 2019 && sem == QLatin1String("2"));
    cmbusd->setVisible(currencyShown);
    lblusd->setVisible(currencyShown);

    const bool local = c.taxcurrency == QLatin1String("Z");
    // The first matching branch wins. For 2020, local currency shows Memo2 and US$ falls through
    // to memosem1. For 2019, US$ or semester 1 shows memosem1, which leaves Memo3 for semester 2
    // in local currency. US$ in 2022 and 2023 shares Memo2022u.
    if (c.viewyear >= 2024) {
        memocars2024->setVisible(true);
        memo2024rates->setVisible(true);
    } else if (c.viewyear == 2023) {
        (local ? memo2023z : Memo2022u)->setVisible(true);
    } else if (c.viewyear == 2022) {
        (local ? memo2022z : Memo2022u)->setVisible(true);
    } else if (c.viewyear == 2021) {
        (local ? memo2021z : Memo2021u)->setVisible(true);
    } else if (c.viewyear == 2020 && local) {
        Memo2->setVisible(true);
    } else if (((c.viewyear == 2019 || c.viewyear == 2020) && c.taxcurrency == QLatin1String("U"))
               || (c.viewyear == 2019 && sem == QLatin1String("1"))) {
        memosem1->setVisible(true);
    } else if (c.viewyear == 2019 && sem == QLatin1String("2")) {
        Memo3->setVisible(true);
    }
    lblcar->setVisible(c.viewyear >= 2019);

    const bool semesterShown = c.yr2022to2024 && cmbusd->currentText() == localname;
    cmbsemester->setVisible(semesterShown);
    lblsem->setVisible(semesterShown);

    // Bands on screen: 8 for 2015 to 2018, 7 for 2019 unless semester 2 is chosen, and 6
    // otherwise.
    int rows = 6;
    if (c.viewyear >= 2015 && c.viewyear <= 2018)
        rows = 8;
    else if (c.viewyear == 2019 && sem != QLatin1String("2"))
        rows = 7;
    for (int row = 1; row <= 8; ++row) {
        const auto r = size_t(row);
        const bool shown = row <= rows;
        // With 6 rows, rows 1 to 5 show all six boxes, row 6 shows just From and the percentage,
        // and rows 7 and 8 disappear.
        const bool closed = row < rows;   // the last row is the open top band
        edtfrom[r]->setVisible(shown);
        edtpc[r]->setVisible(shown);
        for (QLineEdit* e : {edtto[r], edtrange[r], edtr[r], edtcumtax[r]})
            e->setVisible(closed);
    }
}

// Fills all eight rates, even those in rows arrangescreen has hidden. Bands 1 and 2 use the mask
// with a fixed 0 digit.
void Tqvtax::showrates()
{
    const Context& c = ctx();
    for (int band = 1; band <= 8; ++band) {
        const auto b = size_t(band);
        edtpc[b]->setText(formatFloat(c.bandrate[b], band <= 2 ? kTaxRateMask : kRateMaskBlank));
    }
}

// Needs the year's tables in the Context, so showyear calls it after a successful load.
void Tqvtax::showbands()
{
    Context& c = ctx();
    // Must come before the band figures are read from the Context below.
    deriveBandDisplay();
    // The mask is left behind in the shared Context; the calls below pass kBandMask themselves.
    c.amtmask = kBandMask;
    const bool sem2of2019 = c.viewyear == 2019 && cmbsemester->currentText() == QLatin1String("2");
    for (int band = 1; band <= 8; ++band) {
        const auto b = size_t(band);
        edtfrom[b]->setText(formatFloat(c.bandlower[b], kBandMask));
        // Band 8 can only be the open top band, so it gets a From amount and a rate but no upper
        // limit, width or tax.
        if (band > 7)
            continue;
        edtrange[b]->setText(formatFloat(c.bandwidth[b], kBandMask));
        // In the second semester of 2019 band 6 is the top one, so it has no upper limit to show.
        edtto[b]->setText(sem2of2019 && band >= 6 ? QString() : formatFloat(c.bandupper[b], kBandMask));
        edtr[b]->setText(formatFloat(c.bandtax[b], kBandMask));
        edtcumtax[b]->setText(formatFloat(c.bandcumtax[b], kBandMask));
    }
}

// Credits and limits are shown without decimals; the two severance amounts have their own mask.
void Tqvtax::showlimits()
{
    const Context& c = ctx();
    edtblind->setText(formatFloat(c.blindcredit, kLimitMask));
    edtagecredit->setText(formatFloat(c.agecredit, kLimitMask));
    edtdisabled->setText(formatFloat(c.disabledcredit, kLimitMask));
    edtmaxpension->setText(formatFloat(c.maxpension, kLimitMask));
    edttaxfreebonus->setText(formatFloat(c.taxfreebonus, kLimitMask));
    edtlowsever->setText(formatFloat(c.taxfreesever, kSeverMask));
    edthighsever->setText(formatFloat(c.maxsever, kSeverMask));
}

// Empties every figure, hidden rows included, but leaves headings, notes and the choice boxes
// alone.
void Tqvtax::clearAmounts()
{
    for (int row = 1; row <= 8; ++row) {
        const auto r = size_t(row);
        for (QLineEdit* e : {edtfrom[r], edtto[r], edtpc[r], edtrange[r], edtr[r], edtcumtax[r]})
            e->clear();
    }
    for (QLineEdit* e : {edtblind, edtagecredit, edtdisabled, edtmaxpension, edtlowsever, edthighsever, edttaxfreebonus})
        e->clear();
}

// The currency names are renewed first, because arrangescreen compares the currency box with
// localname. A change of frequency skips this step and calls showyear directly, as the name does
// not depend on it.
void Tqvtax::refreshview()
{
    a297usdoptions();
    showyear();
}

// Rebuilds the currency list with the local name that suits the semester and year. ZWL needs all
// three conditions: a semester other than 2, a choice other than US$, and a year up to 2024.
// Otherwise the list offers ZWG.
void Tqvtax::a297usdoptions()
{
    const Context& c = ctx();
    // Read before clear() empties the box.
    usdchoice = cmbusd->currentText();
    localname = c.semester != 2 && usdchoice != kUsd && c.viewyear <= 2024 ? QStringLiteral("ZWL") : QStringLiteral("ZWG");
    {
        const QSignalBlocker block(cmbusd);
        cmbusd->clear();
        cmbusd->addItems({kUsd, localname});
    }
    // Any choice other than US$ is carried over to the new local name, so a selected ZWL becomes
    // ZWG when semester 2 is picked.
    setComboText(cmbusd, usdchoice == kUsd ? kUsd : localname);
}

// Runs when a year is picked, when typing in the box ends, and on Enter through eventFilter.
void Tqvtax::cmbtaxyearChange()
{
    Context& c = ctx();
    c.yeartext = cmbtaxyear->currentText().trimmed();
    if (c.yeartext.isEmpty())
        return;   // the box emptied after a year without tables: nothing chosen yet
    // The year travels in yeartext: b14chgyear works on it there, and the outcome is written back
    // to the box without firing this handler again.
    b14chgyear();
    setComboText(cmbtaxyear, c.yeartext);
    refreshview();
}

// Same exchange through yeartext, with b12doubleyear settling the year. An empty box is not turned
// away here.
void Tqvtax::cmbtaxyearDblClick()
{
    Context& c = ctx();
    c.yeartext = cmbtaxyear->currentText().trimmed();
    b12doubleyear();
    setComboText(cmbtaxyear, c.yeartext);
    refreshview();
}

// Anything but 1 or 2, such as no selection, becomes 1, so the number stored in the Context is 1
// or 2.
void Tqvtax::cmbsemesterChange()
{
    const QString text = cmbsemester->currentText();
    if (text != QLatin1String("1") && text != QLatin1String("2"))
        setComboText(cmbsemester, QStringLiteral("1"));
    ctx().semester = cmbsemester->currentText().toInt();
    refreshview();
}

// Switches between the semesters. setComboText fires no signal, so the new value has to be stored
// and the view refreshed here; the other double-click handlers do the same.
void Tqvtax::cmbsemesterDblClick()
{
    setComboText(cmbsemester, cmbsemester->currentText() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
    ctx().semester = cmbsemester->currentText().toInt();
    refreshview();
}

// Tab from the semester box leads back to the year box; eventFilter calls this for Tab alone, not
// for Shift+Tab or a mouse click.
void Tqvtax::cmbsemesterExit() { cmbtaxyear->setFocus(); }

// A text that is neither of the two listed names falls back to the local currency. The Context
// keeps just U or Z, so ZWL and ZWG are both Z.
void Tqvtax::cmbusdChange()
{
    const QString text = cmbusd->currentText();
    if (text != localname && text != kUsd)
        setComboText(cmbusd, localname);
    ctx().taxcurrency = cmbusd->currentText() == kUsd ? QStringLiteral("U") : QStringLiteral("Z");
    refreshview();
}

void Tqvtax::cmbusdDblClick()
{
    setComboText(cmbusd, cmbusd->currentText() == localname ? kUsd : localname);
    ctx().taxcurrency = cmbusd->currentText() == kUsd ? QStringLiteral("U") : QStringLiteral("Z");
    refreshview();
}

// An unlisted frequency becomes Monthly, the same fallback as in frequencyLetter.
void Tqvtax::cmbpptpaidClick()
{
    if (!kFrequencies.contains(cmbpptpaid->currentText()))
        setComboText(cmbpptpaid, QStringLiteral("Monthly"));
    changefrequency();
}

void Tqvtax::cmbpptpaidDblClick()
{
    const QString word = cmbpptpaid->currentText();
    // Each double-click moves Weekly, Fortnightly, Monthly, Triweekly and back to Weekly.
    // Triweekly has no test below because it keeps this starting value.
    QString next = QStringLiteral("Weekly");
    if (word == QLatin1String("Weekly"))
        next = QStringLiteral("Fortnightly");
    else if (word == QLatin1String("Fortnightly"))
        next = QStringLiteral("Monthly");
    else if (word == QLatin1String("Monthly"))
        next = QStringLiteral("Triweekly");
    setComboText(cmbpptpaid, next);
    changefrequency();
}

// The viewed year's set of the chosen frequency, with its rates and limits.
void Tqvtax::changefrequency()
{
    Context& c = ctx();
    // Stored twice: taxpaid in the shared Context, and paid for this screen, from which
    // arrangescreen sets the heading and the box and loadViewedYear picks the tables.
    c.taxpaid = frequencyLetter(cmbpptpaid->currentText());
    paid = c.taxpaid;
    showyear();
}

void Tqvtax::imgexitClick() { btnexit->click(); }

// The icon, Esc and F9 all end here, so each closes the dialog as accepted; plain QDialog would
// treat Esc as a rejection.
void Tqvtax::btnexitClick() { accept(); }

// Handles the keys that reach the dialog itself; those typed in a child control are taken first by
// eventFilter, which treats Esc, F9 and Enter alike.
void Tqvtax::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F9: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Sees the events of every child control before the control does; returning true keeps the event
// from it.
bool Tqvtax::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F9: btnexit->click(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The key does not reach the editor, so the typed year is applied here before the
            // focus moves on.
            if (watched == cmbtaxyear->lineEdit() || watched == cmbtaxyear)
                cmbtaxyearChange();
            focusNextChild();
            return true;
        default: break;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Amount boxes are line edits placed directly on the dialog, apart from the two company
        // boxes. The year editor belongs to its combo box, not to the dialog, so it is named
        // separately.
        const bool amountBox = edit && edit != edtcompany && edit != edtcompanyname
                               && (edit == cmbtaxyear->lineEdit() || edit->parent() == this);
        if (amountBox && refuseNumberKey(k, NumericSet::Amount))
            return true;
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        // In an editable combo the double-click usually lands on the editor inside it, so both are
        // tested; the other three boxes have no editor.
        if (watched == cmbtaxyear || watched == cmbtaxyear->lineEdit()) {
            cmbtaxyearDblClick();
            return true;
        }
        if (watched == cmbsemester) {
            cmbsemesterDblClick();
            return true;
        }
        if (watched == cmbusd) {
            cmbusdDblClick();
            return true;
        }
        if (watched == cmbpptpaid) {
            cmbpptpaidDblClick();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && watched == cmbsemester
               && static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason) {
        cmbsemesterExit();
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
