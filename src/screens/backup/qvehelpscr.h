#pragma once
// "EMail Settings" help (Tqvehelp): six captioned pictures of where a mail program keeps the
// outgoing-mail settings that the e-mail settings screen asks for, stepped through with "Next" and
// "Back". Opened by the e-mail screen's help image and the company details' F1 and help image.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace qv {

// The captions of the six pages.
QStringList emailHelpCaptions();

class Tqvehelp : public QDialog {
    Q_OBJECT
public:
    explicit Tqvehelp(QWidget* parent = nullptr);
    void showPage(int page);   // 0 to 5
    int page() const;

    QLineEdit *edtcompany, *edtcompanyname;
    QStackedWidget* pages;
    QLabel* lblcaption;
    QPushButton *btnback, *btnnext, *btnexit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The report engine's help routine: creates the help form, shows it modally and frees it.
void showemailhelp(QWidget* parent = nullptr);

} // namespace qv
