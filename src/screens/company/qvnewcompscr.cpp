// "Quorin Payroll Company Takeon".
#include "screens/company/qvnewcompscr.h"

#include "common/context.h"
#include "common/contextroutines.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leaverates.h"
#include "platform/dialogs.h"
#include "platform/passwordhash.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/widgetfields.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// Third state of an automatic switch beside kYes and kNo. showYesFirst and showYesDefault give it
// for the stored letter Z, while showFuneral gives it for whatever is neither Y nor N.
const QString kNone = QStringLiteral("None");

// Kenya is not offered here, yet countryCode, countryText and the check in boxExit know it, so a
// change to the set of countries touches those places too.
const QStringList kCountries{QStringLiteral("Zimbabwe"), QStringLiteral("Zambia"), QStringLiteral("Botswana")};
// A double click steps through these texts in this order and boxExit tests the box against them. A
// new frequency needs an entry here and a branch in both newCompPaidCode and newCompPaidText.
const QStringList kPaid{QStringLiteral("Weekly"), QStringLiteral("Fortnightly"), QStringLiteral("Monthly"),
                        QStringLiteral("BiMonthly")};

// A text that is not one of the three tested, an empty one included, ends as Zim. A code that
// countryText showed as stored therefore does not come back through here; edits() writes the
// country only if the box text has changed.
QString countryCode(const QString& text)
{
    if (text == QLatin1String("Kenya")) return QStringLiteral("Ken");
    if (text == QLatin1String("Botswana")) return QStringLiteral("Bot");
    if (text == QLatin1String("Zambia")) return QStringLiteral("Zam");
    return QStringLiteral("Zim");
}
QString countryText(const QString& code)
{
    if (code == QLatin1String("Zim")) return QStringLiteral("Zimbabwe");
    if (code == QLatin1String("Zam")) return QStringLiteral("Zambia");
    if (code == QLatin1String("Ken")) return QStringLiteral("Kenya");
    if (code == QLatin1String("Bot")) return QStringLiteral("Botswana");
    return code;   // shown as stored; kept unless the box is changed
}
// Falls back to M for a text it does not know. Since newCompPaidText shows an unknown letter as it
// is, choices() must prefer stored_paid_ for an untouched box, or that letter would turn into M.
QString newCompPaidCode(const QString& text)
{
    if (text == QLatin1String("Weekly")) return QStringLiteral("W");
    if (text == QLatin1String("Fortnightly")) return QStringLiteral("F");
    if (text == QLatin1String("BiMonthly")) return QStringLiteral("B");
    return QStringLiteral("M");
}
QString newCompPaidText(const QString& code)
{
    if (code == QLatin1String("M")) return QStringLiteral("Monthly");
    if (code == QLatin1String("W")) return QStringLiteral("Weekly");
    if (code == QLatin1String("F")) return QStringLiteral("Fortnightly");
    if (code == QLatin1String("B")) return QStringLiteral("BiMonthly");
    return code;
}
// Whatever is not exactly "Hours" counts as days. Overtime does not go through this helper in
// choices(): there whatever is not "Days" counts as hours.
QString hoursOrDays(const QString& text) { return text == QLatin1String("Hours") ? QStringLiteral("H") : QStringLiteral("D"); }
QString unitText(const QString& code) { return code == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days"); }
// Automatic pension and union: "Yes" only for Y.
QString showYesFirst(const QString& code) { return code == QLatin1String("Y") ? kYes : code == QLatin1String("Z") ? kNone : kNo; }
// Automatic medical aid and NEC: "Yes" unless N or Z.
QString showYesDefault(const QString& code) { return code == QLatin1String("N") ? kNo : code == QLatin1String("Z") ? kNone : kYes; }
// An empty code shows "None", which is what showcompany passes when the company has no QVPARAM
// row.
QString showFuneral(const QString& code) { return code == QLatin1String("Y") ? kYes : code == QLatin1String("N") ? kNo : kNone; }

// The mask puts commas between thousands and keeps at most two decimals, so a text made here must
// go back through readNumber and may hold less precision than the stored value.
QString number(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0.##")); }
double readNumber(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble();
}

} // namespace

Tqvnewcomp::Tqvnewcomp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvnewcomp"));
    setWindowTitle(QStringLiteral("Quorin Payroll Company Takeon"));
    // Taken once, so that the default tax year, the pay date behind the rates and the highest year
    // accepted all rest on one date however long the dialog stays open. No data is loaded here;
    // that waits for the first show.
    today_ = QDate::currentDate();
    buildScreen();
}

Tqvnewcomp::~Tqvnewcomp() = default;

// Makes the box together with its label and registers both: labels_ lets later code hide or rename
// the label through labelOf, and the event filter brings keys, focus and clicks to this class. A
// box made another way would get none of the field rules.
QComboBox* Tqvnewcomp::addCombo(const char* name, const QString& caption, const QStringList& items, const QString& hint)
{
    ComboForm form = listOnly();
    form.hint = hint;
    QComboBox* box = makeCombo(this, name, items, form);
    // The three-letter prefix of the name is replaced, so "cmbpaid" gives a label named "lblpaid".
    // Names passed in need a prefix of exactly that length.
    QLabel* label = makeLabel(this, QStringLiteral("lbl") + QString::fromLatin1(name).mid(3), caption);
    labels_.insert(box, label);
    box->installEventFilter(this);
    // lineEdit() is null for a box that cannot be edited. Where there is one, it receives events
    // of its own, so it gets the filter as well and comboOfEdit_ leads from it back to its box.
    if (box->lineEdit()) {
        box->lineEdit()->installEventFilter(this);
        comboOfEdit_.insert(box->lineEdit(), box);
    }
    return box;
}

// Counterpart of addCombo for a plain edit box, with the same naming of the label: "edtname" gives
// "lblname". No entry goes into comboOfEdit_, which is how recordShown and eventFilter tell such a
// box from the edit inside a combo box.
QLineEdit* Tqvnewcomp::addEdit(const char* name, const QString& caption, int maxLength)
{
    QLineEdit* edit = makeEdit(this, name, {.maxLength = maxLength});
    QLabel* label = makeLabel(this, QStringLiteral("lbl") + QString::fromLatin1(name).mid(3), caption);
    labels_.insert(edit, label);
    edit->installEventFilter(this);
    return edit;
}

// Null for a widget that did not come from addCombo or addEdit. The callers use the result without
// a test, so they may pass only widgets made by those two.
QLabel* Tqvnewcomp::labelOf(QWidget* w) const { return labels_.value(w, nullptr); }

