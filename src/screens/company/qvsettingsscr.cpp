// "System Settings".
#include "screens/company/qvsettingsscr.h"

#include "codes/councils.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/contextroutines.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/questrec.h"
#include "common/contextservices.h"
#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/payrun.h"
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
#include "screens/common/screenhelpers.h"
#include "screens/common/screenregistry.h"
#include "screens/company/settingspage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;
// Text the boxes show for a setting that is switched off altogether; where this code handles such
// settings itself, as for autofun and coinall, the stored letter beside it is Z.
const QString None = QStringLiteral("None");

using screenhelpers::setBase;

// The masks given here decide only what a box shows. The handlers keep the number they read in s_,
// so a shown text can hold fewer decimals than the value behind it.
QString fmt(double v, const char* mask) { return formatFloat(static_cast<long double>(v), QString::fromLatin1(mask)); }

bool in(const QString& name, std::initializer_list<const char*> names)
{
    // The comparison is exact and case-sensitive, so a name must be spelled as it was given to
    // addCombo or addEdit; Edtbonuscode, for one, has a capital E.
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The boxes of the automatic deductions ("Yes", "No", "None").
bool modeBox(const QString& n)
{
    // cmbcoinall belongs here because it offers the same three words, although boxChanged gives it
    // a different fallback: unfit text becomes No there and Yes in the others.
    return in(n, {"cmbautonssa", "cmbautopension", "cmbautonec", "cmbautounion", "cmbautomedaid", "cmbautofun", "cmbcoinall"});
}

// The boxes with "Yes" and "No" only.
bool yesNoBox(const QString& n)
{
    // boxChanged uses this group for two things: a double-click flips the box between Yes and No,
    // and any other typed text is replaced. A new Yes/No box must be added here, or its text is
    // taken unchecked.
    return in(n, {"cmballnssa", "cmbstnssa", "cmbnssap", "cmbstdpension", "cmbnormalpension", "cmbstpen", "cmbpensionage",
                  "cmbstnecunion", "cmbunionb", "cmbnormalunion", "cmburoundup", "cmbsepround", "cmbseparateusbonus",
                  "cmbsepbonus", "cmbmpension", "cmbmnec", "cmbmunion", "cmbmmedaid"});
}

QString cycle(const QStringList& items, const QString& text)
{
    // A text that is not in the list gives index -1, so the step lands on the first item; the last
    // item wraps to the first as well. With Yes, No, None: None has index 2, and 3 % 3 = 0 gives
    // Yes. The list must not be empty, since its size is the divisor.
    const int i = items.indexOf(text);
    return items[(i + 1) % items.size()];
}

} // namespace

Tqvsettings::Tqvsettings(QWidget* parent) : SettingsScreen(parent)
{
    setObjectName(QStringLiteral("qvsettings"));
    setWindowTitle(QStringLiteral("System Settings"));
    // Only the widgets are made here. The settings are read when the screen is first shown, so
    // until then the boxes hold no company data.
    buildScreen();
}

Tqvsettings::~Tqvsettings() = default;

// ---- layout -------------------------------------------------------------------------------

QComboBox* Tqvsettings::addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                                 const QString& hint)
{
    const auto [row, label, b] = captionedCombo(this, column, name, caption, items, hint);
    // The map is what box(), btndisplayClick and savesettings work through, so a combo made
    // without this step would miss the colour reset and the pending-entry check before a save.
    combos_.insert(name, b);
    b->installEventFilter(this);
    // An editable combo hands typing and focus to its inner line edit, so both objects are
    // watched; otherwise key checks, double-clicks and leaving the box would be missed on the text
    // part.
    b->lineEdit()->installEventFilter(this);
    // textActivated comes only from a choice the operator makes, not from setCurrentText, so texts
    // set by the code do not run the change handling.
    connect(b, &QComboBox::textActivated, this, [this, b] { boxChanged(b, false); });
    connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this, b] { boxLeft(b); });
    return b;
}

QLineEdit* Tqvsettings::addEdit(QVBoxLayout* column, const QString& name, const QString& caption, bool readOnly, const QString& hint)
{
    const auto [row, label, e] = captionedEdit(this, column, name, caption, hint);
    // A read-only box is filled by a picker, a dialog or a calculation; editLeft skips it, and the
    // key check in eventFilter leaves it alone too.
    e->setReadOnly(readOnly);
    edits_.insert(name, e);
    e->installEventFilter(this);
    connect(e, &QLineEdit::editingFinished, this, [this, e] { editLeft(e); });
    return e;
}

// An unknown name gives a null pointer. setRow relies on that to tell a combo from an edit box;
// setBox and setEdit do not test for it, so they need a name that exists.
QComboBox* Tqvsettings::box(const char* name) const { return combos_.value(QString::fromLatin1(name)); }
QLineEdit* Tqvsettings::edit(const char* name) const { return edits_.value(QString::fromLatin1(name)); }

void Tqvsettings::setRow(const char* name, bool on)
{
    // The name is tried as a combo first and then as an edit box, and the parent widget is what
    // gets hidden or shown, not the box alone. Hiding leaves the box's text in place, so
    // savesettings can still read it.
    QWidget* w = box(name) ? static_cast<QWidget*>(box(name)) : edit(name);
    if (w)
        w->parentWidget()->setVisible(on);
}

void Tqvsettings::setBox(const char* name, const QString& text)
{
    QComboBox* b = box(name);
    b->setCurrentText(text);
    // settled_ holds the last accepted text of each box. Recording it here makes a text set by the
    // code the new baseline, so leaving the box afterwards does not count as a change by the
    // operator.
    settled_[b] = text;
}

void Tqvsettings::setEdit(const char* name, const QString& text)
{
    QLineEdit* e = edit(name);
    e->setText(text);
    // Besides marking the text as unchanged, this is the text that editLeft puts back when an
    // entry is refused.
    settled_[e] = text;
}

