/*
 * Runs the signature lists and pay labels from one option form, with the report number as the
 * mode. The constructor builds the boxes, activateOptions() sets the values that depend on the
 * company, and showOptions() leaves visible just the boxes the mode uses. A run passes through
 * runReport(), which settles the list texts, to a10preview(), which collects the boxes with
 * signatureOptions() and hands them to signaturePreview(). List boxes can hold typed text, so
 * settling has to come before reading. The shared ctx() supplies the report number, print mode and
 * currency flag.
 */
#include "screens/reports/qvqcurrentpmenuscr.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// Both pay-method boxes offer these texts. An item added here also needs an entry in methodCode();
// without one, choosing it would leave the earlier code in force, as "None" does.
const QStringList kMethods{QStringLiteral("All"),     QStringLiteral("Cash"),     QStringLiteral("Cheque"), QStringLiteral("Transfer"),
                           QStringLiteral("EcoCash"), QStringLiteral("TxtaCash"), QStringLiteral("MyCash"), QStringLiteral("None")};

// The one-letter code of a payment-method box text ("None" has none).
QString methodCode(const QString& text)
{
    // A text missing from the table gives an empty string, which signatureOptions() reads as "no
    // new code".
    static const QHash<QString, QString> codes{{QStringLiteral("All"), QStringLiteral("A")},     {QStringLiteral("Cash"), QStringLiteral("C")},
                                               {QStringLiteral("Cheque"), QStringLiteral("Q")},  {QStringLiteral("Transfer"), QStringLiteral("B")},
                                               {QStringLiteral("EcoCash"), QStringLiteral("E")}, {QStringLiteral("TxtaCash"), QStringLiteral("T")},
                                               {QStringLiteral("MyCash"), QStringLiteral("M")}};
    return codes.value(text);
}

bool twoCurrencies() { return ctx().p7flag122 == QLatin1String("E") || ctx().p7flag122 == QLatin1String("C"); }

} // namespace