// Creates the widgets, lays them out, hides those that depend on the operation, and connects the
// signals, in that order. The boxes are still without data at the end; FormActivate fills them.
void Tqvnewcomp::buildScreen()
{
    edtcomp = addEdit("edtcomp", QStringLiteral("Enter New Company Code"), 3);
    cmbfarmer = addCombo("cmbfarmer", QStringLiteral("Type of Operation"), {kCommercial, kFarmer, kHorticulture});
    edtdistrict = addEdit("edtdistrict", QStringLiteral("District"), 20);
    lbldistrict = labelOf(edtdistrict);
    edtname = addEdit("edtname", QStringLiteral("Company Name"), 30);
    lblname = labelOf(edtname);
    // Qt's default tab order follows creation order, not the grid. Made at this point, the button
    // comes after the company name and before the password when the operator moves on with Tab or
    // Enter.
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"), {.enterMayPress = true});
    edtpassword = addEdit("edtpassword", QStringLiteral("Password"), 6);
    cmbcountry = addCombo("cmbcountry", QStringLiteral("PAYE Country"), kCountries);
    edtscryear = addEdit("edtscryear", QStringLiteral("Tax Year"));
    // The operator cannot type here: a mouse click on the box is caught in eventFilter and leads
    // to chooseTaxYear.
    edtscryear->setReadOnly(true);
    cmbsw = addCombo("cmbsw", QStringLiteral("Salaries or Wages"), {QStringLiteral("Salaries"), QStringLiteral("Wages")});
    cmbpaid = addCombo("cmbpaid", QStringLiteral("When Paid"), kPaid);
    cmbtimehd = addCombo("cmbtimehd", QStringLiteral("Unit of Time"), {QStringLiteral("Hours"), QStringLiteral("Days")});
    cmbnormaltime = addCombo("cmbnormaltime", QStringLiteral("Normal Time"),
                             {QStringLiteral("22"), QStringLiteral("5"), QStringLiteral("44"), QStringLiteral("26")});
    edthpday = addEdit("edthpday", QStringLiteral("Hours Per Day"));
    cmbotimehd = addCombo("cmbotimehd", QStringLiteral("Overtime in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    cmbstimehd = addCombo("cmbstimehd", QStringLiteral("Short Time in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    cmbleavehd = addCombo("cmbleavehd", QStringLiteral("Leave in Hours or Days"), {QStringLiteral("Days"), QStringLiteral("Hours")});
    cmbleavewa = addCombo("cmbleavewa", QStringLiteral("Leave Days"), {QStringLiteral("Working Days"), QStringLiteral("All Days")});
    edtleavedays = addEdit("edtleavedays", QStringLiteral("Normal Leave Days"));
    edtnssae = addEdit("edtnssae", QStringLiteral("Employee NSSA %age"));
    // Both NSSA percentages are worked out by the defaults for the tax year and pay date, in
    // setdefaults and showNssa, and so are not open to typing.
    edtnssae->setReadOnly(true);
    edtnssac = addEdit("edtnssac", QStringLiteral("Company NSSA %age"));
    edtnssac->setReadOnly(true);
    cmbautonssa = addCombo("cmbautonssa", QStringLiteral("Automatic NSSA"), {kYes, kNo});
    edtpense = addEdit("edtpense", QStringLiteral("Employee Pension %age"));
    edtpensc = addEdit("edtpensc", QStringLiteral("Company Pension %age"));
    cmbautopension = addCombo("cmbautopension", QStringLiteral("Automatic Pension"), {kYes, kNo, kNone});
    cmbnssap = addCombo("cmbnssap", QStringLiteral("Take NSSA off of Pension"), {kYes, kNo},
                        QStringLiteral("Set to Yes for Automatic Calculation, No for Manual Entry and None when you don't "
                                       "want NEC deductions"));
    cmbautomedaid = addCombo("cmbautomedaid", QStringLiteral("Automatic Medical Aid"), {kYes, kNo, kNone});
    cmbautonec = addCombo("cmbautonec", QStringLiteral("Automatic NEC"), {kYes, kNo, kNone});
    cmbautounion = addCombo("cmbautounion", QStringLiteral("Automatic Union"), {kYes, kNo});
    cmbautofun = addCombo("cmbautofun", QStringLiteral("Automatic Funeral Insurance"), {kYes, kNo, kNone},
                          QStringLiteral("Set to Yes for Automatic Calculation, No for Manual Entry and None when you "
                                         "don't want Funeral Insurance deductions"));
    edtwcif = addEdit("edtwcif", QStringLiteral("Workmen's Comp %age"));
    cmbnec = addCombo("cmbnec", QStringLiteral("Company NEC"),
                      {kCommercial, QStringLiteral("Agriculture"), kHorticulture, QStringLiteral("Kapenta")});
    edtcurremp = addEdit("edtcurremp", QStringLiteral("Current Employees"));
    edtcurremp->setReadOnly(true);
    edtytdemp = addEdit("edtytdemp", QStringLiteral("YTD Employees"));
    edtytdemp->setReadOnly(true);
    edtsuperpass = addEdit("edtsuperpass", QStringLiteral("Supervisor's Password"), 6);
    edtpwda = addEdit("edtpwda", QStringLiteral("Administrator Password"), 6);
    edtpwdb = addEdit("edtpwdb", QStringLiteral("Accountant Password"), 6);
    btndisplay = makeButton(this, "btndisplay", QStringLiteral("Display Record"), {.enterMayPress = true});
    btndisplay->setEnabled(false);
    btndisplay->hide();
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.enterMayPress = true});
    edtlvepp = addEdit("edtlvepp", QStringLiteral("Leave Days Per Period"));
    edtlvepp->setReadOnly(true);
    lblchanging = makeLabel(this, "lblchanging", QStringLiteral("Changing Keyboard Setting"));
    lblchanging->hide();
    // Passwords are typed, never shown.
    for (QLineEdit* e : {edtpassword, edtsuperpass, edtpwda, edtpwdb})
        e->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout;
    // This list alone decides the place in the grid, filled down one column and then the next. The
    // loop calls labelOf for each entry, so a new one must have been made by addCombo or addEdit.
    const QList<QWidget*> order{edtcomp,      cmbfarmer,    edtdistrict,  edtname,       edtpassword,   cmbcountry,
                                edtscryear,   cmbsw,        cmbpaid,      cmbtimehd,     cmbnormaltime, edthpday,
                                cmbotimehd,   cmbstimehd,   cmbleavehd,   cmbleavewa,    edtleavedays,  edtnssae,
                                edtnssac,     cmbautonssa,  edtpense,     edtpensc,      cmbautopension, cmbnssap,
                                cmbautomedaid, cmbautonec,  cmbautounion, cmbautofun,    edtwcif,       cmbnec,
                                edtcurremp,   edtytdemp,    edtsuperpass, edtpwda,       edtpwdb,       edtlvepp};
    int row = 0;
    for (QWidget* w : order) {
        const int col = (row % 18) * 0;
        Q_UNUSED(col);
        // Eighteen rows to a column, and two grid columns for each pair of label and box. Entry
        // 20, counted from 0, gives r = 20 % 18 = 2 and c = (20 / 18) * 2 = 2, so its label stands
        // in column 2 and its box in column 3.
        const int r = row % 18, c = (row / 18) * 2;
        grid->addWidget(labelOf(w), r, c);
        grid->addWidget(w, r, c + 1);
        ++row;
    }
    gaugetakeon = makeNamed<QProgressBar>(this, "gaugetakeon");
    gaugetakeon->setRange(0, 100);
    gaugetakeon->hide();
    // The gauge is the context object of the connection, so Qt drops the connection when the gauge
    // is destroyed. That matters because progress() is shared and may outlive this dialog.
    connect(&progress(), &Progress::changed, gaugetakeon, [this] {
        const Progress& p = progress();
        gaugetakeon->setValue(p.percent());
        // QProgressBar replaces %p with the percentage: with the caption "Tables" at 40 the bar
        // reads "Tables  40%".
        gaugetakeon->setFormat(p.caption().isEmpty() ? QStringLiteral("%p%") : p.caption() + QStringLiteral("  %p%"));
        gaugetakeon->setVisible(p.running());
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnupdate);
    buttons->addWidget(btndisplay);
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->addWidget(gaugetakeon);
    outer->addWidget(lblchanging);

    // A label is a widget of its own and stays visible when its box is hidden, so the two are
    // hidden in pairs. setoperation brings the district pair back for a farm.
    cmbnec->hide();
    labelOf(cmbnec)->hide();
    edtlvepp->hide();
    labelOf(edtlvepp)->hide();
    edtdistrict->hide();
    lbldistrict->hide();

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    // findChildren sees only what exists by now, so this must follow the last addCombo. The signal
    // is activated, which Qt sends for the operator's choice and not for setCurrentIndex; setBox
    // can therefore be called inside boxExit without calling it again.
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::activated, this, [this, box](int) { boxExit(box); });
}

