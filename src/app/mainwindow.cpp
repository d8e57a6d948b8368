/*
 * Builds a window with one centred label, whose text takes the data folder from rootFolder() once,
 * at construction.
 */
#include "app/mainwindow.h"

#include "platform/folders.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("qvinitial"));
    setWindowTitle(QStringLiteral("Quorin Payroll"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* label = new QLabel(QStringLiteral("Quorin Payroll\nData folder: %1").arg(rootFolder()), central);
    label->setObjectName(QStringLiteral("lblwait"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // The window owns central, which owns the layout and label, so deleting the window frees them
    // all.
    setCentralWidget(central);
    resize(640, 400);
}

} // namespace qv
