// The yardstick of the start benchmark: the least Qt Widgets program with a window and a field
// to type into. Its caption follows the field, as the product finder's names the product found.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    QObject::connect(field, &QLineEdit::textChanged, &window, &QWidget::setWindowTitle);
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    field->setFocus();
    return app.exec();
}
