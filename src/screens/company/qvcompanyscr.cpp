// "Company Contact Details".
#include "screens/company/qvcompanyscr.h"

#include "common/context.h"
#include "common/contextroutines.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/common/captionedrow.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/savebar.h"
#include "screens/common/screenregistry.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenhelpers.h"
#include "screens/common/screenregistry.h"
#include "screens/company/settingspage.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// These rows are shown and hidden together by btnoptionsClick. The names must be spelt, capitals
// included, as buildScreen gives them to addEdit and addCombo, because setRow passes over a name
// it can't find without a word.
const char* const kMailRows[] = {"edteserver", "edtport", "edteusername", "edtepassword", "cmbsslmethod", "cmbsslversion"};

using screenhelpers::setBase;

} // namespace

// Builds the widgets and reads nothing. The boxes stay empty until showEvent loads the context and
// calls showcompany, so code that creates the dialog can't read company details from it before it
// is shown.
Tqvcompany::Tqvcompany(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcompany"));
    setWindowTitle(QStringLiteral("Company Contact Details"));
    buildScreen();
}

Tqvcompany::~Tqvcompany() = default;

// Makes a captioned row and files its box and label under the row's name. The rest of the class
// reaches them through edits_ and labels_ by that name, so it has to be unique among the boxes and
// must not be changed in one place alone.
QLineEdit* Tqvcompany::addEdit(QVBoxLayout* column, const QString& name, const QString& caption, int maxLength, const QString& hint)
{
    const auto [row, label, e] = captionedEdit(this, column, name, caption, hint);
    // Zero means that no limit is set here and QLineEdit's own applies. Passing the zero on to
    // setMaxLength would leave a box that takes no text.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    edits_.insert(name, e);
    labels_.insert(name, label);
    // The filter brings the focus colours, the key rules and the F9, F1 and Esc shortcuts. It
    // knows a box by its object name, so an edit that is not in edits_ under that name gets the
    // shortcuts but neither the colours nor the character checks.
    e->installEventFilter(this);
    return e;
}

// The same as addEdit for a list box. The box has to be editable, since its inner line edit is
// used here and in buildScreen without a null check.
QComboBox* Tqvcompany::addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                                const QString& hint)
{
    const auto [row, label, b] = captionedCombo(this, column, name, caption, items, hint);
    combos_.insert(name, b);
    labels_.insert(name, label);
    b->installEventFilter(this);
    // The inner line edit takes the mouse itself, so a double click on the text would not reach a
    // filter placed on the combo alone.
    b->lineEdit()->installEventFilter(this);
    return b;
}

// Shows or hides a whole row, caption and box, by way of the box's parent widget; this relies on
// the box sitting directly in a row widget of its own. Hiding leaves the text in the box, so
// savecompany still reads it. A name found in neither hash gives a null pointer and is ignored.
void Tqvcompany::setRow(const QString& name, bool on)
{
    QWidget* w = edits_.contains(name) ? static_cast<QWidget*>(edits_.value(name)) : combos_.value(name);
    if (w)
        w->parentWidget()->setVisible(on);
}

