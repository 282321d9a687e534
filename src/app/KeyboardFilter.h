#pragma once

#include <QObject>

#include <functional>

// Application-wide filter: F1 to F12 run their action once per press-and-release and again for
// every automatic repeat, whichever of the program's windows has the focus; the key still reaches
// the focused control. Tool tips appear at once and stay for five seconds.
class KeyboardFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFilter(std::function<void(int)> onFunctionKey, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> m_onFunctionKey;
};