// ---- activation ----

void Tqvnewcomp::showEvent(QShowEvent* e)
{
    // Show events also come when the window is restored, so the screen is filled on the first one
    // only. Filling it again would throw away what the operator has entered.
    QDialog::showEvent(e);
    if (!activated_)
        FormActivate();
}

// Chooses between the two modes by looking for a row in QVCOMPANY. Without one the screen is
// filled with defaults for a new company; with one the password is asked for and the stored record
// is shown.
void Tqvnewcomp::FormActivate()
{
    if (activated_)
        return;
    // Set before the password dialog below, which runs an event loop of its own: a show event
    // arriving meanwhile must not start a second activation.
    activated_ = true;
    Context& c = ctx();
    setBox(cmbcountry, QStringLiteral("Zimbabwe"));
    setBox(cmbfarmer, kCommercial);
    c.c2autonssa = QStringLiteral("Y");
    // Take-on is assumed until a company has been counted. A closed database or a failed count
    // leaves hasCompany false and the screen in this mode, the latter after the error has been
    // shown.
    mode_ = Mode::TakeOn;
    edtscryear->setText(QString::number(today_.year()));

    bool hasCompany = false;
    try {
        if (dm().ibquorin.isOpen())
            hasCompany = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVCOMPANY")).toInt() > 0;
    } catch (const DbError& err) {
        dialogs().error(err.message());
    }
    if (!hasCompany) {
        // The code typed on the start screen for a folder without a company.
        edtcomp->setText(takeOnCode(c.compfolder));
        // Marks the two preset texts as the entry texts, so that merely passing through these
        // boxes is no change for differsFromEntry and does not load the defaults over the
        // operator's entries.
        keepEntryText(cmbcountry);
        keepEntryText(cmbfarmer);
        // The order matters. setcountry shows the NSSA-off-pension box for Zimbabwe whatever the
        // pension switch says; setdefaults then settles that through setpensionfields and ends by
        // recording the finished screen as the baseline.
        setoperation();
        setcountry();
        setdefaults();
        edtcomp->setFocus();
        return;
    }

    // Existing-company mode: only after the company password.
    mode_ = Mode::Existing;
    // The code is the key by which the record is read, so it is fixed once a company exists. The
    // read-only state also goes with boxExit, which takes the code into the context in take-on
    // mode only.
    edtcomp->setReadOnly(true);
    // The count above has found a row, so the result of next() is not tested. The screen works
    // with the one company this returns.
    const QSqlQuery q = [] {
        QSqlQuery r = dm().ibquorin.exec(QStringLiteral("select first 1 C2COMP, C2PASSWORD from QVCOMPANY"));
        r.next();
        return r;
    }();
    const QString comp = q.value(0).toString().trimmed();
    const QString stored = q.value(1).toString().trimmed();
    // A company whose stored password is empty once normalised is opened without a question.
    if (!normalisedPassword(stored).isEmpty()) {
        QString typed;
        const bool given = dialogs().inputText(QStringLiteral("Company Takeon"), QStringLiteral("Enter the Company Password"), typed);
        // Cancelling the question counts the same as a wrong password. There is one attempt; after
        // that the screen has to be left and opened again.
        if (!given || !passwordMatches(typed, stored)) {
            // Disabling the widgets below does not stop F9, which reaches the dialog through
            // keyPressEvent. btnupdateClick tests this flag for that reason, and so does the click
            // on the tax year.
            granted_ = false;
            dialogs().message(QStringLiteral("Invalid password"));
            for (QWidget* w : findChildren<QWidget*>())
                if (w != btnexit)
                    w->setEnabled(false);
            btnexit->setFocus();
            return;
        }
    }
    // showcompany selects by the code in the context, so this has to come first.
    c.c2comp = comp;
    showcompany();
    // Operation and district are shown for information in this mode: edits() has no entry for
    // either, so a change made here would not be saved.
    cmbfarmer->setEnabled(false);
    edtdistrict->setEnabled(false);
    edtpassword->setFocus();
}