void Tqvsettings::buildScreen()
{
    // The three columns come from the page helper, and every row goes into one of them in display
    // order. The pickers are added beside the columns, and the save and exit bar comes last.
    const SettingsPage frame = makeSettingsPage(this, 3);
    QWidget* page = frame.page;
    QHBoxLayout* columns = frame.row;
    const QList<QVBoxLayout*> col = frame.columns;
    const QStringList yn{kYes, kNo}, ny{kNo, kYes}, ynn{kYes, kNo, None};
    auto heading = [this](QVBoxLayout* c, const char* text) { c->addWidget(new QLabel(QString::fromLatin1(text), this)); };

    // Time worked, leave, council, medical aid and overtime codes.
    heading(col[0], "Time Worked");
    QLineEdit* year = addEdit(col[0], QStringLiteral("edtscryear"), QStringLiteral("Tax Year"), true);
    // The box takes focus by mouse but not by Tab, so tabbing through the column passes it by; the
    // click itself is caught in eventFilter and opens the year dialog.
    year->setFocusPolicy(Qt::ClickFocus);
    addCombo(col[0], QStringLiteral("cmbsw"), QStringLiteral("Salaries or Wages"), {QStringLiteral("Salaries"), QStringLiteral("Wages")},
             QStringLiteral("Salaried Staff have a Monthly Salary whilst those on Wages are paid a rate per Day or Hour worked"));
    // The last entry is an empty text. It is not among the texts boxChanged accepts, so choosing
    // it ends as Monthly.
    addCombo(col[0], QStringLiteral("cmbpaid"), QStringLiteral("When Paid"),
             {QStringLiteral("Weekly"), QStringLiteral("Fortnightly"), QStringLiteral("Monthly"), QStringLiteral("Triweekly"), QString()});
    addCombo(col[0], QStringLiteral("cmbtimehd"), QStringLiteral("Unit of Time"),
             {QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Shifts")});
    // The four numbers are suggestions only. Another number may be typed, and boxLeft reads and
    // checks it when the box is left.
    addCombo(col[0], QStringLiteral("cmbnormaltime"), QStringLiteral("Normal Time"),
             {QStringLiteral("22"), QStringLiteral("5"), QStringLiteral("44"), QStringLiteral("26")},
             QStringLiteral("Normal Hours or Days worked in a goven Pay Period"));
    addEdit(col[0], QStringLiteral("edthpday"), QStringLiteral("Hours Per Day"), false,
            QStringLiteral("Used for Calculating Overtime, Short Time and CILL"));
    addCombo(col[0], QStringLiteral("cmbotimehd"), QStringLiteral("Overtime in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    addCombo(col[0], QStringLiteral("cmbstimehd"), QStringLiteral("Short Time in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    addEdit(col[0], QStringLiteral("edtpdaysleft"), QStringLiteral("Pay Days Left"), false,
            QStringLiteral("This number is used to forecast income for the remainder of the current tax year"));
    lblpdaysleft = makeLabel(this, "lblpdaysleft", QStringLiteral("This Looks Too Low"));
    lblpdaysleft->setStyleSheet(QStringLiteral("color: red"));
    lblpdaysleft->hide();
    col[0]->addWidget(lblpdaysleft);
    heading(col[0], "Leave");
    addCombo(col[0], QStringLiteral("cmbleavehd"), QStringLiteral("Leave in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    addCombo(col[0], QStringLiteral("cmbleavewa"), QStringLiteral("All / Working Days for Leave"),
             {QStringLiteral("Working Days"), QStringLiteral("All Days")},
             QStringLiteral("All Days includes Holidays and is generally 2.5 days per month. Working Days are normally 1.833 in Zimbabwe"));
    addCombo(col[0], QStringLiteral("cmbuseleave"), QStringLiteral("Leave Value Calculation"),
             {QStringLiteral("Use Employee Days"), QStringLiteral("Use Company Days")},
             QStringLiteral("Use Normal Company Days or Employee Days / Hours to calculate CILL Value"));
    addEdit(col[0], QStringLiteral("edtlvepp"), QStringLiteral("Days Per Period (for Leave)"), false,
            QStringLiteral("In Zimbabwe this is generally 2.5 days per month for All days or 1.833 for Working Days "));
    addEdit(col[0], QStringLiteral("edtlveallow"), QStringLiteral("Standard Leave Allowance"));
    addEdit(col[0], QStringLiteral("edtnec"), QStringLiteral("Company NEC"), true, QStringLiteral("3 digit code for main Company NEC"));
    // Description boxes like this one have no caption and stand under their code box. They are
    // filled from the table row of the code and cannot be typed in.
    addEdit(col[0], QStringLiteral("edtnecdesc"), QString(), true);
    addEdit(col[0], QStringLiteral("edtcompmedaid"), QStringLiteral("Company Medical Aid"), true);
    addEdit(col[0], QStringLiteral("edtmedaiddesc"), QString(), true);
    addEdit(col[0], QStringLiteral("edtcode1"), QStringLiteral("Overtime Code 1"), true);
    addEdit(col[0], QStringLiteral("edtdesc1"), QString(), true);
    addEdit(col[0], QStringLiteral("edtcode2"), QStringLiteral("Overtime Code 2 "), true);
    addEdit(col[0], QStringLiteral("edtdesc2"), QString(), true);

    // Standard deductions.
    heading(col[1], "Standard Deductions");
    addCombo(col[1], QStringLiteral("cmbautonssa"), QStringLiteral("Automatic NSSA"), ynn,
             QStringLiteral("Set to Yes if you want the NSSA to be calculated in the Pay Generation"));
    addCombo(col[1], QStringLiteral("cmballnssa"), QStringLiteral("Company Pays All NSSA"), yn, QStringLiteral("Normally set to No"));
    addEdit(col[1], QStringLiteral("edtnssae"), QStringLiteral("Employee NSSA %age"), true, QStringLiteral("3.5% in Zimbabwe"));
    addEdit(col[1], QStringLiteral("edtnssac"), QStringLiteral("Employer NSSA %age"), true, QStringLiteral("3.5% in Zimbabwe"));
    addEdit(col[1], QStringLiteral("edttcpl"), QStringLiteral("Max Insurable for NSSA using TCPL"), true,
            QStringLiteral("Total Consumption Poverty Line "));
    addCombo(col[1], QStringLiteral("cmbstnssa"), QStringLiteral("Deduct Short Time for NSSA"), ny,
             QStringLiteral("Set to Yes if you want Short time taken off of the salary when calculating NSSA"));
    addCombo(col[1], QStringLiteral("cmbnssap"), QStringLiteral("Take NSSA off Pension"), yn);
    addCombo(col[1], QStringLiteral("cmbautopension"), QStringLiteral("Automatic Pension"), ynn,
             QStringLiteral("Yes for Automatic Pension; None for no Pension at all"));
    addEdit(col[1], QStringLiteral("edtpense"), QStringLiteral("Employee Pension %age"));
    addEdit(col[1], QStringLiteral("edtpensc"), QStringLiteral("Company Pension %age"));
    addEdit(col[1], QStringLiteral("edtpen2e"), QStringLiteral("Employee 2nd Pension %age"), false,
            QStringLiteral("Some companies have 2 different pension funds"));
    addEdit(col[1], QStringLiteral("edtpen2c"), QStringLiteral("Company 2nd Pension %age"));
    addCombo(col[1], QStringLiteral("cmbstdpension"), QStringLiteral("Standard Employee Pension %age"), ny,
             QStringLiteral("This Flag lets you enter a different Pension Percentage for each Employee"));
    addCombo(col[1], QStringLiteral("cmbnormalpension"), QStringLiteral("Use Normal Days to Calculate Pension"), ynn,
             QStringLiteral("Normal Days is a full months work as opposed to just days worked"));
    addCombo(col[1], QStringLiteral("cmbstpen"), QStringLiteral("Deduct S/Time for Pension"), ny,
             QStringLiteral("Set to Yes if you want Short time taken off of the salary when calculating Pension, NEC and Union"));
    addCombo(col[1], QStringLiteral("cmbpensionage"), QStringLiteral("Stop Pension at 65"), yn);
    addCombo(col[1], QStringLiteral("cmbautonec"), QStringLiteral("Automatic NEC"), ynn,
             QStringLiteral("Yes for Automatic NEC; None for no NEC at all"));
    addEdit(col[1], QStringLiteral("edtwcif"), QStringLiteral("APWCS (WCIF) %age"), false, QStringLiteral("Workmens Compensation Fund Percentage"));
    addCombo(col[1], QStringLiteral("cmbstnecunion"), QStringLiteral("Deduct Short Time for NEC"), ny);
    addCombo(col[1], QStringLiteral("cmbautounion"), QStringLiteral("Automatic Union"), ynn,
             QStringLiteral("Yes for Automatic Union; None for no Union at all"));
    addEdit(col[1], QStringLiteral("edtunionpercent"), QStringLiteral("1st Union Percentage"))->setMaxLength(12);
    addCombo(col[1], QStringLiteral("cmbunionb"), QStringLiteral("Second Union"), ny);
    addEdit(col[1], QStringLiteral("edtunionbpcent"), QStringLiteral("2nd Union Percentage"))->setMaxLength(12);
    addCombo(col[1], QStringLiteral("cmbnormalunion"), QStringLiteral("Use Normal Days to Calculate Union"), ynn);
    addCombo(col[1], QStringLiteral("cmbautomedaid"), QStringLiteral("Automatic Medical Aid"), ynn,
             QStringLiteral("Yes for Automatic Medical Aid; None for no Medical Aid at all"));
    addCombo(col[1], QStringLiteral("cmbmpension"), QStringLiteral("Pension at Month End only"), ny);
    addCombo(col[1], QStringLiteral("cmbmnec"), QStringLiteral("NEC at Month End only"), ny);
    addCombo(col[1], QStringLiteral("cmbmunion"), QStringLiteral("Union at Month End only"), ny);
    addCombo(col[1], QStringLiteral("cmbmmedaid"), QStringLiteral("Medical Aid  at Month End only"), ny, QStringLiteral("If weekly paid then"));

    // Country, funeral, currency, rounding, cash analysis and the separate run.
    addCombo(col[2], QStringLiteral("cmbcountry"), QStringLiteral("PAYE Country"),
             {QStringLiteral("Zimbabwe"), QStringLiteral("Botswana"), QStringLiteral("Zambia")}, QStringLiteral("Zimbabwe, Zambia or Kenya"));
    addCombo(col[2], QStringLiteral("cmbautofun"), QStringLiteral("Automatic Funeral Insurance"), ynn,
             QStringLiteral("Set to Yes for Automatic Calculation, No for Manual Entry and None when you don't want Funeral "
                            "Insurance deductions"));
    addEdit(col[2], QStringLiteral("edtfune"), QStringLiteral("Employee Funeral %age"), false,
            QStringLiteral("Some companies have 2 different Funeral funds"));
    addEdit(col[2], QStringLiteral("edtfunc"), QStringLiteral("Company Funeral %age"));
    // The list starts empty because its first entry is the local currency of the chosen country;
    // fillGuide fills it once the country is known.
    addCombo(col[2], QStringLiteral("cmbusebase"), QStringLiteral("Currency Guide Indicator"), {},
             QStringLiteral("Enter Currency used for Staff Salaries"));
    addEdit(col[2], QStringLiteral("edtroundamt"), QStringLiteral("Rounding Amount"), false,
            QStringLiteral("Round Net Salary up to the nearest multiple of this amount"));
    addEdit(col[2], QStringLiteral("edturoundamt"), QStringLiteral("US$ Rounding Amount"));
    addCombo(col[2], QStringLiteral("cmburoundup"), QStringLiteral("Round Up US$"), ny);
    addCombo(col[2], QStringLiteral("cmbcoinall"), QStringLiteral("Cash Analysis by Employee"), {kNo, kYes, None},
             QStringLiteral("Print the Cash Analysis for each employee"));
    addCombo(col[2], QStringLiteral("cmbusdcash"), QStringLiteral("US$ Cash Analysis"), {kNo, kYes, QStringLiteral("All Transfers")});
    addCombo(col[2], QStringLiteral("cmbsepbonus"), QStringLiteral("Separate Allowance Run"), ny,
             QStringLiteral("Set to Yes if you just want to just pay a given allowance"));
    // The capital E is part of the object name, and the lookups and event checks compare it
    // exactly.
    addEdit(col[2], QStringLiteral("Edtbonuscode"), QStringLiteral("Separate Allowance Run Code"), true,
            QStringLiteral("Allowance code to be used for Separate Allowance Run"));
    addEdit(col[2], QStringLiteral("edtadesc"), QString(), true);
    membonus = makeMemo(this, "membonus",
                        QStringLiteral("Enter 4 for a Separate Bonus Run or an \nAllowance code  from 71 to 79 for a \n"
                                       "Separate Allowance Run. The Allowance \nwill be taxed as per a Normal Pay Run"));
    membonus->setMaximumHeight(80);
    col[2]->addWidget(membonus);
    addCombo(col[2], QStringLiteral("cmbsepround"), QStringLiteral("Use Rounding for Sep Allowance "), ny,
             QStringLiteral("Do not round the separate allowance amount"));
    addCombo(col[2], QStringLiteral("cmbseparateusbonus"), QStringLiteral("US$ Bonus Code"), ny);
    addEdit(col[2], QStringLiteral("edt2ndbonus"), QString(), true, QStringLiteral("US$ Allowance code to be used for Separate Allowance Run"));
    addEdit(col[2], QStringLiteral("edt2nddesc"), QString(), true);
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show Employee Counts"));
    col[2]->addWidget(btnoptions);
    connect(btnoptions, &QPushButton::clicked, this, &Tqvsettings::showCounts);
    addEdit(col[2], QStringLiteral("edttotalstaff"), QStringLiteral("Employees in Database"), true);
    addEdit(col[2], QStringLiteral("edtytdemp"), QStringLiteral("YTD Employees"), true);
    addEdit(col[2], QStringLiteral("edtcurremp"), QStringLiteral("Current Employees"), true);

    // A picker is built hidden and without rows; openGrid fills it, shows it and gives it the
    // focus each time it is needed.
    auto grid = [this, columns](const char* n, const QStringList& heads) {
        QTableWidget* g = makeGrid(this, n, heads, {.oneRow = false, .rowHeads = true});
        g->hide();
        columns->addWidget(g);
        return g;
    };
    dbgotime = grid("dbgotime", {QStringLiteral("A1ALLOW"), QStringLiteral("A1DESC")});
    dbgallow = grid("dbgallow", {QStringLiteral("A1ALLOW"), QStringLiteral("A1DESC")});
    dbgnec = grid("dbgnec", {QStringLiteral("N2NEC"), QStringLiteral("N2NAME")});
    dbgmedaid = grid("dbgmedaid", {QStringLiteral("M4MEDAID"), QStringLiteral("M4NAME")});
    // One grid serves both overtime codes. otimeKind_ was set by the click that opened it: A sends
    // the row to code 1, anything else to code 2. Both cells must exist, which openGrid sees to
    // for each row it adds.
    connect(dbgotime, &QTableWidget::cellClicked, this, [this](int r, int) {
        const int code = dbgotime->item(r, 0)->text().toInt();
        const QString desc = dbgotime->item(r, 1)->text();
        if (otimeKind_ == QLatin1String("A")) {
            s_.otime1 = code;
            setEdit("edtcode1", QString::number(code));
            setEdit("edtdesc1", desc);
        } else {
            s_.otime2 = code;
            setEdit("edtcode2", QString::number(code));
            setEdit("edtdesc2", desc);
        }
        // setEdit makes the new text the settled one, so no later handler would notice the change;
        // the unsaved mark has to be set here by hand.
        ctx().changed = Y;
        dbgotime->hide();
    });
    // This grid is left out of the loop below, so it does not hide when the focus moves on; it
    // stays up until a row is picked.
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) { pickAllowance(dbgallow, r); });
    // The overtime, council and medical-aid pickers hide when the focus leaves them.
    for (QTableWidget* g : {dbgotime, dbgnec, dbgmedaid})
        g->installEventFilter(this);
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int r, int) { pickCouncil(r); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int r, int) { pickMedaid(r); });

    const SaveExitBar bar = placeSettingsPage(this, page, QStringLiteral("E&xit Program (Esc)"));
    imgupdate = bar.imgupdate;
    btnupdate = bar.btnupdate;
    imgexit = bar.imgexit;
    btnexit = bar.btnexit;
    connect(btnupdate, &QPushButton::clicked, this, &Tqvsettings::savesettings);
}

// ---- the display run ------------------------------------------------------------------------

void Tqvsettings::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!loaded_) {
        loaded_ = true;   // once per opening: a dialog closing does not undo the operator's choices
        btndisplayClick();
    }
}