// Lays out two columns, with the rows standing in the order in which they are added. The names
// given here are the keys that showcompany, savecompany, farmCaptions and kMailRows look up, most
// of them without a null check, so a row renamed or dropped here must be changed there too.
void Tqvcompany::buildScreen()
{
    const SettingsPage frame = makeSettingsPage(this, 2);
    QWidget* page = frame.page;
    const QList<QVBoxLayout*> col = frame.columns;
    const QString postal = QStringLiteral("Postal Address is necessary for certain returns");
    const QString physical = QStringLiteral("Zimra want your Physical Address");
    const QString mailHint = QStringLiteral("Your Email Address");
    addEdit(col[0], QStringLiteral("Edtaddr1"), QStringLiteral("Postal Address Line 1"), 0, postal);
    addEdit(col[0], QStringLiteral("Edtaddr2"), QStringLiteral("Line 2"), 0, postal);
    addEdit(col[0], QStringLiteral("edtaddr3"), QStringLiteral("Line 3"), 0, postal);
    addEdit(col[0], QStringLiteral("edtpaddr1"), QStringLiteral("Physical Address Line 1"), 0, physical);
    addEdit(col[0], QStringLiteral("edtpaddr2"), QStringLiteral("Line 2"), 0, physical);
    addEdit(col[0], QStringLiteral("edtpaddr3"), QStringLiteral("Line 3"), 0, physical);
    addEdit(col[0], QStringLiteral("Edtphone"), QStringLiteral("Telephone Number"));
    addEdit(col[0], QStringLiteral("edtemail"), QStringLiteral("Our E-Mail Address"), 0, mailHint);
    addEdit(col[0], QStringLiteral("Edtcontact"), QStringLiteral("Contact Person"));
    addEdit(col[0], QStringLiteral("Edtcell"), QStringLiteral("Cell Number"));
    addEdit(col[0], QStringLiteral("edtacntemail"), QStringLiteral("Accountant's E-Mail"), 45, mailHint);
    addEdit(col[0], QStringLiteral("edtmgremail"), QStringLiteral("Manager's Email"), 45, mailHint);
    addEdit(col[1], QStringLiteral("Edtzimraclientno"), QStringLiteral("Zimra Business Partner Number"));
    addEdit(col[1], QStringLiteral("edttinno"), QStringLiteral("Zimra TIN Number"), 0,
            QStringLiteral("All companies registered with Zimra will have a BP Number"));
    addEdit(col[1], QStringLiteral("edtnssano"), QStringLiteral("Company NSSA Number"), 0, QStringLiteral("This is necessary for NSSA Returns"));
    addEdit(col[1], QStringLiteral("Edtnecno"), QStringLiteral("NEC Number"), 0, QStringLiteral("This is necessary for Returns to NEC"));
    addEdit(col[1], QStringLiteral("Edtpensionno"), QStringLiteral("Pension Number"));
    // The length limit works together with the number check that eventFilter makes for this box:
    // at most three characters, each typed key passed by refuseNumberKey.
    addEdit(col[1], QStringLiteral("edtclifeno"), QStringLiteral("Company Life Insurance Code"), 3);
    addEdit(col[1], QStringLiteral("edtwcifcode"), QStringLiteral("Company WCIF Code"), 5);
    QComboBox* farmer = addCombo(col[1], QStringLiteral("cmbfarmer"), QStringLiteral("Farming Operation"), {kNo, kYes});
    // textActivated covers a pick from the list and editingFinished a typed text. Neither is sent
    // when the program calls setCurrentText, so the correction inside farmCaptions does not call
    // it again; for the same reason showcompany and the double click call farmCaptions themselves.
    connect(farmer, &QComboBox::textActivated, this, [this] { farmCaptions(); });
    connect(farmer->lineEdit(), &QLineEdit::editingFinished, this, [this] { farmCaptions(); });
    addEdit(col[1], QStringLiteral("edtfarmname"), QStringLiteral("Trading as"), 0,
            QStringLiteral("This is the Name that will be printed at the top of all your reports"));
    addEdit(col[1], QStringLiteral("edtdistrict"), QStringLiteral("District"), 0, QStringLiteral("Farming District"));
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show Email Settings (F1)"),
                            {.hint = QStringLiteral("Display the Settings for your Email")});
    col[1]->addWidget(btnoptions);
    connect(btnoptions, &QPushButton::clicked, this, &Tqvcompany::btnoptionsClick);
    addEdit(col[1], QStringLiteral("edteserver"), QStringLiteral("Outgoing Mail Server (SMTP)"), 0,
            QStringLiteral("Outgoing Mail Server - Press F1 for Details"));
    addEdit(col[1], QStringLiteral("edtport"), QStringLiteral("Outgoing Server Port (SMTP)"), 25,
            QStringLiteral("Port Number - see settings for your Outlook Express - Press F1 for Details"));
    addEdit(col[1], QStringLiteral("edteusername"), QStringLiteral("User Name"), 0,
            QStringLiteral("User Name to load your Outlook Express - Normally your Email Address"));
    QLineEdit* pw = addEdit(col[1], QStringLiteral("edtepassword"), QStringLiteral("Email Password"), 0,
                            QStringLiteral("Password used to access your emails"));
    pw->setEchoMode(QLineEdit::Password);
    addCombo(col[1], QStringLiteral("cmbsslmethod"), QStringLiteral("SSL Method"),
             {QStringLiteral("No TLS"), QStringLiteral("Implicit"), QStringLiteral("Required"), QStringLiteral("Explicit")},
             QStringLiteral("SSL Method - Press F1 for Details"));
    addCombo(col[1], QStringLiteral("cmbsslversion"), QStringLiteral("SSL Version"),
             {QStringLiteral("SSL v2"), QStringLiteral("SSL v23"), QStringLiteral("SSL v3"), QStringLiteral("TLS v1"), QStringLiteral("TLS")},
             QStringLiteral("SSL Version - Press F1 for Details"));
    imgf1 = makeImage(this, "imgf1", QStringLiteral("Click here for more information"), {.hintIsText = false});
    col[1]->addWidget(imgf1);
    connect(imgf1, &QToolButton::clicked, this, &Tqvcompany::emailHelp);

    const SaveExitBar bar = placeSettingsPage(this, page, QStringLiteral("E&xit Program (Esc)"));
    imgupdate = bar.imgupdate;
    btnupdate = bar.btnupdate;
    imgexit = bar.imgexit;
    btnexit = bar.btnexit;
    // F9 also comes through this button's click(), both from keyPressEvent and from eventFilter,
    // so there is one way into the save and a disabled button would stop it for mouse and keys
    // alike.
    connect(btnupdate, &QPushButton::clicked, this, &Tqvcompany::savecompany);
}

