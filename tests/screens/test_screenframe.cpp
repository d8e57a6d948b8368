// The frame pieces the screens share: the company heading (shown only, passed by Tab), the grid of
// captioned rows (positions, captions returned, buddies), the key pair and the button row, and the
// settings screens' frame (F9 presses Save, Enter moves on, a screen's own key first, every way of
// closing runs its closedown).
#include "screens/common/screenframe.h"
#include "screens/common/settingsscreen.h"

#include <QApplication>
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

} // namespace