void Tqvsettings::btndisplayClick()
{
    // Loads the screen from the database, both at the first show and again after a successful
    // save, so it must also clear what an earlier run left behind.
    Context& c = ctx();
    // Runs before the company code and name are taken from the context for the two heading boxes
    // below.
    a01rdcompandparam();
    for (QComboBox* b : std::as_const(combos_))
        setBase(b, c.backcolour);
    for (QLineEdit* e : std::as_const(edits_))
        setBase(e, c.backcolour);
    findChild<QLineEdit*>(QStringLiteral("edtcompany"))->setText(c.c2comp);
    findChild<QLineEdit*>(QStringLiteral("edtcompanyname"))->setText(c.c2name);
    // Starting from a blank record keeps values of an earlier load from surviving. If the read
    // fails, the method stops here: the setting boxes keep their earlier texts and the changed
    // mark is not reset.
    s_ = SystemSettings();
    if (!readSystemSettings(s_))
        return;
    // The stored year goes into the context before a139checkdate runs. chooseTaxYear later reads
    // its answer from this same field.
    c.viewyear = s_.taxyear;
    a139checkdate();
    showsettings();
    // The counts stay out of sight until the operator asks for them, and showing the button again
    // allows that after each reload.
    for (const char* n : {"edttotalstaff", "edtytdemp", "edtcurremp"})
        setRow(n, false);
    btnoptions->show();
    a33rdquest();
    // The mark is cleared only once everything has been shown, so a freshly loaded screen counts
    // as having nothing to save.
    c.changed = N;
    c.callmode = QStringLiteral("C");
}