// Qt sends a show event again when, for instance, a minimised window is restored. The loaded_ flag
// lets the first one alone fill the screen, so a later one does not overwrite what has been typed.
void Tqvcompany::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (loaded_)
        return;
    // Set before the loading starts, so that a show event arriving in the middle of it does not
    // begin a second load. The context is then read first, because showcompany takes the company's
    // code, name, country and pension setting from it.
    loaded_ = true;
    a003startup();
    showcompany();
}

// Fills the screen in two steps: colours, captions and row visibility from the context, then the
// boxes from the stored details. It runs at the first show and again after a written save, so
// everything it sets must bear being set twice.
void Tqvcompany::showcompany()
{
    Context& c = ctx();
    for (QLineEdit* e : std::as_const(edits_))
        setBase(e, c.backcolour);
    findChild<QLineEdit*>(QStringLiteral("edtcompany"))->setText(c.c2comp);
    findChild<QLineEdit*>(QStringLiteral("edtcompanyname"))->setText(c.c2name);
    a150captions();
    labels_.value(QStringLiteral("Edtnecno"))->setText(c.neccaption + QStringLiteral(" Number"));
    // Only "Z" hides the two pension rows; any other value, an empty one included, shows them.
    // Their texts are loaded below in both cases, so a save with the rows hidden writes back what
    // was read.
    const bool pension = c.c2autopension != QLatin1String("Z");
    setRow(QStringLiteral("Edtpensionno"), pension);
    setRow(QStringLiteral("edtclifeno"), pension);
    // Hidden for every company, yet the box is needed: it carries the stored number from the read
    // below to savecompany, and both look it up without a null check.
    setRow(QStringLiteral("Edtzimraclientno"), false);
    QLabel* nssa = labels_.value(QStringLiteral("edtnssano"));
    // The country code picks the wording and the NEC row: "Zam" gives NAPSA and no NEC row, "Ken"
    // gives NSSF with it, and any other code gives NSSA with it. The row is set in both branches
    // because this method runs more than once.
    if (c.c2country == QLatin1String("Zam")) {
        setRow(QStringLiteral("Edtnecno"), false);
        nssa->setText(QStringLiteral("Company NAPSA Number"));
    } else {
        setRow(QStringLiteral("Edtnecno"), true);
        nssa->setText(c.c2country == QLatin1String("Ken") ? QStringLiteral("Company NSSF Number") : QStringLiteral("Company NSSA Number"));
    }
    // btnoptionsClick flips the flag, so it is set to true first to come out false. A written save
    // passes here too and folds the mail rows away again, even if they were open.
    mailShown_ = true;
    btnoptionsClick();   // the mail rows start hidden

    CompanyDetails d;
    // When the read fails the boxes keep what they held; the captions and rows above are already
    // set by then.
    if (!readCompanyDetails(d))
        return;
    companyName_ = d.companyName;
    storedFarmName_ = d.farmname;
    // Pairs each box with the field it shows. The values are pointers into d, so d has to outlive
    // the loop, and each name must exist in edits_. The password is left out on purpose and
    // handled below.
    const std::pair<const char*, const QString*> texts[] = {
        {"Edtaddr1", &d.addr1},       {"Edtaddr2", &d.addr2},       {"edtaddr3", &d.addr3},        {"edtpaddr1", &d.paddr1},
        {"edtpaddr2", &d.paddr2},     {"edtpaddr3", &d.paddr3},     {"Edtphone", &d.phone},        {"edtemail", &d.email},
        {"Edtcontact", &d.contact},   {"Edtcell", &d.cell},         {"edtacntemail", &d.aemail},   {"edtmgremail", &d.memail},
        {"Edtzimraclientno", &d.zimraclientno}, {"edttinno", &d.tinno}, {"edtnssano", &d.nssano}, {"Edtnecno", &d.necno},
        {"Edtpensionno", &d.pensionno}, {"edtclifeno", &d.clifeno}, {"edtwcifcode", &d.wcifcode}, {"edtfarmname", &d.farmname},
        {"edtdistrict", &d.district}, {"edteserver", &d.eserver},   {"edtport", &d.port},          {"edteusername", &d.eusername}};
    for (const auto& [name, value] : texts)
        edits_.value(QString::fromLatin1(name))->setText(*value);
    QLineEdit* pw = edits_.value(QStringLiteral("edtepassword"));
    pw->clear();   // never shown: a new one typed replaces the one kept
    // A placeholder shows only while the box is empty, so it tells the operator that a password is
    // kept without putting any text in the box that a save would read.
    pw->setPlaceholderText(d.passwordKept ? QStringLiteral("(kept - type a new one to change it)") : QString());
    combos_.value(QStringLiteral("cmbsslmethod"))->setCurrentText(d.sslmethod);
    combos_.value(QStringLiteral("cmbsslversion"))->setCurrentText(d.sslversion);
    // Only "Y" shows as yes; an empty or unknown value shows as no. The call to farmCaptions has
    // to come after this line, since it reads the box.
    combos_.value(QStringLiteral("cmbfarmer"))->setCurrentText(d.farmer == QLatin1String("Y") ? kYes : kNo);
    farmCaptions();
}

