// The frame pieces the screens share: the company heading (shown only, passed by Tab), the grid of
// captioned rows (positions, captions returned, buddies), the grid of captioned cells, the key pair
// and the button row, and the settings screens' frame (F9 presses Save, Enter moves on, a screen's
// own key first, every way of closing runs its closedown; its kept lists and fields found for an
// event, coloured on entry, F9 and Esc from a field).
#include "common/context.h"
#include "common/session.h"
#include "screens/common/screenframe.h"
#include "screens/common/settingsscreen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Where a widget stands in the grid: row, column, column span (-1 when not in it).
std::tuple<int, int, int> cellOf(QGridLayout* g, QWidget* w)
{
    const int i = g->indexOf(w);
    if (i < 0) return {-1, -1, -1};
    int r, c, rs, cs;
    g->getItemPosition(i, &r, &c, &rs, &cs);
    return {r, c, cs};
}

TEST(ScreenFrame, CompanyHeadingIsShownOnlyAndPassedByTab)
{
    QWidget screen;
    const qv::CompanyHeading h = qv::makeCompanyHeading(&screen);
    for (QLineEdit* e : {h.company, h.name}) {
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus) << e->objectName().toStdString();
        EXPECT_EQ(e->parent(), &screen);
    }
    EXPECT_EQ(h.company->objectName(), QStringLiteral("edtcompany"));
    EXPECT_EQ(h.name->objectName(), QStringLiteral("edtcompanyname"));
    std::unique_ptr<QHBoxLayout> row(qv::companyRow(h));
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), h.company);
    EXPECT_EQ(row->itemAt(1)->widget(), h.name);
    EXPECT_EQ(row->stretch(0), 0);
    EXPECT_EQ(row->stretch(1), 1);   // the name takes the width left
}

TEST(ScreenFrame, CaptionedGridPlacesRowsInOrder)
{
    for (const auto captions : {qv::CaptionedGrid::Plain, qv::CaptionedGrid::Buddies}) {
        QWidget screen;
        auto* outer = new QVBoxLayout(&screen);
        auto* a = new QLineEdit(&screen);
        auto* b = new QLineEdit(&screen);
        auto* beside = new QLineEdit(&screen);
        auto* own = new QLabel(QStringLiteral("Own caption"), &screen);
        auto* c = new QLineEdit(&screen);
        auto* note = new QLabel(QStringLiteral("A note"), &screen);
        auto* d = new QLineEdit(&screen);
        qv::CaptionedGrid form(&screen, captions);
        QLabel* first = form.add(QStringLiteral("First"), a);
        QLabel* second = form.add(QStringLiteral("Second"), b, beside);
        form.addRow(own, c);
        form.addWide(note);
        form.addRow(nullptr, d);
        outer->addLayout(form.layout());
        QGridLayout* g = form.layout();
        EXPECT_EQ(form.rows(), 5);
        EXPECT_EQ(first->text(), QStringLiteral("First"));
        EXPECT_EQ(first->parent(), &screen);
        EXPECT_EQ(cellOf(g, first), std::make_tuple(0, 0, 1));
        EXPECT_EQ(cellOf(g, a), std::make_tuple(0, 1, 1));
        EXPECT_EQ(cellOf(g, second), std::make_tuple(1, 0, 1));
        EXPECT_EQ(cellOf(g, b), std::make_tuple(1, 1, 1));
        EXPECT_EQ(cellOf(g, beside), std::make_tuple(1, 2, 1));
        EXPECT_EQ(cellOf(g, own), std::make_tuple(2, 0, 1));
        EXPECT_EQ(cellOf(g, c), std::make_tuple(2, 1, 1));
        EXPECT_EQ(cellOf(g, note), std::make_tuple(3, 0, 2));
        EXPECT_EQ(cellOf(g, d), std::make_tuple(4, 1, 1));
        EXPECT_EQ(g->count(), 9);   // row 4 has nothing in its caption column
        const bool buddies = captions == qv::CaptionedGrid::Buddies;
        EXPECT_EQ(first->buddy(), buddies ? a : nullptr);
        EXPECT_EQ(second->buddy(), buddies ? b : nullptr);
        EXPECT_EQ(own->buddy(), nullptr);   // the screen's own caption is left as it made it
    }
}