void Tqvsettings::showsettings()
{
    // While this is set, boxChanged, boxLeft and editLeft return at once, so filling the boxes
    // cannot be taken for the operator's changes.
    loading_ = true;
    Context& c = ctx();
    SystemSettings& s = s_;
    setEdit("edtscryear", QString::number(s.taxyear));
    // Two-way choices like this one need no error path: the one known letter selects its text, and
    // any other stored value, blank included, shows as the second text.
    setBox("cmbsw", s.sw == QLatin1String("S") ? QStringLiteral("Salaries") : QStringLiteral("Wages"));
    setBox("cmbpaid", paidText(s.paid));
    setBox("cmbtimehd", s.timehd == QLatin1String("H") ? QStringLiteral("Hours") : s.timehd == QLatin1String("S") ? QStringLiteral("Shifts") : QStringLiteral("Days"));
    // The setting is brought into line with what the box shows. A blank letter, for example, shows
    // as Days and becomes D here, so a save without touching the box writes D.
    s.timehd = s.timehd == QLatin1String("H") || s.timehd == QLatin1String("S") ? s.timehd : QStringLiteral("D");
    setBox("cmbnormaltime", fmt(s.normaltime, "##,###,###,##0.##"));
    setEdit("edthpday", fmt(s.hpday, "##,###,###,##0.###"));
    setBox("cmbotimehd", s.otimehd == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days"));
    setBox("cmbstimehd", s.stimehd == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days"));
    setEdit("edtpdaysleft", QString::number(s.pdaysleft));
    setBox("cmbcountry", s.country == QLatin1String("Zam") ? QStringLiteral("Zambia")
                         : s.country == QLatin1String("Bot") ? QStringLiteral("Botswana")
                         : s.country == QLatin1String("Ken") ? QStringLiteral("Kenya")
                                                             : QStringLiteral("Zimbabwe"));
    setBox("cmbleavehd", s.leavehd == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days"));
    QString days, value;
    // One stored code covers two boxes: which days count for leave and whose days give its value.
    // It is split here, and leaveBasisCode joins the two texts again when either box changes.
    leaveBasisTexts(s.leavewa, days, value);
    setBox("cmbleavewa", days);
    setBox("cmbuseleave", value);
    setEdit("edtlvepp", fmt(s.lvepp, "##,###,###,##0.##"));
    setEdit("edtlveallow", fmt(s.lveallow, "#,###,###,##0.000"));
    // The automatic deductions.
    setBox("cmbautonssa", s.autonssa == QLatin1String("C") ? kYes : modeText(s.autonssa));
    // The code C stands for both boxes at once: automatic is Yes and the company pays all. Every
    // other code shows No here, and the first box then takes its text from modeText.
    setBox("cmballnssa", s.autonssa == QLatin1String("C") ? kYes : kNo);
    QString st, off;
    // Here too one code feeds two boxes, short time and the offset against pension; savesettings
    // joins them again through nssapCode.
    nssapTexts(s.nssap, st, off);
    setBox("cmbstnssa", st);
    setBox("cmbnssap", off);
    setBox("cmbautopension", modeText(s.autopension));
    setEdit("edtpense", fmt(s.pense, "##0.###"));
    setEdit("edtpensc", fmt(s.pensc, "##0.###"));
    // The two stored scales must be in the context before a338pension2 runs, because the second
    // pension's percentages are read from the context straight after it.
    c.c2scalea = s.scalea;
    c.c2scaleb = s.scaleb;
    a338pension2();
    setEdit("edtpen2e", fmt(c.pension2ratea, "##0.###"));
    setEdit("edtpen2c", fmt(c.pension2rateb, "##0.###"));
    // A blank flag72 shows as Yes because only N means No, while the flags that follow need an
    // exact Y to show Yes.
    setBox("cmbstdpension", s.flag72 != N ? kYes : kNo);
    setBox("cmbnormalpension", s.flag79 == Y ? kYes : kNo);
    setBox("cmbstpen", s.flag41 == Y ? kYes : kNo);
    setBox("cmbpensionage", s.flag104 == Y ? kYes : kNo);
    // Any letter other than N and Z becomes Y in the record as well, so the box, the later tests
    // and the save agree on three values.
    if (s.autonec != N && s.autonec != QLatin1String("Z"))
        s.autonec = Y;
    setBox("cmbautonec", modeText(s.autonec));
    // Has to come before unionRows further down, since it settles s_.nec, and the union percentage
    // may be looked up under that council.
    showCouncil();
    setBox("cmbautounion", modeText(s.f7));
    setEdit("edtunionpercent", fmt(s.unionpcent, "##0.##"));
    setBox("cmbunionb", s.flag75 == Y ? kYes : kNo);
    setEdit("edtunionbpcent", fmt(s.unionbpcent, "##0.##"));
    setBox("cmbnormalunion", s.flag76 == Y ? kYes : kNo);
    setBox("cmbautomedaid", modeText(s.automedaid));
    setBox("cmbautofun", s.autofun == Y ? kYes : s.autofun == QLatin1String("Z") ? None : kNo);
    setEdit("edtfune", fmt(s.fune, "##,###,###,##0.##"));
    setEdit("edtfunc", fmt(s.func, "##,###,###,##0.##"));
    setBox("cmbmpension", s.f2 == Y ? kYes : kNo);
    setBox("cmbmnec", s.f3 == Y ? kYes : kNo);
    setBox("cmbmunion", s.f4 == Y ? kYes : kNo);
    setBox("cmbmmedaid", s.f5 == Y ? kYes : kNo);
    // Rounding, cash analysis and the currency guide.
    setEdit("edtroundamt", fmt(s.roundamt, "##,###,###,##0.##"));
    setEdit("edturoundamt", fmt(s.uroundamt, "#,##0"));
    setBox("cmburoundup", s.flag43 == Y ? kYes : kNo);
    setBox("cmbcoinall", s.coinall == Y ? kYes : s.coinall == QLatin1String("Z") ? None : kNo);
    // Any letter other than N and Y shows as All Transfers; when the operator chooses that text,
    // boxChanged stores A.
    setBox("cmbusdcash", s.flag37 == N ? kNo : s.flag37 == Y ? kYes : QStringLiteral("All Transfers"));
    // The overtime codes.
    auto code = [this](const char* codeBox, const char* descBox, int value) {
        // The description is looked up under the current company as well as the code, as allowance
        // codes belong to a company.
        setEdit(codeBox, QString::number(value));
        setEdit(descBox, dm().ibquorin
                             .scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, value})
                             .toString()
                             .trimmed());
    };
    code("edtcode1", "edtdesc1", s.otime1);
    code("edtcode2", "edtdesc2", s.otime2);
    // Medical aid society.
    setEdit("edtcompmedaid", s.compmedaid);
    setEdit("edtmedaiddesc", dm().ibquorin
                                 .scalar(QStringLiteral("select m4name from qvmedaid where m4comp = ? and m4medaid = ?"), {c.c2comp, s.compmedaid})
                                 .toString()
                                 .trimmed());
    // Still within the loading phase. It sets its own boxes and rows, so it needs the allowance
    // table but none of the row methods below.
    sepRunDisplay();
    loading_ = false;

    // The rates are shown but not copied into s_, so merely opening the screen does not replace
    // the stored rates with freshly worked out ones.
    nssaRates(false);
    nssaRows();
    pensionRows();
    unionRows();
    medaidRows();
    funeralRows();
    cashRows();
    // This also refills the currency guide with code Y and may turn When Paid to Monthly, so the
    // stored guide and whenPaidRefresh must follow it. Run the other way round, the stored guide
    // would be lost from the box.
    countryRefresh();
    fillGuide(s_.usebase);   // the stored guide, once the list has the country's local currency
    whenPaidRefresh();
    // The guide row needs both flags at N. savesettings reads the box when p7flag122 is N and
    // otherwise stores Y.
    setRow("cmbusebase", ctx().p7flag122 == N && ctx().q1flag41 == N);
}

void Tqvsettings::whenPaidRefresh()
{
    QComboBox* b = box("cmbpaid");
    // The code is taken from the text first. If paidCode answers M for a text other than Monthly,
    // the box is corrected, so that the text and the code describe the same period.
    s_.paid = paidCode(b->currentText());
    if (s_.paid == QLatin1String("M") && b->currentText() != QLatin1String("Monthly"))
        setBox("cmbpaid", QStringLiteral("Monthly"));
    const bool monthly = b->currentText() == QLatin1String("Monthly");
    // Pay days left applies to monthly pay only, while the four month-end choices below have a
    // meaning only when pay is more frequent. The two groups are therefore never shown together.
    setRow("edtpdaysleft", monthly);
    if (!monthly)
        lblpdaysleft->hide();
    for (const char* n : {"cmbmpension", "cmbmnec", "cmbmunion", "cmbmmedaid"})
        setRow(n, s_.paid != QLatin1String("M"));
}

void Tqvsettings::countryRefresh()
{
    Context& c = ctx();
    const QString text = box("cmbcountry")->currentText();
    // The chosen country is put into the context just for a150captions, whose captions are read
    // below; further down the context gets Zim back. Any text other than Zambia and Botswana
    // counts as Zimbabwe here.
    c.c2country = text == QLatin1String("Zambia") ? QStringLiteral("Zam") : text == QLatin1String("Botswana") ? QStringLiteral("Bot") : QStringLiteral("Zim");
    a150captions();
    const bool zim = text == QLatin1String("Zimbabwe");
    // setBox changes the text without running boxChanged, so s_.paid and the rows that depend on
    // it lag behind. Both callers run whenPaidRefresh afterwards for that reason.
    if (text == QLatin1String("Zambia"))
        setBox("cmbpaid", QStringLiteral("Monthly"));
    findChild<QLabel*>(QStringLiteral("lblautonssa"))->setText(QStringLiteral("Automatic ") + c.nssacaption);
    findChild<QLabel*>(QStringLiteral("lblnssae"))->setText(QStringLiteral("Employee ") + c.nssacaption + QStringLiteral(" %age"));
    findChild<QLabel*>(QStringLiteral("lblnssac"))->setText(QStringLiteral("Employer ") + c.nssacaption + QStringLiteral(" %age"));
    findChild<QLabel*>(QStringLiteral("lblautonec"))->setText(QStringLiteral("Automatic ") + c.neccaption);
    findChild<QLabel*>(QStringLiteral("lblmnec"))->setText(c.neccaption + QStringLiteral(" at Month End only"));
    // The stored country is always Zimbabwe's; another country only hides the short time for
    // pension row (and Zambia pays monthly).
    s_.country = QStringLiteral("Zim");
    c.c2country = s_.country;
    // Comes before the next line because it sets the same short-time row along with the other rows
    // of the group.
    nssaRows();
    setRow("cmbstpen", zim && s_.autonssa != QLatin1String("Z"));
    // The first entry of the list changes with the country, so the list is rebuilt and the guide
    // goes to the text for code Y. When loading, showsettings then puts the stored guide back.
    fillGuide(QStringLiteral("Y"));
}

void Tqvsettings::fillGuide(const QString& code)
{
    QComboBox* b = box("cmbusebase");
    // The name follows the text in the country box, not s_.country, which countryRefresh holds at
    // Zim whatever was chosen.
    const QString local = localCurrencyName(box("cmbcountry")->currentText());
    b->clear();
    b->addItems({local, QStringLiteral("US$"), QStringLiteral("Pound"), QStringLiteral("Euro"), QStringLiteral("Rand"), QStringLiteral("Pula")});
    const QString text = guideText(code, local);
    b->setCurrentText(text);
    // Refilling the list changes the box's text, so the baseline is reset too; otherwise leaving
    // the box would look like a change.
    settled_[b] = text;
}

void Tqvsettings::nssaRates(bool takeRates)
{
    Context& c = ctx();
    // The two boxes together give one mode, so a choice not yet saved is what the rates are worked
    // out for.
    const QString mode = nssaMode(box("cmbautonssa")->currentText(), box("cmballnssa")->currentText());
    const QString saved = c.c2autonssa;
    // The context's mode is only borrowed: the two calculations run with the mode of the boxes,
    // and the saved one is put back at once so that an unsaved choice does not reach other users
    // of the context.
    c.c2autonssa = mode;
    a300maxnssa();
    a126nssapcent();
    c.c2autonssa = saved;
    setEdit("edttcpl", fmt(double(c.maxnssa), "##,##0.##"));
    // The full rates are kept in e and r, and the masks only shape the boxes. With takeRates the
    // record gets these full values, as happens when the operator changes one of the two NSSA
    // boxes.
    const double e = double(payrun().nssaepcent), r = double(payrun().nssacpcent);
    setEdit("edtnssae", fmt(e, "##0.##"));
    setEdit("edtnssac", fmt(r, "##0.##"));
    if (takeRates) {
        s_.nssae = e;
        s_.nssac = r;
    }
}

void Tqvsettings::nssaRows()
{
    // Only Z hides the group; with No the rows remain, since the scheme is still in use without
    // being automatic.
    const bool on = s_.autonssa != QLatin1String("Z");
    for (const char* n : {"cmballnssa", "edtnssae", "edtnssac", "cmbstnssa", "cmbstpen", "cmbnormalpension"})
        setRow(n, on);
    // Takes back one row that the loop has just shown: short time for pension is offered for
    // Zimbabwe only. The order matters, as the loop would otherwise show it again.
    if (on && box("cmbcountry")->currentText() != QLatin1String("Zimbabwe"))
        setRow("cmbstpen", false);
}

void Tqvsettings::pensionRows()
{
    // True when neither scheme is switched off, because setting one against the other needs both.
    // With autopension N and autonssa Y, these two rows show but the percentages below do not, as
    // those need an exact Y.
    const bool neither = s_.autopension != QLatin1String("Z") && s_.autonssa != QLatin1String("Z");
    setRow("cmbnssap", neither);
    setRow("cmbpensionage", neither);
    for (const char* n : {"edtpense", "edtpensc", "edtpen2e", "edtpen2c", "cmbstdpension"})
        setRow(n, s_.autopension == Y);
}

void Tqvsettings::unionRows()
{
    // All four rows are hidden first and then opened step by step, so the early return for
    // anything but Yes leaves none of them behind.
    for (const char* n : {"edtunionpercent", "cmbunionb", "edtunionbpcent", "cmbnormalunion"})
        setRow(n, false);
    if (box("cmbautounion")->currentText() != kYes)
        return;
    setRow("cmbnormalunion", true);
    // A zero percentage is taken as not set, and the council's own figure is fetched through
    // neccode and f70readnec. It goes into s_ without setting the changed mark, so it is written
    // only if a save follows. If the council is not found, the zero stays.
    if (s_.unionpcent == 0) {
        ctx().neccode = s_.nec;
        f70readnec();
        if (ctx().foundflag == Y) {
            s_.unionpcent = ctx().necunionpcent;
            setEdit("edtunionpercent", fmt(s_.unionpcent, "##0.##"));
        }
    }
    setRow("edtunionpercent", true);
    setRow("cmbunionb", true);
    // The second percentage depends on the box next to it, which is why a change of cmbunionb
    // comes back to this method.
    setRow("edtunionbpcent", box("cmbunionb")->currentText() == kYes);
}

void Tqvsettings::medaidRows()
{
    // The society stays visible for No as well as Yes; only Z hides it. The funeral percentages
    // below are stricter and need Y.
    const bool on = s_.automedaid != QLatin1String("Z");
    setRow("edtcompmedaid", on);
    setRow("edtmedaiddesc", on);
}

void Tqvsettings::funeralRows()
{
    setRow("edtfune", s_.autofun == Y);
    setRow("edtfunc", s_.autofun == Y);
}

void Tqvsettings::cashRows()
{
    const Context& c = ctx();
    // The US$ rows open for E, C or q1flag41 at Y, but the US$ cash analysis is decided by
    // p7flag122 and cmbcoinall. With p7flag122 N and q1flag41 Y, the rounding amount shows and the
    // cash analysis does not.
    const bool usd = c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C") || c.q1flag41 == Y;
    setRow("edturoundamt", usd);
    // Rounding up needs an amount to round to, so the row waits for one above zero; editLeft
    // applies the same test when the amount is typed.
    setRow("cmburoundup", usd && s_.uroundamt > 0);
    setRow("cmbusdcash", box("cmbcoinall")->currentText() == kYes && c.p7flag122 != QLatin1String("A") && c.p7flag122 != N);
}

void Tqvsettings::showCouncil()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    if (db.scalar(QStringLiteral("select count(*) from qvnec where n2nec = ?"), {s_.nec}).toInt() == 0) {
        // The company's council is missing: the initial council list, with the default council
        // as the company's, in one go.
        c.neccode = c.p7flag85 == Y ? QStringLiteral("Agr") : QStringLiteral("Com");
        RunTransaction run;
        f73createnectable();
        run.commit();
        s_.nec = c.neccode;
        // The new council also becomes the shown one, so the rate read below counts as its
        // starting figure.
        s_.necShown = s_.nec;
    }
    QSqlQuery q = db.exec(QStringLiteral("select n2nec, n2name, n2wcif from qvnec where n2nec = ?"), {s_.nec});
    if (q.next()) {
        setEdit("edtnec", q.value(0).toString().trimmed());
        setEdit("edtnecdesc", q.value(1).toString().trimmed());
        s_.wcif = q.value(2).toDouble();
        // wcifShown follows the rate only while the council is still the one first shown. After
        // another council is picked it keeps the earlier council's figure, although s_.wcif
        // already holds the new one.
        if (s_.nec == s_.necShown)
            s_.wcifShown = s_.wcif;
    }
    setEdit("edtwcif", fmt(s_.wcif, "###,###,##0.00"));
    setBox("cmbstnecunion", s_.flag62 != N ? kYes : kNo);
}

