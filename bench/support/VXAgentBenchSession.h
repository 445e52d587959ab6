#pragma once
// What the agent's benchmarks share before they measure: running under umockdev-wrapper, a
// private Xvfb, data and runtime folders of their own, the stored mapping the agent performs
// and the environment the agent is started with. Include after the simulated mouse's header.
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/VXPrivateXvfb.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace vxbench {

// Runs this program again under umockdev-wrapper (with its arguments) unless it already is,
// and inside a private session bus when there is none: without one the agent's D-Bus library
// starts a bus of its own through the display, forking from a threaded process (a child that
// can hang in a sanitizer build, or a bus left running).
inline void runUnderUmockdev(int argc, char **argv, const char *name)
{
    if (qgetenv("LD_PRELOAD").contains("umockdev"))
        return;
    std::vector<char *> args;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        args = {const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
    args.push_back(const_cast<char *>("umockdev-wrapper"));
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp(args.front(), args.data());
    std::fprintf(stderr, "%s: umockdev-wrapper cannot be started\n", name);
    std::exit(1);
}

class AgentBenchSession
{
public:
    // The display and folders; ready() is false (and the reason printed) when Xvfb did not start.
    explicit AgentBenchSession(const char *name)
    {
        if (m_xvfb.display().isEmpty()) {
            std::fprintf(stderr, "%s: Xvfb did not start\n", name);
            return;
        }
        qputenv("DISPLAY", m_xvfb.display().toUtf8());
        qunsetenv("WAYLAND_DISPLAY");
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_ready = true;
    }
    bool ready() const { return m_ready; }

    // Stores the all-applications mapping: the middle wheel turns the volume, and whatever
    // more is asked for. The store is closed again: the agent is the one to use it.
    static void storeMapping(const std::function<void(VXMouseStoreMgr &)> &more = {})
    {
        VXStore::setupStoreConfiguration();
        const auto mapping = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
        auto wheel = mapping->middleScrollWheelModel();
        VXStore::defaultStore().write([&] {
            wheel->setActionKey(QString::fromLatin1(kActionSoundKey));
            wheel->setScrollWheelUpActionKey(QString::fromLatin1(kActionSoundUp));
            wheel->setScrollWheelDownActionKey(QString::fromLatin1(kActionSoundDown));
            if (more)
                more(*mapping);
        });
        VXObjectStore::closeDefaultStore();
    }

    // The agent runs as in a session: on the display's own platform, whatever this program uses.
    static QProcessEnvironment agentEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

private:
    VXPrivateXvfb m_xvfb;
    QTemporaryDir m_data;
    QTemporaryDir m_runtime;
    bool m_ready = false;
};

} // namespace vxbench
