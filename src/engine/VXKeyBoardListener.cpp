#include "engine/VXKeyBoardListener.h"

#include "model/VXKeyFlags.h"
#include "platform/VXInputAccess.h"
#include "util/VXApplicationSingleton.h"
#include "util/VXLog.h"

VXKeyBoardListener *VXKeyBoardListener::sharedVXKeyBoardListener()
{
    static QPointer<VXKeyBoardListener> instance;
    return VXApplicationSingleton(instance, [] { return new VXKeyBoardListener(); });
}

VXKeyBoardListener::~VXKeyBoardListener() = default;

bool VXKeyBoardListener::translate(const VXCapturedKey &key, quint64 *flags, quint16 *keyCode)
{
    const std::optional<quint16> vk = key.virtualKey;
    if (!vk || VXIsModifierVirtualKey(*vk))
        return false;
    *keyCode = *vk;
    *flags = key.flags | VXImplicitFlagsForVirtualKey(*vk);
    return true;
}

void VXKeyBoardListener::startKeyBoardListenerCallBack(RecordCallback callBack, std::function<void()> needSave)
{
    if (!VXInputAccess::isProcessTrusted(true)) {
        VXLog(VXLogDebug, "应用没有授权");
        return;
    }
    m_callBack = std::move(callBack);
    // One capture serves every start; a second start only takes the keyboard again.
    if (!m_capture) {
        m_capture = VXKeyCapture::create([this](const VXCapturedKey &k) { return keyPressed(k); });
        // Turning to another application ends the recording, as leaving this one does.
        if (m_capture)
            m_capture->setActivationLostCallback([this]() { pauseKeyBoardListener(); });
    }
    if (!m_capture || !m_capture->setSwallowing(true)) {
        if (needSave)
            needSave();
        return;
    }
    const bool was = m_isListening;
    m_isListening = true;
    if (!was)
        Q_EMIT listeningChanged(true);
}

void VXKeyBoardListener::pauseKeyBoardListener()
{
    const bool was = m_isListening;
    m_isListening = false;
    if (m_capture)
        m_capture->setSwallowing(false);
    if (was)
        Q_EMIT listeningChanged(false);
}

bool VXKeyBoardListener::keyPressed(const VXCapturedKey &key)
{
    // Read before the callback runs: the press it records is swallowed even though the
    // callback pauses the listener.
    const bool listening = m_isListening;
    quint64 flags = 0;
    quint16 keyCode = 0;
    if (!translate(key, &flags, &keyCode)) {
        // Modifiers on their own are the start of a shortcut, not a mistake.
        if (listening && !key.virtualKey && m_unrecordable) {
            const auto unrecordable = m_unrecordable;
            unrecordable();
        }
        return listening;
    }
    VXLog(VXLogKeyBoardListener, "isListening %d needForbidden : %d flags : %llu keyCode : %lu", listening,
          listening, static_cast<unsigned long long>(flags), static_cast<unsigned long>(keyCode));
    if (m_callBack && m_isListening) {
        const RecordCallback callback = m_callBack; // it may replace itself
        callback(flags, keyCode);
    }
    return listening;
}