void Tqvsettings::sepRunDisplay()
{
    // One stored letter tells both whether there is a separate run and which allowance it pays; 0
    // means there is no such run.
    const int code = separateAllowanceCode(s_.f6);
    for (const char* n : {"Edtbonuscode", "edtadesc", "cmbsepround", "cmbseparateusbonus", "edt2ndbonus", "edt2nddesc"})
        setRow(n, false);
    membonus->hide();
    // These two boxes are filled even when their rows stay hidden, because savesettings reads both
    // texts whatever is visible.
    setBox("cmbsepround", s_.flag125 == Y ? kYes : kNo);
    setBox("cmbseparateusbonus", s_.flag89 == Y ? kYes : kNo);
    if (code == 0) {
        setBox("cmbsepbonus", kNo);
        return;
    }
    setBox("cmbsepbonus", kYes);
    setEdit("edt2ndbonus", QString());
    setEdit("edt2nddesc", QString());
    for (const char* n : {"Edtbonuscode", "edtadesc", "cmbsepround"})
        setRow(n, true);
    membonus->show();
    int shown = code;
    QString desc = dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, shown}).toString().trimmed();
    // If the company has no allowance under the stored code, the boxes fall back to code 4 and its
    // description. This fallback changes only what is shown; s_.f6 is not set here.
    if (dm().ibquorin.scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, shown}).toInt() == 0) {
        shown = 4;
        desc = dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = 4"), {ctx().c2comp}).toString().trimmed();
    }
    setEdit("Edtbonuscode", QString::number(shown));
    setEdit("edtadesc", desc);
    if (ctx().p7flag122 == QLatin1String("E")) {
        // The second code is offered only when p7flag122 is E. The run code box has been filled
        // just above, which usdCodeRows needs for its comparison.
        setRow("cmbseparateusbonus", true);
        usdCodeRows();
    }
}

void Tqvsettings::sepRunChanged()
{
    // Everything is hidden first, so choosing No leaves nothing of the group on screen and has
    // only to store N.
    for (const char* n : {"cmbsepround", "cmbseparateusbonus", "edt2ndbonus", "edt2nddesc", "Edtbonuscode", "edtadesc"})
        setRow(n, false);
    membonus->hide();
    if (box("cmbsepbonus")->currentText() != kYes) {
        s_.f6 = N;
        return;
    }
    for (const char* n : {"Edtbonuscode", "edtadesc", "cmbsepround"})
        setRow(n, true);
    membonus->show();
    // An empty box reads as 0, which stands for no choice yet, so code 4 is taken. A code left
    // from earlier, say 72, is kept and looked up again.
    int code = edit("Edtbonuscode")->text().toInt();
    if (code == 0)
        code = 4;
    const QString desc = dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, code}).toString().trimmed();
    setEdit("Edtbonuscode", QString::number(code));
    setEdit("edtadesc", desc);
    // The code travels in s_.f6 as one letter; separateAllowanceCode is the way back when the
    // screen is loaded.
    s_.f6 = separateRunFlag(code);
    if (ctx().p7flag122 == QLatin1String("E")) {
        setRow("cmbseparateusbonus", true);
        usdCodeRows();
    }
}

