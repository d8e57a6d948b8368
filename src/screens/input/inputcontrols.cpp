/*
 * Adds shared behaviour to boxes, lists and layouts of the input screens: key filtering, option
 * stepping, click actions, file lists and common dialogs. Event filters made here are children of
 * the screen or box they serve, so Qt deletes them with it. listSheetFiles fills a file list
 * silently; a later click or row change runs the callback given to addSheetFileFoot, from which a
 * screen can call takeSheetFile. Settings such as the csv folder and the pay-generated flag pass
 * through the shared context.
 */
#include "screens/input/inputcontrols.h"

#include "common/context.h"
#include "common/paystate.h"
#include "common/runtransaction.h"
#include "common/textfield.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace qv {

NumericKeys::NumericKeys(QDialog* screen, bool digitsOnly, bool comma)
    : QObject(screen), screen_(screen), digitsOnly_(digitsOnly), comma_(comma)
{
}

bool NumericKeys::eventFilter(QObject* watched, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress) return QObject::eventFilter(watched, ev);
    auto* k = static_cast<QKeyEvent*>(ev);
    switch (k->key()) {
    case Qt::Key_Escape: screen_->reject(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is consumed here, so it cannot go on to the dialog and press its default button.
        if (auto* w = qobject_cast<QWidget*>(watched)) w->nextInFocusChain()->setFocus();
        return true;
    default: break;
    }
    // digitsOnly_ outranks comma_: a digits-only box gets the Digits set even with comma_ left at
    // true. A true result drops the key before the box sees it.
    return refuseNumberKey(k, digitsOnly_ ? NumericSet::Digits : comma_ ? NumericSet::Amount : NumericSet::Signed);
}

void stepOnDoubleClick(QComboBox* box, const QStringList& cycle, std::function<void()> after)
{
    ComboHandlers h;
    h.dblclick = [cycle](TextField& f) { f.setText(nextInCycle(cycle, f.text())); };
    h.after = std::move(after);
    wireCombo(box, std::move(h));
}

void optionBox(QComboBox* box, const QStringList& items, const QString& fallback)
{
    box->setEditable(true);
    ComboHandlers h;
    h.everyText = false;
    h.change = [items, fallback](TextField& f) {
        if (!items.contains(f.text())) f.setText(fallback);
    };
    h.dblclick = [items](TextField& f) { f.setText(nextInCycle(items, f.text())); };
    wireCombo(box, std::move(h));
}

void markPayNotGenerated()
{
    Context& c = ctx();
    // Both values are copied before the try block so that the handler can put them back. Otherwise
    // the context would go on saying "N" after a failure to store it.
    const QString flag87 = c.p7flag87, salgenread = c.salgenread;
    try {
        RunTransaction run;
        c.p7flag87 = QStringLiteral("N");
        a70salgen();
        run.commit();
    } catch (const std::exception& e) {
        c.p7flag87 = flag87;
        c.salgenread = salgenread;
        dialogs().message(QStringLiteral("The pay-generated flag was not written: ") + failureCause(e));
    }
}

namespace {

class ClickAction : public QObject {
public:
    ClickAction(QWidget* box, std::function<void()> action) : QObject(box), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        // The release of any mouse button counts. The action runs first and the event then goes on
        // to the box, which still does its own handling.
        if (ev->type() == QEvent::MouseButtonRelease) action_();
        return QObject::eventFilter(watched, ev);
    }

private:
    std::function<void()> action_;
};

} // namespace

void onClick(QWidget* box, std::function<void()> action) { box->installEventFilter(new ClickAction(box, std::move(action))); }

bool pickExcelFolder(QLineEdit* box)
{
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return false;
    }
    if (!rangeDialogs().showexfolder()) return false;
    // The dialog's result says only whether a folder was chosen; the folder itself is picked up
    // from the context.
    box->setText(ctx().csvfolder);
    return true;
}

void listSheetFiles(QListWidget* files, const QString& folder, const QString& mask)
{
    // Clearing and refilling can move the current row, which would otherwise run the screen's file
    // callback in the middle of the refill.
    files->blockSignals(true);
    files->clear();
    files->addItems(QDir(folder).entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    files->blockSignals(false);
}

bool takeSheetFile(QListWidget* files, const QString& folder, QLineEdit* path, QLineEdit* modified)
{
    QListWidgetItem* it = files->currentItem();
    if (!it)
        return false;
    const QString file = QDir(folder).filePath(it->text());
    path->setText(file);
    const QFileInfo info(file);
    // The file can vanish between listing and picking. The path is still shown and the result is
    // still true; only the time is left empty.
    modified->setText(info.exists() ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
    return true;
}

int addPairedRows(QWidget* screen, QGridLayout* g, const std::vector<std::pair<const char*, QWidget*>>& rows)
{
    int r = 0;
    for (const auto& [text, box] : rows) {
        // Two boxes share a grid row: the third (r = 2) takes row 1, columns 0 and 1, and the
        // fourth (r = 3) row 1, columns 2 and 3. The result counts boxes, not rows, so five boxes
        // return 5 but fill rows 0 to 2.
        g->addWidget(new QLabel(QString::fromLatin1(text), screen), r / 2, (r % 2) * 2);
        g->addWidget(box, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    return r;
}

SheetFileFoot addSheetFileFoot(QWidget* screen, QVBoxLayout* top, const QString& exitCaption, const std::function<void()>& take)
{
    SheetFileFoot foot;
    top->addWidget(new QLabel(QStringLiteral("Files in Folder"), screen));
    foot.files = makeNamed<QListWidget>(screen, "flbcurrent");
    top->addWidget(foot.files, 1);
    auto* bar = new QHBoxLayout;
    foot.read = makeButton(screen, "btnread", QStringLiteral("Read &Excel File (F9)"));
    foot.exit = makeButton(screen, "btnexit", exitCaption);
    bar->addWidget(foot.read);
    bar->addStretch();
    bar->addWidget(foot.exit);
    top->addLayout(bar);
    // Both signals are needed: a click on the row already current changes no row, and the arrow
    // keys make no click. A click on another row sends both, so the callback must bear being run
    // twice for one file.
    QObject::connect(foot.files, &QListWidget::itemClicked, screen, [take] { take(); });
    QObject::connect(foot.files, &QListWidget::currentRowChanged, screen, [take] { take(); });
    return foot;
}

int addCostRangeHead(QWidget* screen, QGridLayout* g, const CostRangeHead& head)
{
    int r = 0;
    g->addWidget(head.company, r++, 0, 1, 4);
    for (int col = 0; col < 4; ++col)
        g->addWidget(head.status[col], r, col);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("From Cost Centre"), screen), r, 0);
    g->addWidget(head.from, r, 1);
    g->addWidget(new QLabel(QStringLiteral("To Cost Centre"), screen), r, 2);
    g->addWidget(head.to, r++, 3);
    g->addWidget(head.fromList, r, 0, 1, 2);
    g->addWidget(head.toList, r++, 2, 1, 2);
    return r;
}

void choosePayPointBoxes(QLineEdit* from, QLineEdit* fromText, QLineEdit* to, QLineEdit* toText)
{
    // The display holds pointers to these local adapters, so they must stay alive until n176chgppt
    // returns.
    LineEditField f(from), t(to), ft(fromText), tt(toText);
    RangeDisplay d;
    d.showedit1.text = &f;
    d.showedit2.text = &t;
    d.showedit3.text = &ft;
    d.showedit4.text = &tt;
    try {
        n176chgppt(d);
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

} // namespace qv
