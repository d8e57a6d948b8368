#pragma once
// "SMS Capture screen" (Tqvsms): one text message sent by hand through the SMS gateway with the
// account typed on the screen (Employees > Seldom Used > "SMS"), and the account's credit.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class Tqvsms : public QDialog {
    Q_OBJECT
public:
    explicit Tqvsms(QWidget* parent = nullptr);
    void btnsendClick();
    void btngetcreditClick();

    QLineEdit *edtcompany, *edtcompanyname, *edtusername, *edttoken, *edtnumber, *edtcredit;
    QPlainTextEdit* memmsg;
    QPushButton *btnsend, *btngetcredit, *btnexit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace qv