void Tqvsettings::usdCodeRows()
{
    setRow("edt2ndbonus", false);
    setRow("edt2nddesc", false);
    if (s_.flag89 != Y)
        return;
    setRow("edt2ndbonus", true);
    setRow("edt2nddesc", true);
    // With no second code stored, the box keeps the text it has. The check below then compares 0
    // with the run code.
    if (s_.secondbonus > 0)
        setEdit("edt2ndbonus", QString::number(s_.secondbonus));
    sameCodeCheck();
}

void Tqvsettings::sameCodeCheck()
{
    auto desc = [](int code) {
        return dm().ibquorin.scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, code}).toString().trimmed();
    };
    if (s_.secondbonus > 0)
        setEdit("edt2nddesc", desc(s_.secondbonus));
    // The run code is read from the box, so callers must have filled it first: an empty box reads
    // as 0 and would match a second code that has not been chosen.
    const int runCode = edit("Edtbonuscode")->text().toInt();
    if (s_.secondbonus != runCode)
        return;
    dialogs().message(QStringLiteral("These codes cannot be the same"));
    // Which code gives way depends on the value. Both 4: the second is cleared to 0. Both 72: the
    // second stays 72 and the run goes back to 4, with Y as its stored letter. Either way the two
    // differ afterwards.
    if (s_.secondbonus == 4) {
        s_.secondbonus = 0;
        setEdit("edt2ndbonus", QString());
        setEdit("edt2nddesc", QString());
    } else {
        setEdit("Edtbonuscode", QStringLiteral("4"));
        s_.f6 = Y;
        setEdit("edtadesc", desc(4));
    }
}

// ---- pickers and dialogs --------------------------------------------------------------------

void Tqvsettings::openGrid(QTableWidget* grid, const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    // Rows of an earlier opening are dropped first. Each new row gets an item in both columns,
    // which the click handlers rely on as they use the items without a null test. The query must
    // therefore return code and description in that order.
    grid->setRowCount(0);
    while (q.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        grid->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    grid->show();
    // The focus has to move into the grid, because the overtime, council and medical aid pickers
    // hide on losing it and would otherwise stay open.
    grid->setFocus();
}

void Tqvsettings::pickCouncil(int row)
{
    s_.nec = dbgnec->item(row, 0)->text();
    // Reads the name and the compensation rate of the new council, so a rate typed earlier into
    // that box is replaced by the council's.
    showCouncil();
    ctx().changed = Y;
    dbgnec->hide();
}

void Tqvsettings::pickMedaid(int row)
{
    s_.compmedaid = dbgmedaid->item(row, 0)->text();
    setEdit("edtcompmedaid", s_.compmedaid);
    // The name comes straight from the picked row, so no second query is needed.
    setEdit("edtmedaiddesc", dbgmedaid->item(row, 1)->text());
    ctx().changed = Y;
    dbgmedaid->hide();
}

void Tqvsettings::pickAllowance(QTableWidget* grid, int row)
{
    const int code = grid->item(row, 0)->text().toInt();
    const QString desc = grid->item(row, 1)->text();
    // The pick goes to the second code only if p7flag122 is E and the grid was opened from one of
    // the second code's boxes; in all other cases it sets the run code.
    if (ctx().p7flag122 != QLatin1String("E") || !usdPick_) {
        setEdit("Edtbonuscode", QString::number(code));
        setEdit("edtadesc", desc);
        s_.f6 = separateRunFlag(code);
    } else {
        s_.secondbonus = code;
        setEdit("edt2ndbonus", code > 0 ? QString::number(code) : QString());
        // s_.secondbonus is set before this check, which may clear it again if it equals the run
        // code.
        sameCodeCheck();
    }
    ctx().changed = Y;
    grid->hide();
}

void Tqvsettings::chooseTaxYear()
{
    Context& c = ctx();
    // The letter is set before the dialog is created, and the answer comes back through
    // c.viewyear. Since loading put the stored year there, a dialog that leaves the field alone
    // hands the same year back. If the dialog cannot be created, nothing changes.
    c.kindletter = QStringLiteral("G");
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvaperrange"), this));
    if (!d)
        return;
    screens().runModal(d.get());
    d.reset();
    s_.taxyear = c.viewyear;
    setEdit("edtscryear", QString::number(s_.taxyear));
    // The counts button is offered again, so the operator can have the employees counted after
    // choosing a year.
    btnoptions->show();
}

void Tqvsettings::showCounts()
{
    for (const char* n : {"edttotalstaff", "edtytdemp", "edtcurremp"})
        setRow(n, true);
    // The counts are left in the shared variables, so this must run before they are read. The
    // button then hides until the next load or year choice.
    n412mastercount();
    const SqlVars& v = sqlvars();
    setEdit("edttotalstaff", QString::number(v.empcountall));
    setEdit("edtytdemp", QString::number(v.empcountyear));
    setEdit("edtcurremp", QString::number(v.empcountpresent));
    btnoptions->hide();
}

// ---- the operator's changes -----------------------------------------------------------------

void Tqvsettings::boxChanged(QComboBox* b, bool doubleClick)
{
    // Works in three steps: bring the text to one the box allows, stop if it equals the settled
    // text, and otherwise mark a change and pass it to the record and the rows that depend on it.
    // Double-clicks step to the next choice; the other calls check what was chosen or typed.
    if (loading_)
        return;
    const QString n = b->objectName();
    QString t = b->currentText();
    if (modeBox(n)) {
        const QStringList items = n == QLatin1String("cmbcoinall") ? QStringList{kNo, kYes, None} : QStringList{kYes, kNo, None};
        // The step order is Yes, No, None, Yes for each of these boxes, including cmbcoinall,
        // whose own list starts with No.
        if (doubleClick)
            t = cycle({kYes, kNo, None}, t);
        else if (!items.contains(t))
            t = n == QLatin1String("cmbcoinall") ? kNo : kYes;
    } else if (yesNoBox(n)) {
        if (doubleClick)
            t = t == kYes ? kNo : kYes;
        else if (t != kYes && t != kNo) {
            if (in(n, {"cmbmpension", "cmbmnec", "cmbmunion", "cmbmmedaid"})) {
                // Neither: the box is emptied and keeps the focus; the setting stays as it was.
                b->setCurrentText(QString());
                b->setFocus();
                return;
            }
            // The company-pays-all box is the exception that falls to Yes; other unfit texts in
            // this group become No.
            t = n == QLatin1String("cmballnssa") ? kYes : kNo;
        }
    } else if (n == QLatin1String("cmbsw")) {
        t = doubleClick ? (t == QLatin1String("Salaries") ? QStringLiteral("Wages") : QStringLiteral("Salaries"))
                        : (t == QLatin1String("Salaries") ? t : QStringLiteral("Wages"));
    } else if (n == QLatin1String("cmbpaid")) {
        const QStringList items{QStringLiteral("Weekly"), QStringLiteral("Fortnightly"), QStringLiteral("Monthly"), QStringLiteral("Triweekly")};
        // BiMonthly is kept although the list does not offer it. A double-click on it finds no
        // index and so goes to Weekly; any other unknown text becomes Monthly.
        t = doubleClick ? cycle(items, t) : (items.contains(t) || t == QLatin1String("BiMonthly") ? t : QStringLiteral("Monthly"));
    } else if (n == QLatin1String("cmbtimehd")) {
        const QStringList items{QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Shifts")};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : QStringLiteral("Days"));
    } else if (in(n, {"cmbotimehd"})) {
        // Overtime falls back to Hours, whereas short time and leave in the next branch fall back
        // to Days, so the branches cannot simply be merged.
        t = doubleClick ? (t == QLatin1String("Hours") ? QStringLiteral("Days") : QStringLiteral("Hours"))
                        : (t == QLatin1String("Days") ? t : QStringLiteral("Hours"));
    } else if (in(n, {"cmbstimehd", "cmbleavehd"})) {
        t = doubleClick ? (t == QLatin1String("Hours") ? QStringLiteral("Days") : QStringLiteral("Hours"))
                        : (t == QLatin1String("Hours") ? t : QStringLiteral("Days"));
    } else if (n == QLatin1String("cmbcountry")) {
        const QStringList items{QStringLiteral("Zimbabwe"), QStringLiteral("Zambia"), QStringLiteral("Botswana")};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : QStringLiteral("Zimbabwe"));
    } else if (n == QLatin1String("cmbleavewa")) {
        const QStringList items{QStringLiteral("Working Days"), QStringLiteral("All Days")};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : items.first());
    } else if (n == QLatin1String("cmbuseleave")) {
        const QStringList items{QStringLiteral("Use Employee Days"), QStringLiteral("Use Company Days")};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : items.first());
    } else if (n == QLatin1String("cmbusdcash")) {
        const QStringList items{kNo, kYes, QStringLiteral("All Transfers")};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : kNo);
    } else if (n == QLatin1String("cmbusebase")) {
        // The local currency has to be worked out from the country box each time, since it is an
        // allowed text that changes with the country.
        const QString local = localCurrencyName(box("cmbcountry")->currentText());
        const QStringList items{QStringLiteral("US$"), QStringLiteral("Pound"), QStringLiteral("Euro"), QStringLiteral("Rand"), QStringLiteral("Pula"), local};
        t = doubleClick ? cycle(items, t) : (items.contains(t) ? t : QStringLiteral("US$"));
    } else if (n == QLatin1String("cmbnormaltime")) {
        return;   // a number: taken when the box is left
    }
    if (b->currentText() != t)
        b->setCurrentText(t);
    // One change can arrive several times: from the list choice, from the end of editing and from
    // losing the focus. Only the first differs from the settled text, so the work below is done
    // once.
    if (t == settled_.value(b))
        return;
    // Recorded before the branches run, because some of them can open a message. Losing the focus
    // to it calls this method again, and that call must find nothing new.
    settled_[b] = t;
    ctx().changed = Y;

    // Boxes without a branch below, such as cmbstnssa or cmbpensionage, only set the changed mark;
    // savesettings reads their texts. A new box needs a branch here or a line there.
    SystemSettings& s = s_;
    if (n == QLatin1String("cmbautonssa") || n == QLatin1String("cmballnssa")) {
        // Either box changes the joint code, so both are read. The rates follow the new code, and
        // the pension rows are refreshed as well because two of them depend on NSSA being in use.
        s.autonssa = nssaMode(box("cmbautonssa")->currentText(), box("cmballnssa")->currentText());
        nssaRates(true);
        nssaRows();
        pensionRows();
    } else if (n == QLatin1String("cmbautopension")) {
        s.autopension = modeCode(t);
        pensionRows();
    } else if (n == QLatin1String("cmbautonec")) {
        s.autonec = modeCode(t);
    } else if (n == QLatin1String("cmbautounion")) {
        s.f7 = modeCode(t);
        unionRows();
    } else if (n == QLatin1String("cmbunionb")) {
        unionRows();
    } else if (n == QLatin1String("cmbautomedaid")) {
        s.automedaid = modeCode(t);
        medaidRows();
    } else if (n == QLatin1String("cmbautofun")) {
        s.autofun = modeCode(t);
        funeralRows();
    } else if (n == QLatin1String("cmbcoinall")) {
        cashRows();
    } else if (n == QLatin1String("cmbusdcash")) {
        s.flag37 = t == kNo ? N : t == kYes ? Y : QStringLiteral("A");
    } else if (n == QLatin1String("cmbmpension")) {
        s.f2 = t == kYes ? Y : N;
    } else if (n == QLatin1String("cmbmnec")) {
        s.f3 = t == kYes ? Y : N;
    } else if (n == QLatin1String("cmbmunion")) {
        s.f4 = t == kYes ? Y : N;
    } else if (n == QLatin1String("cmbmmedaid")) {
        s.f5 = t == kYes ? Y : N;
    } else if (n == QLatin1String("cmbsepbonus")) {
        sepRunChanged();
    } else if (n == QLatin1String("cmbseparateusbonus")) {
        // The text is Yes or No at this point, so its first letter is the stored flag. It must be
        // set before usdCodeRows, which tests it.
        s.flag89 = t.left(1);
        usdCodeRows();
    } else if (n == QLatin1String("cmbsw")) {
        s.sw = t == QLatin1String("Salaries") ? QStringLiteral("S") : QStringLiteral("W");
    } else if (n == QLatin1String("cmbpaid")) {
        whenPaidRefresh();
    } else if (n == QLatin1String("cmbtimehd")) {
        s.timehd = t == QLatin1String("Hours") ? QStringLiteral("H") : t == QLatin1String("Shifts") ? QStringLiteral("S") : QStringLiteral("D");
    } else if (n == QLatin1String("cmbotimehd")) {
        s.otimehd = t == QLatin1String("Hours") ? QStringLiteral("H") : QStringLiteral("D");
    } else if (n == QLatin1String("cmbstimehd")) {
        s.stimehd = t == QLatin1String("Hours") ? QStringLiteral("H") : QStringLiteral("D");
    } else if (n == QLatin1String("cmbleavehd")) {
        s.leavehd = t == QLatin1String("Hours") ? QStringLiteral("H") : QStringLiteral("D");
    } else if (n == QLatin1String("cmbleavewa") || n == QLatin1String("cmbuseleave")) {
        s.leavewa = leaveBasisCode(box("cmbleavewa")->currentText(), box("cmbuseleave")->currentText());
    } else if (n == QLatin1String("cmbcountry")) {
        // Zambia sets the pay period to Monthly in here, so the pay period is worked through
        // afterwards.
        countryRefresh();
        whenPaidRefresh();
    }
}

