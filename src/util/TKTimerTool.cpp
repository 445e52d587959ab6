/*
 * Ties timers and rate threads to an owner through static registries keyed by the text of the
 * owner's address. The repeating timers and the two kinds of delay live in hashes without a lock
 * and belong to the main thread; rate sources run on their own threads, and their registry has a
 * mutex. Each start also leaves a child object on the owner through addBlockOnDealloc, whose
 * destructor clears what is registered under that key.
 */
#include "util/TKTimerTool.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A timer owned by the registries; the timer never holds the owner, only the action. On the
// main thread it is also a child of the application, so one still pending at exit goes with it.
QTimer *makeTimer(double seconds, bool repeating, TKTimerBlock action)
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *timer = new QTimer(app && QThread::currentThread() == app->thread() ? app : nullptr);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    // Rounds to the nearest millisecond: 0.0016 s gives 1.6 + 0.5 = 2.1, so 2 ms. A negative time
    // becomes 0.
    timer->setInterval(std::max(0, static_cast<int>(seconds * 1000.0 + 0.5)));
    QObject::connect(timer, &QTimer::timeout, timer, [action = std::move(action)]() {
        if (action)
            action();
    });
    timer->start();
    return timer;
}

// Accepts null because take() gives null for a missing key. deleteLater is needed since this also
// runs inside the timer's own timeout action, where deleting the timer directly would destroy the
// action being run.
void invalidate(QTimer *timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
}

QHash<QString, QTimer *> &repeating()
{
    static QHash<QString, QTimer *> r;
    return r;
}
QHash<QString, QList<QTimer *>> &uncovered()
{
    static QHash<QString, QList<QTimer *>> r;
    return r;
}
QHash<QString, QTimer *> &covered()
{
    static QHash<QString, QTimer *> r;
    return r;
}