TEST(ScreenFrame, CaptionedCellsAcrossTheGrid)
{
    for (const int across : {3, 4}) {
        QWidget screen;
        auto* g = new QGridLayout(&screen);
        QLineEdit *year = nullptr, *number = nullptr, *first = nullptr, *ppt = nullptr, *salary = nullptr;
        const qv::CellGrid cells = qv::addCaptionedCells(&screen, g, 1, across,
                                                         {{"Tax Year", &year, "edttaxyear", true},
                                                          {"Employee Number", &number, "edtempno", false},
                                                          {"First Name", &first, "edtfirst", true},
                                                          {"Pay Point", &ppt, "edtppt", true},
                                                          {"Current Salary", &salary, "edtsalary", true}});
        SCOPED_TRACE(across);
        const QList<QLineEdit*> edits{year, number, first, ppt, salary};
        const char* const names[] = {"edttaxyear", "edtempno", "edtfirst", "edtppt", "edtsalary"};
        const char* const captions[] = {"Tax Year", "Employee Number", "First Name", "Pay Point", "Current Salary"};
        for (int i = 0; i < edits.size(); ++i) {
            QLineEdit* e = edits[i];
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->objectName(), QLatin1String(names[i]));
            EXPECT_EQ(e->isReadOnly(), e != number);
            QLabel* caption = cells.captions.value(e);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), QLatin1String(captions[i]));
            EXPECT_EQ(caption->parent(), &screen);
            EXPECT_EQ(cellOf(g, caption), std::make_tuple(1 + i / across, (i % across) * 2, 1));
            EXPECT_EQ(cellOf(g, e), std::make_tuple(1 + i / across, (i % across) * 2 + 1, 1));
        }
        // Tab passes the edits in the order given.
        QList<QLineEdit*> chain;
        for (QWidget* w = screen.nextInFocusChain(); w != &screen; w = w->nextInFocusChain())
            if (auto* e = qobject_cast<QLineEdit*>(w)) chain << e;
        EXPECT_EQ(chain, edits);
        EXPECT_EQ(cells.captions.size(), 5);
        EXPECT_EQ(cells.nextRow, 3);   // five cells take two rows either way
    }
    QWidget screen;
    auto* g = new QGridLayout(&screen);
    QLineEdit *a = nullptr, *b = nullptr, *c = nullptr;
    const qv::CellGrid full = qv::addCaptionedCells(&screen, g, 2, 3, {{"A", &a, "edta", true}, {"B", &b, "edtb", true}, {"C", &c, "edtc", true}});
    EXPECT_EQ(full.nextRow, 3);   // a full last row: the next one starts under it
}

TEST(ScreenFrame, KeyPairAndButtonRow)
{
    QWidget screen;
    auto* shown = new QLineEdit(&screen);
    auto* entry = new QLineEdit(&screen);
    QWidget* keys = qv::keyPair(&screen, shown, entry);
    EXPECT_EQ(keys->parent(), &screen);
    EXPECT_EQ(shown->parent(), keys);
    EXPECT_EQ(entry->parent(), keys);
    ASSERT_NE(keys->layout(), nullptr);
    EXPECT_EQ(keys->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(keys->layout()->itemAt(0)->widget(), shown);
    EXPECT_EQ(keys->layout()->itemAt(1)->widget(), entry);

    auto* takeOn = new QPushButton(&screen);
    auto* save = new QPushButton(&screen);
    auto* exit = new QPushButton(&screen);
    for (QPushButton* left : {takeOn, static_cast<QPushButton*>(nullptr)}) {
        std::unique_ptr<QHBoxLayout> row(qv::buttonRow(left, {save, exit}));
        int i = 0;
        if (left) EXPECT_EQ(row->itemAt(i++)->widget(), takeOn);
        ASSERT_NE(row->itemAt(i), nullptr);
        EXPECT_NE(row->itemAt(i)->spacerItem(), nullptr);   // the stretch between them
        EXPECT_EQ(row->stretch(i++), 1);
        EXPECT_EQ(row->itemAt(i++)->widget(), save);
        EXPECT_EQ(row->itemAt(i++)->widget(), exit);
        EXPECT_EQ(row->count(), i);
    }
}

// A settings screen with a Save button and two fields; F2 is a key of its own.
class Settings : public qv::SettingsScreen {
public:
    Settings()
    {
        auto* l = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        btnupdate = new QPushButton(QStringLiteral("Save (F9)"), this);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(btnupdate)}) l->addWidget(w);
        connect(btnupdate, &QPushButton::clicked, this, [this] { ++saves; });
    }
    void press(int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        keyPressEvent(&e);
    }
    QPushButton* saveButton() const { return btnupdate; }
    // The kept list and field, as the flag screens keep theirs.
    void keep(QComboBox* box, QLineEdit* edit)
    {
        combos_.insert(box->objectName(), box);
        edits_.insert(edit->objectName(), edit);
    }
    std::pair<QComboBox*, QLineEdit*> watched(QObject* o) const
    {
        const Watched w = watchedControl(o);
        return {w.box, w.edit};
    }
    void entered(QObject* o) const { enterColour(watchedControl(o)); }
    bool fieldKey(int key)
    {
        const QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        return saveOrLeaveKey(&e);
    }
    QLineEdit *first, *second;
    int saves = 0, closedowns = 0, ownKeys = 0;