// Brings the farm box to one of its two items, then sets what depends on it. The comparison is
// exact, so a half-typed or differently spelt text becomes no, and the name row reads "Trading as"
// with the district hidden. The district's text stays in its box and is saved all the same.
void Tqvcompany::farmCaptions()
{
    QComboBox* b = combos_.value(QStringLiteral("cmbfarmer"));
    if (b->currentText() != kYes && b->currentText() != kNo)
        b->setCurrentText(kNo);
    const bool farm = b->currentText() == kYes;
    labels_.value(QStringLiteral("edtfarmname"))->setText(farm ? QStringLiteral("Farm Name") : QStringLiteral("Trading as"));
    setRow(QStringLiteral("edtdistrict"), farm);
}

void Tqvcompany::btnoptionsClick()
{
    mailShown_ = !mailShown_;
    for (const char* n : kMailRows)
        setRow(QString::fromLatin1(n), mailShown_);
    imgf1->setVisible(mailShown_);
    btnoptions->setText(mailShown_ ? QStringLiteral("Hide Email Settings (F1)") : QStringLiteral("Show Email Settings (F1)"));
}

void Tqvcompany::emailHelp()
{
    // The walkthrough of the mail client's settings, when this build has it.
    if (QDialog* help = screens().create(QStringLiteral("Tqvehelp"), this)) {
        // The dialog has this screen as its parent, which would keep it alive until the screen
        // goes. Deleting it as soon as it has run stops one from piling up for each call.
        screens().runModal(help);
        delete help;
        return;
    }
    dialogs().message(QStringLiteral("The e-mail settings help is not in this version of the program."));
}

