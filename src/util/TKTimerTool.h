#pragma once
// Repeating timers and one-shot delays tied to an owner object: the caller keeps no timer,
// finds it again through the owner, and everything scheduled for an owner is cancelled when
// the owner is destroyed. Run-loop operations are for the main (GUI) thread.
#include <QObject>
#include <QString>

#include <functional>

using TKTimerBlock = std::function<void()>;

// Runs its action when destroyed; one per owner and key, a child of the owner.
class TKTimerToolAutoRemove : public QObject
{
    Q_OBJECT
public:
    explicit TKTimerToolAutoRemove(QObject *owner, const QString &key, TKTimerBlock performDealloc);
    ~TKTimerToolAutoRemove() override;
    void setPerformDealloc(TKTimerBlock block) { m_performDealloc = std::move(block); }

private:
    TKTimerBlock m_performDealloc;
};

class TKTimerTool
{
public:
    // The text of the owner's address ("%p"), the key of every registry.
    static QString ownerKey(const QObject *owner);

    // Runs the action when the owner is destroyed; only the first registration of a given
    // owner and key counts.
    static void addBlockOnDealloc(QObject *owner, const QString &key, TKTimerBlock block);

    // The owner's one repeating timer, replacing an earlier one. With isImmediate the action
    // also runs once now, before anything else.
    static void startTimer(QObject *owner, double timeInterval, bool isImmediate, TKTimerBlock block);
    static void stopTimer(const QObject *owner);
    static void stopTimerWithKey(const QString &key);

    // Runs the action once after the delay; other pending delays of the owner stay.
    static void dealyNoCover(QObject *owner, double seconds, TKTimerBlock block);
    // Runs the action once after the delay, replacing the owner's pending covered delay.
    static void dealyWithCover(QObject *owner, double seconds, TKTimerBlock block);
    static void cancelDealyWithCover(const QObject *owner);

    // Runs the action at a fixed rate on a private thread until the owner is destroyed.
    static void runWithHz(QObject *owner, float hz, TKTimerBlock block);
    // The period of runWithHz in nanoseconds: (1000 / hz) * 1e6 in single precision, truncated.
    static quint64 hzIntervalNanoseconds(float hz);

    // Introspection for tests and diagnostics.
    static bool hasRepeatingTimer(const QObject *owner);
    static int pendingUncoveredDelays(const QObject *owner);
    static bool hasCoveredDelay(const QObject *owner);
    static int rateSourceCount(const QObject *owner);
};
