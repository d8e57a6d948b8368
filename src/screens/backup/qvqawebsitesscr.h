#pragma once
// "Useful Websites" (Tqvqawebsites), Reports > Other Options: one button per outside web page
// (the statutory bodies, a search engine, a medical aid society and the maker's pages), each
// opening its address from the registry's table of web pages in the browser. The form's hidden
// controls stay hidden; "Visit Specific Site" opens nothing.
#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvqawebsites : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqawebsites(QWidget* parent = nullptr);
    void cmbspecificChange();
    void cmbspecificDblClick();

    QLineEdit *edtcompany, *edtcompanyname;
    // The buttons shown, in tab order, and the web page key each opens.
    std::vector<std::pair<QPushButton*, QString>> sites;
    // Hidden controls.
    QPushButton *btnzimraindividual, *btnmanpower, *btnquarterly, *btnvisit;
    QLabel *lblzimraindividual, *lblwebsite;
    QLabel *lnknssa, *lnkbrelcove, *lnkzimra, *lnkgoogle, *lnktutorial;
    QComboBox* cmbspecific;
    QLineEdit* edtwebsite;
    QToolButton* imgexit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace qv
