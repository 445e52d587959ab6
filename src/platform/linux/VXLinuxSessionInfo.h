#pragma once
// The session's facts on Linux: the environment's display variables, the agent's lock file and
// the Secret Service's name on the session bus.
#include "platform/VXSessionInfo.h"

class VXLinuxSessionInfo : public VXSessionInfo
{
public:
    Display display() const override;
    bool agentRunning() const override;
    void findSecretService(std::function<void(SecretService)> done) override;
};