// Fills the boxes from QVCOMPANY and QVPARAM for the code in the context, then derives what
// depends on them, and last records the baseline for edits(). If the company row is not found it
// returns with the boxes as they were.
void Tqvnewcomp::showcompany()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from QVCOMPANY where C2COMP = ?"), {ctx().c2comp});
    if (!q.next())
        return;
    // Trimmed because the texts are compared with single letters such as "Y"; a value padded with
    // blanks would fail each of those tests.
    const auto f = [&q](const char* name) { return q.value(QString::fromLatin1(name)).toString().trimmed(); };
    const auto d = [&q](const char* name) { return q.value(QString::fromLatin1(name)).toDouble(); };
    QSqlQuery p = dm().ibquorin.exec(QStringLiteral("select P7AUTOFUN, P7FLAG85, P7DISTRICT from QVPARAM where P7COMP = ?"),
                                     {ctx().c2comp});
    // The parameter row is optional. Without it the funeral switch shows "None", the operation
    // "Commercial" side of the test is taken and the district stays empty.
    const bool hasParam = p.next();
    const QString autofun = hasParam ? p.value(0).toString().trimmed() : QString();
    const QString farm = hasParam ? p.value(1).toString().trimmed() : QString();

    edtcomp->setText(f("C2COMP"));
    edtname->setText(f("C2NAME"));
    edtscryear->setText(QString::number(q.value(QStringLiteral("C2TAXYEAR")).toInt()));
    edtleavedays->setText(number(d("C2LEAVEDAYS")));
    setBox(cmbpaid, newCompPaidText(f("C2PAID")));
    setBox(cmbsw, f("C2SW") == QLatin1String("S") ? QStringLiteral("Salaries") : QStringLiteral("Wages"));
    setBox(cmbtimehd, unitText(f("C2TIMEHD")));
    setBox(cmbotimehd, unitText(f("C2OTIMEHD")));
    setBox(cmbstimehd, unitText(f("C2STIMEHD")));
    setBox(cmbleavehd, unitText(f("C2LEAVEHD")));
    setBox(cmbleavewa, f("C2LEAVEWA") == QLatin1String("W") ? QStringLiteral("Working Days") : QStringLiteral("All Days"));
    setBox(cmbcountry, countryText(f("C2COUNTRY")));
    setBox(cmbautonssa, f("C2AUTONSSA") == QLatin1String("Y") ? kYes : kNo);
    setBox(cmbautopension, showYesFirst(f("C2AUTOPENSION")));
    setBox(cmbautomedaid, showYesDefault(f("C2AUTOMEDAID")));
    setBox(cmbautonec, showYesDefault(f("C2AUTONEC")));
    setBox(cmbautounion, showYesFirst(f("C2F7")));
    setBox(cmbautofun, showFuneral(autofun));
    setBox(cmbnssap, f("C2NSSAP") == QLatin1String("Y") ? kYes : kNo);
    edtnssae->setText(formatFloat(d("C2NSSAE"), QStringLiteral("##0.##")));
    edtnssac->setText(formatFloat(d("C2NSSAC"), QStringLiteral("##0.##")));
    edtpense->setText(formatFloat(d("C2PENSE"), QStringLiteral("##0.###")));
    edtpensc->setText(formatFloat(d("C2PENSC"), QStringLiteral("##0.###")));
    edtwcif->setText(number(d("C2WCIF")));
    // A value in the list, such as 22, is selected there; another one, such as 21.5, is not found
    // and setBox passes it on as edit text.
    setBox(cmbnormaltime, number(d("C2NORMALTIME")));
    edthpday->setText(number(d("C2HPDAY")));
    // The record keeps no count of current employees: the employee rows are counted.
    edtcurremp->setText(dm().ibquorin
                            .scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER <> '99999'"),
                                    {ctx().c2comp})
                            .toString());
    edtytdemp->setText(f("C2YTDEMP"));
    // The stored flag tells farm from non-farm and nothing more. setoperation gives Y for
    // horticulture as well, so such a company comes back under kFarmer here.
    setBox(cmbfarmer, farm == QLatin1String("Y") ? kFarmer : kCommercial);
    edtdistrict->setText(hasParam ? p.value(2).toString().trimmed() : QString());
    // Passwords are never shown: an empty box keeps the stored one.
    for (QLineEdit* e : {edtpassword, edtsuperpass, edtpwda, edtpwdb})
        e->clear();
    // The raw letters are kept beside the texts shown, since a text made from an unknown letter
    // cannot be turned back into it. choices() returns stored_paid_ for as long as the frequency
    // box is untouched.
    stored_paid_ = f("C2PAID");
    stored_country_ = f("C2COUNTRY");
    ctx().c2country = stored_country_;
    setoperation();
    // Reads the pension and country boxes, so both must have been filled before.
    setpensionfields();
    if (cmbcountry->currentText() != QLatin1String("Zimbabwe")) {
        cmbnssap->hide();
        labelOf(cmbnssap)->hide();
    }
    showLeavePerPeriod();
    // Has to stay last: whatever is put into a box after it would look like a change by the
    // operator and be written by the next save.
    recordShown();
}

// Takes the text of each box as the baseline against which edits() finds changes and choices()
// finds untouched boxes. Comparison is by text, so it belongs after every filling of the whole
// screen by the program.
void Tqvnewcomp::recordShown()
{
    shown_.clear();
    for (QComboBox* box : findChildren<QComboBox*>())
        shown_.insert(box, box->currentText());
    // The search also returns the edits inside the combo boxes. They are passed over because their
    // text is already recorded under the box itself.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!comboOfEdit_.contains(e))
            shown_.insert(e, e->text());
}

// Does both: the index keeps the selected list entry in step with the text, and the edit text
// carries a value that is not in the list. findText matches the whole text and its case by
// default, so "monthly" does not find "Monthly".
void Tqvnewcomp::setBox(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    box->setEditText(text);
}

// ---- defaults, operation, country ----

void Tqvnewcomp::setoperation()
{
    const QString t = cmbfarmer->currentText();
    // Farmer and horticulture are treated alike from here on: the same caption, the district
    // shown, and Y in the farm flag.
    const bool farm = t == kFarmer || t == kHorticulture;
    lblname->setText(farm ? QStringLiteral("Farm Name") : QStringLiteral("Company Name"));
    edtdistrict->setVisible(farm);
    lbldistrict->setVisible(farm);
    ctx().p7flag85 = farm ? QStringLiteral("Y") : QStringLiteral("N");
}

// Takes the country box into the context and lets the captions and the pay frequency follow. It
// fills no amounts, so callers that want the country's defaults call setdefaults after it.
void Tqvnewcomp::setcountry()
{
    Context& c = ctx();
    const bool zim = cmbcountry->currentText() == QLatin1String("Zimbabwe");
    cmbnssap->setVisible(zim);
    labelOf(cmbnssap)->setVisible(zim);
    c.c2country = countryCode(cmbcountry->currentText());
    // A Zambian company is paid monthly.
    if (c.c2country == QLatin1String("Zam")) {
        setBox(cmbpaid, QStringLiteral("Monthly"));
        cmbpaid->setEnabled(false);
    } else {
        cmbpaid->setEnabled(true);
    }
    c.c2sw = cmbsw->currentText() == QLatin1String("Salaries") ? QStringLiteral("S") : QStringLiteral("W");
    // The frequency is held over a150captions and put back, so the context has the same one after
    // the call as before. The caption texts in the context are read only after that call, once
    // country and pay type have been set for it.
    const QString paid = c.c2paid;
    a150captions();
    c.c2paid = paid;
    labelOf(cmbautonssa)->setText(QStringLiteral("Automatic ") + c.nssacaption);
    labelOf(edtnssae)->setText(QStringLiteral("Employee ") + c.nssacaption + QStringLiteral(" %age"));
    labelOf(edtnssac)->setText(QStringLiteral("Employer ") + c.nssacaption + QStringLiteral(" %age"));
    labelOf(cmbautonec)->setText(QStringLiteral("Automatic ") + c.neccaption);
}

// Shows the two pension percentages only while the pension switch gives Y, and the
// NSSA-off-pension box only if the country is Zimbabwe as well. Hidden boxes keep their contents,
// and choices() goes on reading them.
void Tqvnewcomp::setpensionfields()
{
    cmbnssap->hide();
    labelOf(cmbnssap)->hide();
    const bool on = yesNoNoneFlag(cmbautopension->currentText()) == QLatin1String("Y");
    for (QWidget* w : {static_cast<QWidget*>(edtpense), static_cast<QWidget*>(edtpensc)}) {
        w->setVisible(on);
        labelOf(w)->setVisible(on);
    }
    if (on && cmbcountry->currentText() == QLatin1String("Zimbabwe")) {
        cmbnssap->show();
        labelOf(cmbnssap)->show();
    }
}

