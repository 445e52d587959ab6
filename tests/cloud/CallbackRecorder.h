#pragma once
// Counts the callbacks of one request and keeps what they received.
#include "support/TestSupport.h"

#include <QJsonValue>
#include <QString>

struct CallbackRecorder {
    int successes = 0;
    int failures = 0;
    QJsonValue data;
    int code = 12345;
    QString message;

    std::function<void(const QJsonValue &)> onSuccess()
    {
        return [this](const QJsonValue &d) { ++successes; data = d; };
    }
    std::function<void(int, const QString &)> onFailure()
    {
        return [this](int c, const QString &m) { ++failures; code = c; message = m; };
    }
    int calls() const { return successes + failures; }
    // Waits for the first callback, then a little longer to catch a second one.
    bool waitForOne(int timeoutMs = 5000)
    {
        const bool any = vxtest::waitUntil([this] { return calls() > 0; }, timeoutMs);
        vxtest::spin(100);
        return any && calls() == 1;
    }
};