void Tqvsettings::boxLeft(QComboBox* b)
{
    // Reached from the end of editing, from losing the focus and from savesettings, possibly more
    // than once for one entry; the comparison with the settled text makes the repeats harmless.
    if (loading_)
        return;
    if (b->objectName() == QLatin1String("cmbnormaltime")) {
        const QString t = b->currentText();
        if (t == settled_.value(b))
            return;
        double v = 0;
        // The number has to be readable and above zero. Otherwise the last accepted text returns
        // and the box gets the focus back; leaving it again is then quiet, as the text equals the
        // settled one.
        if (!readSettingsNumber(t, v) || v <= 0) {
            if (v <= 0)
                dialogs().message(QStringLiteral("Normal Time must be above 0"));
            b->setCurrentText(settled_.value(b));
            b->setFocus();
            return;
        }
        s_.normaltime = v;
        // The settled text is the formatted one, the same text the box gets next, while s_ keeps
        // the number as it was read.
        settled_[b] = fmt(v, "##,###,###,##0.##");
        b->setCurrentText(settled_[b]);
        ctx().changed = Y;
        return;
    }
    boxChanged(b, false);
    ComboBoxField left(b);
    n19backcolour(left);
}

void Tqvsettings::editLeft(QLineEdit* e)
{
    // An entry that differs from the settled text is parsed by the rule for its box, stored in the
    // record and shown again in its format. Filling by the code and read-only boxes are passed
    // over.
    if (loading_ || e->isReadOnly())
        return;
    const QString n = e->objectName();
    const QString t = e->text();
    if (t == settled_.value(e))
        return;
    auto refuse = [this, e] {
        // The old text goes back before the focus does, so the operator can leave the box again
        // without the same message.
        e->setText(settled_.value(e));
        e->setFocus();
    };
    SystemSettings& s = s_;
    QString shown;
    if (n == QLatin1String("edtpdaysleft")) {
        QString w = t;
        w.remove(QLatin1Char(','));
        // Commas are dropped first, so 1,000 reads as 1000. An empty box is accepted and means 22
        // days; text that is not a whole number is refused.
        bool ok = w.trimmed().isEmpty();
        const int v = ok ? 22 : w.trimmed().toInt(&ok);
        if (!ok) {
            dialogs().message(QStringLiteral("'") + t + QStringLiteral("' is not a valid integer value"));
            refuse();
            return;
        }
        // The context is updated and recalculated only for monthly pay, the one period for which
        // this row is shown; c2pdaysleft must be set before a60pdaysleft runs.
        if (box("cmbpaid")->currentText() == QLatin1String("Monthly")) {
            s.pdaysleft = v;
            ctx().c2pdaysleft = v;
            a60pdaysleft();
        }
        shown = QString::number(v);
    } else if (n == QLatin1String("edtunionpercent") || n == QLatin1String("edtunionbpcent") || n == QLatin1String("edtlveallow")) {
        // Number of decimals handed to readAmountText: 4 for the first union percentage, 3 for the
        // leave allowance, 2 for the second union. The box may show fewer, as the first percentage
        // is formatted with at most two.
        const int decs = n == QLatin1String("edtunionpercent") ? 4 : n == QLatin1String("edtlveallow") ? 3 : 2;
        const AmountText a = readAmountText(t.trimmed(), decs, true);
        // A second decimal point is refused here in its own right, besides whatever readAmountText
        // rejects.
        if (!a.ok || t.count(QLatin1Char('.')) > 1) {
            dialogs().message(t + kInvalidAmount);
            refuse();
            return;
        }
        const double v = double(a.value);
        if (n == QLatin1String("edtlveallow")) {
            s.lveallow = v;
            shown = fmt(v, "#,###,###,##0.000");
        } else {
            (n == QLatin1String("edtunionpercent") ? s.unionpcent : s.unionbpcent) = v;
            shown = fmt(v, "##0.##");
        }
    } else {
        double v = 0;
        if (!readSettingsNumber(t, v)) {
            refuse();
            return;
        }
        if (n == QLatin1String("edthpday")) {
            if (v <= 0) {
                dialogs().message(QStringLiteral("Hours Per Day must be above 0"));
                refuse();
                return;
            }
            s.hpday = v;
            shown = fmt(v, "##,###,###,##0.###");
        } else if (n == QLatin1String("edtpen2e") || n == QLatin1String("edtpen2c")) {
            (n == QLatin1String("edtpen2e") ? s.scalea : s.scaleb) = thousandths(v);
            // The box shows the percentage itself, while scalea and scaleb hold it in the form
            // thousandths gives, the one showsettings hands to the context on loading.
            shown = fmt(v, "##0.###");
        } else if (n == QLatin1String("edtpense") || n == QLatin1String("edtpensc")) {
            (n == QLatin1String("edtpense") ? s.pense : s.pensc) = v;
            shown = fmt(v, "##0.###");
        } else if (n == QLatin1String("edtfune") || n == QLatin1String("edtfunc")) {
            (n == QLatin1String("edtfune") ? s.fune : s.func) = v;
            shown = fmt(v, "##0.##");
        } else if (n == QLatin1String("edtwcif")) {
            s.wcif = v;
            shown = fmt(v, "###,###,##0.00");
        } else if (n == QLatin1String("edtlvepp")) {
            s.lvepp = v;
            shown = fmt(v, "##,###,###,##0.##");
        } else if (n == QLatin1String("edtroundamt")) {
            s.roundamt = v;
            shown = fmt(v, "##,###,###,##0.##");
        } else if (n == QLatin1String("edturoundamt")) {
            s.uroundamt = v;
            shown = fmt(v, "#,##0");
            // The round-up choice appears or disappears as soon as the amount is entered, without
            // waiting for the next cashRows.
            setRow("cmburoundup", v > 0);
        } else {
            shown = t;
        }
    }
    e->setText(shown);
    // The formatted text becomes the baseline, so the second notice that the box was left, by
    // focus after Enter for example, finds no difference.
    settled_[e] = shown;
    ctx().changed = Y;
    LineEditField left(e);
    n18edtback(left);
}

