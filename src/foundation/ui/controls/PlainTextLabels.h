#pragma once

#include <QObject>

// Labels show their text as plain text. QLabel's automatic rich-text detection would render a
// designation such as "<h1>Mounting</h1> bracket" from a customer file, the catalogue, a web
// answer or the clipboard as markup; a label that is to show our own markup asks for
// Qt::RichText itself and keeps it.
class PlainTextLabels : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application while it lives; labels that exist already are set
    // at once.
    explicit PlainTextLabels(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
