// Answers a modal dialog a test is about to open.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

// Runs act on the next modal dialog of type D once it is shown.
template<class D> void WhenModal(std::function<void(D *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}