// ---- save and close -------------------------------------------------------------------------

void Tqvsettings::savesettings()
{
    // A save started from the keyboard leaves the focus in the box, whose entry has not been taken
    // yet. It is processed here first, or the save would write the previous value. For a combo the
    // focus may be on the box or on its inner line edit.
    if (QWidget* w = QApplication::focusWidget()) {
        for (QComboBox* b : std::as_const(combos_))
            if (w == b || w == b->lineEdit())
                boxLeft(b);
        for (QLineEdit* e : std::as_const(edits_))
            if (w == e)
                editLeft(e);
    }
    // Most settings are already in the record through boxChanged and editLeft; what follows
    // collects those that live only in their boxes until now.
    SystemSettings& s = s_;
    // The boxes read at save.
    s.nssap = nssapCode(box("cmbstnssa")->currentText(), box("cmbnssap")->currentText());
    const QString coin = box("cmbcoinall")->currentText();
    // Three answers need three letters: Yes gives Y, None gives Z, and everything else gives N.
    s.coinall = coin == kYes ? Y : coin == None ? QStringLiteral("Z") : N;
    s.flag41 = box("cmbstpen")->currentText() == kYes ? Y : N;
    s.flag125 = box("cmbsepround")->currentText() == kYes ? Y : N;
    // Here, and for flag76 and flag79, any text but No counts as Y, while the neighbouring flags
    // need an exact Yes.
    s.flag43 = box("cmburoundup")->currentText() == kNo ? N : Y;
    s.flag62 = box("cmbstnecunion")->currentText() == kYes ? Y : N;
    s.flag72 = box("cmbstdpension")->currentText() == kYes ? Y : N;
    s.flag75 = box("cmbunionb")->currentText() == kYes ? Y : N;
    s.flag76 = box("cmbnormalunion")->currentText() == kNo ? N : Y;
    s.flag79 = box("cmbnormalpension")->currentText() == kNo ? N : Y;
    s.flag104 = box("cmbpensionage")->currentText() == kYes ? Y : N;
    s.flag89 = box("cmbseparateusbonus")->currentText().left(1);
    // The guide box counts only while p7flag122 is N; with any other value Y is stored whatever
    // the box holds.
    s.usebase = ctx().p7flag122 == N ? guideCode(box("cmbusebase")->currentText()) : Y;
    if (s.flag89.isEmpty())
        s.flag89 = N;
    // Read again from the box because editLeft stores the number only for monthly pay. The same
    // rules apply: commas dropped, empty means 22. Unreadable text ends the save before anything
    // is written.
    QString pd = edit("edtpdaysleft")->text();
    pd.remove(QLatin1Char(','));
    bool ok = pd.trimmed().isEmpty();
    const int days = ok ? 22 : pd.trimmed().toInt(&ok);
    if (!ok) {
        dialogs().message(QStringLiteral("'") + edit("edtpdaysleft")->text() + QStringLiteral("' is not a valid integer value"));
        return;
    }
    s.pdaysleft = days;
    // Only a written save clears the mark and reloads the screen. After any other result the
    // entries and the changed mark stay, so the operator can correct them and save again.
    if (saveSystemSettings(s) == SettingsSave::Written) {
        ctx().changed = N;
        btndisplayClick();   // the rows as written
    }
}

void Tqvsettings::closedown()
{
    // Closing can be asked for more than once, and the steps below are to run a single time.
    if (closed_)
        return;
    closed_ = true;
    a70salgen();
    Tqvdtm& d = dm();
    // The filter is taken off before the table is closed with the others, so it is not left on the
    // shared table.
    d.qvallowtbl.setFiltered(false);
    for (Table* t : {&d.qvtrantbl, &d.qvnectbl, &d.qvallowtbl, &d.qvparamtbl, &d.qvlvetypetbl})
        t->close();
    // Nothing unsaved stays: the context is read again from the rows.
    a003startup();
}

bool Tqvsettings::eventFilter(QObject* watched, QEvent* e)
{
    // For a watched combo or its inner line edit b is set, for a plain edit box ed; the branches
    // test which one they have. The picker grids pass through here too and are told apart by their
    // pointers.
    const auto [b, ed] = watchedControl(watched);
    Context& c = ctx();
    switch (e->type()) {
    case QEvent::FocusIn:
        enterColour({b, ed});
        if (ed) {
            const QString n = ed->objectName();
            // Council, medical aid and allowance pickers open as soon as their code or description
            // box gets the focus, whereas the overtime picker waits for a mouse click.
            if (n == QLatin1String("edtnec") || n == QLatin1String("edtnecdesc"))
                openGrid(dbgnec, QStringLiteral("select n2nec, n2name from qvnec order by n2nec"), {});
            else if (n == QLatin1String("edtcompmedaid") || n == QLatin1String("edtmedaiddesc"))
                openGrid(dbgmedaid, QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
            else if (n == QLatin1String("Edtbonuscode") || n == QLatin1String("edtadesc") || n == QLatin1String("edt2ndbonus")
                     || n == QLatin1String("edt2nddesc")) {
                // Remembers which pair of boxes opened the grid, since by the time a row is
                // clicked the focus has moved away; pickAllowance reads it.
                usdPick_ = n == QLatin1String("edt2ndbonus") || n == QLatin1String("edt2nddesc");
                // Only code 4 and codes 71 to 79 are offered; 70 and 80 fall outside the bounds.
                openGrid(dbgallow,
                         QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and (a1allow = 4 or "
                                        "(a1allow > 70 and a1allow < 80)) order by a1allow"),
                         {c.c2comp});
            }
        }
        break;
    case QEvent::FocusOut:
        // Only the three grids given this filter are hidden here; the allowance grid hides after a
        // pick.
        if (watched == dbgotime || watched == dbgnec || watched == dbgmedaid)
            static_cast<QWidget*>(watched)->hide();
        else if (b && watched == b->lineEdit())
            boxLeft(b);
        else if (ed) {
            LineEditField left(ed);
            n18edtback(left);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (b) {
            // The double-click is used up here, so the line edit does not also select a word in
            // the text that has just changed.
            boxChanged(b, true);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (ed) {
            const QString n = ed->objectName();
            if (n == QLatin1String("edtscryear")) {
                chooseTaxYear();
                return true;
            }
            if (n == QLatin1String("edtcode1") || n == QLatin1String("edtcode2")) {
                // Has to be set before the grid opens, as the click on a row uses it to decide
                // which of the two codes to fill.
                otimeKind_ = n == QLatin1String("edtcode1") ? QStringLiteral("A") : QStringLiteral("B");
                openGrid(dbgotime, QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and a1type = ? order by a1allow"),
                         {c.c2comp, QStringLiteral("O")});
                return true;
            }
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Covers the edit boxes that accept typing and the one combo holding a number. Other
        // combos take letters, so their keys must not be filtered.
        const bool numeric = (ed && !ed->isReadOnly()) || (b && b->objectName() == QLatin1String("cmbnormaltime"));
        if (numeric) {
            // The US$ rounding amount is a whole number of its own message; Backspace passes.
            const bool usdRound = ed && ed->objectName() == QLatin1String("edturoundamt");
            // A refused key ends here, so it reaches neither the box nor the save and leave check
            // below. The US$ amount takes digits only; the others take the wider amount set.
            if (usdRound ? refuseNumberKey(k, NumericSet::Digits, QStringLiteral("This must be a positive Numeric Value with no decimals"))
                         : refuseNumberKey(k, NumericSet::Amount))
                return true;
        }
        if (saveOrLeaveKey(k))
            return true;
        break;
    }
    default: break;
    }
    // Everything not used up above continues to the normal handling, so focus changes and accepted
    // keys still reach the widgets.
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
