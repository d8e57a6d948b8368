/*
 * Keeps the pay categories of a company's grades on top of RefScreen, which is given the key
 * layout and calls the overrides here to load, check and write a row. Choosing a grade reads its
 * minimum and US$ portion; a category's row then fills rates_, and work() turns rates_, those two
 * figures and the context's normal time and exchange rates into what is displayed. rates_ holds
 * what gets saved, while the text in the boxes is a formatted copy. Since parentKey() is built
 * from grade_, readGrade() has to run before a category of another grade is looked up.
 */
#include "screens/codes/qvcatscr.h"

#include "codes/categoryrates.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

using flagtext::kY;
const QString kFour = QStringLiteral("##,###,###,##0.####");
const QString kTwo = QStringLiteral("##,###,###,##0.##");
const QString kCatNoNormalTime =
    QStringLiteral("The company's normal time is 0: the category rates cannot be worked out per day");

// The stored suffix of the controls and columns of each row, by days absent.
const char* const kSuffix[7] = {"0", "6", "1", "2", "3", "4", "5"};
// Indexed by days absent like rates_, so entry k captions row k. The suffixes above run in another
// order: the row for 1 day absent has index 1 but its controls end in 6, as in edtamt6, and the
// row for 6 days absent ends in 5.
const char* const kRowCaption[7] = {"Zero Days",    "1 Day Absent", "2 Day Absent", "3 Day Absent",
                                    "4 DayAbsent",  "5 Day Absent", "6 Day Absent"};

// An exact match that minds the case, so an empty flag or a lower-case y is found in none of the
// lists used here.
bool catOneOf(const QString& v, std::initializer_list<const char*> list)
{
    for (const char* s : list)
        if (v == QLatin1String(s)) return true;
    return false;
}

} // namespace