// The mode is fixed here: a later change of ctx().reportno does not alter an open screen. The base
// class is built before mode_ is set, so its caption argument reads ctx().reportno directly.
Tqvqcurrentpmenu::Tqvqcurrentpmenu(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqcurrentpmenu"), signatureCaption(ctx().reportno), parent), mode_(ctx().reportno)
{
    cmbpaymethod = listBox(QStringLiteral("cmbpaymethod"), QStringLiteral("lblpaymethod"), QStringLiteral("Pay Method"), kMethods, QStringLiteral("All"));
    cmbnegall = listBox(QStringLiteral("cmbnegall"), QStringLiteral("lblnegall"), QStringLiteral("Staff with  Negative Pay"),
                        {QStringLiteral("Include"), QStringLiteral("Exclude"), QStringLiteral("Just Negative")}, QStringLiteral("Include"));
    cmbusdpaymethod =
        listBox(QStringLiteral("cmbusdpaymethod"), QStringLiteral("lblusdpaymethod"), QStringLiteral("US$ Pay Method"), kMethods, QStringLiteral("Cash"));
    cmbearly = listBox(QStringLiteral("cmbearly"), QStringLiteral("lblearly"), QStringLiteral("Print All / Early Paid"),
                       {QStringLiteral("Staff Not Paid Yet"), QStringLiteral("Print Early Paid Only"), QStringLiteral("Already Paid Early")},
                       QStringLiteral("Staff Not Paid Yet"));
    cmbearly->setToolTip(QStringLiteral("This option allows you to print Early Paid employees"));
    const QString gradeCaption = mode_ == 1 ? QStringLiteral("Cost Centre Order")
                                 : mode_ == 2 ? QStringLiteral("Print Cost Centre and Grade")
                                              : QStringLiteral("Print Grade");
    // Mode 1 starts with "No", which keeps the pay-method and negative-pay lists visible; "Yes"
    // there hides them through showOptions().
    cmbgrade = yesNoBox(QStringLiteral("cmbgrade"), QStringLiteral("lblgrade"), gradeCaption, mode_ == 1 ? kNo : kYes);
    lblgrade = findChild<QLabel*>(QStringLiteral("lblgrade"));
    cmbfirst = yesNoBox(QStringLiteral("cmbfirst"), QStringLiteral("lblfirst"), QStringLiteral("Print First Name"), kYes);
    cmbspace = listBox(QStringLiteral("cmbspace"), QStringLiteral("lblspace"), QStringLiteral("Spacing between Employees"),
                       {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")}, QStringLiteral("Medium"));
    defaults_[cmbspace] = QStringLiteral("Large");   // a text outside the items gives "Large"
    cmblandscape = yesNoBox(QStringLiteral("cmblandscape"), QStringLiteral("lbllandscape"), QStringLiteral("Print in Wide Landscape Format"), kYes);
    // Connected once the option boxes exist, because the handler runs showOptions(), which uses
    // their pointers.
    connect(cmbgrade, &QComboBox::currentTextChanged, this, [this] { cmbgradeChange(); });
    auto* lbltotal = makeLabel(this, "lbltotal", QStringLiteral("Total Employees"));
    edttotal = makeEdit(this, "edttotal", true);
    options->addWidget(lbltotal, optionRows, 0);
    options->addWidget(edttotal, optionRows, 1);
    ++optionRows;
    // No file name, folders or spreadsheet here.
    for (const char* name : {"edtfilename", "edtfolder", "edtpfolder", "lblfilename", "lblfolder", "lblpfolder"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->hide();
    imgexcel->hide();
}

// Adds one labelled list box on the next free option row. The filter goes on the box and on its
// line edit, since mouse and key events of the text part arrive at the line edit. The initial text
// is also stored as the fallback for settleList(); a caller that wants another fallback overwrites
// defaults_ afterwards.
QComboBox* Tqvqcurrentpmenu::listBox(const QString& name, const QString& labelName, const QString& caption, const QStringList& items,
                                     const QString& initial)
{
    QComboBox* box = makeCombo(this, name, items, listOnly(initial));
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    options->addWidget(makeLabel(this, labelName, caption), optionRows, 0);
    options->addWidget(box, optionRows, 1);
    ++optionRows;
    lists_ << box;
    defaults_[box] = initial;
    connect(box, &QComboBox::activated, this, [this, box] { settleList(box); });
    return box;
}

void Tqvqcurrentpmenu::settleList(QComboBox* box)
{
    // findText() matches the whole text and its case, so "cash" is not an item and the pay-method
    // box returns to "All".
    if (box->findText(box->currentText()) < 0)
        box->setCurrentText(defaults_.value(box));
}

void Tqvqcurrentpmenu::activateOptions()
{
    Context& c = ctx();
    // The employees paid this year, as the pay run counted them.
    edttotal->setText(QString::number(
        dm().ibquorin.scalar(QStringLiteral("select c2ytdemp from qvcompany where c2comp = ?"), {c.c2comp}).toInt()));
    c.callmode = QStringLiteral("C");
    cmbnewpage->setCurrentText(kYes);
    // Flag "A" starts in portrait, other values in landscape. The value is set even in modes where
    // showOptions() hides the box.
    cmblandscape->setCurrentText(c.p7flag122 == QLatin1String("A") ? kNo : kYes);
    if (mode_ == 3 && twoCurrencies())
        cmbpaymethod->setCurrentText(QStringLiteral("All"));
    showOptions();
}

// Visibility depends on the mode, the grade box and the currency flag. Mode 1 with grade "No"
// shows the pay-method, negative-pay, early, grade, spacing and new-page boxes, plus landscape
// unless the flag is "N"; mode 6 keeps just the early box. A hidden box keeps its text, and
// signatureOptions() still reads it.
void Tqvqcurrentpmenu::showOptions()
{
    const Context& c = ctx();
    auto show = [this](QWidget* box, bool on) {
        box->setVisible(on);
        // The label is found by name: "cmbgrade" loses its first three letters and becomes
        // "lblgrade". A box whose label breaks this pattern would leave its label on screen.
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lbl") + box->objectName().mid(3)))
            l->setVisible(on);
    };
    const bool costOrder = mode_ == 1 && cmbgrade->currentText() == kYes;
    const bool lists = mode_ == 3 || mode_ == 11 || (mode_ == 1 && !costOrder);
    show(cmbpaymethod, lists);
    show(cmbnegall, lists);
    show(cmbusdpaymethod, mode_ == 3 && twoCurrencies());
    show(cmbearly, true);
    show(cmbgrade, mode_ != 6);
    show(cmbfirst, mode_ == 2);
    show(cmbspace, mode_ != 2 && mode_ != 6);
    show(cmblandscape, mode_ == 1 && c.p7flag122 != QLatin1String("N"));
    show(cmbnewpage, mode_ == 1 || mode_ == 3 || mode_ == 11);
}

// The grade answer decides which boxes are visible and is part of the file title, so both are
// refreshed after the text is settled.
void Tqvqcurrentpmenu::cmbgradeChange()
{
    settleYesNo(cmbgrade);
    showOptions();
    buildFileName();
}

QString Tqvqcurrentpmenu::fileTitle() const
{
    // Called before vars().filedate is read for the end of the title.
    h44filedate();
    return signatureFileTitle(mode_, cmbgrade->currentText() == kYes) + QLatin1Char(' ') + vars().filedate;
}

QString Tqvqcurrentpmenu::question(const QString& printmode) const
{
    // F5 previews at once; the preview image asks (eventFilter).
    return printmode == QLatin1String("F") ? kPdfQuestion : QString();
}

// Reading the boxes also updates the remembered method codes, hence the mutable members in a const
// method. Codes move on only when this is called: "Cash" read once and then "None" gives code "C"
// with the text "None", while "Cash" changed to "None" between two calls leaves the older code.
SignatureOptions Tqvqcurrentpmenu::signatureOptions() const
{
    SignatureOptions o;
    o.mode = mode_;
    o.ranges = frameOptions();
    if (cmbpaymethod->currentText() != QLatin1String("None") && !methodCode(cmbpaymethod->currentText()).isEmpty())
        methodcode_ = methodCode(cmbpaymethod->currentText());
    if (cmbusdpaymethod->currentText() != QLatin1String("None") && !methodCode(cmbusdpaymethod->currentText()).isEmpty())
        usdmethodcode_ = methodCode(cmbusdpaymethod->currentText());
    o.paymethod = methodcode_;
    o.paymethodtext = cmbpaymethod->currentText();
    o.usdpaymethod = usdmethodcode_;
    o.negall = cmbnegall->currentText();
    o.early = cmbearly->currentText();
    o.grade = cmbgrade->currentText() == kYes;
    o.first = cmbfirst->currentText() == kYes;
    o.space = cmbspace->currentText();
    o.landscape = cmblandscape->currentText() == kYes;
    o.newpage = cmbnewpage->currentText() == kYes;
    return o;
}

// Counts are shown only when the report reports that it ran; the result is returned either way.
// This does not settle the boxes, so a direct caller takes their texts as they stand.
bool Tqvqcurrentpmenu::a10preview()
{
    FrameCounts n;
    const bool ok = signaturePreview(signatureOptions(), n, &runprogress);
    if (n.ran)
        showCounts(n);
    return ok;
}

bool Tqvqcurrentpmenu::runReport()
{
    if (ctx().printmode == QLatin1String("E"))
        return false;   // no spreadsheet of these lists
    // F5 and F10 pressed inside a list box arrive without settling its text, so this is where a
    // half-typed entry is replaced before the options are read.
    for (QComboBox* box : lists_)
        settleList(box);
    return a10preview();
}

void Tqvqcurrentpmenu::keyPressEvent(QKeyEvent* e)
{
    // F8 is swallowed here so that the frame's own key handling never sees it.
    if (e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqcurrentpmenu::eventFilter(QObject* watched, QEvent* e)
{
    auto* box = qobject_cast<QComboBox*>(watched);
    // For an event on the text part, the parent of the line edit is the list box itself.
    if (!box && watched->parent())
        box = qobject_cast<QComboBox*>(watched->parent());
    if (box && lists_.contains(box)) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // Wraps round: "Large" at index 2 of 3 gives (2 + 1) % 3 = 0, "Small". A text outside
            // the items has index -1 and so also lands on item 0.
            const int next = (box->findText(box->currentText()) + 1) % box->count();
            box->setCurrentIndex(next < 0 ? 0 : next);
            return true;
        }
        if (e->type() == QEvent::FocusOut)
            settleList(box);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_Return:
            // Enter settles the text and then joins the function keys, which go straight to the
            // screen's handler; returning true keeps them from the box.
            case Qt::Key_Enter: settleList(box); [[fallthrough]];
            case Qt::Key_F5:
            case Qt::Key_F8:
            case Qt::Key_F10:
            case Qt::Key_Escape: keyPressEvent(k); return true;
            default: break;
            }
        }
        // Goes to QDialog, bypassing the frame's filter for these list boxes.
        return QDialog::eventFilter(watched, e);
    }
    // The image asks here because question() returns nothing for a preview. The press is consumed
    // whatever the answer.
    if (watched == imgpreview && e->type() == QEvent::MouseButtonPress) {
        if (dialogs().confirm(kPreviewQuestion))
            btnpreview->click();
        return true;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