// Fills the screen with the defaults for the chosen operation and country. Whatever was typed into
// the boxes it fills is replaced; company code, name, district and passwords are left alone.
void Tqvnewcomp::setdefaults()
{
    // boxExit calls this without looking at the mode. For an existing company it must do nothing,
    // or defaults would cover the stored values.
    if (mode_ != Mode::TakeOn)
        return;
    TakeOnChoices base = choices();
    base.taxYear = edtscryear->text().toInt();
    // The qv:: is needed: inside the class the plain name means this method and hides the free
    // function. The pay date is taken for a monthly payroll, as the frequency is itself one of the
    // defaults being fetched; showNssa uses the chosen frequency instead.
    const TakeOnChoices d = qv::setdefaults(base, takeOnPayDate(base.taxYear, QStringLiteral("M"), today_));
    setBox(cmbsw, d.sw == QLatin1String("S") ? QStringLiteral("Salaries") : QStringLiteral("Wages"));
    setBox(cmbpaid, newCompPaidText(d.paid));
    setBox(cmbtimehd, unitText(d.timehd));
    setBox(cmbotimehd, unitText(d.otimehd));
    setBox(cmbstimehd, unitText(d.stimehd));
    setBox(cmbleavehd, unitText(d.leavehd));
    setBox(cmbnormaltime, number(d.normaltime));
    edthpday->setText(number(d.hpday));
    setBox(cmbleavewa, d.leavewa == QLatin1String("W") ? QStringLiteral("Working Days") : QStringLiteral("All Days"));
    edtleavedays->setText(number(d.leavedays));
    edtnssae->setText(formatFloat(d.nssae, QStringLiteral("##0.##")));
    edtnssac->setText(formatFloat(d.nssac, QStringLiteral("##0.##")));
    setBox(cmbautonssa, kYes);
    edtpense->setText(formatFloat(d.pense, QStringLiteral("##0.###")));
    edtpensc->setText(formatFloat(d.pensc, QStringLiteral("##0.###")));
    setBox(cmbautopension, showYesFirst(d.autopension));
    setBox(cmbnssap, d.nssap == QLatin1String("Y") ? kYes : kNo);
    setBox(cmbautomedaid, showYesDefault(d.automedaid));
    setBox(cmbautonec, showYesDefault(d.autonec));
    setBox(cmbautounion, showYesFirst(d.autounion));
    setBox(cmbautofun, showFuneral(d.autofun));
    edtwcif->setText(number(d.wcif));
    // Goes together with the text put into cmbpaid above. choices(), called from
    // showLeavePerPeriod below, may return this letter in place of the text, so an old one must
    // not remain.
    stored_paid_ = d.paid;
    setpensionfields();
    if (cmbcountry->currentText() == QLatin1String("Zambia"))
        cmbpaid->setEnabled(false);
    showLeavePerPeriod();
    recordShown();
}

// Used after a change of tax year in take-on mode. It runs the same defaults as setdefaults but
// takes only the two NSSA percentages from them, so the operator's other entries survive.
void Tqvnewcomp::showNssa()
{
    TakeOnChoices base = choices();
    const TakeOnChoices d = qv::setdefaults(base, takeOnPayDate(base.taxYear, base.paid, today_));
    edtnssae->setText(formatFloat(d.nssae, QStringLiteral("##0.##")));
    edtnssac->setText(formatFloat(d.nssac, QStringLiteral("##0.##")));
    // Only these two baselines are renewed. A full recordShown here would make the operator's
    // other changes look untouched.
    shown_.insert(edtnssae, edtnssae->text());
    shown_.insert(edtnssac, edtnssac->text());
}

// d223leavepp takes its input from the context and leaves its result there, so the basis,
// frequency and normal time on the screen are copied in first. They stay in the context
// afterwards.
void Tqvnewcomp::showLeavePerPeriod()
{
    Context& c = ctx();
    const TakeOnChoices ch = choices();
    c.c2leavewa = ch.leavewa;
    c.c2paid = ch.paid;
    c.c2normaltime = ch.normaltime;
    d223leavepp();
    edtlvepp->setText(number(c.c2lvepp));
}

// ---- the boxes' values ----

TakeOnChoices Tqvnewcomp::choices() const
{
    // A box nobody changed keeps the letter behind what it shows.
    const auto unchanged = [this](QObject* box, const QString& text) { return shown_.contains(box) && shown_.value(box) == text; };
    // Collects the screen as codes and numbers without checking it: an unreadable number arrives
    // as 0 and an unknown text as the default of its helper. btnupdateClick makes sure of code and
    // name beforehand.
    TakeOnChoices ch;
    ch.code = edtcomp->text();
    ch.operation = cmbfarmer->currentText() == kFarmer || cmbfarmer->currentText() == kHorticulture ? cmbfarmer->currentText()
                                                                                                   : kCommercial;
    ch.district = edtdistrict->text();
    ch.name = edtname->text();
    ch.country = countryCode(cmbcountry->currentText());
    ch.taxYear = edtscryear->text().toInt();
    ch.sw = cmbsw->currentText() == QLatin1String("Wages") ? QStringLiteral("W") : QStringLiteral("S");
    // With a stored letter "X", which is shown as "X", an untouched box gives "X" again;
    // newCompPaidCode would have made it "M". Once the text differs from the baseline, the text
    // decides.
    ch.paid = unchanged(cmbpaid, cmbpaid->currentText()) && !stored_paid_.isEmpty() ? stored_paid_ : newCompPaidCode(cmbpaid->currentText());
    ch.timehd = hoursOrDays(cmbtimehd->currentText());
    // The default is the reverse of hoursOrDays, in line with boxExit, where an unlisted overtime
    // text goes back to "Hours".
    ch.otimehd = cmbotimehd->currentText() == QLatin1String("Days") ? QStringLiteral("D") : QStringLiteral("H");
    ch.stimehd = hoursOrDays(cmbstimehd->currentText());
    ch.leavehd = hoursOrDays(cmbleavehd->currentText());
    // "All Days" stands for two letters, A and B. B is given for a farming operation while the
    // text equals the baseline, which is also so after a change to "Working Days" and back again.
    const QString wa = cmbleavewa->currentText();
    if (wa == QLatin1String("Working Days"))
        ch.leavewa = QStringLiteral("W");
    else if (unchanged(cmbleavewa, wa) && farmingOperation(ch.operation))
        ch.leavewa = QStringLiteral("B");   // the farming basis shows as "All Days"
    else
        ch.leavewa = QStringLiteral("A");
    ch.normaltime = readNumber(cmbnormaltime->currentText());
    ch.hpday = readNumber(edthpday->text());
    ch.leavedays = readNumber(edtleavedays->text());
    ch.nssae = readNumber(edtnssae->text());
    ch.nssac = readNumber(edtnssac->text());
    ch.pense = readNumber(edtpense->text());
    ch.pensc = readNumber(edtpensc->text());
    ch.wcif = readNumber(edtwcif->text());
    ch.roundamt = ch.country == QLatin1String("Zam") ? 1000 : 1;
    ch.autonssa = QStringLiteral("Y");
    ch.autopension = yesNoNoneFlag(cmbautopension->currentText());
    ch.automedaid = yesNoNoneFlag(cmbautomedaid->currentText());
    ch.autonec = yesNoNoneFlag(cmbautonec->currentText());
    ch.autounion = yesNoNoneFlag(cmbautounion->currentText());
    ch.autofun = yesNoNoneFlag(cmbautofun->currentText());
    ch.nssap = cmbnssap->currentText() == kYes ? QStringLiteral("Y") : QStringLiteral("N");
    // text() returns a copy, so removing the blanks does not alter the box. boxExit strips the
    // same three boxes on leaving them; the supervisor's password is passed on with its blanks.
    ch.password = edtpassword->text().remove(QLatin1Char(' '));
    ch.superpass = edtsuperpass->text();
    ch.pwda = edtpwda->text().remove(QLatin1Char(' '));
    ch.pwdb = edtpwdb->text().remove(QLatin1Char(' '));
    return ch;
}

