#pragma once
// The buttons under the personal-details screens, made and placed along their row in this order
// (their tab order): Save, Next and Prior employee, Show Photo and Exit, then the update and exit
// images. The screen wires them.
class QBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace qv {

struct PersonalButtons {
    QPushButton* update;
    QPushButton* next;
    QPushButton* prior;
    QPushButton* show;
    QPushButton* exit;
    QToolButton* imgupdate;
    QToolButton* imgexit;
};
PersonalButtons makePersonalButtons(QWidget* screen, QBoxLayout* row);

} // namespace qv