protected:
    void closedown() override { ++closedowns; }
    bool ownKey(QKeyEvent* e) override
    {
        if (e->key() != Qt::Key_F2 && e->key() != Qt::Key_F9) return false;
        ++ownKeys;
        return e->key() == Qt::Key_F2;   // F9 is only seen, then left to the frame
    }
};

TEST(ScreenFrame, SettingsScreenKeysAndClosing)
{
    Settings s;
    s.show();
    QApplication::processEvents();
    s.first->setFocus();
    QApplication::processEvents();
    s.press(Qt::Key_F9);
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.ownKeys, 1);
    s.press(Qt::Key_F2);
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.ownKeys, 2);
    s.press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), s.second);
    s.press(Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), s.saveButton());
    EXPECT_EQ(s.closedowns, 0);
    s.accept();
    EXPECT_GE(s.closedowns, 1);
    const int afterAccept = s.closedowns;
    s.show();
    s.close();
    EXPECT_GT(s.closedowns, afterAccept);
}

TEST(ScreenFrame, SettingsScreenKeptControls)
{
    qv::ScopedSession session;
    Settings s;
    auto* box = new QComboBox(&s);
    box->setObjectName(QStringLiteral("cmbflag"));
    box->setEditable(true);
    s.first->setObjectName(QStringLiteral("edtfirst"));
    s.second->setObjectName(QStringLiteral("edtsecond"));   // not kept
    s.keep(box, s.first);
    using Found = std::pair<QComboBox*, QLineEdit*>;
    EXPECT_EQ(s.watched(box), Found(box, nullptr));
    EXPECT_EQ(s.watched(box->lineEdit()), Found(box, nullptr));   // the list's own edit is the list
    EXPECT_EQ(s.watched(s.first), Found(nullptr, s.first));
    EXPECT_EQ(s.watched(s.second), Found(nullptr, nullptr));
    EXPECT_EQ(s.watched(s.saveButton()), Found(nullptr, nullptr));
    // A field under a kept name that is not the field kept there is not the screen's.
    QLineEdit impostor(&s);
    impostor.setObjectName(QStringLiteral("edtfirst"));
    EXPECT_EQ(s.watched(&impostor), Found(nullptr, nullptr));

    // Entering takes the shared entry text: the field's and the list's text as it was.
    s.first->setText(QStringLiteral("12.50"));
    s.entered(s.first);
    EXPECT_EQ(qv::ctx().entrytext, QStringLiteral("12.50"));
    box->setEditText(QStringLiteral("Yes"));
    s.entered(box->lineEdit());
    EXPECT_EQ(qv::ctx().entrytext, QStringLiteral("Yes"));
    s.second->setText(QStringLiteral("not kept"));
    s.entered(s.second);
    EXPECT_EQ(qv::ctx().entrytext, QStringLiteral("Yes"));   // an unkept field leaves it alone

    s.show();
    QApplication::processEvents();
    EXPECT_FALSE(s.fieldKey(Qt::Key_F2));
    EXPECT_EQ(s.saves, 0);
    EXPECT_TRUE(s.fieldKey(Qt::Key_F9));
    EXPECT_EQ(s.saves, 1);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(s.fieldKey(Qt::Key_Escape));
    EXPECT_FALSE(s.isVisible());
}

} // namespace