// Gathers just the columns whose box text differs from the baseline, so an untouched value is not
// rewritten from its rounded or translated text. Although const, it can change the leave fields in
// the shared context.
CompanyEdits Tqvnewcomp::edits() const
{
    CompanyEdits e;
    // A box without a recorded baseline compares against an empty text, so anything in it counts
    // as changed.
    const auto changed = [this](QObject* box, const QString& text) { return shown_.value(box) != text; };
    const TakeOnChoices ch = choices();
    if (changed(edtname, edtname->text()))
        e.company.insert(QStringLiteral("C2NAME"), edtname->text().trimmed().left(30));
    // C2USEBASE depends on the country, Y for Zim and N otherwise, and is therefore written in the
    // same step.
    if (changed(cmbcountry, cmbcountry->currentText())) {
        e.company.insert(QStringLiteral("C2COUNTRY"), ch.country);
        e.company.insert(QStringLiteral("C2USEBASE"), ch.country == QLatin1String("Zim") ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    if (changed(edtscryear, edtscryear->text()))
        e.company.insert(QStringLiteral("C2TAXYEAR"), ch.taxYear);
    if (changed(cmbsw, cmbsw->currentText()))
        e.company.insert(QStringLiteral("C2SW"), ch.sw);
    // The month-end flag follows the frequency: a change to "Monthly" writes M and Y, a change to
    // "Weekly" writes W and N.
    if (changed(cmbpaid, cmbpaid->currentText())) {
        e.company.insert(QStringLiteral("C2PAID"), ch.paid);
        e.company.insert(QStringLiteral("C2MONTHEND"), ch.paid == QLatin1String("M") ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // Each unit of time is held in two columns that get the same letter. The same pairing follows
    // for overtime, short time and leave; writing one without the other would let them drift
    // apart.
    if (changed(cmbtimehd, cmbtimehd->currentText())) {
        e.company.insert(QStringLiteral("C2TIMEHD"), ch.timehd);
        e.company.insert(QStringLiteral("C2DTIMEHD"), ch.timehd);
    }
    if (changed(cmbotimehd, cmbotimehd->currentText())) {
        e.company.insert(QStringLiteral("C2OTIMEHD"), ch.otimehd);
        e.company.insert(QStringLiteral("C2DOTIMEHD"), ch.otimehd);
    }
    if (changed(cmbstimehd, cmbstimehd->currentText())) {
        e.company.insert(QStringLiteral("C2STIMEHD"), ch.stimehd);
        e.company.insert(QStringLiteral("C2DSTIMEHD"), ch.stimehd);
    }
    if (changed(cmbleavehd, cmbleavehd->currentText())) {
        e.company.insert(QStringLiteral("C2LEAVEHD"), ch.leavehd);
        e.company.insert(QStringLiteral("C2DLEAVEHD"), ch.leavehd);
    }
    // Kept as flags because they are needed twice: for the columns themselves and for working out
    // the leave per period further down.
    const bool waChanged = changed(cmbleavewa, cmbleavewa->currentText());
    const bool ntChanged = changed(cmbnormaltime, cmbnormaltime->currentText());
    if (waChanged)
        e.company.insert(QStringLiteral("C2LEAVEWA"), ch.leavewa);
    if (ntChanged)
        e.company.insert(QStringLiteral("C2NORMALTIME"), ch.normaltime);
    if (changed(edthpday, edthpday->text()))
        e.company.insert(QStringLiteral("C2HPDAY"), ch.hpday);
    if (changed(edtleavedays, edtleavedays->text()))
        e.company.insert(QStringLiteral("C2LEAVEDAYS"), ch.leavedays);
    if (changed(edtpense, edtpense->text()))
        e.company.insert(QStringLiteral("C2PENSE"), ch.pense);
    if (changed(edtpensc, edtpensc->text()))
        e.company.insert(QStringLiteral("C2PENSC"), ch.pensc);
    if (changed(edtwcif, edtwcif->text()))
        e.company.insert(QStringLiteral("C2WCIF"), ch.wcif);
    if (changed(cmbautopension, cmbautopension->currentText()))
        e.company.insert(QStringLiteral("C2AUTOPENSION"), ch.autopension);
    if (changed(cmbnssap, cmbnssap->currentText()))
        e.company.insert(QStringLiteral("C2NSSAP"), ch.nssap);
    if (changed(cmbautomedaid, cmbautomedaid->currentText()))
        e.company.insert(QStringLiteral("C2AUTOMEDAID"), ch.automedaid);
    if (changed(cmbautonec, cmbautonec->currentText()))
        e.company.insert(QStringLiteral("C2AUTONEC"), ch.autonec);
    // The union switch is held in C2F7, the column showcompany reads it from.
    if (changed(cmbautounion, cmbautounion->currentText()))
        e.company.insert(QStringLiteral("C2F7"), ch.autounion);
    if (changed(cmbautofun, cmbautofun->currentText()))
        e.param.insert(QStringLiteral("P7AUTOFUN"), ch.autofun);
    // The leave days per period follow a change of the frequency, the basis or the normal time.
    if (waChanged || ntChanged || e.company.contains(QStringLiteral("C2PAID"))) {
        // Inputs that did not change are taken from the stored row and not from the boxes. The
        // normal time box shows at most two decimals, so a stored 21.667 would otherwise enter the
        // calculation rounded.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C2LEAVEWA, C2PAID, C2NORMALTIME from QVCOMPANY where C2COMP = ?"),
                                         {ctx().c2comp});
        if (q.next()) {
            Context& c = ctx();
            c.c2leavewa = waChanged ? ch.leavewa : q.value(0).toString().trimmed();
            // Takes the frequency already put into the edits above, or else the stored one.
            c.c2paid = e.company.value(QStringLiteral("C2PAID"), q.value(1).toString().trimmed()).toString();
            c.c2normaltime = ntChanged ? ch.normaltime : q.value(2).toDouble();
            d223leavepp();
            e.company.insert(QStringLiteral("C2LVEPP"), c.c2lvepp);
        }
    }
    // A box holding only blanks counts as empty here, so it leaves that password out of the edits.
    if (!edtpassword->text().trimmed().isEmpty())
        e.password = ch.password;
    if (!edtsuperpass->text().trimmed().isEmpty())
        e.superpass = ch.superpass;
    if (!edtpwda->text().trimmed().isEmpty())
        e.pwda = ch.pwda;
    if (!edtpwdb->text().trimmed().isEmpty())
        e.pwdb = ch.pwdb;
    return e;
}

// ---- Update and Exit ----

void Tqvnewcomp::btnupdateClick()
{
    if (!granted_)
        return;
    // Code and name are the two entries a save insists on. The cursor goes to the first one that
    // is empty, with no message, and the dialog stays open.
    if (edtcomp->text().trimmed().isEmpty()) {
        edtcomp->setFocus();
        return;
    }
    if (edtname->text().trimmed().isEmpty()) {
        edtname->setFocus();
        return;
    }
    // A box with the focus counts as left.
    if (QWidget* w = focusWidget())
        boxExit(comboOfEdit_.value(w, nullptr) ? static_cast<QObject*>(comboOfEdit_.value(w)) : w);
    bool ok = false;
    if (mode_ == Mode::TakeOn) {
        // The run takes seconds: a busy cursor and the gauge, and the screen takes no input until
        // it has ended.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
        // Runs when the block is left, by an exception too, so the dialog cannot remain disabled
        // or the wait cursor stay on. It also means that the dialog is enabled again before
        // accept() is reached.
        const auto restore = qScopeGuard([this] {
            setEnabled(true);
            QApplication::restoreOverrideCursor();
        });
        ok = takeonrun(choices(), today_);
    } else {
        ok = writeCompanyEdits(edits());
    }
    // After a failure the dialog stays open with the entries still in the boxes, ready for another
    // attempt.
    if (!ok)
        return;
    accept();
}

// Leaves without asking and without saving. Values already taken into the shared context by the
// field rules are not put back here.
void Tqvnewcomp::btnexitClick() { reject(); }

// ---- field rules ----

// A number box left: "," dropped, an empty text stays empty (0 is stored); a text that is no
// number is refused with "Please enter a number" and keeps the focus; otherwise the shared handler
// reads a changed number and shows it again with up to two decimals.
void Tqvnewcomp::numtext(QWidget* box, TextField& field)
{
    QString t = field.text();
    t.remove(QLatin1Char(','));
    if (t.trimmed().isEmpty()) {
        // Reached with something in the field only if that was blanks or commas; it is cleared so
        // that the box looks as empty as it is taken to be.
        if (!field.text().isEmpty())
            field.setText(QString());
        return;
    }
    if (!amountTextReadable(t)) {
        dialogs().message(QStringLiteral("Please enter a number"));
        field.setFocus();
        return;
    }
    // The entry text is a single slot in the context shared by the handlers, so it has to be set
    // for this box directly before the call.
    ctx().entrytext = entryTextOf(box);
    n280floatvalue(field);
}

// Accepts either a box or the edit inside a combo box, because key events come in from both. The
// read-only boxes are in the list too.
bool Tqvnewcomp::numericBox(QObject* o) const
{
    QObject* w = comboOfEdit_.value(o, nullptr) ? static_cast<QObject*>(comboOfEdit_.value(o)) : o;
    return w == cmbnormaltime || w == edthpday || w == edtleavedays || w == edtnssae || w == edtnssac || w == edtpense ||
           w == edtpensc || w == edtwcif || w == edtcurremp || w == edtytdemp || w == edtlvepp;
}

// Applies the rule of the box being left. It can run more than once for one entry: Enter calls it
// and then moves the focus, which calls it again for an edit box. Each branch must therefore give
// the same result when repeated on its own output.
void Tqvnewcomp::boxExit(QObject* box)
{
    // A box with a list: a text not in the list goes back to the box's reset text.
    const auto fix = [](QComboBox* b, const QStringList& allowed, const QString& fallback) {
        ComboBoxField f(b);
        resetUnlisted(f, allowed, fallback);
    };
    if (box == edtcomp) {
        if (mode_ == Mode::TakeOn)
            ctx().c2comp = takeOnCode(edtcomp->text());
    } else if (box == cmbfarmer) {
        // An initial F in either case is enough for the farmer: "f" or "Farm" becomes kFarmer.
        // Another unknown text goes back to kCommercial.
        const QString t = cmbfarmer->currentText();
        if (t.startsWith(QLatin1Char('F'), Qt::CaseInsensitive))
            setBox(cmbfarmer, kFarmer);
        else if (t != kCommercial && t != kFarmer && t != kHorticulture)
            setBox(cmbfarmer, kCommercial);
        setoperation();
        // Defaults are loaded for a real change only. The new text is kept as entry text first, so
        // the next exit from the box finds no difference and leaves the operator's later entries
        // alone.
        if (differsFromEntry(cmbfarmer)) {
            keepEntryText(cmbfarmer);
            setdefaults();
        }
    } else if (box == cmbcountry) {
        // Kenya is allowed in addition to the list, so a company already showing it is not turned
        // into a Zimbabwean one by passing through the box.
        fix(cmbcountry, kCountries + QStringList{QStringLiteral("Kenya")}, QStringLiteral("Zimbabwe"));
        if (differsFromEntry(cmbcountry)) {
            keepEntryText(cmbcountry);
            setcountry();
            setdefaults();
        }
    } else if (box == cmbsw) {
        fix(cmbsw, {QStringLiteral("Salaries"), QStringLiteral("Wages")}, QStringLiteral("Salaries"));
    } else if (box == cmbpaid) {
        // An unlisted text is let through if it is the one the screen was filled with, which is
        // how an unknown stored letter appears. Any other unlisted text becomes "Monthly".
        if (!kPaid.contains(cmbpaid->currentText()) && cmbpaid->currentText() != shown_.value(cmbpaid))
            setBox(cmbpaid, QStringLiteral("Monthly"));
        showLeavePerPeriod();
    } else if (box == cmbtimehd || box == cmbstimehd || box == cmbleavehd) {
        fix(static_cast<QComboBox*>(box), {QStringLiteral("Hours"), QStringLiteral("Days")}, QStringLiteral("Days"));
    } else if (box == cmbotimehd) {
        fix(cmbotimehd, {QStringLiteral("Hours"), QStringLiteral("Days")}, QStringLiteral("Hours"));
    } else if (box == cmbleavewa || box == cmbnec) {
        fix(cmbleavewa, {QStringLiteral("Working Days"), QStringLiteral("All Days")}, QStringLiteral("Working Days"));
        showLeavePerPeriod();
    } else if (box == cmbnssap) {
        fix(cmbnssap, {kYes, kNo}, kNo);
        ctx().c2nssap = yesNoNoneFlag(cmbnssap->currentText());
    } else if (box == cmbautonssa) {
        fix(cmbautonssa, {kYes, kNo}, kYes);
    } else if (box == cmbautopension || box == cmbautomedaid || box == cmbautonec || box == cmbautounion || box == cmbautofun) {
        // The text put back into the list, its switch letter taken (resulttext) and a changed
        // switch marked, the pay to be generated again; the save stores the letter of the text.
        auto* b = static_cast<QComboBox*>(box);
        ComboBoxField field(b);
        n54yesnonone(field);
        // Filled before the letter is taken, so an empty box yields the letter for "Yes".
        if (b->currentText().isEmpty())
            setBox(b, kYes);
        n56yesnoneflag(field);
        // The letter is held over n15genflag and put back, so that resulttext still has the switch
        // letter of this box at the end, whatever the call leaves there.
        const QString letter = ctx().resulttext;
        ctx().entrytext = entryTextOf(b);
        n15genflag(field);
        ctx().resulttext = letter;
        if (box == cmbautopension)
            setpensionfields();
    } else if (box == cmbnormaltime) {
        // The number must be settled first, as the leave per period is worked out from this box.
        ComboBoxField f(cmbnormaltime);
        numtext(cmbnormaltime, f);
        showLeavePerPeriod();
    } else if (box == edthpday || box == edtleavedays || box == edtnssae || box == edtnssac || box == edtpense ||
               box == edtpensc || box == edtwcif) {
        auto* edit = static_cast<QLineEdit*>(box);
        LineEditField f(edit);
        numtext(edit, f);
    } else if (box == edtpassword || box == edtpwda || box == edtpwdb) {
        auto* e = static_cast<QLineEdit*>(box);
        e->setText(e->text().remove(QLatin1Char(' ')));
    }
}

// A step made by the program does not send activated, so boxes with consequences call boxExit
// themselves: operation and country bring new defaults, the frequency a new leave per period, the
// switches their letter. For the others the rule waits until the box is left.
void Tqvnewcomp::boxDoubleClick(QObject* box)
{
    // The next text of the box's list (the first after the last one and for a text not in it).
    const auto cycle = [](QComboBox* b, const QStringList& items) {
        ComboBoxField f(b);
        stepInList(f, items);
    };
    if (box == cmbfarmer) {
        cycle(cmbfarmer, {kCommercial, kFarmer, kHorticulture});
        boxExit(cmbfarmer);
    } else if (box == cmbcountry) {
        cycle(cmbcountry, kCountries);
        boxExit(cmbcountry);
    } else if (box == cmbpaid) {
        cycle(cmbpaid, kPaid);
        boxExit(cmbpaid);
    } else if (box == cmbsw) {
        cycle(cmbsw, {QStringLiteral("Salaries"), QStringLiteral("Wages")});
    } else if (box == cmbtimehd || box == cmbotimehd || box == cmbstimehd || box == cmbleavehd) {
        cycle(static_cast<QComboBox*>(box), {QStringLiteral("Hours"), QStringLiteral("Days")});
    } else if (box == cmbleavewa || box == cmbnec) {
        cycle(cmbleavewa, {QStringLiteral("Working Days"), QStringLiteral("All Days")});
        showLeavePerPeriod();
    } else if (box == cmbnssap || box == cmbautonssa) {
        cycle(static_cast<QComboBox*>(box), {kYes, kNo});
    } else if (box == cmbautopension || box == cmbautomedaid || box == cmbautonec || box == cmbautounion || box == cmbautofun) {
        ComboBoxField field(static_cast<QComboBox*>(box));
        n55dblyesnone(field);
        boxExit(box);
    }
}

bool Tqvnewcomp::eventFilter(QObject* watched, QEvent* e)
{
    // Events from the edit inside a combo box are handled in the name of the box, while watched
    // still tells which of the two they came from.
    QObject* box = comboOfEdit_.value(watched, nullptr) ? static_cast<QObject*>(comboOfEdit_.value(watched)) : watched;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F9) {
            btnupdateClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            btnexitClick();
            return true;
        }
        // Enter works like Tab after applying the field rule. The key is consumed, since QDialog
        // would otherwise press its default button with it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            boxExit(box);
            focusNextChild();
            return true;
        }
        if (numericBox(watched) && refuseNumberKey(k, NumericSet::Amount))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Moving between a box and its own line edit is no entry.
        if (qobject_cast<QLineEdit*>(box) || (qobject_cast<QComboBox*>(box) && watched == box))
            keepEntryText(static_cast<QWidget*>(box));
        break;
    case QEvent::FocusOut:
        // Focus leaving the inner edit is passed over, because it may only be going to the combo
        // box around it. The exit is taken from the box itself, or from a plain edit box.
        if (watched == box || !comboOfEdit_.contains(watched))
            boxExit(box);
        break;
    case QEvent::MouseButtonPress:
        // The box is read-only, so the click opens the choice of year instead of placing a cursor.
        // After a refused password the flag keeps it closed.
        if (box == edtscryear && granted_) {
            chooseTaxYear();
            return true;
        }
        // A click empties the code for a fresh entry, in take-on mode only; the code of an
        // existing company has to remain.
        if (box == edtcomp && mode_ == Mode::TakeOn)
            edtcomp->clear();
        // These texts appear as dots and cannot be corrected by sight, so a click starts the entry
        // afresh. For an existing company, a box then left empty changes nothing on saving.
        if (box == edtsuperpass || box == edtpwda || box == edtpwdb)
            static_cast<QLineEdit*>(box)->clear();
        break;
    case QEvent::MouseButtonDblClick:
        boxDoubleClick(box);
        // For a combo box and its inner edit the double click is used up by the step through the
        // list. For a plain edit box it goes on to Qt, which selects the word.
        return box != watched || qobject_cast<QComboBox*>(box) != nullptr;
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvnewcomp::chooseTaxYear()
{
    Context& c = ctx();
    if (mode_ == Mode::TakeOn) {
        // A new company has no pay calendar to choose from, and often no database yet: its tax
        // year is typed, from 2010 up to next year.
        QString year = edtscryear->text();
        if (!dialogs().inputText(QStringLiteral("Tax Year"), QStringLiteral("Tax Year of the new company"), year))
            return;
        bool ok = false;
        const int y = year.trimmed().toInt(&ok);
        // If today_ falls in 2030, then 2010 and 2031 are accepted and 2009 and 2032 refused. A
        // text that is no whole number fails through ok.
        if (!ok || y < 2010 || y > today_.year() + 1) {
            dialogs().message(QStringLiteral("Tax Year ") + year.trimmed() + QStringLiteral(" is not valid"));
            return;
        }
        // The box is set before showNssa is called, because choices() reads the tax year from the
        // box and the percentages depend on it.
        edtscryear->setText(QString::number(y));
        c.c2taxyear = c.viewyear = y;
        showNssa();
        return;
    }
    // The company's own years, through the shared year chooser; the company keeps its tax year
    // (the box shows the year viewed).
    const int kept = c.c2taxyear;
    // The chooser works on the context, so the year in the box is lent to it as the tax year and
    // the former value is put back afterwards. viewyear is not restored.
    c.c2taxyear = edtscryear->text().toInt();
    c.viewyear = c.c2taxyear;
    LineEditField field(edtscryear);
    n25chgyear(field);
    c.c2taxyear = kept;
}

// Serves the keys that do not pass through eventFilter, for instance while a button has the focus.
// A key handled there is consumed, so Save or Exit does not run twice for one press.
void Tqvnewcomp::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        btnexitClick();
        return;
    }
    if (e->key() == Qt::Key_F9) {
        btnupdateClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace qv