// Gathers the boxes, hidden rows included, into a fresh CompanyDetails. Only a Written result
// reloads the screen; after any other result the typed texts, the new password among them, stay
// where they are for another try.
void Tqvcompany::savecompany()
{
    CompanyDetails d;
    // The looked-up pointer is used unchecked, so a name here that buildScreen did not add would
    // crash the save.
    auto text = [this](const char* n) { return edits_.value(QString::fromLatin1(n))->text(); };
    d.addr1 = text("Edtaddr1");
    d.addr2 = text("Edtaddr2");
    d.addr3 = text("edtaddr3");
    d.paddr1 = text("edtpaddr1");
    d.paddr2 = text("edtpaddr2");
    d.paddr3 = text("edtpaddr3");
    d.phone = text("Edtphone");
    d.email = text("edtemail");
    d.contact = text("Edtcontact");
    d.cell = text("Edtcell");
    d.aemail = text("edtacntemail");
    d.memail = text("edtmgremail");
    d.zimraclientno = text("Edtzimraclientno");
    d.tinno = text("edttinno");
    d.nssano = text("edtnssano");
    d.necno = text("Edtnecno");
    d.pensionno = text("Edtpensionno");
    d.clifeno = text("edtclifeno");
    d.wcifcode = text("edtwcifcode");
    d.farmer = combos_.value(QStringLiteral("cmbfarmer"))->currentText() == kYes ? QStringLiteral("Y") : QStringLiteral("N");
    d.farmname = text("edtfarmname");
    d.district = text("edtdistrict");
    d.eserver = text("edteserver");
    d.port = text("edtport");
    d.eusername = text("edteusername");
    // showcompany leaves this box empty, so an untouched one hands over an empty text, which
    // stands for keeping the stored password.
    d.epassword = text("edtepassword");
    d.sslmethod = combos_.value(QStringLiteral("cmbsslmethod"))->currentText();
    d.sslversion = combos_.value(QStringLiteral("cmbsslversion"))->currentText();
    if (saveCompanyDetails(d) == DetailsSave::Written)
        showcompany();   // the details as written; the password box empty again
}

// Receives the keys that the focused child did not use, for instance when a button has the focus.
// Enter moves on to the next control; left to QDialog it could press the default button instead.
// Esc falls to the default case, where QDialog closes the window.
void Tqvcompany::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: btnupdate->click(); return;
    case Qt::Key_F1: emailHelp(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvcompany::eventFilter(QObject* watched, QEvent* e)
{
    auto* ed = qobject_cast<QLineEdit*>(watched);
    // The inner line edits of the combos are QLineEdits as well. They are not in edits_, so the
    // lookup gives null and ed is cleared, which keeps the colouring and the character rules to
    // the plain boxes.
    if (ed && edits_.value(ed->objectName()) != ed)
        ed = nullptr;
    switch (e->type()) {
    case QEvent::FocusIn:
        if (ed) {
            LineEditField entered(ed);
            n08enteredit(entered);
        }
        break;
    case QEvent::FocusOut:
        if (ed) {
            LineEditField left(ed);
            n18edtback(left);
        }
        break;
    case QEvent::MouseButtonDblClick:
        // The click may land on the combo or on its inner line edit, so both are compared.
        // Returning true keeps the line edit from selecting the word under the mouse.
        if (watched == combos_.value(QStringLiteral("cmbfarmer")) || watched == combos_.value(QStringLiteral("cmbfarmer"))->lineEdit()) {
            QComboBox* b = combos_.value(QStringLiteral("cmbfarmer"));
            b->setCurrentText(b->currentText() == kYes ? kNo : kYes);
            farmCaptions();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F9) {
            btnupdate->click();
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            emailHelp();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        const QString t = k->text();
        // Backspace and Enter carry a control character as their text, so they are let through by
        // key code; otherwise the letter check below would refuse them. Keys without text, such as
        // the arrows, skip the checks altogether.
        if (ed && !t.isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) {
            const QString n = ed->objectName();
            if ((n == QLatin1String("edtclifeno") || n == QLatin1String("edtport")) && refuseNumberKey(k, NumericSet::Amount))
                return true;
            // Accepts ASCII letters and digits and the five characters listed below. The limit of
            // 128 matters because isLetterOrNumber is true for accented letters too: "é" is a
            // letter with code 233 and is refused, while "-" is no letter but passes through the
            // list.
            if (n == QLatin1String("edtwcifcode") && !(t[0].isLetterOrNumber() && t[0].unicode() < 128)
                && !QStringLiteral(" ',-.").contains(t[0])) {
                QApplication::beep();
                dialogs().message(QStringLiteral("Non Alpha Numeric Field"));
                return true;
            }
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