// A rate source: a private thread that runs the action every period until cancelled.
class RateSource
{
public:
    RateSource(quint64 periodNs, TKTimerBlock action)
        : m_thread([this, periodNs, action = std::move(action)]() { run(periodNs, action); })
    {
    }
    ~RateSource()
    {
        cancel();
        if (m_thread.joinable()) {
            if (m_thread.get_id() == std::this_thread::get_id())
                m_thread.detach();
            else
                m_thread.join();
        }
    }
    void cancel()
    {
        // The flag is set under the lock so that the thread cannot miss it between testing it and
        // going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
        m_wake.notify_all();
    }

private:
    void run(quint64 periodNs, const TKTimerBlock &action)
    {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::nanoseconds(std::max<quint64>(periodNs, 1));
        auto next = clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_cancelled) {
            // The lock is free while the action runs, so cancel need not wait for the action to
            // end.
            lock.unlock();
            if (action)
                action();
            lock.lock();
            // Counted from the last planned time, not from now, so the action's duration does not
            // shift the rhythm: with a period of 10 ms and an action of 3 ms the wait is 7 ms.
            next += period;
            m_wake.wait_until(lock, next, [this] { return m_cancelled; });
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_cancelled = false;
    // Declared last because members are built in this order: the thread starts at once and needs
    // the mutex, the condition and the flag ready.
    std::thread m_thread;
};

// The rate-source registry is changed from the caller's thread and from the clean-up, so it
// has its own lock.
std::mutex &rateMutex()
{
    static std::mutex m;
    return m;
}
QHash<QString, QList<std::shared_ptr<RateSource>>> &rateSources()
{
    static QHash<QString, QList<std::shared_ptr<RateSource>>> r;
    return r;
}

// Runs work on the main thread: at once when already there, else queued to it.
void onMainThread(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

} // namespace

TKTimerToolAutoRemove::TKTimerToolAutoRemove(QObject *owner, const QString &key, TKTimerBlock performDealloc)
    : QObject(owner), m_performDealloc(std::move(performDealloc))
{
    setObjectName(key);
}

// Runs while the owner deletes its children, when the owner's derived class is already destroyed,
// so the action should work from the key and not use the owner.
TKTimerToolAutoRemove::~TKTimerToolAutoRemove()
{
    if (m_performDealloc)
        m_performDealloc();
}

QString TKTimerTool::ownerKey(const QObject *owner)
{
    return QString::asprintf("%p", static_cast<const void *>(owner));
}

void TKTimerTool::addBlockOnDealloc(QObject *owner, const QString &key, TKTimerBlock block)
{
    if (!owner)
        return;
    // The key is the child's object name. Dropping later blocks suits the callers here, since
    // their blocks look up the registry when they run and so also cover timers added later.
    const auto children = owner->findChildren<TKTimerToolAutoRemove *>(key, Qt::FindDirectChildrenOnly);
    if (!children.isEmpty())
        return;
    new TKTimerToolAutoRemove(owner, key, std::move(block));
}

void TKTimerTool::startTimer(QObject *owner, double timeInterval, bool isImmediate, TKTimerBlock block)
{
    // Comes before the owner check, so with a null owner the block still runs this once, but no
    // timer is made.
    if (isImmediate && block)
        block();
    if (!owner)
        return;
    const QString key = ownerKey(owner);
    if (repeating().contains(key))
        stopTimerWithKey(key);
    repeating().insert(key, makeTimer(timeInterval, true, std::move(block)));
    addBlockOnDealloc(owner, QStringLiteral("startTimer"), [key]() { onMainThread([key]() { stopTimerWithKey(key); }); });
}

void TKTimerTool::stopTimer(const QObject *owner)
{
    stopTimerWithKey(ownerKey(owner));
}

void TKTimerTool::stopTimerWithKey(const QString &key)
{
    invalidate(repeating().take(key));
}

void TKTimerTool::dealyNoCover(QObject *owner, double seconds, TKTimerBlock block)
{
    if (!owner)
        return;
    const QString key = ownerKey(owner);
    QList<QTimer *> &list = uncovered()[key];
    // The action finds its own timer through this shared slot once the timer exists.
    auto self = std::make_shared<QPointer<QTimer>>();
    QTimer *timer = makeTimer(seconds, false, [key, self, block = std::move(block)]() {
        if (block)
            block();
        // If the block destroyed the owner, the clean-up has already taken the list and stopped
        // this timer; the list is therefore looked up again, and a second invalidate changes
        // nothing.
        QTimer *t = self->data();
        auto it = uncovered().find(key);
        if (it != uncovered().end())
            it->removeOne(t);
        invalidate(t);
    });
    *self = timer;
    list.append(timer);
    addBlockOnDealloc(owner, QStringLiteral("dealyNoCover"), [key]() {
        // Stopped at once on the main thread so that no delay can run for a destroyed owner.
        onMainThread([key]() {
            const QList<QTimer *> timers = uncovered().take(key);
            for (QTimer *t : timers)
                invalidate(t);
        });
    });
}

void TKTimerTool::dealyWithCover(QObject *owner, double seconds, TKTimerBlock block)
{
    if (!owner)
        return;
    const QString key = ownerKey(owner);
    // Ending the pending delay first means that calls at 0, 0.1 and 0.2 s with a delay of 0.5 s
    // run only the last block, at 0.7 s.
    invalidate(covered().take(key));
    QTimer *timer = makeTimer(seconds, false, [key, block = std::move(block)]() {
        if (block)
            block();
        invalidate(covered().take(key));
    });
    covered().insert(key, timer);
    addBlockOnDealloc(owner, QStringLiteral("dealyWithCover"), [key]() { onMainThread([key]() { invalidate(covered().take(key)); }); });
}

void TKTimerTool::cancelDealyWithCover(const QObject *owner)
{
    invalidate(covered().take(ownerKey(owner)));
}

quint64 TKTimerTool::hzIntervalNanoseconds(float hz)
{
    // For 100 Hz this is 10 * 1e6 = 10000000 ns. The negated test below also catches NaN; 0 Hz
    // gives infinity, which the upper limit catches before the cast could overflow.
    const float ns = (1000.0f / hz) * 1000000.0f;
    if (!(ns > 0.0f) || ns >= 1.8e19f)
        return 0;
    return static_cast<quint64>(ns);
}

void TKTimerTool::runWithHz(QObject *owner, float hz, TKTimerBlock block)
{
    if (!owner)
        return;
    const QString key = ownerKey(owner);
    // Each call adds a source beside the earlier ones, and the block runs on that source's thread,
    // not on the caller's.
    auto source = std::make_shared<RateSource>(hzIntervalNanoseconds(hz), std::move(block));
    {
        std::lock_guard<std::mutex> lock(rateMutex());
        rateSources()[key].append(source);
    }
    addBlockOnDealloc(owner, QStringLiteral("runWithHz"), [key]() {
        // The list is taken out under the lock, but the threads are joined outside it: an action
        // still running may call rateSourceCount, which needs the same lock, and both sides would
        // wait forever.
        QList<std::shared_ptr<RateSource>> sources;
        {
            std::lock_guard<std::mutex> lock(rateMutex());
            sources = rateSources().take(key);
        }
        // All are cancelled before the first join, so the threads wind down side by side.
        for (const auto &s : sources)
            s->cancel();
        // The threads end on their own; joining them here keeps nothing running afterwards.
        sources.clear();
    });
}

bool TKTimerTool::hasRepeatingTimer(const QObject *owner)
{
    return repeating().contains(ownerKey(owner));
}

int TKTimerTool::pendingUncoveredDelays(const QObject *owner)
{
    // value() gives an empty list for an unknown owner without adding an entry, as operator[]
    // would.
    return static_cast<int>(uncovered().value(ownerKey(owner)).size());
}

bool TKTimerTool::hasCoveredDelay(const QObject *owner)
{
    return covered().contains(ownerKey(owner));
}

int TKTimerTool::rateSourceCount(const QObject *owner)
{
    std::lock_guard<std::mutex> lock(rateMutex());
    return static_cast<int>(rateSources().value(ownerKey(owner)).size());
}
