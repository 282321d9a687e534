#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>

class Launcher;

// A label that looks and acts like a hyperlink: blue, red and underlined under the mouse, and a
// click opens its Link. Setting the Link only stores it.
class TLnkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Link READ Link WRITE setLink)
public:
    explicit TLnkLabel(QWidget *parent = nullptr);
    explicit TLnkLabel(const QString &text, QWidget *parent = nullptr);

    QString Link() const { return m_link; }
    void setLink(const QString &link) { m_link = link; }
    QFont HoverFont() const { return m_hoverFont; }
    void setHoverFont(const QFont &font);
    bool isHovered() const { return m_hover; }

    // The link with "%exedir%" resolved to the program folder.
    QString ResolvePath() const;
    // Opens the link (through the opener when one is set, else the desktop's handler), then
    // tells the listeners; an empty link only tells them.
    void Execute();
    // Windows that open links in the chosen browser put their opener here.
    void setOpener(std::function<void(TLnkLabel *)> opener) { m_opener = std::move(opener); }
    void setLauncher(Launcher *launcher) { m_launcher = launcher; }
Q_SIGNALS:
    void clicked();
    // A link that did not open, and why. The owner tells the user through its prompts; with
    // nobody listening the label shows a desktop warning captioned "Error" itself.
    void openFailed(const QString &message);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHover(bool hover);
    void applyLook();

    QString m_link;
    QFont m_normalFont;
    QFont m_hoverFont;
    QColor m_normalColour = QColor(0, 0, 255);
    QColor m_hoverColour = QColor(255, 0, 0);
    bool m_hover = false;
    std::function<void(TLnkLabel *)> m_opener;
    Launcher *m_launcher = nullptr;
};