// Makes the controls first, because setShape() is handed pointers to the key boxes, the category
// grid and the exit button. The lambdas of the shape read grade_ when they are called, not now, so
// they follow whichever grade is current at that moment.
Tqvcat::Tqvcat(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvcat"));
    setWindowTitle(QStringLiteral("Category Maintenance"));
    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), {.readOnly = true, .focus = Qt::NoFocus});
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), {.readOnly = true, .focus = Qt::NoFocus});
    edtgrade = makeEdit(this, QStringLiteral("edtgrade"), {.maxLength = 6, .readOnly = true, .focus = Qt::NoFocus});
    edtgdesc = makeEdit(this, QStringLiteral("edtgdesc"), {.readOnly = true, .focus = Qt::NoFocus});
    edtcat = makeEdit(this, QStringLiteral("edtcat"), {.maxLength = 1});
    edtnewcat = makeEdit(this, QStringLiteral("edtnewcat"), {.maxLength = 1});
    edtdesc = makeEdit(this, QStringLiteral("edtdesc"), {.maxLength = 20});
    // In edtday0 to edtday3 the digit picks a currency column, not days absent: 0 is US$, 1 is
    // ZWL, 2 is the bank rate and 3 the market rate. Each holds the daily figure that goes with a
    // monthly one.
    edtminwage = makeEdit(this, QStringLiteral("edtminwage"), {.readOnly = true, .focus = Qt::NoFocus});
    edtday0 = makeEdit(this, QStringLiteral("edtday0"), {.readOnly = true, .focus = Qt::NoFocus});
    edtzwl0 = makeEdit(this, QStringLiteral("edtzwl0"), {.readOnly = true, .focus = Qt::NoFocus});
    edtday1 = makeEdit(this, QStringLiteral("edtday1"), {.readOnly = true, .focus = Qt::NoFocus});
    edtbank0 = makeEdit(this, QStringLiteral("edtbank0"), {.readOnly = true, .focus = Qt::NoFocus});
    edtday2 = makeEdit(this, QStringLiteral("edtday2"), {.readOnly = true, .focus = Qt::NoFocus});
    // The minimum at the market rate is worked out but not shown.
    edtmarket0 = makeEdit(this, QStringLiteral("edtmarket0"), {.readOnly = true, .focus = Qt::NoFocus});
    edtday3 = makeEdit(this, QStringLiteral("edtday3"), {.readOnly = true, .focus = Qt::NoFocus});
    // Hidden rather than left out, because work() writes and clears both without testing for them.
    edtmarket0->hide();
    edtday3->hide();
    // One pass makes one row, and k means days absent in all five arrays. The amt_ box takes the
    // typed rate; the other four are read-only results of work(). The suffix goes into the object
    // names alone, so code in this class finds a control by index.
    for (int k = 0; k < 7; ++k) {
        const QString s = QString::fromLatin1(kSuffix[k]);
        amt_[size_t(k)] = makeEdit(this, QStringLiteral("edtamt") + s, false);
        av_[size_t(k)] = makeEdit(this, QStringLiteral("edtav") + s, {.readOnly = true, .focus = Qt::NoFocus});
        abs_[size_t(k)] = makeEdit(this, QStringLiteral("edtabs") + s, {.readOnly = true, .focus = Qt::NoFocus});
        mav_[size_t(k)] = makeEdit(this, QStringLiteral("edtmav") + s, {.readOnly = true, .focus = Qt::NoFocus});
        rtgs_[size_t(k)] = makeEdit(this, QStringLiteral("edtrtgs") + s, {.readOnly = true, .focus = Qt::NoFocus});
        rowLabels_[size_t(k)] = new QLabel(QString::fromLatin1(kRowCaption[k]), this);
    }
    dbggrade = makeGrid(this, "dbggrade", {QStringLiteral("Grade"), QStringLiteral("Description")},
                        {.oneRow = false, .rowHeads = true, .hint = QStringLiteral("Click On Required Grade")});
    dbgcat = makeGrid(this, "dbgcat", {QStringLiteral("Category"), QStringLiteral("Description")},
                      {.hint = QStringLiteral("Click on Required Category")});
    lblcurrencyrate = makeLabel(this, "lblcurrencyrate", {});
    lblgreyrate = makeLabel(this, "lblgreyrate", {});
    btnnew = makeButton(this, "btnnew", QStringLiteral("&Take On New Category"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Category (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Category (F4)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    // Hidden but still laid out and connected below; a hidden widget takes up no room in a Qt
    // layout.
    for (QPushButton* b : {btnnext, btnprior, btndelete}) b->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Grade"), this), 0, 0);
    head->addWidget(edtgrade, 0, 1);
    head->addWidget(edtgdesc, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Category"), this), 1, 0);
    head->addWidget(edtcat, 1, 1);
    head->addWidget(edtnewcat, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Description"), this), 2, 0);
    head->addWidget(edtdesc, 2, 1, 1, 2);
    outer->addLayout(head);
    auto* minimum = new QGridLayout;
    minimum->addWidget(new QLabel(QStringLiteral("Minimum\nNEC US$"), this), 0, 1);
    minimum->addWidget(new QLabel(QStringLiteral("Minimum\nNEC ZWL"), this), 0, 2);
    minimum->addWidget(new QLabel(QStringLiteral("ZWL @\nBank Rate"), this), 0, 3);
    minimum->addWidget(new QLabel(QStringLiteral("Monthly"), this), 1, 0);
    minimum->addWidget(new QLabel(QStringLiteral("Daily"), this), 2, 0);
    minimum->addWidget(edtminwage, 1, 1);
    minimum->addWidget(edtday0, 2, 1);
    minimum->addWidget(edtzwl0, 1, 2);
    minimum->addWidget(edtday1, 2, 2);
    minimum->addWidget(edtbank0, 1, 3);
    minimum->addWidget(edtday2, 2, 3);
    minimum->addWidget(lblcurrencyrate, 3, 1, 1, 2);
    minimum->addWidget(lblgreyrate, 3, 3);
    outer->addLayout(minimum);
    auto* table = new QGridLayout;
    const char* headings[] = {"Daily\nUS$ Basic", "Daily\nAbove Minimum", "Monthly\nBasic", "Monthly\nAbove Minimum",
                              "Monthly\nZWL"};
    // Row 0 is for headings and column 0 for row captions, hence the + 1 on both indexes: the
    // monthly basic for 2 days absent stands at row 3, column 3.
    for (int c = 0; c < 5; ++c) table->addWidget(new QLabel(QString::fromLatin1(headings[c]), this), 0, c + 1);
    for (int k = 0; k < 7; ++k) {
        table->addWidget(rowLabels_[size_t(k)], k + 1, 0);
        table->addWidget(amt_[size_t(k)], k + 1, 1);
        table->addWidget(av_[size_t(k)], k + 1, 2);
        table->addWidget(abs_[size_t(k)], k + 1, 3);
        table->addWidget(mav_[size_t(k)], k + 1, 4);
        table->addWidget(rtgs_[size_t(k)], k + 1, 5);
    }
    outer->addLayout(table);
    auto* grids = new QHBoxLayout;
    grids->addWidget(dbggrade, 1);
    grids->addWidget(dbgcat, 1);
    outer->addLayout(grids, 1);
    outer->addWidget(makeNavigator(QStringLiteral("DBNav1"), false));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnnew, btnupdate, btnnext, btnprior, btndelete, btnexit}) buttons->addWidget(b);
    outer->addLayout(buttons);

    RefShape s;
    s.table = &dm().qvcattbl;
    // parentKey() supplies the first two of these columns, in this order; the category letter is
    // the third.
    s.keyFields = QStringLiteral("c11comp;c11grade;c11cat");
    s.justify = KeyJustify::AsTyped;
    s.keyWidth = 1;
    // A letter is one category whatever its case.
    s.refusedKey = [this](const QString& typed) {
        // Upper case on both sides means that with b on file a typed B is refused as well, which a
        // search for the exact key would let through. Company and grade limit the count, so the
        // same letter may exist under another grade. With no match the text given back is empty.
        const int n = dm().ibquorin
                          .scalar(QStringLiteral("select count(*) from qvcat where c11comp = ? and c11grade = ? and "
                                                 "upper(c11cat) = upper(?)"),
                                  {ctx().c2comp, grade_, typed.left(1)})
                          .toInt();
        return n ? QStringLiteral("Category ") + typed.left(1) + QStringLiteral(" already exists") : QString();
    };
    s.duplicateText = [](const QString& typed) { return QStringLiteral("Category ") + typed + QStringLiteral(" already exists"); };
    s.missingText = [](const QString&) { return QString(); };
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Confirm you would like to Delete Category ") + grade_.trimmed() + QLatin1Char(' ') + key.trimmed();
    };
    s.exitPastEnd = true;
    setShape(s, edtcat, edtnewcat, dbgcat, btnexit);

    trackEdit(edtdesc);
    // The boxes are set up for amounts here; whether a typed rate is acceptable is decided in
    // fieldLeft(), against the minimum of the grade.
    for (QLineEdit* e : amt_) {
        trackEdit(e, Tracking::Colour);
        numericEdit(e, NumericSet::Amount);
    }
    connect(dbggrade, &QTableWidget::cellClicked, this, [this](int r, int) {
        // The item's user data holds the grade code as stored, which the queries need, while its
        // visible text is trimmed. A cell without an item is ignored.
        if (auto* item = dbggrade->item(r, 0)) chooseGrade(item->data(Qt::UserRole).toString());
    });
    connect(btnnew, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { step(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(false); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

void Tqvcat::showEvent(QShowEvent* e)
{
    // A widget can be shown more than once, and a second run would throw the user back to the
    // opening grade. The block stands before the base class's show handling so that grade_ is set
    // by the time that runs.
    if (!prepared_) {
        prepared_ = true;
        Context& c = ctx();
        Database& db = dm().ibquorin;
        // The company's grades; the screen opens on the grade of its first category.
        QSqlQuery q = db.exec(QStringLiteral("select g1grade, g1desc from qvgrade where g1comp = ? order by g1grade"), {c.c2comp});
        QList<QStringList> grades;
        while (q.next()) grades << QStringList{q.value(0).toString(), q.value(1).toString().trimmed()};
        dbggrade->setRowCount(int(grades.size()));
        for (int r = 0; r < grades.size(); ++r) {
            auto* item = new QTableWidgetItem(grades[r][0].trimmed());
            item->setData(Qt::UserRole, grades[r][0]);
            dbggrade->setItem(r, 0, item);
            dbggrade->setItem(r, 1, new QTableWidgetItem(grades[r][1]));
        }
        // Opens on a grade that has something to show: with grades A and B and categories in B
        // alone, it is B. Without categories the first grade is taken, and without grades grade_
        // stays empty.
        grade_ = db.scalar(QStringLiteral("select first 1 c11grade from qvcat where c11comp = ? order by c11grade, c11cat"),
                           {c.c2comp})
                     .toString();
        if (grade_.isEmpty() && !grades.isEmpty()) grade_ = grades.first().first();
        lblcurrencyrate->setText(QStringLiteral("Bank Rate ") + formatFloat(c.c3crossrate, kFour));
        lblgreyrate->setText(QStringLiteral("Market Rate ") + formatFloat(c.q1greyrate, kFour));
        // The rows of 3, 4 and 5 days absent as the company counts categories.
        const QString f = c.p7flag119;
        // Rows 0, 1, 2 and 6 are shown whatever the flag. A flag of 2 adds row 3, a flag of 3 adds
        // rows 3 and 4, and 4, 5, 6 or Y add rows 3 to 5. The rates of rows left out are still
        // loaded and written back.
        const bool shown[7] = {true, true, true, catOneOf(f, {"2", "3", "4", "5", "6", "Y"}), catOneOf(f, {"3", "4", "5", "6", "Y"}),
                               catOneOf(f, {"4", "5", "6", "Y"}), true};
        for (int k = 0; k < 7; ++k)
            for (QWidget* w : {static_cast<QWidget*>(rowLabels_[size_t(k)]), static_cast<QWidget*>(amt_[size_t(k)]),
                               static_cast<QWidget*>(av_[size_t(k)])})
                w->setVisible(shown[k]);
        chooseGrade(grade_);
    }
    RefScreen::showEvent(e);
}

// The order must match the first two key fields of the shape. Whoever changes grade_ changes which
// categories later lookups find.
QVariantList Tqvcat::parentKey() const { return {ctx().c2comp, grade_}; }

void Tqvcat::chooseGrade(const QString& grade)
{
    // Read first, since both ways on depend on it: showKey() looks the letter up under grade_, and
    // work() needs the grade's minimum.
    readGrade(grade);
    if (!isVisible()) return;
    // Showing: the same letter of the chosen grade, else its first category. A new category
    // being taken on belongs to the grade chosen.
    if (state() == State::Showing) showKey(shownKey());
    else work();
}

// Works on a list of grade and category pairs read afresh at each call, so rows added or deleted
// meanwhile are taken into account. False can mean that the save question stopped the move or that
// there was nowhere to go.
bool Tqvcat::navigate(const QString& which)
{
    // The navigator walks every category of the company, grade by grade.
    if (!askSave()) return false;
    struct Cat {
        QString grade, cat;
    };
    QList<Cat> cats;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c11grade, c11cat from qvcat where c11comp = ? order by c11grade, c11cat"), {ctx().c2comp});
    while (q.next()) cats << Cat{q.value(0).toString(), q.value(1).toString()};
    if (cats.isEmpty()) return false;
    // Stays -1 when the displayed category is not in the list. Next and Prior then both go to
    // entry 0, while an unknown name leaves the target at -1, which is turned down below.
    int at = -1;
    for (int i = 0; i < cats.size(); ++i)
        if (cats[i].grade.trimmed() == grade_.trimmed() && cats[i].cat.trimmed() == shownKey().trimmed()) at = i;
    int to = at;
    // The ends stop the walk, they do not wrap: among 5 categories, Next from index 4 gives min(5,
    // 4) = 4, the same as before, so nothing moves.
    if (which == QLatin1String("First")) to = 0;
    else if (which == QLatin1String("Last")) to = int(cats.size()) - 1;
    else if (which == QLatin1String("Next")) to = at < 0 ? 0 : std::min(at + 1, int(cats.size()) - 1);
    else if (which == QLatin1String("Prior")) to = at < 0 ? 0 : std::max(at - 1, 0);
    if (to < 0 || to == at) return false;
    // The grade has to change before chooseKey(), which finds the letter under it. The save
    // question was settled above while grade_ was still the old one, so an edited row is saved
    // under its own grade.
    readGrade(cats[to].grade);
    return chooseKey(cats[to].cat);
}

void Tqvcat::readGrade(const QString& grade)
{
    grade_ = grade;
    edtgrade->setText(grade.trimmed());
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select g1desc, g1newmin, g1usdportion from qvgrade where g1comp = ? and g1grade = ?"), {ctx().c2comp, grade});
    // Zeroed before the lookup, so a grade that is not on file gets minimums of 0 and a blank name
    // instead of those of the grade before.
    gradeMin_ = gradeUsd_ = 0;
    edtgdesc->clear();
    if (q.next()) {
        edtgdesc->setText(q.value(0).toString().trimmed());
        gradeMin_ = q.value(1).toDouble();
        gradeUsd_ = q.value(2).toDouble();
    }
}

void Tqvcat::loadRow(Table& t)
{
    edtdesc->setText(t.field("c11desc").asString().trimmed());
    // Reading here and writing in writeRow() both go through categoryRateColumn(), which keeps
    // index k on the same stored column in both directions.
    for (int k = 0; k < 7; ++k) rates_[size_t(k)] = t.field(categoryRateColumn(k)).asFloat();
}

// The grade's own figures stay as they are, because a new category belongs to the same grade.
void Tqvcat::clearRow(bool)
{
    edtdesc->clear();
    rates_.fill(0);
}

void Tqvcat::afterShow() { work(); }

// Redraws every figure from rates_ and changes nothing that will be saved, so it can be called at
// any time. It rewrites the amount boxes too, which is how a refused entry disappears again.
void Tqvcat::work()
{
    const Context& c = ctx();
    for (int k = 0; k < 7; ++k) amt_[size_t(k)]->setText(formatFloat(rates_[size_t(k)], kFour));
    const auto w = workCategory(c.c2normaltime, gradeMin_, gradeUsd_, c.c3crossrate, c.q1greyrate, rates_);
    if (!w) {
        // Nothing is divided by a normal time of 0.
        if (!noNormalTimeTold_) dialogs().message(kCatNoNormalTime);
        // Not reset, so stepping through many categories brings the message once and not for each
        // of them.
        noNormalTimeTold_ = true;
        // The results are emptied so that those of the category before do not stand beside the new
        // rates. The amount boxes were filled above and keep their rates.
        for (QLineEdit* e : {edtminwage, edtday0, edtzwl0, edtday1, edtbank0, edtday2, edtmarket0, edtday3}) e->clear();
        for (int k = 0; k < 7; ++k)
            for (QLineEdit* e : {av_[size_t(k)], abs_[size_t(k)], mav_[size_t(k)], rtgs_[size_t(k)]}) e->clear();
        return;
    }
    edtminwage->setText(formatFloat(w->usdMonthly, kTwo));
    edtday0->setText(formatFloat(w->usdDaily, kTwo));
    edtzwl0->setText(formatFloat(w->zwlMonthly, kTwo));
    edtday1->setText(formatFloat(w->zwlDaily, kTwo));
    edtbank0->setText(formatFloat(w->bankMonthly, kFour));
    edtday2->setText(formatFloat(w->bankDaily, kTwo));
    edtmarket0->setText(formatFloat(w->marketMonthly, kFour));
    edtday3->setText(formatFloat(w->marketDaily, kTwo));
    for (int k = 0; k < 7; ++k) {
        const CategoryWorkings::Row& r = w->rows[size_t(k)];
        av_[size_t(k)]->setText(formatFloat(r.dailyAbove, kFour));
        abs_[size_t(k)]->setText(formatFloat(r.monthlyBasic, kFour));
        mav_[size_t(k)]->setText(formatFloat(r.monthlyAbove, kFour));
        rtgs_[size_t(k)]->setText(formatFloat(r.monthlyZwl, kFour));
    }
}

// Turns the text of an amount box into a rate when the box is left. An accepted amount replaces
// the entry in rates_, an unreadable or too low one leaves it alone, and work() then makes the box
// show what is held.
void Tqvcat::fieldLeft(QLineEdit* edit)
{
    if (loading()) return;
    // The bound is tested before the array is indexed. Reaching 7 means another box, such as the
    // description, from which nothing is worked out.
    int k = 0;
    while (k < 7 && amt_[size_t(k)] != edit) ++k;
    if (k == 7) return;
    Context& c = ctx();
    // Text equal to c.entrytext is not parsed, so merely passing through a box leaves its rate
    // exactly as loaded.
    if (edit->text() != c.entrytext) {
        QString after;
        long double v = 0;
        QString good;
        c01formatamt(edit->text(), after, v, good, 2);
        if (good == kY) {
            const auto w = workCategory(c.c2normaltime, gradeMin_, gradeUsd_, c.c3crossrate, c.q1greyrate, rates_);
            const double rate = double(b10cents(v));
            // A rate equal to the daily minimum passes: with a minimum of 12.50, 12.49 is refused
            // and 12.50 kept. When the normal time is 0 there is no minimum to compare with and
            // the rate is taken without this test.
            if (w && rate < w->usdDaily) {
                dialogs().message(QStringLiteral("Basic Should always be greater than the Minimum Wage"));
            } else {
                // Compared before the old rate is overwritten; the same amount typed in another
                // form does not mark the screen as changed.
                if (rate != rates_[size_t(k)]) c.changed = kY;
                rates_[size_t(k)] = rate;
            }
        }
    }
    // A refused or unreadable amount: the row keeps its rate.
    work();
}

// Only the description is tested here, and one made of blanks counts as missing. The rates are
// judged box by box in fieldLeft().
bool Tqvcat::checkRow()
{
    if (edtdesc->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a Category Description"));
        edtdesc->setFocus();
        return false;
    }
    return true;
}

// The rates come from rates_ and not from the boxes, so the display format cannot alter them. All
// seven are written, including those whose rows are not displayed.
void Tqvcat::writeRow(Table& t)
{
    t.field("c11desc").setString(edtdesc->text().left(20));
    for (int k = 0; k < 7; ++k) t.field(categoryRateColumn(k)).setFloat(rates_[size_t(k)]);
}

// Asks about the letter under the current grade, since the same letter in another grade is a
// separate category.
QString Tqvcat::undeletable(const QString& key) const { return categoryInUse(grade_, key); }

QStringList Tqvcat::gridColumns(Table& t) const { return {t.field("c11desc").asString().trimmed()}; }

QWidget* Tqvcat::firstField() const { return edtdesc; }

} // namespace qv
